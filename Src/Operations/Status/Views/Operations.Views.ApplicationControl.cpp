/*
 * Holds the form and the button handling common to the application-state views, while derived
 * classes supply the command, the decoding, the layout and the choice of which functions read. A
 * click builds the command from the form inside a busy step; sending only checks its execution,
 * whereas reading decodes the answer and appends it to the response memo. The chosen function and
 * the enabled flag together decide which button can be used. The data memo is trimmed on every
 * change, so the text stays within what the command may carry.
 */
#include "Operations.Views.ApplicationControl.h"

#include "App.ExceptionGuard.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

using App::ExceptionGuard::Slot;

namespace {

constexpr int ControlMargin = 4;
constexpr int ControlLabelHeight = 15;
constexpr int LabelToControl = 17;
constexpr int DataHeight = 44;

QLabel* NamedLabel(QWidget* owner, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, owner);
    label->setObjectName(name);
    label->resize(100, ControlLabelHeight);
    return label;
}

QComboBox* NamedList(QWidget* owner, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(owner);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    Operations::Views::FitDropDownCount(combo);
    combo->resize(100, 23);
    return combo;
}

QPlainTextEdit* NamedMemo(QWidget* owner, const QString& name)
{
    auto* memo = new QPlainTextEdit(owner);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

} // namespace

