#pragma once

// Every area's dedicated views, registered with the view factory in one
// place, so that the program and its checks see the same set.
namespace App::Views {

// Registers the dedicated view classes of every area; the program's start
// calls it once, before the first view is made. Calling it again changes
// nothing.
void RegisterViews();

} // namespace App::Views
