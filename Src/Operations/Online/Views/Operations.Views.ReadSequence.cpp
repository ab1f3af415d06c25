/*
 * Shows the bytes the printer sent as readable notation in a read-only memo. The end type picks
 * one of two edits, a byte count or an end sequence, and ButtonReadClick passes the matching limit
 * to the session. The bytes read come back through EncodeSequence into the memo, which Activate
 * also fills with the session's last received sequence. EndTypeChange has to run whenever the
 * combo's index may have changed without a user's choice.
 */
#include "Operations.Views.ReadSequence.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.RawSequences.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"
#include "UI.MonospacedFont.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

constexpr int ReadSequenceToolSize = 40;
constexpr int EndEditWidth = 110;

// The size is set on a local QFont copy, so each caller gets its own: 17 pixels for the memo, 13
// for the end sequence edit.
QFont ReadSequenceFont(int pixelSize)
{
    QFont font = UI::MonospacedFont::Font();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TReadSequenceView::TReadSequenceView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Sekwencja odebrana")))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , CopyButton(AddButton(QStringLiteral("CopyButton"), QString(), QStringLiteral("fiscalprintercopy")))
    , Sequence(AddMemo(QStringLiteral("Sequence")))
    , EndType(AddCombo(QStringLiteral("EndType"),
          { QStringLiteral(TRANSLATABLE("Ilość bajtów, po odebraniu których odczyt jest kończony")),
              QStringLiteral(TRANSLATABLE("Znak, po odebraniu którego odczyt jest kończony")) },
          1))
    , Count(AddEdit(QStringLiteral("Count"), QStringLiteral("256")))
    , EndChar(AddEdit(QStringLiteral("EndChar"), QStringLiteral("<ESC>\\")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    ClearButton->setToolTip(QStringLiteral(TRANSLATABLE("Wyczyść sekwencję")));
    CopyButton->setToolTip(QStringLiteral(TRANSLATABLE("Skopiuj sekwencję do schowka")));
    for (QPushButton* tool : { ClearButton, CopyButton }) {
        // ArrangeControls places these two at the top itself; they are not among the buttons it
        // hands to LayOutButtons.
        tool->setProperty("AnchorBottom", false);
        tool->resize(ReadSequenceToolSize, ReadSequenceToolSize);
    }
    Sequence->setReadOnly(true);
    Sequence->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Sequence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Sequence->setFont(ReadSequenceFont(17));
    EndChar->setFont(ReadSequenceFont(13));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, Slot([this] { CopyButtonClick(); }));
    connect(EndType, &QComboBox::activated, this, Slot([this] { EndTypeChange(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // QComboBox::activated fires on a user's choice alone, so the edit that matches the initial
    // index has to be shown here.
    EndTypeChange();
}

bool TReadSequenceView::Recordable(QString& reason) const
{
    reason = Translate(TRANSLATABLE("Ta operacja tylko odczytuje dane, które przysłało urządzenie, i nie wysyła "
                                    "żadnej komendy — nie można jej nagrać."));
    return false;
}

void TReadSequenceView::SetActionsEnabled(bool enabled)
{
    // Clear and Copy work on the memo's text alone and stay usable without the session.
    ButtonRead->setEnabled(enabled);
}

void TReadSequenceView::AfterLoadState()
{
    TOperationView::AfterLoadState();
    // Loading may set the combo's index in code, which emits no activated signal, so the edits are
    // matched to it again.
    EndTypeChange();
}

void TReadSequenceView::Activate()
{
    if (!Session())
        return;
    const QByteArray last = Session()->LastReceivedSequence();
    // With nothing received yet, the memo keeps the text it already has.
    if (!last.isEmpty())
        Sequence->setPlainText(Protocol::SequenceCodec::EncodeSequence(last));
}

void TReadSequenceView::EndTypeChange()
{
    const bool byCount = EndType->currentIndex() == 0;
    Count->setVisible(byCount);
    Count->setEnabled(byCount);
    EndChar->setVisible(!byCount);
    EndChar->setEnabled(!byCount);
}

void TReadSequenceView::ClearButtonClick()
{
    Sequence->clear();
}

void TReadSequenceView::CopyButtonClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Sequence->toPlainText());
}

void TReadSequenceView::ButtonReadClick()
{
    namespace Raw = Protocol::Commands::RawSequences;
    QByteArray read;
    // The bytes are collected in a local first and shown after a run that reports success, so a
    // failed read leaves the earlier text in the memo.
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        // Both limits are always passed: an end sequence goes with the largest count, and a count
        // goes with an empty end sequence. The test matches EndTypeChange, so the edit being read
        // is the visible one.
        if (EndType->currentIndex() != 0)
            read = session.ReadRawSequence(Raw::MaxReadCount, Protocol::SequenceCodec::DecodeSequence(EndChar->text()));
        else
            read = session.ReadRawSequence(Raw::ReadCount(Count->text()), QByteArray());
    });
    if (ran)
        Sequence->setPlainText(Protocol::SequenceCodec::EncodeSequence(read));
}

void TReadSequenceView::ArrangeControls()
{
    constexpr int Left = 8;
    constexpr int ToolsTop = 20;
    // Placed from the right edge inwards: Copy first, since Clear takes its position from it.
    CopyButton->move(width() - Left - CopyButton->width(), ToolsTop);
    ClearButton->move(CopyButton->x() - Margin - ClearButton->width(), ToolsTop);
    const int endTop = height() - 76;
    // In a view 500 wide the combo gets 500 - 24 - 110 = 366 pixels and ends at 374; the edits
    // start at 382, which leaves a gap of 8.
    EndType->setGeometry(Left, endTop, qMax(0, width() - 24 - EndEditWidth), EndType->height());
    // Both edits take the same place, as EndTypeChange shows one at a time.
    for (QLineEdit* edit : { Count, EndChar })
        edit->setGeometry(width() - 8 - EndEditWidth, endTop, EndEditWidth, edit->height());
    const int sequenceTop = ClearButton->y() + ClearButton->height() + Margin;
    // The qMax calls keep a very small window from giving a negative size.
    Sequence->setGeometry(Left, sequenceTop, qMax(0, width() - 2 * Left), qMax(0, endTop - 8 - sequenceTop));
    LayOutButtons({ ButtonRead });
}
