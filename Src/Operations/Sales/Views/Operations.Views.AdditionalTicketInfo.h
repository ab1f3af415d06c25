#pragma once

#include "Operations.Views.SalesView.h"

class TPrintTextEditorFrame;

// Sends the additional information printed on a ticket receipt.
class TAdditionalTicketInfoView : public TSalesView
{
    Q_OBJECT
public:
    explicit TAdditionalTicketInfoView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAdditionalTicketInfoView"); }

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
