/*
 * Exercises an ini store that keeps its text in memory as ordered sections and lines: reads and
 * writes work on that, and UpdateFile puts it on disk. Lookups ignore case and take the first
 * match, while comments and lines without a key survive. Tests without a file load text directly;
 * those with one share a fixture that gives each test its own temporary folder. The last test is
 * about the settings folder and changes an environment variable of the whole process.
 */
#include "Common.IniFile.h"

#include "Common.UserFolders.h"
#include "Common.Windows1250.h"
#include "RefusingDisk.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {

TIniFile FromText(const char* text)
{
    TIniFile ini;
    ini.SetText(QString::fromUtf8(text));
    return ini;
}

TEST(IniFile, KeepsOrderAndCaseAndLooksNamesUpIgnoringCase)
{
    TIniFile ini = FromText("[Zażółć]\r\nKlucz=1\r\nDrugi=2\r\n\r\n[program]\r\nJezyk=1\r\n");
    EXPECT_EQ(ini.ReadSections(), QStringList({ "Zażółć", "program" }));
    EXPECT_EQ(ini.ReadString("ZAŻÓŁĆ", "klucz", "x"), "1");
    EXPECT_EQ(ini.ReadInteger("Program", "JEZYK", 0), 1);
    EXPECT_TRUE(ini.SectionExists("PROGRAM"));
    EXPECT_FALSE(ini.ValueExists("Program", "Styl"));

    // A write through another case changes the value, not the stored name or
    // its place; new keys and sections go to the end.
    ini.WriteString("zażółć", "KLUCZ", "nowy");
    ini.WriteString("Zażółć", "Trzeci", "3");
    ini.WriteString("Wyglad", "Styl", "Fusion");
    EXPECT_EQ(ini.ReadSection("Zażółć"), QStringList({ "Klucz", "Drugi", "Trzeci" }));
    EXPECT_EQ(ini.Text(),
        "[Zażółć]\r\nKlucz=nowy\r\nDrugi=2\r\nTrzeci=3\r\n\r\n"
        "[program]\r\nJezyk=1\r\n\r\n"
        "[Wyglad]\r\nStyl=Fusion\r\n\r\n");
}

TEST(IniFile, TheFirstOfEqualNamesWins)
{
    TIniFile ini = FromText("[A]\nk=first\nK=second\n[a]\nk=other section\nz=only here\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("A", "z", "none"), "none") << "a later section of the same name is not searched";

    // The write reaches the first match alone, so K=second stays and shows again once DeleteKey
    // has removed the first.
    ini.WriteString("A", "K", "changed");
    EXPECT_EQ(ini.ReadSectionValues("a"), (QList<QPair<QString, QString>> { { "k", "changed" }, { "K", "second" } }));
    ini.DeleteKey("a", "k");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "second");

    // Unlike a read, erasing takes both sections of this name, whatever their case; otherwise the
    // later [a] would remain and be found.
    ini.EraseSection("A");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST(IniFile, ASectionWrittenInOnePassMatchesKeyByKeyWrites)
{
    const char* text
        = "; uwaga\r\n[Log]\r\nCount=9\r\n; opis\r\nlog0=stary\r\nLOG0=drugi\r\nLog5=zostaje\r\n[Inny]\r\nA=1\r\n";
    // Count comes twice in different case, so the second overwrites the first with 3. Log0 must
    // replace log0 and leave LOG0=drugi, and the value of Log1 has a line break and outer blanks
    // that must be cleaned up.
    const QList<QPair<QString, QString>> values
        = { { "Count", "2" }, { "Log0", "AA" }, { "Log1", " BB\r\nCC " }, { "count", "3" } };
    TIniFile byKey = FromText(text);
    for (const auto& value : values)
        byKey.WriteString("log", value.first, value.second);
    TIniFile inOnePass = FromText(text);
    inOnePass.WriteSectionValues("log", values);
    EXPECT_EQ(inOnePass.Text(), byKey.Text());
    EXPECT_EQ(inOnePass.ReadString("Log", "log0", ""), "AA");
    EXPECT_EQ(inOnePass.ReadString("Log", "LOG0", ""), "AA") << "the first of equal names is the one replaced";
    EXPECT_EQ(inOnePass.ReadString("Log", "Count", ""), "3");

    TIniFile fresh;
    fresh.WriteSectionValues("Nowa", values);
    EXPECT_EQ(fresh.ReadSections(), QStringList({ "Nowa" }));
    EXPECT_EQ(fresh.ReadSection("Nowa"), QStringList({ "Count", "Log0", "Log1" }));
    EXPECT_THROW(fresh.WriteSectionValues("Nowa", { { "=zle", "x" } }), EIniFileError);
    EXPECT_EQ(fresh.ReadSection("Nowa").size(), 3) << "a refused name writes nothing";
}

TEST(IniFile, ValuesAreRawText)
{
    TIniFile ini = FromText("; a comment\r\n"
                            "[S]\r\n"
                            "  Połączenie = PortName=COM1;Speed=9600; \r\n"
                            "Quoted=\"a b\"\r\n"
                            "Path=%General/x\\y\r\n"
                            "Empty=\r\n"
                            "line without a key\r\n"
                            "; another comment\r\n");
    // The first = splits the line, so later ones belong to the value; blanks around name and value
    // go, and a semicolon within the value starts no comment.
    EXPECT_EQ(ini.ReadString("S", "Połączenie", ""), "PortName=COM1;Speed=9600;");
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), "\"a b\"");
    EXPECT_EQ(ini.ReadString("S", "Path", ""), "%General/x\\y");
    EXPECT_EQ(ini.ReadString("S", "Empty", "default"), "");
    EXPECT_EQ(ini.ReadSection("S"), QStringList({ "Połączenie", "Quoted", "Path", "Empty" }));
    // Comments and lines without a key survive a rewrite in place.
    EXPECT_EQ(ini.Text(),
        "; a comment\r\n\r\n"
        "[S]\r\n"
        "Połączenie=PortName=COM1;Speed=9600;\r\n"
        "Quoted=\"a b\"\r\n"
        "Path=%General/x\\y\r\n"
        "Empty=\r\n"
        "line without a key\r\n"
        "; another comment\r\n\r\n");
}

