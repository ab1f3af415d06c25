#pragma once

// The device configuration and fiscalization views, made by the view
// factory for their operations.
namespace Operations::Views::Configuration {

// Registers every configuration view class with the view factory; called
// once at program start, before the first view is made (and by tests that
// make every view).
void RegisterConfigurationViews();

} // namespace Operations::Views::Configuration
