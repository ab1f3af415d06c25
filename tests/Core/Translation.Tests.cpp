/*
 * Checks the translation state behind Translate and the static functions of Translation: parsing
 * of PLK/ENU line groups, language switches, lookups, and reading a dictionary from bytes or a
 * path. That state belongs to the process and not to a test object, so the fixture resets it
 * around each test. A typical test loads a small dictionary, calls SetLanguage and compares what
 * Translate returns; a test that loads none relies on the switch to bring one in. Bad input is
 * expected to end in an exception whose message names the line, and the file where there is one.
 */
#include "Translation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class TranslationTest : public ::testing::Test
{
protected:
    // Reset on both sides: a language or dictionary left behind by one test would change what the
    // next one sees.
    void SetUp() override { Translation::ResetForTesting(); }
    void TearDown() override { Translation::ResetForTesting(); }

    // Builds dictionary lines, three for each pair: the Polish text, the English text and an empty
    // separator. { "Tak", "Yes" } becomes PLK: "Tak", then ENU: "Yes", then an empty line.
    static QStringList Groups(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        QStringList lines;
        for (const auto& [pl, en] : pairs)
            lines << QStringLiteral("PLK: \"%1\"").arg(QString::fromUtf8(pl))
                  << QStringLiteral("ENU: \"%1\"").arg(QString::fromUtf8(en)) << QString();
        return lines;
    }
};

TEST_F(TranslationTest, TextsStayUnchangedUntilTheFirstSwitch)
{
    Translation::ParseDictionaryLines(Groups({ { "Tak", "Yes" } }));
    EXPECT_FALSE(Translation::IsTranslating());
    EXPECT_EQ(Translate("Tak"), "Tak");
    // Polish is already the language after a reset, so choosing it is no switch and translation
    // stays off.
    Translation::SetLanguage(Translation::LanguagePolish);
    EXPECT_FALSE(Translation::IsTranslating());
}

TEST_F(TranslationTest, SwitchesToEnglishAndBack)
{
    // No dictionary was parsed here, so the switch itself has to supply the rows.
    Translation::SetLanguage(Translation::LanguageEnglish);
    EXPECT_TRUE(Translation::IsTranslating());
    EXPECT_EQ(Translate("Tak"), "Yes");
    Translation::SetLanguage(Translation::LanguagePolish);
    // Unlike before the first switch, translation stays on in Polish: a text already shown in
    // English has to turn back, so "Yes" gives "Tak", while a text that is Polish already passes
    // through.
    EXPECT_TRUE(Translation::IsTranslating());
    EXPECT_EQ(Translate("Yes"), "Tak");
    EXPECT_EQ(Translate("Tak"), "Tak");
    EXPECT_EQ(Translate(""), "");
}

TEST_F(TranslationTest, AcceleratorFreeLookupKeepsTheTargetsOwnMark)
{
    Translation::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(Translate("&Plik"), "&File");
    // The place of the mark does not matter for finding the row, and the result carries the mark
    // where the English text has it. A text with no mark is not matched with the marked row and
    // comes back as it was.
    EXPECT_EQ(Translate("P&lik"), "&File");
    EXPECT_EQ(Translate("Plik"), "Plik");
}