TEST(IniFile, ValuesReadAfterASaveAsTheyWereWritten)
{
    TIniFile ini;
    ini.WriteString("S", "A", "  x=y;z  ");
    ini.WriteString("S", "B", "one\r\ntwo\nthree");
    ini.WriteString("S", "C", "[Komunikacja]");
    TIniFile reread;
    reread.SetBytes(ini.ToBytes());
    // The two defaults differ, so a key missing on both sides fails instead of comparing equal.
    for (const char* key : { "A", "B", "C" })
        EXPECT_EQ(reread.ReadString("S", key, "?"), ini.ReadString("S", key, "!")) << key;
    EXPECT_EQ(ini.ReadString("S", "B", ""), "one two three") << "a value cannot start new lines";
    EXPECT_EQ(reread.ReadSections(), QStringList({ "S" }));
}

TEST(IniFile, RefusesNamesTheFormatCannotHold)
{
    TIniFile ini;
    // These names would not read back: a=b would become key a, ;x a comment and [x a section
    // header, a line break would split the entry, and a blank one leaves no name.
    for (const char* key : { "a=b", "", "  ", "a\nb", ";x", "[x" })
        EXPECT_THROW(ini.WriteString("S", key, "v"), EIniFileError) << key;
    for (const char* section : { "a]b", "a\r\nb" })
        EXPECT_THROW(ini.WriteString(section, "k", "v"), EIniFileError) << section;
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST(IniFile, IntegersAndBooleans)
{
    // Hex covers the full 32 bits and wraps, so 0xFFFFFFFF is -1, while decimal 2147483648 is one
    // past the int range and gives the default. A boolean is true for an integer other than 0, so
    // the word true also falls back to the default. The lowest int is written as -2147483647 - 1
    // because 2147483648 alone does not fit an int.
    const struct
    {
        const char* Value;
        int Integer; // read with default 99
        bool Bool; // read with default false
    } cases[] = {
        { "0", 0, false },
        { "1", 1, true },
        { "2", 2, true },
        { "-5", -5, true },
        { "+3", 3, true },
        { "0x10", 16, true },
        { "0X1f", 31, true },
        { "0xFFFFFFFF", -1, true },
        { "2147483647", 2147483647, true },
        { "-2147483648", -2147483647 - 1, true },
        { "2147483648", 99, false },
        { "0x100000000", 99, false },
        { "true", 99, false },
        { "", 99, false },
        { "1e3", 99, false },
        { "0x", 99, false },
        { "0x1G", 99, false },
        { "12 3", 99, false },
        { "٣", 99, false },
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.SetText(QStringLiteral("[S]\nk=%1\n").arg(QString::fromUtf8(c.Value)));
        EXPECT_EQ(ini.ReadInteger("S", "k", 99), c.Integer) << c.Value;
        EXPECT_EQ(ini.ReadBool("S", "k", false), c.Bool) << c.Value;
    }
    TIniFile ini;
    EXPECT_EQ(ini.ReadInteger("S", "missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
    ini.WriteBool("S", "b", true);
    ini.WriteInteger("S", "i", -12);
    EXPECT_EQ(ini.Text(), "[S]\r\nb=1\r\ni=-12\r\n\r\n");
}

// googletest builds a new fixture for each test, so files of the same name never meet, and
// QTemporaryDir removes the folder at the end.
class IniFileOnDisk : public ::testing::Test
{
protected:
    QTemporaryDir Folder;
    QString Path(const char* name) const { return Folder.filePath(QString::fromUtf8(name)); }
};

TEST_F(IniFileOnDisk, ReadsEveryEncoding)
{
    const QString text = QStringLiteral("[Miasto]\r\nNazwa=Łódź\r\n");
    // text.size() counts 16-bit units, hence the factor 2. They are copied in the machine's byte
    // order, which fits the FF FE mark on a little-endian host.
    const QByteArray utf16
        = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } files[] = {
        { "utf8-bom.ini", QByteArray("\xEF\xBB\xBF") + text.toUtf8() },
        { "utf8.ini", text.toUtf8() },
        { "cp1250.ini", Common::Windows1250::Encode(text) },
        { "utf16.ini", utf16 },
    };
    for (const auto& f : files) {
        WriteFile(Path(f.Name), f.Bytes);
        // No encoding is named here, so the bytes must decide. Two of the files have no mark: in
        // Windows-1250 the city's name starts with A3, which cannot begin a UTF-8 character, so
        // the content tells them apart.
        const TIniFile ini(Path(f.Name));
        EXPECT_EQ(ini.ReadString("miasto", "nazwa", ""), "Łódź") << f.Name;
    }
}

TEST_F(IniFileOnDisk, WritesTheChosenEncodingAndMissingFilesAreEmpty)
{
    TIniFile settings(Path("settings.ini"), TIniEncoding::Utf8Bom);
    EXPECT_TRUE(settings.ReadSections().isEmpty());
    settings.WriteString("Miasto", "Nazwa", "Łódź");
    settings.UpdateFile();
    EXPECT_EQ(ReadFile(Path("settings.ini")), QByteArray("\xEF\xBB\xBF") + "[Miasto]\r\nNazwa=Łódź\r\n\r\n");

    TIniFile document(Path("document.ini"));
    document.WriteString("Miasto", "Nazwa", "Łódź");
    document.UpdateFile();
    // Without an encoding argument the save uses Windows-1250. The d of Łódź is written \x64
    // because a plain d would be read as part of the hex escape before it.
    EXPECT_EQ(ReadFile(Path("document.ini")), QByteArray("[Miasto]\r\nNazwa=\xA3\xF3\x64\x9F\r\n\r\n"));

    EXPECT_EQ(TIniFile(Path("document.ini"), TIniEncoding::Utf8Bom).ReadString("Miasto", "Nazwa", ""), "Łódź");
}

TEST_F(IniFileOnDisk, RefusesAFileTooLargeForItsKind)
{
    WriteFile(Path("big.ini"), QByteArray(200, 'x'));
    try {
        TIniFile ini(Path("big.ini"), TIniEncoding::Windows1250, 100);
        FAIL() << "a file over the limit was read";
    } catch (const EIniFileError& e) {
        EXPECT_TRUE(e.Message().contains(Path("big.ini"))) << e.Message().toStdString();
    }
    EXPECT_NO_THROW(TIniFile(Path("big.ini"), TIniEncoding::Windows1250, 200));
}

TEST_F(IniFileOnDisk, AFailedSaveKeepsTheOldFile)
{
    const QString path = Path("keep.ini");
    WriteFile(path, "[Old]\r\nKey=1\r\n");
    TIniFile ini(path);
    for (int i = 0; i < 2000; ++i)
        ini.WriteString("New", QStringLiteral("Key%1").arg(i), QString(40, QLatin1Char('x')));

    // The disk fills up halfway through the new file.
    {
        // The new keys take at least 94,000 bytes (2000 lines of 47 or more), far beyond 4096. The
        // inner block ends the object's life before the folder is checked.
        TRefusingDisk limit(4096);
        EXPECT_THROW(ini.UpdateFile(), EIniFileError);
    }

    EXPECT_EQ(ReadFile(path), "[Old]\r\nKey=1\r\n");
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList({ "keep.ini" })) << "no temporary file is left";

    // A file the user made read-only is not replaced either.
    if (geteuid() != 0) {
        // Root may write despite the permission bits, hence the condition. A rename over the file
        // would need write permission on the folder, not on the file, so the save has to look at
        // the file's own permission.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        EXPECT_THROW(ini.UpdateFile(), EIniFileError);
        EXPECT_EQ(ReadFile(path), "[Old]\r\nKey=1\r\n");
    }
}

TEST(UserFolders, SettingsFolderLiesUnderTheConfigHomeAndIsCreated)
{
    // Kept to be put back at the end, since later tests run in the same process. The checks here
    // are EXPECT, not ASSERT: an early return would skip that.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const QString folder = Common::UserFolders::SettingsFolder("Pelmar3");
    EXPECT_EQ(folder, home.path() + "/Orvanta/Pelmar3/");
    EXPECT_TRUE(QDir(folder).exists());

    // A relative setting is no valid config home.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(Common::UserFolders::ConfigHome(), QDir::homePath() + "/.config");
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
