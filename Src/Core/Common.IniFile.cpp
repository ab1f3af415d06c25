/*
 * Parses INI bytes into a list of sections with their entries, answers and changes values in that
 * list, and turns it back into bytes. Loading runs from the constructor through SetBytes,
 * DecodeBytes and SetText; saving runs from UpdateFile through ToBytes and Text. Changes stay in
 * memory until UpdateFile is called. Lookups go through FindSection and FindEntry, which take the
 * first match, so later sections or keys of the same name are kept but hidden from them. Lines
 * without a key are stored as entries with an empty key, and code that walks the entries must skip
 * them.
 */
#include "Common.IniFile.h"

#include "Common.Format.h"
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// SetText ends a section name at the first "]", so a name holding one would come back shortened.
// The check runs on the trimmed name, the form in which names are stored and compared.
QString SectionName(const QString& section)
{
    const QString name = section.trimmed();
    if (HasLineBreak(name) || name.contains(QLatin1Char(']')))
        throw EIniFileError(Common::Format(Translate("Nieprawidłowa nazwa sekcji pliku INI: %s"), section));
    return name;
}

// Each refused form would be read back as something else: "=" splits the line too early, a leading
// ";" makes it a comment and a leading "[" a section. An empty key is the mark of a line kept as
// it stands.
QString KeyName(const QString& key)
{
    const QString name = key.trimmed();
    if (name.isEmpty() || HasLineBreak(name) || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char(';'))
        || name.startsWith(QLatin1Char('[')))
        throw EIniFileError(Common::Format(Translate("Nieprawidłowa nazwa klucza pliku INI: %s"), key));
    return name;
}

// A byte-order mark is no text: one left at the start of a line (files
// joined together) counts as a blank.
QString TrimmedLine(const QString& line)
{
    QString trimmed = line.trimmed();
    // trimmed() does not remove the mark, and blanks may follow it, so the two are taken off in
    // turn until neither is left.
    while (trimmed.startsWith(QChar(0xFEFF)))
        trimmed = trimmed.mid(1).trimmed();
    return trimmed;
}

// A value is one line: a line break inside it would end the entry and turn
// the rest into lines of their own.
QString OneLineValue(const QString& value)
{
    QString line = value;
    // The pair goes first, so that a CR LF becomes one blank and not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // SetText trims values as well, so trimming here makes a value read the same before saving and
    // after loading.
    return line.trimmed();
}

bool IsIniHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Decimal with an optional sign, or "0x" with up to eight hexadecimal digits
// taken as a 32-bit pattern.
bool ParseInteger(const QString& text, int& value)
{
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return false;
    bool ok = false;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QStringView hex = digits.mid(2);
        if (hex.isEmpty() || hex.size() > 8)
            return false;
        // Checked digit by digit because toUInt with base 16 accepts a "0x" prefix of its own,
        // which would let "0x0x1F" through.
        for (const QChar c : hex)
            if (!IsIniHexDigit(c))
                return false;
        const quint32 pattern = hex.toUInt(&ok, 16);
        if (!ok)
            return false;
        value = static_cast<int>(negative ? 0u - pattern : pattern);
        return true;
    }
    // Admits ASCII digits only, so a second sign as in "+-5" or a blank inside is refused before
    // the conversion.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const qlonglong magnitude = digits.toLongLong(&ok);
    if (!ok)
        return false;
    const qlonglong signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

} // namespace

TIniFile::TIniFile(const QString& fileName, TIniEncoding encoding, qint64 maxFileSize)
    : FFileName(fileName)
    , FEncoding(encoding)
{
    QFile file(fileName);
    // The document stays empty but keeps the file name, so UpdateFile can create the file later.
    if (!file.exists())
        return;
    if (file.size() > maxFileSize)
        throw EIniFileError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, file.size()));
    if (!file.open(QIODevice::ReadOnly))
        throw EIniFileError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // Asking for one byte more than allowed shows a file that is larger than size() reported,
    // without reading it all.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize)
        throw EIniFileError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, bytes.size()));
    // A failed read can return fewer bytes without any other sign; taken as the document, they
    // would lose the rest of the file at the next save.
    if (file.error() != QFileDevice::NoError)
        throw EIniFileError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    SetBytes(bytes);
}

