#pragma once

#include "Common.Conversions.h"
#include "Common.Exception.h"
#include "Translation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// An answer of the online part that lacks its marker; the message quotes the
// whole answer.
PELMAR_DECLARE_EXCEPTION(EOnlineInvalid, Exception)

// The USB modem and the second USB device ("USB Ex") of the "@usb" command
// and the "?usb" answer. The type indexes are the view's list positions
// (0 "0 - Acmx", 1 "1 - USBx").
struct TUSBSettings
{
    int ActionIndex = 0; // 0 set, 1 remove the configuration; sent only
    int ModemTypeIndex = 0;
    int ExTypeIndex = 0;
    QString ModemVID;
    QString ModemPID;
    QString ModemInterface;
    QString ModemProtocol;
    QString ExVID;
    QString ExPID;
    QString ExInterface;
    QString ExProtocol;
};

// One answer of a log read.
struct TLogChunk
{
    QString Line;
    bool EndOfData = false; // the printer has no more log data
};

// The "@PR" and "@PML" orders: print documents from the protected memory.
struct TProtectedMemoryPrintouts
{
    // 0 receipts, 1 invoices, 2 reports, 3 non-fiscal printouts, 4 events,
    // 5 cancelled receipts, 6 cancelled invoices, 7 any, 8 receipts with the
    // buyer's NIP.
    int PrintoutTypeIndex = 0;
    int RangeTypeIndex = 0; // 0 all, 1 dates, 2 numbers, 3 the last document
    int PrintingModeIndex = 0; // 0 standard, 1 through non-fiscal printouts
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    QString FromNumber;
    QString ToNumber;
};

// The "@PMR" order: print a document's data from the protected memory.
struct TProtectedMemoryDocument
{
    int RangeTypeIndex = 0; // 0 dates, 1 printout numbers, 2 JPK numbers
    // Bit i for document type i: 0 fiscal report, 1 receipt, 2 cancelled
    // receipt, 3 invoice, 4 cancelled invoice, 5 daily report, 6 non-fiscal
    // printout, 7 event, 8 information.
    int DocumentTypesMask = 0;
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    QString FromNumber;
    QString ToNumber;
};

