#pragma once

#include <QByteArray>
#include <QString>

// One ticket sold as a line of an open receipt, in one of three packets:
// the standard "@L", the extended "@L3" (discount or markup, fee, concession
// refund, storno) and the extended "@L4" (concession kind and value with a
// rounding, concession and group names).
struct TTicketLineParams
{
    int CommandType = 0; // 0 "@L", 1 "@L3", any other "@L4"
    int TicketType = 0; // 0 to 9, sent plus one
    int TicketKind = 0; // 0 single-part, 1 cross-border domestic part, 2 cross-border foreign part
    int DiscountType = 0; // 0 none, 1 discount zł, 2 discount %, 3 markup zł, 4 markup %
    int ConcessionType = 0; // 0 none, 1 %, 2 zł
    int Rounding = 0;
    bool ChargeEnabled = false;
    bool ConcessionRefund = false;
    bool Storno = false;
    QString Name;
    QString Quantity;
    QString Price;
    QString Amount;
    QString TaxRate;
    QString Discount;
    QString ConcessionIndex;
    QString ChargeAmount;
    QString ConcessionValue;
    QString ConcessionName;
    QString ConcessionGroupName;
    QString ValidFrom; // "dd.mm.yyyy" or empty
    QString ValidTo;
    QString Passenger;
    QString FromBusStop;
    QString AwayCourse;
    QString ToBusStop;
    QString ReturnCourse;
    QString AdditionalInfo; // print-text markup
};

namespace Protocol::Commands::TicketLine {

// Price and amount have "," sent as "."; every text goes out in the device
// code page.
QByteArray BuildTicketLineCommand(const TTicketLineParams& params, int codePage);

} // namespace Protocol::Commands::TicketLine
