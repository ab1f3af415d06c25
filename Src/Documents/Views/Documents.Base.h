#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the main window knows of a document window (receipt, pharmacy
// receipt, invoice): it finds the interface on the active sub-window's
// widget with qobject_cast. Holding the interface neither keeps the window
// alive nor frees it; the window belongs to the window area.
class IDocumentWindow
{
public:
    virtual ~IDocumentWindow() = default;

    // Empties the document (settings such as cashier and copies stay).
    virtual void DocNew() = 0;
    // Loads the file; a file that cannot be read or is refused raises and
    // changes nothing.
    virtual void DocOpenFile(const QString& fileName) = 0;
    // Saves to the current file, or asks for one when there is none.
    virtual void DocSave() = 0;
    virtual void DocSaveAs() = 0;
    // Sends the document as one transaction; warns without a connection.
    virtual void DocSend() = 0;
    // The printer's goods-database test over the named item rows.
    virtual void DocDatabaseTest() = 0;
};

#define IDocumentWindow_iid "{B3E9C1A2-4D5E-4F6A-8B7C-9D0E1F2A3B4C}"
Q_DECLARE_INTERFACE(IDocumentWindow, IDocumentWindow_iid)

// A document window that keeps what was typed into it until the user says
// otherwise: closing it, or the program, with changes not saved asks first.
class IDocumentChanges
{
public:
    virtual ~IDocumentChanges() = default;

    // Whether the document differs from what was last opened, saved or made
    // new.
    virtual bool IsModified() const = 0;
    // With changes not saved, asks whether to save them: "Tak" saves (a save
    // cancelled or failed keeps the window), "Nie" drops them, "Anuluj" and
    // the close box keep the window. False when the window must stay open.
    virtual bool ConfirmClose() = 0;
};

#define IDocumentChanges_iid "Orvanta.Pelmar3.IDocumentChanges"
Q_DECLARE_INTERFACE(IDocumentChanges, IDocumentChanges_iid)

// The receipt window's last-document state ("LastReceipt.par" in the
// settings folder): loaded into the window opened at start, saved when a
// receipt window closes and for every one at program close.
class IReceiptState
{
public:
    virtual ~IReceiptState() = default;

    // Loads the file when it exists; the window stays a new document.
    virtual void LoadLastState() = 0;
    // Writes the file; a failure is dropped without a message.
    virtual void SaveState() = 0;
};

#define IReceiptState_iid "Orvanta.Pelmar3.IReceiptState"
Q_DECLARE_INTERFACE(IReceiptState, IReceiptState_iid)

// What the operations window asks of the non-fiscal printout editor view
// (operation 214) when the main window opens it with a file.
class INonFiscalEditorView
{
public:
    virtual ~INonFiscalEditorView() = default;
    // Remembers the file as the editor's current one, to be loaded when the
    // view is next activated.
    virtual void OpenPrintoutFile(const QString& fileName) = 0;
    // The editor's current printout file.
    virtual QString PrintoutFile() const = 0;
};

namespace Documents::Base {

// The way from the receipt and invoice windows to the non-fiscal printout
// editor: takes the attached file's name, returns the chosen one (empty:
// keep the field). Empty while no editor is there; then "Edytuj" stays
// disabled.
using TEditNonFiscalPrintoutHook = std::function<QString(const QString& fileName)>;
extern TEditNonFiscalPrintoutHook EditNonFiscalPrintoutHook;

} // namespace Documents::Base
