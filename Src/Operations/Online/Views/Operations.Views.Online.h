#pragma once

// The online area's views (e-documents, certificates, device API, servers,
// raw sequences, tunnels), made by the view factory for their operations.
namespace Operations::Views::Online {

// Registers the online area's views with the view factory; called once at
// program start, before the first view is made (and by tests that make every
// view).
void RegisterOnlineViews();

} // namespace Operations::Views::Online
