/*
 * Stores free-form printout lines as INI values, reads them back, and prepares them for printing.
 * Writing turns each line into three key and value pairs; reading collects the same three values
 * and rebuilds the line through LineFromValues, whatever the store is. For INI files the section
 * is first gathered into a hash, which then stands in as the store. Two further steps work on
 * loaded lines: FitPrintoutLines cuts texts to the paper, and ToNonFiscalLines maps the kinds to
 * printout line numbers. The FileBits table ties the attribute word to the fields in both
 * directions, so its order is part of the file format.
 */
#include "Documents.PrintoutFile.h"

#include "Common.EdgeBlanks.h"
#include "Common.IniFile.h"
#include "Protocol.SequenceCodec.h"

#include <QFileInfo>
#include <QHash>

#include <array>
#include <limits>

namespace Documents::PrintoutFile {

namespace {

// File bit -> attribute field.
const std::array<bool TNonFiscalLineAttrs::*, Protocol::Commands::NonFiscalPrintouts::AttributeCount> FileBits = {
    &TNonFiscalLineAttrs::Large,
    &TNonFiscalLineAttrs::Bold,
    &TNonFiscalLineAttrs::Font2,
    &TNonFiscalLineAttrs::Small,
    &TNonFiscalLineAttrs::Center,
    &TNonFiscalLineAttrs::Right,
    &TNonFiscalLineAttrs::DoubleHeight,
    &TNonFiscalLineAttrs::DoubleWidth,
    &TNonFiscalLineAttrs::QuadHeight,
    &TNonFiscalLineAttrs::QuadWidth,
    &TNonFiscalLineAttrs::Inverse,
};

// An INI integer: decimal with an optional sign, or "0x" with up to eight
// hexadecimal digits taken as a 32-bit pattern; anything else is the default.
int IniInteger(const QString& text, int defaultValue)
{
    QStringView digits(text);
    bool negative = false;
    // The sign is taken off first and so may also precede the hexadecimal form.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    bool ok = false;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QStringView hex = digits.mid(2);
        if (hex.isEmpty() || hex.size() > 8)
            return defaultValue;
        // Digits are checked one by one because toUInt alone would also accept surrounding blanks.
        for (const QChar c : hex) {
            const char16_t u = c.unicode();
            if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
                return defaultValue;
        }
        const quint32 pattern = hex.toUInt(&ok, 16);
        // The pattern is reinterpreted as a signed number: "0xFFFFFFFF" gives -1, and "-0x1" gives
        // -1 too, as the negation wraps in unsigned arithmetic.
        return ok ? int(negative ? 0u - pattern : pattern) : defaultValue;
    }
    if (digits.isEmpty())
        return defaultValue;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return defaultValue;
    // Parsed in 64 bits and then checked against the int range, so "-2147483648" is accepted while
    // "2147483648" gives the default. Digits too many even for 64 bits clear ok.
    const qlonglong magnitude = digits.toLongLong(&ok);
    const qlonglong value = negative ? -magnitude : magnitude;
    return ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? int(value)
                                                                                                      : defaultValue;
}

// The section's values by key, looked up ignoring case; the first of equal
// keys wins, as in any INI lookup.
class TSectionValues
{
public:
    TSectionValues(const TIniFile& ini, const QString& section)
    {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            // Keys are stored in upper case, and both lookups convert theirs in the same way.
            const QString name = key.toUpper();
            if (!FValues.contains(name))
                FValues.insert(name, value);
        }
    }
    // The section argument is ignored, since the constructor has already fixed the section. It is
    // there so that the class offers the calls the ReadPrintoutLines template makes on a store.
    QString ReadString(const QString&, const QString& key, const QString& defaultValue) const
    {
        return FValues.value(key.toUpper(), defaultValue);
    }
    // A missing key and a malformed number both give the default.
    int ReadInteger(const QString&, const QString& key, int defaultValue) const
    {
        const auto found = FValues.constFind(key.toUpper());
        return found == FValues.constEnd() ? defaultValue : IniInteger(found.value(), defaultValue);
    }

private:
    QHash<QString, QString> FValues;
};

TNonFiscalLine Line(const char* number, const QStringList& args, const TNonFiscalLineAttrs& attrs)
{
    return TNonFiscalLine { QString::fromLatin1(number), args, attrs };
}

} // namespace

// Sets one bit per attribute, by its position in FileBits: Bold and Center give 2 + 16 = 18.
quint16 AttributesToFileWord(const TNonFiscalLineAttrs& attrs)
{
    quint16 word = 0;
    for (size_t bit = 0; bit < FileBits.size(); ++bit)
        if (attrs.*FileBits[bit])
            word |= quint16(1u << bit);
    return word;
}

// The reverse of AttributesToFileWord: 18 sets Bold and Center and clears the rest. The 64-bit
// shift matches the width of the word.
TNonFiscalLineAttrs AttributesFromFileWord(qint64 word)
{
    TNonFiscalLineAttrs attrs;
    for (size_t bit = 0; bit < FileBits.size(); ++bit)
        attrs.*FileBits[bit] = (word & (qint64(1) << bit)) != 0;
    return attrs;
}

