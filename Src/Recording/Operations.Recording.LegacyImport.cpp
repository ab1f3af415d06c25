/*
 * Reads a binary operation file into recorded operations and offers small readers for the texts of
 * its control entries. ReadOprFile limits and loads the file, then ReadOprBytes walks it record by
 * record through TFieldReader and makes one operation of each. The legacy fields fill the
 * operation first, then this program's own state block is tried on it; without a block that
 * decodes, the remaining control entries go to the caller's handler. The ReadDfm and ReadExtra
 * functions find their key through FindKeyValue, while TExtraCells indexes all the cells of a text
 * in one pass.
 */
#include "Operations.Recording.LegacyImport.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Operations.Recording.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"

#include <QFile>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <optional>

namespace Operations::Recording::LegacyImport {

namespace {

const QByteArray FrameStart("\x1bP");
const QByteArray FrameEnd("\x1b\\");

// Reads the fields of a file held in memory. Every length is checked
// against what is left before anything is taken, so no count or length in
// the file sizes anything.
class TFieldReader
{
public:
    TFieldReader(const QByteArray& bytes, bool utf16)
        : FBytes(bytes)
        , FUtf16(utf16)
    {
    }

    bool AtEnd() const { return FPosition >= FBytes.size(); }

    // False when fewer than 4 bytes are left.
    bool TryReadInt32(qint32& value)
    {
        if (FBytes.size() - FPosition < 4)
            return false;
        value = qFromLittleEndian<qint32>(FBytes.constData() + FPosition);
        FPosition += 4;
        return true;
    }

    // False when the length cannot be read; raises for a negative length or
    // one that goes beyond the end of the file.
    bool TryReadField(QString& text)
    {
        qint32 length = 0;
        if (!TryReadInt32(length))
            return false;
        if (length < 0)
            throw EOprImportError(Translate("Uszkodzony plik .opr (ujemna długość pola)."));
        // In a UTF-16 file the length counts characters, so the bytes are twice as many; the
        // product is taken in 64 bits because a length near the qint32 maximum would overflow.
        const qint64 byteCount = FUtf16 ? qint64(length) * 2 : qint64(length);
        if (byteCount > FBytes.size() - FPosition)
            throw EOprImportError(Translate("Uszkodzony plik .opr (długość pola przekracza rozmiar pliku)."));
        const char* data = FBytes.constData() + FPosition;
        if (FUtf16) {
            text.resize(length);
            for (qint32 i = 0; i < length; ++i)
                text[i] = QChar(qFromLittleEndian<quint16>(data + 2 * i));
        } else {
            text = Common::Windows1250::Decode(QByteArray(data, qsizetype(byteCount)));
        }
        FPosition += qsizetype(byteCount);
        return true;
    }

private:
    // A reference, not a copy: the array given to the constructor must outlive the reader.
    const QByteArray& FBytes;
    bool FUtf16;
    qsizetype FPosition = 0;
};

// The text after the first occurrence of the prefix (the whole text when it
// does not occur), without trailing CR and LF.
QString TextAfter(const QString& field, const QString& prefix)
{
    const qsizetype at = field.indexOf(prefix);
    QString text = at >= 0 ? field.mid(at + prefix.size()) : field;
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// A number too large for an int fails like letters do, so "99999999999" gives 0.
int IntegerOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool IsBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t');
}

bool IsLineBreak(QChar ch)
{
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
}

// The position right after "Key = " where the key stands at the start of a
// line, only blanks before it.
std::optional<qsizetype> FindKeyValue(const QString& text, const QString& key)
{
    const QString marker = key + QLatin1String(" = ");
    qsizetype lineStart = 0;
    // The start may equal the size when the text ends with a line break; that empty last line is
    // tried and the search then ends for lack of another break.
    while (lineStart <= text.size()) {
        qsizetype pos = lineStart;
        while (pos < text.size() && IsBlank(text.at(pos)))
            ++pos;
        // The marker must follow the blanks at once and in the same case: the key "Text" matches
        // neither "TextHint = " nor "Caption.Text = ".
        if (QStringView(text).mid(pos).startsWith(marker))
            return pos + marker.size();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            break;
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

// The rest of the line from the position, without its line end.
QString RestOfLine(const QString& text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && !IsLineBreak(text.at(end)))
        ++end;
    return text.mid(pos, end - pos);
}

void SkipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && IsBlank(text.at(pos)))
        ++pos;
}

void SkipBlanksAndBreaks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && (IsBlank(text.at(pos)) || IsLineBreak(text.at(pos))))
        ++pos;
}

