/*
 * Lets the user prepare an automatic change of the seven PTU rates, send it to the printer, or
 * read back the one prepared there. Sending copies the controls into a parameter structure from
 * which one command is built; reading goes the other way, from the decoded answer into the
 * controls. The action combo decides whether the rates, date and confirmation can be edited, so
 * ActionTypeChange has to follow a change of it made by code. Both exchanges run with the pressed
 * button disabled.
 */
#include "Operations.Views.PreparePTUChange.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.PreparePTUChange.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
namespace PreparePTUChange = Protocol::Commands::PreparePTUChange;

namespace {

// Index of the second item of ActionType; index 0 switches the change off.
constexpr int SwitchOn = 1;

} // namespace

// The indices of the three combos go into the command parameters unchanged, so the order of their
// items carries meaning. The confirmation starts at index 1, the fully automatic change.
TPreparePTUChangeView::TPreparePTUChangeView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Przygotowanie zmiany stawek PTU")))
    , ProtocolVersionLabel(
          AddLabel(QStringLiteral("ProtocolVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , ProtocolVersion(AddCombo(QStringLiteral("ProtocolVersion"),
          { QStringLiteral("ORVANTA"), QStringLiteral(TRANSLATABLE("ORVANTA zgodny")) }, 0))
    , ActionTypeLabel(AddLabel(QStringLiteral("ActionTypeLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , ActionType(AddCombo(QStringLiteral("ActionType"),
          { QStringLiteral(TRANSLATABLE("Wyłącz automatyczną zmianę stawek PTU")),
              QStringLiteral(TRANSLATABLE("Włącz automatyczną zmianę stawek PTU")) },
          0))
    , RatesLabel(AddLabel(QStringLiteral("RatesLabel"),
          QStringLiteral(TRANSLATABLE("Stawki PTU oraz data i czas ich automatycznego zaprogramowania"))))
    , RateLabels {}
    , Rates {}
    , DateAndTimeLabel(AddLabel(QStringLiteral("DateAndTimeLabel"), QStringLiteral(TRANSLATABLE("Data i czas"))))
    , FDateAndTime(new TDateTimeSelector(this))
    , ConfirmationTypeLabel(
          AddLabel(QStringLiteral("ConfirmationTypeLabel"), QStringLiteral(TRANSLATABLE("Tryb potwierdzenia"))))
    , ConfirmationType(AddCombo(QStringLiteral("ConfirmationType"),
          { QStringLiteral(TRANSLATABLE("Wymagane jest potwierdzenie z klawiatury")),
              QStringLiteral(TRANSLATABLE("Nie wymaga potwierdzenia - zmiana jest w pełni automatyczna")) },
          1))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 300);
    static const char* const letters[] = { "A", "B", "C", "D", "E", "F", "G" };
    // The letter also forms the object names, such as ALabel and RateA. Index i has to mean the
    // same rate in RateLabels, in Rates and in the command's parameters.
    for (int i = 0; i < 7; ++i) {
        const QString letter = QString::fromLatin1(letters[i]);
        RateLabels[i] = AddLabel(letter + QStringLiteral("Label"), letter);
        Rates[i] = AddEdit(QStringLiteral("Rate") + letter, QString());
    }
    FDateAndTime->SetDataType(DateTimeSelector::dtDateTime);
    // The selector starts at the moment the view is created, and that is what gets sent if the
    // user leaves it alone.
    FDateAndTime->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
    FDateAndTime->resize(180, 24);
    connect(ActionType, &QComboBox::activated, this, Slot([this] { ActionTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The action starts at index 0, so the rates, date and confirmation start disabled.
    ActionTypeChange();
}

// Loading sets the combo by code, which does not emit activated, so the enabling is redone here.
void TPreparePTUChangeView::AfterLoadState()
{
    ActionTypeChange();
}

// Changes the enabling alone. The rates, date and confirmation keep their contents and are there
// again when the action is switched back on.
void TPreparePTUChangeView::ActionTypeChange()
{
    const bool on = ActionType->currentIndex() == SwitchOn;
    QList<QWidget*> controls { RatesLabel, DateAndTimeLabel, FDateAndTime, ConfirmationTypeLabel, ConfirmationType };
    for (int i = 0; i < 7; ++i)
        controls << RateLabels[i] << Rates[i];
    for (QWidget* control : controls)
        control->setEnabled(on);
}

void TPreparePTUChangeView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The structure is filled completely whatever the action, so the builder gets the rates
        // and date even when their controls are disabled.
        TPreparePTUChangeParams params;
        params.ProtocolIdx = ProtocolVersion->currentIndex();
        params.ActionIdx = ActionType->currentIndex();
        params.DateTime = FDateAndTime->DateTime();
        params.ConfirmationIdx = ConfirmationType->currentIndex();
        for (int i = 0; i < 7; ++i)
            params.Rates[i] = Rates[i]->text();
        // These two come from the session, as the form has no controls for them.
        params.CashName = session.OptionalCashName();
        params.CashierName = session.OptionalCashierName();
        session.ExecuteChecked(PreparePTUChange::BuildPreparePTUChangeCommand(params, session.OutputCodePage()));
    });
}

