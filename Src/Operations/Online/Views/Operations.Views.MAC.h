#pragma once

#include "Operations.Views.DedicatedBase.h"

// Programs the MAC address of the printer's network interface ("$u") and,
// for a production run, counts a numeric MAC up for the next device once
// the printer has taken it.
class TMACView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TMACView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TMACView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    QLabel* const MACLabel;
    QLineEdit* const MAC;
    QCheckBox* const Increment;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::MAC {

// For a MAC that is a whole decimal number (a sign allowed) fitting a signed
// 64-bit integer: true and that number plus one, or the number itself at the
// largest value. False for any other text.
bool TryNextMAC(const QString& mac, QString& next);

} // namespace Operations::Views::MAC
