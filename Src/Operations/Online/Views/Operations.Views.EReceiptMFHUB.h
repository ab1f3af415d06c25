#pragma once

#include "Operations.Views.DedicatedBase.h"

class QListWidget;

// The tax authority's e-receipt hub the printer sends e-receipts to: its
// address, and optionally the largest e-receipt and the document types it
// gets; sent and read back. The printer talks to the hub itself; the view
// only programs the printer. No hub address is built in: the view starts
// with the one in the settings ([EDokumenty] AdresHUBMF, empty unless set),
// and an empty address is never sent, as it would wipe the printer's.
class TEReceiptMFHUBView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TEReceiptMFHUBView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptMFHUBView"); }

    void SetActionsEnabled(bool enabled) override;

    int GetDocumentTypesFlags() const;
    void SetDocumentTypesFlags(int flags);

    // The address as typed, the size trimmed, the check boxes as they stand;
    // a blank address warns and sends nothing.
    void ButtonSendClick();
    // Fills the address, the size and the ticks; leaves the check boxes.
    void ButtonReadClick();

    QLabel* const ServerAddressLabel;
    QLineEdit* const ServerAddress;
    QCheckBox* const SendEReceiptMaxSize;
    QLineEdit* const EReceiptMaxSize;
    QCheckBox* const SendDocumentTypes;
    QListWidget* const DocumentTypes;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
