#pragma once

#include "Control.Enumerations.h"
#include "Control.Types.h"
#include "Control.Values.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <array>

// The control's result and parameter objects. What the control's factories
// ("CreateReceiptSummary" and the like) hand out are value objects here:
// a command makes one where it would call the factory. Each crosses to the
// device as plain variants: a parameter object as its ToVariant, a result
// object filled by Assign from the device's out-values.

// A list object of the control: Count, Items (also by []), and AsString with
// every entry's lines under its number, counted from 1.
template <typename TItem> class TZelkList : public TZelkObject
{
public:
    int Count() const { return int(FItems.size()); }
    TItem& Items(int index) { return FItems[index]; }
    const TItem& Items(int index) const { return FItems.at(index); }
    TItem& operator[](int index) { return FItems[index]; }
    const TItem& operator[](int index) const { return FItems.at(index); }
    void Clear() { FItems.clear(); }
    TItem& Append(const TItem& item = TItem())
    {
        FItems.append(item);
        return FItems.last();
    }

    TZelkFields Fields() const override
    {
        TZelkFields fields;
        for (int index = 0; index < FItems.size(); ++index)
            for (const TZelkField& field : FItems.at(index).Fields())
                fields << TZelkField { QStringLiteral("%1 ").arg(index + 1) + field.Name, field.Value, field.Secret };
        return fields;
    }
    QVariantList ToVariant() const
    {
        QVariantList list;
        for (const TItem& item : FItems)
            list << item.ToVariant();
        return list;
    }
    void Assign(const QVariantList& values)
    {
        FItems.clear();
        for (const QVariant& value : values)
            Append().Assign(value.toMap());
    }

private:
    QList<TItem> FItems;
};

// ---------------------------------------------------------------------------
// Options

// One device option: its number and its value (compared as text). The
// options the printer keeps passwords and PINs in are secret: AsString,
// the log and the runner show their value as "***".
class IZelkFPOption : public TZelkObject
{
public:
    int Index = 0;
    QVariant Value;

    bool IsSecret() const;
    // The value as text, "***" for a secret option.
    QString ShownValue() const;
    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// A list of device options in the order the device gave them.
class IZelkFPOptions : public TZelkObject
{
public:
    int Count() const { return int(FItems.size()); }
    IZelkFPOption& Items(int index) { return FItems[index]; }
    const IZelkFPOption& Items(int index) const { return FItems.at(index); }
    // A new empty entry; its position.
    int Add();
    void Clear() { FItems.clear(); }

    // One "Option <number>: <value>" line per entry.
    TZelkFields Fields() const override;
    QVariantList ToVariant() const;
    // ToVariant as logs show it: secret values as "***".
    QVariantList ShownVariant() const;
    void Assign(const QVariantList& values);

private:
    QList<IZelkFPOption> FItems;
};

// The producer's settings of the device; only the pharmacy flag is kept.
class IZelkFPProducerOptions : public TZelkObject
{
public:
    bool Pharmacy = false;

    TZelkFields Fields() const override;
    void Assign(const QVariantMap& values);
};

// ---------------------------------------------------------------------------
// Amounts, summaries and the receipt read back

// One amount of a closing, a payment or a total (in totals Name is the tax
// rate's letter).
class IZelkFPAmount : public TZelkObject
{
public:
    int AmountType = zfpatCash;
    QString Name;
    TCurrency Value;
    QString TextInfo;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

class IZelkFPAmounts : public TZelkList<IZelkFPAmount>
{
public:
    IZelkFPAmount& Add(int AmountType, const QString& Name, TCurrency Value, const QString& TextInfo);
};

// One returnable deposit (a bottle, a crate) taken or returned.
class IZelkFPDeposit : public TZelkObject
{
public:
    int DepositType = zfpdtDepositIn;
    TCurrency Value;
    double Quantity = 0;
    QString Text;
    QString Number;
    QString Description;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

class IZelkFPDeposits : public TZelkList<IZelkFPDeposit>
{
public:
    IZelkFPDeposit& Add(int DepositType, TCurrency Value, double Quantity, const QString& Text, const QString& Number,
        const QString& Description);
};

// The closing of a receipt (CloseReceiptEx2) or of an invoice
// (InvoiceCloseEx). A SystemNumber with a leading "@" is printed as a QR
// code.
class IZelkFPReceiptSummary : public TZelkObject
{
public:
    IZelkFPAmounts Amounts;
    IZelkFPDeposits Deposits;
    QString SystemNumber;
    int DiscountType = zfpdtPercentage;
    double DiscountValue = 0;
    int EndType = zfpretNormal;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// One sale line for PrintReceiptItem. Reset clears every field. A Code with
// a leading "#" is printed as a barcode.
class IZelkFPReceiptItem : public TZelkObject
{
public:
    int Index = 0;
    QString Name;
    QString Name2;
    QString Name3;
    QString Code;
    QString Description;
    QString TaxRateName;
    double Price = 0;
    double Quantity = 0;
    QString QuantityUnit;
    double Amount = 0;
    int DiscountType = zfpdtPercentage;
    double Discount = 0;
    int DiscountNameIndex = 0;
    QString DiscountName;

