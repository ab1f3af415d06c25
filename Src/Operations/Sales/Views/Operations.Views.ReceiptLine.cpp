/*
 * Edits receipt lines in a grid and sends them to the printer, one command for each named row. The
 * chosen protocol variant rules the whole view: LayOutColumns shows the columns that variant has,
 * and RowFields reads the same columns back into the fields of a command. Sending numbers the rows
 * from the start number in the form, checks the whole batch, executes it and then leaves the next
 * free number in the field. Rows can also be kept in the view's saved state or in a file, in both
 * cases with the column count of the current variant. Any change of variant therefore has to be
 * followed by LayOutColumns before the grid is filled or read.
 */
#include "Operations.Views.ReceiptLine.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.GridRows.h"
#include "Operations.Views.LineNumbering.h"
#include "Operations.Views.LinesFile.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <array>

namespace ReceiptLine = Protocol::Commands::ReceiptLine;
using App::ExceptionGuard::Slot;

namespace {

// Must equal the number of items in the Protocol combo, whose index picks the heading within each
// row of the table.
constexpr int VariantCount = 5;
constexpr int MaxColumns = 10;

// The grid's headings by column (rows) and variant ("1", "2, 3, 4", "2004",
// "2005 (Belso)", "Macedońska"); nullptr where the variant has no such
// column.
constexpr std::array<std::array<const char*, VariantCount>, MaxColumns> ColumnHeadings = { {
    { TRANSLATABLE("Nazwa towaru"), TRANSLATABLE("Nazwa towaru"), TRANSLATABLE("Nazwa towaru"),
        TRANSLATABLE("Nazwa towaru"), TRANSLATABLE("Nazwa towaru") },
    { TRANSLATABLE("Ilość"), TRANSLATABLE("Ilość"), TRANSLATABLE("Ilość"), TRANSLATABLE("Ilość"),
        TRANSLATABLE("Ilość") },
    { "PTU", "PTU", "PTU", "PTU", "PTU" },
    { TRANSLATABLE("Cena"), TRANSLATABLE("Cena"), TRANSLATABLE("Cena"), TRANSLATABLE("Cena"), TRANSLATABLE("Cena") },
    { TRANSLATABLE("Brutto"), TRANSLATABLE("Brutto"), TRANSLATABLE("Brutto"), TRANSLATABLE("Brutto"),
        TRANSLATABLE("Brutto") },
    { nullptr, TRANSLATABLE("Rabat"), TRANSLATABLE("Rabat"), TRANSLATABLE("Rabat"), TRANSLATABLE("Rabat") },
    { nullptr, nullptr, TRANSLATABLE("Nr opisu rab."), TRANSLATABLE("Nr opisu rab."), TRANSLATABLE("Nr opisu rab.") },
    { nullptr, nullptr, TRANSLATABLE("Opis rab."), TRANSLATABLE("Opis rab."), TRANSLATABLE("Opis rab.") },
    { nullptr, nullptr, TRANSLATABLE("Opis tow."), TRANSLATABLE("Kod"), TRANSLATABLE("Kod") },
    { nullptr, nullptr, nullptr, nullptr, "Oil" },
} };

// A heading of the table as the user's language shows it; the rate and
// oil columns keep their names in every language.
void SetHeading(TStringGrid* grid, int column, const char* text)
{
    // Compared before translation, so the test does not depend on the user's language.
    const QString heading = QString::fromUtf8(text);
    if (heading == QLatin1String("PTU") || heading == QLatin1String("Oil"))
        grid->SetCellsKeptAsWritten(column, 0, heading);
    else
        grid->SetCells(column, 0, Translate(heading));
}

// Widths of columns 1 to 4.
constexpr std::array<int, 4> ColumnWidths = { 50, 45, 60, 65 };

// Data rows only; the grid is created with 30 rows, the first for the headings.
constexpr int ReceiptDataRowCount = 29;

// Kept untranslated here and translated at each use, so the dialogs follow the language in force
// when they open.
const char* const ReceiptLinesFileFilter
    = TRANSLATABLE("Pliki linii paragonów (*.lpr)|*.lpr|Wszystkie pliki (*.*)|*.*");

} // namespace