TEST_F(TranslationTest, StripAccelerators)
{
    // A lone & goes, a doubled one leaves a single &. "&&&x" reads as a pair, which leaves "&",
    // and a lone mark before the x, which goes: "&x".
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        { "&Plik", "Plik" },
        { "A&&B", "A&B" },
        { "Koniec&", "Koniec" },
        { "&&&x", "&x" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translation::StripAccelerators(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(TranslationTest, MalformedLinesNameTheirLineNumber)
{
    const struct
    {
        QStringList lines;
        int line;
    } cases[] = {
        { { "PLK: \"Tak\"", "XXX: \"Yes\"", "" }, 2 },
        { { "PLK: \"Tak\"", "ENU: \"Yes\"", "x" }, 3 },
        { { "PLK: \"Tak", "ENU: \"Yes\"" }, 1 },
        { { "PLK: \"", "ENU: \"Yes\"" }, 1 },
        { { "PLK: \"A\"", "ENU: \"B\"", "", "PLK: \"C\"", "ENU \"D\"" }, 5 },
    };
    for (const auto& c : cases) {
        try {
            Translation::ParseDictionaryLines(c.lines);
            ADD_FAILURE() << "no exception for line " << c.line;
        } catch (const EInvalidDictionaryLine& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa linia słownika tłumaczeń (linia %1).").arg(c.line));
            EXPECT_STREQ(e.ClassName(), "EInvalidDictionaryLine");
        }
    }
}

TEST_F(TranslationTest, ALineErrorOfADictionaryFileNamesTheFileAndTheLine)
{
    try {
        Translation::ParseDictionaryBytes(
            "\xEF\xBB\xBFPLK: \"Tak\"\r\nENU: \"Yes\"\r\n\r\nPLK: \"Nie\"\r\nENG: \"No\"\r\n",
            QStringLiteral("/opt/pelmar/DICT.TXT"));
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidDictionaryLine& e) {
        EXPECT_EQ(
            e.Message(), QStringLiteral("/opt/pelmar/DICT.TXT: Nieprawidłowa linia słownika tłumaczeń (linia 5)."));
    }
    EXPECT_FALSE(Translation::IsTranslating());
}

TEST_F(TranslationTest, ParsingRules)
{
    // Several rules in one input: the first of two rows for "Tak" wins, <CRLF> and <NBSP> become
    // the real characters, only the outer quotes of ""q"" come off, an empty pair is accepted, and
    // a last PLK line without its ENU is passed over, so "sierota" stays untranslated.
    Translation::ParseDictionaryLines({ "PLK: \"Tak\"", "ENU: \"Yes\"", "", "PLK: \"Tak\"", "ENU: \"Sure\"", "",
        "PLK: \"A<CRLF>B<NBSP>C\"", "ENU: \"\"q\"\"", "", "PLK: \"\"", "ENU: \"\"", "", "PLK: \"Ostatni\"",
        "ENU: \"Last\"", "", "PLK: \"sierota\"" });
    Translation::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(Translate("Tak"), "Yes");
    EXPECT_EQ(Translate(QString("A\r\nB") + QChar(0xA0) + "C"), "\"q\"");
    EXPECT_EQ(Translate("Ostatni"), "Last");
    EXPECT_EQ(Translate("sierota"), "sierota");
}

TEST_F(TranslationTest, FailedLoadKeepsTheLanguage)
{
    // No dictionary counts as loaded after the failure, so the next switch
    // parses again.
    EXPECT_THROW(Translation::ParseDictionaryLines({ "PLK: \"Tak\"", "bad" }), EInvalidDictionaryLine);
    EXPECT_EQ(Translation::GetLanguage(), Translation::LanguagePolish);
    EXPECT_FALSE(Translation::IsTranslating());
}

// The links translate their error texts on their own threads while the
// user switches the language (and a dictionary is loaded anew): every lookup
// sees one whole dictionary state. A thread sanitizer run checks the rest.
TEST_F(TranslationTest, LookupsOnOtherThreadsWhileTheLanguageSwitches)
{
    const QStringList dictionary = Groups({ { "Tak", "Yes" }, { "&Plik", "&File" } });
    Translation::ParseDictionaryLines(dictionary);
    std::atomic<bool> stop { false };
    std::atomic<int> lookups { 0 };
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                // The two results are judged apart because a switch may fall between the lookups:
                // one may be Polish and the other English. Anything but these two forms would mean
                // that a lookup met a half-changed state.
                const QString yes = Translate(QStringLiteral("Tak"));
                const QString file = Translate(QStringLiteral("P&lik"));
                if ((yes != "Tak" && yes != "Yes") || (file != "P&lik" && file != "&File"))
                    ++wrong;
                ++lookups;
            }
        });
    for (int i = 0; i < 400; ++i) {
        // The language flips on each turn. At i = 99, 199, 299 and 399 the dictionary is also
        // loaded again, each time with Polish in force.
        Translation::SetLanguage(i % 2 == 0 ? Translation::LanguageEnglish : Translation::LanguagePolish);
        if (i % 100 == 99)
            Translation::ParseDictionaryLines(dictionary);
        std::this_thread::yield();
    }
    // The switches may be over before the readers have done much, so wait for 100 lookups before
    // stopping; otherwise zero wrong results could mean zero lookups.
    while (lookups.load() < 100)
        std::this_thread::yield();
    stop = true;
    // The readers use the locals by reference and must end before those go. Destroying a
    // std::thread that is still joinable would terminate the program.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(TranslationTest, ADictionaryFileThatCannotBeUsedSaysSo)
{
    QTemporaryDir folder;
    const QString huge = folder.filePath(QStringLiteral("DICT.TXT"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(32 * 1024 * 1024 + 1)); // sparse: no real 32 MB written
    }
    // The start of the message tells the two failures apart: a file that exists but is one byte
    // over 32 MB, and one that is not there.
    const struct
    {
        QString Path;
        const char* Start;
    } cases[] = {
        { huge, "Plik słownika tłumaczeń " },
        { folder.filePath(QStringLiteral("brak.TXT")), "Nie można odczytać pliku słownika tłumaczeń " },
    };
    for (const auto& c : cases) {
        try {
            Translation::ReadDictionaryFile(c.Path);
            ADD_FAILURE() << c.Path.toStdString();
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.Start))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.Path));
        }
    }
    EXPECT_FALSE(Translation::ReadDictionaryFile(QStringLiteral(":/Dictionary_TXT")).isEmpty());
}

