/*
 * Builds the commands for receipt-line discounts, article discount rules and article checks, and
 * decodes the two answers. Both parsers reset their outputs, move a cursor past the answer's
 * marker and take slash-ended fields in the order sent, so adding or moving one take shifts the
 * meaning of those after it. A rule's dates leave as semicolon-separated parts, while its answer
 * brings each back as one run of 14 digits for TryParseStamp.
 */
#include "Protocol.Commands.MOSK.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

using Protocol::Encoding::EncodeForPrinter;

namespace Protocol::Commands::MOSK {

namespace {

// Only plain digits: a sign or blank inside a stamp makes it no stamp.
bool TakeDigits(const QString& text, qsizetype from, qsizetype count, int& value)
{
    // The caller must keep from + count within the text, as at() does no recovery of its own;
    // TryParseStamp ensures this by checking the length first.
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Builds the number from the left: "2024" gives 2, 20, 202, 2024. Four digits at most are
        // asked for, so an int cannot overflow.
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

QString RuleForm(TDateTime value)
{
    return Sales::FormatDateTime(value, QStringLiteral("yy;mm;dd;hh;nn;ss"));
}

} // namespace

bool TryParseStamp(const QString& text, TDateTime& dateTime)
{
    dateTime = 0;
    if (text.size() != 14)
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // "20240315143000" splits into 2024, 3, 15, 14, 30 and 0.
    if (!TakeDigits(text, 0, 4, year) || !TakeDigits(text, 4, 2, month) || !TakeDigits(text, 6, 2, day)
        || !TakeDigits(text, 8, 2, hour) || !TakeDigits(text, 10, 2, minute) || !TakeDigits(text, 12, 2, second))
        return false;
    // Encoding goes into a local, so dateTime stays 0 when the digits form no real date.
    TDateTime value = 0;
    if (!Fields::TryEncodeDateTime(year, month, day, hour, minute, second, value))
        return false;
    dateTime = value;
    return true;
}

QByteArray BuildDiscountFromTEVOCommand(
    const QString& positionIndex, const QString& discountValue, const QString& description, int codePage)
{
    return EncodeForPrinter(QStringLiteral("@sd") + positionIndex + QLatin1Char('/') + Sales::CommaToDot(discountValue)
            + QLatin1Char('/') + description + QLatin1Char('\r'),
        codePage);
}

QByteArray BuildDiscountRuleCommand(TDateTime start, TDateTime stop, const QString& ean, const QString& price,
    const QString& identifier, const QString& limit, int codePage)
{
    return EncodeForPrinter(RuleForm(start) + QLatin1Char(';') + RuleForm(stop) + QStringLiteral("?r") + ean
            + QLatin1Char('\r') + Sales::CommaToDot(price) + QLatin1Char('/') + identifier + QLatin1Char('/') + limit
            + QLatin1Char('/'),
        codePage);
}

QByteArray BuildDiscountRuleReadCommand(const QString& ean, int codePage)
{
    return "?dg" + EncodeForPrinter(ean, codePage) + '\r';
}

bool ParseDiscountRuleAnswer(const QString& answer, TDiscountRuleState& state)
{
    // A state reused by the caller must not keep the previous rule when the marker is not found.
    state = TDiscountRuleState();
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QLatin1String(RuleAnswerMarker)))
        return false;
    const QString slash = QStringLiteral("/");
    state.StatusText = cursor.TakeTo(slash) == QLatin1String("1") ? QStringLiteral("Brak promocji")
                                                                  : QStringLiteral("Promocja znaleziona");
    // A bad or empty stamp does not fail the whole answer: its flag is false, its date 0, and the
    // fields after it are still read. Callers check StartValid and StopValid before using the
    // dates.
    state.StartValid = TryParseStamp(cursor.TakeTo(slash), state.StartDate);
    state.StopValid = TryParseStamp(cursor.TakeTo(slash), state.StopDate);
    state.Price = cursor.TakeTo(slash);
    state.Identifier = cursor.TakeTo(slash);
    state.Limit = cursor.TakeTo(slash);
    return true;
}

QByteArray BuildCheckEANCommand(const QString& ean, int codePage)
{
    return "?a" + EncodeForPrinter(ean, codePage) + '\r';
}

bool ParseCheckEANAnswer(const QString& answer, QString& statusText, QString& price)
{
    statusText.clear();
    price.clear();
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QLatin1String(CheckAnswerMarker)))
        return false;
    const QString slash = QStringLiteral("/");
    // Only the exact field "1" selects the not-found text.
    statusText = cursor.TakeTo(slash) == QLatin1String("1") ? QStringLiteral("Brak towaru w bazie")
                                                            : QStringLiteral("Towar znaleziony");
    price = cursor.TakeTo(slash);
    return true;
}

} // namespace Protocol::Commands::MOSK
