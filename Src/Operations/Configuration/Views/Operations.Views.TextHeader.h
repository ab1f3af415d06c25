#pragma once

#include "Operations.Views.DedicatedBase.h"

class TPrintTextEditorFrame;

// The free-text receipt header, edited in the print-text editor, for one
// language and marked as fiscal or not; sent to the printer or read back.
class TTextHeaderView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TTextHeaderView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTextHeaderView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();
    void ButtonReadClick();

    QLabel* const LanguageLabel;
    QComboBox* const Language;
    QCheckBox* const IsFiscal;
    QWidget* const EditorHost;
    TPrintTextEditorFrame* const FEditor;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
