#pragma once

#include "Operations.Views.DedicatedBase.h"

class QComboBox;

// Programs the address of one of the servers the printer's online part
// talks to ("@SERW") and reads back those of the first two kinds ("?SERW").
// The printer connects to them itself; the view only programs it.
class TServerAddressView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TServerAddressView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TServerAddressView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // The printer answers address reads for the data processing centre's
    // server and the Azure API server only.
    void UpdateButtons();
    void KindChange();
    void ButtonSendClick();
    // Selects the answer's kind when the list has it; the address is taken
    // in any case.
    void ButtonReadClick();

    QLabel* const KindLabel;
    QComboBox* const Kind;
    QLabel* const AddressLabel;
    QLineEdit* const Address;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    bool FActionsEnabled = true;
};
