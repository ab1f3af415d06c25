/*
 * Gathers the payment, discount and trip data that end a taxi receipt and sends them to the device
 * as one command. The form's texts are copied as typed into a parameter struct; the trip's two
 * times must pass TryTakeDate before the device is touched. The chosen position of DiscountType
 * drives both the caption and the enabling of the Discount field, and is also what the command
 * builder receives. Loading a state must therefore be followed by AfterLoadState, which brings the
 * two back into line.
 */
#include "Operations.Views.TaxiReceiptClose.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.MemoLines.h"
#include "Operations.Views.SelectorDate.h"
#include "Operations.Views.TaxiTripSelector.h"
#include "Protocol.Commands.Taxi.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

using App::ExceptionGuard::Slot;
using Operations::Views::TaxiTripSelector::MakeTripSelector;

namespace {

// The discount kinds; the discount's label names the chosen one.
constexpr std::array<const char*, 5> DiscountTypes = {
    TRANSLATABLE("Brak"),
    TRANSLATABLE("Rabat %"),
    TRANSLATABLE("Dopłata %"),
    TRANSLATABLE("Rabat zł"),
    TRANSLATABLE("Dopłata zł"),
};

// The trip lasts 32 minutes by default.
constexpr int DefaultTripSeconds = 1920;

// Keeps the order of DiscountTypes, because a position in the combo is used as an index into that
// array. The texts stay untranslated here; fromUtf8 is needed for their Polish letters.
QStringList DiscountTypeItems()
{
    QStringList items;
    for (const char* item : DiscountTypes)
        items << QString::fromUtf8(item);
    return items;
}

} // namespace

