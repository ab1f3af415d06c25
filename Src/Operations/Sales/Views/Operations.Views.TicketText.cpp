/*
 * Shared behaviour of the views that send one formatted text: an editor filling a host widget, and
 * a button. A derived view passes its title and a builder function; on a click the editor's text
 * goes through that builder, the framing check and the device session, in that order.
 */
#include "Operations.Views.TicketText.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.Busy.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

QWidget* AddHost(QWidget* parent)
{
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("EditorHost"));
    return host;
}

TPrintTextEditorFrame* AddEditor(QWidget* host)
{
    auto* editor = new TPrintTextEditorFrame(host);
    editor->setObjectName(QStringLiteral("Editor"));
    return editor;
}

} // namespace

// EditorHost is declared before FEditor in the class, so it already exists when AddEditor uses it
// as parent. The builder must point at a function, since ButtonSendClick calls through it.
TTicketTextView::TTicketTextView(QWidget* owner, const QString& title, TBuilder builder)
    : TSalesView(owner, title)
    , EditorHost(AddHost(this))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , FEditor(AddEditor(EditorHost))
    , FBuilder(builder)
{
    // The editor is the host's child, so it takes rect(), which starts at 0,0, and not the host's
    // geometry within the view.
    OnResized(EditorHost, [this] { FEditor->setGeometry(EditorHost->rect()); });
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TTicketTextView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    FEditor->SetActionsEnabled(enabled);
}

void TTicketTextView::ButtonSendClick()
{
    const QString text = FEditor->FormattedText();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command = FBuilder(text, session.OutputCodePage());
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TTicketTextView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The button must already be placed, as its top limits the host. Resizing the host then
    // resizes the editor through the handler set in the constructor.
    StretchDownTo(EditorHost, 22, ButtonSend->y());
}