// The preamble has an empty name and is skipped, so looking up "" finds only a real "[]" section.
// The pointer leads into FSections and is good only until that list changes.
const TIniFile::TSection* TIniFile::FindSection(const QString& section) const
{
    const QString name = section.trimmed();
    for (const TSection& s : FSections)
        if (!s.Preamble && SameName(s.Name, name))
            return &s;
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const QString& section)
{
    // The const version does the search; the cast only takes off the const added for the call.
    return const_cast<TSection*>(std::as_const(*this).FindSection(section));
}

const TIniFile::TEntry* TIniFile::FindEntry(const QString& section, const QString& key) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return nullptr;
    const QString name = key.trimmed();
    // Without the test for an empty key, looking up "" would return a comment line.
    for (const TEntry& entry : s->Entries)
        if (!entry.Key.isEmpty() && SameName(entry.Key, name))
            return &entry;
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const TEntry* entry = FindEntry(section, key);
    // A key with an empty value counts as found and gives the empty text, not the default.
    return entry ? entry->Value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const TEntry* entry = FindEntry(section, key);
    int value = 0;
    // The condition is the entry and the parse together; value is read only after ParseInteger has
    // filled it.
    return entry && ParseInteger(entry->Value, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    const TEntry* entry = FindEntry(section, key);
    int value = 0;
    return entry && ParseInteger(entry->Value, value) ? value != 0 : defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Both names are checked before anything changes, so a refused name leaves the document as it
    // was.
    const QString sectionName = SectionName(section);
    const QString keyName = KeyName(key);
    TSection* s = FindSection(sectionName);
    if (!s) {
        FSections.push_back(TSection { sectionName, false, {} });
        // The pointer is taken after the insertion, which may move the sections in memory.
        s = &FSections.back();
    }
    for (TEntry& entry : s->Entries)
        if (!entry.Key.isEmpty() && SameName(entry.Key, keyName)) {
            entry.Value = OneLineValue(value);
            return;
        }
    s->Entries.push_back(TEntry { keyName, OneLineValue(value) });
}

void TIniFile::WriteSectionValues(const QString& section, const QList<QPair<QString, QString>>& values)
{
    const QString sectionName = SectionName(section);
    QList<QString> keyNames;
    keyNames.reserve(values.size());
    // All keys are checked first, so one bad name among many raises before any value is written.
    // An empty list still creates the section.
    for (const auto& value : values)
        keyNames << KeyName(value.first);
    TSection* s = FindSection(sectionName);
    if (!s) {
        FSections.push_back(TSection { sectionName, false, {} });
        s = &FSections.back();
    }
    // Filled from the end, so that the first of several equal names wins,
    // as in FindEntry.
    QHash<QString, size_t> index;
    for (size_t i = s->Entries.size(); i-- > 0;)
        if (!s->Entries[i].Key.isEmpty())
            index.insert(s->Entries[i].Key.toCaseFolded(), i);
    // Keys added here enter the index too, so a name given twice ends as one entry: a=1 followed
    // by A=2 leaves "a" with the value 2.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString folded = keyNames.at(i).toCaseFolded();
        const auto found = index.constFind(folded);
        if (found != index.constEnd()) {
            s->Entries[*found].Value = OneLineValue(values.at(i).second);
            continue;
        }
        // The size before the insertion is the position the new entry takes. The index holds
        // positions, not pointers, because the entries may move as the list grows.
        index.insert(folded, s->Entries.size());
        s->Entries.push_back(TEntry { keyNames.at(i), OneLineValue(values.at(i).second) });
    }
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    // Written as digits because ReadBool goes through ParseInteger, which refuses words such as
    // "true".
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindEntry(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    // Sections that share a name are listed once each, though a lookup by name reaches only the
    // first.
    for (const TSection& s : FSections)
        if (!s.Preamble)
            names << s.Name;
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TSection* s = FindSection(section))
        for (const TEntry& entry : s->Entries)
            if (!entry.Key.isEmpty())
                keys << entry.Key;
    return keys;
}

QList<QPair<QString, QString>> TIniFile::ReadSectionValues(const QString& section) const
{
    QList<QPair<QString, QString>> values;
    if (const TSection* s = FindSection(section))
        for (const TEntry& entry : s->Entries)
            if (!entry.Key.isEmpty())
                values.append({ entry.Key, entry.Value });
    return values;
}

