/*
 * Builds the payment form, keeps its controls consistent with the chosen modes and turns them into
 * one device command. ControlChange is the central step: it renames two payment types, swaps the
 * discount items for fee items and sets which edits are enabled. It runs at the end of
 * construction, after the state is loaded and on user changes. Params depends on that work,
 * because it reads whether Discount is enabled. Sending hides the cell list, collects the record
 * through Params, builds the bytes and then runs the device call with the button disabled.
 */
#include "Operations.Views.TransactionEnd3.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.PaymentForms.h"
#include "Translation.h"
#include "UI.GridCellCombo.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace PaymentForms = Protocol::Commands::PaymentForms;
using App::ExceptionGuard::Slot;

namespace {

// Index of the second item that the constructor gives the Protocol list; the two must change
// together.
constexpr int End3CompatibleProtocol = 1;
constexpr int End3Gap = 6;

// Params stores the item index as DiscountType, so the order matters. Index 0 means no discount
// and switches the amount edit off.
constexpr std::array<const char*, 5> DiscountItems = {
    TRANSLATABLE("Brak"),
    TRANSLATABLE("Rabat %"),
    TRANSLATABLE("Dopłata %"),
    TRANSLATABLE("Rabat zł"),
    TRANSLATABLE("Dopłata zł"),
};
// Takes the place of DiscountItems in the pharmacy mode. The same DiscountType value then means
// the sign of the fee, 0 for positive and 1 for negative.
constexpr std::array<const char*, 2> FeeItems = {
    TRANSLATABLE("Dodatni"),
    TRANSLATABLE("Ujemny"),
};

// Accepts an item array of any length. The texts are translated at the time of the call, so the
// result follows the language then in use.
QStringList Translated(const auto& items)
{
    QStringList texts;
    for (const char* item : items)
        texts << Translate(QString::fromUtf8(item));
    return texts;
}

// Gives the texts in list order, which lets ReplaceItems compare the whole list in one step.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The list holds the items; the selection stays, lowered to the last item.
void ReplaceItems(QComboBox* combo, const QStringList& items)
{
    // ControlChange comes here on each pass, so a list that already matches is left untouched.
    if (Items(combo) == items)
        return;
    // Clearing and refilling move the current index several times; the blocker keeps those steps
    // from reaching connected slots until the function returns.
    const QSignalBlocker blocker(combo);
    // Has to be read before clear, which resets the index to -1.
    const int index = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    // With the last discount item selected (4), switching to the two fee items gives min(4, 1) =
    // 1. Switching back keeps 1, since the earlier choice is not remembered. An index of -1, no
    // selection, becomes 0.
    combo->setCurrentIndex(qMin(qMax(index, 0), int(items.size()) - 1));
}

// An empty item, then the types after cash: the item index is the type
// number sent.
QComboBox* AddPaymentTypeList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("PaymentType"));
    list->addItem(QString());
    for (int type = 1; type < PaymentForms::PaymentTypeCount; ++type)
        list->addItem(QString::fromUtf8(PaymentForms::PaymentTypes[type].Text));
    // The list belongs over a grid cell, so it stays out of sight until FTypeEditor places it.
    list->hide();
    return list;
}

// Converts without translating, unlike Translated. The constructor uses it for the grid headings
// and for the first content of DiscountType.
QStringList End3Headings(const auto& texts)
{
    QStringList headings;
    for (const char* text : texts)
        headings << QString::fromUtf8(text);
    return headings;
}

// Writes to row 0, the heading row, starting at the first column. The grid must have at least as
// many columns as there are headings.
void SetHeadings(TStringGrid* grid, const QStringList& headings)
{
    for (int column = 0; column < headings.size(); ++column)
        grid->SetCells(column, 0, headings[column]);
}

// A row counts when its first cell, the amount, is not blank after trimming. Blank rows are
// skipped and do not end the list, so the user may leave gaps. The cells themselves are copied
// untrimmed.
QList<TTransactionEnd3Deposit> Deposits(const TStringGrid* grid)
{
    QList<TTransactionEnd3Deposit> deposits;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (!Protocol::Commands::Fields::Trim(grid->Cells(0, row)).isEmpty())
            deposits << TTransactionEnd3Deposit { grid->Cells(0, row), grid->Cells(1, row), grid->Cells(2, row) };
    return deposits;
}

