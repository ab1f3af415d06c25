#pragma once

#include "Documents.PrintoutLines.h"
#include "Protocol.Commands.TransactionEnd3.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a document window sends as one transaction: the cancel of any open
// transaction, then every command of every copy, the attached printout's
// packets included. The whole list is checked before the cancel goes out.
struct TDocumentSend
{
    QByteArray Cancel;
    // The receipt and the pharmacy receipt go on when the printer refuses
    // the cancel (nothing was open); the invoice stops.
    bool IgnoreCancelFailure = true;
    QList<QByteArray> Commands;

    // The cancel and the commands, in sending order.
    QList<QByteArray> AllPayloads() const { return QList<QByteArray> { Cancel } + Commands; }
};

// A printout read from a ".wnf" file for a receipt or an invoice.
struct TAttachedPrintout
{
    QList<TPrintoutLine> Lines;
    int Device = 0; // the header-device profile the file was made for
};

// One payment form row of a receipt or invoice: the amount and the name.
struct TDocumentPayment
{
    QString Amount;
    QString Name;
};

// What the accept of a receipt or invoice is made of.
struct TAcceptInput
{
    int Variant = 2; // 0 "$e", 1 "$x", 2 "$y"
    QString Cashier;
    int EndType = 0;
    bool ShortEnd = false;
    int DiscountType = 0;
    QString Discount;
    QString Total;
    QList<TDocumentPayment> Payments; // the seven rows, cash first
    QStringList FooterLines;
    double Change = 0;
    // "$x": the sums of the deposits taken and returned.
    double DepositsTaken = 0;
    double DepositsReturned = 0;
    // "$y": one row per deposit, unsigned.
    QList<TTransactionEnd3Deposit> DepositsIn;
    QList<TTransactionEnd3Deposit> DepositsOut;
};

namespace Documents::DocumentSend {

// The payment forms the accept does not carry, then the accept; with an
// attached printout (variant 2 only) the payments one by one, the end of the
// fiscal part and the printout.
QList<QByteArray> AcceptCommands(const TAcceptInput& input, const TAttachedPrintout* attached, int codePage);

// The number of copies as typed: a whole number, 1 when it is none or
// below 1.
int CopyCount(const QString& text);

// The cancel of any open transaction with the session's optional names.
QByteArray CancelCommand(const QString& cashName, const QString& cashierName, int codePage);

// The attached printout after the reduced accept: printout 200 without its
// header and footer packets, the file's lines followed by the footer lines
// that are not blank, cut to the file's mechanism, then the end of the
// whole printout with the end type.
QList<QByteArray> AttachedPrintoutCommands(
    const TAttachedPrintout& printout, const QStringList& footerLines, int endType, int codePage);

} // namespace Documents::DocumentSend
