#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace Protocol::Commands::InvoiceOptions {

constexpr int PrintOptionCount = 19;

// One print option: its text in the view's list and its bit in one of the
// three masks.
struct TPrintOption
{
    const char* Text;
    int Mask; // 1 to 3
    int Bit;
};

extern const std::array<TPrintOption, PrintOptionCount> PrintOptions;

constexpr int ProtocolStandard = 0;
constexpr int Protocol2017 = 1;

} // namespace Protocol::Commands::InvoiceOptions

// The options of the invoice being printed: filled by the invoice-options
// view and by the invoice document window.
struct TInvoiceOptionsParams
{
    int Protocol = 0; // 0 standard, 1 the 2017 version
    QString AdditionalCopyCount; // as typed
    int IdentifierType = 0; // 0 "NIP", 1 "REGON", 2 "PESEL"
    int BuyerOptions = 0;
    int SellerOptions = 0;
    int PurchaserLabelOptions = 0; // 2017 only
    QString SaleDate; // "yy;mm;dd"
    QString PaymentDate; // the view passes "yyyy-mm-dd"
    bool PaymentDateAndForm = false;
    QString PaymentForm;
    QString Customer; // "Nabywca"
    QString Seller;
    QString Paid; // not empty: the invoice is paid
    QString SystemNumber;
    QString Buyer; // "Odbiorca", 2017 only
    QString AdditionalInfo; // print-text markup, 2017 only
    std::array<bool, Protocol::Commands::InvoiceOptions::PrintOptionCount> PrintOptions {};
};

namespace Protocol::Commands::InvoiceOptions {

// The three masks of the checked options, mask 1 first.
std::array<int, 3> OptionMasks(const std::array<bool, PrintOptionCount>& options);

// The "@c" payload; texts go out in the code page.
QByteArray BuildInvoiceOptionsCommand(const TInvoiceOptionsParams& params, int codePage);

} // namespace Protocol::Commands::InvoiceOptions
