#pragma once

#include "Operations.Recording.LegacyImport.h"

#include <QString>

#include <functional>

class QWidget;
class TDeviceSession;
class TOperationView;
class TRecordedOperation;

// Carries the control values of an operation recorded by the older program
// generation over onto the current view of that operation, out of sight, and
// keeps the view's snapshot as the operation's state. The controls bear other
// names now; a rename table and a few naming rules map them.
//
// Nothing reaches the printer meanwhile: the view is given a session of its
// own that is never opened, so a handler that would send or read fails
// without touching the link (and its entry is skipped).
namespace Operations::Recording::LegacyApply {

// One row of the rename table.
struct TLegacyRename
{
    int OperationId;
    const char* OldName;
    const char* NewName; // a control name or a special target ("@DateSelector1", ...)
};

inline constexpr int RenameCount = 195;
extern const TLegacyRename RenameTable[RenameCount];

// The current name of an old control: the table, then the rules of
// operations 72 and 49, then the prefix and suffix rules; else the old name.
QString MapLegacyName(int operationId, const QString& oldName);

// Makes the view of the id with the owner and session; the factory of the
// program by default.
using TViewFactory = std::function<TOperationView*(int operationId, QWidget* owner, TDeviceSession* session)>;

// Fills the operation's state from the old control values. Does nothing for
// an operation without an id, without controls, or whose view cannot be
// made; an entry that cannot be applied is skipped. The session lends its
// options (code pages stay at their defaults) and is never used itself.
void ApplyLegacyControls(TRecordedOperation& op, const TLegacyControls& controls, const TDeviceSession* session);
void ApplyLegacyControls(TRecordedOperation& op, const TLegacyControls& controls, const TDeviceSession* session,
    const TViewFactory& factory);

} // namespace Operations::Recording::LegacyApply