// The combo's items stand in the order of the heading table's variants and of the ReceiptLine
// protocol constants, since the bare index serves as both. The grid starts with the five columns
// common to all variants, and LayOutColumns at the end adds the headings and the widths.
TReceiptLineView::TReceiptLineView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Pozycja paragonu")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral("1"), QStringLiteral("2, 3, 4"), QStringLiteral("2004"), QStringLiteral("2005 (Belso)"),
              QStringLiteral(TRANSLATABLE("Macedońska")) },
          ReceiptLine::Protocol1))
    , LineNumberLabel(AddLabel(QStringLiteral("LineNumberLabel"), QStringLiteral(TRANSLATABLE("Numer pozycji"))))
    , LineNumber(AddEdit(QStringLiteral("LineNumber"), QStringLiteral("1")))
    , TicketVersion(AddCheck(QStringLiteral("TicketVersion"), QStringLiteral(TRANSLATABLE("Wersja biletowa"))))
    , LinesLabel(AddLabel(QStringLiteral("LinesLabel"), QStringLiteral(TRANSLATABLE("Pozycje"))))
    , Lines(AddGrid(QStringLiteral("Lines"), ReceiptDataRowCount + 1, 5, 70))
    , ClearLinesAfterSend(
          AddCheck(QStringLiteral("ClearLinesAfterSend"), QStringLiteral(TRANSLATABLE("Wyczyść pozycje po wysłaniu"))))
    , DepositsButton(AddButton(QStringLiteral("DepositsButton"), QStringLiteral(TRANSLATABLE("Kaucje")),
          QStringLiteral("fiscalprinterdeposits")))
    , ClearButton(AddButton(
          QStringLiteral("ClearButton"), QStringLiteral(TRANSLATABLE("Wyczyść")), QStringLiteral("fiscalprinternew")))
    , LoadButton(AddButton(
          QStringLiteral("LoadButton"), QStringLiteral(TRANSLATABLE("Otwórz")), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(
          QStringLiteral("SaveButton"), QStringLiteral(TRANSLATABLE("Zapisz")), QStringLiteral("fiscalprintersave")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    OnResized(Lines->viewport(), [this] { FitColumn(Lines, 0, 100); });
    // The activated signal comes only from the user's choice, not from code that sets the index. A
    // variant restored from saved state therefore needs AfterLoadState to lay out the columns.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(DepositsButton, &QPushButton::clicked, this, Slot([this] { DepositsButtonClick(); }));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(LoadButton, &QPushButton::clicked, this, Slot([this] { LoadButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    LayOutColumns();
}

void TReceiptLineView::AfterLoadState()
{
    // Brings the columns into line with the restored variant, which ProtocolChange is not told
    // about.
    LayOutColumns();
}

void TReceiptLineView::SaveState()
{
    TSalesView::SaveState();
    // Stores rows up to the last one with a name, so a nameless row between two named ones is
    // kept. Sending is stricter and stops at the first nameless row.
    Operations::Views::GridRows::SaveGridRows(*this, *Lines,
        Operations::Views::GridRows::RowsUpToLast(*Lines, &Operations::Views::GridRows::HasName), Lines->ColCount());
}

void TReceiptLineView::LoadState()
{
    // The base applies the variant and lays the columns out first, so every
    // stored column comes back.
    TSalesView::LoadState();
    Operations::Views::GridRows::LoadGridRows(*this, *Lines);
}

void TReceiptLineView::SetActionsEnabled(bool enabled)
{
    // Editing, clearing and the file buttons stay available when sending is disabled.
    ButtonSend->setEnabled(enabled);
}

void TReceiptLineView::ProtocolChange()
{
    LayOutColumns();
}

// Only explains: it shows which rate codes to type into the PTU column for deposits and changes
// nothing in the grid.
void TReceiptLineView::DepositsButtonClick()
{
    const struct
    {
        // The code is inserted as written while its meaning is translated, because the user has to
        // type the code exactly as shown.
        const char* Rate;
        const char* Meaning;
    } deposits[] = {
        { "P6", TRANSLATABLE("kaucja pobrana") },
        { "P7", TRANSLATABLE("storno kaucji pobranej") },
        { "P10", TRANSLATABLE("kaucja wydana") },
        { "P11", TRANSLATABLE("storno kaucji wydanej") },
    };
    QString text = Translate(QStringLiteral(TRANSLATABLE("W liniach paragonu można wprowadzać kaucje:")));
    for (const auto& deposit : deposits)
        text += QStringLiteral("\r\n  - ") + Translate(QStringLiteral(TRANSLATABLE("gdy PTU =")))
            + QStringLiteral(" \"") + QLatin1String(deposit.Rate) + QStringLiteral("\" - ")
            + Translate(QString::fromUtf8(deposit.Meaning));
    TDialog::ShowInfo(text);
}

void TReceiptLineView::ClearButtonClick()
{
    ClearGrid(Lines);
}

void TReceiptLineView::SaveButtonClick()
{
    QString fileName;
    // Nothing is written when the dialog returns false, as it does when no file has been chosen.
    if (UI::FileDialogs::SelectSaveFile(Translate(QString::fromUtf8(ReceiptLinesFileFilter)), fileName,
            QStringLiteral("lpr"), QString(),
            Translate(QStringLiteral(TRANSLATABLE("Do jakiego pliku zapisać linie paragonu?")))))
        SaveToFile(fileName);
}

void TReceiptLineView::LoadButtonClick()
{
    QString fileName;
    if (UI::FileDialogs::SelectOpenFile(Translate(QString::fromUtf8(ReceiptLinesFileFilter)), fileName,
            QStringLiteral("lpr"), QString(),
            Translate(QStringLiteral(TRANSLATABLE("Z jakiego pliku odczytać linie paragonu?")))))
        LoadFromFile(fileName);
}

void TReceiptLineView::SaveToFile(const QString& fileName) const
{
    // Saves as many columns as the current variant shows, so the width of the file's rows depends
    // on the variant.
    Operations::Views::LinesFile::SaveLines(*Lines, Lines->ColCount(), fileName);
}

void TReceiptLineView::LoadFromFile(const QString& fileName)
{
    // Reads into the columns now visible. The variant the file was saved with should be chosen
    // first, since the file's lines are not used here to switch it.
    Operations::Views::LinesFile::LoadLines(*Lines, Lines->ColCount(), fileName);
}

// Mirrors the heading table: a column is read only for the variants that have it, and fields of
// the others keep their defaults. The comparisons rely on the protocol constants rising in the
// order of the combo's items. A new column has to be entered both here and in ColumnHeadings.
TReceiptLineFields TReceiptLineView::RowFields(int row) const
{
    const int variant = Protocol->currentIndex();
    auto cell = [&](int column) { return Lines->Cells(column, row); };
    TReceiptLineFields fields;
    fields.Name = cell(0);
    fields.Quantity = cell(1);
    fields.PTU = cell(2);
    fields.Price = cell(3);
    fields.Amount = cell(4);
    if (variant > ReceiptLine::Protocol1)
        fields.Discount = cell(5);
    if (variant >= ReceiptLine::Protocol2004) {
        fields.DiscountDescId = cell(6);
        fields.DiscountDesc = cell(7);
        // Column 8 changes its meaning with the variant: a description of the goods under "2004",
        // a code under the two later variants.
        if (variant == ReceiptLine::Protocol2004)
            fields.Description = cell(8);
        else
            fields.Code = cell(8);
    }
    // Column 9 exists in this variant alone, the only one with ten columns.
    if (variant == ReceiptLine::ProtocolMacedonian)
        fields.Oil = cell(9);
    return fields;
}

// Numbers are given out while the commands are built. Starting from 5 with three named rows, the
// lines get 5, 6 and 7, and the field then shows 8. A row whose command comes out empty uses up
// its number but is not executed.
void TReceiptLineView::ButtonSendClick()
{
    const int start = Operations::Views::LineNumbering::ReadStartNumber(LineNumber->text());
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const int variant = Protocol->currentIndex();
        const bool ticket = TicketVersion->isChecked();
        QList<QByteArray> commands;
        int number = start;
        // Every row to the first one without a name is counted, also when its
        // text comes out empty.
        for (int row = Lines->FixedRows(); row < Lines->RowCount() && !Lines->Cells(0, row).isEmpty(); ++row)
            commands << ReceiptLine::BuildReceiptLineCommand(
                variant, number++, ticket, RowFields(row), session.OutputCodePage());
        // The full batch is checked before the first command goes out, so a row that cannot be
        // framed stops the send while nothing has been printed yet.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            if (!command.isEmpty())
                session.ExecuteChecked(command);
        // Stands after the loop so that an exception from a command leaves the old start number in
        // the field.
        LineNumber->setText(QString::number(number));
    });
    // Rows are cleared only when the busy wrapper reports that the work ran; otherwise they stay
    // for another attempt.
    if (ran && ClearLinesAfterSend->isChecked())
        ClearGrid(Lines);
}

