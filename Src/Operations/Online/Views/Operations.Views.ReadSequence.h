#pragma once

#include "Operations.Views.DedicatedBase.h"

// Reads what the printer sends, sending nothing, up to a byte count or up to
// an end sequence typed in the readable notation, and shows it in the
// notation. It only reads, so it cannot be recorded.
class TReadSequenceView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TReadSequenceView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadSequenceView"); }

    bool Recordable(QString& reason) const override;
    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;
    // The last bytes the session received, with its secrets already masked.
    void Activate() override;

    // The count edit for index 0, the end sequence for any other.
    void EndTypeChange();
    void ClearButtonClick();
    void CopyButtonClick();
    void ButtonReadClick();

    QPushButton* const ClearButton;
    QPushButton* const CopyButton;
    QPlainTextEdit* const Sequence;
    QComboBox* const EndType;
    QLineEdit* const Count;
    QLineEdit* const EndChar;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
