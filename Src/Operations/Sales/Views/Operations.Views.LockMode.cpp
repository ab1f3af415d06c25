/*
 * Edits the two texts and the on/off choice of the printer's lock mode and sends them in a single
 * command. Memo text has three forms here: LF between lines in the widget, CR LF for the command,
 * and an encoded single line in the settings. Saving and loading pass through the same conversions
 * in opposite order, so each pair of functions must be changed together.
 */
#include "Operations.Views.LockMode.h"

#include "App.ExceptionGuard.h"
#include "Common.EdgeBlanks.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.LockMode.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

const QString MainTextKey = QStringLiteral("TekstGlowny");
const QString InfoTextKey = QStringLiteral("TekstInfo");

} // namespace

namespace Operations::Views::LockMode {

// The memo separates its lines with LF, so "a" and "b" on two lines become "a", CR LF, "b"; an
// empty memo gives an empty text.
QString MemoLinesText(const QPlainTextEdit* memo)
{
    return memo->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

void SetMemoLinesText(QPlainTextEdit* memo, const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(plain);
}

// Edge blanks are escaped last, on the finished line, so DecodeStoredText has to undo them first.
QString EncodeStoredText(const QString& text)
{
    return Common::EdgeBlanks::Escape(State::EncodeReadableLine(text));
}

QString DecodeStoredText(const QString& value)
{
    return State::DecodeReadableLine(Common::EdgeBlanks::Unescape(value));
}

} // namespace Operations::Views::LockMode

TLockModeView::TLockModeView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Tryb blokady")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QString::fromUtf8(TRANSLATABLE("Akcja"))))
    , Action(AddCombo(QStringLiteral("Action"),
          { QString::fromUtf8(TRANSLATABLE("Wyłączenie trybu blokady")),
              QString::fromUtf8(TRANSLATABLE("Włączenie trybu blokady")) },
          1))
    , MainTextLabel(AddLabel(QStringLiteral("MainTextLabel"), QString::fromUtf8(TRANSLATABLE("Tekst główny"))))
    , MainText(AddMemo(QStringLiteral("MainText")))
    , InfoTextLabel(AddLabel(QStringLiteral("InfoTextLabel"), QString::fromUtf8(TRANSLATABLE("Tekst informacyjny"))))
    , InfoText(AddMemo(QStringLiteral("InfoText")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    for (QPlainTextEdit* memo : { MainText, InfoText }) {
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TLockModeView::SaveState()
{
    using namespace Operations::Views::LockMode;
    TSalesView::SaveState();
    StateStore().WriteString(StateSection(), MainTextKey, EncodeStoredText(MemoLinesText(MainText)));
    StateStore().WriteString(StateSection(), InfoTextKey, EncodeStoredText(MemoLinesText(InfoText)));
}

// A missing key reads as an empty text, so the memo is then cleared.
void TLockModeView::LoadState()
{
    using namespace Operations::Views::LockMode;
    TSalesView::LoadState();
    SetMemoLinesText(MainText, DecodeStoredText(StateStore().ReadString(StateSection(), MainTextKey, QString())));
    SetMemoLinesText(InfoText, DecodeStoredText(StateStore().ReadString(StateSection(), InfoTextKey, QString())));
}

void TLockModeView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        using Operations::Views::LockMode::MemoLinesText;
        TDeviceSession& session = Device();
        // The list position itself goes into the command, 0 for off and 1 for on, so the order of
        // the entries in the constructor must stay.
        session.ExecuteChecked(Protocol::Commands::LockMode::BuildLockModeCommand(
            Action->currentIndex(), MemoLinesText(MainText), MemoLinesText(InfoText), session.OutputCodePage()));
    });
}

void TLockModeView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Action }, { ActionLabel });
    const int memoTop = 80;
    // Shares the height above the button between both memos, less 8 for the gap, 17 for the second
    // label and 4 above it. With the button at 400 each memo gets 291 / 2 = 145: the first spans
    // 80 to 225, the second 246 to 391. The floor of 20 keeps the height positive in a very low
    // view.
    const int memoHeight = qMax(20, (ButtonSend->y() - 8 - memoTop - 17 - 4) / 2);
    MainTextLabel->setGeometry(Margin, 62, width() - 2 * Margin, MainTextLabel->height());
    MainText->setGeometry(Margin, memoTop, width() - 2 * Margin, memoHeight);
    InfoTextLabel->setGeometry(Margin, memoTop + memoHeight + 4, width() - 2 * Margin, InfoTextLabel->height());
    InfoText->setGeometry(Margin, memoTop + memoHeight + 21, width() - 2 * Margin, memoHeight);
}