    // Which form of the line a read of the last receipt gives; not sent.
    int ItemType = 0;

    void Reset() { *this = IZelkFPReceiptItem(); }
    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    // A line read back: "Name", "Quantity", "Price", "Amount".
    void Assign(const QVariantMap& values);
};

// An advance paid earlier, cleared in a receipt.
class IZelkFPAdvance : public TZelkObject
{
public:
    QString TaxRateName;
    double Amount = 0;
    QString Description;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// One line of a receipt as the device read it back.
class TZelkFPReceiptItem : public TZelkObject
{
public:
    QString Name;
    QString PTU;
    double Quantity = 0;
    QString Unit;
    TCurrency Price;
    TCurrency Amount;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// A payment-terminal transaction of a receipt: its named values.
class IZelkFPEFTTransaction : public TZelkObject
{
public:
    TZelkFields Values;

    TZelkFields Fields() const override { return Values; }
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// The last receipt the device closed. The summary read gives the counts and
// the total; the items, deposits and payments come with their own reads (or
// all at once with ReadLastReceipt).
class IZelkFPReceipt : public TZelkObject
{
public:
    int ItemsCount() const { return FItemsCount; }
    int DepositsCount() const { return FDepositsCount; }
    int PaymentsCount() const { return FPaymentsCount; }
    TCurrency Total;
    TZelkList<TZelkFPReceiptItem> Items;
    TZelkList<IZelkFPDeposit> Deposits;
    TZelkList<IZelkFPAmount> Payments;
    // Read by their own reads: the terminal's transactions and cash-backs.
    TZelkList<IZelkFPEFTTransaction> EFTTransactions;
    TZelkList<IZelkFPAmount> EFTCashbacks;

    TZelkFields Fields() const override;
    // "ItemsCount", "DepositsCount", "PaymentsCount", "Total", and the lists
    // "Items", "Deposits", "Payments" of those given (the counts follow a
    // list given without its count).
    void Assign(const QVariantMap& values);

private:
    int FItemsCount = 0;
    int FDepositsCount = 0;
    int FPaymentsCount = 0;
};

// ---------------------------------------------------------------------------
// Printer information

// One part of the printer information: named values in the device's order.
class IZelkFPInfoPart : public TZelkObject
{
public:
    TZelkFields Values;

    bool IsEmpty() const { return Values.isEmpty(); }
    QVariant Value(const QString& name) const;
    TZelkFields Fields() const override { return Values; }
    // A list of {"Name", "Value"} maps.
    QVariantList ToVariant() const;
    void Assign(const QVariantList& values);
};

// The printout part of the printer information. FontType 0 regular, 1
// enlarged; CutterMode 0 off, 1 on; PaperQuantity 0 insufficient, 1
// sufficient.
class IZelkFPPrintoutInfo : public TZelkObject
{
public:
    QString PrintingModuleVersion;
    int LineCharCount = 0;
    int PaperWidth = 0;
    int FontType = 0;
    int CutterMode = 0;
    int PaperQuantity = 0;
    bool Read = false;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// What ReadPrinterInfo fills: the totals for kinds 0 to 2, else the parts
// its bits name. AsString lists the totals and every part read.
class IZelkPrnInfo : public TZelkObject
{
public:
    IZelkFPAmounts Totals;
    IZelkFPInfoPart GeneralInfo;
    IZelkFPInfoPart FiscalMemoryInfo;
    IZelkFPInfoPart PowerInfo;
    IZelkFPPrintoutInfo PrintoutInfo;
    IZelkFPInfoPart DrawerInfo;
    IZelkFPInfoPart CacheMemoryInfo;
    IZelkFPInfoPart ArticlesDatabaseInfo;
    IZelkFPInfoPart FiscalMemoryInfo3;
    IZelkFPInfoPart FiscalMemoryInfo4;
    IZelkFPInfoPart FiscalizationInfo;
    IZelkFPInfoPart PortInfo;
    // The receipts of the open period, read with any part.
    int ReceiptCount = 0;

