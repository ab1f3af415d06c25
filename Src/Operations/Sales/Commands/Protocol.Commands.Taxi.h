#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The four commands of a taxi receipt: open ("1xh" on-line, "0xh"
// off-line), a line ("xl"), close ("xe") and cancel ("0xe"). Every text a
// command carries is converted to the device code page; times go out as
// "yyyy-mm-dd hh:nn" with ":" whatever the locale.
struct TTaxiReceiptOpenParams
{
    int ReceiptTypeIdx = 0; // 0 on-line, 1 off-line
    QString LinesCount;
    QStringList AdditionalLines;
    int CustomerIdType = 0; // 0 none, 1 NIP, 2 REGON, 3 PESEL
    QString CustomerId;
    bool PLInNIP = false;
    QString RegistrationNumber;
    QString TaxiNumber;
    TDateTime TripBegin = 0;
    TDateTime TripEnd = 0;
    QString Distance;
};

struct TTaxiReceiptCloseParams
{
    QString Cashier;
    QString CashDesk;
    QString SystemNumber;
    int DiscountTypeIdx = 0; // 0 none, 1 "Rabat %", 2 "Dopłata %", 3 "Rabat zł", 4 "Dopłata zł"
    bool NonFiscalPartAvailable = false;
    QStringList AdditionalLines;
    QString Cash;
    QString Total;
    QString Discount;
    TDateTime TripBegin = 0;
    TDateTime TripEnd = 0;
    QString Distance; // hundreds of metres
};

struct TTaxiReceiptCancelParams
{
    QString Cashier;
    QString CashDesk;
    QString SystemNumber;
    QString TripTime; // seconds
    QString Distance; // hundreds of metres
};

namespace Protocol::Commands::Taxi {

// At most this many additional lines go with an open or a close.
constexpr int MaxAdditionalLines = 32;

QByteArray BuildTaxiReceiptOpenCommand(const TTaxiReceiptOpenParams& params, int codePage);
// lineType is the 1-based position of the service type in the view's list.
QByteArray BuildTaxiReceiptLineCommand(int lineType, const QString& ptu, const QString& price, int codePage);
QByteArray BuildTaxiReceiptCloseCommand(const TTaxiReceiptCloseParams& params, int codePage);
QByteArray BuildTaxiReceiptCancelCommand(const TTaxiReceiptCancelParams& params, int codePage);

// A trip time as the commands send it.
QString FormatTripTime(TDateTime value);

} // namespace Protocol::Commands::Taxi
