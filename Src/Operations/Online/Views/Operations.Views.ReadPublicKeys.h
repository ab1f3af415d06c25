#pragma once

#include "Operations.Views.DedicatedBase.h"

// Makes the printer generate new key pairs in its TPM ("@GKEY", after the
// user has confirmed) and shows their public keys. Generating keys makes the
// ones handed out before useless, so the operation is never recorded: a
// replay would skip the confirmation.
class TReadPublicKeysView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // The link's read time-out while the printer generates the keys.
    static constexpr int KeyGenerationTimeoutMs = 120000;

    explicit TReadPublicKeysView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadPublicKeysView"); }

    bool Recordable(QString& reason) const override;
    void SetActionsEnabled(bool enabled) override;
    void ButtonReadClick();
    void ClearButtonClick();
    // The memo's lines, each ended by CR LF.
    void CopyButtonClick();

    QLabel* const DataLabel;
    QPushButton* const ClearButton;
    QPushButton* const CopyButton;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
