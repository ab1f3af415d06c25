#pragma once

#include "Common.IniFile.h"

#include <QString>

#include <functional>

// The per-user settings file of the service program: one UTF-8 INI file,
// read whole on first use, changed in memory and written back on Flush and
// when the store is freed.
class TConfiguration
{
public:
    // Opens the store on the file, or on Configuration::SettingsFileName()
    // when the name is empty. A missing file gives an empty store. A file
    // that cannot be read (unreadable, absurdly large) also gives an empty
    // store, with LoadError() saying why; such a file is never overwritten.
    // A file that is not text at all is moved aside (SetAsideNote() says
    // where) and the store starts empty. A file without a byte-order mark
    // that is not valid UTF-8 is read line by line: UTF-8 where a line is
    // valid UTF-8, Windows-1250 elsewhere, so one stray byte garbles nothing.
    explicit TConfiguration(const QString& fileName = QString());
    // Flushes.
    ~TConfiguration();

    TConfiguration(const TConfiguration&) = delete;
    TConfiguration& operator=(const TConfiguration&) = delete;

    // The value, or the default when the key is missing (or, for integers
    // and Booleans, not an integer). Reads never create a key.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;

    // Change the document in memory only.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    // Writes the whole document to its file, replacing it atomically; false
    // when that fails (the old file stays). The first failure is handed to
    // Configuration::SaveFailureReport with its reason; later ones are not,
    // until a save works again. Does nothing when the file could not be read
    // at the start.
    bool Flush();

    // The document itself: the default store of the views' inputs.
    TIniFile& Ini() { return FIni; }
    const TIniFile& Ini() const { return FIni; }
    const QString& FileName() const { return FIni.FileName(); }
    // Why the file could not be read at the start; empty when it could.
    const QString& LoadError() const { return FLoadError; }
    // What became of a file that was not text: moved aside, and where to;
    // empty when nothing was moved.
    const QString& SetAsideNote() const { return FSetAsideNote; }

private:
    void Load(const QString& fileName);
    void SetAside(const QString& fileName);

    TIniFile FIni;
    QString FLoadError;
    QString FSetAsideNote;
    bool FSaveFailureReported = false;
};

