/*
 * Holds two forms: one sends a grid of deposits taken or returned, the other a single advance
 * payment command. In the deposit form the kind of a row lives in FKinds as an item index, and the
 * text in column 0 is its display in the chosen language. Saving and loading therefore store the
 * indexes beside the grid's texts, and sending goes by the index alone. The advance form keeps no
 * state of its own and passes its fields straight to the command builder.
 */
#include "Operations.Views.Deposits.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.GridRows.h"
#include "Protocol.Commands.Advance.h"
#include "Protocol.Commands.Deposits.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.GridCellCombo.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

using App::ExceptionGuard::Slot;
namespace GridRows = Operations::Views::GridRows;

namespace {

// The position of an entry is its kind: KindNone, KindTaken and KindReturned index this array and
// the drop-down alike, so the order must match those constants.
constexpr std::array<const char*, 3> KindItems = { "", TRANSLATABLE("Pobrana"), TRANSLATABLE("Zwrócona") };
constexpr std::array<const char*, 4> DepositHeadings = {
    TRANSLATABLE("Rodzaj kaucji"),
    TRANSLATABLE("Kwota (storno gdy < 0)"),
    TRANSLATABLE("Nr (opcja)"),
    TRANSLATABLE("Ilość (opcja)"),
};
// Has to hold as many entries as DepositHeadings, because the constructor's loop runs over the
// headings and indexes both arrays.
constexpr std::array<int, 4> Widths = { 110, 160, 90, 90 };

// The parent owns the list. It starts hidden because it serves as the editor of a grid cell, not
// as a control with a place of its own in the layout.
QComboBox* AddKindList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("KindCombo"));
    for (const char* item : KindItems)
        list->addItem(QString::fromUtf8(item));
    list->hide();
    return list;
}

// The index counts data rows from 0, not grid rows: the first row below the headings is stored
// under "K0".
QString KindKey(int index)
{
    return QStringLiteral("K") + QString::number(index);
}

} // namespace

TDepositsView::TDepositsView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Kaucja pobrana / zwrócona")))
    , HintLabel(AddLabel(QStringLiteral("HintLabel"),
          QStringLiteral(TRANSLATABLE("Kliknij kolumnę Rodzaj, aby wybrać typ. Kwota ujemna = storno."))))
    , KindCombo(AddKindList(this))
    , Deposits(AddGrid(QStringLiteral("Deposits"), DataRowCount + 1, int(DepositHeadings.size()), 90))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FKinds(new TGridCellCombo(Deposits, KindCombo))
{
    for (int column = 0; column < int(DepositHeadings.size()); ++column) {
        Deposits->SetCells(column, 0, QString::fromUtf8(DepositHeadings[column]));
        Deposits->setColumnWidth(column, Widths[column]);
    }
    OnResized(Deposits->viewport(), [this] { FitColumn(Deposits, 1, 120); });
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The listener captures this view, so its id is kept for the destructor to remove.
    FLangListener = UI::Language::AddLanguageListener([this] { TranslateKinds(); });
}

TDepositsView::~TDepositsView()
{
    // Goes first, so that a language change can no longer reach TranslateKinds once FKinds is
    // deleted.
    UI::Language::RemoveLanguageListener(FLangListener);
    // The drop-down watches the grid and the list: it goes before either.
    delete FKinds;
}

void TDepositsView::TranslateKinds()
{
    // Entry 0 stands for no kind and is left alone. The others are translated from the source
    // texts, not from what the list shows now, so repeated language changes do not build on one
    // another.
    for (int i = 1; i < int(KindItems.size()) && i < KindCombo->count(); ++i)
        KindCombo->setItemText(i, Translate(QString::fromUtf8(KindItems[i])));
    FKinds->RewriteCells();
}

void TDepositsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TDepositsView::SaveState()
{
    TSalesView::SaveState();
    // The test looks at the kind and not at the cells, so an amount typed in a row without a kind
    // does not extend the saved range.
    const int count = GridRows::RowsUpToLast(
        *Deposits, [this](const TStringGrid&, int row) { return FKinds->ItemIndex(row) > KindNone; });
    GridRows::SaveGridRows(*this, *Deposits, count, Deposits->ColCount());
    TViewStateStore& store = StateStore();
    // With a count of 3, K0 to K2 are written, including a 0 for a row without a kind between two
    // others, and K3 to K15 are removed if an earlier, longer save left them.
    for (int i = 0; i < DataRowCount; ++i) {
        if (i < count)
            store.WriteInteger(StateSection(), KindKey(i), FKinds->ItemIndex(Deposits->FixedRows() + i));
        else if (store.ValueExists(StateSection(), KindKey(i)))
            store.DeleteKey(StateSection(), KindKey(i));
    }
}

