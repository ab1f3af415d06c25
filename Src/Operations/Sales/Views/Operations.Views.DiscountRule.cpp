/*
 * Writes the discount rule of one article to the device and reads it back into the same fields.
 * The EAN is the key in both directions: sending passes it with the dates, price, identifier and
 * limit, while reading asks by it and overwrites the other inputs. Dates travel between selectors
 * and commands as encoded date-time values, and texts are converted with the session's output code
 * page on the way out and its input code page on the way in.
 */
#include "Operations.Views.DiscountRule.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.MOSK.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace MOSK = Protocol::Commands::MOSK;
using App::ExceptionGuard::Slot;

namespace {

// Makes a selector for both date and time, set to the given moment. The size equals the one
// ArrangeControls gives it later.
TDateTimeSelector* MakeSelector(QWidget* parent, const QDateTime& moment)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->resize(234, 24);
    selector->SetDateTime(Common::Conversions::EncodeDateTime(moment));
    return selector;
}

} // namespace

// A new form offers a rule valid from now for one month. Qt shortens the stop where needed: opened
// on 31 January, it gives the last day of February.
TDiscountRuleView::TDiscountRuleView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Reguła rabatowa dla towaru")))
    , EANLabel(AddLabel(QStringLiteral("EANLabel"), QStringLiteral("EAN")))
    , EAN(AddEdit(QStringLiteral("EAN"), QString()))
    , StateLabel(AddLabel(QStringLiteral("StateLabel"), QStringLiteral("Status")))
    , State(AddEdit(QStringLiteral("State"), QString()))
    , StartLabel(AddLabel(QStringLiteral("StartLabel"), QString::fromUtf8(TRANSLATABLE("Początek obowiązywania"))))
    , FStartDate(MakeSelector(this, QDateTime::currentDateTime()))
    , StopLabel(AddLabel(QStringLiteral("StopLabel"), QString::fromUtf8(TRANSLATABLE("Koniec obowiązywania"))))
    , FStopDate(MakeSelector(this, QDateTime::currentDateTime().addMonths(1)))
    , PriceLabel(AddLabel(QStringLiteral("PriceLabel"), QString::fromUtf8(TRANSLATABLE("Cena"))))
    , Price(AddEdit(QStringLiteral("Price"), QStringLiteral("0")))
    , IdentifierLabel(AddLabel(QStringLiteral("IdentifierLabel"), QString::fromUtf8(TRANSLATABLE("Identyfikator"))))
    , Identifier(AddEdit(QStringLiteral("Identifier"), QStringLiteral("0")))
    , LimitLabel(AddLabel(QStringLiteral("LimitLabel"), QStringLiteral("Limit")))
    , Limit(AddEdit(QStringLiteral("Limit"), QStringLiteral("0")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QString::fromUtf8(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread")))
{
    // State is for display: ButtonReadClick fills it, and ButtonSendClick does not pass it on.
    State->setReadOnly(true);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

void TDiscountRuleView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        // The two dates go out unchecked, a stop before the start included.
        TDeviceSession& session = Device();
        // Start comes before stop in the argument list, and both have the same type, so the
        // compiler would not notice a swap.
        session.ExecuteChecked(MOSK::BuildDiscountRuleCommand(FStartDate->DateTime(), FStopDate->DateTime(),
            EAN->text(), Price->text(), Identifier->text(), Limit->text(), session.OutputCodePage()));
    });
}

void TDiscountRuleView::ButtonReadClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [this] {
        TDeviceSession& session = Device();
        // The EAN field is the one input of the query and is not changed by the answer.
        const QByteArray answer = session.SendAndReceive(
            MOSK::BuildDiscountRuleReadCommand(EAN->text(), session.OutputCodePage()), true, false);
        TDiscountRuleState rule;
        // The answer is parsed into a local rule before any control is touched, so one that cannot
        // be parsed leaves the form as it was.
        if (!MOSK::ParseDiscountRuleAnswer(
                Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()), rule))
            return;
        State->setText(rule.StatusText);
        // Each date has its own validity flag. A date that is not valid leaves its selector at the
        // earlier value, and a later send would take that value.
        if (rule.StartValid)
            FStartDate->SetDateTime(rule.StartDate);
        if (rule.StopValid)
            FStopDate->SetDateTime(rule.StopDate);
        Price->setText(rule.Price);
        Identifier->setText(rule.Identifier);
        Limit->setText(rule.Limit);
    });
}

void TDiscountRuleView::ArrangeControls()
{
    LayOutButtons({ ButtonRead, ButtonSend });
    // Comes first because the date labels and selectors below take their x from EAN and State.
    LayOutRow(22, { EAN, State }, { EANLabel, StateLabel });
    StartLabel->setGeometry(EAN->x(), 62, EAN->width(), StartLabel->height());
    // The selector starts 17 below its label, at 79, and ends at 103, which leaves 7 free before
    // the next row at 110.
    FStartDate->setGeometry(EAN->x(), 62 + 17, 234, 24);
    StopLabel->setGeometry(State->x(), 62, State->width(), StopLabel->height());
    FStopDate->setGeometry(State->x(), 62 + 17, 234, 24);
    LayOutRow(110, { Price, Identifier, Limit }, { PriceLabel, IdentifierLabel, LimitLabel });
}
