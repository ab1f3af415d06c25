#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.EReceiptCertificates.h"

class TCertificateGrid;

// Lists the trusted e-receipt server certificates the printer keeps
// ("?CERTL") and copies the list to the clipboard.
class TEReceiptCertificateListView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TEReceiptCertificateListView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptCertificateListView"); }

    // The read button only: copying needs no printer.
    void SetActionsEnabled(bool enabled) override;
    // "Liczba certyfikatów: —" below 0, else "... %d z %d" with the count
    // and the printer's limit.
    void ShowCount(int count);
    void CopyButtonClick();
    void ButtonReadClick();

    QLabel* const DataLabel;
    QPushButton* const CopyButton;
    TStringGrid* const Certificates;
    QLabel* const CountInfo;
    QPushButton* const ButtonRead;
    TCertificateGrid* const FGrid;

protected:
    void ArrangeControls() override;

private:
    int FShownCount = -1;
};

namespace Operations::Views::EReceiptCertificateList {

// The printer's list, read with check digits both ways, the subjects in the
// session's input code page.
QList<TEReceiptCertificate> ReadCertificates(TDeviceSession& session);

} // namespace Operations::Views::EReceiptCertificateList