bool StartsPiece(const QString& text, qsizetype pos)
{
    return pos < text.size() && (text.at(pos) == QLatin1Char('\'') || text.at(pos) == QLatin1Char('#'));
}

// One quoted piece or character code at pos; false when there is none.
bool ReadPiece(const QString& text, qsizetype& pos, QString& value)
{
    if (pos >= text.size())
        return false;
    if (text.at(pos) == QLatin1Char('\'')) {
        ++pos;
        while (pos < text.size()) {
            const QChar ch = text.at(pos++);
            if (ch != QLatin1Char('\'')) {
                value += ch;
                continue;
            }
            // Two quotes in a row stand for one in the text, so 'it''s' gives it's; a single one
            // closes the piece.
            if (pos < text.size() && text.at(pos) == QLatin1Char('\'')) {
                value += QLatin1Char('\'');
                ++pos;
                continue;
            }
            return true;
        }
        return true; // an unclosed quote ends with the text
    }
    if (text.at(pos) == QLatin1Char('#')) {
        qsizetype end = pos + 1;
        qint64 code = 0;
        // The limit on the code ends the loop once the value passes 0xFFFF, so a long row of
        // digits cannot overflow it. The test against 0x80 is needed because isDigit also accepts
        // digits of other scripts.
        while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 0x80 && code <= 0xFFFF) {
            code = code * 10 + (text.at(end).unicode() - u'0');
            ++end;
        }
        // A "#" without digits or with too large a code, such as #70000, is refused with pos still
        // on the "#"; ReadDfmStrings relies on that to notice that nothing was read.
        if (end == pos + 1 || code > 0xFFFF)
            return false;
        // Codes up to 255 are Windows-1250 and larger ones UTF-16 units, so #179 and #322 both
        // give "ł".
        value += code <= 255 ? QChar(Common::Windows1250::ToUnicode(quint8(code))) : QChar(char16_t(code));
        pos = end;
        return true;
    }
    return false;
}

// A string value from pos: pieces joined, "+" continuing over a line break.
QString ReadStringValue(const QString& text, qsizetype& pos)
{
    QString value;
    // A long value starts on the line after "Key = ".
    SkipBlanksAndBreaks(text, pos);
    while (ReadPiece(text, pos, value)) {
        // Only blanks are skipped here, not line breaks. Pieces side by side on a line join
        // ('a'#13'b' is three characters), while a piece on the next line without a "+" is left
        // for the next item of a list.
        SkipBlanks(text, pos);
        if (pos < text.size() && text.at(pos) == QLatin1Char('+')) {
            ++pos;
            SkipBlanksAndBreaks(text, pos);
            continue;
        }
        if (!StartsPiece(text, pos))
            break;
    }
    return value;
}

} // namespace

bool IsOprBytes(const QByteArray& bytes)
{
    if (bytes.size() < 6)
        return false;
    const qint32 length = qFromLittleEndian<qint32>(bytes.constData());
    if (length < 1 || length > bytes.size())
        return false;
    // These are the first two bytes of "SequenceName": "S" and "e" in a Windows-1250 file, "S" and
    // a zero byte in a UTF-16 one. Together with the length before them they make six bytes, hence
    // the minimum size.
    return bytes.at(4) == 'S' && (bytes.at(5) == 'e' || bytes.at(5) == '\0');
}

