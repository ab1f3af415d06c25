/*
 * Builds the byte commands for the lines that follow a receipt's fiscal part, and holds the table
 * of footer keywords offered for them. The builders keep no state and call only the encoder and,
 * for a deposit amount, the comma conversion; sending is left to the caller. Typed texts are
 * encoded one by one in the given code page, while the command codes and separators are joined as
 * plain bytes. In the table the ids jump from 36 to 80, 103 to 120, 124 to 130 and 134 to 140, so
 * a row's index is not its id: index 37 holds id 80.
 */
#include "Protocol.Commands.AdditionalLines.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

using Protocol::Encoding::EncodeForPrinter;

namespace Protocol::Commands::AdditionalLines {

// The printer's footer keywords in its own order, shown as the printer
// prints them (untranslated); two rows share "Klient"
// and several names are cut short as the printer knows them.
const TFooterKeyword FooterKeywords[FooterKeywordCount] = {
    { 0, "Nr transakcji" },
    { 1, "Punkty" },
    { 2, "Suma punktów" },
    { 3, "Nr rejestracyjny" },
    { 4, "Nazwisko" },
    { 5, "Karta" },
    { 6, "Numer karty" },
    { 7, "Ważna do" },
    { 8, "Kasjer" },
    { 9, "Nazw. kasjera" },
    { 10, "Zaliczka" },
    { 11, "Waluta" },
    { 12, "Przelicznik" },
    { 13, "Nr zamówienia" },
    { 14, "Nr pracownika" },
    { 15, "Nazw. Pracownika" },
    { 16, "Konto przed tr" },
    { 17, "Przyznano" },
    { 18, "Wykorzystano" },
    { 19, "Konto po trans." },
    { 20, "Klient stały" },
    { 21, "Voucher" },
    { 22, "Wartość Voucher" },
    { 23, "Zapłata Voucher" },
    { 24, "< Napis predefiniowany w pamięci RAM >" },
    { 25, "< Linia bez słowa kluczowego >" },
    { 26, "Ilość sprzedanych towarów" },
    { 27, "Numer pracownika" },
    { 28, "Numer klienta" },
    { 29, "Udzielono łącznie obniżek" },
    { 30, "Numer" },
    { 31, "Kod" },
    { 32, "Nazwa" },
    { 33, "Opis" },
    { 34, "Liczba" },
    { 35, "Klient" },
    { 36, "Kwota" },
    { 80, "Bilet numer" },
    { 81, "Kasa wydania" },
    { 82, "Od" },
    { 83, "Do" },
    { 84, "Przez" },
    { 85, "Klasa" },
    { 86, "Wyjazd w dniu" },
    { 87, "Powrót" },
    { 88, "Czas ważności" },
    { 89, "Ważny do" },
    { 90, "Ważny na poc." },
    { 91, "TAM ważny do" },
    { 92, "POW. ważny do" },
    { 93, "Km" },
    { 94, "Rodzaj biletu" },
    { 95, "Podstawa" },
    { 96, "Ulga" },
    { 97, "Liczba osób" },
    { 98, "Taryfa" },
    { 99, "PORT DOCELOWY" },
    { 100, "PORT TRANZYTOWY" },
    { 101, "NR KARTY POKŁADOWEJ" },
    { 102, "NR LOTU" },
    { 103, "NR BILETU" },
    { 120, "Bonifikata" },
    { 121, "Do zapłaty po bonifikacie" },
    { 122, "Klient" },
    { 123, "Bonus" },
    { 124, "Premia" },
    { 130, "Akcyza" },
    { 131, "Informacja o fakturze" },
    { 132, "Nr konta" },
    { 133, "Nazwa banku" },
    { 134, "Dodano punktów VITAY" },
    { 140, "NIP" },
    { 141, "REGON" },
    { 142, "PESEL" },
    { 143, "Program" },
    { 144, "Klien" },
    { 145, "Przystąp" },
    { 146, "KLUB" },
    { 147, "< Pusta linia >" },
    { 148, "PKT" },
    { 149, "KOD" },
    { 150, "Program nr" },
    { 151, "Bilet" },
    { 152, "Myjnia" },
    { 153, "WWW" },
    { 154, "NIP Nabywcy" },
    { 155, "REGON Nabywcy" },
    { 156, "PESEL Nabywcy" },
    { 157, "CLUB" },
    { 158, "Numer karty VITAY" },
    { 159, "Dodano punktów" },
    { 160, "TWOJE" },
    { 161, "DOŁACZ" },
    { 162, "Będąc" },
    { 163, "Naliczone" },
    { 164, "Twoje" },
    { 165, "KDR" },
    { 166, "Navigator" },
    { 167, "Cafe" },
    { 168, "Stop" },
    { 169, "Start" },
    { 170, "Efecta" },
    { 171, "O!" },
    { 172, "Fundacja" },
    { 173, "Regulamin" },
    { 174, "Wymień" },
    { 175, "ECO" },
    { 176, "Na" },
    { 177, "Dla" },
    { 178, "dla" },
    { 179, "Katalog" },
    { 180, "LOT" },
    { 181, "ORL" },
    { 182, "Grupa" },
    { 183, "Kierunek" },
    { 184, "LPG" },
    { 185, "Stacj" },
    { 186, "Kolekcj" },
    { 187, "GIOŚ" },
    { 188, "Kart" },
    { 189, "FLOTA" },
    { 190, "Informacj" },
    { 191, "Telefon" },
};

// The direction is carried only by the leading number, so a returned line has the same layout as a
// taken one. Text and quantity end with CR, but the amount ends with "/". With returned false,
// "Butelka", "2" and "1,50" give 4$zButelka CR 2 CR 1.50/.
QByteArray BuildDepositLineCommand(
    bool returned, const QString& text, const QString& quantity, const QString& amount, int codePage)
{
    // Only the amount has its comma turned into a dot; a quantity typed as "1,5" goes to the
    // encoder with its comma.
    return (returned ? QByteArrayLiteral("8$z") : QByteArrayLiteral("4$z")) + EncodeForPrinter(text, codePage) + '\r'
        + EncodeForPrinter(quantity, codePage) + '\r' + EncodeForPrinter(Sales::CommaToDot(amount), codePage) + '/';
}

QByteArray BuildPaymentSettlementCommand()
{
    return QByteArrayLiteral("12$z");
}

// The id is text and is not looked up in FooterKeywords, so an id outside the table is sent too.
// The caller passes the number from the Id field, not the row's index or name.
QByteArray BuildFooterLineCommand(const QString& footerId, const QString& text, int codePage)
{
    return "20;" + EncodeForPrinter(footerId, codePage) + "$z" + EncodeForPrinter(text, codePage) + '\r';
}

// The printer is told the number of lines before it gets them, so the count and the loop must work
// on the same list. "A" and "B" with euro false give 24;2$zA CR B CR; an empty list gives 24;0$z.
QByteArray BuildInfoLinesCommand(bool euro, const QStringList& lines, int codePage)
{
    QByteArray command
        = (euro ? QByteArrayLiteral("99;") : QByteArrayLiteral("24;")) + QByteArray::number(lines.size()) + "$z";
    // An empty entry was counted above, so it still has to send its CR here.
    for (const QString& line : lines)
        command += EncodeForPrinter(line, codePage) + '\r';
    return command;
}

// The value is not checked against the End constants; EndBlockMode gives 28;2$z.
QByteArray BuildEndOfPrintoutCommand(int endType)
{
    return "28;" + QByteArray::number(endType) + "$z";
}

} // namespace Protocol::Commands::AdditionalLines
