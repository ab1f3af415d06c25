#include "Operations.Recording.h"

#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Recording.LegacyImport.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

using Protocol::SequenceCodec::DecodeSequence;
using Protocol::SequenceCodec::EncodeSequence;

namespace {

const QString StateSection = QStringLiteral("Pelmar3");

// The keys of one section as a file holds them, values kept exactly (the
// settings' INI class trims them, which would cut blanks off command data).
// Indexed once: a block holds a key per command field, and looking each one
// up through the whole block would cost time square in its keys. As in an
// INI file, the first of keys that differ only in case counts.
class TStateKeys
{
public:
    void Add(const QString& key, const QString& value)
    {
        ++FCount;
        const QString name = key.toCaseFolded();
        if (!FValues.contains(name))
            FValues.insert(name, value);
    }

    std::optional<QString> Value(const QString& key) const
    {
        const auto found = FValues.constFind(key.toCaseFolded());
        if (found == FValues.cend())
            return std::nullopt;
        return *found;
    }

    // How many keys the section holds: no count in a file may go beyond it.
    int KeyCount() const { return FCount; }

private:
    QHash<QString, QString> FValues;
    int FCount = 0;
};

// Decimal, or "0x" and hexadecimal digits, as the INI files read integers.
std::optional<int> ParseInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    int value = 0;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toInt(&ok, 16);
    else
        value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int ReadInteger(const TStateKeys& keys, const QString& key, int defaultValue)
{
    const std::optional<QString> text = keys.Value(key);
    if (!text)
        return defaultValue;
    return ParseInteger(*text).value_or(defaultValue);
}

bool ReadBool(const TStateKeys& keys, const QString& key, bool defaultValue)
{
    const std::optional<QString> text = keys.Value(key);
    if (!text)
        return defaultValue;
    const std::optional<int> value = ParseInteger(*text);
    return value ? *value != 0 : defaultValue;
}

QString ReadString(const TStateKeys& keys, const QString& key)
{
    return keys.Value(key).value_or(QString());
}

QString CommandKey(int index, const char* suffix)
{
    return QLatin1Char('K') + QString::number(index) + QLatin1String(suffix);
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The state-block keys (all but "Wersja") into the operation. False when a
// count goes beyond the keys the section holds: the file is damaged, and
// such a count must not make the reader build millions of empty commands.
bool ApplyStateKeys(const TStateKeys& keys, TRecordedOperation& op)
{
    op.Id = ReadInteger(keys, QStringLiteral("Id"), op.Id);
    op.LegacyTag = ReadInteger(keys, QStringLiteral("TagLegacy"), op.LegacyTag);
    op.UsedRead = ReadBool(keys, QStringLiteral("Odczyt"), false);

    const int commandCount = std::max(0, ReadInteger(keys, QStringLiteral("Komend"), 0));
    const int stateCount = std::max(0, ReadInteger(keys, QStringLiteral("Stan"), 0));
    if (commandCount > keys.KeyCount() || stateCount > keys.KeyCount())
        return false;

    op.Commands.clear();
    for (int i = 0; i < commandCount; ++i) {
        TDeviceCommand command;
        command.Data = DecodeSequence(ReadString(keys, CommandKey(i, ".Dane")));
        const int kind = ReadInteger(keys, CommandKey(i, ".Typ"), 0);
        if (kind < dckSend || kind > dckStatusPacket)
            return false;
        command.Kind = TDeviceCommandKind(kind);
        command.RequestHasCRC = ReadBool(keys, CommandKey(i, ".ReqCRC"), true);
        command.ResponseHasCRC = ReadBool(keys, CommandKey(i, ".RespCRC"), true);
        command.UsePC2 = ReadBool(keys, CommandKey(i, ".PC2"), false);
        command.HasSecret = ReadBool(keys, CommandKey(i, ".Tajne"), false);
        op.Commands.append(command);
    }

    op.State.clear();
    for (int i = 0; i < stateCount; ++i)
        op.State.append(Operations::Recording::DecodeTextLine(ReadString(keys, QLatin1Char('S') + QString::number(i))));
    return true;
}

// Splits the block's INI text; only the section "Pelmar3" counts.
TStateKeys ParseBlock(const QString& text)
{
    TStateKeys keys;
    bool inSection = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            inSection = trimmed.mid(1, trimmed.size() - 2).trimmed().compare(StateSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals <= 0)
            continue;
        keys.Add(line.left(equals).trimmed().toString(), line.mid(equals + 1).toString());
    }
    return keys;
}

} // namespace

