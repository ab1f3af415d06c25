/*
 * Tests the settings store against real files: values written through TConfiguration are held in
 * memory, reach the disk on Flush or when the store is freed, and are read back by a second store.
 * Most tests use a temporary folder and end a store's scope on purpose, so that its last write has
 * happened before the file is checked. Others damage, block or outgrow the file and check that the
 * old bytes survive and the user is told. The final test uses the application-wide store and its
 * real folder rules, under a test home.
 */
#include "Configuration.h"

#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <variant>

namespace C = Configuration;

using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {

using TValue = std::variant<int, bool, QString>;

// Default and Written must hold the same alternative of TValue: Read picks its method by the
// default and Write by the written value, and variants of different types never compare equal.
struct TSetting
{
    QString Section;
    QString Key;
    TValue Default; // what a missing key reads as
    TValue Written; // a value different from the default
};

// Every section and key of the settings file.
std::vector<TSetting> AllSettings()
{
    // Strings are wrapped in QString so that the variant surely holds its QString alternative;
    // under older variant rules a bare literal turns into a bool.
    std::vector<TSetting> settings = {
        { C::Program::Section, C::Program::Jezyk, 0, 1 },
        { C::Wyglad::Section, C::Wyglad::Styl, QString(C::Wyglad::DefaultStyl), QString("Fusion") },
        { C::Wyglad::Section, C::Wyglad::IkonyUproszczone, false, true },
        { C::Wyglad::Section, C::Wyglad::IkonyMale, false, true },
        { C::OknoGlowne::Section, C::OknoGlowne::PolaczonePrzyZamknieciu, false, true },
        { C::OknoOperacji::Section, C::OknoOperacji::SzerokoscDrzewa, 250, 320 },
        { C::OknoOperacji::Section, C::OknoOperacji::WybranaOperacja, 0, 214 },
        { C::OknoOperacji::Section, C::OknoOperacji::NagrywajTylkoWysylane, false, true },
        { C::OknoListyNagran::Section, C::OknoListyNagran::FolderOperacji, QString(), QString("/home/ja/Nagrania ł") },
        { C::OknoListyNagran::Section, C::OknoListyNagran::FolderImportuOpr, QString(), QString("/tmp/stare") },
        { C::Konsola::Section, C::Konsola::CzyscLogPrzedKomunikacja, false, true },
        { C::Aktualizacje::Section, C::Aktualizacje::SprawdzajAutomatycznie,
            C::Aktualizacje::DefaultSprawdzajAutomatycznie, false },
        { C::Komunikacja::Section, C::Komunikacja::PC, QString(),
            QString("PortName=ttyUSB0;Speed=115200;DataBits=8;Parity=N;") },
        { C::Komunikacja::Section, C::Komunikacja::PC2, QString(), QString("Host=127.0.0.1;Port=6001;") },
        { C::Komunikacja::Section, C::Komunikacja::TestDostepnosci, 0, 1 },
        { C::Komunikacja::Section, C::Komunikacja::CzasOczekiwaniaStatusu,
            C::Komunikacja::DefaultCzasOczekiwaniaStatusu, 30000 },
        { C::Komunikacja::Section, C::Komunikacja::TrybObslugiBledow, 0, 2 },
        { C::Komunikacja::Section, C::Komunikacja::IgnorowanyParametr, QString(), QString("0") },
        { C::Komunikacja::Section, C::Komunikacja::OpcjonalnaNazwaKasy, QString(), QString("Kasa=1;główna") },
        { C::Komunikacja::Section, C::Komunikacja::OpcjonalnaNazwaKasjera, QString(), QString("Żaneta") },
        { C::Komunikacja::Section, C::Komunikacja::TypPolaczenia, 0, 1 },
        { C::Komunikacja::Section, C::Komunikacja::Port, QString(), QString("ttyS0") },
        { C::Komunikacja::Section, C::Komunikacja::Predkosc, C::Komunikacja::DefaultPredkosc, 9600 },
        { C::Komunikacja::Section, C::Komunikacja::Host, QString("192.168.0.10"), QString("127.0.0.1") },
        { C::Komunikacja::Section, C::Komunikacja::PortTCP, C::Komunikacja::DefaultPortTCP, 5001 },
        { C::Komunikacja::Section, C::Komunikacja::PamiecRS232("PC"), QString(), QString("PortName=ttyS1;") },
        { C::Komunikacja::Section, C::Komunikacja::PamiecTCPIP("PC2"), QString(), QString("Host=::1;Port=6002;") },
        { C::WykrywanieSieci::Section, C::WykrywanieSieci::Porty, QString(C::WykrywanieSieci::DefaultPorty),
            QString("6001Y") },
        { C::WykrywanieSieci::Section, C::WykrywanieSieci::TimeoutLaczenia, C::WykrywanieSieci::DefaultTimeoutLaczenia,
            1500 },
        { C::WykrywanieSieci::Section, C::WykrywanieSieci::TimeoutWykrywania,
            C::WykrywanieSieci::DefaultTimeoutWykrywania, 700 },
        { C::OperationSection("TSetClockView"), "DateTime", QString(), QString("45000.5") },
        { C::OperationSection("TSingleEditView", 123), "Edit", QString(), QString("a=b;c") },
    };
    // Four windows with four keys each. The value -20 also shows that negative numbers survive the
    // round trip.
    for (const char* section :
        { C::OknoGlowne::Section, C::OknoOperacji::Section, C::OknoListyNagran::Section, C::OknoKodQR::Section })
        for (const char* key :
            { C::Placement::Lewy, C::Placement::Gorny, C::Placement::Szerokosc, C::Placement::Wysokosc })
            settings.push_back({ section, key, 0, -20 });
    for (const char* section : { C::OknoGlowne::Section, C::OknoOperacji::Section })
        settings.push_back({ section, C::Placement::Zmaksymalizowane, false, true });
    // The general log section and those of the two channels have the same five keys, so a mix-up
    // of sections would show here.
    for (const QString& section :
        { QString(C::Logowanie::Section), C::Logowanie::ChannelSection("PC"), C::Logowanie::ChannelSection("PC2") }) {
        settings.push_back({ section, C::Logowanie::Wlaczone, C::Logowanie::DefaultWlaczone, false });
        settings.push_back({ section, C::Logowanie::PokazPrzyWyjatku, C::Logowanie::DefaultPokazPrzyWyjatku, true });
        settings.push_back({ section, C::Logowanie::SkracajPakiety, C::Logowanie::DefaultSkracajPakiety, true });
        settings.push_back({ section, C::Logowanie::MaksDlugoscPakietu, C::Logowanie::DefaultMaksDlugoscPakietu, 80 });
        settings.push_back({ section, C::Logowanie::Folder, QString(), QString("/var/tmp/logi") });
    }
    // Each value contains its key, so two keys that got swapped could not pass unnoticed.
    for (const char* key : { C::KreatorNaglowka::TaxPayerName, C::KreatorNaglowka::Street, C::KreatorNaglowka::Building,
             C::KreatorNaglowka::Flat, C::KreatorNaglowka::PostalCode, C::KreatorNaglowka::City,
             C::KreatorNaglowka::Additional })
        settings.push_back({ C::KreatorNaglowka::Section, key, QString(), QString("Wartość %1").arg(key) });
    return settings;
}

// The type held by defaultValue chooses the method, and the result goes back into a variant of
// that type for comparison.
TValue Read(const TConfiguration& config, const TSetting& s, const TValue& defaultValue)
{
    if (std::holds_alternative<int>(defaultValue))
        return config.ReadInteger(s.Section, s.Key, std::get<int>(defaultValue));
    if (std::holds_alternative<bool>(defaultValue))
        return config.ReadBool(s.Section, s.Key, std::get<bool>(defaultValue));
    return config.ReadString(s.Section, s.Key, std::get<QString>(defaultValue));
}

void Write(TConfiguration& config, const TSetting& s)
{
    if (std::holds_alternative<int>(s.Written))
        config.WriteInteger(s.Section, s.Key, std::get<int>(s.Written));
    else if (std::holds_alternative<bool>(s.Written))
        config.WriteBool(s.Section, s.Key, std::get<bool>(s.Written));
    else
        config.WriteString(s.Section, s.Key, std::get<QString>(s.Written));
}

std::string Name(const TSetting& s)
{
    return (s.Section + " / " + s.Key).toStdString();
}

class SettingsFile : public ::testing::Test
{
protected:
    QTemporaryDir Folder;
    QString Path() const { return Folder.filePath("Pelmar3.ini"); }
};

// First every key must read as its default from a file that does not exist, then everything is
// written, and a new store must read it all back.
TEST_F(SettingsFile, EverySectionAndKeyRoundTrips)
{
    const auto settings = AllSettings();
    {
        // The inner scope matters: the file is complete only after this store is gone.
        TConfiguration config(Path());
        for (const TSetting& s : settings)
            EXPECT_EQ(Read(config, s, s.Default), s.Default) << Name(s);
        for (const TSetting& s : settings)
            Write(config, s);
    } // freeing the store writes the file
    const QByteArray bytes = ReadFile(Path());
    // A UTF-8 byte order mark comes first, lines end in CR LF, and Program leads because it was
    // the first section written.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Program]\r\nJezyk=1\r\n")) << bytes.left(40).toStdString();

    TConfiguration reread(Path());
    EXPECT_TRUE(reread.LoadError().isEmpty());
    for (const TSetting& s : settings)
        EXPECT_EQ(Read(reread, s, s.Default), s.Written) << Name(s);
}

TEST_F(SettingsFile, ValuesWrittenByHand)
{
    // This text has no byte order mark, bare LF line ends and mixed case, none of which may hinder
    // reading.
    WriteFile(Path(),
        "[wyglad]\nikonymale=true\nIKONYUPROSZCZONE=2\n"
        "[Komunikacja]\nPredkosc=0x10\nPortTCP=\nTestDostepnosci=1 \n");
    const TConfiguration config(Path());
    EXPECT_FALSE(config.ReadBool("Wyglad", "IkonyMale", false)) << "\"true\" is no integer";
    // The same key asked with the opposite default: both answers follow the default, which shows
    // that the text itself was not taken as a value.
    EXPECT_TRUE(config.ReadBool("Wyglad", "IkonyMale", true));
    // Any number other than 0 is true, here 2.
    EXPECT_TRUE(config.ReadBool("WYGLAD", "IkonyUproszczone", false));
    // The 0x prefix is understood, so 0x10 is 16. Below, an empty value gives the default, and a
    // blank after the 1 does no harm.
    EXPECT_EQ(config.ReadInteger("komunikacja", "predkosc", 115200), 16);
    EXPECT_EQ(config.ReadInteger("Komunikacja", "PortTCP", 6001), 6001);
    EXPECT_EQ(config.ReadInteger("Komunikacja", "TestDostepnosci", 0), 1);
}

TEST_F(SettingsFile, ReadsCreateNothingAndWritesWaitForAFlush)
{
    TConfiguration config(Path());
    (void)config.ReadString("Program", "Jezyk", "0");
    (void)config.ReadInteger("Wyglad", "IkonyMale", 0);
    // Asking for a missing key must not add its section, or reading alone would change the file.
    EXPECT_TRUE(config.Ini().ReadSections().isEmpty());

    config.WriteInteger("Program", "Jezyk", 1);
    EXPECT_FALSE(QFile::exists(Path()));
    config.Flush();
    // A second store reads the disk while the first one is still alive, so this proves the Flush
    // and not the write at the end.
    EXPECT_EQ(TConfiguration(Path()).ReadInteger("Program", "Jezyk", 0), 1);
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsNeverOverwritten)
{
    // One byte over the limit even before the section is put in front, so the store refuses to
    // load the file.
    QByteArray huge(TIniFile::DefaultMaxFileSize + 1, ' ');
    huge.prepend("[Program]\r\nJezyk=1\r\n");
    WriteFile(Path(), huge);
    {
        TConfiguration config(Path());
        EXPECT_FALSE(config.LoadError().isEmpty());
        // The file says 1, yet the default comes back, as nothing was loaded.
        EXPECT_EQ(config.ReadInteger("Program", "Jezyk", 0), 0);
        config.WriteInteger("Program", "Jezyk", 0);
        config.Flush();
    }
    // Checked after the store is freed, so neither the explicit Flush nor the one at the end has
    // replaced the file.
    EXPECT_EQ(QFile(Path()).size(), huge.size());
}

// Collects what the store tells the user about failed saves.
class SaveFailures
{
public:
    SaveFailures()
        : FPrevious(C::SaveFailureReport)
    {
        // The report hook is one global and now points to this object. The object must therefore
        // outlive the stores that may report to it, and the destructor puts the former hook back.
        C::SaveFailureReport = [this](const QString& message) { Messages << message; };
    }
    ~SaveFailures() { C::SaveFailureReport = FPrevious; }
    // The hook holds this object's address, so a copy would collect nothing and its destructor
    // would put the old hook back too early.
    SaveFailures(const SaveFailures&) = delete;
    SaveFailures& operator=(const SaveFailures&) = delete;

    QStringList Messages;

private:
    C::TSaveFailureReport FPrevious;
};

TEST_F(SettingsFile, AFailedFlushIsReportedOnceWithItsReasonAndTheStoreStaysUsable)
{
    SaveFailures failures;
    // The folder "gone" does not exist, so the file cannot be created until the test makes the
    // folder.
    const QString path = Folder.filePath("gone/Pelmar3.ini");
    {
        TConfiguration config(path);
        config.WriteString("Program", "Jezyk", "1");
        EXPECT_FALSE(config.Flush());
        // The second failure is silent: a user is told once, not at each attempt.
        EXPECT_FALSE(config.Flush());
        ASSERT_EQ(failures.Messages.size(), 1);
        EXPECT_TRUE(failures.Messages.at(0).contains(path)) << failures.Messages.at(0).toStdString();
        EXPECT_TRUE(failures.Messages.at(0).contains("Zmiany ustawień nie zostały zapisane."));
        // The failed save loses nothing in memory, so the Flush after the folder appears can still
        // write the value.
        EXPECT_EQ(config.ReadInteger("Program", "Jezyk", 0), 1);
        QDir(Folder.path()).mkdir("gone");
        EXPECT_TRUE(config.Flush());
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_EQ(failures.Messages.size(), 1) << "the end's flush worked";
}

TEST_F(SettingsFile, AReadOnlySettingsFileGivesTheMessageAndKeepsTheFile)
{
    const QByteArray original = "\xEF\xBB\xBF[Program]\r\nJezyk=1\r\n";
    const struct
    {
        // Two ways to block a save: the file itself refuses writing, or its folder refuses new
        // entries while the file could be written.
        const char* Name;
        QFileDevice::Permissions File;
        QFileDevice::Permissions Folder;
    } cases[] = {
        { "read-only file", QFileDevice::ReadOwner,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner },
        { "read-only folder", QFileDevice::ReadOwner | QFileDevice::WriteOwner,
            QFileDevice::ReadOwner | QFileDevice::ExeOwner },
    };
    if (TestEnvironment::RunsAsRoot())
        GTEST_SKIP() << "permissions do not stop root; the missing folder stands in for them above";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir folder;
        const QString path = folder.filePath("Pelmar3.ini");
        WriteFile(path, original);
        QFile::setPermissions(path, c.File);
        // The folder's rights come last, because the file has to be made while the folder still
        // takes new entries.
        QFile::setPermissions(folder.path(), c.Folder);
        SaveFailures failures;
        {
            TConfiguration config(path);
            EXPECT_EQ(config.ReadInteger("Program", "Jezyk", 0), 1);
            config.WriteInteger("Program", "Jezyk", 0);
            EXPECT_FALSE(config.Flush());
        } // and once more at the end
        // The rights are given back so that QTemporaryDir can delete the folder.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Two attempts failed, the Flush and the one when the store ended, but there is one
        // message.
        EXPECT_EQ(failures.Messages.size(), 1);
        EXPECT_EQ(ReadFile(path), original);
    }
}

// A disk that refuses the new file (here the process may not make a file
// longer than the old one) is told with its reason; the old file stays whole.
TEST_F(SettingsFile, ASaveTheDiskRefusesKeepsTheOldFileAndTellsWhy)
{
    const QByteArray original = "\xEF\xBB\xBF[Program]\r\nJezyk=1\r\n";
    const QString path = Folder.filePath("Pelmar3.ini");
    WriteFile(path, original);
    // Declared before the store and so destroyed after it; the store's last flush can still report
    // here.
    SaveFailures failures;
    TConfiguration config(path);
    // A value of 1000 characters makes the new file far longer than the 23 bytes the limit allows.
    config.WriteString("OknoGlowne", "Uwagi", QString(1000, QLatin1Char('x')));
    bool flushed = true;
    {
        // The limit is in force for the flush alone and is lifted before the checks. The result
        // goes into a variable for the same reason.
        TFileSizeLimit limit(original.size());
        flushed = config.Flush();
    }
    EXPECT_FALSE(flushed);
    EXPECT_EQ(ReadFile(path), original);
    // No half-written helper file may stay beside the old one.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList { "Pelmar3.ini" });
    ASSERT_EQ(failures.Messages.size(), 1);
    EXPECT_TRUE(failures.Messages.at(0).contains(path + ": " + TFileSizeLimit::Reason()))
        << failures.Messages.at(0).toStdString();
}

TEST_F(SettingsFile, ALineThatIsNotUtf8IsReadAsWindows1250AndTheRestStaysUtf8)
{
    // Saved by the program in UTF-8, then one line edited in a Windows-1250 editor.
    WriteFile(Path(),
        QByteArray("[Komunikacja]\r\nOpcjonalnaNazwaKasjera=") + QString("Łukasz Żółć").toUtf8()
            + "\r\nOpcjonalnaNazwaKasy=Kasa g\xB3\xF3wna\r\n");
    {
        TConfiguration config(Path());
        EXPECT_TRUE(config.LoadError().isEmpty());
        EXPECT_EQ(config.ReadString("Komunikacja", "OpcjonalnaNazwaKasjera", ""), QString("Łukasz Żółć"));
        // Bytes B3 F3 are "łó" in Windows-1250 and are not valid UTF-8. The other line is valid
        // and must not be decoded as Windows-1250 along with it.
        EXPECT_EQ(config.ReadString("Komunikacja", "OpcjonalnaNazwaKasy", ""), QString("Kasa główna"));
    }
    // The next save writes both in UTF-8.
    const TConfiguration reread(Path());
    EXPECT_EQ(reread.ReadString("Komunikacja", "OpcjonalnaNazwaKasjera", ""), QString("Łukasz Żółć"));
    EXPECT_EQ(reread.ReadString("Komunikacja", "OpcjonalnaNazwaKasy", ""), QString("Kasa główna"));
}

TEST_F(SettingsFile, ABinaryFileIsSetAsideAndTheProgramStartsWithDefaults)
{
    QByteArray binary;
    // 7919 is odd, so 256 steps in a row give each byte value once, starting 13, 252; the 4096
    // bytes hold each value 16 times, zeros included. The content is the same in every run.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919 + 13) % 256));
    WriteFile(Path(), binary);
    {
        TConfiguration config(Path());
        // Setting a file aside is no load error: the store stays writable and tells of it in
        // SetAsideNote instead.
        EXPECT_TRUE(config.LoadError().isEmpty());
        EXPECT_FALSE(config.SetAsideNote().isEmpty());
        EXPECT_TRUE(config.Ini().ReadSections().isEmpty());
        // The file is moved away when the store is constructed, before anything is saved.
        EXPECT_FALSE(QFile::exists(Path()));
        config.WriteInteger("Program", "Jezyk", 1);
    }
    const QStringList aside = QDir(Folder.path()).entryList({ "Pelmar3.uszkodzony-*.ini" }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The old content is kept byte for byte under the new name, while the new file takes the usual
    // one.
    EXPECT_EQ(ReadFile(Folder.filePath(aside.at(0))), binary);
    EXPECT_EQ(TConfiguration(Path()).ReadInteger("Program", "Jezyk", 0), 1);
}

TEST(SettingsText, TextWithAStrayControlByteIsNoBinary)
{
    EXPECT_FALSE(C::LooksBinary(QString()));
    // One control character among ordinary lines is tolerated; tabs and line ends are normal text.
    EXPECT_FALSE(C::LooksBinary("[Program]\r\nJezyk=1\t\x01\r\n[Wyglad]\r\nStyl=Fusion\r\n"));
    // A single zero character is enough. It is added as a QChar because it would end a C string
    // literal.
    EXPECT_TRUE(C::LooksBinary(QString("[Program]") + QChar(0) + "x"));
    // Three control characters out of eleven are too many for text.
    EXPECT_TRUE(C::LooksBinary("\x01\x02\x03" "ghijklmn"));
}

TEST(ApplicationSettings, FirstUseCreatesTheFolderAndTheEndWritesTheFile)
{
    const QString home = QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // This must stay an ASSERT ahead of the removal below, which deletes the settings folder with
    // all its content.
    ASSERT_TRUE(home.startsWith(TestEnvironment::HomeFolder())) << "tests must not touch the real settings";
    const QString folder = home + "/Orvanta/Pelmar3/";
    QDir(folder).removeRecursively();

    // Drops a store that may already exist, so that the next Config() builds a new one and creates
    // the folder.
    C::FreeConfig();
    EXPECT_EQ(C::Config().FileName(), folder + "Pelmar3.ini");
    EXPECT_TRUE(QDir(folder).exists());
    // Repeated calls give the same object, so a value written through one call is seen by the
    // next.
    EXPECT_EQ(&C::Config(), &C::Config());
    C::Config().WriteString(C::Wyglad::Section, C::Wyglad::Styl, "Fusion");
    // The value is still only in memory; FreeConfig is what writes it.
    EXPECT_FALSE(QFile::exists(C::SettingsFileName()));
    C::FreeConfig();
    // The whole file is compared here, including the blank line that closes a section.
    EXPECT_EQ(ReadFile(folder + "Pelmar3.ini"), "\xEF\xBB\xBF[Wyglad]\r\nStyl=Fusion\r\n\r\n");
    EXPECT_EQ(C::Config().ReadString(C::Wyglad::Section, C::Wyglad::Styl, ""), "Fusion");
    // Freed before the file is removed, so that no living store can write it again afterwards.
    C::FreeConfig();
    QFile::remove(folder + "Pelmar3.ini");
}

} // namespace
