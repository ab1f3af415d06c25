/*
 * Reads documents out of the printer chunk by chunk over a device session and turns each answer
 * into display lines. ReadJPK first asks for the range, whose decoded answer bounds the read, then
 * alternates chunk requests and decoding. What DecodeChunk returns steers the next request: the id
 * to ask for, and whether a new document starts. Lines go to the caller's sink as they arrive, and
 * nothing is kept between reads.
 */
#include "Protocol.Commands.JPK.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <limits>

namespace Protocol::Commands::JPK {

// clang-format off
const std::array<TJPKDocType, 9> JPKDocTypes = { {
    { TRANSLATABLE("Raport fiskalny"), 1 },
    { TRANSLATABLE("Paragon"), 2 },
    { TRANSLATABLE("Paragon anulowany"), 4 },
    { TRANSLATABLE("Faktura"), 8 },
    { TRANSLATABLE("Faktura anulowana"), 16 },
    { TRANSLATABLE("Raport dobowy"), 32 },
    { TRANSLATABLE("Wydruk niefiskalny"), 64 },
    { TRANSLATABLE("Zdarzenie"), 128 },
    { TRANSLATABLE("Grafika"), 256 },
} };
// clang-format on

namespace {

constexpr qint64 MaxId = std::numeric_limits<qint64>::max();

// A decimal number with an optional sign and nothing else, within 64 bits.
bool TryParseInt64(const QString& text, qint64& value)
{
    if (text.isEmpty())
        return false;
    // toLongLong by itself would accept surrounding spaces, so " 12" is turned away here. A sign
    // counts only in first place with something after it: "-5" passes, "-" and "5-" do not.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && text.size() > 1;
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    // Digits beyond 64 bits fail in toLongLong, and value then keeps what the caller put there.
    if (ok)
        value = parsed;
    return ok;
}

qint64 Int64Or(const QString& text, qint64 fallback)
{
    qint64 value = 0;
    return TryParseInt64(text, value) ? value : fallback;
}

} // namespace

QByteArray BuildRangeRequest()
{
    return "210#s";
}

qint64 DecodeRangeAnswer(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("210#X")))
        return 0;
    // Drops the first field and the rest of its line; the number wanted opens the next line.
    // "210#X1;5\r90;" gives 90.
    cursor.TakeTo(QStringLiteral(";"));
    cursor.TakeTo(QStringLiteral("\r"));
    return Int64Or(cursor.TakeTo(QStringLiteral(";")), 0);
}

QByteArray BuildChunkRequest(bool first, qint64 jpkId, bool withIDZ, int typeMask)
{
    // For a first request with id 5, withIDZ set and mask 3 this builds "0@PMI5/1/0/3/"; a
    // continuation differs only in its leading "1".
    return QByteArray(first ? "0" : "1") + "@PMI" + QByteArray::number(jpkId) + '/' + (withIDZ ? "1/" : "0/") + "0/"
        + QByteArray::number(typeMask) + '/';
}

