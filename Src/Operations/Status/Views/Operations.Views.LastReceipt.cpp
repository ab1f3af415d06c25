/*
 * Shows the data of the printer's last receipt on five text tabs. The two version lists and the
 * EFT check box are the parameters of a read: ButtonReadClick takes them, lets
 * LastReceipt::ReadLastReceipt collect the result in one TLastReceiptRead, and fills the memos
 * only afterwards. Copying works on the text the tabs hold, so it needs no device and is unlocked
 * by the first successful read.
 */
#include "Operations.Views.LastReceipt.h"

#include "App.ExceptionGuard.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.LastReceipt.h"
#include "Translation.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using App::ExceptionGuard::Slot;
namespace LastReceipt = Protocol::Commands::LastReceipt;

namespace {

// Adds a read-only memo as the next tab, so the order of the calls is the order of the tabs. The
// tab widget becomes the owner and deletes the memo.
QPlainTextEdit* Page(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* memo = new QPlainTextEdit(tabs);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tabs->addTab(memo, caption);
    return memo;
}

} // namespace

// Page puts each memo into Receipt, so Receipt has to be initialised before the memos. C++
// initialises members in the order the class declares them, whatever the order here, so the
// declarations must keep Receipt first. The list entries are bound to their places too: the index
// of the chosen one is passed to the read, and an entry inserted in the middle would shift the
// numbers of those after it.
TLastReceiptView::TLastReceiptView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Dane ostatniego paragonu")))
    , SummaryVersionLabel(
          AddLabel(QStringLiteral("SummaryVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja podsumowania"))))
    , SummaryVersion(AddCombo(QStringLiteral("SummaryVersion"),
          { QStringLiteral(TRANSLATABLE("Podsumowanie standardowe")),
              QStringLiteral(TRANSLATABLE("Podsumowanie z płatnościami mobilnymi")),
              QStringLiteral(TRANSLATABLE("Podsumowanie z płatnościami mobilnymi i NIPem nabywcy")),
              QStringLiteral(TRANSLATABLE("Podsumowanie apteczne z płatnościami mobilnymi i NIPem nabywcy")),
              QStringLiteral(TRANSLATABLE("Podsumowanie z danymi wyświetlania paragonu")) },
          0))
    , LineVersionLabel(AddLabel(QStringLiteral("LineVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja pozycji"))))
    , LineVersion(AddCombo(QStringLiteral("LineVersion"),
          { QStringLiteral(TRANSLATABLE("Pozycje bez podsum do rabatów")),
              QStringLiteral(TRANSLATABLE("Pozycje oraz podsumy do rabatów")),
              QStringLiteral(TRANSLATABLE("Pozycje oraz podsumy do rabatów - wersja apteczna")) },
          0))
    , Receipt(new QTabWidget(this))
    , SummaryMemo(Page(Receipt, "SummaryMemo", QStringLiteral(TRANSLATABLE("Podsumowanie"))))
    , LinesMemo(Page(Receipt, "LinesMemo", QStringLiteral(TRANSLATABLE("Pozycje"))))
    , DepositsMemo(Page(Receipt, "DepositsMemo", QStringLiteral(TRANSLATABLE("Kaucje"))))
    , PaymentFormsMemo(Page(Receipt, "PaymentFormsMemo", QStringLiteral(TRANSLATABLE("Formy płatności"))))
    , EFTMemo(Page(Receipt, "EFTMemo", QStringLiteral("EFT")))
    , SkipEFTCheck(AddCheck(QStringLiteral("SkipEFTCheck"), QStringLiteral(TRANSLATABLE("Pomiń dane EFT"))))
    , ButtonCopy(AddButton(
          QStringLiteral("ButtonCopy"), QStringLiteral(TRANSLATABLE("Kopiuj")), QStringLiteral("fiscalprintercopy")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    Receipt->setObjectName(QStringLiteral("Receipt"));
    SkipEFTCheck->setChecked(true);
    // There is nothing to copy until a read has filled the memos.
    ButtonCopy->setEnabled(false);
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(ButtonCopy, &QPushButton::clicked, this, Slot([this] { ButtonCopyClick(); }));
    ArrangeControls();
}

// ButtonCopy is left out because it depends on the text shown, not on whether the device can be
// used.
void TLastReceiptView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TLastReceiptView::ButtonReadClick()
{
    const int summaryVersion = SummaryVersion->currentIndex();
    const int lineVersion = LineVersion->currentIndex();
    const bool skipEFT = SkipEFTCheck->isChecked();
    TLastReceiptRead read;
    // When the run reports failure the method ends here: the tabs keep the text of an earlier read
    // and ButtonCopy keeps its state.
    if (!Operations::Views::Busy::RunBusyDisabling(
            ButtonRead, [&] { read = LastReceipt::ReadLastReceipt(Device(), summaryVersion, lineVersion, skipEFT); }))
        return;
    using Operations::Views::State::SetMemoLines;
    SetMemoLines(SummaryMemo, read.Summary);
    SetMemoLines(LinesMemo, read.Items);
    SetMemoLines(DepositsMemo, read.Deposits);
    SetMemoLines(PaymentFormsMemo, read.PaymentForms);
    SetMemoLines(EFTMemo, read.EFT);
    // Each read brings the summary to the front, whichever tab was open before.
    Receipt->setCurrentIndex(0);
    ButtonCopy->setEnabled(true);
}

void TLastReceiptView::ButtonCopyClick()
{
    // The cast gives null when there is no current page or it is not a memo, and then the
    // clipboard stays as it was.
    const auto* memo = qobject_cast<const QPlainTextEdit*>(Receipt->currentWidget());
    if (!memo)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Operations::Views::State::MemoText(memo));
}

void TLastReceiptView::ArrangeControls()
{
    LayOutRow(24, { SummaryVersion, LineVersion }, { SummaryVersionLabel, LineVersionLabel });
    LayOutButtons({ ButtonRead, ButtonCopy });
    // The buttons must be laid out first, since the check box takes its place from them. It is
    // centred on the height of ButtonRead and keeps one Margin to the left edge and one to
    // ButtonCopy: with ButtonCopy at 200 and a Margin of 4 it is 192 wide.
    SkipEFTCheck->setGeometry(Margin, ButtonRead->y() + (ButtonRead->height() - SkipEFTCheck->height()) / 2,
        qMax(0, ButtonCopy->x() - 2 * Margin), SkipEFTCheck->height());
    const int top = SummaryVersion->y() + SummaryVersion->height() + 8;
    StretchDownTo(Receipt, top, ButtonRead->y());
}
