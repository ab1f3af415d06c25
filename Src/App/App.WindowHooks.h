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

// What the main window asks of a document window. This enum and Run below
// stand in for the document windows' own interface (new, open file, save,
// save as, send, database test): once the windows land, the main window
// finds that interface on the active window and this dispatcher goes.
enum TDocumentCommand
{
    dcOpenFile, // load the file given
    dcSave,
    dcSaveAs,
    dcSend,
    dcDatabaseTest,
    dcLoadLastState, // receipt window: load "LastReceipt.par" when it exists
    dcSaveState // receipt window: write "LastReceipt.par", swallowing failures
};

struct TDocumentWindows
{
    // Makes the window of the kind with the session: an unparented widget
    // titled with its caption, which the main window puts into its window
    // area and frees when it is closed.
    std::function<QWidget*(TDocumentKind kind, QWidget* owner, TDeviceSession& session)> Create;
    // Runs the command on a window that Create made; false when the window
    // has no such command (dcSaveState on an invoice, say).
    std::function<bool(QWidget* window, TDocumentCommand command, const QString& fileName)> Run;

    bool Registered() const { return Create && Run; }
};
extern TDocumentWindows DocumentWindows;

// The main window's editor of non-fiscal printouts for the document windows:
// takes a printout file name, returns the chosen one (empty when none). Set
// by the main window while it lives.
using TEditNonFiscalPrintoutHook = std::function<QString(const QString& fileName)>;
extern TEditNonFiscalPrintoutHook EditNonFiscalPrintout;

} // namespace App::WindowHooks
