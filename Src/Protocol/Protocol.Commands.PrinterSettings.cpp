/*
 * Keeps the table of the printer's numbered parameters and handles the "^c" exchange that reads
 * and writes their values. Requests are built as raw bytes; an answer is cut into lines, paired as
 * number and value, and decoded into settings. The same pairing, done on raw bytes, finds values
 * that must be blanked before the data is shown. The table, not shared mutable state, supplies
 * names, options and defaults, so the lookups can be called in any order. For code printing, the
 * defaults come from the table and parsed settings are then laid over them.
 */
#include "Protocol.Commands.PrinterSettings.h"

#include "Common.Format.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <algorithm>
#include <array>

namespace Protocol::Commands::PrinterSettings {

namespace {

using TextFields::HoldsControlCharacter;
using TextFields::TrimControls;
using TextFields::TryDecimal;

// One table row in plain literal types, so that the whole table can be constexpr; ParamOf turns it
// into Qt strings. The array's count must change together with its rows: too small a count does
// not compile, while too large a one fills the rest with rows of Index 0 and null text pointers.
struct TPrinterParamRow
{
    // The number the printer uses, not the position in the table: 109, 110, 148, 149 and 212 have
    // no row, so from 111 on the two differ. Look a row up by comparing this field, as
    // GetParamDefaultInt does, and never by subscript.
    int Index;
    // Tells how Items is to be read. In a pkCombo row the position of an option is its value, in a
    // pkBitmask row it is the number of a bit. The methods here only copy the kind, so the caller
    // has to pick the matching one of ValueOfItemText and BitmaskText.
    TPrinterParamKind Kind;
    // May be empty, as for 78 or 83, and is not unique: 30 and 85 carry the same name, as do 77
    // and 197. It therefore cannot serve as a key; Index can.
    const char* Name;
    const char* Items; // option texts separated by LF
    // Free text. A range named in it, such as 0 to 255 for parameter 32, is not read by any method
    // here.
    const char* Hint;
    // Kept as text because not every parameter is a number. Empty means that no default is given,
    // not that the default is zero; GetParamDefaultInt then has nothing to read and gives its
    // caller's fallback.
    const char* DefaultValue;
};

// Options, hints and defaults stand only where the printer's values are
// known; a combo row without options takes its raw number.
// clang-format off
constexpr std::array<TPrinterParamRow, 368> PrinterParamTable{{
    {0, pkEdit, TRANSLATABLE("Autowyłączanie"), "", TRANSLATABLE("Czas od 0 s do 999 s, po jakim bezczynne urządzenie automatycznie wyłączy się"), "999"},
    {1, pkEdit, TRANSLATABLE("Autowygaszanie"), "", "", ""},
    {2, pkCombo, TRANSLATABLE("Kontrast wydruku"), "0 (minimalny)\n1\n2\n3\n4\n5\n6\n7\n8\n9 (maksymalny)", "", "9"},
    {3, pkCombo, TRANSLATABLE("Drukowanie linii podkreśleń"), "", "", ""},
    {4, pkCombo, TRANSLATABLE("Kontrola komunikacji"), "", "", ""},
    {5, pkCombo, TRANSLATABLE("Protokół komunikacyjny"), "0 – ORVANTA zgodny\n1 – ORVANTA\n2 – XML\n3 – ELZAB STX", "", "0"},
    {6, pkCombo, TRANSLATABLE("Źródło linii dodatkowych"), "", "", ""},
    {7, pkCombo, TRANSLATABLE("Linie dodatkowe na paragonie"), "", "", ""},
    {8, pkCombo, TRANSLATABLE("Linia numeru systemowego paragonu"), "", "", ""},
    {9, pkEdit, TRANSLATABLE("Numer odsyłanej nazwy"), "", "", ""},
    {10, pkCombo, TRANSLATABLE("Format odsyłanego numeru unikatowego (X – litery, # -cyfry)"), "", "", ""},
    {11, pkCombo, TRANSLATABLE("Buforowanie paragonu"), "", "", ""},
    {12, pkCombo, TRANSLATABLE("Czujnik zwijania"), "", "", ""},
    {13, pkCombo, TRANSLATABLE("Prędkość PC1"), "", "", ""},
    {14, pkCombo, TRANSLATABLE("Prędkość AUX1"), "", "", ""},
    {15, pkCombo, TRANSLATABLE("Prędkość AUX2"), "", "", ""},
    {16, pkCombo, TRANSLATABLE("Prędkość PC2"), "", "", ""},
    {17, pkCombo, TRANSLATABLE("Kontrola komunikacji PC1"), "", "", ""},
    {18, pkCombo, TRANSLATABLE("Kontrola komunikacji AUX1"), "", "", ""},
    {19, pkCombo, TRANSLATABLE("Kontrola komunikacji PC2"), "", "", ""},
    {20, pkCombo, TRANSLATABLE("Kontrola komunikacji AUX2"), "", "", ""},
    {21, pkCombo, TRANSLATABLE("Logowanie transmisji COM1"), "", "", ""},
    {22, pkCombo, TRANSLATABLE("Logowanie transmisji COM2"), "", "", ""},
    {23, pkCombo, TRANSLATABLE("Logowanie transmisji COM3"), "", "", ""},
    {24, pkCombo, TRANSLATABLE("Logowanie transmisji COM4"), "", "", ""},
    {25, pkCombo, TRANSLATABLE("Logowanie transmisji COM5"), "", "", ""},
    {26, pkCombo, TRANSLATABLE("Konfiguracja portów (mapowanie)"), "", "", ""},
    {27, pkCombo, TRANSLATABLE("Wybudzanie urządzenia z portu komunikacyjnego"), "", "", ""},
    {28, pkCombo, TRANSLATABLE("Kontrola logowania kasjerów"), "", "", ""},
    {29, pkEdit, TRANSLATABLE("Kalibracja zegara drukarki"), "", TRANSLATABLE("Od -36000 do 36000 (tylko Kadrel)"), "0"},
    {30, pkEdit, TRANSLATABLE("Kontrast wyświetlacza"), "", "", ""},
    {31, pkCombo, TRANSLATABLE("Opcje wydruku faktury"), "", "", ""},
    {32, pkEdit, TRANSLATABLE("Wysokość kodu kreskowego w paragonie"), "", TRANSLATABLE("Od 0 do 255. Wartość domyślna - 40"), "40"},
    {33, pkEdit, TRANSLATABLE("Wysokość pozostałych kodów kreskowych"), "", TRANSLATABLE("Od 0 do 255. Wartość domyślna - 100"), "100"},
    {34, pkCombo, TRANSLATABLE("Typ czcionki na wydrukach"), "0 – Zwykła\n1 – Cienka", "", "0"},
    {35, pkCombo, TRANSLATABLE("Typ czcionki w tytule wydruku"), "", "", ""},
    {36, pkCombo, TRANSLATABLE("Format wydruku pozycji na fakturze"), "", "", ""},
    {37, pkCombo, TRANSLATABLE("Format wydruku pozycji na paragonie"), "", "", ""},
    {38, pkCombo, TRANSLATABLE("Kontrola reszty w paragonie"), "", "", ""},
    {39, pkEdit, TRANSLATABLE("Skala QRCode"), "", "", "4"},
    {40, pkCombo, TRANSLATABLE("Wersja QRCode"), "0 – Automatyczna\n1 - 21x21\n2 - 25x25\n3 - 29x29\n4 - 33x33\n5 - 37x37\n6 - 41x41\n7 - 45x45\n8 - 49x49\n9 - 53x53", "", "0"},
    {41, pkCombo, TRANSLATABLE("Poziom korekcji błędów QRCode (ECL)"), "0 - Niski (L 7%)\n1 - Średni (M 15%)\n2 - Wysoki (Q 25%)\n3 - Bardzo wysoki (H 30%)", "", "3"},
    {42, pkCombo, TRANSLATABLE("Połączenie portu COM1"), "", "", ""},
    {43, pkCombo, TRANSLATABLE("Połączenie portu COM2"), "", "", ""},
    {44, pkCombo, TRANSLATABLE("Połączenie portu COM3"), "", "", ""},
    {45, pkCombo, TRANSLATABLE("Połączenie portu COM4"), "", "", ""},
    {46, pkCombo, TRANSLATABLE("Połączenie portu COM5"), "", "", ""},
    {47, pkCombo, TRANSLATABLE("Połączenie portu COM6"), "", "", ""},
    {48, pkEdit, TRANSLATABLE("Numer portu TCP/IP dla PC"), "", "", ""},
    {49, pkEdit, TRANSLATABLE("Filtr MAC TCP/IP dla PC"), "", "", ""},
    {50, pkEdit, TRANSLATABLE("Numer portu TCP/IP dla PC2"), "", "", ""},
    {51, pkEdit, TRANSLATABLE("Filtr MAC TCP/IP dla PC2"), "", "", ""},
    {52, pkEdit, TRANSLATABLE("Numer portu TCP/IP dla PP1"), "", "", ""},
    {53, pkEdit, TRANSLATABLE("Filtr MAC TCP/IP dla PP1"), "", "", ""},
    {54, pkEdit, TRANSLATABLE("Numer portu TCP/IP dla PP2"), "", "", ""},
    {55, pkEdit, TRANSLATABLE("Filtr MAC TCP/IP dla PP2"), "", "", ""},
    {56, pkEdit, TRANSLATABLE("Numer portu TCP/IP dla monitora wydruku"), "", "", ""},
    {57, pkEdit, TRANSLATABLE("Filtr MAC TCP/IP dla monitora wydruku"), "", "", ""},
    {58, pkCombo, TRANSLATABLE("Tryb ustawienia adresu sieciowego"), "", "", ""},
    {59, pkEdit, TRANSLATABLE("Adres IP"), "", "", ""},
    {60, pkEdit, TRANSLATABLE("Maska podsieci"), "", "", ""},
    {61, pkEdit, TRANSLATABLE("Brama domyślna"), "", "", ""},
    {62, pkEdit, TRANSLATABLE("Serwer DNS"), "", "", ""},
    {63, pkCombo, TRANSLATABLE("Serwer HTTP"), "", "", ""},
    {64, pkCombo, TRANSLATABLE("Szerokość wydruku"), "", "", ""},
    {65, pkCombo, TRANSLATABLE("Czcionka"), "", "", ""},
    {66, pkCombo, TRANSLATABLE("Tryb pracy obcinacza"), "", "", ""},
    {67, pkEdit, TRANSLATABLE("Numer seryjny"), "", "", ""},
    {68, pkCombo, TRANSLATABLE("Prędkość monitora wydruku"), "", "", ""},
    {69, pkCombo, TRANSLATABLE("Kontrola komunikacji monitora wydruku"), "", "", ""},
    {70, pkCombo, TRANSLATABLE("Kontrola wykonania raportu dobowego"), "", "", ""},
    {71, pkCombo, TRANSLATABLE("Automatyczne otwarcie szuflady"), "", "", ""},
    {72, pkCombo, TRANSLATABLE("Autowygaszanie - wygaś klawiaturę"), "", "", ""},
    {73, pkCombo, TRANSLATABLE("Autowygaszanie - wygaś wyświetlacz z włączonym zasilaczem"), "", "", ""},
    {74, pkCombo, TRANSLATABLE("Autowygaszanie - wygaś klawiaturę z włączonym zasilaczem"), "", "", ""},
    {75, pkEdit, TRANSLATABLE("Hasło serwera HTTP"), "", "", ""},
    {76, pkCombo, TRANSLATABLE("Stan serwera monitora wydruku"), "", "", ""},
    {77, pkCombo, TRANSLATABLE("Strona kodowa monitora wydruku"), "", "", ""},
    {78, pkCombo, "", "", "", "0"},
    {79, pkCombo, "", "", "", "0"},
    {80, pkCombo, TRANSLATABLE("Wydruk przeliczenia w stopce paragonu"), "", "", ""},
    {81, pkEdit, TRANSLATABLE("Wydruk przeliczenia – nazwa waluty"), "", "", ""},
    {82, pkEdit, TRANSLATABLE("Wydruk przeliczenia – kurs waluty"), "", "", ""},
    {83, pkCombo, "", "", "", "0"},
    {84, pkCombo, TRANSLATABLE("Wyświetlanie stanu akumulatora"), "", "", ""},
    {85, pkEdit, TRANSLATABLE("Kontrast wyświetlacza"), "", "", ""},
    {86, pkCombo, "", "", "", "0"},
    {87, pkEdit, TRANSLATABLE("Intensywność podświetlenia wyświetlacza"), "", "", ""},
    {88, pkEdit, TRANSLATABLE("Intensywność podświetlenia klawiatury"), "", "", ""},
    {89, pkCombo, "", "", "", "0"},
    {90, pkCombo, "", "", "", "0"},
    {91, pkCombo, TRANSLATABLE("Wejściowa strona kodowa dla połączenia PC"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", "0"},
    {92, pkCombo, TRANSLATABLE("Wyjściowa strona kodowa dla połączenia PC"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {93, pkCombo, TRANSLATABLE("Wejściowa strona kodowa dla połączenia PC2"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {94, pkCombo, TRANSLATABLE("Wyjściowa strona kodowa dla połączenia PC2"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {95, pkEdit, TRANSLATABLE("Numer aktywnej animacji"), "", "", ""},
    {96, pkCombo, TRANSLATABLE("Pokazywanie animowanej reklamy"), "", "", ""},
    {97, pkCombo, TRANSLATABLE("Głośność"), "", "", ""},
    {98, pkCombo, TRANSLATABLE("Styl wyglądu menu"), "", "", ""},
    {99, pkCombo, TRANSLATABLE("Oczekiwanie na potwierdzenie zmiany papieru"), "", "", ""},
    {100, pkCombo, TRANSLATABLE("Odsyłanie znaku DLE potwierdzającego zmianę papieru"), "", "", ""},
    {101, pkCombo, TRANSLATABLE("Ostrzeganie o braku przewodu komunikacyjnego"), "", "", ""},
    {102, pkCombo, TRANSLATABLE("Ostrzeganie o kończącym się papierze"), "", "", ""},
    {103, pkEdit, TRANSLATABLE("Czas [s] pokazywania paragonu przed powrotem do reklamy"), "", "", ""},
    {104, pkCombo, TRANSLATABLE("Logowanie transmisji COM6"), "", "", ""},
    {105, pkEdit, TRANSLATABLE("Zdefiniowana nazwa odsyłana"), "", "", ""},
    {106, pkCombo, TRANSLATABLE("Uśpienie urządzenia po raporcie dobowym"), "", "", ""},
    {107, pkCombo, TRANSLATABLE("Brak wysuwu papieru po wydruku"), "", "", ""},
    {108, pkEdit, TRANSLATABLE("Aktualny adres IP"), "", "", ""},
    {111, pkEdit, TRANSLATABLE("Identyfikator właściciela"), "", "", ""},
    {112, pkEdit, TRANSLATABLE("Graficzna stopka wydruku"), "", "", ""},
    {113, pkCombo, TRANSLATABLE("Styl czcionki w oknie paragonu"), "", "", ""},
    {114, pkCombo, TRANSLATABLE("Margines na fakturach"), "", "", ""},
    {115, pkCombo, TRANSLATABLE("Kontrola dostępu"), "", "", ""},
    {116, pkCombo, TRANSLATABLE("Automatyczny raport miesięczny"), "", "", ""},
    {117, pkCombo, TRANSLATABLE("Automatyczny raport miesięczny (podsumowanie)"), "", "", ""},
    {118, pkCombo, TRANSLATABLE("Anulowanie paragonu po zaniku zasilania"), "", "", ""},
    {119, pkCombo, TRANSLATABLE("Odwrócenie kolorów wyświetlacza obsługi"), "", "", ""},
    {120, pkCombo, TRANSLATABLE("Kontrola raportu dobowego"), "", "", ""},
    {121, pkCombo, TRANSLATABLE("Potwierdzenie zmiany papieru sygnałem DLE"), "", "", ""},
    {122, pkCombo, TRANSLATABLE("Kontrola zmiany papieru"), "", "", ""},
    {123, pkCombo, TRANSLATABLE("Blokada sprzedaży przy braku raportu dobowego"), "", "", ""},
    {124, pkCombo, TRANSLATABLE("Monitor wydruku"), "", "", ""},
    {125, pkCombo, TRANSLATABLE("Monitor wydruku - strona kodowa"), "", "", ""},
    {126, pkCombo, TRANSLATABLE("Tryb wydruku przeliczenia waluty"), "", "", ""},
    {127, pkEdit, TRANSLATABLE("Kurs waluty obcej"), "", "", ""},
    {128, pkEdit, TRANSLATABLE("Nazwa waluty obcej"), "", "", ""},
    {129, pkCombo, TRANSLATABLE("Informacja o stanie zasilania"), "", "", ""},
    {130, pkCombo, TRANSLATABLE("Reklama na wyświetlaczu"), "", "", ""},
    {131, pkCombo, TRANSLATABLE("Wydruk podpisu cyfrowego na paragonie w trybie graficznym"), "", "", ""},
    {132, pkCombo, TRANSLATABLE("Wydruk podpisu cyfrowego na fakturze w trybie graficznym"), "", "", ""},
    {133, pkCombo, TRANSLATABLE("Raport dobowy bez wydruku na papierze"), "", "", ""},
    {134, pkCombo, TRANSLATABLE("Blokada wywołania raportu dobowego z menu"), "", "", ""},
    {135, pkEdit, TRANSLATABLE("Hasło na ominięcie blokady wywołania raportu dobowego z menu"), "", TRANSLATABLE("Wartość 0 wyłącza hasło"), "0"},
    {136, pkCombo, TRANSLATABLE("Blokada zmiany konfiguracji z menu drukarki"), "", "", ""},
    {137, pkEdit, TRANSLATABLE("Hasło na ominięcie blokady zmiany konfiguracji z menu drukarki"), "", TRANSLATABLE("Wartość 0 wyłącza hasło"), "0"},
    {138, pkCombo, TRANSLATABLE("Automatyczne ukrywanie menu drukarki"), "", "", ""},
    {139, pkEdit, TRANSLATABLE("Czas, po którym menu zostanie ukryte"), "", "", ""},
    {140, pkCombo, TRANSLATABLE("Wydruk podpisu na raporcie dobowym w postaci graficznej"), "", "", ""},
    {141, pkBitmask, TRANSLATABLE("Opcje wydruku nagłówka graficznego"), "1 - na paragonie\n2 - na fakturze\n4 - na pozostałych", "", "7"},
    {142, pkCombo, TRANSLATABLE("Klient monitora wydruku"), "", "", ""},
    {143, pkEdit, TRANSLATABLE("Serwer monitora wydruku"), "", "", ""},
    {144, pkEdit, TRANSLATABLE("Port serwera monitora wydruku"), "", "", ""},
    {145, pkCombo, TRANSLATABLE("Automatyczne zamykanie okien z komunikatami"), "", "", ""},
    {146, pkCombo, TRANSLATABLE("Wyświetlanie komunikatów o błędach w plikach animacji"), "", "", ""},
    {147, pkCombo, TRANSLATABLE("Blokada przypadkowego wejścia do menu"), "", "", ""},
    {150, pkCombo, TRANSLATABLE("WLAN"), "", "", ""},
    {151, pkWlanSsid, TRANSLATABLE("SSID WLAN"), "", "", ""},
    {152, pkEdit, TRANSLATABLE("Hasło WLAN"), "", "", ""},
    {153, pkCombo, TRANSLATABLE("DHCP dla WLAN"), "", "", ""},
    {154, pkEdit, TRANSLATABLE("Adres IP WLAN"), "", "", ""},
    {155, pkEdit, TRANSLATABLE("Brama domyślna WLAN"), "", "", ""},
    {156, pkEdit, TRANSLATABLE("Maska podsieci WLAN"), "", "", ""},
    {157, pkCombo, TRANSLATABLE("BlueTooth"), "", "", ""},
    {158, pkEdit, TRANSLATABLE("Nazwa BlueTooth"), "", "", ""},
    {159, pkEdit, TRANSLATABLE("PIN BlueTooth"), "", "", ""},
    {160, pkCombo, TRANSLATABLE("Modem GSM"), "", "", ""},
    {161, pkEdit, TRANSLATABLE("Host"), "", "", ""},
    {162, pkCombo, TRANSLATABLE("Prędkość modemu"), "", "", ""},
    {163, pkEdit, TRANSLATABLE("Nazwa użytkownika PPP"), "", "", ""},
    {164, pkEdit, TRANSLATABLE("Hasło PPP"), "", "", ""},
    {165, pkEdit, TRANSLATABLE("PIN karty SIM"), "", "", ""},
    {166, pkEdit, TRANSLATABLE("Numer dial up"), "", "", ""},
    {167, pkEdit, TRANSLATABLE("Nazwa APN"), "", "", ""},
    {168, pkCombo, TRANSLATABLE("Odwrócenie kolorów wyświetlacza klienta"), "", "", ""},
    {169, pkEdit, TRANSLATABLE("Uśpienie urządzenia"), "", "", ""},
    {170, pkCombo, TRANSLATABLE("Wybudzenie urządzenia"), "", "", ""},
    {171, pkCombo, TRANSLATABLE("Domyślny sposób wyłączenia urządzenia"), "", "", ""},
    {172, pkCombo, TRANSLATABLE("Nagłówek graficzny na paragonie"), "", "", ""},
    {173, pkCombo, TRANSLATABLE("Nagłówek graficzny na fakturze"), "", "", ""},
    {174, pkCombo, TRANSLATABLE("Nagłówek graficzny na innych wydrukach"), "", "", ""},
    {175, pkCombo, TRANSLATABLE("Połączenie portu COM7"), "", "", ""},
    {176, pkCombo, TRANSLATABLE("Połączenie portu COM8"), "", "", ""},
    {177, pkCombo, TRANSLATABLE("Połączenie portu COM9"), "", "", ""},
    {178, pkCombo, TRANSLATABLE("Połączenie portu COM10"), "", "", ""},
    {179, pkCombo, TRANSLATABLE("Połączenie portu COM11"), "", "", ""},
    {180, pkCombo, TRANSLATABLE("Połączenie portu COM12"), "", "", ""},
    {181, pkCombo, TRANSLATABLE("Połączenie portu COM13"), "", "", ""},
    {182, pkCombo, TRANSLATABLE("Połączenie portu COM14"), "", "", ""},
    {183, pkCombo, TRANSLATABLE("Połączenie portu COM15"), "", "", ""},
    {184, pkCombo, TRANSLATABLE("Logowanie transmisji COM7"), "", "", ""},
    {185, pkCombo, TRANSLATABLE("Logowanie transmisji COM8"), "", "", ""},
    {186, pkCombo, TRANSLATABLE("Logowanie transmisji COM9"), "", "", ""},
    {187, pkCombo, TRANSLATABLE("Logowanie transmisji COM10"), "", "", ""},
    {188, pkCombo, TRANSLATABLE("Logowanie transmisji COM11"), "", "", ""},
    {189, pkCombo, TRANSLATABLE("Logowanie transmisji COM12"), "", "", ""},
    {190, pkCombo, TRANSLATABLE("Logowanie transmisji COM13"), "", "", ""},
    {191, pkCombo, TRANSLATABLE("Logowanie transmisji COM14"), "", "", ""},
    {192, pkCombo, TRANSLATABLE("Logowanie transmisji COM15"), "", "", ""},
    {193, pkCombo, TRANSLATABLE("Wejściowa strona kodowa dla połączenia PP1"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {194, pkCombo, TRANSLATABLE("Wyjściowa strona kodowa dla połączenia PP1"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {195, pkCombo, TRANSLATABLE("Wejściowa strona kodowa dla połączenia PP2"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {196, pkCombo, TRANSLATABLE("Wyjściowa strona kodowa dla połączenia PP2"), "0 – Mazovia\n1 – Windows 1250\n2 – ISO 8859-2\n3 – CP852", "", ""},
    {197, pkCombo, TRANSLATABLE("Strona kodowa monitora wydruku"), "", "", ""},
    {198, pkCombo, TRANSLATABLE("Wyjściowa strona kodowa monitora wydruku"), "", "", ""},
    {199, pkEdit, TRANSLATABLE("Kontrola zmiany daty"), "", "", ""},
    {200, pkCombo, TRANSLATABLE("Zwarty wydruk wyceny recepty"), "", "", ""},
    {201, pkCombo, TRANSLATABLE("Łączenie wycen"), "", "", ""},
    {202, pkCombo, TRANSLATABLE("Aktualizacja daty i czasu jedynie z serwera"), "", "", ""},
    {203, pkCombo, TRANSLATABLE("Tryb ustawienia DNS"), "", "", ""},
    {204, pkCombo, TRANSLATABLE("Automatyczny raport okresowy, niefiskalny"), "", "", ""},
    {205, pkCombo, TRANSLATABLE("Niefiskalny kod QR na paragonie"), "", "", ""},
    {206, pkEdit, TRANSLATABLE("Adres serwera proxy"), "", "", ""},
    {207, pkEdit, TRANSLATABLE("Port serwera proxy"), "", "", ""},
    {208, pkEdit, TRANSLATABLE("Nazwa użytkownika serwera proxy"), "", "", ""},
    {209, pkEdit, TRANSLATABLE("Hasło użytkownika serwera proxy"), "", "", ""},
    {210, pkEdit, TRANSLATABLE("Serwer DNS 2"), "", "", ""},
    {211, pkEdit, TRANSLATABLE("Serwer DNS 3"), "", "", ""},
    {213, pkCombo, TRANSLATABLE("Tryb DNS dla WLAN"), "", "", ""},
    {214, pkEdit, TRANSLATABLE("Serwer DNS 1 WLAN"), "", "", ""},
    {215, pkEdit, TRANSLATABLE("Serwer DNS 2 WLAN"), "", "", ""},
    {216, pkEdit, TRANSLATABLE("Serwer DNS 3 WLAN"), "", "", ""},
    {217, pkCombo, TRANSLATABLE("Prędkość portu Ethernet"), "", "", ""},
    {218, pkCombo, TRANSLATABLE("Wybór interfejsu Internetu"), "", "", ""},
    {219, pkCombo, TRANSLATABLE("Zmiana czasu"), "", "", ""},
    {220, pkCombo, TRANSLATABLE("Sposób szyfrowania"), "", "", ""},
    {221, pkEdit, TRANSLATABLE("Tożsamość"), "", "", ""},
    {222, pkBitmask, TRANSLATABLE("Wybudzanie z USB"), "", "", ""},
    {223, pkCombo, TRANSLATABLE("Ustawienia testu połączenia"), "", "", ""},
    {224, pkEdit, TRANSLATABLE("Adres IP dla testu ping"), "", "", ""},
    {225, pkCombo, TRANSLATABLE("Logowanie informacji diagnostycznych"), "", "", ""},
    {226, pkCombo, TRANSLATABLE("Wydruk wartości pozycji po rabacie"), "", "", ""},
    {227, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 2 - SSID"), "", TRANSLATABLE("WLAN Konfiguracja 2 – SSID (tekst do 32 znaków)"), ""},
    {228, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 3 - SSID"), "", "", ""},
    {229, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 4 - SSID"), "", "", ""},
    {230, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 5 - SSID"), "", "", ""},
    {231, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 6 - SSID"), "", "", ""},
    {232, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 7 - SSID"), "", "", ""},
    {233, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 8 - SSID"), "", "", ""},
    {234, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 9 - SSID"), "", "", ""},
    {235, pkWlanSsid, TRANSLATABLE("WLAN Konfiguracja 10 - SSID"), "", "", ""},
    {236, pkEdit, TRANSLATABLE("WLAN Konfiguracja 2 - Hasło"), "", "", ""},
    {237, pkEdit, TRANSLATABLE("WLAN Konfiguracja 3 - Hasło"), "", "", ""},
    {238, pkEdit, TRANSLATABLE("WLAN Konfiguracja 4 - Hasło"), "", "", ""},
    {239, pkEdit, TRANSLATABLE("WLAN Konfiguracja 5 - Hasło"), "", "", ""},
    {240, pkEdit, TRANSLATABLE("WLAN Konfiguracja 6 - Hasło"), "", "", ""},
    {241, pkEdit, TRANSLATABLE("WLAN Konfiguracja 7 - Hasło"), "", "", ""},
    {242, pkEdit, TRANSLATABLE("WLAN Konfiguracja 8 - Hasło"), "", "", ""},
    {243, pkEdit, TRANSLATABLE("WLAN Konfiguracja 9 - Hasło"), "", "", ""},
    {244, pkEdit, TRANSLATABLE("WLAN Konfiguracja 10 - Hasło"), "", "", ""},
    {245, pkCombo, TRANSLATABLE("WLAN Konfiguracja 2 – Rodzaj szyfrowania"), "", "", ""},
    {246, pkCombo, TRANSLATABLE("WLAN Konfiguracja 3 – Rodzaj szyfrowania"), "", "", ""},
    {247, pkCombo, TRANSLATABLE("WLAN Konfiguracja 4 – Rodzaj szyfrowania"), "", "", ""},
    {248, pkCombo, TRANSLATABLE("WLAN Konfiguracja 5 – Rodzaj szyfrowania"), "", "", ""},
    {249, pkCombo, TRANSLATABLE("WLAN Konfiguracja 6 – Rodzaj szyfrowania"), "", "", ""},
    {250, pkCombo, TRANSLATABLE("WLAN Konfiguracja 7 – Rodzaj szyfrowania"), "", "", ""},
    {251, pkCombo, TRANSLATABLE("WLAN Konfiguracja 8 – Rodzaj szyfrowania"), "", "", ""},
    {252, pkCombo, TRANSLATABLE("WLAN Konfiguracja 9 – Rodzaj szyfrowania"), "", "", ""},
    {253, pkCombo, TRANSLATABLE("WLAN Konfiguracja 10 – Rodzaj szyfrowania"), "", "", ""},
    {254, pkEdit, TRANSLATABLE("WLAN Konfiguracja 2 - Nazwa identyfikująca"), "", "", ""},
    {255, pkEdit, TRANSLATABLE("WLAN Konfiguracja 3 - Nazwa identyfikująca"), "", "", ""},
    {256, pkEdit, TRANSLATABLE("WLAN Konfiguracja 4 - Nazwa identyfikująca"), "", "", ""},
    {257, pkEdit, TRANSLATABLE("WLAN Konfiguracja 5 - Nazwa identyfikująca"), "", "", ""},
    {258, pkEdit, TRANSLATABLE("WLAN Konfiguracja 6 - Nazwa identyfikująca"), "", "", ""},
    {259, pkEdit, TRANSLATABLE("WLAN Konfiguracja 7 - Nazwa identyfikująca"), "", "", ""},
    {260, pkEdit, TRANSLATABLE("WLAN Konfiguracja 8 - Nazwa identyfikująca"), "", "", ""},
    {261, pkEdit, TRANSLATABLE("WLAN Konfiguracja 9 - Nazwa identyfikująca"), "", "", ""},
    {262, pkEdit, TRANSLATABLE("WLAN Konfiguracja 10 - Nazwa identyfikująca"), "", "", ""},
    {263, pkCombo, TRANSLATABLE("WLAN Przełączanie AP"), "", "", ""},
    {264, pkEdit, TRANSLATABLE("WLAN Skanowanie AP co [s]"), "", "", ""},
    {265, pkEdit, TRANSLATABLE("WLAN Przełączanie AP. Min. poziom sygnału [%]"), "", "", ""},
    {266, pkEdit, TRANSLATABLE("WLAN Przełączanie AP. Min. różnica sygnału [%]"), "", "", ""},
    {267, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 1"), "", "", ""},
    {268, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 2"), "", "", ""},
    {269, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 3"), "", "", ""},
    {270, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 4"), "", "", ""},
    {271, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 5"), "", "", ""},
    {272, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 6"), "", "", ""},
    {273, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 7"), "", "", ""},
    {274, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 8"), "", "", ""},
    {275, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 9"), "", "", ""},
    {276, pkEdit, TRANSLATABLE("WLAN Dozwolona sieć ukryta 10"), "", "", ""},
    {277, pkCombo, TRANSLATABLE("Automatyczny wydruk raportu dobowego"), "", "", ""},
    {278, pkEdit, TRANSLATABLE("Godzina automatycznego wydruku raportu dobowego"), "", "", ""},
    {279, pkCombo, TRANSLATABLE("Wyświetlanie średniej ceny towaru po uwzględnieniu rabatu"), "", "", ""},
    {280, pkCombo, TRANSLATABLE("Chwilowa zmiana kasjera przysłana w zakończeniu paragonu"), "", "", ""},
    {281, pkCombo, TRANSLATABLE("Zasilanie na RS232"), "", "", ""},
    {282, pkCombo, TRANSLATABLE("Wydruki na papierze (nie dotyczy paragonów, sterowanych niezależnie)"), "", "", ""},
    {283, pkCombo, TRANSLATABLE("Liczba znaków w linii dla szerokości wydruku 57 mm"), "", "", ""},
    {284, pkEdit, TRANSLATABLE("Liczba linii wysuwu papieru na zakończenie wydruku"), "", "", ""},
    {285, pkCombo, TRANSLATABLE("Rodzaj połączenia ECR-EFT"), "", "", ""},
    {286, pkCombo, TRANSLATABLE("Rodzaj adresu serwera ECR-EFT"), "", "", ""},
    {287, pkEdit, TRANSLATABLE("Nazwa hosta ECR-EFT"), "", "", ""},
    {288, pkEdit, TRANSLATABLE("Adres IP ECR-EFT"), "", "", ""},
    {289, pkEdit, TRANSLATABLE("Port ECR-EFT"), "", "", ""},
    {290, pkEdit, TRANSLATABLE("Filtr MAC ECR-EFT"), "", "", ""},
    {291, pkEdit, TRANSLATABLE("Interwał sprawdzania zadań do wykonania z serwera producenta"), "", "", ""},
    {292, pkCombo, TRANSLATABLE("ECR-EFT aktywny"), "", "", ""},
    {293, pkCombo, TRANSLATABLE("PC aktywny"), "", "", ""},
    {294, pkCombo, TRANSLATABLE("Rodzaj połączenia PC"), "", "", ""},
    {295, pkCombo, TRANSLATABLE("Rodzaj adresu serwera PC"), "", "", ""},
    {296, pkEdit, TRANSLATABLE("Nazwa hosta PC"), "", "", ""},
    {297, pkEdit, TRANSLATABLE("Adres IP PC"), "", "", ""},
    {298, pkCombo, TRANSLATABLE("PC2 aktywny"), "", "", ""},
    {299, pkCombo, TRANSLATABLE("Rodzaj połączenia PC2"), "", "", ""},
    {300, pkCombo, TRANSLATABLE("Rodzaj adresu serwera PC2"), "", "", ""},
    {301, pkEdit, TRANSLATABLE("Nazwa hosta PC2"), "", "", ""},
    {302, pkEdit, TRANSLATABLE("Adres IP PC2"), "", "", ""},
    {303, pkCombo, TRANSLATABLE("PP1 aktywny"), "", "", ""},
    {304, pkCombo, TRANSLATABLE("Rodzaj połączenia PP1"), "", "", ""},
    {305, pkCombo, TRANSLATABLE("Rodzaj adresu serwera PP1"), "", "", ""},
    {306, pkEdit, TRANSLATABLE("Nazwa hosta PP1"), "", "", ""},
    {307, pkEdit, TRANSLATABLE("Adres IP PP1"), "", "", ""},
    {308, pkCombo, TRANSLATABLE("PP2 aktywny"), "", "", ""},
    {309, pkCombo, TRANSLATABLE("Rodzaj połączenia PP2"), "", "", ""},
    {310, pkCombo, TRANSLATABLE("Rodzaj adresu serwera PP2"), "", "", ""},
    {311, pkEdit, TRANSLATABLE("Nazwa hosta PP2"), "", "", ""},
    {312, pkEdit, TRANSLATABLE("Adres IP PP2"), "", "", ""},
    {313, pkCombo, TRANSLATABLE("Kontrolowanie połączenia z drukarką podczas wydruku"), "", "", ""},
    {314, pkEdit, TRANSLATABLE("Otwieranie szuflady komendami ESC/POS"), "", "", ""},
    {315, pkCombo, TRANSLATABLE("Monitor wydruku aktywny"), "", "", ""},
    {316, pkCombo, TRANSLATABLE("Monitor wydruku rodzaj połączenia"), "", "", ""},
    {317, pkCombo, TRANSLATABLE("Rodzaj adresu serwera Monitora wydruku"), "", "", ""},
    {318, pkEdit, TRANSLATABLE("Nazwa hosta Monitor wydruku"), "", "", ""},
    {319, pkEdit, TRANSLATABLE("Adres IP Monitora wydruku"), "", "", ""},
    {320, pkEdit, TRANSLATABLE("ID kierowcy"), "", "", ""},
    {321, pkBitmask, TRANSLATABLE("Filtrowanie statusu drukarki termicznej po protokole ESC/POS"), "", "", ""},
    {322, pkCombo, TRANSLATABLE("Numer systemowy jako id transakcji"), "", "", ""},
    {323, pkCombo, TRANSLATABLE("Zalogowanie / wylogowanie kasjera bez wydruku"), "", "", ""},
    {324, pkCombo, TRANSLATABLE("Aktywna usługa drukarki ESC/POS"), "", "", ""},
    {325, pkCombo, TRANSLATABLE("Tryb połączenia"), "", "", ""},
    {326, pkCombo, TRANSLATABLE("Typ adresu serwera drukarki ESC/POS"), "", "", ""},
    {327, pkEdit, TRANSLATABLE("Nazwa hosta drukarki ESC/POS"), "", "", ""},
    {328, pkEdit, TRANSLATABLE("Adres IP drukarki ESC/POS"), "", "", ""},
    {329, pkEdit, TRANSLATABLE("Numer portu TCP drukarki ESC/POS"), "", "", ""},
    {330, pkEdit, TRANSLATABLE("Czas wyświetlania komunikatu EFT"), "", "", ""},
    {331, pkCombo, TRANSLATABLE("Drukowanie na papierze dokumentów niefiskalnych"), "", "", ""},
    {332, pkEdit, TRANSLATABLE("Czas automatycznego zamykania komunikatów"), "", "", ""},
    {333, pkEdit, TRANSLATABLE("Port OrvaAPI"), "", "", ""},
    {334, pkCombo, TRANSLATABLE("Wybudzanie drukarki z zasilacza"), "", "", ""},
    {335, pkCombo, TRANSLATABLE("Zezwalaj na sieć 2G w modemie"), "", "", ""},
    {336, pkEdit, TRANSLATABLE("Ciąg konfiguracyjny modemu"), "", "", ""},
    {337, pkCombo, TRANSLATABLE("Zarządzanie opcją 335: \"Zezwalaj na sieć 2G w modemie\""), "", "", ""},
    {338, pkCombo, TRANSLATABLE("Tryb pracy modemu"), "", "", ""},
    {339, pkCombo, TRANSLATABLE("Obrót ekranu"), "", "", ""},
    {340, pkCombo, TRANSLATABLE("Anulowanie paragonu bez wydruku"), "", "", ""},
    {341, pkCombo, TRANSLATABLE("Anulowanie faktury bez wydruku"), "", "", ""},
    {342, pkCombo, TRANSLATABLE("Blokada wydruku raportu dobowego w przypadku zerowej sprzedaży"), "", "", ""},
    {343, pkCombo, TRANSLATABLE("Wydruk numeru systemowego jako QRCode"), "", "", ""},
    {344, pkCombo, TRANSLATABLE("Udostępnianie sieci po USB"), "", "", ""},
    {345, pkCombo, TRANSLATABLE("Tryb połączenia TCP dla PC"), "", "", ""},
    {346, pkEdit, TRANSLATABLE("Adres serwera PC"), "", "", ""},
    {347, pkCombo, TRANSLATABLE("Tryb połączenia TCP dla PC2"), "", "", ""},
    {348, pkEdit, TRANSLATABLE("Adres serwera PC2"), "", "", ""},
    {349, pkCombo, TRANSLATABLE("Tryb autouśpienia"), "", "", ""},
    {350, pkCombo, TRANSLATABLE("Autowyłączenie w uśpieniu"), "", "", ""},
    {351, pkEdit, TRANSLATABLE("Czas autowyłączenia w uśpieniu"), "", "", ""},
    {352, pkCombo, TRANSLATABLE("Tryb autowyłączenia"), "", "", ""},
    {353, pkCombo, TRANSLATABLE("Zezwolenie na restart wyświetlacza zewnętrznego"), "", "", ""},
    {354, pkCombo, TRANSLATABLE("Tryb uśpienia"), "", "", ""},
    {355, pkCombo, TRANSLATABLE("Monitor wydruku - rodzaj połączenia"), "", "", ""},
    {356, pkEdit, TRANSLATABLE("Adres serwera monitora wydruku"), "", "", ""},
    {357, pkCombo, TRANSLATABLE("Prędkość RS232 dla ECR-EFT"), "", "", ""},
    {358, pkCombo, TRANSLATABLE("Kontrola komunikacji RS232 dla ECR-EFT"), "", "", ""},
    {359, pkCombo, TRANSLATABLE("Włącz obsługę szuflady aktywnej"), "", "", ""},
    {360, pkCombo, TRANSLATABLE("Tryb pracy USB1"), "", "", ""},
    {361, pkCombo, TRANSLATABLE("Automatyczny raport dobowy odblokowujący sprzedaż"), "", "", ""},
    {362, pkEdit, TRANSLATABLE("Komunikat, ile dni do przeglądu serwisowego"), "", "", ""},
    {363, pkEdit, TRANSLATABLE("Komunikat, ile dni do blokady serwisowej"), "", "", ""},
    {364, pkCombo, TRANSLATABLE("Prędkość RS232 dla monitora aktywności"), "", "", ""},
    {365, pkCombo, TRANSLATABLE("Kontrola komunikacji monitora aktywności"), "", "", ""},
    {366, pkEdit, TRANSLATABLE("Filtr MAC TCP/IP dla monitora aktywności"), "", "", ""},
    {367, pkCombo, TRANSLATABLE("Informacja o trwającej wysyłce do CRK przy wyłączeniu drukarki"), "", "", ""},
    {368, pkCombo, TRANSLATABLE("Przełączenie prędkości USB"), "", "", ""},
    {369, pkCombo, TRANSLATABLE("Bezwarunkowe zamykanie okien dialogowych"), "", "", ""},
    {370, pkCombo, TRANSLATABLE("Kontrola raportu miesięcznego"), "", "", ""},
    {371, pkCombo, TRANSLATABLE("Wyświetlanie adresu IP na starcie kasy"), "", "", ""},
    {372, pkCombo, TRANSLATABLE("Wyświetlanie numeru skróconego"), "", "", ""},
}};
// clang-format on

TPrinterParam ParamOf(const TPrinterParamRow& row)
{
    // The texts are taken over as they stand in the table, decoded as UTF-8 because they hold
    // Polish letters and long dashes. Translate is not called here, so a caller gets the wording
    // of the table.
    TPrinterParam param;
    param.Index = row.Index;
    param.Kind = row.Kind;
    param.Name = QString::fromUtf8(row.Name);
    const QString items = QString::fromUtf8(row.Items);
    // Splitting an empty string would give a list with one empty entry. The check keeps Items
    // truly empty for rows without options, which ValueOfItemText relies on when it decides
    // whether a raw number is accepted.
    if (!items.isEmpty())
        param.Items = items.split(u'\n');
    param.Hint = QString::fromUtf8(row.Hint);
    param.DefaultValue = QString::fromUtf8(row.DefaultValue);
    return param;
}

// Rows whose values are passwords or PINs.
constexpr std::array SecretParams { 75, 135, 137, 152, 159, 164, 165, 209, 236, 237, 238, 239, 240, 241, 242, 243,
    244 };

} // namespace

// Searches the short list from start to end; a number that is not in it, including the -1 of an
// unreadable line, gives false. Nothing in a table row itself marks a password, so a new row of
// that sort has to be entered in SecretParams as well, or MaskSecretSettings will leave its value
// readable.
bool IsSecretParam(int index)
{
    return std::find(SecretParams.begin(), SecretParams.end(), index) != SecretParams.end();
}

// Gives a copy of a "^c" command or answer in which the non-empty values of the secret parameters
// are replaced by "***". All other bytes stay as they are, in their order. For example
// "1^c75\rabc\r" becomes "1^c75\r***\r": the line after the marker reads 75, which is in
// SecretParams, so the line after it is replaced. Works on undecoded bytes and so needs no code
// page.
QByteArray MaskSecretSettings(const QByteArray& data)
{
    // Only the first marker counts, as in ParsePrinterSettingsAnswer. What stands before it, such
    // as the count in a write command, is kept but never taken for a number line. Data without a
    // marker carries no settings and is returned as it came.
    const qsizetype marker = data.indexOf("^c");
    if (marker < 0)
        return data;
    // Lines as the answer's parser splits them (CR, LF or CR LF), up to the
    // end of a frame.
    struct TLine
    {
        // Byte offset in data of the first character of the line. Offsets are stored instead of
        // copies so that the result can later be put together from the original bytes.
        qsizetype Start;
        // Offset just past the last character, that is, where the line's CR or LF stands or where
        // the searched part ends. An empty line has End equal to Start.
        qsizetype End;
    };
    // Holds number lines and value lines alternately, starting with a number line at position 0.
    // Every line must be recorded for this alternation to hold.
    QList<TLine> lines;
    // Steps over the two characters of "^c", so the first line begins with the first parameter
    // number.
    qsizetype start = marker + 2;
    // ESC followed by a backslash closes the frame. Without this limit a frame end standing
    // directly after the last value would be counted as part of it and be swallowed by the mask.
    // Data without a frame end is searched to its last byte.
    qsizetype end = data.indexOf("\x1B\\", start);
    if (end < 0)
        end = data.size();
    // Declared outside the loop because the check after it still needs the final position, which
    // equals end.
    qsizetype i = start;
    for (; i < end; ++i) {
        if (data.at(i) != '\r' && data.at(i) != '\n')
            continue;
        // Empty lines are recorded too. Leaving out an empty value would shift every later pair by
        // one, so that values would be read as numbers and numbers as values.
        lines.append({ start, i });
        // Takes the LF of a CR LF pair together with its CR. Otherwise the LF would end a second,
        // empty line and upset the pairing. The bound is end, not the size of the data, so that
        // the frame end is never looked into.
        if (data.at(i) == '\r' && i + 1 < end && data.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last value that is cut off by the frame end or the end of the data has no CR or LF of its
    // own but must still be masked. When the data did end with CR or LF, start equals i here and
    // nothing is added.
    if (start < i)
        lines.append({ start, i });

    // The result is pieced together from stretches of the original. The variable copied is the
    // offset up to which data has been dealt with, either taken over or replaced by the mask; it
    // only grows, as the lines are in ascending order.
    QByteArray result;
    qsizetype copied = 0;
    // Steps by two lines, number then value. A last number without a value line fails the
    // condition and is left as it is; so a range request such as "0;1^c5/10/", which forms a
    // single line, passes through unchanged.
    for (qsizetype pair = 0; pair + 1 < lines.size(); pair += 2) {
        int index = 0;
        const TLine& value = lines.at(pair + 1);
        const TLine& name = lines.at(pair);
        // The order of the tests matters: TryDecimal must have filled index before IsSecretParam
        // looks at it. An empty value is left empty, so it can still be seen that no password is
        // set. A number line that cannot be read is skipped together with its value line.
        if (value.End == value.Start
            || !TryDecimal(QString::fromLatin1(data.constData() + name.Start, name.End - name.Start), index)
            || !IsSecretParam(index))
            continue;
        // Takes over everything since the last masked value: any untouched pairs, this number line
        // and the line ends between them.
        result += QByteArrayView(data.constData() + copied, value.Start - copied);
        // The mask has three characters whatever the value was, so it does not give away the
        // value's length.
        result += "***";
        copied = value.End;
    }
    // Zero can only mean that nothing was masked, because the end of any value lies behind the
    // two-character marker and is thus at least 2. The data is then returned without building a
    // copy.
    if (copied == 0)
        return data;
    // The rest after the last masked value: its line end, later pairs, the frame end and whatever
    // follows it.
    result += QByteArrayView(data.constData() + copied, data.size() - copied);
    return result;
}

// Builds a fresh list on each call, in the order of the table and so with rising Index. Because of
// the gaps in the numbering, a position in this list is not a parameter number either; use the
// Index of each entry.
QList<TPrinterParam> GetPrinterParams()
{
    QList<TPrinterParam> params;
    params.reserve(qsizetype(PrinterParamTable.size()));
    for (const TPrinterParamRow& row : PrinterParamTable)
        params.append(ParamOf(row));
    return params;
}

// The bare marker with no number before it and no range after it. The marker is the one
// ParsePrinterSettingsAnswer searches for in the answer. No frame is put around it here.
QByteArray BuildReadAllSettingsRequest()
{
    return QByteArrayLiteral("^c");
}

// For 5 and 10 this gives "0;1^c5/10/". Both numbers are written as they are given; neither their
// order nor their presence in the table is checked here, so that is up to the caller.
QByteArray BuildReadSettingsRangeRequest(int fromIndex, int toIndex)
{
    return "0;1^c" + QByteArray::number(fromIndex) + '/' + QByteArray::number(toIndex) + '/';
}

// Shortcut for callers that need only the pairs. An answer without the marker and an answer with
// the marker but no pairs both give an empty list here; where the two must be told apart, call
// ParsePrinterSettingsAnswer and look at Answered.
QList<TPrinterSetting> ParseSettingsAnswer(const QByteArray& answer, int inputCodePage)
{
    return ParsePrinterSettingsAnswer(answer, inputCodePage).Settings;
}

// Decodes the part after "^c", cuts it into lines and joins each number line with the value line
// behind it. For example "^c0\r999\r1\r\r" gives the lines "0", "999", "1" and an empty one, hence
// 999 for parameter 0 and an empty value for parameter 1. If the line rules change here,
// MaskSecretSettings has to change with them, since it must find the same pairs in the raw bytes.
TPrinterSettingsAnswer ParsePrinterSettingsAnswer(const QByteArray& answer, int inputCodePage)
{
    TPrinterSettingsAnswer parsed;
    QList<TPrinterSetting>& settings = parsed.Settings;
    const qsizetype marker = answer.indexOf("^c");
    // Tells only that the marker was found. It stays true when no pair follows, so an empty
    // Settings together with Answered means a reply without values.
    parsed.Answered = marker >= 0;
    if (marker < 0)
        return parsed;
    // The marker is searched for in the raw bytes and only what follows it is decoded, so whatever
    // stands before it has no influence on the lines. The code page has to be the one the printer
    // writes in, or Polish letters in the values come out wrong.
    const QString text = Protocol::Encoding::DecodeFromPrinter(answer.mid(marker + 2), inputCodePage);

    // CR, LF and CR LF each end a line; a last line without its end counts.
    QStringList lines;
    // Start of the line now being read; it moves on only when a line end has been passed.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\r' && text.at(i) != u'\n')
            continue;
        // An empty line is kept as an empty string, because it stands for an empty value and the
        // pairing below counts lines.
        lines.append(text.mid(start, i - start));
        // Skips the LF that belongs to a CR, as otherwise each CR LF would yield an extra empty
        // line and break the pairs.
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Adds a last line that lacks its line end. If the text closes with CR or LF, start equals the
    // size and no extra empty line appears.
    if (start < text.size())
        lines.append(text.mid(start));

    // Takes two lines at a time. A number line at the very end with no line after it is dropped,
    // so a cut-off answer gives only its full pairs.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        TPrinterSetting setting;
        // The pair is kept even if its number cannot be read, so that the value is not lost and
        // later pairs stay aligned. The -1 is set after the failed call and thus holds whatever
        // TryDecimal left in the field; no table row has this number, so lookups and
        // ApplyCodePrintSettings pass over it.
        if (!TryDecimal(lines.at(i), setting.Index))
            setting.Index = -1;
        // The decoded value is stored untrimmed. Code that wants a number from it has to strip
        // control characters first, as ApplyCodePrintSettings does.
        setting.Value = lines.at(i + 1);
        settings.append(setting);
    }
    return parsed;
}

// Writes the number of settings, the marker, and then for each setting its number and value, both
// closed by CR. Parameters 34 with "1" and 39 with "4" give "2^c34\r1\r39\r4\r". Raises
// EPrinterSettingInvalid when a value holds a control character; the command is all or nothing, as
// one bad value means that none is returned.
QByteArray BuildWriteSettingsCommand(const QList<TPrinterSetting>& settings, int outputCodePage)
{
    // The count goes in front of the marker and must equal the number of pairs that follow. This
    // holds because the loop either adds a pair for every setting or leaves by the exception.
    QByteArray command = QByteArray::number(settings.size()) + "^c";
    for (const TPrinterSetting& setting : settings) {
        // The code page is the one the printer reads, which may differ from the one it writes in:
        // parameters 91 and 92 set the two apart for the PC connection.
        const QByteArray value = Protocol::Encoding::EncodeForPrinter(setting.Value, outputCodePage);
        // CR is what separates numbers from values, so a CR inside a value would end it early and
        // make the printer read its rest as the next parameter number. Both the text and its
        // encoded bytes are handed to the check, since the encoded form is what goes into the
        // command. The message can say that nothing was sent because the exception leaves before
        // the command is returned.
        if (HoldsControlCharacter(setting.Value, value))
            throw EPrinterSettingInvalid(Common::Format(
                Translate(QStringLiteral("Wartość parametru %d zawiera niedozwolony znak sterujący. Nic nie zostało "
                                         "wysłane.")),
                setting.Index));
        // The number is closed by a CR of its own, which makes it a separate line as the parser
        // and MaskSecretSettings expect.
        command += QByteArray::number(setting.Index) + '\r';
        command += value + '\r';
    }
    return command;
}

// For parameter 34, index 1 gives "1 – Cienka". An index outside the list, such as -1 for no
// selection or a value the table does not know, gives an empty string, and so does any index for a
// parameter without options.
QString ItemTextOf(const TPrinterParam& param, int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= param.Items.size())
        return {};
    return param.Items.at(itemIndex);
}

// Turns the text of an option back into the value to store. The position in Items is the value, so
// "2 – ISO 8859-2" of parameter 91 gives "2". The digit in the text is not read; the options of a
// combo row must therefore be listed from 0 upwards without gaps. Not fit for bitmask rows, where
// the position is a bit number.
QString ValueOfItemText(const TPrinterParam& param, const QString& itemText)
{
    // The whole text has to match, including letter case and the kind of dash, of which the table
    // uses two.
    const qsizetype position = param.Items.indexOf(itemText);
    if (position >= 0)
        return QString::number(position);
    int number = 0;
    // Raw numbers are accepted only where there are no options to choose from. The number is
    // written out anew instead of handing back the typed text, so the stored value has a uniform
    // form.
    if (param.Items.isEmpty() && TryDecimal(itemText, number))
        return QString::number(number);
    // Reached by a text that is neither a listed option nor, for a row without options, a number.
    // The default may itself be empty, so the result is not sure to be a number.
    return param.DefaultValue;
}

// Joins the options whose bits are set, in table order. For parameter 141 the flags 5 have bits 0
// and 2 set, which gives "1 - na paragonie, 4 - na pozostałych". Bits without an option are passed
// over, and flags of 0 give an empty string.
QString BitmaskText(const TPrinterParam& param, int flags)
{
    QStringList chosen;
    // Unsigned, so that bit 31 can be tested like the others even when flags is negative.
    const auto bits = quint32(flags);
    // The limit of 32 is needed besides the size of the list, since shifting a 32-bit number by 32
    // or more places is undefined.
    for (qsizetype i = 0; i < param.Items.size() && i < 32; ++i)
        if (bits & (quint32(1) << i))
            chosen.append(param.Items.at(i));
    return chosen.join(QStringLiteral(", "));
}

// Gives the table's default as a number, for example 40 for parameter 32. The fallback is returned
// when no row has the index or when the row's default cannot be read as a decimal number.
int GetParamDefaultInt(int index, int fallback)
{
    for (const TPrinterParamRow& row : PrinterParamTable) {
        if (row.Index != index)
            continue;
        int value = 0;
        // Ends the search at the first matching row, as each number occurs once in the table.
        // TryDecimal has run before value is chosen, so the initial 0 is never returned in place
        // of the fallback.
        return TryDecimal(TrimControls(QString::fromUtf8(row.DefaultValue)), value) ? value : fallback;
    }
    return fallback;
}

// With the present table this gives scale 4, version 0, error level 3, barcode height 100 and the
// normal font. The table decides; the second arguments repeat its values and take effect only if a
// row loses its number. Keep them equal when a default is changed, so that both ways lead to the
// same result.
TCodePrintParams DefaultCodePrintParams()
{
    TCodePrintParams params;
    params.QRScale = GetParamDefaultInt(39, 4);
    params.QRVersion = GetParamDefaultInt(40, 0);
    params.QRErrorLevel = GetParamDefaultInt(41, 3);
    // Parameter 33 is the height of barcodes outside receipts; receipts have their own, 32, whose
    // default is 40 and which is not used here.
    params.BarcodeHeight = GetParamDefaultInt(33, 100);
    params.ThinFont = GetParamDefaultInt(34, 0) != 0;
    return params;
}

// Lays the values read from the printer over params. A field without a readable entry keeps what
// it held, so params should be filled first, for instance by DefaultCodePrintParams. If a number
// occurs more than once, the last readable entry wins. The order of the settings has no other
// influence.
void ApplyCodePrintSettings(const QList<TPrinterSetting>& settings, TCodePrintParams& params)
{
    for (const TPrinterSetting& setting : settings) {
        int value = 0;
        // An empty or non-numeric value is skipped before the switch, so it cannot overwrite a
        // field with 0.
        if (!TryDecimal(TrimControls(setting.Value), value))
            continue;
        // The numbers must match those in DefaultCodePrintParams, or a field would take its
        // default from one parameter and its setting from another.
        switch (setting.Index) {
        case 33:
            params.BarcodeHeight = value;
            break;
        case 34:
            // The parameter offers 0 for the normal and 1 for the thin font; any other non-zero
            // number also counts as thin, by the same test as for the default.
            params.ThinFont = value != 0;
            break;
        case 39:
            params.QRScale = value;
            break;
        case 40:
            params.QRVersion = value;
            break;
        case 41:
            params.QRErrorLevel = value;
            break;
        // A full answer holds many parameters that have nothing to do with code printing; they and
        // the entries numbered -1 are passed over here.
        default:
            break;
        }
    }
}

} // namespace Protocol::Commands::PrinterSettings
