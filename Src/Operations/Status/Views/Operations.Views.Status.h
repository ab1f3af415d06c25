#pragma once

// The status area's views, made by the view factory for their operations.
namespace Operations::Views::Status {

// Registers the status, version, interface, error, cash, cashier, printout
// transmission, application-state, fiscal-memory, configuration-log,
// generated-report and e-document views with the view factory; called
// once at program start, before the first view is made (and by tests that
// make every view).
void RegisterStatusViews();

} // namespace Operations::Views::Status