TApplicationControlView::TApplicationControlView(QWidget* owner, const QString& title, const QStringList& functions)
    : TDeviceFormView(owner, title)
    , FunctionTypeLabel(NamedLabel(this, QStringLiteral("FunctionTypeLabel"), QStringLiteral(TRANSLATABLE("Funkcja"))))
    , FunctionType(NamedList(this, QStringLiteral("FunctionType"), functions))
    , TransactionTypeLabel(
          NamedLabel(this, QStringLiteral("TransactionTypeLabel"), QStringLiteral(TRANSLATABLE("Typ transakcji"))))
    , TransactionType(NamedList(this, QStringLiteral("TransactionType"),
          { QStringLiteral(TRANSLATABLE("0 - Płatnicza")), QStringLiteral(TRANSLATABLE("1 - Lojalnościowa")) }))
    , TransactionAmountLabel(
          NamedLabel(this, QStringLiteral("TransactionAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota transakcji"))))
    , TransactionAmount(new QLineEdit(QStringLiteral("10"), this))
    , TransactionDataLabel(
          NamedLabel(this, QStringLiteral("TransactionDataLabel"), QStringLiteral(TRANSLATABLE("Dane transakcji"))))
    , TransactionData(NamedMemo(this, QStringLiteral("TransactionData")))
    , ResponseDataLabel(
          NamedLabel(this, QStringLiteral("ResponseDataLabel"), QStringLiteral(TRANSLATABLE("Odpowiedź"))))
    , ResponseData(NamedMemo(this, QStringLiteral("ResponseData")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread"), ButtonLeft2))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    TransactionAmount->setObjectName(QStringLiteral("TransactionAmount"));
    TransactionAmount->resize(100, 23);
    ResponseData->setReadOnly(true);
    ResponseData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The signals are connected after the lists are filled, so filling them calls no handler.
    // UpdateButtons is not called in this constructor because it needs FunctionReads, which is
    // pure virtual until the derived class is under construction; the derived constructor has to
    // make that call.
    connect(FunctionType, &QComboBox::currentIndexChanged, this, Slot([this] { UpdateButtons(); }));
    connect(TransactionData, &QPlainTextEdit::textChanged, this, Slot([this] { LimitData(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

// The buttons are worked out again after the base class's step, from whichever function is chosen
// by then.
void TApplicationControlView::AfterLoadState()
{
    TDeviceFormView::AfterLoadState();
    UpdateButtons();
}

// The flag is stored and not just applied, so that choosing another function while actions are
// disabled does not enable a button again.
void TApplicationControlView::SetActionsEnabled(bool enabled)
{
    FActionsEnabled = enabled;
    UpdateButtons();
}

void TApplicationControlView::UpdateButtons()
{
    // The two conditions exclude each other: at most one of the buttons is enabled, and neither
    // while actions are disabled.
    const bool reads = FunctionReads(FunctionType->currentIndex());
    ButtonRead->setEnabled(FActionsEnabled && reads);
    ButtonSend->setEnabled(FActionsEnabled && !reads);
}

// Works only for lists whose items start with a one-digit code. From "12 - ..." it would return 1.
QString TApplicationControlView::CodeOf(const QComboBox* combo)
{
    return combo->currentText().left(1);
}

QString TApplicationControlView::DataText() const
{
    // toPlainText gives a line break as a single "\n", so each break makes the result one
    // character longer than the memo's own text.
    return TransactionData->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TApplicationControlView::LimitData()
{
    // Counted as the command carries it: a line break is CR LF. Whatever was
    // typed or pasted beyond the limit is dropped from the end.
    int excess = int(DataText().size()) - MaxDataLength;
    if (excess <= 0)
        return;
    // The deletions below would emit textChanged and call this method again in the middle of its
    // loop.
    const QSignalBlocker blocker(TransactionData);
    QTextCursor cursor = TransactionData->textCursor();
    // Typing or pasting leaves the cursor behind the new text, so deleting backwards from there
    // removes the newest characters first and keeps the text after the cursor.
    while (excess > 0 && cursor.position() > 0) {
        // The character must be read before it is deleted, as its kind decides how much the
        // deletion saves.
        const QChar removed = TransactionData->document()->characterAt(cursor.position() - 1);
        cursor.deletePreviousChar();
        // The document stores a line break as a paragraph separator, which counts as two here.
        // With 129 characters the excess is 1; if the deleted one is a break, it becomes -1 and
        // 127 characters remain.
        excess -= removed == QChar::ParagraphSeparator || removed == QLatin1Char('\n') ? 2 : 1;
    }
    // A text set as a whole leaves the cursor at its start.
    if (excess > 0) {
        // Reached when everything before the cursor is gone and the text is still too long; the
        // rest is then cut from the end.
        cursor.movePosition(QTextCursor::End);
        while (excess > 0 && cursor.position() > 0) {
            const QChar removed = TransactionData->document()->characterAt(cursor.position() - 1);
            cursor.deletePreviousChar();
            excess -= removed == QChar::ParagraphSeparator || removed == QLatin1Char('\n') ? 2 : 1;
        }
    }
    // textCursor returned a copy, so the editor's own cursor has to be set to the place where the
    // deletions ended.
    TransactionData->setTextCursor(cursor);
}

void TApplicationControlView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(BuildCommand(session.OutputCodePage()));
    });
}

void TApplicationControlView::ButtonReadClick()
{
    ResponseData->clear();
    QStringList lines;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        // The answer is shown as the printer sent it.
        lines = DecodeAnswer(
            Common::Windows1250::Decode(session.SendAndReceive(BuildCommand(session.OutputCodePage()), true)));
    });
    // The lines are collected within the busy step but shown only if it reports success.
    if (ran)
        for (const QString& line : lines)
            ResponseData->appendPlainText(line);
}

QLabel* TApplicationControlView::AddRowLabel(const QString& name, const QString& caption)
{
    return NamedLabel(this, name, caption);
}

QComboBox* TApplicationControlView::AddRowList(const QString& name, const QStringList& items)
{
    return NamedList(this, name, items);
}

// The order matters: tops are set first, then SpreadControls arranges the row, and only after that
// are the controls' widths copied to their labels. Labels and controls are paired by position, and
// the shorter list ends the copying.
void TApplicationControlView::LayOutRow(int top, const QList<QWidget*>& controls, const QList<QWidget*>& labels)
{
    for (QWidget* label : labels)
        label->move(label->x(), top);
    for (QWidget* control : controls)
        control->move(control->x(), top + LabelToControl);
    SpreadControls(controls, labels, ControlMargin);
    for (int i = 0; i < labels.size() && i < controls.size(); ++i)
        labels[i]->resize(controls[i]->width(), labels[i]->height());
}

// Stacks the two memos downwards from dataTop. With 196 the data memo covers 213 to 256, the
// answer's label starts at 262 and its memo at 279. QRect's bottom is the last row inside the
// rectangle, so adding 6 leaves five free pixels.
void TApplicationControlView::PlaceMemos(int dataTop)
{
    const int width = qMax(0, this->width() - 2 * ControlMargin);
    TransactionDataLabel->setGeometry(ControlMargin, dataTop, width, ControlLabelHeight);
    TransactionData->setGeometry(ControlMargin, dataTop + LabelToControl, width, DataHeight);
    const int responseTop = TransactionData->geometry().bottom() + 6;
    ResponseDataLabel->setGeometry(ControlMargin, responseTop, width, ControlLabelHeight);
    const int memoTop = responseTop + LabelToControl;
    // The height depends on where ButtonSend stands, so the button must be in place before this
    // runs. In a low view the difference turns negative and is held at 0.
    ResponseData->setGeometry(ControlMargin, memoTop, width, qMax(0, ButtonSend->y() - 8 - memoTop));
}

// The base class handles the new size first; the derived layout then measures from the button's
// position at that moment.
void TApplicationControlView::resizeEvent(QResizeEvent* event)
{
    TDeviceFormView::resizeEvent(event);
    ArrangeControls();
}
