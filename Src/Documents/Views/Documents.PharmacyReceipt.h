#pragma once

#include "Documents.DocumentWindow.h"
#include "Documents.PharmacyModel.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The document window of one pharmacy receipt: items with the patient's fee
// and the prescription mark, the amount paid, cashier, copies and footer
// lines. Kept in ".apt" files; sent as one transaction.
class TPharmacyReceiptDocument : public TDocumentWindow
{
    Q_OBJECT
public:
    TPharmacyReceiptDocument(TDeviceSession& session, QWidget* owner = nullptr);

    void DocNew() override;
    void DocSend() override;
    void DocDatabaseTest() override;

    TPharmacyModel Model() const;
    void SetModel(const TPharmacyModel& model);
    void CalcBtClick();

    QComboBox* ReceiptTypeCO;
    QPushButton* InsertLineBT;
    QPushButton* DeleteLineBT;
    TStringGrid* ReceiptLinesSG;
    QLineEdit* ParUnitCodeEd;
    QLineEdit* CopiesEd;
    QLineEdit* CashED;
    QPushButton* CalcBt;
    QPlainTextEdit* FooterStringsME;

protected:
    void ReadDocumentFile(const QString& fileName) override;
    void WriteDocumentFile(const QString& fileName) override;
    QByteArray DocumentBytes() const override;
};