bool IsOprFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray head = file.read(6);
    if (head.size() < 6)
        return false;
    const qint32 length = qFromLittleEndian<qint32>(head.constData());
    // The same test as in IsOprBytes, but only six bytes are read, so the length is held against
    // the size of the file and not of the head. A change to one test belongs in the other too.
    if (length < 1 || length > size)
        return false;
    return head.at(4) == 'S' && (head.at(5) == 'e' || head.at(5) == '\0');
}

int ReadOprFile(const QString& fileName, TRecordedOperations& list, const TLegacyControlsHandler& onLegacyControls)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // Checked before reading, so that an oversized file is never loaded, and again on the bytes
    // that were read, as the file can grow between the two.
    if (file.size() > MaxOprFileSize)
        throw EFOpenError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, file.size()));
    const QByteArray bytes = file.readAll();
    // readAll gives back what it had when a read fails, so only the error state tells a broken
    // read from a complete one.
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    if (bytes.size() > MaxOprFileSize)
        throw EFOpenError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, bytes.size()));
    file.close();
    return ReadOprBytes(bytes, list, onLegacyControls);
}

int ReadOprBytes(const QByteArray& bytes, TRecordedOperations& list, const TLegacyControlsHandler& onLegacyControls)
{
    // The encoding is judged once, from the first title, and holds for every field of the file.
    const bool utf16 = bytes.size() >= 6 && bytes.at(4) == 'S' && bytes.at(5) == '\0';
    TFieldReader reader(bytes, utf16);
    int appended = 0;
    while (!reader.AtEnd()) {
        QString titleLine;
        // Fewer than four bytes at the start of a record end the import quietly; the same shortage
        // after the title raises, because a record has then begun.
        if (!reader.TryReadField(titleLine))
            break; // stray bytes after the last record
        QString intervalLine;
        QString sequenceLine;
        QString pageLine;
        if (!reader.TryReadField(intervalLine) || !reader.TryReadField(sequenceLine) || !reader.TryReadField(pageLine))
            throw EOprImportError(Translate("Nieoczekiwany koniec pliku .opr (niekompletny rekord operacji)."));

        qint32 controlCount = 0;
        if (!reader.TryReadInt32(controlCount))
            throw EOprImportError(Translate("Nieoczekiwany koniec pliku .opr (brak licznika kontrolek)."));
        if (controlCount < 0)
            throw EOprImportError(Translate("Uszkodzony plik .opr (licznik kontrolek)."));
        // Entries are read until the count is met or the data ends; the
        // count itself reserves nothing.
        TLegacyControls controls;
        for (qint32 i = 0; i < controlCount; ++i) {
            TLegacyControl control;
            if (!reader.TryReadField(control.Name) || !reader.TryReadField(control.Props)
                || !reader.TryReadField(control.Extra))
                throw EOprImportError(Translate("Nieoczekiwany koniec pliku .opr (blok kontrolek)."));
            controls.append(control);
        }

        // The last of this program's entries counts; the others stay in
        // order. One pass: a file may hold millions of entries.
        std::optional<QString> stateBlock;
        controls.removeIf([&stateBlock](const TLegacyControl& control) {
            if (control.Name.compare(QLatin1String("_Pelmar3"), Qt::CaseInsensitive) != 0)
                return false;
            stateBlock = control.Extra;
            return true;
        });

        auto op = std::make_unique<TRecordedOperation>();
        op->LegacyTag = IntegerOrZero(TextAfter(pageLine, QStringLiteral("PageNumber = ")));
        // The Id becomes 0 for a page that is not in the list, while LegacyTag keeps the number
        // from the file, which OprRecord writes back.
        op->Id = LegacyPageToId(op->LegacyTag);
        op->Title = TextAfter(titleLine, QStringLiteral("SequenceName = "));
        op->Interval = IntegerOrZero(TextAfter(intervalLine, QStringLiteral("Interval = ")));
        op->UsedRead = false;
        TDeviceCommand command;
        // The whole sequence becomes one raw command, frames and loose bytes together, so
        // WireSequence later sends it on as it is, without framing it again.
        command.Data = FixSequenceFrames(
            Protocol::SequenceCodec::DecodeSequence(TextAfter(sequenceLine, QStringLiteral("Sequence = "))));
        command.Kind = dckRaw;
        command.RequestHasCRC = false;
        command.ResponseHasCRC = false;
        command.UsePC2 = false;
        op->Commands.append(command);

        // The state block is tried last, on an operation already filled from the legacy fields, so
        // an operation without a block still has its title, interval and command.
        const bool decoded = stateBlock && Operations::Recording::DecodeStateBlob(*stateBlock, *op);
        // The list takes over the operation and op is empty from here on, hence the pointer from
        // Add. Operations are added one by one: if a later record raises, the earlier ones stay in
        // the list.
        TRecordedOperation* added = list.Add(std::move(op));
        ++appended;
        // The handler runs both when there was no state block and when it did not decode; the
        // entries it gets no longer include this program's own.
        if (!decoded && onLegacyControls)
            onLegacyControls(*added, controls);
    }
    return appended;
}

