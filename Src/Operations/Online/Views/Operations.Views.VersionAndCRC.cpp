/*
 * Lets the user pick a number of seconds on a slider and either has the device display its version
 * for that time or reads the version lines into a memo. The label above the slider repeats the
 * chosen number and is rebuilt by IntervalChange after a slider move, a language change or a state
 * load. Both buttons take the slider's value first and then talk to the device session inside a
 * busy run.
 */
#include "Operations.Views.VersionAndCRC.h"

#include "App.ExceptionGuard.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.KWZ.h"
#include "Protocol.Translation.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace KWZ = Protocol::Commands::KWZ;
using App::ExceptionGuard::Slot;

TVersionAndCRCView::TVersionAndCRCView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wersja i suma kontrolna (wyświetlanie / odczyt)")))
    , IntervalLabel(AddLabel(QStringLiteral("IntervalLabel"), QString()))
    , Interval(new QSlider(Qt::Horizontal, this))
    , InfoLabel(AddLabel(QStringLiteral("InfoLabel"), QStringLiteral(TRANSLATABLE("Odczytane informacje"))))
    , Info(AddMemo(QStringLiteral("Info")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyświetl")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // A track bar of seconds.
    Interval->setObjectName(QStringLiteral("Interval"));
    Interval->setRange(5, 60);
    // Set before valueChanged is connected, so this does not fill the label; the direct
    // IntervalChange call below does.
    Interval->setValue(10);
    Interval->setTickPosition(QSlider::TicksBelow);
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(Interval, &QSlider::valueChanged, this, Slot([this] { IntervalChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The label holds a number, so the dictionary cannot turn it back.
    UI::Language::AddLanguageListener(this, [this] { IntervalChange(); });
    IntervalChange();
    ArrangeControls();
}

void TVersionAndCRCView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Runs after the base class has finished, so the label agrees with the slider whatever the
    // loading changed.
    IntervalChange();
}

void TVersionAndCRCView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TVersionAndCRCView::IntervalChange()
{
    IntervalLabel->setText(Common::Format(
        Translate(TRANSLATABLE("Czas wyświetlania informacji na wyświetlaczu: %d s")), Interval->value()));
}

void TVersionAndCRCView::ButtonSendClick()
{
    const int seconds = Interval->value();
    Operations::Views::Busy::RunBusyDisabling(
        ButtonSend, [&] { Device().ExecuteChecked(KWZ::BuildShowVersionCommand(seconds)); });
}

void TVersionAndCRCView::ButtonReadClick()
{
    const int seconds = Interval->value();
    // Filled inside the busy run and shown after it succeeds; on failure the method returns before
    // it touches the memo.
    QStringList lines;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            lines = KWZ::ParseVersionAndCRC(
                session.SendAndReceive(KWZ::BuildReadVersionCommand(seconds), true, true), session.InputCodePage());
        }))
        return;
    Operations::Views::State::SetMemoLines(Info, Protocol::Translation::TranslateLines(lines));
}

void TVersionAndCRCView::ArrangeControls()
{
    // The buttons are placed first because the memo is stretched down to the top of ButtonRead.
    LayOutButtons({ ButtonSend, ButtonRead });
    const int full = qMax(0, width() - 2 * Margin);
    IntervalLabel->setGeometry(Margin, 24, full, IntervalLabel->height());
    // The slider takes 41 to 69, which leaves 7 pixels before the label at 76.
    Interval->setGeometry(Margin, 41, full, 28);
    InfoLabel->setGeometry(Margin, 76, full, InfoLabel->height());
    StretchDownTo(Info, 93, ButtonRead->y());
}
