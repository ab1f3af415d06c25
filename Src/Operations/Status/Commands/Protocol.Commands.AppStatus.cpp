/*
 * Builds the "^r" and "^s" requests and turns the answers to them into lines of readable text.
 * Both builders put parameters separated by ";" before the command and fields separated by "/"
 * after it, close with CR and encode the whole for the given code page. Both decoders skip to
 * their marker, split the rest with TakeFields and look the numeric fields up in the tables. A
 * code that a table does not hold is shown as its number. The functions share only these constant
 * tables.
 */
#include "Protocol.Commands.AppStatus.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::AppStatus {

// The position is the bit number in the options value, so the three texts stand for 1, 2 and 4.
const std::array<const char*, 3> ApplicationOptionTexts = {
    TRANSLATABLE("0 - Transakcja będzie wymagała wydruku (będą stany 10 i 11 po zakończeniu paragonu)"),
    TRANSLATABLE("1 - Transakcja zwraca wartość (pola 7 i 8)"),
    TRANSLATABLE("2 - Transakcja zwraca dane (pole 9)"),
};

// Same bits as ApplicationOptionTexts, but the first text names the print states 4x and 5x.
const std::array<const char*, 3> StatusOptionTexts = {
    TRANSLATABLE("Transakcja będzie wymagała wydruku (będą stany 4x i 5x po zakończeniu paragonu)"),
    TRANSLATABLE("Transakcja zwraca wartość (pola 7 i 8)"),
    TRANSLATABLE("Transakcja zwraca dane (pole 9)"),
};

// The codes have gaps, so each text carries its code and is found by searching, not by position.
const std::array<TCodeText, 10> TransactionStatusTexts = { {
    { 0, TRANSLATABLE("Nieznany") },
    { 1, TRANSLATABLE("Rozpoczęta (w toku)") },
    { 2, TRANSLATABLE("Odrzucona") },
    { 3, TRANSLATABLE("Anulowana") },
    { 4, TRANSLATABLE("Zakończona pozytywnie") },
    { 5, TRANSLATABLE("Zakończona negatywnie") },
    { 40, TRANSLATABLE("Drukowana dla zakończenia pozytywnego") },
    { 41, TRANSLATABLE("Wydrukowana dla zakończenia pozytywnego") },
    { 50, TRANSLATABLE("Drukowana dla zakończenia negatywnego") },
    { 51, TRANSLATABLE("Wydrukowana dla zakończenia negatywnego") },
} };

const std::array<TCodeText, 2> FunctionTexts = { {
    { 1, TRANSLATABLE("Rozpocznij transakcję") },
    { 3, TRANSLATABLE("Anuluj transakcję") },
} };

// Here and in ValueTypeTexts the position is the code itself, so the order must not change.
const std::array<const char*, 2> TransactionTypeTexts = {
    TRANSLATABLE("Płatnicza"),
    TRANSLATABLE("Lojalnościowa"),
};

const std::array<const char*, 4> ValueTypeTexts = {
    TRANSLATABLE("Żadna"),
    TRANSLATABLE("Kwota"),
    TRANSLATABLE("Rabat procentowy"),
    TRANSLATABLE("Rabat kwotowy"),
};

namespace {

// Returns the first row with the code. Code 2 is not in FunctionTexts, for example, and comes back
// as "2".
template <size_t N> QString TextOf(const std::array<TCodeText, N>& table, int code)
{
    for (const TCodeText& row : table)
        if (row.Code == code)
            return QString::fromUtf8(row.Text);
    return QString::number(code);
}

// For tables indexed by code. With the four value types, 3 gives the last text and 4 gives "4"; a
// negative code is also shown as a number.
template <size_t N> QString TextOf(const std::array<const char*, N>& table, int code)
{
    return code >= 0 && size_t(code) < N ? QString::fromUtf8(table[size_t(code)]) : QString::number(code);
}

// Options of 5 (binary 101) add texts 0 and 2. Bits above the last text are ignored, and 0 adds no
// lines.
void AddOptionLines(QStringList& lines, const std::array<const char*, 3>& texts, int options)
{
    for (int bit = 0; bit < int(texts.size()); ++bit)
        if (options & (1 << bit))
            Reads::AddLine(lines, QStringLiteral("  ") + QString::fromUtf8(texts[size_t(bit)]));
}

// Four fields up to "/" each, then the data up to CR.
std::array<QString, 5> TakeFields(TReadCursor& cursor)
{
    std::array<QString, 5> fields;
    for (size_t i = 0; i < 4; ++i)
        fields[i] = cursor.TakeTo(QStringLiteral("/"));
    // Read up to CR and not "/", so data that contains a slash stays whole.
    fields[4] = cursor.TakeTo(QStringLiteral("\r"));
    return fields;
}

} // namespace

