/*
 * Builds the requests for reports that the printer hands out in chunks, and takes the answers
 * apart. A request names the report, the format and a range given by dates or by numbers; an
 * answer yields a state and, when there is data, one piece of Base64 text. Chunk data stays
 * encoded here, and DecodeBase64Padded is a separate step. The status check reads a different
 * answer, marked "@s", to tell whether a report is still being made.
 */
#include "Protocol.Commands.GeneratedReport.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <limits>

namespace Protocol::Commands::GeneratedReport {

namespace {

using Protocol::Commands::Fields::TryParseInt;

constexpr int EventsReportType = 6;
constexpr int RecordsFullReportType = 7;
constexpr int RecordsSummaryReportType = 8;
// Any number without a case in StateOf would do: it makes an unreadable state come out as
// grsError.
constexpr int StateNotANumber = 9;

// A date that cannot be decoded goes out as 1899-12-30, the default of TDateFields.
QString IsoDate(TDateTime value)
{
    using namespace Protocol::Commands::Fields;
    const TDateFields f = DecodeDateTime(value);
    return FourDigits(f.Year) + u'-' + TwoDigits(f.Month) + u'-' + TwoDigits(f.Day);
}

int IntOr(const QString& text, int fallback)
{
    int value = 0;
    return TryParseInt(text, value) ? value : fallback;
}

TGeneratedReportState StateOf(int value)
{
    switch (value) {
    case 0:
        return grsData;
    case 1:
        return grsEndOfData;
    case 2:
        return grsNoData;
    case 3:
        return grsProcessing;
    case 4:
        return grsPreviousPending;
    default:
        return grsError;
    }
}

// Reads up to the first ";" (or the end) of the text after three fields.
bool TryReadFlagsAfterStatusMarker(const QString& answer, qulonglong& flags)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("@s")))
        return false;
    for (int i = 0; i < 3; ++i)
        cursor.TakeTo(QStringLiteral(";"));
    bool ok = false;
    flags = cursor.TakeTo(QStringLiteral(";")).trimmed().toULongLong(&ok, 16);
    if (!ok)
        flags = 0;
    return true;
}

} // namespace

QByteArray BuildGeneratedReportRequest(const TGeneratedReportRequest& params, int codePage)
{
    // The second field is present for each report type, "0" where it has no meaning, so that the
    // size keeps its place.
    QString text = QString::number(params.ReportTypeIndex);
    if (params.ReportTypeIndex == EventsReportType)
        text += u';' + QString::number(params.EventTypeIndex);
    else if (params.ReportTypeIndex == RecordsFullReportType || params.ReportTypeIndex == RecordsSummaryReportType)
        text += u';' + QString::number(params.RecordTypeFlags);
    else
        text += QStringLiteral(";0");
    // The mode's enum value is sent as it is, so the order of TGeneratedReportMode is part of the
    // protocol. Events by numbers 1 to 5 as JSON, with no size, start with "6;0;!r0/2/1/1\r5\r".
    text += u';' + params.MaxDataSize + QStringLiteral("!r") + QString::number(int(params.Mode)) + u'/'
        + QString::number(params.DataFormatIndex) + u'/' + QString::number(params.RangeTypeIndex) + u'/';
    if (params.RangeTypeIndex == 0)
        text += IsoDate(params.FromDate) + u'\r' + IsoDate(params.ToDate) + u'\r';
    else
        text += params.FromNumber + u'\r' + params.ToNumber + u'\r';
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

TGeneratedReportChunk ParseGeneratedReportAnswer(const QByteArray& answer)
{
    TReadCursor cursor;
    // Latin-1 maps each byte to one character, so toLatin1 below gives the same data bytes back.
    cursor.Init(QString::fromLatin1(answer));
    if (!cursor.SkipTo(QStringLiteral("!r")))
        throw EGeneratedReportInvalid(Translate(QStringLiteral("Brak znacznika !r w odpowiedzi")));
    TGeneratedReportChunk chunk;
    chunk.State = StateOf(IntOr(cursor.TakeTo(QStringLiteral("/")), StateNotANumber));
    // Other states return at once, with the remaining chunk fields at their defaults.
    if (chunk.State != grsData && chunk.State != grsEndOfData)
        return chunk;
    chunk.DataType = IntOr(cursor.TakeTo(QStringLiteral("/")), -1);
    // An unreadable total becomes the largest int, so it cannot be taken for an empty report.
    chunk.TotalSize = IntOr(cursor.TakeTo(QStringLiteral("/")), std::numeric_limits<int>::max());
    chunk.Offset = IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
    // This field is not used, but it must be taken so that Data starts after its slash.
    cursor.TakeTo(QStringLiteral("/"));
    chunk.Data = cursor.TakeTo(QStringLiteral("\r")).toLatin1();
    return chunk;
}

bool IsReportBeingPrepared(const QByteArray& statusAnswer)
{
    qulonglong flags = 0;
    if (!TryReadFlagsAfterStatusMarker(QString::fromLatin1(statusAnswer), flags))
        throw EGeneratedReportInvalid(Translate(QStringLiteral("Brak znacznika @s w odpowiedzi statusu")));
    // Flags "20000" (hexadecimal) have bit 17 set and give true. Unreadable flags count as 0 and
    // give false.
    return (flags >> 17) & 1;
}

QByteArray DecodeBase64Padded(const QByteArray& text)
{
    QByteArray padded = text;
    // "QQ" becomes "QQ==" and decodes to one byte.
    while (padded.size() % 4 != 0)
        padded += '=';
    return QByteArray::fromBase64(padded);
}

} // namespace Protocol::Commands::GeneratedReport
