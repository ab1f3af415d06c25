#pragma once

// The views of the printer's records and generated documents: fiscal memory,
// configuration changes, generated reports and e-documents.
namespace Operations::Views::StatusRecords {

// Registers their view classes with the view factory; called once at
// program start, before the first view is made (and by tests).
void RegisterStatusRecordViews();

} // namespace Operations::Views::StatusRecords
