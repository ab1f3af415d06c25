/*
 * Sends one electronic copy read command per click and shows the answer as text. The range is
 * given by dates or by numbers; two radio buttons choose which, and RangeClick enables the
 * matching fields. That choice is stored apart from the base class's state, as a single flag, and
 * the fields are brought into line with it after loading. A click clears the old answer, copies
 * the form's values, runs the exchange within the busy run and encodes the received bytes for the
 * memo.
 */
#include "Operations.Views.ECopy.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.ECopy.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using App::ExceptionGuard::Slot;

namespace {

const QString UseDatesKey = QStringLiteral("UseDates");

constexpr int RowTop = 72;
constexpr int SelectorWidth = 150;
constexpr int SelectorHeight = 24;

TDateTimeSelector* ECopyDateSelector(QWidget* parent, const char* name, const QDate& date)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QString::fromLatin1(name));
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(date));
    selector->resize(SelectorWidth, SelectorHeight);
    return selector;
}

// Buttons made here share one parent, and Qt makes such radio buttons exclusive: checking one
// unchecks the other.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->resize(90, 17);
    return radio;
}

} // namespace

TECopyView::TECopyView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Kopia elektroniczna")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Operacja"))))
    , Action(AddCombo(QStringLiteral("Action"),
          { QStringLiteral(TRANSLATABLE("Rozpocznij odbieranie danych")),
              QStringLiteral(TRANSLATABLE("Kontynuuj odbieranie danych")),
              QStringLiteral(TRANSLATABLE("Wymuś retransmisję danych")) },
          0))
    , UseBigPackets(AddCheck(QStringLiteral("UseBigPackets"), QStringLiteral(TRANSLATABLE("Duże pakiety danych"))))
    , UseDates(Radio(this, "UseDates", QStringLiteral(TRANSLATABLE("Od daty"))))
    , UseNumbers(Radio(this, "UseNumbers", QStringLiteral(TRANSLATABLE("Od numeru"))))
    , FDate1(ECopyDateSelector(this, "FDate1", QDate::currentDate().addMonths(-12)))
    , DatesToLabel(AddLabel(QStringLiteral("DatesToLabel"), QStringLiteral(TRANSLATABLE("do"))))
    , FDate2(ECopyDateSelector(this, "FDate2", QDate::currentDate()))
    , Number1(AddEdit(QStringLiteral("Number1"), QStringLiteral("1")))
    , NumbersToLabel(AddLabel(QStringLiteral("NumbersToLabel"), QStringLiteral(TRANSLATABLE("do"))))
    , Number2(AddEdit(QStringLiteral("Number2"), QStringLiteral("1")))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Dane"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // The default for a view without saved state; it matches the default used when reading the key
    // in LoadState.
    UseDates->setChecked(true);
    Data->setReadOnly(true);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(UseDates, &QRadioButton::clicked, this, Slot([this] { RangeClick(); }));
    connect(UseNumbers, &QRadioButton::clicked, this, Slot([this] { RangeClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    RangeClick();
    // Called here because a base class constructor cannot reach this override, and the controls it
    // places exist only now.
    ArrangeControls();
}

void TECopyView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TECopyView::SaveState()
{
    TDedicatedViewBase::SaveState();
    // One flag is enough, since exactly one of the two exclusive buttons is checked.
    StateStore().WriteBool(StateSection(), UseDatesKey, UseDates->isChecked());
}

void TECopyView::LoadState()
{
    TDedicatedViewBase::LoadState();
    // The button to be turned on is the one set: in an exclusive group, unchecking the current
    // button by code does not choose the other.
    if (StateStore().ReadBool(StateSection(), UseDatesKey, true))
        UseDates->setChecked(true);
    else
        UseNumbers->setChecked(true);
    // Setting a button by code does not emit clicked, so the fields are updated by hand.
    RangeClick();
}

void TECopyView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    RangeClick();
}

void TECopyView::RangeClick()
{
    // Only one button is asked, and the two groups get opposite states, so one range is open for
    // input at a time.
    const bool byDates = UseDates->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*> { FDate1, DatesToLabel, FDate2 })
        control->setEnabled(byDates);
    for (QWidget* control : std::initializer_list<QWidget*> { Number1, NumbersToLabel, Number2 })
        control->setEnabled(!byDates);
}

