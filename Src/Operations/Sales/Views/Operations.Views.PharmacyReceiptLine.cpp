/*
 * Sends the filled rows of a grid to the device as receipt lines, one command per row, with
 * consecutive numbers. The protocol choice decides whether the last two columns are shown and
 * whether their text is sent. All commands are built and checked before the first is executed, and
 * after the last one the start number moves on for the next send. A protocol restored from saved
 * state is applied to the columns by AfterLoadState.
 */
#include "Operations.Views.PharmacyReceiptLine.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.GridRows.h"
#include "Operations.Views.LineNumbering.h"
#include "Protocol.Commands.PharmacyReceiptLine.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

using App::ExceptionGuard::Slot;

namespace {

// Indexes into the Protocol combo, in the order in which the constructor lists its items.
constexpr int ProtocolPharmacy = 0;
constexpr int Protocol2005A = 1;

// Data rows without the heading; the grid is created with 49 + 1 = 50 rows.
constexpr int DataRowCount = 49;

struct TPharmacyColumn
{
    const char* Heading;
    int Width;
};

// Columns 7 and 8 (code and description) belong to "2005 A (Belso)" only.
constexpr std::array<TPharmacyColumn, 9> Columns = { {
    { TRANSLATABLE("Nazwa towaru"), 150 },
    { TRANSLATABLE("Ilość"), 60 },
    { "PTU", 50 },
    { TRANSLATABLE("Cena"), 70 },
    { TRANSLATABLE("Brutto"), 70 },
    { TRANSLATABLE("Recepta"), 70 },
    { TRANSLATABLE("Opłata"), 70 },
    { TRANSLATABLE("Kod"), 70 },
    { TRANSLATABLE("Opis tow."), 120 },
} };

} // namespace

TPharmacyReceiptLineView::TPharmacyReceiptLineView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Pozycja paragonu aptecznego")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral(TRANSLATABLE("Apteczna")), QStringLiteral("2005 A (Belso)") }, ProtocolPharmacy))
    , LineNumberLabel(AddLabel(QStringLiteral("LineNumberLabel"), QStringLiteral(TRANSLATABLE("Nr 1. linii"))))
    , LineNumber(AddEdit(QStringLiteral("LineNumber"), QStringLiteral("1")))
    , LinesLabel(AddLabel(QStringLiteral("LinesLabel"), QStringLiteral(TRANSLATABLE("Pozycje"))))
    , Lines(AddGrid(QStringLiteral("Lines"), DataRowCount + 1, int(Columns.size()), 70))
    , ButtonClear(AddButton(
          QStringLiteral("ButtonClear"), QStringLiteral(TRANSLATABLE("Wyczyść")), QStringLiteral("fiscalprinternew")))
    , ClearLinesAfterSend(
          AddCheck(QStringLiteral("ClearLinesAfterSend"), QStringLiteral(TRANSLATABLE("Czyść linie po wysłaniu"))))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    for (int column = 0; column < int(Columns.size()); ++column)
        Lines->SetCells(column, 0, Translate(QString::fromUtf8(Columns[column].Heading)));
    // Column 0, the name, takes up changes in width, so it is fitted again whenever the viewport
    // is resized.
    OnResized(Lines->viewport(), [this] { FitColumn(Lines, 0, 120); });
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(ButtonClear, &QPushButton::clicked, this, Slot([this] { ButtonClearClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The combo starts at ProtocolPharmacy, so this first pass hides columns 7 and 8.
    LayOutColumns();
}

void TPharmacyReceiptLineView::AfterLoadState()
{
    // Restoring the combo from code doesn't emit activated, so the columns are matched to the
    // loaded protocol here.
    LayOutColumns();
}

void TPharmacyReceiptLineView::SaveState()
{
    TSalesView::SaveState();
    // Saves the rows up to the last one that HasAnyName accepts, with all nine columns, whether or
    // not the protocol shows them.
    Operations::Views::GridRows::SaveGridRows(*this, *Lines,
        Operations::Views::GridRows::RowsUpToLast(*Lines, &Operations::Views::GridRows::HasAnyName),
        int(Columns.size()));
}

void TPharmacyReceiptLineView::LoadState()
{
    TSalesView::LoadState();
    Operations::Views::GridRows::LoadGridRows(*this, *Lines);
}

void TPharmacyReceiptLineView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPharmacyReceiptLineView::ProtocolChange()
{
    LayOutColumns();
}

void TPharmacyReceiptLineView::ButtonClearClick()
{
    ClearGrid(Lines);
}

void TPharmacyReceiptLineView::ButtonSendClick()
{
    // The form is read inside the busy call, and its result decides below whether the grid may be
    // cleared.
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const bool extended = Protocol->currentIndex() == Protocol2005A;
        int number = Operations::Views::LineNumbering::ReadStartNumber(LineNumber->text());
        QList<QByteArray> commands;
        // Stops at the first row without a name: with rows 1, 2 and 4 filled, rows 1 and 2 are
        // sent. An empty first row leaves no command to send.
        for (int row = Lines->FixedRows(); row < Lines->RowCount() && !Lines->Cells(0, row).isEmpty(); ++row) {
            auto cell = [&](int column) { return Lines->Cells(column, row); };
            // Text left in the hidden columns 7 and 8 doesn't go out under the pharmacy protocol;
            // empty strings are passed in its place.
            commands << Protocol::Commands::PharmacyReceiptLine::BuildPharmacyReceiptLineCommand(number++, cell(0),
                cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), extended ? cell(7) : QString(),
                extended ? cell(8) : QString(), session.OutputCodePage());
        }
        // The whole batch is checked before the first command runs, so a bad later row can't leave
        // the receipt with part of the lines.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
        LineNumber->setText(QString::number(number));
    });
    if (ran && ClearLinesAfterSend->isChecked())
        ClearGrid(Lines);
}

void TPharmacyReceiptLineView::LayOutColumns()
{
    const bool extended = Protocol->currentIndex() == Protocol2005A;
    for (int column = 0; column < int(Columns.size()); ++column) {
        // The first seven columns are common to both protocols.
        const bool shown = column < 7 || extended;
        Lines->setColumnHidden(column, !shown);
        if (shown)
            Lines->setColumnWidth(column, Columns[column].Width);
    }
    // Comes last because the room for the name column depends on which other columns are shown and
    // how wide they are.
    FitColumn(Lines, 0, 120);
}

void TPharmacyReceiptLineView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonClear });
    LayOutRow(22, { Protocol, LineNumber }, { ProtocolLabel, LineNumberLabel });
    LinesLabel->setGeometry(Margin, 66, width() - 2 * Margin, LinesLabel->height());
    // The check box gets the space left of ButtonClear with a Margin on each side: with the button
    // at 300 and a Margin of 8 it is 284 wide.
    const int checkWidth = qMax(0, ButtonClear->x() - 2 * Margin);
    // Centred on the button's height: a 20-pixel box beside a 30-pixel button sits 5 pixels lower.
    ClearLinesAfterSend->setGeometry(Margin,
        ButtonSend->y() + (ButtonSend->height() - ClearLinesAfterSend->height()) / 2, checkWidth,
        ClearLinesAfterSend->height());
    // The grid takes the height left between its label and the buttons, so the buttons have to be
    // laid out before it.
    StretchDownTo(Lines, 84, ButtonSend->y());
}
