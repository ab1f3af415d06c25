/*
 * Collects up to seven tax rates, the form of the command and the way of confirming it, and sends
 * them as one command. The lists depend on each other in one direction: the protocol fills the
 * command variants, the variant fills the rate counts, and all three decide which rate fields are
 * enabled. A change therefore rebuilds what lies below it, in that order. The confirmation date
 * also goes through a variable shared by all objects of the view. Rates and date are checked
 * before the device is used.
 */
#include "Operations.Views.SetTaxRates.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.SelectorDate.h"
#include "Operations.Views.SessionDate.h"
#include "Protocol.Commands.TaxRates.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

using App::ExceptionGuard::Slot;

namespace {

// Positions in the ProtocolVersion list, so they have to follow the order of its entries. The
// fourth entry, index 3, has no name here; FillCommandTypes treats it like index 0, in its last
// branch.
enum
{
    ProtocolOld = 0,
    Protocol4 = 1,
    ProtocolOrvanta = 2,
};

// Remembered for the program's run, never in the settings file.
TSessionDate ConfirmationDateMemory;

// FillCommandTypes picks a subset of these for each protocol, so an index in the CommandType list
// is not always an index here: the last text stands at position 2 of the ORVANTA list.
const char* const CommandTypeTexts[] = {
    TRANSLATABLE("Stawki podstawowe"),
    TRANSLATABLE("Stawki podstawowe i dodatkowe"),
    TRANSLATABLE("Definiowanie do sześciu stawek"),
    TRANSLATABLE("Definiowanie do siedmiu stawek"),
    TRANSLATABLE("Siedem stawek"),
};

// The position in this table goes into the request as PTUCountIndex, so the order must not change.
// FillPTUCounts shows the first seven or all eight.
const char* const PTUCountTexts[] = {
    TRANSLATABLE("0 (4) definiowane stawki"),
    TRANSLATABLE("1 definiowana stawka"),
    TRANSLATABLE("2 definiowane stawki"),
    TRANSLATABLE("3 definiowane stawki"),
    TRANSLATABLE("4 definiowane stawki"),
    TRANSLATABLE("5 definiowanych stawek"),
    TRANSLATABLE("6 definiowanych stawek"),
    TRANSLATABLE("7 definiowanych stawek"),
};

const char* const RateLetters[] = { "A", "B", "C", "D", "E", "F", "G" };
// Paired by position with RateLetters; the last two fields start empty.
const char* const RateDefaults[] = { "23", "8", "5", "0", "ZW", "", "" };

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << Translate(QString::fromUtf8(text));
    return list;
}

// Clearing the combo loses its selection, so callers work out index beforehand, from the old
// selection where they keep it. The handlers are connected to activated, which Qt emits for the
// user's choices only, so a refill does not call them.
void Refill(QComboBox* combo, const QStringList& items, int index)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index);
    Operations::Views::FitDropDownCount(combo);
}

} // namespace