    TZelkFields Fields() const override;
    // "Totals" and each part by its name.
    void Assign(const QVariantMap& values);
};

// The device's sale totals beside the tax-rate totals.
class IZelkFPSaleTotals : public TZelkObject
{
public:
    TCurrency TotalCash;

    TZelkFields Fields() const override;
};

// ---------------------------------------------------------------------------
// Device settings

// A field of a printout header line.
class IZelkFPPrintoutHeaderField : public TZelkObject
{
public:
    int Kind = 0;
    QString Text;
    int TextAlignment = taLeft;
    int FontAttributes = faNormalFont;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

class IZelkFPPrintoutHeaderLine : public TZelkObject
{
public:
    TZelkList<IZelkFPPrintoutHeaderField> Items;

    IZelkFPPrintoutHeaderField& AdField(int Kind, const QString& Text);
    TZelkFields Fields() const override { return Items.Fields(); }
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// The header printed above every document (ProgramPrintoutHeader): lines of
// fields; a line without fields is empty.
class IZelkFPPrintoutHeader : public TZelkObject
{
public:
    TZelkList<IZelkFPPrintoutHeaderLine> Lines;

    IZelkFPPrintoutHeaderLine& AddLine() { return Lines.Append(); }
    TZelkFields Fields() const override;
    QVariantList ToVariant() const { return Lines.ToVariant(); }
};

// Tax rates that take effect at DateTime, A to D as percentages.
class IZelkFPPreparedTaxRates : public TZelkObject
{
public:
    TDateTime DateTime = 0;
    int ConfirmationType = zfpctWithoutConfirmation;
    double TaxRateA = 0;
    double TaxRateB = 0;
    double TaxRateC = 0;
    double TaxRateD = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// A change of the device's currency at DateAndTime.
class IZelkFPCurrencyChange : public TZelkObject
{
public:
    TDateTime DateAndTime = 0;
    QString Name;
    double ExchangeRate = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// The USB identifiers of one of the device's USB ports.
class IZelkFPUSBSettings : public TZelkObject
{
public:
    QString PID;
    QString VID;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// A server the device talks to (its address and port).
class IZelkFPServerInfo : public TZelkObject
{
public:
    QString Address;
    int Port = 0;

    TZelkFields Fields() const override;
    void Assign(const QVariantMap& values);
};

// The device's displays and their size.
class IZelkFPDisplayInfo : public TZelkObject
{
public:
    int LineCount = 0;
    int LineLength = 0;
    bool Graphic = false;
    // The number of displays, and their kinds as bits: 1 built-in, 2
    // external, 4 network, 8 second network display; 1000 when the device
    // does not know.
    int Displays = 0;
    int DisplayTypes = 0;

    TZelkFields Fields() const override;
    void Assign(const QVariantMap& values);
};

// The displays connected to the device, by name.
class IZelkFPConnectedDisplays : public TZelkObject
{
public:
    QStringList Names;

