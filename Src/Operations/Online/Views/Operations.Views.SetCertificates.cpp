/*
 * Lets the user edit certificate text in a memo and sends it to the printer as one checked
 * command, with a date and time if the box is ticked. One test of the memo's text decides whether
 * it counts as secret, and both saving and sending ask it: saving then leaves the text out,
 * sending then registers it with the session for the length of the command. The memo's lines are
 * saved and loaded by a helper apart from the base class's own state, so the order of steps in
 * SaveState matters.
 */
#include "Operations.Views.SetCertificates.h"

#include "App.ExceptionGuard.h"
#include "Common.Conversions.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.MemoLines.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

constexpr int DataButtonSize = 40;
// SaveState and LoadState have to use the same key and prefix, and lines saved earlier are found
// under these names alone.
const QString DataLineCountKey = QStringLiteral("Dane_Linie");
const QString DataLinePrefix = QStringLiteral("Dane_");

// Builds a fully set up selector in one expression, so that the constant member can be initialised
// in the constructor's list. It starts at the current moment.
TDateTimeSelector* NewDateAndTime(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QStringLiteral("DateAndTime"));
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
    selector->resize(180, 24);
    return selector;
}

} // namespace

TSetCertificatesView::TSetCertificatesView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie certyfikatów")))
    , SendDateAndTime(AddCheck(QStringLiteral("SendDateAndTime"), QStringLiteral(TRANSLATABLE("Wyślij datę i czas"))))
    , DateAndTime(NewDateAndTime(this))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Dane certyfikatów"))))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , CopyButton(AddButton(QStringLiteral("CopyButton"), QString(), QStringLiteral("fiscalprintercopy")))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    // ArrangeControls puts the selector 200 pixels right of the box's left edge, so a width of 190
    // leaves a gap of 10 between them.
    SendDateAndTime->resize(190, SendDateAndTime->height());
    for (QPushButton* button : { ClearButton, CopyButton }) {
        // These two stand above the memo, where ArrangeControls puts them, and not in the bottom
        // row with ButtonSend.
        button->setProperty("AnchorBottom", false);
        button->resize(DataButtonSize, DataButtonSize);
    }
    ClearButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Wyczyść dane"))));
    CopyButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Kopiuj do schowka"))));
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(SendDateAndTime, &QCheckBox::toggled, this, Slot([this] { SendDateAndTimeClick(); }));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, Slot([this] { CopyButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // No toggled signal has arrived yet, so the selector is matched to the box by hand.
    SendDateAndTimeClick();
}

// Qt returns the memo's lines separated by a bare LF, which is replaced here. Two lines "a" and
// "b" give "a", CR LF, "b", with nothing added after the last one.
QString TSetCertificatesView::DataText() const
{
    QString text = Data->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Tested on the current text at each call and not remembered, so the answer follows edits,
// clearing and loading.
bool TSetCertificatesView::DataIsSecret() const
{
    return Protocol::Commands::Online::HoldsPrivateKey(Data->toPlainText());
}

void TSetCertificatesView::SaveState()
{
    // Lines of a longer memo saved before must not come back.
    EraseSavedState();
    // Comes after the erase, which would otherwise take the fresh entries with it.
    TDedicatedViewBase::SaveState();
    // Returning here skips SaveMemoLines, so secret lines are not written under the view's own
    // keys. In a snapshot the lines under the memo's component key are forgotten as well, which
    // has to follow the base class's saving.
    if (DataIsSecret()) {
        if (InSnapshot())
            Operations::Views::State::ForgetLines(
                StateStore(), StateSection(), Operations::Views::State::ComponentKey(this, Data));
        return;
    }
    Operations::Views::MemoLines::SaveMemoLines(*this, *Data, DataLineCountKey, DataLinePrefix);
}

void TSetCertificatesView::LoadState()
{
    TDedicatedViewBase::LoadState();
    Operations::Views::MemoLines::LoadMemoLines(*this, *Data, DataLineCountKey, DataLinePrefix);
}

void TSetCertificatesView::AfterLoadState()
{
    // toggled is emitted on a change of the box; a loaded value equal to the current one brings no
    // signal, hence the explicit call after loading.
    TDedicatedViewBase::AfterLoadState();
    SendDateAndTimeClick();
}

void TSetCertificatesView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TSetCertificatesView::SendDateAndTimeClick()
{
    DateAndTime->setEnabled(SendDateAndTime->isChecked());
}

void TSetCertificatesView::ClearButtonClick()
{
    Data->clear();
}

// Unlike DataText, the copied text ends its last line too: "a" and "b" give "a", CR LF, "b", CR
// LF.
void TSetCertificatesView::CopyButtonClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Operations::Views::State::MemoText(Data));
}

void TSetCertificatesView::ButtonSendClick()
{
    const QString data = DataText();
    const bool withDate = SendDateAndTime->isChecked();
    const TDateTime moment = DateAndTime->DateTime();
    const bool secret = DataIsSecret();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The scope has to exist before the command is executed and lives until the action ends,
        // also when ExecuteChecked throws. It gets the same text the command is built from; data
        // that are not secret pass an empty list.
        const TDeviceSession::TSecretScope scope(session, secret ? QStringList { data } : QStringList());
        session.ExecuteChecked(
            Protocol::Commands::Online::BuildSetCertificatesCommand(data, withDate, moment, session.OutputCodePage()));
    });
}

void TSetCertificatesView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    SendDateAndTime->move(Margin, 26);
    // Beside the box, as far right of its left edge as the design has it.
    DateAndTime->move(SendDateAndTime->x() + 200, SendDateAndTime->y() - 2);
    // Works from the right edge inwards: ClearButton's place is derived from CopyButton's, so
    // CopyButton is moved first.
    const int right = width() - Margin;
    CopyButton->move(right - CopyButton->width(), 52);
    ClearButton->move(CopyButton->x() - Margin - ClearButton->width(), 52);
    // With the buttons 40 high at 52 this is 92; the label ends there and the memo starts one
    // Margin lower. The memo stretches down to ButtonSend, which is why LayOutButtons runs at the
    // top.
    const int bottom = CopyButton->y() + CopyButton->height();
    DataLabel->move(Margin, bottom - DataLabel->height());
    WidenToText(DataLabel);
    StretchDownTo(Data, bottom + Margin, ButtonSend->y());
}
