#include "Translation.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace Translation {

namespace {

// A dictionary larger than this is not a dictionary.
constexpr qint64 MaxDictionaryBytes = 32 * 1024 * 1024;

const QString PolishPrefix = QStringLiteral("PLK: \"");
const QString EnglishPrefix = QStringLiteral("ENU: \"");
const char* const InvalidLineMessage = TRANSLATABLE("Nieprawidłowa linia słownika tłumaczeń (linia %d).");

struct TDictionaryState
{
    quint8 Language = LanguagePolish;
    bool TranslationActive = false;
    bool DictionaryLoaded = false;
    QHash<QString, QString> PolishToEnglish;
    QHash<QString, QString> EnglishToPolish;
    QHash<QString, QString> PolishToEnglishPlain;
    QHash<QString, QString> EnglishToPolishPlain;
};

TDictionaryState& State()
{
    static TDictionaryState state;
    return state;
}

void AddFirst(QHash<QString, QString>& map, const QString& key, const QString& value)
{
    if (!map.contains(key))
        map.insert(key, value);
}

QString LineText(const QStringList& lines, int index, const QString& prefix)
{
    const QString& line = lines.at(index);
    if (!line.startsWith(prefix) || !line.endsWith(QLatin1Char('"')) || line.size() < prefix.size() + 1)
        throw EInvalidDictionaryLine(Common::Format(InvalidLineMessage, index + 1));
    QString text = line.mid(prefix.size(), line.size() - prefix.size() - 1);
    text.replace(QLatin1String("<CRLF>"), QLatin1String("\r\n"));
    text.replace(QLatin1String("<NBSP>"), QString(QChar(0x00A0)));
    return text;
}

} // namespace

QString Translate(const QString& text)
{
    const TDictionaryState& state = State();
    if (!state.TranslationActive || text.isEmpty())
        return text;
    const QHash<QString, QString>* exact = nullptr;
    const QHash<QString, QString>* plain = nullptr;
    if (state.Language == LanguageEnglish) {
        exact = &state.PolishToEnglish;
        plain = &state.PolishToEnglishPlain;
    } else if (state.Language == LanguagePolish) {
        exact = &state.EnglishToPolish;
        plain = &state.EnglishToPolishPlain;
    } else {
        return text;
    }
    const auto found = exact->constFind(text);
    if (found != exact->constEnd())
        return found.value();
    if (text.contains(QLatin1Char('&'))) {
        const auto foundPlain = plain->constFind(StripAccelerators(text));
        if (foundPlain != plain->constEnd())
            return foundPlain.value();
    }
    return text;
}

void SetLanguage(quint8 language)
{
    TDictionaryState& state = State();
    if (language == state.Language)
        return;
    if (!state.DictionaryLoaded)
        LoadDictionary();
    state.Language = language;
    state.TranslationActive = true;
}

quint8 GetLanguage()
{
    return State().Language;
}

bool IsTranslating()
{
    return State().TranslationActive;
}

QString StripAccelerators(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            result.append(text.at(i));
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            result.append(QLatin1Char('&'));
            ++i;
        }
    }
    return result;
}

QStringList DictionaryLinesFromBytes(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decode = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decode(bytes.mid(2));
    } else {
        text = Common::Windows1250::Decode(bytes);
    }
    if (text.isEmpty())
        return {};
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

QByteArray ReadDictionaryFile(const QString& path)
{
    // A dictionary that is there but cannot be used must say so: read as
    // empty, English would silently show Polish.
    QFile file(path);
    if (file.size() > MaxDictionaryBytes)
        throw EFOpenError(
            Common::Format(Translate(QStringLiteral("Plik słownika tłumaczeń %s jest za duży (ponad %d MB).")), path,
                int(MaxDictionaryBytes / (1024 * 1024))));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            Common::Format(Translate(QStringLiteral("Nie można odczytać pliku słownika tłumaczeń %s (%s).")), path,
                file.errorString()));
    return file.readAll();
}

void LoadDictionary()
{
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/DICT.TXT");
    if (QCoreApplication::instance() && QFile::exists(besideProgram))
        ParseDictionaryBytes(ReadDictionaryFile(besideProgram), besideProgram);
    else
        ParseDictionaryBytes(
            ReadDictionaryFile(QStringLiteral(":/Dictionary_TXT")), Translate(QStringLiteral("wbudowany DICT.TXT")));
}

void ParseDictionaryBytes(const QByteArray& bytes, const QString& source)
{
    try {
        ParseDictionaryLines(DictionaryLinesFromBytes(bytes));
    } catch (const EInvalidDictionaryLine& e) {
        // The one who must mend the file has to know which file it is.
        throw EInvalidDictionaryLine(source + QStringLiteral(": ") + e.Message());
    }
}

void ParseDictionaryLines(const QStringList& lines)
{
    TDictionaryState& state = State();
    state.DictionaryLoaded = false;
    state.PolishToEnglish.clear();
    state.EnglishToPolish.clear();
    state.PolishToEnglishPlain.clear();
    state.EnglishToPolishPlain.clear();
    int i = 0;
    while (i < lines.size() - 1) {
        const QString polish = LineText(lines, i, PolishPrefix);
        const QString english = LineText(lines, i + 1, EnglishPrefix);
        AddFirst(state.PolishToEnglish, polish, english);
        AddFirst(state.EnglishToPolish, english, polish);
        if (polish.contains(QLatin1Char('&')))
            AddFirst(state.PolishToEnglishPlain, StripAccelerators(polish), english);
        if (english.contains(QLatin1Char('&')))
            AddFirst(state.EnglishToPolishPlain, StripAccelerators(english), polish);
        if (i + 2 < lines.size()) {
            if (!lines.at(i + 2).isEmpty())
                throw EInvalidDictionaryLine(Common::Format(InvalidLineMessage, i + 3));
            i += 3;
        } else {
            i += 2;
        }
    }
    state.DictionaryLoaded = true;
}

void ResetForTesting()
{
    State() = TDictionaryState();
}

} // namespace Translation