namespace Configuration {

inline constexpr char ProgramName[] = "Pelmar3";

// $XDG_CONFIG_HOME/Orvanta/Pelmar3/ with a trailing "/", created on every
// call. The recordings ("Operacje"), logs ("Logi"), "LastReceipt.par" and the
// manual copies live here too.
QString SettingsFolder();
// SettingsFolder() + "Pelmar3.ini".
QString SettingsFileName();

// The application-wide store, created on first use on SettingsFileName().
TConfiguration& Config();
// Frees the store (which flushes it) at the very end of the program; the next
// Config() opens the file again.
void FreeConfig();

// Tells the user that the settings could not be saved; the message names the
// file and the reason. Only a console warning until the program sets it.
using TSaveFailureReport = std::function<void(const QString& message)>;
extern TSaveFailureReport SaveFailureReport;

// Whether decoded settings text is binary data rather than text: a NUL, or
// more than one character in twenty a control character.
bool LooksBinary(const QString& text);

// Sections and keys of the settings file, with the defaults that are fixed
// values. The names are the file's own and never change.

// Keys of every window placement section.
namespace Placement {
inline constexpr char Lewy[] = "Lewy";
inline constexpr char Gorny[] = "Gorny";
inline constexpr char Szerokosc[] = "Szerokosc";
inline constexpr char Wysokosc[] = "Wysokosc";
inline constexpr char Zmaksymalizowane[] = "Zmaksymalizowane";
} // namespace Placement

namespace Program {
inline constexpr char Section[] = "Program";
inline constexpr char Jezyk[] = "Jezyk"; // 0 Polish, 1 English
} // namespace Program

namespace Wyglad {
inline constexpr char Section[] = "Wyglad";
inline constexpr char Styl[] = "Styl";
inline constexpr char IkonyUproszczone[] = "IkonyUproszczone";
inline constexpr char IkonyMale[] = "IkonyMale";
inline constexpr char DefaultStyl[] = "Windows";
} // namespace Wyglad

namespace OknoGlowne {
inline constexpr char Section[] = "OknoGlowne";
using namespace Placement;
inline constexpr char PolaczonePrzyZamknieciu[] = "PolaczonePrzyZamknieciu";
} // namespace OknoGlowne

namespace OknoOperacji {
inline constexpr char Section[] = "OknoOperacji";
using namespace Placement;
inline constexpr char SzerokoscDrzewa[] = "SzerokoscDrzewa";
inline constexpr char WybranaOperacja[] = "WybranaOperacja";
inline constexpr char NagrywajTylkoWysylane[] = "NagrywajTylkoWysylane";
} // namespace OknoOperacji

namespace OknoListyNagran {
inline constexpr char Section[] = "OknoListyNagran";
using namespace Placement;
inline constexpr char FolderOperacji[] = "FolderOperacji";
inline constexpr char FolderImportuOpr[] = "FolderImportuOpr";
} // namespace OknoListyNagran

namespace Konsola {
inline constexpr char Section[] = "Konsola";
inline constexpr char CzyscLogPrzedKomunikacja[] = "CzyscLogPrzedKomunikacja";
} // namespace Konsola

namespace Aktualizacje {
inline constexpr char Section[] = "Aktualizacje";
inline constexpr char SprawdzajAutomatycznie[] = "SprawdzajAutomatycznie";
inline constexpr bool DefaultSprawdzajAutomatycznie = true;
} // namespace Aktualizacje

namespace Komunikacja {
inline constexpr char Section[] = "Komunikacja";
inline constexpr char PC[] = "PC";
inline constexpr char PC2[] = "PC2";
inline constexpr char TestDostepnosci[] = "TestDostepnosci";
inline constexpr char CzasOczekiwaniaStatusu[] = "CzasOczekiwaniaStatusu";
inline constexpr char TrybObslugiBledow[] = "TrybObslugiBledow";
inline constexpr char IgnorowanyParametr[] = "IgnorowanyParametr";
inline constexpr char OpcjonalnaNazwaKasy[] = "OpcjonalnaNazwaKasy";
inline constexpr char OpcjonalnaNazwaKasjera[] = "OpcjonalnaNazwaKasjera";
// Read only, as the fallback of an empty "PC"; never written.
inline constexpr char TypPolaczenia[] = "TypPolaczenia";
inline constexpr char Port[] = "Port";
inline constexpr char Predkosc[] = "Predkosc";
inline constexpr char Host[] = "Host";
inline constexpr char PortTCP[] = "PortTCP";

inline constexpr int DefaultCzasOczekiwaniaStatusu = 60000;
inline constexpr int DefaultPredkosc = 115200;
inline constexpr int DefaultPortTCP = 6001;

// The last serial and the last TCP/IP connection string entered for a
// channel: channel name + ".PamiecRS232" / ".PamiecTCPIP".
QString PamiecRS232(const QString& channel);
QString PamiecTCPIP(const QString& channel);
} // namespace Komunikacja

// The general logging section; each channel's section ("Logowanie.PC",
// "Logowanie.PC2") holds the same keys and defaults to the general values.
namespace Logowanie {
inline constexpr char Section[] = "Logowanie";
inline constexpr char Wlaczone[] = "Wlaczone";
inline constexpr char PokazPrzyWyjatku[] = "PokazPrzyWyjatku";
inline constexpr char SkracajPakiety[] = "SkracajPakiety";
inline constexpr char MaksDlugoscPakietu[] = "MaksDlugoscPakietu";
inline constexpr char Folder[] = "Folder";

inline constexpr bool DefaultWlaczone = true;
inline constexpr bool DefaultPokazPrzyWyjatku = false;
inline constexpr bool DefaultSkracajPakiety = false;
inline constexpr int DefaultMaksDlugoscPakietu = 1024;

// "Logowanie." + channel name.
QString ChannelSection(const QString& channel);
} // namespace Logowanie

namespace WykrywanieSieci {
inline constexpr char Section[] = "WykrywanieSieci";
inline constexpr char Porty[] = "Porty";
inline constexpr char TimeoutLaczenia[] = "TimeoutLaczenia";
inline constexpr char TimeoutWykrywania[] = "TimeoutWykrywania";
inline constexpr char DefaultPorty[] = "5001N,5002N,6001Y,6002N";
inline constexpr int DefaultTimeoutLaczenia = 500;
inline constexpr int DefaultTimeoutWykrywania = 500;
} // namespace WykrywanieSieci

namespace KreatorNaglowka {
inline constexpr char Section[] = "KreatorNaglowka";
inline constexpr char TaxPayerName[] = "TaxPayerName";
inline constexpr char Street[] = "Street";
inline constexpr char Building[] = "Building";
inline constexpr char Flat[] = "Flat";
inline constexpr char PostalCode[] = "PostalCode";
inline constexpr char City[] = "City";
inline constexpr char Additional[] = "Additional";
} // namespace KreatorNaglowka

namespace OknoKodQR {
inline constexpr char Section[] = "OknoKodQR";
using namespace Placement;
} // namespace OknoKodQR

// The address of the tax authority's e-receipt hub that the hub view starts
// with; none is built in.
namespace EDokumenty {
inline constexpr char Section[] = "EDokumenty";
inline constexpr char AdresHUBMF[] = "AdresHUBMF";
} // namespace EDokumenty

// The section of an operation view's last inputs: "Operacja." + the view's
// class name, and for a generic view "." + the operation id.
QString OperationSection(const QString& viewClassName);
QString OperationSection(const QString& viewClassName, int operationId);

} // namespace Configuration
