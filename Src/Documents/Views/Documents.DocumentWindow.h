#pragma once

#include "Documents.Base.h"
#include "Documents.DocumentSend.h"
#include "Documents.ReceiptModel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDeviceSession;
class TStringGrid;

// What the receipt, pharmacy-receipt and invoice windows share: the
// session, the current file and the caption that names it, saving through
// the save dialog, the question before changes not saved are lost, the
// connection check and sending a whole document.
class TDocumentWindow : public QWidget, public IDocumentWindow, public IDocumentChanges
{
    Q_OBJECT
    Q_INTERFACES(IDocumentWindow IDocumentChanges)
public:
    const QString& CurrentFile() const { return FCurrentFile; }
    TDeviceSession& Session() const { return FSession; }

    // Sends the document's commands as one device action: the whole list is
    // checked first, then the cancel (its refusal ignored when the document
    // allows), then every command; the first failure ends the send and
    // passes to the caller.
    static void SendDocument(TDeviceSession& session, const TDocumentSend& send);
    // The goods-database test over (name, PTU) pairs.
    static void SendDatabaseTest(TDeviceSession& session, const QList<QPair<QString, QString>>& items);

    // The item rows of a grid with a fixed header row: the first columns
    // of every row below it.
    static QList<TDocumentItemRow> GridItems(const TStringGrid& grid);
    static void SetGridItems(TStringGrid& grid, const QList<TDocumentItemRow>& items, int minimumRows);
    // "Wstaw linię" and "Usuń linię" on a grid with a fixed header row.
    static void InsertGridRow(TStringGrid& grid);
    static void DeleteGridRow(TStringGrid& grid);

    // Where the save dialog of a document never saved starts: the folder of
    // the document last opened or saved in this run, else the user's
    // documents folder, else the home folder.
    static QString FirstSaveFolder();
    // The folder of a document file opened or saved, for the next first save.
    static void NoteDocumentFolder(const QString& fileName);
    // The save dialog's title for a document of the kind (its word).
    static QString SaveDialogTitle(const QString& kind);

    // The goods grid, which the user fills, takes the room the window grows
    // by and shows at least three whole rows; the footer memo beside the
    // payment grid takes only what the payment grid's height leaves it.
    static void GiveRoomToItems(TStringGrid& items, QPlainTextEdit& footer);

    // The short fields of a grid (a cashier code, a count, an amount) keep
    // the width an edit needs when the window grows: the room goes to the
    // empty column.
    static void KeepFieldsNarrow(QGridLayout& grid, int emptyColumn, const QList<QLineEdit*>& fields);

    // An amount shown to the user: the locale's decimal mark, no grouping.
    static QString RegionalAmount(double value);

    // The total label and "Podlicz": the whole total as the first payment,
    // the other payment rows emptied.
    static void ShowTotal(QLabel& label, double total);
    static void FillPaymentTotal(TStringGrid& payments, int paymentRows, double total);
    // An attached printout needs the accept with payment forms; its editor
    // opens only where an editor is installed.
    static void UpdateNonFiscalControls(
        const QCheckBox& attached, QWidget& file, QComboBox& closeVariant, QWidget& editButton);

public:
    void DocOpenFile(const QString& fileName) override;
    void DocSave() override;
    void DocSaveAs() override;

    bool IsModified() const override;
    bool ConfirmClose() override;

protected:
    // word: the document word of warnings ("Paragon"); newCaption and
    // captionPrefix: the captions of a new and of a bound document; filter
    // and extension: the save dialog's.
    TDocumentWindow(TDeviceSession& session, const char* word, const char* newCaption, const char* captionPrefix,
        const char* filter, const char* extension, QWidget* owner);

    // The document's own file reader and writer.
    virtual void ReadDocumentFile(const QString& fileName) = 0;
    virtual void WriteDocumentFile(const QString& fileName) = 0;
    // The bytes the writer would write now: what tells a change. None by
    // default: a window that gives none never asks.
    virtual QByteArray DocumentBytes() const { return {}; }
    // What the window shows now counts as kept (after it is built, opened,
    // saved or made new).
    void MarkUnmodified();

    QString Word() const;
    void BindFile(const QString& fileName);
    void MakeNew();
    void SaveDocument();
    void SaveDocumentAs();
    // "Wstaw linię" inserts a row and, once the click is over, edits it;
    // "Usuń linię" deletes the current row.
    void ConnectLineButtons(TStringGrid& grid, QPushButton& insert, QPushButton& remove);
    // False, after the warning, without a live connection.
    bool CheckConnected() const;
    // The pop-up menu's "Anuluj transakcję".
    void CancelTransaction();
    // Adds the pop-up menu with "Wyślij do drukarki" and "Anuluj transakcję".
    void CreatePopupMenu(const std::function<void()>& send);

    void closeEvent(QCloseEvent* event) override;

private:
    // The caption of a new document, or the prefix and the bound file's name.
    void ShowCaption();

    TDeviceSession& FSession;
    QString FCurrentFile;
    const char* FWord;
    const char* FNewCaption;
    const char* FCaptionPrefix;
    const char* FFilter;
    const char* FExtension;
    QByteArray FKeptBytes;
};
