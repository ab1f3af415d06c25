/*
 * Two forms for reporting or cancelling payments on the printer: one sends a single payment with
 * its card and currency details, the other a grid with one payment per row. Both fill their type
 * list from the same table and rename two of its entries when the protocol changes, which is why
 * the currency type is recognised by its text and not by its position. In the grid form the list
 * starts with an empty entry, so its positions are one higher than the payment types. Rows are all
 * turned into commands and checked before the first is sent.
 */
#include "Operations.Views.PaymentForms.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.GridCellCombo.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace PaymentForms = Protocol::Commands::PaymentForms;
using App::ExceptionGuard::Slot;

namespace {

// Positions in the Protocol lists; the third protocol is offered only by the grid form. The
// entries there must keep this order.
constexpr int CompatibleProtocol = 1;
constexpr int MacedonianProtocol = 2;
constexpr int CardType = 1;

// Keeps the order of the table, so a position in the returned list is the payment type that goes
// into the command.
QStringList TypeTexts()
{
    QStringList texts;
    for (const PaymentForms::TPaymentType& type : PaymentForms::PaymentTypes)
        texts << QString::fromUtf8(type.Text);
    return texts;
}

// Types 7 and 8 as the protocol names them, at the list's offset.
void NameCurrencyTypes(QComboBox* list, int offset, bool compatible)
{
    // The single form passes offset 0 and finds the two entries at 7 and 8; the grid form passes 1
    // for its leading empty entry and finds them at 8 and 9.
    const int first = offset + PaymentForms::CurrencyType;
    // Both entries must exist, so a shorter list is left as it is and never half renamed.
    if (list->count() <= first + 1)
        return;
    // The text is set for either protocol, so switching back from the compatible one restores the
    // names of the table.
    list->setItemText(first,
        Translate(QString::fromUtf8(
            compatible ? PaymentForms::CompatibleType7 : PaymentForms::PaymentTypes[PaymentForms::CurrencyType].Text)));
    list->setItemText(first + 1,
        Translate(QString::fromUtf8(
            compatible ? PaymentForms::CompatibleType8 : PaymentForms::PaymentTypes[PaymentForms::TransferType].Text)));
}

// Only the display depends on this sign: the code that reads a check column tests whether the cell
// is empty, so any text counts as checked.
const QString CheckMark = QString::fromUtf8("\u2713");

} // namespace

// ---- TPaymentFormsAuthView ----

