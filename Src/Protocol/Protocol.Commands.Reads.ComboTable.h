#pragma once

#include "Protocol.Commands.Reads.h"

#include <QByteArray>
#include <QChar>
#include <QList>

#include <optional>

// One request a read-combo operation offers in its list.
struct TReadVariant
{
    QString Caption; // Polish; translated when shown
    QByteArray Request; // complete request text
    bool RequestHasCRC = false;
    bool ResponseHasCRC = false;
    // The session's ignored parameter goes in front of Request.
    bool PrefixIgnoredParameter = false;
    TReadParser Parse; // may be shared by several variants
};

// A read whose request the user picks from a list.
struct TReadComboSpec
{
    QString ComboLabel; // Polish; translated when shown
    QList<TReadVariant> Variants;
};

// A tax rate of the cash-register information, the field as the printer
// sent it and what it stands for.
struct TCashDeskRate
{
    enum TKind
    {
        Used,
        Unused, // 99.99 or 101
        Exempt // 98.99 or 100
    };

    QChar Letter;
    QString Value;
    TKind Kind = Used;
};

// A sale total of the cash-register information by its rate's letter; "Z"
// is the total of the exempt sale.
struct TCashDeskTotal
{
    QChar Letter;
    QString Value;
};

// The cash-register information ("#u", "#s", "23#s", "22#s", "99#s"), the
// fields as the printer sent them.
struct TCashDeskInfoAnswer
{
    // The answer carried its marker: "X" right after the first "#".
    bool Answered = false;
    QString LastError; // the printer's error number
    bool PrinterIsFiscal = false;
    bool ReceiptIsOpen = false; // a receipt or an invoice
    bool LastSaleOK = false;
    QString RamResets;
    QString LastRecordYear;
    QString LastRecordMonth;
    QString LastRecordDay;
    QList<TCashDeskRate> Rates;
    QString ReceiptCount;
    QList<TCashDeskTotal> Totals;
    QString Cash;
    std::optional<QString> FeesTotal;
    QString UniqueNumber;
};

// The last document's number and the invoice count ("50#s", the printer's
// own dialect).
struct TDocumentsInfoAnswer
{
    // The answer carried its marker "#X".
    bool Answered = false;
    QString DocumentCount;
    bool ZeroTotals = false;
    QString InvoiceCount;
};

// The document counters ("51#s") under their keys, the zero totals flag
// first as "ZeroTotals"; the values as sent.
using TDocumentsCountersAnswer = TReadValues;

// One display of "?D" under its key ("BuiltIn", "External", "EthernetMain",
// "EthernetAdditional") and its state as sent: "1" connected, "0" none.
struct TDisplayConnection
{
    QString Key;
    QString State;
};

struct TDisplayConnectionsAnswer
{
    bool Answered = false;
    QList<TDisplayConnection> Displays;
};

// "?DevID".
struct TDeviceIdentifierAnswer
{
    bool Answered = false;
    QString Identifier;
};

// The last daily report's values under their keys.
using TLastDailyReportAnswer = TReadValues;

namespace Protocol::Commands::Reads {

// The read-combo spec of an operation; false and an empty spec for any other
// id. The view sends the chosen variant's Request (prefixed as it says) with
// its check-digit flags, decodes the answer with the session's input code
// page and shows Parse's lines.
bool TryGetReadComboCommand(int operationId, TReadComboSpec& spec);

// The cash-register information in one of its dialects (the variant index of
// operation 21). The lines "PTU <letter>: ..." and "Totalizer <letter>: ..."
// keep a fixed, untranslated shape ("Stawka nieużywana" for an unused rate):
// the receipt generator reads them back. Every other line is translated.
TReadParser MakeCashDeskInfoParser(int variantIdx);
TCashDeskInfoAnswer ParseCashDeskInfoAnswer(int variantIdx, const QString& answer);
TReadParser MakeAdditionalCashInfoParser();
TReadParser MakeDocumentsInfoOrvantaParser();
TDocumentsInfoAnswer ParseDocumentsInfoAnswer(const QString& answer);
TReadParser MakeDocumentsInfoOrvantaZgodnyParser();
TReadParser MakeDocumentsCountersParser();
TDocumentsCountersAnswer ParseDocumentsCountersAnswer(const QString& answer);
// The last daily report in command version 1, 2 or 3 (variant index 0..2).
TReadParser MakeLastDailyReportParser(int variantIdx);
TLastDailyReportAnswer ParseLastDailyReportAnswer(int variantIdx, const QString& answer);
TReadParser MakeProcessStateParser();

// The connected displays of operation 66, the Ethernet displays with the
// second variant.
TDisplayConnectionsAnswer ParseDisplayConnectionsAnswer(const QString& answer, bool withEthernet);

TDeviceIdentifierAnswer ParseDeviceIdentifierAnswer(const QString& answer);

} // namespace Protocol::Commands::Reads