    TZelkFields Fields() const override;
    void Assign(const QVariantMap& values);
};

// ---------------------------------------------------------------------------
// Invoices

class IZelkFPInvoiceOpenParameters : public TZelkObject
{
public:
    int SummaryFlags = 0;
    int PrintFlags = 0;
    // 0 to 9 additional copies, each confirmed on the device; 255 the
    // original only.
    int AdditionalCopyCount = 255;
    QString InvoiceNumber;
    QString PaymentForm;
    QString PaymentTimeLimit;
    QString BuyerTaxPayerID;
    int BuyerTaxPayerIDType = tpiNIP;
    QString BuyerName;
    QString SellerName;
    QStringList BuyerData;
    int BuyerDataAlignment = taLeft;
    TDateTime SaleDate = 0;
    QString PaidText;
    QString SystemNumber;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// One invoice line; one object serves all lines of an invoice.
class IZelkFPInvoiceItem : public TZelkObject
{
public:
    QString Name;
    QString Description;
    double Quantity = 0;
    QString QuantityUnit;
    QString TaxRate;
    double Price = 0;
    double Value = 0;
    int DiscountType = zfpdtPercentage;
    double Discount = 0;
    int DiscountNameIndex = 0;
    QString DiscountName;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPInvoiceCloseParameters : public TZelkObject
{
public:
    double Total = 0;
    QString Cashier;
    double Cash = 0;
    QStringList FooterLines;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// ---------------------------------------------------------------------------
// Objects whose fields the device names

// A result object that holds the named values the device gives, in its
// order: the out-value "Values", a list as IZelkFPInfoPart carries it.
class TZelkValuesObject : public IZelkFPInfoPart
{
public:
    using IZelkFPInfoPart::Assign;
    void Assign(const QVariantMap& values);
};

// ---------------------------------------------------------------------------
// Non-fiscal printouts

// The control's list of variants: texts, numbers, or flags and texts in
// turn.
class IZelkFPVariantList : public TZelkObject
{
public:
    int Count() const { return int(FItems.size()); }
    const QVariant& Items(int index) const { return FItems.at(index); }
    void Add(const QVariant& item) { FItems.append(item); }
    void Clear() { FItems.clear(); }

    // One line per entry under its number, counted from 1.
    TZelkFields Fields() const override;
    QVariantList ToVariant() const { return FItems; }
    void Assign(const QVariantList& values) { FItems = values; }

private:
    QVariantList FItems;
};

class IZelkFPNonFiscalPrintoutOpenParameters : public TZelkObject
{
public:
    bool CancelPreviousNonFiscalPrintout = false;
    bool SkipLinesPrintingResultChecking = false;
    bool InsertLeftMargin = false;
    bool WithoutLeftAndRightNIEFISKALNY = false;
    bool RegisterWithoutPrinting = false;
    bool SkipPrintoutHeaderPrinting = false;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPNonFiscalPrintoutCloseParameters : public TZelkObject
{
public:
    IZelkFPVariantList FooterLines;
    QString Checkout;
    QString Cashier;
    QString SystemNumber;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// A card payment confirmed by a payment terminal, for CardReceipt.
class IZelkFPCardTransaction : public TZelkObject
{
public:
    QString ReceiptNumber;
    QString TerminalNumber;
    QString Customer;
    QString CardName;
    QString CardNumber;
    int CardExpMonth = 0;
    int CardExpYear = 0;
    TCurrency Amount;
    QString AuthorizationCode;
    int CardTransactionType = zfpcttSale;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// ---------------------------------------------------------------------------
// Reports

// The data of the last daily report.
class IZelkFPDailyReport : public TZelkValuesObject
{
};

// A cashier's shift, printed by CashierShiftReportEx. Amounts.Add takes the
// amount's type, name, value and description; Deposits.Add the deposit's
// type, value, quantity, text, name (its Number) and description.
class IZelkFPCashierReport : public TZelkObject
{
public:
    QString CashDesk;
    QString Cashier;
    QString Shift;
    QString ShiftBeg;
    QString ShiftEnd;
    IZelkFPAmounts Amounts;
    IZelkFPDeposits Deposits;
    int ReceiptCount = 0;
    int AbortedReceiptCount = 0;
    int STORNOCount = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// ---------------------------------------------------------------------------
// E-documents

// How the device issues e-receipts. Key is a secret: AsString, the
// transmission log and the call journal show "***". The permissions are
// set by the maker's server only; the device reports them.
class IZelkFPEReceiptConfiguration : public TZelkObject
{
public:
    QString ServerAddress;
    bool Encryption = false;
    int Format = 0;
    int Protocol = 0;
    QString Key;
    int Mode = 0;
    int ConfirmationTimeout = 0;
    int MessageDisplayInterval = 0;
    bool CheckInternetConnection = false;
    int DocumentTypes = 0;

    bool CanChangeAddressFromPrinter() const { return FCanChangeAddressFromPrinter; }
    bool CanChangeAddressFromComputer() const { return FCanChangeAddressFromComputer; }
    bool AutomaticallySetKID() const { return FAutomaticallySetKID; }
    bool CanCreateEDocuments() const { return FCanCreateEDocuments; }
    bool CanSendEDocuments() const { return FCanSendEDocuments; }

    TZelkFields Fields() const override;
    // The fields a write hands to the device, Key marked secret; they travel
    // as arguments of their own, so that the secret stays marked.
    TZelkFields WrittenFields() const;
    void Assign(const QVariantMap& values);

private:
    bool FCanChangeAddressFromPrinter = false;
    bool FCanChangeAddressFromComputer = false;
    bool FAutomaticallySetKID = false;
    bool FCanCreateEDocuments = false;
    bool FCanSendEDocuments = false;
};

// Where the device sends e-receipts of the tax authority's hub.
class IZelkFPEReceiptHUBConfiguration : public TZelkObject
{
public:
    QString ServerAddress;
    int MaxDataSize = 0;
    int DocumentTypes = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// The compression of e-documents' pictures (-1 the default level).
class IZelkFPEDocumentVisualizationParameters : public TZelkObject
{
public:
    int Compression = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// The state of the last e-receipt.
class IZelkFPEReceiptStatus : public TZelkValuesObject
{
};

// The e-receipt transaction identifier of one receipt.
class IZelkFPTransactionID : public TZelkObject
{
public:
    int Protocol = 0;
    int Mode = 0;
    QString TransactionID;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// An e-document read back: its data (AsString) and its picture.
class IZelkFPEReceipt : public TZelkValuesObject
{
public:
    // "Values" and "Picture", the PNG file's bytes.
    void Assign(const QVariantMap& values);
    const QByteArray& Picture() const { return FPicture; }
    // Writes the picture as a PNG file (through a temporary file); raises
    // EFCreateError when it cannot be saved.
    void SavePNGToFile(const QString& FileName) const;

private:
    QByteArray FPicture;
};

// ---------------------------------------------------------------------------
// Payment terminal

// The link to the card payment terminal; Speed in bit/s.
class IZelkFPEFTSettings : public TZelkObject
{
public:
    int Speed = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// A card payment the terminal is asked to make or cancel.
class IZelkFPEFTPayment : public TZelkObject
{
public:
    QString TransactionID;
    double GrossAmount = 0;
    double NetAmount = 0;
    double VATAmount = 0;
    double CashbackAmount = 0;
    double CashbackLimit = 0;
    QString CurrencyCode;
    QString AdditionalData;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// The state of a terminal transaction.
class IZelkFPEFTPaymentState : public TZelkValuesObject
{
};

// ---------------------------------------------------------------------------
// Cash

// Cash paid into or out of the drawer, with a confirmation printout.
class IZelkFPCashPaid : public TZelkObject
{
public:
    bool SignaturePlace = false;
    QString PayerName;
    QString ConfirmationNumber;
    QString CashierName;
    QString CashDeskName;
    double Amount = 0;
    int AmountType = zfpatCash;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// ---------------------------------------------------------------------------
// Animations

// When the device shows an animation file: dates and times are OLE values
// (the times a fraction of a day), Days and ClockAlignment bit masks.
class IZelkFPAnimationSchedule : public TZelkObject
{
public:
    int Id = 0;
    bool Active = false;
    QString Name;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    int Days = 0;
    int Repetitions = 0;
    bool IsDefault = false;
    int ClockAlignment = 0;
    bool ClockVisible = false;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// ---------------------------------------------------------------------------
// Fiscal and protected memory

// One fiscal-memory record as the device read it; RecordType 5 marks the
// end of the data.
class IZelkFPFiscalMemoryRecord : public TZelkValuesObject
{
public:
    int RecordType() const { return Value(QStringLiteral("RecordType")).toInt(); }
};

// One event of the fiscal memory; DataSize 0 marks the end of the data.
class IZelkFPFMEvent : public TZelkValuesObject
{
public:
    int DataSize() const { return Value(QStringLiteral("DataSize")).toInt(); }
};

class IZelkFPProtectedMemoryInfo : public TZelkValuesObject
{
public:
    // The identifier of the last audit file (JPK).
    qint64 LastJPKID() const { return Value(QStringLiteral("LastJPKID")).toLongLong(); }
};

// How the audit files went to the tax authority's repository.
class IZelkFPRepositoryDataTransferInfo : public TZelkObject
{
public:
    QString LastShippingDate;
    QString LastCorrectShippingDate;
    int JPKToShipCount = 0;
    int LastShippedJPK = 0;

    TZelkFields Fields() const override;
    void Assign(const QVariantMap& values);
};

// ---------------------------------------------------------------------------
// Electronic copy

// The identification file of the electronic copy's card: its members by
// name in the device's order (texts, numbers, OLE dates), and the totals.
class IZelkFPSDIDFile : public TZelkValuesObject
{
public:
    IZelkFPAmounts Totals;

    // "Values" and "Totals".
    void Assign(const QVariantMap& values);
};

// ---------------------------------------------------------------------------
// Pharmacy

// One ingredient of a compounded medicine.
class IZelkFPIngredient : public TZelkObject
{
public:
    QString Name;
    TCurrency Quantity;
    QString Unit;
    TCurrency Amount;
    QStringList AdditionalLines;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPIngredients : public TZelkList<IZelkFPIngredient>
{
public:
    IZelkFPIngredient& Add(const QString& Name, TCurrency Quantity, const QString& Unit, TCurrency Amount);
};

class IZelkFPMedicine : public TZelkObject
{
public:
    QString Name;
    QString Dose;
    QString Packet;
    TCurrency Quantity;
    QString QuantityUnit;
    QString Prescription;
    TCurrency Amount;
    TCurrency Price;
    TCurrency Limit;
    QStringList AdditionalLines;
    IZelkFPIngredients Ingredients;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPValuation : public TZelkObject
{
public:
    QString TaxRateName;
    QString PaymentForm;
    QString ReimbursementDescription;
    TDateTime Date = 0;
    QString QuantityInMedicineList;
    QString Patient;
    QString Doctor;
    QString Reimburser;
    QString Province;
    TCurrency TaxAmount;
    TCurrency TaxaLaborum;
    TCurrency Charge;
    TCurrency OverLimit;
    TCurrency ExtraCharge;
    TCurrency BasicCharge;
    TCurrency Reimbursement;
    TCurrency Profit;
    TCurrency Amount;
    TCurrency AmountToLimit;
    TCurrency ChargeToLimit;
    QStringList AdditionalLines;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPStaff : public TZelkObject
{
public:
    QString Seller;
    QString CashDesk;
    QString Taker;
    QString Maker;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// One medicine line of a prescription: its 14 values in the control's
// order and its additional lines.
class IZelkFPPrescriptionItem : public TZelkObject
{
public:
    QVariantList Values;
    QStringList AdditionalLines;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPPrescription : public TZelkList<IZelkFPPrescriptionItem>
{
public:
    QString Name;
    QString Number;

    IZelkFPPrescriptionItem& Add(const QString& Prescription, const QString& MedicineName, const QString& Dose,
        const QString& Packet, TCurrency Quantity, const QString& Unit, TCurrency Amount1, TCurrency Amount2,
        TCurrency Amount3, TCurrency Amount4, TCurrency Amount5, const QString& TaxRateName, TCurrency Amount6,
        TCurrency Amount7);
    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPOrder : public TZelkObject
{
public:
    QString Number;
    TDateTime TakeDate = 0;
    TDateTime SellDate = 0;
    TCurrency Advance;
    QString Patient;
    QString Doctor;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

class IZelkFPCashReport : public TZelkObject
{
public:
    QString CashDesk;
    QString Cashier;
    TDateTime DateTime1 = 0;
    TDateTime DateTime2 = 0;
    QString FirstReceiptNumber;
    QString LastReceiptNumber;
    bool SkipCashBlock = false;
    bool SkipVATBlock = false;
    IZelkFPAmounts Amounts;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// ---------------------------------------------------------------------------
// Extended API

// Tax rates A to J for ProgramTaxRatesEx: a percentage, -1 not used, -2
// tax free; the first TAXRatesUsed count.
class IZelkFPTaxRates : public TZelkObject
{
public:
    int TAXRatesUsed = 0;
    std::array<double, 10> TAXRate { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// The names of the tax rates A to J (or other texts of them).
class IZelkFPTaxRateNames : public TZelkObject
{
public:
    int TAXRatesUsed = 0;
    std::array<QString, 10> TAXName;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// The payments of CloseReceiptEx.
class IZelkFPPaymentValues : public TZelkObject
{
public:
    TCurrency Cash;
    TCurrency Card;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
};

// ---------------------------------------------------------------------------
// Articles

// One article of the device's database (PLU).
class IZelkFPPLU : public TZelkObject
{
public:
    int Index = 0;
    QString Name;
    QString Name2;
    QString Name3;
    QString Tax;
    TCurrency Price;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};
