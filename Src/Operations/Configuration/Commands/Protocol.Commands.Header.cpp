/*
 * Converts the printout header between its lines of typed fields and the printer's text, checks
 * it, and lays one out from the wizard's data. Reading walks the decoded answer with a single
 * cursor, so the order of its steps is the format itself; the write command puts the same parts
 * out in the same order. Building a command checks nothing, so the three validators, which raise
 * EHeaderInvalid at the first problem found, have to run before it. Their limits come from the two
 * constant tables.
 */
#include "Protocol.Commands.Header.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace Protocol::Commands::Header {

namespace {

constexpr int EightLines = 8;
constexpr int TenLines = 10;
constexpr int WizardLines = 10;

// The marker stands between the field counts and the lines, and tells an eight-line header from a
// ten-line one.
const QString EightLineMarker = QStringLiteral("#a");
const QString TenLineMarker = QStringLiteral("!a");

// The limit of each kind's joined text, with the name its message gives;
// 0 for the kinds without one.
struct TKindLimit
{
    THeaderFieldKind Kind;
    const char* Name;
    int Limit;
};

// A kind that is not listed has no length limit. The names stay untranslated here and are
// translated only when a message is built.
constexpr std::array<TKindLimit, 7> KindLimits = { {
    { hfkTaxPayerName, TRANSLATABLE("nazwa podatnika"), 256 },
    { hfkPostalCode, TRANSLATABLE("kod pocztowy"), 6 },
    { hfkCity, TRANSLATABLE("miejscowość"), 70 },
    { hfkBuilding, TRANSLATABLE("numer budynku"), 15 },
    { hfkFlat, TRANSLATABLE("numer lokalu"), 15 },
    { hfkPostOffice, TRANSLATABLE("nazwa poczty"), 70 },
    { hfkStreet, TRANSLATABLE("nazwa ulicy"), 70 },
} };

// One row of the line-length table: the attribute number and its limits on
// the 64-column profile, the 44-column 80 mm wide-font profile, the
// 44-column 57 mm profile and every other line width.
struct TLineLimit
{
    int Attributes;
    std::array<int, 4> Limits;
};

// Rows are found by their attribute number, so their order is free except for the first: attribute
// 0 must stay there, as its limits serve every number without a row.
constexpr std::array<TLineLimit, 12> LineLimits = { {
    { 0, { 64, 44, 44, 42 } },
    { 8, { 63, 43, 43, 41 } },
    { 1, { 30, 20, 20, 20 } },
    { 9, { 29, 19, 19, 18 } },
    { 2, { 62, 43, 43, 41 } },
    { 10, { 63, 43, 43, 41 } },
    { 4, { 30, 20, 20, 19 } },
    { 12, { 29, 19, 19, 18 } },
    { 3, { 29, 19, 19, 18 } },
    { 11, { 28, 18, 18, 17 } },
    { 6, { 29, 19, 19, 18 } },
    { 14, { 28, 18, 18, 11 } },
} };

[[noreturn]] void Invalid(const QString& message)
{
    throw EHeaderInvalid(message);
}

int ReadCount(TReadCursor& cursor, const QString& delimiter)
{
    // The count comes from the printer and later bounds a loop, so a negative one is refused at
    // once.
    const int count = Fields::StrToInt(cursor.TakeTo(delimiter));
    if (count < 0)
        Invalid(Common::Format(Translate(QStringLiteral("Nieprawidłowa liczba linii lub pól nagłówka: %d.")), count));
    return count;
}

// "#a" unless "!a" comes first; raises when the chosen one is missing.
QString FindMarker(const TReadCursor& cursor, bool& tenLines)
{
    // The cursor's position counts from 1 and the string's index from 0. The search starts behind
    // the counts already taken.
    const qsizetype from = cursor.FPos - 1;
    const qsizetype eight = cursor.FData.indexOf(EightLineMarker, from);
    const qsizetype ten = cursor.FData.indexOf(TenLineMarker, from);
    // The earlier marker wins because a later one may merely be part of a field's text.
    tenLines = ten >= 0 && (eight < 0 || ten < eight);
    if (!tenLines && eight < 0)
        Invalid(Translate(QStringLiteral("Brak znacznika nagłówka (#a/!a)")));
    return tenLines ? TenLineMarker : EightLineMarker;
}

THeaderAlign AlignOf(int value)
{
    // A number other than 1 or 2 falls back to left alignment instead of failing the read.
    switch (value) {
    case 1:
        return haCenter;
    case 2:
        return haRight;
    default:
        return haLeft;
    }
}

bool HasText(const THeader& header, THeaderFieldKind kind)
{
    for (const THeaderLine& line : header.Lines)
        for (const THeaderField& field : line.Fields)
            if (field.Kind == kind && !Fields::Trim(field.Text).isEmpty())
                return true;
    return false;
}

int FieldCountOf(const THeader& header, THeaderFieldKind kind)
{
    int count = 0;
    for (const THeaderLine& line : header.Lines)
        for (const THeaderField& field : line.Fields)
            if (field.Kind == kind)
                ++count;
    return count;
}

// The kind's fields joined by one character each, as the printer counts
// them.
qsizetype JoinedLength(const THeader& header, THeaderFieldKind kind)
{
    qsizetype total = 0;
    for (const THeaderLine& line : header.Lines)
        for (const THeaderField& field : line.Fields)
            if (field.Kind == kind)
                total = total == 0 ? field.Text.size() : total + field.Text.size() + 1;
    return total;
}

QStringList WordsOf(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[ \\r\\n]"));
    // Runs of blanks and line breaks act as one separator, and blank text gives no words at all.
    return text.split(breaks, Qt::SkipEmptyParts);
}

// One line's text from the front words, at most width characters; a word
// longer than a line is cut and its rest stays in front.
QString FillLine(QStringList& words, int width)
{
    QString text;
    while (!words.isEmpty()) {
        QString& word = words.first();
        if (text.isEmpty()) {
            // With a width of 10 a word of 25 characters fills two lines, and its last 5 stay in
            // front for the next call, where further words may join them. The word is a reference
            // into the list, so the cut changes the caller's words.
            if (word.size() > width) {
                text = word.left(width);
                word = word.mid(width);
                break;
            }
            text = word;
        } else {
            // The 1 is the blank between the words; a word that does not fit stays in the list for
            // the next line.
            if (text.size() + 1 + word.size() > width)
                break;
            text += QLatin1Char(' ') + word;
        }
        words.removeFirst();
    }
    return text;
}

// A piece of wizard text with the kind its fields will get. Text split over several lines gives
// one field of that kind on each.
struct TWizardElement
{
    QString Text;
    THeaderFieldKind Kind;
};

} // namespace

