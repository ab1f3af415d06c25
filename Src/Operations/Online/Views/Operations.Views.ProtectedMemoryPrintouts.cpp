/*
 * Builds the form that prints copies of protected-memory documents, where the kind of document
 * decides which ranges are offered and the range decides which inputs are open. Control runs one
 * way: PrintoutTypeChange refills the range list if needed and then calls RangeTypeChange, which
 * never touches the lists. Both work on combo positions, so the item order matters throughout. A
 * send copies the inputs with GetPrintouts, builds the command from the copy and runs it on the
 * device session.
 */
#include "Operations.Views.ProtectedMemoryPrintouts.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Online = Protocol::Commands::Online;
using App::ExceptionGuard::Slot;
using Protocol::Commands::Fields::Trim;

namespace {

constexpr int PrintoutsSelectorWidth = 180;
constexpr int PrintoutsSelectorHeight = 24;

// Translated as the lists are filled.
QStringList TranslatedItems(std::initializer_list<const char*> texts)
{
    QStringList items;
    for (const char* text : texts)
        items << Translate(text);
    return items;
}

// The list for events is the beginning of the full list, so positions 0 and 1 mean the same in
// both. The refill in PrintoutTypeChange and the test for dates in RangeTypeChange rely on this.
QStringList RangeItems(bool events)
{
    if (events)
        return TranslatedItems({ TRANSLATABLE("Wszystkie"), TRANSLATABLE("Z zakresu dat") });
    return TranslatedItems({ TRANSLATABLE("Wszystkie"), TRANSLATABLE("Z zakresu dat"),
        TRANSLATABLE("Z zakresu numerów"), TRANSLATABLE("Ostatni dokument") });
}

TDateTimeSelector* PrintoutsSelector(QWidget* parent, const char* name)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QString::fromLatin1(name));
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    selector->resize(PrintoutsSelectorWidth, PrintoutsSelectorHeight);
    return selector;
}

} // namespace