std::unique_ptr<TRecordedOperation> TRecordedOperation::Clone() const
{
    return std::make_unique<TRecordedOperation>(*this);
}

TRecordedOperation* TRecordedOperations::Add(std::unique_ptr<TRecordedOperation> item)
{
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TRecordedOperation* TRecordedOperations::Insert(int index, std::unique_ptr<TRecordedOperation> item)
{
    if (index < 0 || index > Count())
        index = Count();
    return FItems.insert(FItems.begin() + index, std::move(item))->get();
}

void TRecordedOperations::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

std::unique_ptr<TRecordedOperation> TRecordedOperations::Extract(int index)
{
    std::unique_ptr<TRecordedOperation> item = std::move(FItems.at(std::size_t(index)));
    FItems.erase(FItems.begin() + index);
    return item;
}

void TRecordedOperations::Move(int from, int to)
{
    if (from == to)
        return;
    std::unique_ptr<TRecordedOperation> item = Extract(from);
    FItems.insert(FItems.begin() + to, std::move(item));
}

int TRecordedOperations::IndexOf(const TRecordedOperation* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == item)
            return i;
    return -1;
}

void TRecordedOperations::Assign(const TRecordedOperations& source)
{
    if (&source == this)
        return;
    Clear();
    for (const auto& item : source.FItems)
        Add(item->Clone());
}

void TRecordedOperations::SaveToFile(const QString& fileName) const
{
    Operations::Recording::LegacyExport::WriteOprFile(fileName, *this);
}

void TRecordedOperations::LoadFromFile(const QString& fileName)
{
    Clear();
    if (Operations::Recording::LegacyImport::IsOprFile(fileName))
        Operations::Recording::LegacyImport::ReadOprFile(fileName, *this, nullptr);
    else
        LoadFromWopFile(fileName);
}

void TRecordedOperations::LoadFromWopFile(const QString& fileName)
{
    Clear();
    if (!QFileInfo(fileName).isFile())
        throw EFOpenError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, Translate("Plik nie istnieje.")));
    LoadWop(TIniFile(fileName));
}

void TRecordedOperations::LoadFromWopBytes(const QByteArray& bytes)
{
    Clear();
    TIniFile ini;
    ini.SetBytes(bytes);
    LoadWop(ini);
}

void TRecordedOperations::LoadWop(const TIniFile& ini)
{
    const int count = ini.ReadInteger(QStringLiteral("Lista"), QStringLiteral("Liczba"), 0);
    // Every section indexed once; the first of a name counts, as for the
    // INI reader.
    QHash<QString, TStateKeys> sections;
    for (const auto& [name, values] : ini.ReadAllSectionValues()) {
        const QString folded = name.toCaseFolded();
        if (sections.contains(folded))
            continue;
        TStateKeys& keys = sections[folded];
        for (const auto& [key, value] : values)
            keys.Add(key, value);
    }
    for (int i = 0; i < count; ++i) {
        const QString section = QStringLiteral("Operacja.") + QString::number(i);
        // A count beyond the sections the file holds: the operations it
        // holds are read, and a huge count costs nothing.
        const auto found = sections.constFind(section.toCaseFolded());
        if (found == sections.cend())
            break;
        auto op = std::make_unique<TRecordedOperation>();
        op->Title = ReadString(*found, QStringLiteral("Tytul"));
        op->Interval = ReadInteger(*found, QStringLiteral("Interwal"), 0);
        if (!ApplyStateKeys(*found, *op))
            throw EWopImportError(
                Common::Format(Translate("Uszkodzony plik .wop (nieprawidłowa sekcja %s)."), section));
        Add(std::move(op));
    }
}