QByteArray BuildHeaderReadRequest()
{
    return QByteArrayLiteral("^h");
}

QByteArray BuildHeaderWriteCommand(const THeader& header, bool tenLines, int codePage)
{
    // The count and the field counts go ahead of the marker: two lines with 1 and 3 fields start
    // "2;1;3#a". Trailing lines without fields are left out, but one between filled lines is sent
    // with the count 0.
    const int count = SentLineCount(header, tenLines);
    QByteArray command = QByteArray::number(count);
    for (int i = 0; i < count; ++i)
        command += ';' + QByteArray::number(header.Lines.at(i).Fields.size());
    command += tenLines ? "!a" : "#a";
    for (int i = 0; i < count; ++i) {
        const THeaderLine& line = header.Lines.at(i);
        command += QByteArray::number(int(line.Align)) + '/' + QByteArray::number(FontAttrsToInt(line.Font)) + '/';
        // All the kinds of a line go before its first text, and the parser reads them back in two
        // passes for that reason. CR ends each text, so a text must not hold one.
        for (const THeaderField& field : line.Fields)
            command += QByteArray::number(int(field.Kind)) + '/';
        for (const THeaderField& field : line.Fields)
            command += Protocol::Encoding::EncodeForPrinter(field.Text, codePage) + '\r';
    }
    return command;
}

