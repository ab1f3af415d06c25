#pragma once

#include "Documents.DocumentWindow.h"
#include "Documents.ReceiptModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPathEditFrame;

// The document window of one whole fiscal receipt: items and deposits,
// payment forms, footer lines, the buyer's NIP, the e-receipt KID, the
// closing options, copies and an attached non-fiscal printout. Kept in
// ".par" files and in "LastReceipt.par" between runs; sent as one
// transaction.
class TReceiptDocument : public TDocumentWindow, public IReceiptState
{
    Q_OBJECT
    Q_INTERFACES(IReceiptState)
public:
    TReceiptDocument(TDeviceSession& session, QWidget* owner = nullptr);

    void DocNew() override;
    void DocSend() override;
    void DocDatabaseTest() override;

    void LoadLastState() override;
    void SaveState() override;

    // The window's content, and setting it (the grid grows to the rows).
    TReceiptModel Model() const;
    void SetModel(const TReceiptModel& model);

    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void ShowTotal();
    void UpdateNonFiscalControls();
    void CalcBtClick();
    void EditButtonClick();

    // Where the last receipt is kept; the settings folder's by default.
    static std::function<QString()> LastStateFileNameHook;
    static QString LastStateFileName();

    QComboBox* ReceiptTypeCO;
    QPushButton* InsertLineBT;
    QPushButton* DeleteLineBT;
    TStringGrid* ReceiptLinesSG;
    QLabel* TotalLB;
    QLineEdit* TotalDiscountED;
    QPushButton* CalcBt;
    TStringGrid* PaymentFormSG;
    QPlainTextEdit* FooterStringsME;
    QCheckBox* PrintCustomerIdentifier;
    QLineEdit* CustomerIdentifier;
    QCheckBox* SendTransactionID;
    QLineEdit* TransactionID;
    QLineEdit* ParUnitCodeEd;
    QLineEdit* CopiesEd;
    QCheckBox* ShortEndCB;
    QComboBox* EndTypeCO;
    QComboBox* ReceiptCloseCO;
    QCheckBox* FNonFiscalCB;
    TPathEditFrame* FNonFiscalFile;
    QPushButton* FEditButton;

protected:
    void ReadDocumentFile(const QString& fileName) override;
    void WriteDocumentFile(const QString& fileName) override;
    QByteArray DocumentBytes() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SendReceipt();
};
