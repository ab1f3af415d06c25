#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Translation.h"

#include <QStringList>

#include <functional>

class QListWidget;

// What the long reads with a cancel button share (event log, JPK documents,
// self-tests, module logs): a memo that shows each answer's lines as they
// arrive, the read button, "Przerwij" and, for the reads that export,
// "Zapisz". The read runs inside the busy runner, so no other device action
// starts and the view is not freed until it ends; after each answer pending
// events are processed, so the memo shows the new lines and "Przerwij" can
// be clicked.
class TCancellableReadView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    TCancellableReadView(
        QWidget* owner, const QString& title, const QString& memoCaption, const QString& readCaption, bool withSave);

    // The read button only, so "Przerwij" stays usable during the read.
    void SetActionsEnabled(bool enabled) override;
    void CancelButtonClick();

    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const SaveButton; // nullptr without export
    QPushButton* const CancelButton;
    QPushButton* const ButtonRead;

    // The lines shown by the last read.
    const QStringList& Lines() const { return FLines; }

protected:
    using TRead = std::function<void(TDeviceSession& session)>;

    // Clears the memo, runs the read through the busy runner with the read
    // button and "Zapisz" disabled and "Przerwij" enabled, and afterwards,
    // also when it fails, disables "Przerwij" and enables "Zapisz" when lines
    // were shown.
    // The read's exception passes on; lines shown before it stay.
    void RunRead(const TRead& read);

    // Shows the lines, processes pending events and answers whether the
    // user asked to stop.
    bool ShowAndPump(const QStringList& lines);
    // Shows the lines without processing events (a read's closing line).
    void ShowLines(const QStringList& lines);
    bool Cancelled() const { return FCancelled; }

    // Asks for a file (text files unless the filter and default extension
    // say otherwise; the filter and title are translated) and writes the
    // lines there as a text export; a cancelled dialog writes nothing.
    void SaveLinesAs(const QString& title,
        const QString& filter = QStringLiteral(TRANSLATABLE("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*")),
        const QString& defaultExtension = QStringLiteral("txt"));

    // A list of check boxes in two columns, none ticked, items 17 pixels
    // high; the framework translates the captions.
    QListWidget* AddCheckList(const QString& name, const QStringList& captions);
    static void SetAllChecked(QListWidget* list, bool checked);
    static bool IsChecked(const QListWidget* list, int row);
    // Two buttons side by side below the list.
    QPushButton* AddSmallButton(const QString& name, const QString& caption);

    // The buttons in the bottom row, the memo from top down to them.
    void ArrangeMemoAndButtons(int memoTop);

private:
    QStringList FLines;
    bool FCancelled = false;
};