TJPKResult DecodeChunk(const QString& answer, qint64 jpkId, qint64 bound)
{
    using Protocol::Translation::TranslateLine;
    using Protocol::Translation::TranslateText;
    TJPKResult result;
    result.LastJPKId = jpkId;
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("@PMD"));
    const QString slash = QStringLiteral("/");
    const QString cr = QStringLiteral("\r");
    // The cursor moves forward with each take, so these reads must stay in the answer's order. An
    // unreadable status becomes -1 and falls to the default case, which ends the read.
    const int status = Fields::IntOr(cursor.TakeTo(slash), -1);
    const int type = Fields::IntOr(cursor.TakeTo(slash), 0);
    const int size = Fields::IntOr(cursor.TakeTo(slash), 0);
    const int position = Fields::IntOr(cursor.TakeTo(slash), 0);
    const QString idText = cursor.TakeTo(cr);
    const QString idz = cursor.TakeTo(cr);
    const QString data = cursor.TakeTo(cr);
    // Type 0 with a zero or unreadable id means the answer names no document, so its details, and
    // the error line of status 9, are left out.
    const bool named = type != 0 || Int64Or(idText, 0) != 0;
    result.Status = status;
    result.Data = data;

    switch (status) {
    case 0:
        result.Lines << Common::Format(
            TranslateText(QStringLiteral(TRANSLATABLE("Odebrano %d bajtów od pozycji %d:"))), size, position);
        break;
    case 1:
    case 2: {
        result.Lines << Common::Format(
            TranslateText(QStringLiteral(TRANSLATABLE("Odebrano ostatnią porcję %d bajtów od pozycji %d:"))), size,
            position);
        const qint64 last = Int64Or(idText, -1);
        result.EndOfFile = true;
        // Adding one to the largest id would overflow a signed integer, which is undefined, so
        // this test must come before the increment.
        if (last == MaxId) {
            // No later id exists: the read ends here.
            result.LastJPKId = MaxId;
            result.NoMoreData = true;
        } else {
            result.LastJPKId = last + 1;
            // The bound is exclusive: with bound 8, document 6 leads on to 7, while document 7
            // gives 8 and ends the read.
            result.NoMoreData = result.LastJPKId >= bound;
        }
        break;
    }
    case 9:
        if (named)
            result.Lines << TranslateLine(QStringLiteral(TRANSLATABLE("Podczas odbierania danych wystąpił błąd.")));
        result.LastJPKId = 0;
        result.EndOfFile = true;
        result.NoMoreData = true;
        break;
    default:
        result.EndOfFile = true;
        result.NoMoreData = true;
        break;
    }
    if (named) {
        result.Lines << TranslateLine(QStringLiteral("  Typ dokumentu: ") + QString::number(type));
        if (!idText.isEmpty())
            result.Lines << TranslateLine(QStringLiteral("  JPK_ID: ") + idText);
        if (!idz.isEmpty())
            result.Lines << TranslateLine(QStringLiteral("  IDZ: ") + idz);
        if (!data.isEmpty())
            result.Lines << TranslateLine(QStringLiteral("  Dane: ") + data);
    }
    result.ReadEnd = result.NoMoreData;
    return result;
}

qint64 StartId(const QString& text)
{
    // Empty or non-numeric text starts the read at 1.
    return Int64Or(text, 1);
}

void ReadJPK(TDeviceSession& session, qint64 fromId, bool withIDZ, int typeMask, const TJPKSink& onChunk)
{
    auto exchange = [&session](const QByteArray& request) {
        return Common::Windows1250::Decode(session.SendAndReceive(request, true, false));
    };
    const qint64 bound = DecodeRangeAnswer(exchange(BuildRangeRequest()));
    qint64 id = fromId;
    bool first = true;
    bool linesShown = false;
    for (;;) {
        const TJPKResult result = DecodeChunk(exchange(BuildChunkRequest(first, id, withIDZ, typeMask)), id, bound);
        linesShown = linesShown || !result.Lines.isEmpty();
        // The sink is called even when there are no lines, so it can cancel at any chunk by
        // returning true. Without a sink the read cannot be cancelled.
        const bool cancelled = onChunk && onChunk(result.Lines);
        id = result.LastJPKId;
        // After status 0 the id is unchanged and this is false, so the next request continues the
        // same document; a finished document makes it true for the next id.
        first = result.EndOfFile;
        if (cancelled)
            return;
        if (result.EndOfFile && result.NoMoreData) {
            if (result.ReadEnd && onChunk) {
                QStringList end;
                // The blank line separates the end mark from earlier output, so it is skipped when
                // nothing was shown.
                if (linesShown)
                    end << QString();
                end << Translate(QStringLiteral("KONIEC ODCZYTU"));
                onChunk(end);
            }
            return;
        }
    }
}

} // namespace Protocol::Commands::JPK
