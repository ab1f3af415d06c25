#pragma once

#include "Operations.Views.h"
#include "Protocol.Commands.Reads.h"

#include <QList>
#include <QRect>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDeviceSession;

// What the table-driven views share: a frame designed at 443 x 273 with the
// bold title at the top left, fields below it stretched with the frame,
// action buttons of 96 x 40 in the bottom row kept at the bottom right, and
// a memo that fills the space down to the buttons.
class TGenericView : public TOperationView
{
    Q_OBJECT
public:
    explicit TGenericView(QWidget* owner = nullptr);

    static constexpr int DesignWidth = 443;
    static constexpr int DesignHeight = 273;
    static constexpr int ButtonTop = 228;
    // Left edges of the buttons, from the right.
    static constexpr int ButtonLeft1 = 342;
    static constexpr int ButtonLeft2 = 240;
    static constexpr int ButtonLeft3 = 138;

    // "Operacja." + the class name + "." + the operation id.
    QString StateSection() const override;

    QLabel* const Title;

protected:
    enum TAnchor
    {
        akStretch, // left, top and right
        akBottomRight, // right and bottom
        akFill, // a memo: down to the action button
    };

    QLabel* AddLabel(const QString& name, const QString& caption, int left, int top);
    // A named edit or combo box at its design rectangle, stretched with the
    // view; the name keys its state.
    QLineEdit* AddEdit(const QString& name, const QRect& design);
    QComboBox* AddCombo(const QString& name, const QRect& design);
    // Places the control at its design rectangle and keeps it anchored.
    void Place(QWidget* control, const QRect& design, TAnchor anchor);
    QPushButton* AddButton(const QString& name, const QString& caption, const QString& imageName, int left);
    // The memo ends 8 pixels above this button.
    void SetMemoButton(QPlainTextEdit* memo, QPushButton* button);

    // Clears the list, adds the items, fits the drop-down and selects the
    // first item when there is one.
    static void FillCombo(QComboBox* combo, const QStringList& items);

    // The session, or an error when the view has none.
    TDeviceSession& Device() const;

    void resizeEvent(QResizeEvent* event) override;

    int FOperationId = 0; // the id given to Configure

    // Lays the anchored controls and the memo out for the present size.
    void Arrange();

private:
    struct TPlacement
    {
        QWidget* Control;
        QRect Design;
        TAnchor Anchor;
    };

    QList<TPlacement> FPlacements;
    QPlainTextEdit* FMemo = nullptr;
    QPushButton* FMemoButton = nullptr;
};

// What the read views share: the read-only result memo with its label, the
// copy button and the read button. Only the read buttons follow the
// connection and busy state; the copy button keeps its own.
class TGenericReadView : public TGenericView
{
    Q_OBJECT
public:
    TGenericReadView(QWidget* owner, int resultTop, int copyLeft);

    void SetActionsEnabled(bool enabled) override;
    // The memo's whole text to the clipboard.
    void ButtonCopyClick();

    QLabel* const ResultLabel;
    QPlainTextEdit* const ResultMemo;
    QPushButton* const ButtonCopy;
    QPushButton* const ButtonRead;

protected:
    // Replaces the memo's content; the copy button is usable when there is
    // at least one line.
    void ShowLines(const QStringList& lines);
    // Runs the read through the busy runner with the read button disabled;
    // when it fails the memo is emptied before the error goes on. False when
    // another action ran, so nothing was read.
    bool RunReadClearingOnFailure(const std::function<void()>& read);
    // Sends the request made for the session through the busy runner (the
    // read button disabled) and shows the parsed, translated answer. A click
    // while another action runs does nothing; a read that fails empties the
    // memo.
    void ReadAndShow(const std::function<QByteArray(const TDeviceSession&)>& request, bool requestHasCRC,
        bool responseHasCRC, const TReadParser& parse);
    // The session's ignored parameter in the printer's code page in front of
    // the request, when asked for.
    QByteArray WithIgnoredParameter(const QByteArray& request, bool prefix) const;
    // Moves the result label and memo up by the distance (the memo grows).
    void MoveResultUp(int distance);
};
