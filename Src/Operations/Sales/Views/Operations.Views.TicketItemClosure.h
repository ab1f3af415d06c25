#pragma once

#include "Operations.Views.SalesView.h"

class TPrintTextEditorFrame;

// Closes a ticket item with a text.
class TTicketItemClosureView : public TSalesView
{
    Q_OBJECT
public:
    explicit TTicketItemClosureView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTicketItemClosureView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    TPrintTextEditorFrame* Editor() const { return FEditor; }

    QWidget* const EditorHost;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    TPrintTextEditorFrame* const FEditor;
};