void ParseHeader(const QByteArray& answer, THeader& header, bool& tenLines, int codePage)
{
    const QString text = Protocol::Encoding::DecodeFromPrinter(answer, codePage);
    if (Fields::Trim(text).isEmpty())
        Invalid(Translate(QStringLiteral("Brak danych nagłówka")));
    TReadCursor cursor;
    cursor.Init(text);
    const int lineCount = ReadCount(cursor, QStringLiteral(";"));
    QList<int> fieldCounts;
    bool readTenLines = false;
    if (lineCount > 0) {
        // The last count ends at the marker instead of ";", so it is read apart: "2;1;3#a" gives 1
        // in the loop and 3 after it.
        for (int i = 0; i + 1 < lineCount; ++i)
            fieldCounts.append(ReadCount(cursor, QStringLiteral(";")));
        fieldCounts.append(ReadCount(cursor, FindMarker(cursor, readTenLines)));
    }
    THeader read;
    for (const int fieldCount : fieldCounts) {
        THeaderLine line;
        line.Align = AlignOf(Fields::StrToInt(cursor.TakeTo(QStringLiteral("/"))));
        line.Font = IntToFontAttrs(Fields::StrToInt(cursor.TakeTo(QStringLiteral("/"))));
        // The fields are created with their kinds first, because their texts follow only after the
        // last kind.
        for (int f = 0; f < fieldCount; ++f)
            line.Fields.append({ THeaderFieldKind(Fields::StrToInt(cursor.TakeTo(QStringLiteral("/")))), QString() });
        for (THeaderField& field : line.Fields)
            field.Text = cursor.TakeTo(QStringLiteral("\r"));
        read.Lines.append(line);
    }
    // Both results are set only here, so an answer that raises on the way leaves the caller's
    // header and tenLines as they were.
    header = read;
    tenLines = readTenLines;
}

int SentLineCount(const THeader& header, bool tenLines)
{
    int count = int(qMin<qsizetype>(header.Lines.size(), tenLines ? TenLines : EightLines));
    while (count > 0 && header.Lines.at(count - 1).Fields.isEmpty())
        --count;
    return count;
}

void ValidateHeaderContents(const THeader& header)
{
    // The order of the checks decides which message appears when several apply: missing parts
    // first, then repeated ones, then lengths.
    if (!HasText(header, hfkTaxPayerName))
        Invalid(Translate(QStringLiteral("Brak nazwy podatnika")));
    if (!HasText(header, hfkPostalCode))
        Invalid(Translate(QStringLiteral("Brak kodu pocztowego")));
    if (!HasText(header, hfkCity))
        Invalid(Translate(QStringLiteral("Brak nazwy miejscowości")));
    if (FieldCountOf(header, hfkPostalCode) > 1)
        Invalid(Translate(QStringLiteral("Kod pocztowy może wystąpić tylko raz")));
    if (FieldCountOf(header, hfkBuilding) > 1)
        Invalid(Translate(QStringLiteral("Numer budynku może wystąpić tylko raz")));
    if (FieldCountOf(header, hfkFlat) > 1)
        Invalid(Translate(QStringLiteral("Numer lokalu może wystąpić tylko raz")));
    // Lengths are those of a kind's fields over the whole header, so text spread over several
    // lines is measured together, separators included.
    for (const TKindLimit& kind : KindLimits)
        if (JoinedLength(header, kind.Kind) > kind.Limit)
            Invalid(Common::Format(Translate(QStringLiteral("Zbyt długie pole „%s\" (maksymalnie %d znaków)")),
                Translate(QString::fromUtf8(kind.Name)), kind.Limit));
}

void ValidateHeaderCharacters(const THeader& header, int codePage)
{
    for (int i = 0; i < header.Lines.size(); ++i) {
        const QList<THeaderField>& fields = header.Lines.at(i).Fields;
        for (int j = 0; j < fields.size(); ++j) {
            const QString& text = fields.at(j).Text;
            // The check gets the text both as typed and as encoded, since the encoded bytes are
            // what the printer reads. The message counts fields and lines from 1.
            if (TextFields::HoldsControlCharacter(text, Protocol::Encoding::EncodeForPrinter(text, codePage)))
                Invalid(
                    Common::Format(Translate(QStringLiteral("Pole %d w linii %d zawiera niedozwolony znak sterujący.")),
                        j + 1, i + 1));
        }
    }
}

