#include "Translation.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Translation {

namespace {

// A dictionary larger than this is not a dictionary.
constexpr qint64 MaxDictionaryBytes = 32 * 1024 * 1024;

const QString PolishPrefix = QStringLiteral("PLK: \"");
const QString EnglishPrefix = QStringLiteral("ENU: \"");
const char* const InvalidLineMessage = TRANSLATABLE("Nieprawidłowa linia słownika tłumaczeń (linia %d).");

// The four maps of one parsed dictionary; never changed once published.
struct TDictionaryMaps
{
    QHash<QString, QString> PolishToEnglish;
    QHash<QString, QString> EnglishToPolish;
    QHash<QString, QString> PolishToEnglishPlain;
    QHash<QString, QString> EnglishToPolishPlain;
};

// What a lookup needs, published whole: the communication threads translate
// their error texts while the GUI thread may switch the language.
struct TDictionaryState
{
    quint8 Language = LanguagePolish;
    bool TranslationActive = false;
    bool DictionaryLoaded = false;
    std::shared_ptr<const TDictionaryMaps> Maps = std::make_shared<const TDictionaryMaps>();
};

// Readers take the current state with one atomic load and no lock. A change
// publishes a new state; the states published before stay alive until the
// program ends, as a reader may still hold one. They are few and small (a
// language switch is a user's action; the maps are shared between states).
class TPublishedState
{
public:
    TPublishedState() { Publish(TDictionaryState()); }

    const TDictionaryState& Current() const { return *FCurrent.load(std::memory_order_acquire); }

    // Changes are made on one thread (the GUI thread); the lock only keeps
    // the list of published states whole.
    void Publish(const TDictionaryState& state)
    {
        std::lock_guard guard(FLock);
        FStates.push_back(std::make_unique<const TDictionaryState>(state));
        FCurrent.store(FStates.back().get(), std::memory_order_release);
    }

private:
    std::mutex FLock;
    std::vector<std::unique_ptr<const TDictionaryState>> FStates;
    std::atomic<const TDictionaryState*> FCurrent { nullptr };
};

// Set by the first language switch. Until then a text stays as written and
// no state is made: a program that never switches (the rendering library,
// which a host may load and unload many times) keeps none.
std::atomic<bool> EverSwitched { false };

TPublishedState& Published()
{
    // Never freed: a communication thread left running at the program's end
    // may still look a text up.
    static TPublishedState& published = *new TPublishedState;
    return published;
}

const TDictionaryState& State()
{
    return Published().Current();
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

// Parses the three-line groups into the maps; the first entry of a key wins.
void FillMaps(const QStringList& lines, TDictionaryMaps& maps)
{
    int i = 0;
    while (i < lines.size() - 1) {
        const QString polish = LineText(lines, i, PolishPrefix);
        const QString english = LineText(lines, i + 1, EnglishPrefix);
        AddFirst(maps.PolishToEnglish, polish, english);
        AddFirst(maps.EnglishToPolish, english, polish);
        if (polish.contains(QLatin1Char('&')))
            AddFirst(maps.PolishToEnglishPlain, StripAccelerators(polish), english);
        if (english.contains(QLatin1Char('&')))
            AddFirst(maps.EnglishToPolishPlain, StripAccelerators(english), polish);
        if (i + 2 < lines.size()) {
            if (!lines.at(i + 2).isEmpty())
                throw EInvalidDictionaryLine(Common::Format(InvalidLineMessage, i + 3));
            i += 3;
        } else {
            i += 2;
        }
    }
}

// The text's translation out of the language it is written in; nothing
// when the dictionary lacks it.
std::optional<QString> Lookup(const TDictionaryMaps& maps, quint8 from, const QString& text)
{
    const bool fromPolish = from == LanguagePolish;
    const QHash<QString, QString>& exact = fromPolish ? maps.PolishToEnglish : maps.EnglishToPolish;
    const QHash<QString, QString>& plain = fromPolish ? maps.PolishToEnglishPlain : maps.EnglishToPolishPlain;
    const auto found = exact.constFind(text);
    if (found != exact.constEnd())
        return found.value();
    if (text.contains(QLatin1Char('&'))) {
        const auto foundPlain = plain.constFind(StripAccelerators(text));
        if (foundPlain != plain.constEnd())
            return foundPlain.value();
    }
    return std::nullopt;
}

bool IsKnownLanguage(quint8 language)
{
    return language == LanguagePolish || language == LanguageEnglish;
}

} // namespace

QString Translate(const char* text)
{
    return Translate(QString::fromUtf8(text));
}

QString Translate(const QString& text)
{
    if (!EverSwitched.load(std::memory_order_acquire))
        return text;
    const TDictionaryState& state = State();
    if (!state.TranslationActive || text.isEmpty() || !IsKnownLanguage(state.Language))
        return text;
    // Into the current language, so out of the other one.
    const quint8 from = state.Language == LanguageEnglish ? LanguagePolish : LanguageEnglish;
    return Lookup(*state.Maps, from, text).value_or(text);
}

QString TranslateBetween(const QString& text, quint8 from, quint8 to)
{
    if (from == to || text.isEmpty() || !IsKnownLanguage(from) || !IsKnownLanguage(to))
        return text;
    return Lookup(*State().Maps, from, text).value_or(text);
}

bool IsDictionaryText(const QString& text, quint8 language)
{
    return IsKnownLanguage(language) && !text.isEmpty() && Lookup(*State().Maps, language, text).has_value();
}

void SetLanguage(quint8 language)
{
    if (language == State().Language)
        return;
    if (!State().DictionaryLoaded)
        LoadDictionary();
    TDictionaryState state = State();
    state.Language = language;
    state.TranslationActive = true;
    Published().Publish(state);
    EverSwitched.store(true, std::memory_order_release);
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
    // The maps are built aside and published only whole; a failure leaves
    // no dictionary loaded, so the next switch tries again.
    TDictionaryState state = State();
    auto maps = std::make_shared<TDictionaryMaps>();
    try {
        FillMaps(lines, *maps);
    } catch (...) {
        state.DictionaryLoaded = false;
        state.Maps = std::make_shared<const TDictionaryMaps>();
        Published().Publish(state);
        throw;
    }
    state.Maps = std::move(maps);
    state.DictionaryLoaded = true;
    Published().Publish(state);
}

void ResetForTesting()
{
    Published().Publish(TDictionaryState());
}

} // namespace Translation