TEST_F(TranslationTest, LinesFromBytesHonourTheByteOrderMark)
{
    // The d is written as \x64 because a plain d after \xB3 would be taken as one more hex digit
    // of that escape. The closing line end adds no second empty line to the result.
    const QByteArray utf8 = "\xEF\xBB\xBFPLK: \"\xC5\x81\xC3\xB3\x64\xC5\xBA\"\r\nENU: \"Lodz\"\r\n\r\n";
    EXPECT_EQ(Translation::DictionaryLinesFromBytes(utf8),
        QStringList({ QString::fromUtf8("PLK: \"Łódź\""), "ENU: \"Lodz\"", "" }));
    // The same word without a byte order mark, in four bytes instead of seven: such input is read
    // as single-byte Windows-1250 text.
    const QByteArray ansi = "PLK: \"\xA3\xF3\x64\x9F\"\r\nENU: \"Lodz\"";
    EXPECT_EQ(Translation::DictionaryLinesFromBytes(ansi),
        QStringList({ QString::fromUtf8("PLK: \"Łódź\""), "ENU: \"Lodz\"" }));
    // The last group may lack its empty line.
    Translation::ParseDictionaryLines(Translation::DictionaryLinesFromBytes(ansi));
    Translation::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(Translate(QString::fromUtf8("Łódź")), "Lodz");
}

TEST_F(TranslationTest, BuiltInDictionaryHoldsTheTellingRows)
{
    QFile file(":/Dictionary_TXT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // One bare LF would make the count of "\n" larger than that of "\r\n".
    EXPECT_FALSE(bytes.contains("\n") && bytes.count("\n") != bytes.count("\r\n")) << "LF without CR";
    Translation::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(Translate("Tak"), "Yes");
    EXPECT_EQ(Translate("&Plik"), "&File");
    // The lookup text holds a real CR LF, and its %s place holders come through as they are.
    EXPECT_EQ(
        Translate(
            "Wykryto urządzenie podłączone do portu szeregowego %s.\r\nWykryta prędkość komunikacji wynosi %s b/s."),
        "Device detected on serial port %s.\r\nDetected communication speed is %s b/s.");
    EXPECT_EQ(Translate("Nie powiodła się konwersja tekstu \"%s\" do daty i czasu w formacie %s."),
        "Failed to convert text \"%s\" to date and time in format %s.");
}

} // namespace