TPaymentFormsAuthView::TPaymentFormsAuthView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Obsługa form płatności z autoryzacją")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(
          QStringLiteral("Protocol"), { QStringLiteral("ORVANTA"), QStringLiteral(TRANSLATABLE("ORVANTA zgodny")) }, 0))
    , PaymentTypeLabel(AddLabel(QStringLiteral("PaymentTypeLabel"), QStringLiteral(TRANSLATABLE("Forma płatności"))))
    , PaymentType(AddCombo(QStringLiteral("PaymentType"), TypeTexts(), 0))
    , OperationLabel(AddLabel(QStringLiteral("OperationLabel"), QStringLiteral(TRANSLATABLE("Rodzaj obsługi"))))
    , Operation(AddCombo(QStringLiteral("Operation"),
          { QStringLiteral(TRANSLATABLE("Zgłoszenie formy płatności")),
              QStringLiteral(TRANSLATABLE("Anulowanie formy płatności")) },
          0))
    , ValueTypeLabel(AddLabel(QStringLiteral("ValueTypeLabel"), QStringLiteral(TRANSLATABLE("Typ wartości"))))
    , ValueType(AddCombo(QStringLiteral("ValueType"),
          { QStringLiteral(TRANSLATABLE("Płatność")), QStringLiteral(TRANSLATABLE("Reszta")) }, 0))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), QStringLiteral(TRANSLATABLE("Kwota"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QStringLiteral("57.23")))
    , CurrencyNameLabel(AddLabel(QStringLiteral("CurrencyNameLabel"), QStringLiteral(TRANSLATABLE("Nazwa waluty"))))
    , CurrencyName(AddEdit(QStringLiteral("CurrencyName"), QStringLiteral("EUR")))
    , ExchangeRatePrecisionLabel(
          AddLabel(QStringLiteral("ExchangeRatePrecisionLabel"), QStringLiteral(TRANSLATABLE("Precyzja kursu"))))
    , ExchangeRatePrecision(AddCombo(QStringLiteral("ExchangeRatePrecision"),
          { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") },
          4))
    , ExchangeRateLabel(AddLabel(QStringLiteral("ExchangeRateLabel"), QStringLiteral(TRANSLATABLE("Kurs"))))
    , ExchangeRate(AddEdit(QStringLiteral("ExchangeRate"), QStringLiteral("44671")))
    , CurrencyAmountLabel(AddLabel(QStringLiteral("CurrencyAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota waluty"))))
    , CurrencyAmount(AddEdit(QStringLiteral("CurrencyAmount"), QStringLiteral("12,81")))
    , EFTLabel(AddLabel(QStringLiteral("EFTLabel"), QStringLiteral(TRANSLATABLE("Do terminala EFT"))))
    , EFT(AddCombo(QStringLiteral("EFT"),
          { QStringLiteral(TRANSLATABLE("Bez autoryzacji")), QStringLiteral(TRANSLATABLE("Z autoryzacją")) }, 0))
    , CashbackAmountLabel(
          AddLabel(QStringLiteral("CashbackAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota cashback"))))
    , CashbackAmount(AddEdit(QStringLiteral("CashbackAmount"), QStringLiteral("100.00")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    PaymentType->setMaxVisibleItems(16);
    // The activated signal comes only from a choice by the user, not from an index set in code, so
    // the constructor and AfterLoadState call ControlChange themselves.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    connect(PaymentType, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ControlChange();
}

// The loaded protocol and payment type may differ from those the constructor started with, so
// names and enabled fields are worked out again.
void TPaymentFormsAuthView::AfterLoadState()
{
    ControlChange();
}

// Compares the shown text because NameCurrencyTypes can give the entry at this position another
// name. The answer is therefore valid only after the names have been set for the current protocol.
bool TPaymentFormsAuthView::IsCurrency() const
{
    return PaymentType->currentText()
        == Translate(QString::fromUtf8(PaymentForms::PaymentTypes[PaymentForms::CurrencyType].Text));
}

// The position is enough here, as the card entry is not among those renamed.
bool TPaymentFormsAuthView::IsCard() const
{
    return PaymentType->currentIndex() == CardType;
}

void TPaymentFormsAuthView::ControlChange()
{
    if (FUpdating)
        return;
    FUpdating = true;
    // Renaming has to come before IsCurrency, which reads the current entry's text; in the other
    // order the currency fields would follow the previous protocol's name.
    NameCurrencyTypes(PaymentType, 0, Protocol->currentIndex() == CompatibleProtocol);
    const bool currency = IsCurrency();
    for (QWidget* control : std::initializer_list<QWidget*> { ValueType, ValueTypeLabel, CurrencyName,
             CurrencyNameLabel, ExchangeRatePrecision, ExchangeRatePrecisionLabel, ExchangeRate, ExchangeRateLabel,
             CurrencyAmount, CurrencyAmountLabel })
        control->setEnabled(currency);
    const bool card = IsCard();
    for (QWidget* control : std::initializer_list<QWidget*> { EFT, EFTLabel, CashbackAmount, CashbackAmountLabel })
        control->setEnabled(card);
    FUpdating = false;
}

// Currency and card fields are copied only for their own type; otherwise they keep the defaults of
// the structure. A disabled edit still holds its text, so without these conditions a cash payment
// of 57.23 would also carry "EUR" and the rate "44671".
TPaymentFormAuthParams TPaymentFormsAuthView::Params() const
{
    TPaymentFormAuthParams params;
    params.Cancel = Operation->currentIndex() == 1;
    params.PaymentType = PaymentType->currentIndex();
    params.Amount = Amount->text();
    if (IsCurrency()) {
        params.ValueType = ValueType->currentIndex();
        params.ExchangeRatePrecision = ExchangeRatePrecision->currentIndex();
        params.CurrencyName = CurrencyName->text();
        params.ExchangeRate = ExchangeRate->text();
        params.CurrencyAmount = CurrencyAmount->text();
    }
    if (IsCard()) {
        params.EFT = EFT->currentIndex();
        params.CashbackAmount = CashbackAmount->text();
    }
    return params;
}

void TPaymentFormsAuthView::ButtonSendClick()
{
    // Built before the busy section, so an error in the input is raised before the button is
    // disabled or anything is sent.
    const QByteArray command = PaymentForms::BuildPaymentFormAuthCommand(Params(), Device().OutputCodePage());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

void TPaymentFormsAuthView::ArrangeControls()
{
    // A narrower view keeps its previous layout; the columns would fall to 42 pixels or less.
    if (width() < 200)
        return;
    LayOutButtons({ ButtonSend });
    // Four columns; some controls span two.
    const int column = (width() - 30) / 4;
    // Label and control share a left edge and width. The 30 pixels taken off above are five gaps
    // of 6. At width 432 a column is 402 / 4 = 100: a control over columns 0 and 1 starts at 6 and
    // is 206 wide, one over columns 2 and 3 starts at 218 and is 208 wide. A control ending in the
    // last column thus takes up the remainder of the division.
    const auto place = [&](QWidget* label, QWidget* control, int top, int first, int span) {
        const int left = 6 + first * (column + 6);
        const int wide = first + span == 4 ? width() - 6 - left : span * column + (span - 1) * 6;
        label->setGeometry(left, top, wide, label->height());
        control->setGeometry(left, top + 17, wide, control->height());
    };
    place(ProtocolLabel, Protocol, 22, 0, 2);
    place(PaymentTypeLabel, PaymentType, 22, 2, 2);
    place(OperationLabel, Operation, 64, 0, 2);
    place(ValueTypeLabel, ValueType, 64, 2, 1);
    place(AmountLabel, Amount, 64, 3, 1);
    place(CurrencyNameLabel, CurrencyName, 106, 0, 1);
    place(ExchangeRatePrecisionLabel, ExchangeRatePrecision, 106, 1, 1);
    place(ExchangeRateLabel, ExchangeRate, 106, 2, 1);
    place(CurrencyAmountLabel, CurrencyAmount, 106, 3, 1);
    place(EFTLabel, EFT, 148, 0, 2);
    place(CashbackAmountLabel, CashbackAmount, 148, 2, 2);
}

// ---- TPaymentFormsView ----

namespace {

// The order fixes the column numbers: ButtonSendClick and ButtonSumClick read cells by number, so
// moving a heading means changing them too. GridWidths goes by the same index.
constexpr std::array<const char*, 8> GridHeadings = {
    TRANSLATABLE("Rodzaj"),
    TRANSLATABLE("Kwota"),
    TRANSLATABLE("Nazwa"),
    TRANSLATABLE("Waluta"),
    TRANSLATABLE("Kwota waluty"),
    TRANSLATABLE("Kurs waluty"),
    TRANSLATABLE("Reszta"),
    TRANSLATABLE("Precyzja kursu"),
};
constexpr std::array<int, 8> GridWidths = { 100, 75, 110, 65, 85, 85, 55, 90 };

// A press in a check column toggles it at once and opens no editor, whose
// commit would write the old text back.
class TCheckColumnPresses : public QObject
{
public:
    // The viewport is the parent and deletes this object, so the constructor of the view can
    // create it without keeping a pointer.
    TCheckColumnPresses(TPaymentFormsView* view)
        : QObject(view->PaymentForms->viewport())
        , FView(view)
    {
        view->PaymentForms->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt reports the second press of a quick pair as a double click. Handling both makes two
        // fast clicks toggle twice, and keeps the double click from reaching the grid and opening
        // an editor.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = FView->PaymentForms->indexAt(press->position().toPoint());
        // Other buttons, the heading row, the space outside the cells and the remaining columns go
        // on to the grid's normal handling.
        if (press->button() != Qt::LeftButton || !index.isValid() || index.row() < FView->PaymentForms->FixedRows()
            || (index.column() != TPaymentFormsView::ChangeColumn
                && index.column() != TPaymentFormsView::PrecisionColumn))
            return QObject::eventFilter(watched, event);
        App::ExceptionGuard::Run([&] { FView->PaymentFormsCellClick(index.row(), index.column()); });
        // Consuming the event keeps the grid from acting on the same press.
        return true;
    }

private:
    TPaymentFormsView* FView;
};

const char* const TotalCaption = TRANSLATABLE("Razem: ");
const char* const RestCaption = TRANSLATABLE("Reszta: ");

// The empty first entry stands for a row without a payment, so payment type n sits at position n +
// 1. The list starts hidden, as it serves only as the drop-down for the grid's cells.
QComboBox* AddTypeList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("PaymentType"));
    list->addItem(QString());
    list->addItems(TypeTexts());
    list->hide();
    return list;
}

} // namespace