void TDepositsView::LoadState()
{
    TSalesView::LoadState();
    const int count = GridRows::LoadGridRows(*this, *Deposits);
    const TViewStateStore& store = StateStore();
    // The loop below sets kinds just for the loaded rows, so the earlier ones are reset first and
    // cannot linger in the rows after them.
    FKinds->ResetItems();
    // The second condition keeps a loaded count larger than the grid from reaching past its last
    // row.
    for (int i = 0; i < count && Deposits->FixedRows() + i < Deposits->RowCount(); ++i) {
        const int row = Deposits->FixedRows() + i;
        // Kinds start at 0, so -1 can mark a missing key.
        int kind = store.ReadInteger(StateSection(), KindKey(i), -1);
        if (kind < 0) {
            // An older state without kinds: the kind is what column 0 reads.
            const QString text = Deposits->Cells(0, row);
            // First an exact match with the list as now translated, then the source texts without
            // regard to case, which also covers a state saved in another language. For example
            // "pobrana" fails the exact match but gives KindTaken; a text that matches nothing
            // gives KindNone.
            kind = KindCombo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (kind < 0) {
                if (text.compare(QString::fromUtf8(KindItems[KindTaken]), Qt::CaseInsensitive) == 0)
                    kind = KindTaken;
                else if (text.compare(QString::fromUtf8(KindItems[KindReturned]), Qt::CaseInsensitive) == 0)
                    kind = KindReturned;
                else
                    kind = KindNone;
            }
        }
        FKinds->SetItemIndex(row, kind);
    }
    // Column 0 may still hold texts in the language of the saved state; they are replaced by those
    // of the kinds just set.
    FKinds->RewriteCells();
}

void TDepositsView::ButtonSendClick()
{
    FKinds->Hide();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // Commands are collected first and sent in a second pass, so an error raised while
        // building or checking a later row comes before anything has reached the device.
        QList<QByteArray> commands;
        for (int row = Deposits->FixedRows(); row < Deposits->RowCount(); ++row) {
            const int kind = FKinds->ItemIndex(row);
            // A row without a kind is no deposit, whatever it holds.
            if (kind != KindTaken && kind != KindReturned)
                continue;
            // The first argument is true for a return and false for a deposit taken. Columns 1 to
            // 3 follow as typed: amount, number and quantity.
            commands << Protocol::Commands::Deposits::BuildDepositCommand(kind == KindReturned, Deposits->Cells(1, row),
                Deposits->Cells(2, row), Deposits->Cells(3, row), session.OutputCodePage());
        }
        // Covers the whole batch at once. After this point rows go out one by one in grid order,
        // and an exception on the second leaves the first already sent.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TDepositsView::ArrangeControls()
{
    // The drop-down sits over a cell, and the grid is about to move or change size beneath it.
    FKinds->Hide();
    LayOutButtons({ ButtonSend });
    HintLabel->setGeometry(Margin, 22, width() - 2 * Margin, HintLabel->height());
    StretchDownTo(Deposits, 40, ButtonSend->y());
    // Needs the grid's new width, so it comes after StretchDownTo.
    FitColumn(Deposits, 1, 120);
}

// ---- TAdvanceView ----

TAdvanceView::TAdvanceView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Zaliczka")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , Action(AddCombo(QStringLiteral("Action"),
          { QStringLiteral(TRANSLATABLE("Zaliczka")), QStringLiteral(TRANSLATABLE("Rozliczenie zaliczki")),
              QStringLiteral(TRANSLATABLE("STORNO zaliczki")),
              QStringLiteral(TRANSLATABLE("STORNO rozliczenia zaliczki")) },
          Protocol::Commands::Advance::ActionAdvance))
    , ArticleNameLabel(AddLabel(QStringLiteral("ArticleNameLabel"), QStringLiteral(TRANSLATABLE("Opis"))))
    , ArticleName(AddEdit(QStringLiteral("ArticleName"), QString()))
    , TaxRateLabel(AddLabel(QStringLiteral("TaxRateLabel"), QStringLiteral(TRANSLATABLE("Stawka VAT"))))
    , TaxRate(AddEdit(QStringLiteral("TaxRate"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), QStringLiteral(TRANSLATABLE("Wartość"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , ExtraChargeLabel(AddLabel(QStringLiteral("ExtraChargeLabel"), QStringLiteral(TRANSLATABLE("Do dopłaty"))))
    , ExtraCharge(AddEdit(QStringLiteral("ExtraCharge"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TAdvanceView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// The list index is the action code handed to the builder, so the order of the entries in the
// constructor is part of the command. The other fields go as text, with no check in this form.
void TAdvanceView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        Device().ExecuteChecked(Protocol::Commands::Advance::BuildAdvanceCommand(Action->currentIndex(),
            ArticleName->text(), TaxRate->text(), Amount->text(), ExtraCharge->text(), Device().OutputCodePage()));
    });
}

void TAdvanceView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Action, ArticleName }, { ActionLabel, ArticleNameLabel });
    LayOutRow(64, { TaxRate, Amount, ExtraCharge }, { TaxRateLabel, AmountLabel, ExtraChargeLabel });
}