// Escaping comes last, so it deals with the edges of the text as it will be stored.
QString EncodeLineText(const QString& text)
{
    return Common::EdgeBlanks::Escape(Protocol::SequenceCodec::EncodeSequenceText(text));
}

QString DecodeLineText(const QString& value)
{
    // The escaped edge blanks are notation like any other.
    return Protocol::SequenceCodec::DecodeSequenceText(value);
}

// Line indexes start at 0: index 0 with "Tresc" gives "L0Tresc".
QString LineKey(int index, const char* suffix)
{
    return QLatin1Char('L') + QString::number(index) + QLatin1String(suffix);
}

QList<QPair<QString, QString>> PrintoutLineValues(const QList<TPrintoutLine>& lines)
{
    QList<QPair<QString, QString>> values;
    // One entry for the count and three for each line.
    values.reserve(1 + 3 * lines.size());
    values.append({ QStringLiteral("Linie"), QString::number(lines.size()) });
    for (int i = 0; i < lines.size(); ++i) {
        const TPrintoutLine& line = lines[i];
        values.append({ LineKey(i, "Rodzaj"), QString::number(int(line.Kind)) });
        values.append({ LineKey(i, "Atrybuty"), QString::number(AttributesToFileWord(line.Attrs)) });
        values.append({ LineKey(i, "Tresc"), EncodeLineText(line.Text) });
    }
    return values;
}

TPrintoutLine LineFromValues(int kind, qint64 attributes, const QString& text)
{
    TPrintoutLine line;
    // The range is checked before the cast, so no value outside the enumeration gets in; otherwise
    // the line keeps its default kind, text. The bounds rely on plkText being the first kind and
    // plkGraphic the last.
    if (kind >= plkText && kind <= plkGraphic)
        line.Kind = TPrintoutLineKind(kind);
    line.Attrs = AttributesFromFileWord(attributes);
    line.Text = DecodeLineText(text);
    return line;
}

QList<TPrintoutLine> ReadPrintoutLines(const TIniFile& ini, const QString& section)
{
    // Passing a TSectionValues selects the template overload. Passing the INI file itself would
    // call this function again without end.
    return ReadPrintoutLines(TSectionValues(ini, section), section);
}

bool LoadPrintoutFile(const QString& fileName, QList<TPrintoutLine>& lines, int& device)
{
    // Both results are reset before the first exit, so a failed call does not leave the caller
    // with earlier lines.
    lines.clear();
    device = 0;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const TIniFile ini(fileName, TIniEncoding::Utf8Bom);
    const QString section = QString::fromLatin1(EditorSection);
    lines = ReadPrintoutLines(ini, section);
    const int stored = ini.ReadInteger(section, QStringLiteral("Device"), 0);
    device = stored >= 0 && stored < DeviceCount ? stored : 0;
    // Device is already set at this point, so it can differ from 0 even when the result is false
    // for a file without lines.
    return !lines.isEmpty();
}

QList<TPrintoutLine> FitPrintoutLines(const QList<TPrintoutLine>& lines, int lineCharCount, bool wide)
{
    QList<TPrintoutLine> fitted = lines;
    for (TPrintoutLine& line : fitted) {
        // Only text lines are cut; in the other kinds the text is code data or an index, which
        // would change its meaning if shortened.
        if (line.Kind != plkText)
            continue;
        // The limit depends on each line's own attributes: on 64 normal columns, Bold with
        // DoubleWidth leaves 576 / (18 * 2) = 16 characters.
        const int count = PrintoutLines::CharsPerLine(line.Attrs, lineCharCount, wide);
        if (line.Text.size() > count)
            line.Text.truncate(count);
    }
    return fitted;
}

// Each kind gives one entry, so the result keeps the order and number of the lines. Text, QR code
// and barcode lines pass their attributes on; the others are sent with none set.
QList<TNonFiscalLine> ToNonFiscalLines(const QList<TPrintoutLine>& lines)
{
    QList<TNonFiscalLine> result;
    result.reserve(lines.size());
    const TNonFiscalLineAttrs none;
    for (const TPrintoutLine& line : lines) {
        switch (line.Kind) {
        case plkText:
            // A text of blanks only is sent as an empty line, and its attributes are dropped.
            result << (line.Text.trimmed().isEmpty() ? Line("255", {}, none) : Line("1", { line.Text }, line.Attrs));
            break;
        case plkQRCode:
            result << Line("249", { line.Text }, line.Attrs);
            break;
        case plkBarcode:
            result << Line("252", { line.Text }, line.Attrs);
            break;
        case plkUnderline:
            result << Line("254", {}, none);
            break;
        case plkEmpty:
            result << Line("255", {}, none);
            break;
        case plkGraphic:
            result << Line("250", { line.Text.trimmed() }, none);
            break;
        }
    }
    return result;
}

} // namespace Documents::PrintoutFile
