/*
 * Writes the serviceman record as one line of JSON text and reads it back by splitting text,
 * without a JSON parser. The reader puts every key and value on a line of its own, finds a key as
 * a whole line and takes the next line as its value. Both directions share the opening and key
 * constants, so changing one alters what is written and what is recognised together. All values
 * are gathered and checked before the caller's record is touched.
 */
#include "QRCode.ServicemanJSON.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Fiscalization.h"
#include "Protocol.SequenceCodec.h"

#include <QRegularExpression>
#include <QStringList>

namespace QRCode::ServicemanJSON {

namespace {

using Protocol::SequenceCodec::EncodeSequenceText;

// Searched for as exact text when reading, so a blank between any of its characters means there is
// no data.
const QString Opening = QStringLiteral("{\"QRCodeData\":{");

const QString TextKey = QStringLiteral("Text");
const QString NameKey = QStringLiteral("ServiceManName");
const QString IdentifierKey = QStringLiteral("ServiceManIDNumber");
const QString DateKey = QStringLiteral("ServiceManIDDateOfIssue");
const QString TaxPayerIDKey = QStringLiteral("ServiceTaxPayerID");

QString Member(const QString& key, const QString& value)
{
    return QLatin1Char('"') + key + QStringLiteral("\":\"") + value + QLatin1Char('"');
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The line after the first line that is the quoted key (not the last line),
// without one quote at each end, decoded.
QString ValueOf(const QStringList& lines, const QString& key)
{
    // The quotes take part in the comparison, so a value that merely contains the key's name is
    // not taken for the key.
    const QString quotedKey = Quoted(key);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) != quotedKey)
            continue;
        QString value = lines.at(i + 1);
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
        return Protocol::SequenceCodec::DecodeSequenceText(value);
    }
    return QString();
}

// "DD-MM-YYYY"; anything that is no date gives the zero date.
TDateTime DateOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    TDateTime date = 0;
    // The size is tested first because at(2) needs three parts. "05-03-2024" is passed on as 2024,
    // 3, 5; parts past the third are ignored.
    if (parts.size() < 3
        || !Common::Conversions::TryEncodeDate(Protocol::Commands::Fields::IntOr(parts.at(2), 0),
            Protocol::Commands::Fields::IntOr(parts.at(1), 0), Protocol::Commands::Fields::IntOr(parts.at(0), 0), date))
        return 0;
    return date;
}

QString DateText(TDateTime date)
{
    const Protocol::Commands::Fields::TDateFields fields = Protocol::Commands::Fields::DecodeDateTime(date);
    return Protocol::Commands::Fields::TwoDigits(fields.Day) + QLatin1Char('-')
        + Protocol::Commands::Fields::TwoDigits(fields.Month) + QLatin1Char('-')
        + Protocol::Commands::Fields::FourDigits(fields.Year);
}

} // namespace

QString BuildJSON(const TServicemanQRData& data)
{
    const QStringList members = {
        Member(TextKey, EncodeSequenceText(data.ServicePointText)),
        Member(NameKey, EncodeSequenceText(data.Name) + QLatin1Char(' ') + EncodeSequenceText(data.Surname)),
        Member(IdentifierKey, EncodeSequenceText(data.Identifier)),
        Member(DateKey, DateText(data.IdentifierDate)),
        Member(TaxPayerIDKey, EncodeSequenceText(data.TaxPayerID)),
    };
    return Opening + members.join(QLatin1Char(',')) + QStringLiteral("}}");
}

TParseResult ParseJSON(const QString& json, TServicemanQRData& data, QString& refusedKey)
{
    refusedKey.clear();
    const qsizetype at = json.indexOf(Opening);
    if (at < 0)
        return TParseResult::NoData;
    QString body = json.mid(at + Opening.size());
    body.chop(2);
    // The quotes stay on both sides of each cut: "Text":"A","ServiceManName":"B C" becomes the
    // four lines "Text", "A", "ServiceManName" and "B C", quotes included. An empty value leaves a
    // line of two quotes, which ValueOf strips to nothing.
    body.replace(QStringLiteral("\":\""), QStringLiteral("\"\r\n\""));
    body.replace(QStringLiteral("\",\""), QStringLiteral("\"\r\n\""));
    // CR LF comes first in the pattern so that the pair counts as one break and puts no empty line
    // between a key and its value.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = body.split(lineBreak);
    // Splitting an empty body still yields one empty line, which goes here as well.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString text = ValueOf(lines, TextKey);
    const QString name = ValueOf(lines, NameKey);
    const QString identifier = ValueOf(lines, IdentifierKey);
    const QString date = ValueOf(lines, DateKey);
    const QString taxPayerID = ValueOf(lines, TaxPayerIDKey);
    const struct
    {
        const QString& Key;
        const QString& Value;
        bool Markup;
    } checks[] = {
        { TextKey, text, true },
        { NameKey, name, false },
        { IdentifierKey, identifier, false },
        { DateKey, date, false },
        { TaxPayerIDKey, taxPayerID, false },
    };
    // The first member that fails, in table order, is the one reported.
    for (const auto& check : checks)
        if (Protocol::Commands::Fiscalization::HoldsControlCharacter(check.Value, check.Markup)) {
            refusedKey = check.Key;
            return TParseResult::Refused;
        }

    data.ServicePointText = text;
    // "A B C" gives the name "A" and the surname "B C"; without a blank the whole text is the name
    // and the surname is emptied.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    data.Name = blank < 0 ? name : name.left(blank);
    data.Surname = blank < 0 ? QString() : name.mid(blank + 1);
    data.Identifier = identifier;
    data.IdentifierDate = DateOf(date);
    data.TaxPayerID = taxPayerID;
    return TParseResult::Parsed;
}

} // namespace QRCode::ServicemanJSON