TSetTaxRatesView::TSetTaxRatesView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Zmiana stawek PTU")))
    , ProtocolVersionLabel(
          AddLabel(QStringLiteral("ProtocolVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , ProtocolVersion(AddCombo(QStringLiteral("ProtocolVersion"),
          { QStringLiteral("1, 2, 3"), QStringLiteral("4"), QStringLiteral("ORVANTA"),
              QStringLiteral(TRANSLATABLE("Macedońska")) },
          Protocol4))
    , CommandTypeLabel(AddLabel(QStringLiteral("CommandTypeLabel"), QStringLiteral(TRANSLATABLE("Odmiana rozkazu"))))
    , CommandType(AddCombo(QStringLiteral("CommandType"), {}, -1))
    , PTUCountLabel(AddLabel(QStringLiteral("PTUCountLabel"), QStringLiteral(TRANSLATABLE("Ilość stawek"))))
    , PTUCount(AddCombo(QStringLiteral("PTUCount"), {}, -1))
    , ABCDLabel(AddLabel(QStringLiteral("ABCDLabel"), QStringLiteral(TRANSLATABLE("Stawki podstawowe:"))))
    , EFLabel(AddLabel(QStringLiteral("EFLabel"), QStringLiteral(TRANSLATABLE("Dodatkowe:"))))
    , RateLabels {}
    , Rates {}
    , ConfirmationTypeLabel(
          AddLabel(QStringLiteral("ConfirmationTypeLabel"), QStringLiteral(TRANSLATABLE("Tryb potwierdzenia"))))
    , ConfirmationType(AddCombo(QStringLiteral("ConfirmationType"),
          { QStringLiteral(TRANSLATABLE("Wymaga potwierdzenia z klawiatury")),
              QStringLiteral(TRANSLATABLE("Nie wymaga potwierdzenia - wysyłana data")) },
          0))
    , FConfirmationDate(new TDateTimeSelector(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    resize(DesignWidth, 300);
    for (int i = 0; i < 7; ++i) {
        const QString letter = QString::fromLatin1(RateLetters[i]);
        RateLabels[i] = AddLabel(letter + QStringLiteral("Label"), letter);
        Rates[i] = AddEdit(letter, QString::fromLatin1(RateDefaults[i]));
    }
    FConfirmationDate->SetDataType(DateTimeSelector::dtDate);
    FConfirmationDate->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    FConfirmationDate->resize(180, 24);
    // Both lists are still empty, and the variants must come first because FillPTUCounts reads the
    // chosen one. Protocol 4, the starting choice, leads to variant 3 and then to count index 7.
    FillCommandTypes(false);
    FillPTUCounts(false);
    connect(ProtocolVersion, &QComboBox::activated, this, Slot([this] { ProtocolVersionChange(); }));
    connect(CommandType, &QComboBox::activated, this, Slot([this] { CommandTypeChange(); }));
    connect(PTUCount, &QComboBox::activated, this, Slot([this] { UpdateRateFields(); }));
    connect(ConfirmationType, &QComboBox::activated, this, Slot([this] { UpdateDateField(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    UpdateRateFields();
    UpdateDateField();
}

// Without keep, the choice is the last variant for ORVANTA (2) and protocol 4 (3), and the first
// one for the rest. With keep, the position is kept and not the text: index 3 carried to a list of
// three becomes 2.
void TSetTaxRatesView::FillCommandTypes(bool keep)
{
    const int protocol = ProtocolVersion->currentIndex();
    QStringList items;
    int chosen = 0;
    if (protocol == ProtocolOrvanta) {
        // Position 2 means seven rates here but up to six under the other protocols, which is why
        // FillPTUCounts looks at the protocol as well as the variant.
        items = Texts({ CommandTypeTexts[0], CommandTypeTexts[1], CommandTypeTexts[4] });
        chosen = 2;
    } else if (protocol == Protocol4) {
        items = Texts({ CommandTypeTexts[0], CommandTypeTexts[1], CommandTypeTexts[2], CommandTypeTexts[3] });
        chosen = 3;
    } else {
        items = Texts({ CommandTypeTexts[0], CommandTypeTexts[1], CommandTypeTexts[2] });
    }
    const int current = CommandType->currentIndex();
    if (keep && current >= 0)
        chosen = qMin(current, int(items.size()) - 1);
    Refill(CommandType, items, chosen);
}

// Without keep, variant 0 shows index 0 and variant 1 shows index 6, both with the list disabled.
// Variant 2 is fixed at 7 for ORVANTA; otherwise it offers 0 to 6 and starts at 0. Variant 3
// offers 0 to 7 and starts at 7.
void TSetTaxRatesView::FillPTUCounts(bool keep)
{
    const int variant = CommandType->currentIndex();
    const bool orvanta = ProtocolVersion->currentIndex() == ProtocolOrvanta;
    int count = 8;
    int chosen = 0;
    bool enabled = false;
    switch (variant) {
    case 1:
        chosen = 6;
        break;
    case 2:
        if (orvanta) {
            chosen = 7;
        } else {
            // Seven entries, 0 to 6, because this variant defines six rates at most.
            count = 7;
            enabled = true;
        }
        break;
    case 3:
        chosen = 7;
        enabled = true;
        break;
    default:
        break;
    }
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << Translate(QString::fromUtf8(PTUCountTexts[i]));
    const int current = PTUCount->currentIndex();
    if (keep && current >= 0)
        chosen = qMin(current, count - 1);
    Refill(PTUCount, items, chosen);
    PTUCount->setEnabled(enabled);
}

// Goes back to the new protocol's defaults: the variant and count chosen before are dropped, since
// their positions may mean something else now.
void TSetTaxRatesView::ProtocolVersionChange()
{
    if (FUpdating)
        return;
    // While the flag is set, a change handler that gets called returns at once. The rollback
    // restores the old value even when a rebuild throws, so the handlers cannot stay switched off.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FillCommandTypes(false);
    FillPTUCounts(false);
    UpdateRateFields();
    UpdateDateField();
}

void TSetTaxRatesView::CommandTypeChange()
{
    if (FUpdating)
        return;
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FillPTUCounts(false);
    UpdateRateFields();
}

// Lets the protocol code say how many rates the three choices cover, so the enabled fields agree
// with the command. A count of 5 enables A to E and both captions; with 4 the caption of the
// additional rates is disabled too.
void TSetTaxRatesView::UpdateRateFields()
{
    TSetTaxRatesRequest request;
    request.ProtocolIndex = ProtocolVersion->currentIndex();
    request.CommandIndex = CommandType->currentIndex();
    // A list without a selection has index -1, which is taken as 0.
    request.PTUCountIndex = qMax(0, PTUCount->currentIndex());
    const int count = Protocol::Commands::TaxRates::RateCount(request);
    for (int i = 0; i < 7; ++i) {
        Rates[i]->setEnabled(i < count);
        RateLabels[i]->setEnabled(i < count);
    }
    ABCDLabel->setEnabled(count > 0);
    EFLabel->setEnabled(count > 4);
}

// Index 1 is the mode that sends a date; ButtonSendClick tests the same index.
void TSetTaxRatesView::UpdateDateField()
{
    FConfirmationDate->setEnabled(ConfirmationType->currentIndex() == 1);
}

// Rebuilds the lists for the protocol now selected but keeps the selected positions, unlike a
// change made by the user, which returns to the defaults. The order is the same: variants, counts,
// then fields.
void TSetTaxRatesView::AfterLoadState()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FillCommandTypes(true);
    FillPTUCounts(true);
    UpdateRateFields();
    UpdateDateField();
}

void TSetTaxRatesView::SaveState()
{
    TDedicatedViewBase::SaveState();
    // During a snapshot the remembered date is left as it was.
    if (!InSnapshot())
        Operations::Views::SessionDate::RememberSessionDate(ConfirmationDateMemory, FConfirmationDate);
}

void TSetTaxRatesView::Activate()
{
    TDedicatedViewBase::Activate();
    // The memory is at file scope, so a date saved by one object of this view can reach the next
    // one.
    Operations::Views::SessionDate::RestoreSessionDate(ConfirmationDateMemory, FConfirmationDate);
}

// Reads the form, validates the rates, then takes the date, and only then turns to the device. A
// refused rate shows its message, and a date that cannot be taken ends the method; in both cases
// nothing is sent.
void TSetTaxRatesView::ButtonSendClick()
{
    TSetTaxRatesRequest request;
    request.ProtocolIndex = ProtocolVersion->currentIndex();
    request.CommandIndex = CommandType->currentIndex();
    request.PTUCountIndex = qMax(0, PTUCount->currentIndex());
    request.WithDate = ConfirmationType->currentIndex() == 1;
    // Disabled fields are copied too, so validation gets all seven texts along with the indexes.
    for (int i = 0; i < 7; ++i)
        request.Rates[i] = Rates[i]->text();
    try {
        Protocol::Commands::TaxRates::ValidateRates(request);
    } catch (const EInvalidTaxRate& e) {
        TDialog::ShowError(e.Message());
        return;
    }
    // An emptied date would go out as 1899-12-29.
    if (request.WithDate && !Operations::Views::SelectorDate::TryTakeDate(*FConfirmationDate, request.ConfirmationDate))
        return;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The names belong to the session, so they join the request only once the device has been
        // obtained, after the validation.
        request.CashName = session.OptionalCashName();
        request.CashierName = session.OptionalCashierName();
        session.ExecuteChecked(
            Protocol::Commands::TaxRates::BuildSetTaxRatesCommand(request, session.OutputCodePage()));
    });
}

void TSetTaxRatesView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { ProtocolVersion, CommandType }, { ProtocolVersionLabel, CommandTypeLabel });
    LayOutRow(68, { PTUCount }, { PTUCountLabel });
    ABCDLabel->move(ABCDLabel->x(), 112);
    EFLabel->move(EFLabel->x(), 112);
    QList<QWidget*> edits;
    QList<QWidget*> labels;
    for (int i = 0; i < 7; ++i) {
        edits << Rates[i];
        labels << RateLabels[i];
    }
    LayOutRow(128, edits, labels);
    // The captions take their edges from the rate fields, so they get their final place after the
    // row is laid out. The second one runs from field E to the right margin.
    ABCDLabel->setGeometry(Rates[1]->x(), 112, qMax(0, Rates[4]->x() - Rates[1]->x()), ABCDLabel->height());
    EFLabel->setGeometry(Rates[4]->x(), 112, qMax(0, width() - Margin - Rates[4]->x()), EFLabel->height());
    LayOutRow(172, { ConfirmationType }, { ConfirmationTypeLabel });
    // The date keeps its own width at the right edge, so the combo and its label are narrowed
    // afterwards to end before it; the width stops at 0 on a very narrow view.
    FConfirmationDate->move(width() - Margin - FConfirmationDate->width(), 172 + 17);
    ConfirmationType->resize(qMax(0, FConfirmationDate->x() - 2 * Margin), ConfirmationType->height());
    ConfirmationTypeLabel->resize(ConfirmationType->width(), ConfirmationTypeLabel->height());
}