// The command builders and answer parsers of the printer's online part: MAC
// address, initial data, certificate data and files, server addresses, USB
// modem, TPM public keys, module and update logs, the log of failed server
// connections and the protected-memory printouts. Pure functions; the view
// sends what a builder makes and parses what the session returns.
//
// Every text a builder carries goes out in the code page it is given, and
// the parsers decode the answer with the code page they are given.
namespace Protocol::Commands::Online {

struct TCodeText
{
    int Code;
    const char* Text;
};

// Servers of the connection-error log, by the number the printer reports
// (an en dash after the digit).
inline constexpr std::array<TCodeText, 6> ServerIdTexts = { {
    { 0, TRANSLATABLE("0 – Brak") },
    { 1, TRANSLATABLE("1 – serwer ogólny") },
    { 2, TRANSLATABLE("2 – serwer CPD") },
    { 3, TRANSLATABLE("3 – serwer WebApi") },
    { 4, TRANSLATABLE("4 – serwer Azure") },
    { 5, TRANSLATABLE("5 – serwer aktualizacji") },
} };

// Solutions of the connection-error log (row 0 with an en dash, the others
// with hyphens).
inline constexpr std::array<TCodeText, 6> SolutionTexts = { {
    { 0, TRANSLATABLE("0 – Brak rozwiązania") },
    { 1, TRANSLATABLE("1 - Sprawdź ustawienia DNS") },
    { 2, TRANSLATABLE("2 - Sprawdź czy urządzenie ma dostęp do sieci") },
    { 3, TRANSLATABLE("3 - Sprawdź czy serwer nie jest blokowany przez firewall") },
    { 4, TRANSLATABLE("4 - Jeśli problem będzie się powtarzał wymagany kontakt z serwisantem") },
    { 5, TRANSLATABLE("5 - Jeśli problem będzie się powtarzał wymagany kontakt z serwisantem") },
} };

// The printer's HTTP-client error codes.
inline constexpr std::array<TCodeText, 33> HTTPClientErrorTexts = { {
    { 0, TRANSLATABLE("0 - Brak błędu") },
    { 1, TRANSLATABLE("1 - Nieznany błąd") },
    { 2, TRANSLATABLE("2 - Nieprawidłowy uchwyt bądź wskaźnik") },
    { 3, TRANSLATABLE("3 - Zbyt mały bufor, bądź błąd alokacji") },
    { 4, TRANSLATABLE("4 - Nieprawidłowy uchwyt gniazda") },
    { 5, TRANSLATABLE("5 - Nie można wysłać parametrów gniazda") },
    { 6, TRANSLATABLE("6 - Nie można rozwiązać nazwy DNS") },
    { 7, TRANSLATABLE("7 - Błąd przy próbie połączenia z serwerem") },
    { 8, TRANSLATABLE("8 - Przekroczony czas oczekiwania na połączenie") },
    { 9, TRANSLATABLE("9 - Błąd odbierania danych") },
    { 10, TRANSLATABLE("10 - Błąd wysyłania danych") },
    { 11, TRANSLATABLE("11 - Błąd odbierania nagłówków HTTP") },
    { 12, TRANSLATABLE("12 - Nie można elementu z nagłówkiem") },
    { 13, TRANSLATABLE("13 - Nagłówki wyszukiwania były zbyt duże dla wewnętrznego bufora API") },
    { 14, TRANSLATABLE("14 - Niezdefiniowany rozmiar danych wyjściowych") },
    { 15, TRANSLATABLE("15 - Zbyt duży token HTTP dla danych częściowych") },
    { 16, TRANSLATABLE("16 - Błąd autoryzacji zdalnego hosta") },
    { 17, TRANSLATABLE("17 - Błąd autoryzacji z wykorzystaniem proxy") },
    { 18, TRANSLATABLE("18 - Nieobsługiwany rodzaj operacji") },
    { 19, TRANSLATABLE("19 - Odebrany parametr zbyt długi") },
    { 20, TRANSLATABLE("20 - Nieprawidłowy stan") },
    { 21, TRANSLATABLE("21 - Nie można sparsować długości fragmentu danych") },
    { 22, TRANSLATABLE("22 - Błędny adres URL") },
    { 23, TRANSLATABLE("23 - Nie można wykryć klucza w odebranym nagłówku") },
    { 24, TRANSLATABLE("24 - Błąd zmiany rozmiaru bufora") },
    { 25, TRANSLATABLE("25 - Nieobsługiwany schemat autoryzacji") },
    { 26, TRANSLATABLE("26 - Wybrany schemat autoryzacji inny niż serwera") },
    { 27, TRANSLATABLE("27 - Brak wymaganego elementu podczas autoryzacji") },
    { 28, TRANSLATABLE("28 - Nieobsługiwany algorytm skrótu") },
    { 29, TRANSLATABLE("29 - Błąd przywiązania gniazda") },
    { 30, TRANSLATABLE("30 - Błąd negocjacji TLS") },
    { 64, TRANSLATABLE("64 - Funkcja niezaimplementowana") },
    { 1000, TRANSLATABLE("1000 - Koniec strumienia HTTP") },
} };

// The chunk length of certificate uploads when none (or one of 0 or less)
// is given.
constexpr int DefaultCertificateChunkLength = 1024;

// Makes the TPM generate new key pairs and answers their public keys.
inline constexpr char PublicKeysRequest[] = "@GKEY";

// "$u" + MAC + "/".
QByteArray BuildMACCommand(const QString& mac, int codePage);

// Without a date "@SCER" + data + CR; with one the date and time as
// "YY;MM;DD;HH;NN;SS", "@SCERX", data and CR.
QByteArray BuildSetCertificatesCommand(const QString& data, bool withDate, TDateTime dateTime, int codePage);

// Two upper-case hexadecimal digits a byte, high nibble first.
QString BytesToHex(const QByteArray& bytes);

// One "@CERT" command per chunk of at most chunkLength characters:
// (target + 1), "/", characters div 2, "/", the chunk's offset in
// characters, "/", the chunk, CR. The text is not checked here; an empty
// one gives no command.
QList<QByteArray> BuildCertificateCommands(
    int target, const QString& hexText, int codePage, int chunkLength = DefaultCertificateChunkLength);

// "?CERT" + (target + 1) + "/".
QByteArray BuildCertificateQuery(int target);

// "@SERW" + address + CR + (kind + 1) + "/".
QByteArray BuildServerAddressCommand(int kind, const QString& address, int codePage);
// "?SERW" + (kind + 1) + "/".
QByteArray BuildServerAddressQuery(int kind);

// The action, "@usb", the product ids and vendor ids (modem first) each
// ended by CR, then types, interfaces and protocols each ended by "/".
QByteArray BuildUSBSettingsCommand(const TUSBSettings& settings, int codePage);
// "?usb".
QByteArray BuildUSBSettingsQuery();

// "@LOG", both times as "YYYY-MM-DD HH:NN:SS", level and module, each ended
// by CR, then "0/" for the first request of a read and "1/" for the others.
QByteArray BuildLogRequest(
    TDateTime from, TDateTime to, const QString& level, const QString& module, bool first, int codePage);

// The last document: mode, "@PML", the type's code ("0" receipts, "2"
// invoices, "1" reports, "3" any other) and "/"; otherwise mode, "@PR", the
// range's code ("2" all, "0" dates, "1" numbers), "/", the type, "/" and the
// range (all "0" CR "0" CR; dates as "YYYY-MM-DD HH:NN:SS"; numbers), each
// bound ended by CR. A negative range writes no range data.
QByteArray BuildProtectedMemoryPrintoutsCommand(const TProtectedMemoryPrintouts& params, int codePage);

// "#XD" + unique number + CR + serial number + CR + MAC + "/".
QByteArray BuildDataInitializationCommand(
    const QString& uniqueNumber, const QString& serialNumber, const QString& mac, int codePage);

// "@PMR" + (range + 1) + "/" + mask + "/" + from + CR + to + CR: the dates as
// "DD-MM-YYYY HH:NN" for range 0, else the numbers as they are.
QByteArray BuildProtectedMemoryDocumentCommand(const TProtectedMemoryDocument& params, int codePage);

// The text of the HTTP-client error code; empty for a code without one.
QString HTTPClientErrorText(int code);

// Whether the text holds a PEM private-key block ("-----BEGIN ... PRIVATE
// KEY-----"): such data is a secret on its way to the printer.
bool HoldsPrivateKey(const QString& text);
// The same of the bytes that hexadecimal text stands for.
bool HexHoldsPrivateKey(const QString& hex);

// The parsers skip to their marker wherever it stands and take the fields
// after it; a field without its terminator takes the rest of the answer.
// Each raises EOnlineInvalid when the marker is missing.

// "?CERT": the certificate text up to CR.
QString ParseCertificate(const QByteArray& answer, int codePage);

// "?SERW": kind number up to "/" (kindIndex = number - 1, -1 when it is no
// number) and the address up to CR.
QString ParseServerAddress(const QByteArray& answer, int codePage, int& kindIndex);

// "?usb": the modem's product and vendor ids, the USB Ex device's, each up
// to CR; the two types up to "/" (-1 when no number); interfaces and
// protocols up to CR. ActionIndex stays 0.
TUSBSettings ParseUSBSettings(const QByteArray& answer, int codePage);

// "@GKEY": the key text up to CR, after every CAN (24) and NUL has been
// taken out of the answer. The message quotes the answer as it came.
QString ParsePublicKeys(const QByteArray& answer, int codePage);

// The marker ("@LOG" for module logs, "#LOG" for update logs), the line up
// to CR and the state up to "/": the end of the data when it is 2, missing
// or no number.
TLogChunk ParseLogChunk(const QByteArray& answer, const QString& marker, int codePage);

// One record of the failed server connections (asked with "0?SErr", then
// "1?SErr"): the text before "?SErr" is "0" while records follow; finished
// otherwise, and when "?SErr" is missing. A record gives ten translated
// lines and an empty one. Never raises.
QStringList ParseServerConnectionErrors(const QByteArray& answer, int codePage, bool& finished);

} // namespace Protocol::Commands::Online
