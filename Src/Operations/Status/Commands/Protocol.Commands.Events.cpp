/*
 * Walks the printer's event log one record at a time. ReadEvents sends a range command, then
 * repeats a fixed next-record request; DecodeEventRecord splits the answer, looks its type up in
 * RecordTypeNames and decides whether to go on. The request carries no position, so the range
 * command has to come first. The sink sees the lines of an answer before the loop decides to stop.
 */
#include "Protocol.Commands.Events.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

namespace Protocol::Commands::Events {

// clang-format off
const std::array<const char*, 59> RecordTypeNames = {
    TRANSLATABLE("Raport dobowy"),                                            // 1
    TRANSLATABLE("Zerowanie RAM (bez bazy PLU)"),                             // 2
    TRANSLATABLE("Zerowanie bazy PLU / Zerowanie bazy algorytmu weryfikującego"), // 3
    TRANSLATABLE("Zmiana stawek VAT"),                                        // 4
    "",                                                                       // 5
    "",                                                                       // 6
    TRANSLATABLE("Zerowanie RAM"),                                            // 7
    TRANSLATABLE("Raport dobowy"),                                            // 8
    TRANSLATABLE("Raport dobowy"),                                            // 9
    TRANSLATABLE("Raport dobowy"),                                            // 10
    TRANSLATABLE("Ustawienie zmiany waluty"),                                 // 11
    TRANSLATABLE("Zmiana waluty"),                                            // 12
    TRANSLATABLE("Otwarcie nośnika kopii elektronicznej"),                    // 13
    TRANSLATABLE("Zamknięcie nośnika kopii elektronicznej"),                  // 14
    TRANSLATABLE("Inne zdarzenie dotyczące nośnika kopii elektronicznej"),    // 15
    TRANSLATABLE("Dane producenta"),                                          // 16
    TRANSLATABLE("Rozpoczęcie trybu fiskalnego / Szkoleniowe rozpoczęcie trybu fiskalnego"), // 17
    TRANSLATABLE("Zakończenie trybu fiskalnego"),                             // 18
    TRANSLATABLE("Dane aplikacji"),                                           // 19
    TRANSLATABLE("Paragon"),                                                  // 20
    TRANSLATABLE("Paragon anulowany"),                                        // 21
    TRANSLATABLE("Faktura"),                                                  // 22
    TRANSLATABLE("Faktura anulowana"),                                        // 23
    TRANSLATABLE("Tablica stawek ulg"),                                       // 24
    TRANSLATABLE("Tablica grup ulg"),                                         // 25
    TRANSLATABLE("Rozliczenie ulg"),                                          // 26
    TRANSLATABLE("Zmiana daty i czasu"),                                      // 27
    TRANSLATABLE("Konfiguracja połączenia z repozytorium"),                   // 28
    TRANSLATABLE("Interwencja serwisowa"),                                    // 29
    TRANSLATABLE("Zmiana pamięci chronionej"),                                // 30
    TRANSLATABLE("Konfiguracja źródła aktualizacji programu"),                // 31
    TRANSLATABLE("Certyfikat kasy"),                                          // 32
    TRANSLATABLE("Błąd pamięci chronionej"),                                  // 33
    TRANSLATABLE("Zanik zasilania"),                                          // 34
    TRANSLATABLE("Blokada sprzedaży"),                                        // 35
    TRANSLATABLE("Błąd aktualizacji programu"),                               // 36
    TRANSLATABLE("Uszkodzenie liczników wydruków"),                           // 37
    TRANSLATABLE("Dane programu pamięci fiskalnej"),                          // 38
    TRANSLATABLE("Zmiana aplikacji"),                                         // 39
    TRANSLATABLE("Przegląd techniczny"),                                      // 40
    TRANSLATABLE("Tryb online aktywny"),                                      // 41
    TRANSLATABLE("Tryb online nieaktywny"),                                   // 42
    TRANSLATABLE("Klucz publiczny kasy"),                                     // 43
    TRANSLATABLE("Certyfikaty repozytorium"),                                 // 44
    TRANSLATABLE("Odblokowanie sprzedaży"),                                   // 45
    TRANSLATABLE("Adres punktu sprzedaży"),                                   // 46
    TRANSLATABLE("Parametr ogólny"),                                          // 47
    TRANSLATABLE("Nagłówek wydruków"),                                        // 48
    TRANSLATABLE("Certyfikat SSL"),                                           // 49
    TRANSLATABLE("Nagłówek wydruków"),                                        // 50
    TRANSLATABLE("Certyfikat SSL"),                                           // 51
    TRANSLATABLE("Certyfikaty repozytorium"),                                 // 52
    TRANSLATABLE("Klucz publiczny kasy"),                                     // 53
    TRANSLATABLE("Certyfikat kasy"),                                          // 54
    TRANSLATABLE("Nagłówek wydruków"),                                        // 55
    TRANSLATABLE("Dane taksometru"),                                          // 56
    TRANSLATABLE("Dane aplikacji"),                                           // 57
    TRANSLATABLE("Zmiana aplikacji"),                                         // 58
    TRANSLATABLE("Tablica stawek ulg"),                                       // 59
};
// clang-format on

namespace {

// "yyyy-mm-dd" of the date part.
QByteArray YearMonthDay(TDateTime value)
{
    // 7 March 2024 becomes "2024-03-07"; the time of day is dropped.
    const Fields::TDateFields f = Fields::DecodeDateTime(value);
    return (Fields::FourDigits(f.Year) + QLatin1Char('-') + Fields::TwoDigits(f.Month) + QLatin1Char('-')
        + Fields::TwoDigits(f.Day))
        .toLatin1();
}

int IntegerOr(const QString& text, int fallback)
{
    // The fallback keeps decoding going on a broken field. It also hides that the parse failed, so
    // DecodeEventRecord tests the texts again for Answered.
    int value = 0;
    return Fields::TryParseInt(text, value) ? value : fallback;
}

} // namespace

QByteArray BuildDateRangeCommand(TDateTime from, TDateTime to)
{
    return "10$o" + YearMonthDay(from) + '\r' + YearMonthDay(to) + '\r';
}

QByteArray BuildNumberRangeCommand(const QString& from, const QString& to, int codePage)
{
    using Protocol::Encoding::EncodeForPrinter;
    // Both numbers are ended by "/", the last one included: 5 and 9 give "11$o5/9/".
    return "11$o" + EncodeForPrinter(from, codePage) + '/' + EncodeForPrinter(to, codePage) + '/';
}

QByteArray BuildNextRecordRequest()
{
    return "12$o";
}

QString RecordTypeName(int type)
{
    // Type 20 reads index 19. The lower bound also catches the -1 that DecodeEventRecord uses for
    // an unreadable type, which would otherwise become a huge index.
    if (type < 1 || type > int(RecordTypeNames.size()))
        return {};
    // The empty entries of types 5 and 6 come out as an empty string, just like a type outside the
    // table, so callers need one test for both.
    return QString::fromUtf8(RecordTypeNames[std::size_t(type - 1)]);
}

TEventChunk DecodeEventRecord(const QString& answer)
{
    using Protocol::Translation::TranslateLine;
    using Protocol::Translation::TranslateText;
    TReadCursor cursor;
    cursor.Init(answer);
    // Kept for Answered and not acted on here: the fields are read even when the marker is
    // missing.
    const bool marked = cursor.SkipTo(QStringLiteral("40#X"));
    const QString slash = QStringLiteral("/");
    const QString numberText = cursor.TakeTo(slash);
    const QString typeText = cursor.TakeTo(slash);
    const QString sizeText = cursor.TakeTo(slash);
    const int number = IntegerOr(numberText, 0);
    // An unreadable type becomes -1 and not 0, because 0 means the regular end of the log. With -1
    // the answer is shown as an unknown record type instead.
    const int type = IntegerOr(typeText, -1);
    const int size = IntegerOr(sizeText, 0);
    const QString data = cursor.TakeTo(QStringLiteral("\r"));

    TEventChunk chunk;
    int unused = 0;
    // Parsed a second time because the fallback values look like real ones: a number field of "x"
    // gives Number 0 but must leave Answered false.
    chunk.Answered = marked && Fields::TryParseInt(numberText, unused) && Fields::TryParseInt(typeText, unused)
        && Fields::TryParseInt(sizeText, unused);
    chunk.Number = number;
    chunk.Type = type;
    chunk.DataSize = size;
    chunk.Data = data;
    // The end record yields one line and leaves ContinueReading at its default of false, which
    // stops ReadEvents. The fields were stored before this return, so callers can still read them.
    if (type == 0) {
        chunk.Lines << TranslateText(QStringLiteral(TRANSLATABLE("KONIEC ODCZYTU")));
        return chunk;
    }
    QString name = RecordTypeName(type);
    // An unnamed type also ends the read, but after its lines are built: type 60 is reported as
    // unknown with its size and data, then no further record is requested.
    chunk.ContinueReading = !name.isEmpty();
    if (name.isEmpty())
        name = QStringLiteral(TRANSLATABLE("Nieznany typ rekordu"));
    // The pattern and the name are separate translatable texts, so both are translated before the
    // number and name are filled in.
    chunk.Lines << Common::Format(
        TranslateText(QStringLiteral(TRANSLATABLE("Rekord nr %d. %s"))), number, TranslateText(name));
    chunk.Lines << TranslateLine(Common::Format(QStringLiteral("  Rozmiar danych: %d"), size));
    chunk.Lines << TranslateLine(Common::Format(QStringLiteral("  Dane: %s"), data));
    return chunk;
}

void ReadEvents(TDeviceSession& session, const QByteArray& rangeCommand, const TEventSink& onRecord)
{
    // Runs before the loop, so a failure raised here reaches the caller before a record is
    // requested.
    session.ExecuteChecked(rangeCommand);
    const QByteArray next = BuildNextRecordRequest();
    for (;;) {
        const TEventChunk chunk
            = DecodeEventRecord(Common::Windows1250::Decode(session.SendAndReceive(next, true, false)));
        // Called before ContinueReading is tested, so the end line and the lines of an unnamed
        // type reach the sink too. An empty sink is allowed: the short circuit skips the call and
        // stop stays false.
        const bool stop = onRecord && onRecord(chunk.Lines);
        if (!chunk.ContinueReading || stop)
            break;
    }
}

} // namespace Protocol::Commands::Events
