#pragma once

#include "Common.Conversions.h"
#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// Reports that the printer generates as data and hands out in chunks ("!r").
// The download loop that repeats the requests is the device session's.

enum TGeneratedReportMode
{
    grmInit, // first request, "0"
    grmNext, // next chunk, "1"
    grmRetry // repeat the last chunk, "2"
};

struct TGeneratedReportRequest
{
    // 0 full fiscal, 1 sales summary, 2 monthly, 3 monthly sales summary,
    // 4 settlement full, 5 settlement summary, 6 events, 7 fiscal-memory
    // records full, 8 fiscal-memory records summary.
    int ReportTypeIndex = 0;
    int EventTypeIndex = 0; // report type 6 only; 0 all kinds
    int RecordTypeFlags = 0; // report types 7 and 8 only
    QString MaxDataSize; // as typed; may be empty
    TGeneratedReportMode Mode = grmInit;
    int DataFormatIndex = 0; // 0 PNG, 1 printout records, 2 JSON
    int RangeTypeIndex = 0; // 0 by dates of daily reports, 1 by their numbers
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    QString FromNumber;
    QString ToNumber;
};

enum TGeneratedReportState
{
    grsData, // 0: a chunk follows
    grsEndOfData, // 1: the last chunk
    grsNoData, // 2: nothing in the range
    grsProcessing, // 3: still generating
    grsPreviousPending, // 4: a previous generation must finish first
    grsError // anything else
};

struct TGeneratedReportChunk
{
    TGeneratedReportState State = grsData;
    int DataType = 0; // 0 PNG, 1 printout records, 2 JSON, -1 when absent
    int TotalSize = 0;
    int Offset = 0;
    QByteArray Data; // Base64 text; the download loop joins all chunks here
};

// An answer without its "!r" marker, or a status answer without "@s".
PELMAR_DECLARE_EXCEPTION(EGeneratedReportInvalid, Exception)

namespace Protocol::Commands::GeneratedReport {

// "<type>;<second>;<max size>!r<mode>/<format>/<range>/<from>\r<to>\r"; the
// typed texts go out in the device code page.
QByteArray BuildGeneratedReportRequest(const TGeneratedReportRequest& params, int codePage);

// Raises EGeneratedReportInvalid without "!r"; malformed numbers take
// defaults and never raise.
TGeneratedReportChunk ParseGeneratedReportAnswer(const QByteArray& answer);

// Bit 17 of the "@s" status flags: a report is being generated. Raises
// EGeneratedReportInvalid without "@s".
bool IsReportBeingPrepared(const QByteArray& statusAnswer);

// Standard Base64 after padding the text with "=" to a multiple of four.
QByteArray DecodeBase64Padded(const QByteArray& text);

} // namespace Protocol::Commands::GeneratedReport
