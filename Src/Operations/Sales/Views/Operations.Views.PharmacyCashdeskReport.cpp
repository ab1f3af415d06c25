/*
 * Collects a report's period, desk, cashier, receipt range and per-rate amounts from a form and
 * sends them to the device as one command. The chosen version decides how many rows the grid has,
 * and applying a version writes sample amounts over the grid, so saved cells have to be loaded
 * after that. The grid's height follows its rows, and the two skip boxes are placed from that
 * height, so both a version change and a new layout end by placing them. Sending picks grid cells
 * by fixed row numbers, which have to agree with the sample tables.
 */
#include "Operations.Views.PharmacyCashdeskReport.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Pharmacy.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

using App::ExceptionGuard::Slot;

namespace {

// Indexes into the ProtocolVersion combo; they have to keep the order in which the constructor
// lists its items.
constexpr int FiveRates = 0;
constexpr int SevenRates = 1;

struct TAmountRow
{
    const char* Rate;
    const char* Gross;
    const char* VAT;
};

// The sample amounts of each version; the last row is the total.
constexpr std::array<TAmountRow, 6> FiveRateRows = { {
    { "A", "1000", "220" },
    { "B", "2000", "140" },
    { "C", "3000", "0" },
    { "D", "4000", "120" },
    { "Z", "5000", "0" },
    { "Razem", "15000", "480" },
} };

// Seven rates and the total: 1000 + 2000 + 3000 + 4000 + 5000 = 15000 gross and 220 + 140 + 120 =
// 480 VAT. Both tables come to the same totals, the 5000 standing under Z in one and under G in
// the other.
constexpr std::array<TAmountRow, 8> SevenRateRows = { {
    { "A", "1000", "220" },
    { "B", "2000", "140" },
    { "C", "3000", "0" },
    { "D", "4000", "120" },
    { "E", "0", "0" },
    { "F", "0", "0" },
    { "G", "5000", "0" },
    { "Razem", "15000", "480" },
} };

// Seconds are fixed at 0, so the sample period ends at 23:59:00.
TDateTime At(int year, int month, int day, int hour, int minute)
{
    TDateTime value = 0;
    Protocol::Commands::Fields::TryEncodeDateTime(year, month, day, hour, minute, 0, value);
    return value;
}

// The size is set once here; ArrangeControls moves the selectors but doesn't resize them.
TDateTimeSelector* MakeCashdeskSelector(QWidget* parent, TDateTime value)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->resize(180, 24);
    selector->SetDateTime(value);
    return selector;
}

} // namespace

