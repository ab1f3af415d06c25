#pragma once

#include "Operations.Views.DedicatedBase.h"

class TCertificateGrid;

// Deletes a trusted e-receipt server certificate by its SHA-256
// fingerprint ("@CERTD"), typed (pairs with ":", "-" or blanks between them
// are fine) or copied from the printer's list by clicking its row.
class TEReceiptCertificateDeleteView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TEReceiptCertificateDeleteView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptCertificateDeleteView"); }

    // The delete button: recording the view records the delete.
    QPushButton* PrimaryButton() const override;
    void SetActionsEnabled(bool enabled) override;

    // The row's fingerprint into the edit, when the row holds a certificate.
    void SelectRow(int row);
    void CertificatesClick();
    // A row selected while the grid is being filled copies nothing.
    void CertificatesSelectCell(int row);
    void ButtonReadClick();
    void ButtonSendClick();

    QLabel* const FingerprintLabel;
    QLineEdit* const Fingerprint;
    QLabel* const ListLabel;
    TStringGrid* const Certificates;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;
    TCertificateGrid* const FGrid;

protected:
    void ArrangeControls() override;
};