// Turns a decimal comma into a point, so "12,50" becomes "12.50". It works on a copy because
// replace changes the string in place.
QString AmountForDevice(const QString& amount)
{
    QString result = amount;
    return result.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Function 1, type 0, state 0, options 5, value type 1, amount "12,50" and data "abc" give
// "1;0;^r0/5/1/12.50/abc" and CR.
QByteArray BuildApplicationCommand(const QString& function, const QString& transactionType, const QString& state,
    const QString& valueType, const QString& amount, const QString& data, int options, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(function + QLatin1Char(';') + transactionType + QLatin1String(";^r")
            + state + QLatin1Char('/') + QString::number(options) + QLatin1Char('/') + valueType + QLatin1Char('/')
            + AmountForDevice(amount) + QLatin1Char('/') + data + QLatin1Char('\r'),
        codePage);
}

// The third parameter is fixed at 0, and only amount and data follow the command:
// "1;0;0;^s12.50/abc" and CR.
QByteArray BuildStatusCommand(
    const QString& function, const QString& transactionType, const QString& amount, const QString& data, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(function + QLatin1Char(';') + transactionType + QLatin1String(";0;^s")
            + AmountForDevice(amount) + QLatin1Char('/') + data + QLatin1Char('\r'),
        codePage);
}

QStringList DecodeApplicationAnswer(const QString& answer)
{
    using Reads::AddLine;
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("^r"));
    const std::array<QString, 5> fields = TakeFields(cursor);
    // The fallback -1 is in neither table, so an unreadable function or type is shown as "-1" and
    // not as a valid name.
    const int function = Fields::IntOr(fields[0], -1);
    const int type = Fields::IntOr(fields[1], -1);
    const int options = Fields::IntOr(fields[2], -1);
    QStringList lines;
    AddLine(lines, QStringLiteral("Funkcja: ") + TextOf(FunctionTexts, function));
    AddLine(lines, QStringLiteral("Typ transakcji: ") + TextOf(TransactionTypeTexts, type));
    AddLine(lines, QStringLiteral("Opcje transakcji:"));
    AddOptionLines(lines, ApplicationOptionTexts, options);
    AddLine(lines, QStringLiteral("Kwota transakcji: ") + fields[3]);
    AddLine(lines, QStringLiteral("Dane transakcji: ") + fields[4]);
    return lines;
}

// An answer with "^s4/2/1/12.50/abc" and CR gives status "Zakończona pozytywnie", the option line
// for bit 1, value type "Kwota", then the value and the data unchanged.
QStringList DecodeStatusAnswer(const QString& answer)
{
    using Reads::AddLine;
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("^s"));
    const std::array<QString, 5> fields = TakeFields(cursor);
    // Falls back to -1 because 0 is itself a listed status. Options and value type fall back to 0,
    // which means no option lines and "Żadna".
    const int status = Fields::IntOr(fields[0], -1);
    const int options = Fields::IntOr(fields[1], 0);
    const int valueType = Fields::IntOr(fields[2], 0);
    QStringList lines;
    AddLine(lines, QStringLiteral("Status: ") + TextOf(TransactionStatusTexts, status));
    AddLine(lines, QStringLiteral("Opcje:"));
    AddOptionLines(lines, StatusOptionTexts, options);
    AddLine(lines, QStringLiteral("Typ wartości: ") + TextOf(ValueTypeTexts, valueType));
    AddLine(lines, QStringLiteral("Wartość: ") + fields[3]);
    AddLine(lines, QStringLiteral("Dane: ") + fields[4]);
    return lines;
}

} // namespace Protocol::Commands::AppStatus