namespace Operations::Recording {

namespace {

const QLatin1String LessThanEscape("<#$3C>");

} // namespace

bool IsWopFile(const QString& fileName)
{
    try {
        return TIniFile(fileName).SectionExists(QStringLiteral("Lista"));
    } catch (const Exception&) {
        return false;
    }
}

QString EncodeTextLine(const QString& text)
{
    QString out;
    QByteArray run;
    auto flush = [&] {
        out += EncodeSequence(run);
        run.clear();
    };
    for (const QChar ch : text) {
        if (ch.unicode() >= 256) {
            flush();
            out += ch;
        } else if (ch == QLatin1Char('<')) {
            // Snapshot lines hold notation of their own ("<ESC>", "<#$20>"),
            // which must come back as written, not decoded.
            flush();
            out += LessThanEscape;
        } else {
            run.append(char(ch.unicode()));
        }
    }
    flush();
    return out;
}

QString DecodeTextLine(const QString& notation)
{
    // Names and escapes are made of characters below 256, so the stretches
    // between characters from 256 on decode on their own.
    // "<" is written as "<#$3C>" and comes back as itself here: decoding it
    // within the sequence would start a new escape with the text after it.
    QString out;
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        const QStringList pieces = notation.mid(start, end - start).split(LessThanEscape);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                out += QLatin1Char('<');
            for (const char byte : DecodeSequence(pieces.at(i)))
                out += QChar(char16_t(quint8(byte)));
        }
    };
    for (qsizetype i = 0; i < notation.size(); ++i) {
        if (notation.at(i).unicode() >= 256) {
            flush(i);
            out += notation.at(i);
            start = i + 1;
        }
    }
    flush(notation.size());
    return out;
}

QString EncodeStateBlob(const TRecordedOperation& op)
{
    QStringList lines;
    auto add = [&](const QString& key, const QString& value) { lines.append(key + QLatin1Char('=') + value); };
    lines.append(QLatin1Char('[') + StateSection + QLatin1Char(']'));
    add(QStringLiteral("Wersja"), QStringLiteral("1"));
    add(QStringLiteral("Id"), QString::number(op.Id));
    add(QStringLiteral("TagLegacy"), QString::number(op.LegacyTag));
    add(QStringLiteral("Odczyt"), BoolText(op.UsedRead));
    add(QStringLiteral("Komend"), QString::number(op.Commands.size()));
    for (int i = 0; i < op.Commands.size(); ++i) {
        const TDeviceCommand& command = op.Commands.at(i);
        add(CommandKey(i, ".Dane"), EncodeSequence(command.Data));
        add(CommandKey(i, ".Typ"), QString::number(int(command.Kind)));
        add(CommandKey(i, ".ReqCRC"), BoolText(command.RequestHasCRC));
        add(CommandKey(i, ".RespCRC"), BoolText(command.ResponseHasCRC));
        add(CommandKey(i, ".PC2"), BoolText(command.UsePC2));
        // Only a masked command carries the mark, so other blocks keep the
        // older layout byte for byte.
        if (command.HasSecret)
            add(CommandKey(i, ".Tajne"), BoolText(true));
    }
    add(QStringLiteral("Stan"), QString::number(op.State.size()));
    for (int i = 0; i < op.State.size(); ++i)
        add(QLatin1Char('S') + QString::number(i), EncodeTextLine(op.State.at(i)));

    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return QString::fromLatin1(text.toUtf8().toBase64());
}

bool DecodeStateBlob(const QString& text, TRecordedOperation& op)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return false;
    const TStateKeys keys = ParseBlock(QString::fromUtf8(decoded.decoded));
    if (ReadInteger(keys, QStringLiteral("Wersja"), 0) <= 0)
        return false;
    TRecordedOperation result = op;
    if (!ApplyStateKeys(keys, result))
        return false;
    op = result;
    return true;
}

} // namespace Operations::Recording
