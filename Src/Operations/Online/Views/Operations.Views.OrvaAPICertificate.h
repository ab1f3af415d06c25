#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QByteArray>

class TPathEditFrame;

// Installs the PFX certificate of the printer's device API server: the file
// goes as it is, its password encrypted (AES-256-CBC) with a key the printer
// hands out and the vector the user types, all three in one command.
// Password and vector are secrets: masked, never kept, and with the key and
// the encrypted password shown as "***" wherever the traffic is shown or
// captured; the path is not kept either.
class TOrvaAPICertificateView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TOrvaAPICertificateView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TOrvaAPICertificateView"); }

    void SetActionsEnabled(bool enabled) override;

    // A path that names no file, a password or vector the Windows-1250 code
    // page cannot hold, or a file too large for a certificate, is refused
    // before anything is sent. A printer that hands out no key gets nothing
    // more, and an error box says so.
    void ButtonSendClick();

    QLabel* const PFXFileLabel;
    TPathEditFrame* const FPFXFile;
    QLabel* const PasswordLabel;
    QLineEdit* const Password;
    QLabel* const IVVectorLabel;
    QLineEdit* const IVVector;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // The device work; false when the printer handed out no key.
    static bool Install(
        TDeviceSession& session, const QByteArray& pfx, const QByteArray& password, const QByteArray& ivBytes);
};