// The events entry must stay at position EventsType, counted from 0, in the list of printout
// types, since PrintoutTypeChange knows it by that position alone.
TProtectedMemoryPrintoutsView::TProtectedMemoryPrintoutsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wydruki z pamięci chronionej")))
    , PrintoutTypeLabel(AddLabel(QStringLiteral("PrintoutTypeLabel"), QStringLiteral(TRANSLATABLE("Typ wydruków"))))
    , PrintoutType(AddCombo(QStringLiteral("PrintoutType"),
          TranslatedItems({ TRANSLATABLE("Drukowane mają być paragony"), TRANSLATABLE("Drukowane mają być faktury"),
              TRANSLATABLE("Drukowane mają być raporty"), TRANSLATABLE("Drukowane mają być wydruki niefiskalne"),
              TRANSLATABLE("Drukowane mają być zdarzenia"), TRANSLATABLE("Drukowane mają być paragony anulowane"),
              TRANSLATABLE("Drukowane mają być faktury anulowane"),
              TRANSLATABLE("Drukowane mają być dowolne dokumenty"),
              TRANSLATABLE("Drukowane mają być paragony z NIP-em nabywcy") }),
          0))
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QStringLiteral(TRANSLATABLE("Zakres"))))
    , RangeType(AddCombo(QStringLiteral("RangeType"), RangeItems(false), 1))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QStringLiteral("0")))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QStringLiteral("10000")))
    , FromDate(PrintoutsSelector(this, "FromDate"))
    , ToDate(PrintoutsSelector(this, "ToDate"))
    , PrintingModeLabel(AddLabel(QStringLiteral("PrintingModeLabel"), QStringLiteral(TRANSLATABLE("Tryb drukowania"))))
    , PrintingMode(AddCombo(QStringLiteral("PrintingMode"),
          TranslatedItems({ TRANSLATABLE("Drukowanie standardowe (wydruki rozformatowane)"),
              TRANSLATABLE("Drukowanie za pośrednictwem wydruków niefiskalnych") }),
          0))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(PrintoutType, &QComboBox::activated, this, Slot([this] { PrintoutTypeChange(); }));
    connect(RangeType, &QComboBox::activated, this, Slot([this] { RangeTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    PrintoutTypeChange();
    // Set after PrintoutTypeChange, which may refill the list and move the index. Setting an index
    // in code does not emit activated, so RangeTypeChange has to follow by hand.
    RangeType->setCurrentIndex(1);
    RangeTypeChange();
    ArrangeControls();
}

void TProtectedMemoryPrintoutsView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Enough for both combos, as it ends by applying the range too.
    PrintoutTypeChange();
}

void TProtectedMemoryPrintoutsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TProtectedMemoryPrintoutsView::PrintoutTypeChange()
{
    // Must be read before the list is cleared, since clearing resets the index to -1.
    const int remembered = RangeType->currentIndex();
    const bool events = PrintoutType->currentIndex() == EventsType;
    const int wanted = events ? 2 : 4;
    // The entry count shows which list is loaded. Going from receipts to invoices keeps four
    // entries and so the chosen range, even "Ostatni dokument"; going from receipts with range 2
    // to events refills the list and gives range 1.
    if (RangeType->count() != wanted) {
        RangeType->clear();
        RangeType->addItems(RangeItems(events));
        Operations::Views::FitDropDownCount(RangeType);
        RangeType->setCurrentIndex(remembered > 0 ? 1 : 0);
    }
    // Needed without a refill as well, because after a state load the range may have changed while
    // the printout type did not.
    RangeTypeChange();
}

void TProtectedMemoryPrintoutsView::RangeTypeChange()
{
    const int range = RangeType->currentIndex();
    const bool dates = range == 1;
    // Position 2 means the numbers only in the four-entry list.
    const bool numbers = RangeType->count() == 4 && range == 2;
    // The two labels serve both pairs of inputs and are greyed for ranges 0 and 3, which need no
    // limits.
    FromLabel->setEnabled(dates || numbers);
    ToLabel->setEnabled(dates || numbers);
    for (TDateTimeSelector* selector : { FromDate, ToDate }) {
        // Visibility follows numbers and not dates, so that exactly one pair fills the shared spot
        // for every range.
        selector->setVisible(!numbers);
        selector->setEnabled(dates);
    }
    for (QLineEdit* edit : { FromNumber, ToNumber }) {
        edit->setVisible(numbers);
        edit->setEnabled(numbers);
    }
}

TProtectedMemoryPrintouts TProtectedMemoryPrintoutsView::GetPrintouts() const
{
    TProtectedMemoryPrintouts printouts;
    // The command builder gets positions, not texts, so reordering a list changes what is
    // requested.
    printouts.PrintoutTypeIndex = PrintoutType->currentIndex();
    printouts.RangeTypeIndex = RangeType->currentIndex();
    printouts.PrintingModeIndex = PrintingMode->currentIndex();
    printouts.FromDate = FromDate->DateTime();
    printouts.ToDate = ToDate->DateTime();
    printouts.FromNumber = Trim(FromNumber->text());
    printouts.ToNumber = Trim(ToNumber->text());
    return printouts;
}

void TProtectedMemoryPrintoutsView::ButtonSendClick()
{
    // Copied before the busy run, so that the command reflects the form at the moment of the
    // click.
    const TProtectedMemoryPrintouts printouts = GetPrintouts();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Online::BuildProtectedMemoryPrintoutsCommand(printouts, session.OutputCodePage()));
    });
}

void TProtectedMemoryPrintoutsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { PrintoutType }, { PrintoutTypeLabel });
    LayOutRow(70, { RangeType }, { RangeTypeLabel });
    LayOutRow(116, { FromNumber, ToNumber }, { FromLabel, ToLabel });
    // The selectors lie over the number edits and copy their positions, so the row at 116 must be
    // laid out before them.
    FromDate->setGeometry(FromNumber->x(), FromNumber->y(), PrintoutsSelectorWidth, PrintoutsSelectorHeight);
    ToDate->setGeometry(ToNumber->x() + 20, ToNumber->y(), PrintoutsSelectorWidth, PrintoutsSelectorHeight);
    LayOutRow(168, { PrintingMode }, { PrintingModeLabel });
}