void ValidateHeaderLineLengths(const THeader& header, int lineCharCount, bool wideFont)
{
    for (int i = 0; i < header.Lines.size(); ++i) {
        const THeaderLine& line = header.Lines.at(i);
        // The limit depends on the line's own font attributes, so two lines of one header can have
        // different limits.
        const int limit = MaxHeaderLineLength(lineCharCount, wideFont, line.Font);
        const qsizetype length = HeaderLineText(line).size();
        if (length > limit)
            Invalid(
                Common::Format(Translate(QStringLiteral("Linia %d jest zbyt długa (długość: %d, maksymalnie: %d).")),
                    i + 1, length, limit));
    }
}

int MaxHeaderLineLength(int lineCharCount, bool wideFont, THeaderFontAttrs font)
{
    // Column 3 serves every width other than 64 and 44. The wide font is tested first and wins
    // over the line width. With 44 characters, no wide font and attribute number 1 the column is 2
    // and the limit 20.
    int column = 3;
    if (wideFont)
        column = 1;
    else if (lineCharCount == 64)
        column = 0;
    else if (lineCharCount == 44)
        column = 2;
    const int attributes = FontAttrsToInt(font);
    for (const TLineLimit& row : LineLimits)
        if (row.Attributes == attributes)
            return row.Limits[size_t(column)];
    // An attribute number without a row, such as 5, gets the limits of plain text.
    return LineLimits[0].Limits[size_t(column)];
}

QString HeaderLineText(const THeaderLine& line)
{
    QString text;
    // Empty fields at the front add no blank, but one after some text does, and that blank counts
    // towards the line's length.
    for (const THeaderField& field : line.Fields)
        text = text.isEmpty() ? field.Text : text + QLatin1Char(' ') + field.Text;
    return text;
}

THeader BuildHeaderFromWizard(const THeaderWizardData& data, int lineCharCount)
{
    // A width of 0 would let FillLine cut off empty pieces without using up the word, filling the
    // remaining lines with empty fields.
    const int width = lineCharCount > 0 ? lineCharCount : 1;
    THeader header;
    // The result has ten lines however few are filled; those left without fields at the end are
    // dropped when the header is sent.
    header.Lines.resize(WizardLines);

    // Elements of one group share a line where they meet, and the next group goes on after it.
    // When the street fits one line, street, building, "/" and flat become four fields there, each
    // with its own kind.
    QList<QList<TWizardElement>> groups;
    groups.append({ { data.TaxPayerName, hfkTaxPayerName } });
    if (!data.Flat.isEmpty())
        groups.append({ { data.Street, hfkStreet }, { data.Building, hfkBuilding },
            { QStringLiteral("/"), hfkAdditional }, { data.Flat, hfkFlat } });
    else
        groups.append({ { data.Street, hfkStreet }, { data.Building, hfkBuilding } });
    groups.append({ { data.PostalCode, hfkPostalCode }, { data.City, hfkCity } });
    if (!data.Additional.isEmpty())
        groups.append({ { data.Additional, hfkAdditional } });

    int current = 0;
    for (const QList<TWizardElement>& group : groups) {
        for (int e = 0; e < group.size(); ++e) {
            QStringList words = WordsOf(group.at(e).Text);
            // Text that would need an eleventh line is dropped.
            while (!words.isEmpty() && current < WizardLines) {
                THeaderLine& line = header.Lines[current];
                line.Align = haCenter;
                line.Font = {};
                line.Fields.append({ group.at(e).Kind, FillLine(words, width) });
                ++current;
            }
            // The next element goes on, on the line this one ended; never
            // before the first line, as when nothing came before.
            if (e + 1 < group.size() && current > 0)
                --current;
        }
    }
    return header;
}

int FontAttrsToInt(THeaderFontAttrs font)
{
    // Only the low six bits are kept, in both directions, so a number such as 65 from the printer
    // is read as 1.
    return int(font.toInt()) & 0x3F;
}

THeaderFontAttrs IntToFontAttrs(int value)
{
    return THeaderFontAttrs::fromInt(value & 0x3F);
}

} // namespace Protocol::Commands::Header