void TPreparePTUChangeView::ButtonReadClick()
{
    QByteArray answer;
    int codePage = 0;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        // Noted during the exchange because the answer is decoded later, when the session
        // reference is out of scope.
        codePage = session.InputCodePage();
        answer = session.SendAndReceive(PreparePTUChange::BuildPreparePTUChangeReadRequest(), true);
    });
    TPreparePTUChangeState state;
    // The order of the tests matters: if the exchange did not run, there is no answer to decode.
    // On either failure the controls stay as they were.
    if (!ran
        || !PreparePTUChange::ParsePreparePTUChangeState(
            Protocol::Encoding::DecodeFromPrinter(answer, codePage), state))
        return;
    if (state.IsSet) {
        ActionType->setCurrentIndex(SwitchOn);
        // Without a valid date in the answer the selector keeps the one it shows.
        if (state.DateValid)
            FDateAndTime->SetDateTime(state.DateTime);
        // The combo has two items, so 0 and 1 are taken over, while a number such as 2 leaves
        // nothing chosen.
        ConfirmationType->setCurrentIndex(
            state.ConfirmationIdx >= 0 && state.ConfirmationIdx < ConfirmationType->count() ? state.ConfirmationIdx
                                                                                            : -1);
        // Relies on the parsed state holding at least seven rates, in the order A to G.
        for (int i = 0; i < 7; ++i)
            Rates[i]->setText(state.Rates.at(i));
    } else {
        // No change is prepared in the printer. The action alone is reset; the rates, date and
        // confirmation keep what they show.
        ActionType->setCurrentIndex(0);
    }
    ActionTypeChange();
}

void TPreparePTUChangeView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { ProtocolVersion, ActionType }, { ProtocolVersionLabel, ActionTypeLabel });
    RatesLabel->setGeometry(Margin, 68, qMax(0, width() - 2 * Margin), RatesLabel->height());
    QList<QWidget*> edits;
    QList<QWidget*> labels;
    for (int i = 0; i < 7; ++i) {
        edits << Rates[i];
        labels << RateLabels[i];
    }
    LayOutRow(86, edits, labels);
    DateAndTimeLabel->move(Margin, 130);
    FDateAndTime->move(Margin, 130 + 17);
    // Measured after the selector has been moved: at a width of 180 the confirmation starts at
    // Margin + 188. In a narrow window its width stops at 0.
    const int left = FDateAndTime->x() + FDateAndTime->width() + 8;
    ConfirmationTypeLabel->setGeometry(left, 130, qMax(0, width() - Margin - left), ConfirmationTypeLabel->height());
    ConfirmationType->setGeometry(left, 130 + 17, qMax(0, width() - Margin - left), ConfirmationType->height());
}