QList<QPair<QString, QList<QPair<QString, QString>>>> TIniFile::ReadAllSectionValues() const
{
    QList<QPair<QString, QList<QPair<QString, QString>>>> sections;
    for (const TSection& s : FSections) {
        if (s.Preamble)
            continue;
        QList<QPair<QString, QString>> values;
        for (const TEntry& entry : s.Entries)
            if (!entry.Key.isEmpty())
                values.append({ entry.Key, entry.Value });
        sections.append({ s.Name, values });
    }
    return sections;
}

void TIniFile::EraseSection(const QString& section)
{
    const QString name = section.trimmed();
    // Removes all matches at once, so no later section of the same name comes into view. The
    // preamble stays.
    std::erase_if(FSections, [&](const TSection& s) { return !s.Preamble && SameName(s.Name, name); });
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    TSection* s = FindSection(section);
    if (!s)
        return;
    const QString name = key.trimmed();
    // Only the first match is removed; a later entry with the same key is then the one FindEntry
    // returns.
    const auto found = std::find_if(s->Entries.begin(), s->Entries.end(),
        [&](const TEntry& entry) { return !entry.Key.isEmpty() && SameName(entry.Key, name); });
    if (found != s->Entries.end())
        s->Entries.erase(found);
}

void TIniFile::Clear()
{
    // The file name and the encoding stay, so the emptied document can be filled and saved again.
    FSections.clear();
}

QString TIniFile::Text() const
{
    QString text;
    for (const TSection& s : FSections) {
        if (!s.Preamble)
            text += QLatin1Char('[') + s.Name + QLatin1Char(']') + LineEnd;
        // An entry without a key holds its whole line in Value, comment sign included, and is
        // written without "=".
        for (const TEntry& entry : s.Entries)
            text += (entry.Key.isEmpty() ? entry.Value : entry.Key + QLatin1Char('=') + entry.Value) + LineEnd;
        // SetText drops empty lines, so these separators do not pile up over repeated loading and
        // saving.
        text += LineEnd;
    }
    return text;
}

QByteArray TIniFile::ToBytes() const
{
    // With the mark in front, DecodeBytes knows the file as UTF-8 without trying it out.
    if (FEncoding == TIniEncoding::Utf8Bom)
        return QByteArrayLiteral("\xEF\xBB\xBF") + Text().toUtf8();
    return Common::Windows1250::Encode(Text());
}

void TIniFile::SetText(const QString& text)
{
    FSections.clear();
    QString normalized = text;
    // Pairs are replaced before single CRs; the other way round each CR LF would become two line
    // ends.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = TrimmedLine(rawLine);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // Text after the "]" is dropped, and a header without one takes the rest of the line:
            // "[abc] x" and "[abc" both give "abc".
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            FSections.push_back(TSection { name, false, {} });
            continue;
        }
        // Only lines before the first header get here with an empty list, so the preamble can only
        // be the first section.
        if (FSections.empty())
            FSections.push_back(TSection { QString(), true, {} });
        // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". A line
        // that starts with "=" has no key and is kept whole.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals > 0 ? line.left(equals).trimmed() : QString();
        if (line.startsWith(QLatin1Char(';')) || key.isEmpty())
            FSections.back().Entries.push_back(TEntry { QString(), line });
        else
            FSections.back().Entries.push_back(TEntry { key, line.mid(equals + 1).trimmed() });
    }
}

void TIniFile::SetBytes(const QByteArray& bytes)
{
    // FEncoding is left alone: the encoding found on reading does not change the one used for
    // writing.
    SetText(DecodeBytes(bytes));
}

QString TIniFile::DecodeBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decode = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decode(bytes.mid(2));
    }
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back for a next call.
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result becomes a QString, so that must happen before
    // hasError() is asked.
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Common::Windows1250::Decode(bytes);
}

QString TIniFile::DecodeBytesByLine(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodeBytes(bytes);
    auto whole = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = whole(bytes);
    if (!whole.hasError())
        return text;
    QString result;
    result.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // The line keeps its LF, so the joined result has the same line ends. Cutting at this byte
        // cannot split a UTF-8 character, as longer sequences contain no bytes below 0x80.
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, end - start);
        auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(line);
        result += utf8.hasError() ? Common::Windows1250::Decode(line) : decoded;
        start = end;
    }
    return result;
}

void TIniFile::UpdateFile() const
{
    try {
        Common::WholeFile::Write(FFileName, ToBytes());
    } catch (const EFileWriteError& e) {
        // Callers then need to catch only EIniFileError for a failed write; other exceptions pass
        // through unchanged.
        throw EIniFileError(e.Message());
    }
}
