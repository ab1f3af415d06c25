/*
 * Edits a header text and exchanges it with the printer for the chosen language and fiscal flag.
 * Sending builds a command from the editor's formatted text; reading asks for the header of the
 * same language and flag and replaces the editor's content with the answer. Text goes out in the
 * session's output code page and comes back through its input code page.
 */
#include "Operations.Views.TextHeader.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.TextHeader.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace TextHeader = Protocol::Commands::TextHeader;
using App::ExceptionGuard::Slot;

namespace {

// The Qt parent owns the widget, so nothing is deleted by hand. EditorHost has to stay declared
// before FEditor in the class, because the editor is created inside it.
QWidget* AddHeaderHost(QWidget* parent, const QString& name)
{
    auto* host = new QWidget(parent);
    host->setObjectName(name);
    return host;
}

TPrintTextEditorFrame* AddHeaderEditor(QWidget* host, const QString& name)
{
    auto* editor = new TPrintTextEditorFrame(host);
    editor->setObjectName(name);
    return editor;
}

} // namespace

// The position of a language in the list is the number given to the command builders, so
// reordering the entries would address another language.
TTextHeaderView::TTextHeaderView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie nagłówka")))
    , LanguageLabel(AddLabel(QStringLiteral("LanguageLabel"), QStringLiteral(TRANSLATABLE("Język nagłówka"))))
    , Language(AddCombo(QStringLiteral("Language"),
          { QStringLiteral(TRANSLATABLE("Angielski")), QStringLiteral(TRANSLATABLE("Kosowski")),
              QStringLiteral(TRANSLATABLE("Serbski")), QStringLiteral(TRANSLATABLE("Polski")) },
          TextHeader::PolishLanguage))
    , IsFiscal(AddCheck(QStringLiteral("IsFiscal"), QStringLiteral(TRANSLATABLE("Fiskalny"))))
    , EditorHost(AddHeaderHost(this, QStringLiteral("EditorHost")))
    , FEditor(AddHeaderEditor(EditorHost, QStringLiteral("FEditor")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 360);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

// The detector is made from the session of this moment, so it is renewed at each call, before the
// editor's own actions are switched.
void TTextHeaderView::SetActionsEnabled(bool enabled)
{
    TDedicatedViewBase::SetActionsEnabled(enabled);
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
    // The editor's printer detection needs the link too.
    FEditor->SetPrinterTypeDetector(Operations::Views::PrinterTypeDetector(Session()));
    FEditor->SetActionsEnabled(enabled);
}

void TTextHeaderView::ButtonSendClick()
{
    TDeviceSession& session = Device();
    // Built before the busy step: if building throws, the button has not been touched and nothing
    // has been sent.
    const QByteArray command = TextHeader::BuildTextHeaderCommand(Language->currentIndex(), IsFiscal->isChecked(),
        FEditor->FormattedText(), session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { session.ExecuteChecked(command); });
}

void TTextHeaderView::ButtonReadClick()
{
    TDeviceSession& session = Device();
    const QByteArray request = TextHeader::BuildTextHeaderReadRequest(Language->currentIndex(), IsFiscal->isChecked());
    QByteArray answer;
    // On false the editor keeps its text; going on would overwrite it from an answer that may be
    // empty.
    const bool done = Operations::Views::Busy::RunBusyDisabling(
        ButtonRead, [&] { answer = session.SendAndReceive(request, true); });
    if (!done)
        return;
    // The header is cut out of the raw answer first, so only its own bytes are decoded.
    FEditor->SetFormattedText(
        Protocol::Encoding::DecodeFromPrinter(TextHeader::ExtractTextHeader(answer), session.InputCodePage()));
}

// The editor gets the space between the top row and the buttons, so both are placed first; the
// editor then copies the size its host has received.
void TTextHeaderView::ArrangeControls()
{
    LayOutRow(Title->geometry().bottom() + 8, { Language, IsFiscal }, { LanguageLabel, nullptr });
    LayOutButtons({ ButtonSend, ButtonRead });
    const int top = IsFiscal->geometry().bottom() + 8;
    StretchDownTo(EditorHost, top, ButtonSend->y());
    FEditor->setGeometry(0, 0, EditorHost->width(), EditorHost->height());
}
