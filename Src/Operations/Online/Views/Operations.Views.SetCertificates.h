#pragma once

#include "Operations.Views.DedicatedBase.h"

class TDateTimeSelector;

// Sends free certificate data typed or pasted by the user ("@SCER"),
// optionally stamped with a date and time ("@SCERX"). The memo's lines are
// kept in the view's section as "Dane_Linie" and "Dane_0", "Dane_1", ...;
// data holding a PEM private key is a secret: it is masked on its way to the
// printer and kept neither there nor in snapshots.
class TSetCertificatesView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TSetCertificatesView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSetCertificatesView"); }

    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // The selector is usable exactly while the box is ticked.
    void SendDateAndTimeClick();
    void ClearButtonClick();
    // The memo's lines, each ended by CR LF.
    void CopyButtonClick();
    // The memo's text as it stands, lines joined by CR LF.
    void ButtonSendClick();

    // The data as the command carries it.
    QString DataText() const;
    bool DataIsSecret() const;

    QCheckBox* const SendDateAndTime;
    TDateTimeSelector* const DateAndTime;
    QLabel* const DataLabel;
    QPushButton* const ClearButton;
    QPushButton* const CopyButton;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
