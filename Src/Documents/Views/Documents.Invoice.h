/*
 * Declares a document window whose controls hold an invoice's content, with Model() to hand that
 * content out as a TInvoiceModel value and SetModel() to take one in. New, send, database test and
 * file work are overrides of TDocumentWindow, so calls made through the base class arrive here.
 * FOptProtocol is the one data member that is not a pointer.
 */
#pragma once

#include "Documents.DocumentWindow.h"
#include "Documents.InvoiceModel.h"

// Pointers need no full types, so a source file that uses these members must include the classes'
// own headers. TStringGrid is missing from this list and has to come through the includes above.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDateTimeSelector;
class TPathEditFrame;
class TPrintTextEditorFrame;

// The document window of one whole VAT invoice: items and payments, the
// invoice data, the print options with the additional information, the
// closing options and an attached non-fiscal printout. Kept in ".fv" files;
// sent as one transaction.
class TInvoiceDocument : public TDocumentWindow
{
    Q_OBJECT
public:
    TInvoiceDocument(TDeviceSession& session, QWidget* owner = nullptr);

    void DocNew() override;
    void DocSend() override;
    void DocDatabaseTest() override;

    // Returned by value: changing the result leaves the window as it was until it is passed to
    // SetModel().
    TInvoiceModel Model() const;
    void SetModel(const TInvoiceModel& model);
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void ShowTotal();
    void UpdateNonFiscalControls();
    void CalcBtClick();

    // None of these pointers has an initialiser, so the constructor must set each one before a
    // method reads it.
    QTabWidget* MainPageControl;
    // Items page.
    QPushButton* InsertLineBT;
    QPushButton* DeleteLineBT;
    TStringGrid* InvoiceItemsGrid;
    QLabel* TotalLB;
    QLineEdit* TotalDiscountED;
    QPushButton* CalcBt;
    TStringGrid* PaymentFormSG;
    QCheckBox* SendTransactionID;
    QLineEdit* TransactionID;
    QPlainTextEdit* FooterStringsME;
    QLineEdit* ParUnitCodeEd;
    QLineEdit* CopiesEd;
    QCheckBox* ShortEndCB;
    QComboBox* EndTypeCO;
    QComboBox* ReceiptCloseCO;
    QCheckBox* FNonFiscalCB;
    TPathEditFrame* FNonFiscalFile;
    QPushButton* FEditButton;
    // Data page.
    QPlainTextEdit* AdditionalLines;
    QComboBox* InvoiceType;
    QLineEdit* Number;
    QCheckBox* AddMargin;
    QCheckBox* AddPlaceForSigns;
    QLineEdit* AdditionalCopyCount;
    QLineEdit* Buyer;
    QLineEdit* NIP;
    QCheckBox* UsePaymentDate;
    TDateTimeSelector* FPaymentDate;
    QLineEdit* PaymentType;
    QLineEdit* Customer;
    QLineEdit* Seller;
    QComboBox* Description;
    QLineEdit* SystemNumber;
    QComboBox* FormType;
    QCheckBox* PLInNIP;
    // Options page.
    QComboBox* OptIdentifierType;
    QLineEdit* OptAdditionalCopyCount;
    QComboBox* OptBuyerOptions;
    QComboBox* OptSellerOptions;
    QComboBox* OptPurchaserLabel;
    TDateTimeSelector* FOptSaleDate;
    TDateTimeSelector* FOptPaymentDate;
    QCheckBox* OptPaymentDateAndForm;
    QLineEdit* OptPaymentForm;
    QLineEdit* OptCustomer;
    QLineEdit* OptSeller;
    QLineEdit* OptPaid;
    QLineEdit* OptSystemNumber;
    QLineEdit* OptBuyer;
    QListWidget* OptPrintingOptions;
    TPrintTextEditorFrame* FOptAdditionalInfo;

protected:
    void ReadDocumentFile(const QString& fileName) override;
    void WriteDocumentFile(const QString& fileName) override;
    QByteArray DocumentBytes() const override;

private:
    void SendInvoice();

    // Starts at 1 in every new window and has no control of its own among the members above.
    int FOptProtocol = 1;
};
