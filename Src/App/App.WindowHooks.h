#pragma once

#include <QString>

#include <functional>

class QWidget;
class TDeviceSession;

// The windows the main window opens but does not build itself. Each unit
// that makes one of them sets its hook when the program starts (from the
// program entry); while a hook is empty the main window keeps the actions
// that need it disabled.
namespace App::WindowHooks {

// Creates the operations window over the owner with the session, shows it
// modally and frees it. With operationId above 0 the window first selects
// that operation and, when its view is the non-fiscal printout editor, hands
// it printoutFile. Returns the editor's current printout file when the
// editor is still the window's current view after it closed, else empty.
using TOperationsWindowHook
    = std::function<QString(QWidget* owner, TDeviceSession& session, int operationId, const QString& printoutFile)>;
extern TOperationsWindowHook OperationsWindow;

// Shows the settings dialog modally over the owner; true when confirmed
// (the settings are then stored).
using TSettingsDialogHook = std::function<bool(QWidget* owner)>;
extern TSettingsDialogHook SettingsDialog;

// The document windows.
enum TDocumentKind
{
    dkReceipt, // "Nowy paragon", ".par"
    dkPharmacyReceipt, // "Nowy paragon apteczny", ".apt"
    dkInvoice, // "Nowa faktura", ".fv"
    dkReceiptGenerator // "Nowy generator", ".pgr"
};

struct TDocumentWindows
{
    // Makes the window of the kind with the session: an unparented widget
    // titled with its caption, which the main window puts into its window
    // area and frees when it is closed.
    std::function<QWidget*(TDocumentKind kind, QWidget* owner, TDeviceSession& session)> Create;

    // The main window reaches the window through its IDocumentWindow
    // (Documents.Base.h) and, for receipts, IReceiptState.
    bool Registered() const { return bool(Create); }
};
extern TDocumentWindows DocumentWindows;

} // namespace App::WindowHooks