// Each of the three columns takes an equal share of the client width.
void ShareColumns(TStringGrid* grid)
{
    // A viewport of 300 gives 300 / 3 - 1 = 99 per column, 297 in all, so the columns stay inside
    // the client area. Below 63 the minimum of 20 takes over.
    const int width = qMax(20, grid->viewport()->width() / 3 - 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnWidth(column, width);
}

} // namespace

// Members are initialised in the header's order, so PaymentForms and PaymentType exist by the time
// FTypeEditor is created from them.
TTransactionEnd3View::TTransactionEnd3View(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Akceptacja z formami płatności (2)")))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QStringLiteral(TRANSLATABLE("Kasa"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QStringLiteral("01")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QStringLiteral(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QString()))
    , TotalLabel(AddLabel(QStringLiteral("TotalLabel"), QStringLiteral(TRANSLATABLE("Razem [zł]"))))
    , Total(AddEdit(QStringLiteral("Total"), QStringLiteral("1")))
    , DisplayedLabel(AddLabel(QStringLiteral("DisplayedLabel"), QStringLiteral(TRANSLATABLE("Wyświetl [zł]"))))
    , Displayed(AddEdit(QStringLiteral("Displayed"), QStringLiteral("1")))
    , UseCash(AddCheck(QStringLiteral("UseCash"), QStringLiteral(TRANSLATABLE("Wpłata [zł]"))))
    , Cash(AddEdit(QStringLiteral("Cash"), QString()))
    , UseChange(AddCheck(QStringLiteral("UseChange"), QStringLiteral(TRANSLATABLE("Reszta [zł]"))))
    , Change(AddEdit(QStringLiteral("Change"), QStringLiteral("0")))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj rabatu"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"), End3Headings(DiscountItems), 0))
    , DiscountLabel(AddLabel(QStringLiteral("DiscountLabel"), QString()))
    , Discount(AddEdit(QStringLiteral("Discount"), QStringLiteral("0")))
    , UseDiscountDescription(
          AddCheck(QStringLiteral("UseDiscountDescription"), QStringLiteral(TRANSLATABLE("Opis rabatu"))))
    , DiscountDescription(AddEdit(QStringLiteral("DiscountDescription"), QString()))
    , SystemNumberLabel(AddLabel(QStringLiteral("SystemNumberLabel"), QStringLiteral(TRANSLATABLE("Nr systemowy"))))
    , SystemNumber(AddEdit(QStringLiteral("SystemNumber"), QStringLiteral("123456")))
    , EndTypeLabel(AddLabel(QStringLiteral("EndTypeLabel"), QStringLiteral(TRANSLATABLE("Zakończenie"))))
    , EndType(AddCombo(QStringLiteral("EndType"),
          { QStringLiteral(TRANSLATABLE("Normalne")), QStringLiteral(TRANSLATABLE("Bez odcięcia")),
              QStringLiteral(TRANSLATABLE("Tryb blokowy")),
              QStringLiteral(TRANSLATABLE("Zakończenie części fiskalnej")) },
          0))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(
          QStringLiteral("Protocol"), { QStringLiteral("ORVANTA"), QStringLiteral(TRANSLATABLE("ORVANTA zgodny")) }, 0))
    , UseFooterLines(AddCheck(QStringLiteral("UseFooterLines"), QStringLiteral(TRANSLATABLE("Dodatkowe linie"))))
    , FooterLines(AddMemo(QStringLiteral("FooterLines")))
    , PaymentFormsLabel(AddLabel(QStringLiteral("PaymentFormsLabel"), QStringLiteral(TRANSLATABLE("Formy płatności"))))
    , PaymentType(AddPaymentTypeList(this))
    , PaymentForms(AddGrid(QStringLiteral("PaymentForms"), PaymentRowCount + 1, 3, 70))
    , DepositsInLabel(AddLabel(QStringLiteral("DepositsInLabel"), QStringLiteral(TRANSLATABLE("Kaucje pobrane"))))
    , DepositsIn(AddGrid(QStringLiteral("DepositsIn"), DepositRowCount + 1, 3, 70))
    , DepositsOutLabel(AddLabel(QStringLiteral("DepositsOutLabel"), QStringLiteral(TRANSLATABLE("Kaucje zwrócone"))))
    , DepositsOut(AddGrid(QStringLiteral("DepositsOut"), DepositRowCount + 1, 3, 70))
    , ShortEnd(AddCheck(QStringLiteral("ShortEnd"), QStringLiteral(TRANSLATABLE("Skrócone podsumowanie"))))
    , PharmacyVersion(AddCheck(QStringLiteral("PharmacyVersion"), QStringLiteral(TRANSLATABLE("Wersja apteczna"))))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FTypeEditor(new TGridCellCombo(PaymentForms, PaymentType))
{
    ShortEnd->setChecked(true);
    FooterLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FooterLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetHeadings(PaymentForms,
        End3Headings(std::array { TRANSLATABLE("Rodzaj"), TRANSLATABLE("Kwota"), TRANSLATABLE("Nazwa") }));
    for (TStringGrid* grid : { DepositsIn, DepositsOut }) {
        SetHeadings(
            grid, End3Headings(std::array { TRANSLATABLE("Kwota"), TRANSLATABLE("Nr"), TRANSLATABLE("Ilość") }));
        // The viewport is watched and not the grid, because it also narrows when a vertical scroll
        // bar appears while the grid keeps its size. The pointer is captured by value, as the loop
        // variable is gone when the callback runs.
        OnResized(grid->viewport(), [grid] { ShareColumns(grid); });
    }
    OnResized(PaymentForms->viewport(), [this] { ShareColumns(PaymentForms); });
    // A click anywhere only places the list again.
    connect(PaymentForms, &QTableWidget::cellClicked, this,
        Slot([this](int row, int column) { FTypeEditor->ShowFor(row, column); }));
    // These are the boxes that ControlChange reads. ShortEnd is left out because no other control
    // depends on it.
    for (QCheckBox* check : { UseCash, UseChange, UseDiscountDescription, UseFooterLines, PharmacyVersion })
        connect(check, &QCheckBox::toggled, this, Slot([this] { ControlChange(); }));
    // The activated signal comes from a user's choice only, not from setCurrentIndex. Code that
    // selects an item must therefore call ControlChange itself, as AfterLoadState does.
    connect(DiscountType, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Brings labels, items and enabled states in line with the starting values, once all controls
    // and the editor exist.
    ControlChange();
}

// PaymentType is a child of this widget and is destroyed by the QWidget base destructor, which
// runs after this body. Deleting the editor here therefore comes first.
TTransactionEnd3View::~TTransactionEnd3View()
{
    // The drop-down watches the grid and the list: it goes before either.
    delete FTypeEditor;
}

// A combo box set from code does not emit activated, so the dependent controls are worked out
// again once loading is done.
void TTransactionEnd3View::AfterLoadState()
{
    ControlChange();
}

// Derives all dependent state from the current selections, so it can be called at any time and
// repeated without harm to what the user typed. New check boxes or modes that affect other
// controls belong here.
void TTransactionEnd3View::ControlChange()
{
    // A call that arrives while a pass is running returns at once. There is no early return
    // between setting and clearing the flag; adding one would make later calls do nothing.
    if (FUpdating)
        return;
    FUpdating = true;
    const bool compatible = Protocol->currentIndex() == End3CompatibleProtocol;
    // PaymentForms names two things here. Before "::" the compiler looks only for namespaces and
    // types and finds the alias; in an expression such as PaymentForms->RowCount() it finds the
    // grid member.
    if (PaymentType->count() > PaymentForms::TransferType) {
        PaymentType->setItemText(PaymentForms::CurrencyType,
            Translate(QString::fromUtf8(compatible ? PaymentForms::CompatibleType7
                                                   : PaymentForms::PaymentTypes[PaymentForms::CurrencyType].Text)));
        PaymentType->setItemText(PaymentForms::TransferType,
            Translate(QString::fromUtf8(compatible ? PaymentForms::CompatibleType8
                                                   : PaymentForms::PaymentTypes[PaymentForms::TransferType].Text)));
    }
    // Comes after both renames, so the editor works from the new item texts.
    FTypeEditor->RewriteCells();

    // A fee always has an amount, so the edit is enabled for both signs. Index 0 is a real choice
    // here, unlike the discount list, where it means none.
    if (PharmacyVersion->isChecked()) {
        DiscountTypeLabel->setText(Translate(QStringLiteral(TRANSLATABLE("Znak opłaty"))));
        ReplaceItems(DiscountType, Translated(FeeItems));
        DiscountLabel->setText(Translate(QStringLiteral(TRANSLATABLE("Kwota opłat"))));
        Discount->setEnabled(true);
    } else {
        DiscountTypeLabel->setText(Translate(QStringLiteral(TRANSLATABLE("Rodzaj rabatu"))));
        ReplaceItems(DiscountType, Translated(DiscountItems));
        // Read after ReplaceItems, which may have refilled the list and lowered the index.
        const int kind = DiscountType->currentIndex();
        // The label repeats the chosen kind, so index 1 shows "Rabat %". With index 0 or no
        // selection the label is empty and the edit is disabled.
        DiscountLabel->setText(kind > 0 && kind < int(DiscountItems.size())
                ? Translate(QString::fromUtf8(DiscountItems[kind]))
                : QString());
        Discount->setEnabled(kind > 0);
    }
    Cash->setEnabled(UseCash->isChecked());
    Change->setEnabled(UseChange->isChecked());
    DiscountDescription->setEnabled(UseDiscountDescription->isChecked());
    FooterLines->setEnabled(UseFooterLines->isChecked());
    FUpdating = false;
}

// Copies the controls without checking or converting the texts. The combo indexes go in as
// numbers, so reordering items changes what is sent. Cash, Change and DiscountDescription are
// copied even when their box is off; the matching Use flag says whether they count.
TTransactionEnd3Params TTransactionEnd3View::Params() const
{
    TTransactionEnd3Params params;
    params.EndType = EndType->currentIndex();
    params.DiscountType = DiscountType->currentIndex();
    params.ShortEnd = ShortEnd->isChecked();
    params.UseDiscountDescription = UseDiscountDescription->isChecked();
    params.UseCash = UseCash->isChecked();
    params.UseChange = UseChange->isChecked();
    params.UseFooterLines = UseFooterLines->isChecked();
    params.DiscountDescription = DiscountDescription->text();
    params.CashDesk = CashDesk->text();
    params.Cashier = Cashier->text();
    params.SystemNumber = SystemNumber->text();
    params.Total = Total->text();
    params.Displayed = Displayed->text();
    params.Cash = Cash->text();
    params.Change = Change->text();
    // If the user types 5 under "Rabat %" and then picks "Brak", the edit still holds 5 but the
    // record gets "0". In the pharmacy mode the typed text is used for either sign.
    params.Discount = IsEnabledFlag(Discount) ? Discount->text() : QStringLiteral("0");
    if (params.UseFooterLines)
        params.FooterLines = Operations::Views::State::MemoLines(FooterLines);
    // The amount in column 1 decides whether a row is taken. A row with only a type or a name is
    // dropped, and rows after a gap still count.
    for (int row = PaymentForms->FixedRows(); row < PaymentForms->RowCount(); ++row)
        if (!Protocol::Commands::Fields::Trim(PaymentForms->Cells(1, row)).isEmpty())
            // A row never given a type, like the empty item, pays in type 0.
            params.Payments << TTransactionEnd3Payment { qMax(0, FTypeEditor->ItemIndex(row)),
                PaymentForms->Cells(1, row), PaymentForms->Cells(2, row) };
    params.DepositsIn = Deposits(DepositsIn);
    params.DepositsOut = Deposits(DepositsOut);
    return params;
}

// The list is put away before the controls are read, so it does not stay open over the grid during
// the device call.
void TTransactionEnd3View::ButtonSendClick()
{
    FTypeEditor->Hide();
    // The command is complete before the device is involved, so an exception while building it
    // means nothing is executed.
    const QByteArray command
        = Protocol::Commands::TransactionEnd3::BuildTransactionEnd3Command(Params(), Device().OutputCodePage());
    // The lambda refers to the local command, so it must run before RunBusyDisabling returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

// Places three rows of four columns at fixed heights, then two halves below them. The lower part
// is measured from the button upward, and the grids share what remains between.
void TTransactionEnd3View::ArrangeControls()
{
    // Too narrow for four columns: at 120 each one gets only 22 pixels. Below that the previous
    // layout is kept.
    if (width() < 120)
        return;
    // The grid is about to move, so a list left showing would sit over the wrong place. The next
    // click on a cell places it again.
    FTypeEditor->Hide();
    // Must come first, because checksTop below is taken from the button's position.
    LayOutButtons({ ButtonSend });
    // The 30 covers two margins and three gaps of 6. A width of 433 gives columns of 100 starting
    // at 6, 112, 218 and 324; the last takes the rounding rest and is 433 - 6 - 324 = 103 wide.
    const int column = (width() - 30) / 4;
    // The heading sits 17 pixels above its control. For optional values the check box is passed as
    // the heading, so it stands where a label would.
    const auto place = [&](QWidget* label, QWidget* control, int top, int index) {
        const int left = 6 + index * (column + End3Gap);
        const int wide = index == 3 ? width() - 6 - left : column;
        if (label)
            label->setGeometry(left, top, wide, label->height());
        control->setGeometry(left, top + 17, wide, control->height());
    };
    place(CashDeskLabel, CashDesk, 22, 0);
    place(CashierLabel, Cashier, 22, 1);
    place(TotalLabel, Total, 22, 2);
    place(DisplayedLabel, Displayed, 22, 3);
    place(UseCash, Cash, 64, 0);
    place(UseChange, Change, 64, 1);
    place(DiscountTypeLabel, DiscountType, 64, 2);
    place(DiscountLabel, Discount, 64, 3);
    place(UseDiscountDescription, DiscountDescription, 106, 0);
    place(SystemNumberLabel, SystemNumber, 106, 1);
    place(EndTypeLabel, EndType, 106, 2);
    // The 18 is two margins and the middle gap. The right half is computed from its left edge, so
    // it absorbs an odd pixel: a width of 433 gives 207 and 208.
    const int halfWidth = (width() - 18) / 2;
    const int rightLeft = 6 + halfWidth + End3Gap;
    const int rightWidth = width() - 6 - rightLeft;
    const int top = 148;
    ProtocolLabel->setGeometry(6, top, halfWidth, ProtocolLabel->height());
    Protocol->setGeometry(6, top + 17, halfWidth, Protocol->height());
    UseFooterLines->setGeometry(6, top + 44, halfWidth, UseFooterLines->height());
    PaymentFormsLabel->setGeometry(rightLeft, top, rightWidth, PaymentFormsLabel->height());
    const int checksTop = ButtonSend->y() - End3Gap - ShortEnd->height();
    ShortEnd->setGeometry(6, checksTop, halfWidth, ShortEnd->height());
    PharmacyVersion->setGeometry(rightLeft, checksTop, rightWidth, PharmacyVersion->height());
    const int gridTop = top + 17;
    const int labelHeight = DepositsInLabel->height();
    // Gives the payment grid about half of the free height. With checksTop at 500 and labels 17
    // high this is (500 - 6 - 165 - 17 - 12) / 2 = 150. The lower limit keeps the heading row
    // visible.
    const int gridHeight = qMax(PaymentForms->rowHeight(0) + 4, (checksTop - End3Gap - gridTop - labelHeight - 12) / 2);
    PaymentForms->setGeometry(rightLeft, gridTop, rightWidth, gridHeight);
    const int memoTop = top + 64;
    // The memo starts lower than the grid beside it but ends at the same bottom edge. In the
    // example above it is 165 + 150 - 212 = 103 high.
    FooterLines->setGeometry(6, memoTop, halfWidth, qMax(20, gridTop + gridHeight - memoTop));
    const int depositsTop = gridTop + gridHeight + End3Gap;
    DepositsInLabel->setGeometry(6, depositsTop, halfWidth, labelHeight);
    DepositsOutLabel->setGeometry(rightLeft, depositsTop, rightWidth, labelHeight);
    // Takes the height left down to the check boxes: 500 - 6 - 321 - 17 = 156 in the same example.
    const int depositsHeight = qMax(PaymentForms->rowHeight(0) + 4, checksTop - End3Gap - depositsTop - labelHeight);
    DepositsIn->setGeometry(6, depositsTop + labelHeight, halfWidth, depositsHeight);
    DepositsOut->setGeometry(rightLeft, depositsTop + labelHeight, rightWidth, depositsHeight);
}