void TECopyView::ButtonReadClick()
{
    // Done before the exchange, so a failed read leaves the memo empty instead of showing the
    // previous answer.
    Data->clear();
    const bool bigPackets = UseBigPackets->isChecked();
    // The index goes into the command, which ties it to the order of the list: 0 starts receiving,
    // 1 continues, 2 forces retransmission.
    const int action = Action->currentIndex();
    const bool byDates = UseDates->isChecked();
    // Both ranges are read whichever is enabled; byDates tells the command builder which one is
    // chosen.
    const TDateTime from = FDate1->DateTime();
    const TDateTime to = FDate2->DateTime();
    const QString fromNumber = Number1->text();
    const QString toNumber = Number2->text();
    QByteArray answer;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            answer = session.SendAndReceive(Protocol::Commands::ECopy::BuildReadCommand(bigPackets, action, byDates,
                                                from, to, fromNumber, toNumber, session.OutputCodePage()),
                true);
        }))
        return;
    Data->setPlainText(Protocol::SequenceCodec::EncodeSequence(answer));
}

void TECopyView::ArrangeControls()
{
    LayOutButtons({ ButtonRead });
    ActionLabel->setGeometry(Margin, 24, 200, ActionLabel->height());
    Action->setGeometry(Margin, 41, 240, Action->height());
    // The check box takes the rest of the list's row. The floor of 0 keeps the width from going
    // negative in a narrow view.
    UseBigPackets->setGeometry(Action->x() + Action->width() + 12, 44, qMax(0, width() - 264), 17);
    // The fields stand at 100, or right of the radio buttons' captions where
    // those need more (translated).
    const int fieldsLeft = qMax(100, Margin + qMax(UseDates->sizeHint().width(), UseNumbers->sizeHint().width()) + 6);
    // Both buttons end 6 before the fields, at 94 when the fields stand at 100, so a longer
    // translated caption moves the fields instead of being cut.
    for (QRadioButton* radio : { UseDates, UseNumbers })
        radio->resize(fieldsLeft - Margin - 6, radio->height());
    UseDates->move(Margin, RowTop + 4);
    FDate1->setGeometry(fieldsLeft, RowTop, SelectorWidth, SelectorHeight);
    // Positions run on from the first date: with the fields at 100 it ends at 250, this label
    // covers 256 to 276 and the second date covers 280 to 430.
    DatesToLabel->setGeometry(FDate1->x() + SelectorWidth + 6, RowTop + 5, 20, DatesToLabel->height());
    FDate2->setGeometry(DatesToLabel->x() + 24, RowTop, SelectorWidth, SelectorHeight);
    const int numbersTop = RowTop + 30;
    UseNumbers->move(Margin, numbersTop + 4);
    // The number row borrows its horizontal positions from the date row, so the date row must be
    // placed first.
    Number1->setGeometry(FDate1->x(), numbersTop, SelectorWidth, Number1->height());
    NumbersToLabel->setGeometry(DatesToLabel->x(), numbersTop + 5, 20, NumbersToLabel->height());
    Number2->setGeometry(FDate2->x(), numbersTop, SelectorWidth, Number2->height());
    const int memoTop = numbersTop + 30;
    DataLabel->setGeometry(Margin, memoTop, qMax(0, width() - 2 * Margin), DataLabel->height());
    // The rows step down by 30 from 72: numbers at 102, the data label at 132, the memo at 149.
    // The memo's bottom follows the button, so LayOutButtons has to run before this.
    StretchDownTo(Data, memoTop + 17, ButtonRead->y());
}