// FTypeEditor is built from the grid and the type list, so both must be declared before it in the
// class: C++ initialises members in the order of declaration, not in the order written here.
TPaymentFormsView::TPaymentFormsView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Obsługa form płatności")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral("ORVANTA"), QStringLiteral(TRANSLATABLE("ORVANTA zgodny")),
              QStringLiteral(TRANSLATABLE("Macedońska")) },
          0))
    , OperationLabel(AddLabel(QStringLiteral("OperationLabel"), QStringLiteral(TRANSLATABLE("Rodzaj obsługi"))))
    , Operation(AddCombo(QStringLiteral("Operation"),
          { QStringLiteral(TRANSLATABLE("Zgłoszenie form płatności")),
              QStringLiteral(TRANSLATABLE("Anulowanie form płatności")) },
          0))
    , PaymentType(AddTypeList(this))
    , PaymentForms(AddGrid(QStringLiteral("PaymentForms"), DataRowCount + 1, int(GridHeadings.size()), 75))
    , TotalLabel(AddLabel(QStringLiteral("TotalLabel"), QStringLiteral(TRANSLATABLE("Razem:"))))
    , RestLabel(AddLabel(QStringLiteral("RestLabel"), QStringLiteral(TRANSLATABLE("Reszta:"))))
    , ButtonSum(AddButton(QStringLiteral("ButtonSum"), QStringLiteral(TRANSLATABLE("Zsumuj")), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FTypeEditor(new TGridCellCombo(PaymentForms, PaymentType))
{
    for (int column = 0; column < int(GridHeadings.size()); ++column) {
        PaymentForms->SetCells(column, 0, QString::fromUtf8(GridHeadings[column]));
        PaymentForms->setColumnWidth(column, GridWidths[column]);
    }
    OnResized(PaymentForms->viewport(), [this] { FitColumn(PaymentForms, 2, 80); });
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    // Not a leak: the object belongs to the grid's viewport.
    new TCheckColumnPresses(this);
    connect(ButtonSum, &QPushButton::clicked, this, Slot([this] { ButtonSumClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ControlChange();
}

TPaymentFormsView::~TPaymentFormsView()
{
    // The drop-down watches the grid and the list: it goes before either.
    delete FTypeEditor;
}

// Loading can change the protocol without the activated signal, so the type names and the grid
// cells are brought into line here.
void TPaymentFormsView::AfterLoadState()
{
    ControlChange();
}

// Adding up reads only the grid, so ButtonSum stays usable without the printer.
void TPaymentFormsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPaymentFormsView::ControlChange()
{
    if (FUpdating)
        return;
    FUpdating = true;
    NameCurrencyTypes(PaymentType, 1, Protocol->currentIndex() == CompatibleProtocol);
    // Comes after the renaming, since the cells take their texts from the list; otherwise rows of
    // the two renamed types would keep the old names.
    FTypeEditor->RewriteCells();
    FUpdating = false;
}

// Repeats the checks of the event filter because it can also be called directly. A second call on
// the same cell restores its state, as long as a checked cell held the check mark.
void TPaymentFormsView::PaymentFormsCellClick(int row, int column)
{
    if (row < PaymentForms->FixedRows() || (column != ChangeColumn && column != PrecisionColumn))
        return;
    PaymentForms->SetCells(column, row, PaymentForms->Cells(column, row).isEmpty() ? CheckMark : QString());
}

// Judges by the entry's text, as IsCurrency does, since the currency entry can be renamed. An
// index outside the list gives an empty text and so, like the remaining types, falls under
// RowOther.
int TPaymentFormsView::RowKind(int row) const
{
    const QString text = PaymentType->itemText(FTypeEditor->ItemIndex(row));
    if (text == Translate(QString::fromUtf8(PaymentForms::PaymentTypes[PaymentForms::CashType].Text)))
        return PaymentForms::RowCash;
    if (text == Translate(QString::fromUtf8(PaymentForms::PaymentTypes[PaymentForms::CurrencyType].Text)))
        return PaymentForms::RowCurrency;
    return PaymentForms::RowOther;
}

void TPaymentFormsView::ButtonSendClick()
{
    FTypeEditor->Hide();
    const bool cancel = Operation->currentIndex() == 1;
    const bool macedonian = Protocol->currentIndex() == MacedonianProtocol;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        QList<QByteArray> commands;
        // Unlike a list that ends at its first gap, the whole grid is read: with types in rows 1
        // and 3 only, two commands are sent.
        for (int row = PaymentForms->FixedRows(); row < PaymentForms->RowCount(); ++row) {
            const int item = FTypeEditor->ItemIndex(row);
            // A row without a type is no payment, whatever it holds.
            if (item <= 0)
                continue;
            const auto cell = [&](int column) { return PaymentForms->Cells(column, row); };
            // The values are assigned by position, so their order must match the fields of
            // TPaymentFormRow. The two check columns become flags, true for any text in the cell.
            const TPaymentFormRow payment { cell(1), cell(2), cell(3), cell(4), cell(5), !cell(ChangeColumn).isEmpty(),
                !cell(PrecisionColumn).isEmpty() };
            // Taking 1 off removes the empty entry: position 8 in the list is sent as type 7.
            commands << PaymentForms::BuildPaymentFormRowCommand(
                cancel, macedonian, RowKind(row), item - 1, payment, session.OutputCodePage());
        }
        // All rows are checked before the first is sent, so a row that cannot be framed does not
        // leave earlier payments already reported. An error during sending is different: it ends
        // the loop with the rows before it already on the printer.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

// Each typed row counts either towards the total or towards the change, and the change is not
// taken off the total. Rows of "10,50" and "5.00" and a checked row of "2,00" show 15.50 and 2.00.
// The sums are for display only; ButtonSendClick does not use them.
void TPaymentFormsView::ButtonSumClick()
{
    double total = 0;
    double change = 0;
    for (int row = PaymentForms->FixedRows(); row < PaymentForms->RowCount(); ++row) {
        if (FTypeEditor->ItemIndex(row) <= 0)
            continue;
        // A copy, because replace changes the string in place; the cell keeps the comma as typed.
        QString amount = PaymentForms->Cells(1, row);
        // Both decimal signs are accepted by turning the comma into a point. The conditional below
        // then picks the variable the value is added to.
        const double value = Protocol::Commands::Fields::ReadNumber(amount.replace(QLatin1Char(','), QLatin1Char('.')));
        (PaymentForms->Cells(ChangeColumn, row).isEmpty() ? total : change) += value;
    }
    // Input takes either decimal sign, while the output follows the default locale, so the same
    // sum may be shown with a comma.
    const QLocale locale;
    TotalLabel->setText(Translate(QString::fromUtf8(TotalCaption)) + locale.toString(total, 'f', 2));
    RestLabel->setText(Translate(QString::fromUtf8(RestCaption)) + locale.toString(change, 'f', 2));
}

void TPaymentFormsView::ArrangeControls()
{
    // The buttons go first, as the labels take their width from ButtonSum and their height
    // position from ButtonSend, and the grid ends at the latter.
    LayOutButtons({ ButtonSend, ButtonSum });
    // The cells are about to move, and an open drop-down would be left at its old place.
    FTypeEditor->Hide();
    LayOutRow(22, { Protocol, Operation }, { ProtocolLabel, OperationLabel });
    // The two sums share the space left of the buttons, one 18 pixels below the other. With
    // ButtonSum at 300 and a margin of 6 they are 300 - 6 - 6 = 288 wide; they never get narrower
    // than 40.
    const int buttonsLeft = ButtonSum->x() - Margin;
    TotalLabel->setGeometry(6, ButtonSend->y() + 6, qMax(40, buttonsLeft - 6), TotalLabel->height());
    RestLabel->setGeometry(6, ButtonSend->y() + 24, qMax(40, buttonsLeft - 6), RestLabel->height());
    StretchDownTo(PaymentForms, 64, ButtonSend->y());
    // Runs last because the column is fitted to the grid's new width.
    FitColumn(PaymentForms, 2, 80);
}
