/*
 * Has the device produce new public keys, after a confirmation, and shows them as text that can be
 * copied or cleared. ButtonReadClick asks first, then sends the request under a special read
 * time-out and parses the answer, and fills the memo only if the whole run succeeded. The memo is
 * the one place the keys are held, so copying and clearing work directly on it.
 */
#include "Operations.Views.ReadPublicKeys.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Communication.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

constexpr int KeysButtonSize = 40;

// The link's read time-out for the life of the scope, the former one back
// whatever happens.
class TLinkTimeout
{
public:
    // The former time-out is read in the initializer list, before the body replaces it.
    TLinkTimeout(TCommunication& link, int timeoutMs)
        : FLink(link)
        , FFormer(link.Timeout())
    {
        FLink.SetTimeout(timeoutMs);
    }
    ~TLinkTimeout() { FLink.SetTimeout(FFormer); }
    // A copy would put the former time-out back a second time, possibly in the middle of another
    // scope.
    TLinkTimeout(const TLinkTimeout&) = delete;
    TLinkTimeout& operator=(const TLinkTimeout&) = delete;

private:
    // Held by reference, so the link must outlive the scope.
    TCommunication& FLink;
    const int FFormer;
};

} // namespace

TReadPublicKeysView::TReadPublicKeysView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Odczyt kluczy publicznych z TPM")))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Odczytane klucze"))))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , CopyButton(AddButton(QStringLiteral("CopyButton"), QString(), QStringLiteral("fiscalprintercopy")))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    for (QPushButton* button : { ClearButton, CopyButton }) {
        button->setProperty("AnchorBottom", false);
        button->resize(KeysButtonSize, KeysButtonSize);
    }
    ClearButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Wyczyść"))));
    CopyButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Kopiuj do schowka"))));
    // The user cannot type here, so the text changes only through a read or a clear.
    Data->setReadOnly(true);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, Slot([this] { CopyButtonClick(); }));
}

// Refuses in every case and hands the translated explanation back through reason.
bool TReadPublicKeysView::Recordable(QString& reason) const
{
    reason = Translate(
        TRANSLATABLE("Ta operacja generuje nowe klucze w TPM i wymaga potwierdzenia — nie można jej nagrać."));
    return false;
}

void TReadPublicKeysView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TReadPublicKeysView::ButtonReadClick()
{
    // The question comes before any contact with the device, because the request itself makes the
    // earlier keys unusable. A refusal leaves the memo as it was.
    if (!TDialog::Confirmed(QStringLiteral(TRANSLATABLE("Ta operacja spowoduje wygenerowanie nowych kluczy\r\n"
                                                        "kryptograficznych, czego skutkiem będzie brak\r\n"
                                                        "możliwości wykorzystania wcześniej wygenerowanych\r\n"
                                                        "i przekazanych kluczy.\r\n"
                                                        "\r\n"
                                                        "Czy na pewno chcesz kontynuować?")),
            false))
        return;
    // Lives outside the busy run so that the result can be shown after it has finished.
    QString keys;
    const bool read = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        QByteArray answer;
        {
            // The inner block limits the long wait to this one exchange: the former time-out is
            // back before the answer is parsed, and also if the exchange throws.
            const TLinkTimeout timeout(session.Communication(), KeyGenerationTimeoutMs);
            answer = session.SendAndReceive(Protocol::Commands::Online::PublicKeysRequest, true, false);
        }
        keys = Protocol::Commands::Online::ParsePublicKeys(answer, session.InputCodePage());
    });
    // After a failed run keys may be empty, and setting it would wipe the keys from an earlier
    // read.
    if (read)
        Data->setPlainText(keys);
}

void TReadPublicKeysView::ClearButtonClick()
{
    Data->clear();
}

void TReadPublicKeysView::CopyButtonClick()
{
    // Without a clipboard object the click does nothing.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Operations::Views::State::MemoText(Data));
}

void TReadPublicKeysView::ArrangeControls()
{
    // Placed first, since the memo below is stretched down to the top of ButtonRead.
    LayOutButtons({ ButtonRead });
    // The small buttons stand at the top right, the label on their bottom
    // line; they may have grown to fit their images.
    const int right = width() - Margin;
    // Laid out from the right edge inwards: ClearButton takes its place from CopyButton, so the
    // order matters.
    CopyButton->move(right - CopyButton->width(), 20);
    ClearButton->move(CopyButton->x() - Margin - ClearButton->width(), 20);
    const int bottom = CopyButton->y() + CopyButton->height();
    DataLabel->move(Margin, bottom - DataLabel->height());
    WidenToText(DataLabel);
    StretchDownTo(Data, bottom + Margin, ButtonRead->y());
}
