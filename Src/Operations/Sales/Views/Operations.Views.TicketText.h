#pragma once

#include "Operations.Views.SalesView.h"

#include <QByteArray>

class TPrintTextEditorFrame;

// A ticket view that sends one formatted text in one command: the ticket
// receipt's additional information and the closure of a ticket item.
class TTicketTextView : public TSalesView
{
    Q_OBJECT
public:
    using TBuilder = QByteArray (*)(const QString& text, int codePage);

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    TPrintTextEditorFrame* Editor() const { return FEditor; }

    QWidget* const EditorHost;
    QPushButton* const ButtonSend;

protected:
    TTicketTextView(QWidget* owner, const QString& title, TBuilder builder);
    void ArrangeControls() override;

private:
    TPrintTextEditorFrame* const FEditor;
    const TBuilder FBuilder;
};
