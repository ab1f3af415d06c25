#pragma once

// The sales views, made by the view factory for their operations.
namespace Operations::Views::Sales {

// Registers every sales view class with the view factory; called once at
// program start, before the first view is made (and by tests that make
// every view).
void RegisterSalesViews();

} // namespace Operations::Views::Sales