// The trip selectors read the position of their labels while being made, so both labels must be
// initialised first. Begin starts at the current time and end 1920 seconds later: a view made at
// 10:00 offers 10:00 and 10:32.
TTaxiReceiptCloseView::TTaxiReceiptCloseView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Zakończenie paragonu taxi")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QString::fromUtf8(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QStringLiteral("Anna Nowak")))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QString::fromUtf8(TRANSLATABLE("Kasa"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QStringLiteral("001")))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj rabatu"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"), DiscountTypeItems(), 0))
    , DiscountLabel(AddLabel(QStringLiteral("DiscountLabel"), QString()))
    , Discount(AddEdit(QStringLiteral("Discount"), QStringLiteral("0")))
    , TotalLabel(AddLabel(QStringLiteral("TotalLabel"), QString::fromUtf8(TRANSLATABLE("Razem"))))
    , Total(AddEdit(QStringLiteral("Total"), QStringLiteral("150")))
    , CashLabel(AddLabel(QStringLiteral("CashLabel"), QString::fromUtf8(TRANSLATABLE("Wpłata"))))
    , Cash(AddEdit(QStringLiteral("Cash"), QStringLiteral("200")))
    , SystemNumberLabel(AddLabel(QStringLiteral("SystemNumberLabel"), QString::fromUtf8(TRANSLATABLE("Nr systemowy"))))
    , SystemNumber(AddEdit(QStringLiteral("SystemNumber"), QStringLiteral("Transakcja 234")))
    , DistanceLabel(AddLabel(QStringLiteral("DistanceLabel"), QString::fromUtf8(TRANSLATABLE("Odległ. [setki m]"))))
    , Distance(AddEdit(QStringLiteral("Distance"), QStringLiteral("125")))
    , TripBeginLabel(AddLabel(QStringLiteral("TripBeginLabel"), QString::fromUtf8(TRANSLATABLE("Początek kursu"))))
    , TripEndLabel(AddLabel(QStringLiteral("TripEndLabel"), QString::fromUtf8(TRANSLATABLE("Koniec kursu"))))
    , AdditionalLinesLabel(
          AddLabel(QStringLiteral("AdditionalLinesLabel"), QString::fromUtf8(TRANSLATABLE("Dodatkowe linie"))))
    , AdditionalLines(AddMemo(QStringLiteral("AdditionalLines")))
    , NonFiscalPartAvailable(AddCheck(QStringLiteral("NonFiscalPartAvailable"),
          QString::fromUtf8(TRANSLATABLE("Możliwość drukowania dowolnej części niefiskalnej"))))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , FTripBegin(MakeTripSelector(this, TripBeginLabel, 0))
    , FTripEnd(MakeTripSelector(this, TripEndLabel, DefaultTripSeconds))
{
    AdditionalLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AdditionalLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt emits activated for a choice made by the user, not for one set from code, so code that
    // changes the combo must call DiscountTypeChange itself.
    connect(DiscountType, &QComboBox::activated, this, Slot([this] { DiscountTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Position 0 is the starting choice, so this first call leaves the caption empty and the
    // Discount field disabled.
    DiscountTypeChange();
}

void TTaxiReceiptCloseView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// A restored choice emits no activated signal, so the caption and the enabling of Discount are
// worked out again here.
void TTaxiReceiptCloseView::AfterLoadState()
{
    DiscountTypeChange();
}

// The memo's lines go through MemoLines in addition to the base class's own saving; LoadState
// repeats the two steps in the same order.
void TTaxiReceiptCloseView::SaveState()
{
    TSalesView::SaveState();
    Operations::Views::MemoLines::SaveMemoLines(*this, *AdditionalLines);
}

void TTaxiReceiptCloseView::LoadState()
{
    TSalesView::LoadState();
    Operations::Views::MemoLines::LoadMemoLines(*this, *AdditionalLines);
}

// Position 1 gives the caption "Rabat %" and an enabled field; position 0, "Brak", gives an empty
// caption and a disabled one. The text already typed into Discount is kept.
void TTaxiReceiptCloseView::DiscountTypeChange()
{
    // With nothing selected currentIndex is -1. Both bounds are tested because indexing a
    // std::array is unchecked.
    const int kind = DiscountType->currentIndex();
    DiscountLabel->setText(
        kind > 0 && kind < int(DiscountTypes.size()) ? Translate(QString::fromUtf8(DiscountTypes[kind])) : QString());
    Discount->setEnabled(kind > 0);
}

void TTaxiReceiptCloseView::ButtonSendClick()
{
    TTaxiReceiptCloseParams params;
    params.Cashier = Cashier->text();
    params.CashDesk = CashDesk->text();
    params.SystemNumber = SystemNumber->text();
    params.Cash = Cash->text();
    params.Total = Total->text();
    // Sent also for "Brak", as typed.
    params.Discount = Discount->text();
    params.Distance = Distance->text();
    // The position itself is passed on, so reordering DiscountTypes changes what is sent.
    params.DiscountTypeIdx = DiscountType->currentIndex();
    params.NonFiscalPartAvailable = NonFiscalPartAvailable->isChecked();
    params.AdditionalLines = Operations::Views::MemoLines::LinesOf(*AdditionalLines);
    // The end is tested only if the begin passed. A failure returns before the busy section, so no
    // session is asked for and nothing is sent.
    if (!Operations::Views::SelectorDate::TryTakeDate(*FTripBegin, params.TripBegin)
        || !Operations::Views::SelectorDate::TryTakeDate(*FTripEnd, params.TripEnd))
        return;
    // The lambda borrows params by reference, so it must finish before this method returns. The
    // command is built inside because its texts depend on the session's code page, and the frame
    // check stands before ExecuteChecked so that a command it rejects by throwing is not sent.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Taxi::BuildTaxiReceiptCloseCommand(params, session.OutputCodePage());
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

// The button is placed first, since the check box and the memo take their limits from its
// position. The rows are 42 pixels apart: 22, 64, 106, and then the memo's label at 148.
void TTaxiReceiptCloseView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Cashier, CashDesk, DiscountType, Discount },
        { CashierLabel, CashDeskLabel, DiscountTypeLabel, DiscountLabel });
    LayOutRow(64, { Total, Cash, SystemNumber, Distance }, { TotalLabel, CashLabel, SystemNumberLabel, DistanceLabel });
    LayOutRow(106, { FTripBegin, FTripEnd }, { TripBeginLabel, TripEndLabel });
    // The check box fills the space left of the button and is centred on it: a button 25 high and
    // a box 17 high give an offset of 4. The minimum of 40 keeps the width positive in a narrow
    // view.
    const int checkRight = ButtonSend->x() - Margin;
    NonFiscalPartAvailable->setGeometry(Margin,
        ButtonSend->y() + (ButtonSend->height() - NonFiscalPartAvailable->height()) / 2, qMax(40, checkRight - Margin),
        NonFiscalPartAvailable->height());
    AdditionalLinesLabel->setGeometry(Margin, 148, width() - 2 * Margin, AdditionalLinesLabel->height());
    // The memo begins 17 pixels below its label's top and takes the height left above the button.
    StretchDownTo(AdditionalLines, 165, ButtonSend->y());
}