// Gives the grid the columns of the selected variant. The first five headings are the same in
// every variant, so they are taken from variant 0 and set even when the combo's index is out of
// range.
void TReceiptLineView::LayOutColumns()
{
    const int variant = Protocol->currentIndex();
    for (int column = 0; column < 5; ++column)
        SetHeading(Lines, column, ColumnHeadings[column][0]);
    if (variant >= 0 && variant < VariantCount) {
        int count = 0;
        // Counting stops at the first nullptr, so a variant's columns must follow one another
        // without a gap. For "2, 3, 4" the discount in column 5 is present and column 6 is null,
        // which gives 6 columns; the five variants give 5, 6, 9, 9 and 10.
        while (count < MaxColumns && ColumnHeadings[count][variant])
            ++count;
        // The column count is set before the headings, since the columns from 5 onwards may not
        // exist yet.
        Lines->SetColCount(count);
        for (int column = 5; column < count; ++column)
            SetHeading(Lines, column, ColumnHeadings[column][variant]);
    }
    // The widths belong to columns 1 to 4, hence the shift by one. Column 0 is left out because
    // FitColumn sizes it.
    for (int i = 0; i < int(ColumnWidths.size()) && i + 1 < Lines->ColCount(); ++i)
        Lines->setColumnWidth(i + 1, ColumnWidths[i]);
    // Comes last, because the room left for the name column depends on the number and widths of
    // the others.
    FitColumn(Lines, 0, 100);
}

void TReceiptLineView::ArrangeControls()
{
    // The buttons are placed first, as the check box and the grid are measured upwards from the
    // send button.
    LayOutButtons({ ButtonSend, SaveButton, LoadButton, ClearButton, DepositsButton });
    LayOutRow(22, { Protocol, LineNumber }, { ProtocolLabel, LineNumberLabel });
    TicketVersion->setGeometry(Margin, 66, width() - 2 * Margin, TicketVersion->height());
    LinesLabel->setGeometry(Margin, 88, width() - 2 * Margin, LinesLabel->height());
    // Leaves a gap of 8 between the check box and the buttons: with the buttons at 400 and a box
    // 20 high, the box starts at 372, and the grid stretches from 106 down towards it.
    const int checkTop = ButtonSend->y() - 8 - ClearLinesAfterSend->height();
    ClearLinesAfterSend->setGeometry(Margin, checkTop, width() - 2 * Margin, ClearLinesAfterSend->height());
    StretchDownTo(Lines, 106, checkTop);
}