TPharmacyCashdeskReportView::TPharmacyCashdeskReportView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Raport kasowy w formacie dla aptek")))
{
    // Creates a captioned edit and stores both pointers through the reference parameters. The
    // label's name is the edit's name plus "Label", so "Cash1" gives "Cash1Label".
    const auto field
        = [this](QLabel*& label, QLineEdit*& edit, const char* name, const char* caption, const QString& text) {
              label = AddLabel(QLatin1String(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
              edit = AddEdit(QLatin1String(name), text);
          };
    ProtocolVersionLabel = AddLabel(
        QStringLiteral("ProtocolVersionLabel"), QString::fromUtf8(TRANSLATABLE("Wersja (ilość stawek PTU)")));
    ProtocolVersion = AddCombo(QStringLiteral("ProtocolVersion"),
        { QStringLiteral("A, B, C, D, Z"), QStringLiteral("A, B, C, D, E, F, G") }, SevenRates);
    FromDateAndTimeLabel
        = AddLabel(QStringLiteral("FromDateAndTimeLabel"), QString::fromUtf8(TRANSLATABLE("Od daty i czasu")));
    ToDateAndTimeLabel
        = AddLabel(QStringLiteral("ToDateAndTimeLabel"), QString::fromUtf8(TRANSLATABLE("Do daty i czasu")));
    // A fixed period, not one derived from today.
    FFromDateAndTime = MakeCashdeskSelector(this, At(2021, 11, 16, 0, 0));
    FToDateAndTime = MakeCashdeskSelector(this, At(2021, 11, 30, 23, 59));
    field(CashDeskLabel, CashDesk, "CashDesk", TRANSLATABLE("Kasa"), QStringLiteral("3"));
    field(CashierLabel, Cashier, "Cashier", TRANSLATABLE("Kasjer"), QStringLiteral("Anna Nowak"));
    field(Receipt1Label, Receipt1, "Receipt1", TRANSLATABLE("Nr par. początkowy"), QStringLiteral("1"));
    field(Receipt2Label, Receipt2, "Receipt2", TRANSLATABLE("Nr par. końcowy"), QStringLiteral("100"));
    field(Cash1Label, Cash1, "Cash1", TRANSLATABLE("Stan got. początkowy"), QStringLiteral("123.45"));
    field(Cash2Label, Cash2, "Cash2", TRANSLATABLE("Stan got. końcowy"), QStringLiteral("1234.56"));
    field(AdvancesLabel, Advances, "Advances", TRANSLATABLE("Zaliczki"), QStringLiteral("234.56"));
    field(AdvancesSignLabel, AdvancesSign, "AdvancesSign", TRANSLATABLE("Znak zaliczek"), QStringLiteral(" "));
    AmountsLabel = AddLabel(QStringLiteral("AmountsLabel"), QString::fromUtf8(TRANSLATABLE("Kwoty")));
    // Created at the larger size, 8 rows and a heading; ProtocolVersionChange at the end of the
    // constructor sets the count that the version needs.
    Amounts = AddGrid(QStringLiteral("Amounts"), int(SevenRateRows.size()) + 1, 3, 80);
    // The grid grows with its rows and never scrolls.
    Amounts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Amounts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SkipVATBlock
        = AddCheck(QStringLiteral("SkipVATBlock"), QString::fromUtf8(TRANSLATABLE("Pomiń blok raportu kwot VAT")));
    SkipCashBlock
        = AddCheck(QStringLiteral("SkipCashBlock"), QString::fromUtf8(TRANSLATABLE("Pomiń blok raportu gotówkowego")));
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    // activated comes from the user's choice and not from setting the index in code, so LoadState
    // has to apply the version itself. It also comes when the same item is picked again, which
    // puts the sample amounts back.
    connect(ProtocolVersion, &QComboBox::activated, this, Slot([this] { ProtocolVersionChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Needs the grid and both boxes, so it follows their creation.
    ProtocolVersionChange();
}

void TPharmacyCashdeskReportView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPharmacyCashdeskReportView::SaveState()
{
    // Erasing goes before both saves, so that it can't take away what they write.
    EraseSavedState();
    TSalesView::SaveState();
    SaveGridState(Amounts, QStringLiteral("G"));
}

void TPharmacyCashdeskReportView::LoadState()
{
    TSalesView::LoadState();
    // Has to stand between the two loads: it needs the restored version, and it overwrites the
    // cells with samples, which would wipe out the saved amounts if it ran after LoadGridState.
    ProtocolVersionChange();
    LoadGridState(Amounts, QStringLiteral("G"));
}

void TPharmacyCashdeskReportView::ProtocolVersionChange()
{
    const bool seven = ProtocolVersion->currentIndex() == SevenRates;
    // The rate column keeps its name in every language.
    Amounts->SetCellsKeptAsWritten(0, 0, QStringLiteral("PTU"));
    Amounts->SetCells(1, 0, Translate(QString::fromUtf8(TRANSLATABLE("Brutto [zł]"))));
    Amounts->SetCells(2, 0, Translate(QString::fromUtf8(TRANSLATABLE("VAT [zł]"))));
    // A generic lambda, as the two tables differ in length and so in type. Data starts in row 1
    // under the heading: five rates give 5 + 1 + 1 = 7 grid rows, seven rates give 9.
    const auto fill = [this](const auto& rows) {
        Amounts->SetRowCount(int(rows.size()) + 1);
        for (int i = 0; i < int(rows.size()); ++i) {
            Amounts->SetCells(0, i + 1, QString::fromUtf8(rows[i].Rate));
            Amounts->SetCells(1, i + 1, QString::fromUtf8(rows[i].Gross));
            Amounts->SetCells(2, i + 1, QString::fromUtf8(rows[i].VAT));
        }
    };
    if (seven)
        fill(SevenRateRows);
    else
        fill(FiveRateRows);
    // The scroll bars are off, so the height has to hold the frame and all rows. With a 1-pixel
    // frame and 24-pixel rows, nine rows need 2 + 9 * 24 = 218 pixels.
    int height = 2 * Amounts->frameWidth();
    for (int row = 0; row < Amounts->RowCount(); ++row)
        height += Amounts->rowHeight(row);
    Amounts->resize(Amounts->width(), height);
    PlaceBoxes();
}

// Sets the two boxes side by side, 6 pixels under the grid, each taking half of its width less the
// gap. With a grid 408 wide and a Margin of 8, half is 200, the second box starts 208 to the right
// and ends level with the grid. On a very narrow grid the width stops at 0.
void TPharmacyCashdeskReportView::PlaceBoxes()
{
    const int top = Amounts->y() + Amounts->height() + 6;
    const int half = qMax(0, (Amounts->width() - Margin) / 2);
    SkipVATBlock->setGeometry(Amounts->x(), top, half, SkipVATBlock->height());
    SkipCashBlock->setGeometry(Amounts->x() + half + Margin, top, half, SkipCashBlock->height());
}

void TPharmacyCashdeskReportView::ButtonSendClick()
{
    TPharmacyCashdeskReport params;
    params.VersionIndex = ProtocolVersion->currentIndex();
    // The selectors' values go out as they are.
    params.FromDateTime = FFromDateAndTime->DateTime();
    params.ToDateTime = FToDateAndTime->DateTime();
    params.SkipVATBlock = SkipVATBlock->isChecked();
    params.SkipCashBlock = SkipCashBlock->isChecked();
    params.CashDesk = CashDesk->text();
    params.Cashier = Cashier->text();
    params.Receipt1 = Receipt1->text();
    params.Receipt2 = Receipt2->text();
    // Row numbers count from 1, as row 0 is the heading. With five rates, row 5 is Z and row 6 the
    // total, so the gross list has 6 entries and the VAT list 5, going from row 4 straight to row
    // 6. With seven rates both lists have 8.
    const QList<int> grossRows
        = params.VersionIndex == FiveRates ? QList<int> { 1, 2, 3, 4, 5, 6 } : QList<int> { 1, 2, 3, 4, 5, 6, 7, 8 };
    // The Z rate has no VAT amount.
    const QList<int> vatRows = params.VersionIndex == FiveRates ? QList<int> { 1, 2, 3, 4, 6 } : grossRows;
    for (int row : grossRows)
        params.GrossAmounts << Amounts->Cells(1, row);
    for (int row : vatRows)
        params.VATAmounts << Amounts->Cells(2, row);
    params.AdvancesSign = AdvancesSign->text();
    params.Advances = Advances->text();
    params.Cash1 = Cash1->text();
    params.Cash2 = Cash2->text();
    // The form has been read into params by now; building the command waits until here because it
    // needs the session's output code page.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Pharmacy::BuildPharmacyCashdeskReportCommand(params, session.OutputCodePage());
        // Checked before execution, so that a command refused here with an exception doesn't reach
        // the device.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TPharmacyCashdeskReportView::ArrangeControls()
{
    // ButtonSend is the last control the constructor creates, so once it is set the others exist
    // too. A layout that comes earlier would use null pointers.
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { ProtocolVersion }, { ProtocolVersionLabel });
    // LayOutRow gives the combo its width first; this caps it at 200 pixels and leaves a narrower
    // one alone.
    ProtocolVersion->resize(qMin(ProtocolVersion->width(), 200), ProtocolVersion->height());
    ProtocolVersionLabel->resize(200, ProtocolVersionLabel->height());
    // 16 pixels apart, the selectors as wide as their digits need.
    FFromDateAndTime->move(Margin, 64 + 18);
    // Placed from the first selector's new position, so the first has to be moved before it.
    FToDateAndTime->move(FFromDateAndTime->x() + FFromDateAndTime->width() + 16, FFromDateAndTime->y());
    FromDateAndTimeLabel->setGeometry(
        Margin, 64, std::max(180, FFromDateAndTime->width()), FromDateAndTimeLabel->height());
    ToDateAndTimeLabel->setGeometry(
        FToDateAndTime->x(), 64, std::max(180, FToDateAndTime->width()), ToDateAndTimeLabel->height());
    LayOutRow(
        112, { CashDesk, Cashier, Receipt1, Receipt2 }, { CashDeskLabel, CashierLabel, Receipt1Label, Receipt2Label });
    LayOutRow(
        154, { Cash1, Cash2, Advances, AdvancesSign }, { Cash1Label, Cash2Label, AdvancesLabel, AdvancesSignLabel });
    AmountsLabel->setGeometry(Margin, 196, qMax(0, width() - 2 * Margin), AmountsLabel->height());
    // The width follows the view, while the height stays as ProtocolVersionChange computed it from
    // the rows.
    Amounts->setGeometry(Margin, 213, qMax(0, width() - 2 * Margin), Amounts->height());
    const int client = Amounts->width() - 2 * Amounts->frameWidth();
    // Two pixels are kept free and the last column takes what the division leaves over: 304 inside
    // the frame gives 100, 100 and 304 - 200 - 2 = 102.
    const int column = (client - 2) / 3;
    Amounts->setColumnWidth(0, column);
    Amounts->setColumnWidth(1, column);
    Amounts->setColumnWidth(2, qMax(0, client - 2 * column - 2));
    // The boxes take their place and width from the grid, so they come after its new geometry.
    PlaceBoxes();
}
