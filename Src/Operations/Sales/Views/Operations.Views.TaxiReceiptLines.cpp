/*
 * Turns the rows of a grid into taxi receipt line commands and keeps that grid in step with files
 * and the saved state. A row counts only if its first cell names a service type from the LineType
 * list; other rows are passed over. Sending builds the whole batch, checks it and only then
 * executes it in row order. FTypeEditor, the drop-down tied to the grid and the list, is hidden
 * before the grid is read, replaced or laid out.
 */
#include "Operations.Views.TaxiReceiptLines.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.LinesFile.h"
#include "Protocol.Commands.Taxi.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.GridCellCombo.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// Pairs of caption and mask separated by bars, so a translation must keep the bars and the masks
// in place.
const char* const TaxiLinesFileFilter
    = TRANSLATABLE("Pliki linii paragonów taxi (*.tpr)|*.tpr|Wszystkie pliki (*.*)|*.*");

// The service types; the one a row names is sent as its position. The
// agreed-price name is the printer's own and stays untranslated.
QComboBox* AddLineTypeList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("LineType"));
    // The empty item holds position 0, so clearing the type makes a row that is not sent, and
    // "CENA UMOWNA" is sent as 1. Adding an item before it would change that number.
    list->addItems({ QString(), QStringLiteral("CENA UMOWNA") });
    // The list serves the grid's cells and has no place of its own in ArrangeControls.
    list->hide();
    return list;
}

} // namespace

