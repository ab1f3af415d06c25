#pragma once

#include "Common.Conversions.h"
#include "Protocol.Commands.Reads.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class TDeviceSession;

// The fiscal memory read record by record: one start request names where to
// begin (a moment or a record number), then every next-record request
// returns one typed record, until the printer sends the end record. Each
// answer is "<type>;<pharmacy flag>;<ticket flag>#X<body>"; the body's
// fields are printed under their labels, in Polish, translated line by line.

// One answer's record: its type, its number, its values under their keys
// as the printer sent them ("RecordTime" first for a typed record;
// "RecordKind", "DataSize" and "Data" for a hexadecimal one; a rate list's
// values under its key with the rate's letter after it), and whether it
// ends the read.
struct TFiscalMemoryRecordAnswer
{
    int Type = -1; // -1 when it is no number
    bool Known = false; // a type the read decodes; an unknown one has no values
    bool IsEnd = false;
    int Number = 0; // a hexadecimal record's own, else the count given
    TReadValues Values;
};

// The lines of one answer, and whether it ends the read.
struct TFiscalMemoryRecord
{
    QStringList Lines;
    bool IsEnd = false;
    int Type = -1; // the answer's record type, -1 when it is no number
};

// One command version of the read: what the user picks it by and the
// requests it uses.
struct TFiscalMemoryVersion
{
    const char* ListText;
    const char* StartByDate;
    const char* StartByNumber;
    const char* NextRecord;
    const char* NextRecordHexadecimal;
};

struct TFiscalMemoryReadParams
{
    int VersionIndex = 0;
    bool Hexadecimal = false;
    bool ByNumber = false;
    TDateTime From = 0; // -1 (an empty selector) counts as 1899-12-29
    QString FromNumber; // as typed
};

struct TFiscalMemoryRead
{
    QStringList Lines;
    bool LimitReached = false;
};

namespace Protocol::Commands::FiscalMemory {

// Next-record exchanges of one read at most.
constexpr int RecordLimit = 50000;

constexpr int VersionCount = 7;
// In the order of the view's list; a version index outside it is version 0.
extern const std::array<TFiscalMemoryVersion, VersionCount> Versions;

// "yy;mm;dd;hh;nn;ss".
QString FormatStartMoment(TDateTime moment);

// By date: start code, ";", dateText, "#s"; by number: start code, "#s",
// numberText as typed (in the printer's code page), "/".
QByteArray BuildStartRequest(
    int versionIndex, bool byNumber, const QString& dateText, const QString& numberText, int codePage);

// "28#s" for version 6 whatever the option; else the hexadecimal request
// when asked for; else the version's own.
QByteArray BuildNextRecordRequest(int versionIndex, bool hexadecimal);

// The record of one answer (already decoded to text), numbered recordNumber
// unless it carries its own number. Never raises: missing fields read empty.
TFiscalMemoryRecordAnswer ParseRecord(const QString& answer, int recordNumber);

// The lines of the record, the first one its number. An answer of an
// unknown type gives no lines.
TFiscalMemoryRecord DecodeRecord(const QString& answer, int recordNumber);

// The name of a hexadecimal record's kind; "Nieznany typ rekordu (Id = n)"
// for a kind without one.
QString RecordKindName(int kind);

// The whole read on the session: the start request sent without reading its
// answer (what the printer says to it is dropped with the next request),
// then next-record exchanges until the end record or the record limit.
// Answers are read as Windows-1250. The session's failures pass on.
TFiscalMemoryRead ReadFiscalMemory(
    TDeviceSession& session, const TFiscalMemoryReadParams& params, int recordLimit = RecordLimit);

} // namespace Protocol::Commands::FiscalMemory