// Cuts the sequence after each ESC "\", so that a piece has its only closing mark at its end, the
// one form FixFrameCheck can strip. A piece that does not begin with ESC "P", for example one with
// a loose byte before the frame, is copied unchanged, and so is the rest after the last mark.
QByteArray FixSequenceFrames(const QByteArray& sequence)
{
    QByteArray out;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = sequence.indexOf(FrameEnd, start);
        if (end < 0)
            break;
        const QByteArray piece = sequence.mid(start, end + FrameEnd.size() - start);
        out += piece.startsWith(FrameStart) ? Protocol::SequenceCodec::FixFrameCheck(piece) : piece;
        start = end + FrameEnd.size();
    }
    out += sequence.mid(start);
    return out;
}

// Only the listed pages keep their number: 14 gives 14, 15 gives 0. The search is linear, so the
// order of the list does not matter.
int LegacyPageToId(int page)
{
    static constexpr std::array<int, 47> pages
        = { 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 28, 29, 30, 33, 34, 42, 43, 46, 47, 49, 52, 53, 58, 59,
              65, 70, 71, 72, 73, 94, 95, 96, 114, 118, 128, 129, 130, 132, 139, 160, 163, 164, 165 };
    return std::find(pages.begin(), pages.end(), page) != pages.end() ? page : 0;
}

bool ReadDfmString(const QString& text, const QString& key, QString& value)
{
    value.clear();
    std::optional<qsizetype> pos = FindKeyValue(text, key);
    if (!pos)
        return false;
    value = ReadStringValue(text, *pos);
    return true;
}

bool ReadDfmStrings(const QString& text, const QString& key, QStringList& items)
{
    items.clear();
    std::optional<qsizetype> found = FindKeyValue(text, key);
    if (!found)
        return false;
    qsizetype pos = *found;
    SkipBlanksAndBreaks(text, pos);
    // The key is there but no list follows, so the result is true with no items; false is kept for
    // a missing key.
    if (pos >= text.size() || text.at(pos) != QLatin1Char('('))
        return true;
    ++pos;
    for (;;) {
        SkipBlanksAndBreaks(text, pos);
        if (!StartsPiece(text, pos))
            break; // ")" or anything else ends the list
        const qsizetype before = pos;
        // One call reads one item with all its continued pieces: 'a', a line break, then 'b' + 'c'
        // gives the two items "a" and "bc".
        items.append(ReadStringValue(text, pos));
        // A piece that starts but cannot be read, such as #70000, leaves pos where it was; without
        // this test the loop would never end.
        if (pos == before)
            break;
    }
    return true;
}

bool ReadDfmToken(const QString& text, const QString& key, QString& token)
{
    token.clear();
    const std::optional<qsizetype> pos = FindKeyValue(text, key);
    if (!pos)
        return false;
    token = RestOfLine(text, *pos).trimmed();
    return true;
}

bool ReadDfmInteger(const QString& text, const QString& key, int& value)
{
    QString token;
    if (!ReadDfmToken(text, key, token))
        return false;
    bool ok = false;
    const int parsed = token.toInt(&ok);
    // The value is written only on success, so a caller can set a default beforehand and ignore
    // the result.
    if (ok)
        value = parsed;
    return ok;
}

