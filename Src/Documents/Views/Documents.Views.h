#pragma once

// The views of the non-fiscal printouts and document windows.
namespace Documents::Views {

// Registers every document view class with the view factory; the program
// start calls it once, before the first view is made.
void RegisterDocumentViews();

} // namespace Documents::Views
