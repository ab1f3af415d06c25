/*
 * Lets the user compose one additional line of a receipt and sends it to the device. The index of
 * LineType drives the view: LineTypeChange enables the inputs that this kind needs, and
 * ButtonSendClick uses the same index to choose the command builder and the inputs it reads.
 * FooterTypeChange copies the id of the chosen keyword into an edit, and that edit is what gets
 * sent. The grid rows are saved and loaded in a step of their own after the base class has done
 * its part, and AfterLoadState brings the enabling back in line with the loaded kind.
 */
#include "Operations.Views.AdditionalLines.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.GridRows.h"
#include "Protocol.Commands.AdditionalLines.h"
#include "Translation.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace AdditionalLines = Protocol::Commands::AdditionalLines;
namespace GridRows = Operations::Views::GridRows;
using App::ExceptionGuard::Slot;

namespace {

// The names keep the order of the table, because FooterTypeChange uses the combo index directly as
// an index into FooterKeywords.
QStringList KeywordNames()
{
    QStringList names;
    for (const auto& keyword : AdditionalLines::FooterKeywords)
        names << QString::fromUtf8(keyword.Name);
    return names;
}

} // namespace

// The texts of LineType must stand in the order of TLineKind, since the index is compared with
// those values; a new kind needs its place in both. The controls are created in the order in which
// the header declares the members, whatever order this list has.
TAdditionalLinesView::TAdditionalLinesView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Linie dodatkowe na paragonie")))
    , LineTypeLabel(AddLabel(QStringLiteral("LineTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj linii"))))
    , LineType(AddCombo(QStringLiteral("LineType"),
          { QString::fromUtf8(TRANSLATABLE("Przyjęcie kaucji")), QString::fromUtf8(TRANSLATABLE("Zwrot kaucji")),
              QString::fromUtf8(TRANSLATABLE("Rozliczenie form płatności")),
              QString::fromUtf8(TRANSLATABLE("Dodatkowa stopka paragonu")),
              QString::fromUtf8(TRANSLATABLE("Linie informacyjne - definicja")),
              QString::fromUtf8(TRANSLATABLE("Płatność w EURO")), QString::fromUtf8(TRANSLATABLE("Koniec wydruku")) },
          0))
    , FooterTypeLabel(AddLabel(QStringLiteral("FooterTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj stopki"))))
    , FooterType(AddCombo(QStringLiteral("FooterType"), KeywordNames(), 0))
    , FooterTypeIdLabel(AddLabel(QStringLiteral("FooterTypeIdLabel"), QStringLiteral("ID")))
    , FooterTypeId(AddEdit(QStringLiteral("FooterTypeId"), QString()))
    , LineTextLabel(AddLabel(QStringLiteral("LineTextLabel"), QString::fromUtf8(TRANSLATABLE("Tekst"))))
    , LineText(AddEdit(QStringLiteral("LineText"), QString()))
    , QuantityLabel(AddLabel(QStringLiteral("QuantityLabel"), QString::fromUtf8(TRANSLATABLE("Ilość"))))
    , Quantity(AddEdit(QStringLiteral("Quantity"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), QString::fromUtf8(TRANSLATABLE("Kwota"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , EndTypeLabel(AddLabel(QStringLiteral("EndTypeLabel"), QString::fromUtf8(TRANSLATABLE("Zakończenie"))))
    , EndType(AddCombo(QStringLiteral("EndType"),
          { QString::fromUtf8(TRANSLATABLE("Zakończenie normalne")),
              QString::fromUtf8(TRANSLATABLE("Zakończenie bez odcięcia")),
              QString::fromUtf8(TRANSLATABLE("Tryb blokowy")) },
          0))
    , DefinedLinesLabel(AddLabel(QStringLiteral("DefinedLinesLabel"),
          QString::fromUtf8(TRANSLATABLE("Linie informacyjne (po jednej w wierszu)"))))
    , DefinedLines(AddGrid(QStringLiteral("DefinedLines"), DefinedLineRows, 1, 200))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    // The printer's own keywords, shown as they stand in every language.
    UI::Language::KeepAsWritten(FooterType);
    // Without fixed rows the first row can be filled in too, and DefinedLineTexts starts reading
    // at row 0.
    DefinedLines->SetFixedRows(0);
    // The single column follows the width of the grid, one pixel short of it and never under 20: a
    // viewport of 300 gives 299.
    OnResized(DefinedLines->viewport(),
        [this] { DefinedLines->setColumnWidth(0, qMax(20, DefinedLines->viewport()->width() - 1)); });
    // activated fires when the user picks an entry, not when code sets the index. Hence the direct
    // calls at the end of this constructor and in AfterLoadState.
    connect(LineType, &QComboBox::activated, this, Slot([this] { LineTypeChange(); }));
    connect(FooterType, &QComboBox::activated, this, Slot([this] { FooterTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Both handlers run once by hand, so that the enabling and the id fit the entries selected at
    // the start.
    LineTypeChange();
    FooterTypeChange();
}

// Setting the stored index of LineType does not emit activated, so the enabling has to be worked
// out again here.
void TAdditionalLinesView::AfterLoadState()
{
    // Only the enabling: the id edit keeps the text it was stored with.
    LineTypeChange();
}

void TAdditionalLinesView::SaveState()
{
    TSalesView::SaveState();
    GridRows::SaveGridRows(*this, *DefinedLines, GridRows::RowsUpToLast(*DefinedLines, &GridRows::HasAnyName), 1);
}

void TAdditionalLinesView::LoadState()
{
    TSalesView::LoadState();
    // Without clearing first, lines typed earlier could remain below a shorter stored list.
    ClearGrid(DefinedLines);
    GridRows::LoadGridRows(*this, *DefinedLines);
}

void TAdditionalLinesView::LineTypeChange()
{
    // Everything is switched off first, so each case names only what it needs. PaymentSettlement
    // has no case and leaves all of it off, as its command takes no parameters. Disabled inputs
    // keep their contents.
    for (QWidget* control :
        std::initializer_list<QWidget*> { FooterType, FooterTypeId, LineText, Quantity, Amount, DefinedLines, EndType })
        control->setEnabled(false);
    switch (LineType->currentIndex()) {
    case DepositTaken:
    case DepositReturned:
        LineText->setEnabled(true);
        Quantity->setEnabled(true);
        Amount->setEnabled(true);
        break;
    case FooterLine:
        FooterType->setEnabled(true);
        FooterTypeId->setEnabled(true);
        LineText->setEnabled(true);
        break;
    case InfoLines:
    case EuroPayment:
        DefinedLines->setEnabled(true);
        break;
    case EndOfPrintout:
        EndType->setEnabled(true);
        break;
    default:
        break;
    }
}

void TAdditionalLinesView::FooterTypeChange()
{
    // The index is -1 when nothing is selected, and then the id stays as it is. Otherwise the id
    // of the keyword replaces whatever was typed there.
    const int index = FooterType->currentIndex();
    if (index >= 0 && index < AdditionalLines::FooterKeywordCount)
        FooterTypeId->setText(QString::number(AdditionalLines::FooterKeywords[index].Id));
}

QStringList TAdditionalLinesView::DefinedLineTexts() const
{
    QStringList lines;
    // Gaps close up: rows "A", "" and "B" give two lines. A cell holding only blanks is not empty
    // and is kept.
    for (int row = DefinedLines->FixedRows(); row < DefinedLines->RowCount(); ++row)
        if (!DefinedLines->Cells(0, row).isEmpty())
            lines << DefinedLines->Cells(0, row);
    return lines;
}

void TAdditionalLinesView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The code page comes from the session before any builder runs, because the builders that
        // take texts need it.
        const int codePage = session.OutputCodePage();
        QByteArray command;
        switch (LineType->currentIndex()) {
        case DepositTaken:
        case DepositReturned:
            // One builder serves both deposit kinds; its first argument is true for a returned
            // deposit.
            command = AdditionalLines::BuildDepositLineCommand(LineType->currentIndex() == DepositReturned,
                LineText->text(), Quantity->text(), Amount->text(), codePage);
            break;
        case PaymentSettlement:
            command = AdditionalLines::BuildPaymentSettlementCommand();
            break;
        case FooterLine:
            // The id is read from the edit and not from the keyword combo, so an id changed by
            // hand is the one sent.
            command = AdditionalLines::BuildFooterLineCommand(FooterTypeId->text(), LineText->text(), codePage);
            break;
        case InfoLines:
        case EuroPayment:
            command = AdditionalLines::BuildInfoLinesCommand(
                LineType->currentIndex() == EuroPayment, DefinedLineTexts(), codePage);
            break;
        case EndOfPrintout:
            // The combo index is passed on as the end type, so the order of its entries is part of
            // the command: 0 normal, 1 without cut, 2 block mode.
            command = AdditionalLines::BuildEndOfPrintoutCommand(EndType->currentIndex());
            break;
        // With no kind selected the lambda ends here, before ExecuteChecked, and nothing is sent.
        default:
            return;
        }
        session.ExecuteChecked(command);
    });
}

void TAdditionalLinesView::ArrangeControls()
{
    // The button is placed first, because its top edge limits the grid at the end of this method.
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { LineType }, { LineTypeLabel });
    // This call has to precede the next lines, which take over the vertical position and height it
    // sets and change only the horizontal split.
    LayOutRow(62, { FooterType, FooterTypeId }, { FooterTypeLabel, FooterTypeIdLabel });
    FooterTypeId->setGeometry(width() - Margin - 60, FooterTypeId->y(), 60, FooterTypeId->height());
    FooterTypeIdLabel->setGeometry(FooterTypeId->x(), FooterTypeIdLabel->y(), 60, FooterTypeIdLabel->height());
    // The combo gets the space up to 6 pixels before the id edit: with the combo at 8 and the edit
    // at 332 it becomes 318 wide. If 60 or less would remain, it keeps the width from LayOutRow.
    if (FooterTypeId->x() - 6 - FooterType->x() > 60)
        FooterType->resize(FooterTypeId->x() - 6 - FooterType->x(), FooterType->height());
    LayOutRow(102, { LineText, Quantity, Amount }, { LineTextLabel, QuantityLabel, AmountLabel });
    LayOutRow(142, { EndType }, { EndTypeLabel });
    DefinedLinesLabel->setGeometry(Margin, 182, width() - 2 * Margin, DefinedLinesLabel->height());
    StretchDownTo(DefinedLines, 199, ButtonSend->y());
}