// The grid gets 301 rows, one for the captions and 300 for data. FTypeEditor needs both the grid
// and the list, so it is created last.
TTaxiReceiptLinesView::TTaxiReceiptLinesView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Pozycje paragonu taxi")))
    , LinesLabel(AddLabel(QStringLiteral("LinesLabel"), QString::fromUtf8(TRANSLATABLE("Linie paragonu"))))
    , Lines(AddGrid(QStringLiteral("Lines"), DataRowCount + 1, ColumnCount, 110))
    , LineType(AddLineTypeList(this))
    , ClearLinesAfterSend(
          AddCheck(QStringLiteral("ClearLinesAfterSend"), QString::fromUtf8(TRANSLATABLE("Skasuj linie po wysłaniu"))))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , OpenButton(AddButton(QStringLiteral("OpenButton"), QString(), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QString(), QStringLiteral("fiscalprintersave")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , FTypeEditor(new TGridCellCombo(Lines, LineType))
{
    // Sending looks up the cell's text in the list, so the cells must hold the item's text and not
    // its position.
    FTypeEditor->SetSelectsByText(true);
    Lines->SetCells(0, 0, QString::fromUtf8(TRANSLATABLE("Rodzaj usługi")));
    Lines->SetCells(1, 0, QStringLiteral("PTU"));
    Lines->SetCells(2, 0, QString::fromUtf8(TRANSLATABLE("Cena")));
    Lines->setColumnWidth(0, 150);
    Lines->setColumnWidth(1, 80);
    ClearButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wyczyść linie paragonu")));
    OpenButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wczytaj linie paragonu z pliku")));
    SaveButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Zapisz linie paragonu do pliku")));
    // The first two columns have fixed widths; the price column is fitted again at each change of
    // the viewport's size.
    OnResized(Lines->viewport(), [this] { FitColumn(Lines, 2, 100); });
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(OpenButton, &QPushButton::clicked, this, Slot([this] { OpenButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// The base destructor deletes the child widgets after this body has run, so the grid and the list
// still exist here.
TTaxiReceiptLinesView::~TTaxiReceiptLinesView()
{
    // The drop-down watches the grid and the list: it goes before either.
    delete FTypeEditor;
}

// Clearing, opening and saving work on the grid without the device, so their buttons are left
// alone.
void TTaxiReceiptLinesView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TTaxiReceiptLinesView::SaveState()
{
    TSalesView::SaveState();
    // LoadState must use the same "G" to find what is stored here.
    SaveGridState(Lines, QStringLiteral("G"));
}

void TTaxiReceiptLinesView::LoadState()
{
    TSalesView::LoadState();
    LoadGridState(Lines, QStringLiteral("G"));
}

void TTaxiReceiptLinesView::ClearButtonClick()
{
    // Hidden first, so the drop-down is not left open over a cell that is being emptied.
    FTypeEditor->Hide();
    ClearGrid(Lines);
}

void TTaxiReceiptLinesView::OpenButtonClick()
{
    FTypeEditor->Hide();
    QString fileName;
    // The grid is loaded only when the dialog reports a choice; cancelling leaves the rows as they
    // are.
    if (UI::FileDialogs::SelectOpenFile(Translate(QString::fromUtf8(TaxiLinesFileFilter)), fileName,
            QStringLiteral("tpr"), QString(),
            Translate(QString::fromUtf8(TRANSLATABLE("Z jakiego pliku odczytać linie paragonu taxi?")))))
        LoadFromFile(fileName);
}

void TTaxiReceiptLinesView::SaveButtonClick()
{
    FTypeEditor->Hide();
    QString fileName;
    if (UI::FileDialogs::SelectSaveFile(Translate(QString::fromUtf8(TaxiLinesFileFilter)), fileName,
            QStringLiteral("tpr"), QString(),
            Translate(QString::fromUtf8(TRANSLATABLE("Do jakiego pliku zapisać linie paragonu taxi?")))))
        SaveToFile(fileName);
}

// Every row up to the last one with text goes into the file, as sending
// walks every row.
void TTaxiReceiptLinesView::SaveToFile(const QString& fileName) const
{
    Operations::Views::LinesFile::SaveLines(*Lines, ColumnCount, fileName);
}

// Uses the same column count as SaveToFile, so the two must change together.
void TTaxiReceiptLinesView::LoadFromFile(const QString& fileName)
{
    Operations::Views::LinesFile::LoadLines(*Lines, ColumnCount, fileName);
}

// The row loop walks to the grid's end, so an empty row in the middle does not cut off those after
// it.
void TTaxiReceiptLinesView::ButtonSendClick()
{
    FTypeEditor->Hide();
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        QList<QByteArray> commands;
        for (int row = Lines->FixedRows(); row < Lines->RowCount(); ++row) {
            // The match is exact and case-sensitive. "CENA UMOWNA" gives 1 and is sent; an empty
            // cell gives 0 and an unknown text -1, and both are skipped.
            const int lineType = LineType->findText(Lines->Cells(0, row));
            if (lineType > 0)
                commands << Protocol::Commands::Taxi::BuildTaxiReceiptLineCommand(
                    lineType, Lines->Cells(1, row), Lines->Cells(2, row), session.OutputCodePage());
        }
        // The whole batch is checked before the first command goes out, so a bad line near the end
        // cannot leave the receipt partly filled.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
    // The rows are cleared only after a completed run, so they remain for another try if sending
    // did not go through.
    if (ran && ClearLinesAfterSend->isChecked())
        ClearGrid(Lines);
}

void TTaxiReceiptLinesView::ArrangeControls()
{
    // ClearButton's left edge limits the check box below, so the buttons are placed first.
    LayOutButtons({ ButtonSend, SaveButton, OpenButton, ClearButton });
    FTypeEditor->Hide();
    const int checkLeft = Margin;
    const int checkRight = ClearButton->x() - Margin;
    ClearLinesAfterSend->setGeometry(checkLeft,
        ButtonSend->y() + (ButtonSend->height() - ClearLinesAfterSend->height()) / 2, qMax(40, checkRight - checkLeft),
        ClearLinesAfterSend->height());
    LinesLabel->setGeometry(Margin, 22, width() - 2 * Margin, LinesLabel->height());
    StretchDownTo(Lines, 40, ButtonSend->y());
    FitColumn(Lines, 2, 100);
}