bool ReadDfmBoolean(const QString& text, const QString& key)
{
    QString token;
    // A missing key, "False" and any other word all give false, so the caller cannot tell them
    // apart.
    return ReadDfmToken(text, key, token) && token.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool ReadDfmReal(const QString& text, const QString& key, double& value)
{
    QString token;
    if (!ReadDfmToken(text, key, token))
        return false;
    bool ok = false;
    // The C locale takes a point as the decimal sign, so "1.5" reads the same on a system that
    // uses a comma.
    const double parsed = QLocale::c().toDouble(token, &ok);
    if (ok)
        value = parsed;
    return ok;
}

bool ReadExtraValue(const QString& extra, const QString& key, QString& value)
{
    value.clear();
    const std::optional<qsizetype> pos = FindKeyValue(extra, key);
    if (!pos)
        return false;
    // The blanks around the value are kept, unlike in ReadDfmToken; ReadExtraInteger trims for
    // itself.
    value = RestOfLine(extra, *pos);
    return true;
}

bool ReadExtraInteger(const QString& extra, const QString& key, int& value)
{
    QString text;
    if (!ReadExtraValue(extra, key, text))
        return false;
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok);
    if (ok)
        value = parsed;
    return ok;
}

namespace {

// The column comes first and one blank follows the comma: column 2, row 5 gives "[2, 5]". Keys are
// compared as text, so the spacing must match the file exactly.
QString CellIndex(int column, int row)
{
    return QLatin1Char('[') + QString::number(column) + QLatin1String(", ") + QString::number(row) + QLatin1Char(']');
}

} // namespace

bool ReadExtraCell(const QString& extra, int column, int row, QString& value)
{
    const QString index = CellIndex(column, row);
    // The form without a blank wins when both are present; TExtraCells::Cell tries them in the
    // same order and must go on doing so.
    return ReadExtraValue(extra, QStringLiteral("Cells") + index, value)
        || ReadExtraValue(extra, QStringLiteral("Cells ") + index, value);
}

// Collects the cells in one pass, so that reading a large grid does not search the text from its
// start for each cell as ReadExtraCell does. Lookups are meant to give the same answers as that
// function.
TExtraCells::TExtraCells(const QString& extra)
{
    // Lines as FindKeyValue walks them; the key ends at the first " = ",
    // which no cell key holds.
    const QLatin1String separator(" = ");
    qsizetype lineStart = 0;
    while (lineStart <= extra.size()) {
        qsizetype pos = lineStart;
        SkipBlanks(extra, pos);
        qsizetype lineEnd = extra.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = extra.size();
        // The search stays inside the line; otherwise a line without a separator would take the
        // one of a later line and form a false key.
        const qsizetype found = QStringView(extra).mid(pos, lineEnd - pos).indexOf(separator);
        if (found >= 0) {
            const qsizetype equals = pos + found;
            const QString key = extra.mid(pos, equals - pos);
            // The first line with a key counts and later ones are ignored, as FindKeyValue also
            // stops at the first match.
            if (key.startsWith(QLatin1String("Cells")) && !FValues.contains(key))
                FValues.insert(key, RestOfLine(extra, equals + separator.size()));
        }
        // On the last line lineEnd is the size of the text, so the next start lies beyond it and
        // the loop ends.
        lineStart = lineEnd + 1;
    }
}

bool TExtraCells::Cell(int column, int row, QString& value) const
{
    const QString index = CellIndex(column, row);
    for (const QString& key : { QStringLiteral("Cells") + index, QStringLiteral("Cells ") + index }) {
        const auto found = FValues.constFind(key);
        if (found != FValues.cend()) {
            value = *found;
            return true;
        }
    }
    // A missing cell leaves an empty value, not the one from the caller's previous lookup.
    value.clear();
    return false;
}

} // namespace Operations::Recording::LegacyImport
