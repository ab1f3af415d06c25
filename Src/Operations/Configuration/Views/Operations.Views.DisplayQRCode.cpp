/*
 * Sends a clock choice, three text lines and the data of a QR code to the device as one command.
 * The fields are read when the button is clicked, and the command is built with the session's
 * output code page before it is run.
 */
#include "Operations.Views.DisplayQRCode.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.CharSets.h"
#include "Protocol.Commands.GraphicDisplay.h"
#include "Translation.h"
#include "UI.InputFilters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// The three text lines get their limit when the edit is made, the code data through its character
// filter.
constexpr int LineLength = 70;
constexpr int CodeLength = 512;

} // namespace

// The index of ClockMode goes into the command unchanged, so the order of its entries carries
// meaning: 0 shows the clock and 1 does not.
TDisplayQRCodeView::TDisplayQRCodeView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wyświetlenie zegara, trzech linii tekstu i kodu QR")))
    , ClockModeLabel(AddLabel(QStringLiteral("ClockModeLabel"), QStringLiteral(TRANSLATABLE("Zegar"))))
    , ClockMode(AddCombo(QStringLiteral("ClockMode"),
          { QStringLiteral(TRANSLATABLE("Wyświetlaj zegar")), QStringLiteral(TRANSLATABLE("Nie wyświetlaj zegara")) },
          0))
    , Line1TextLabel(
          AddLabel(QStringLiteral("Line1TextLabel"), QStringLiteral(TRANSLATABLE("Tekst do wyświetlenia w linii 1"))))
    , Line1Text(AddEdit(QStringLiteral("Line1Text"), QString(), LineLength))
    , Line2TextLabel(
          AddLabel(QStringLiteral("Line2TextLabel"), QStringLiteral(TRANSLATABLE("Tekst do wyświetlenia w linii 2"))))
    , Line2Text(AddEdit(QStringLiteral("Line2Text"), QString(), LineLength))
    , Line3TextLabel(
          AddLabel(QStringLiteral("Line3TextLabel"), QStringLiteral(TRANSLATABLE("Tekst do wyświetlenia w linii 3"))))
    , Line3Text(AddEdit(QStringLiteral("Line3Text"), QString(), LineLength))
    , CodeTextLabel(AddLabel(QStringLiteral("CodeTextLabel"), QStringLiteral(TRANSLATABLE("Dane kodu QR"))))
    , CodeText(AddEdit(QStringLiteral("CodeText"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    resize(DesignWidth, 300);
    // CodeText was created without a length, so CodeLength reaches it through this rule, together
    // with the check for printable characters.
    UI::InputFilters::AttachCharFilter(CodeText, Protocol::CharSets::PrintableRule(CodeLength));
    CodeText->setToolTip(QString::fromUtf8(UI::InputFilters::QRCodeInputHint));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TDisplayQRCodeView::ButtonSendClick()
{
    TDeviceSession& session = Device();
    // The code page is asked for at each click, so the command follows the session's current
    // setting and not the one from when the view was made.
    const QByteArray command = Protocol::Commands::GraphicDisplay::BuildQRCodeCommand(ClockMode->currentIndex(),
        Line1Text->text(), Line2Text->text(), Line3Text->text(), CodeText->text(), session.OutputCodePage());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { session.ExecuteChecked(command); });
}

void TDisplayQRCodeView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TDisplayQRCodeView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The five rows start at 22, 66, 110, 154 and 198.
    int top = 22;
    // The first pair names its type so that the compiler can deduce the type of the whole list;
    // the other pairs then convert to it.
    for (const auto& [control, label] :
        { std::pair<QWidget*, QWidget*> { ClockMode, ClockModeLabel }, { Line1Text, Line1TextLabel },
            { Line2Text, Line2TextLabel }, { Line3Text, Line3TextLabel }, { CodeText, CodeTextLabel } }) {
        LayOutRow(top, { control }, { label });
        top += 44;
    }
}
