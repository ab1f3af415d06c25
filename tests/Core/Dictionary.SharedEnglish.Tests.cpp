// An English text that stands for several Polish texts is taken back to only
// one of them. That is right only where the Polish texts mean the same (forms
// of one word, word order); where the meaning differs each Polish text needs
// English of its own.
#include "Translation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMap>
#include <QSet>

namespace {

// English texts whose Polish sources agree in meaning.
struct TAgreeingSources
{
    const char* English;
    // The list does not own its strings; the table at namespace scope keeps them alive for the
    // whole run.
    std::initializer_list<const char*> Polish;
};

// A row must name the complete set of Polish texts the dictionary gives for its English, as the
// test compares whole sets. Texts that differ only in case or a full stop count as different: "Kod
// QR" and "kod QR", "Lp" and "Lp.". The order of rows and of texts within a row has no effect.
const TAgreeingSources AgreeingSources[] = {
    { "Additional information", { "Informacje dodatkowe", "Dodatkowa informacja" } },
    { "Amount", { "Kwota", "Kwotowa" } },
    { "Authorization code", { "Kod autoryzacji", "Kod autoryzacyjny" } },
    { "Bank transfer", { "Przelew", "Przelew bankowy" } },
    { "Clear", { "Czyść", "Wyczyszczenie" } },
    { "Clear log", { "Czyść log", "Wyczyść log" } },
    { "Communication", { "Komunikacja", "Komunikacyjne" } },
    { "Connected", { "Podłączony", "Połączono" } },
    { "Daily", { "Dobowy", "Dobowa" } },
    { "Deposit taken", { "Przyjęcie kaucji", "Kaucja przyjęta" } },
    { "Deposits returned", { "Kaucje zwrócone", "Kaucje wydane" } },
    { "Deposits taken", { "Kaucje pobrane", "Kaucje przyjęte" } },
    { "Duty-free", { "Wolnocłowe", "Wolnocłowa" } },
    { "End of fiscal mode",
        { "Koniec trybu fiskalnego", "Zamknięcie trybu fiskalnego", "Zakończenie trybu fiskalnego" } },
    { "Events", { "Zdarzeń", "Zdarzenia" } },
    { "Exchange rate", { "Kurs waluty", "Kurs wymiany" } },
    { "Fiscal", { "Fiskalna", "Fiskalny" } },
    { "From date and time", { "Od daty i godziny", "Od daty i czasu" } },
    { "Full", { "Pełna", "Pełny" } },
    { "General", { "Ogólne", "Ogólna" } },
    { "Global", { "Globalny", "Globalna" } },
    { "Graphic file", { "Plik grafiki", "Plik graficzny" } },
    { "Gross amount", { "Wartość brutto", "Kwota brutto" } },
    { "Information read", { "Odczytana informacja", "Odczytane informacje" } },
    { "Inverse", { "Negatyw", "Inwers" } },
    { "Line number", { "Numer linii", "Numer pozycji" } },
    { "Macedonian", { "Macedońska", "Macedoński", "Macedonski" } },
    { "Mobile", { "Mobilna", "Mobilne" } },
    { "Move down", { "Przesuń w dół", "Przenieś niżej" } },
    { "Move up", { "Przesuń w górę", "Przenieś wyżej" } },
    { "Network settings", { "Ustawienia sieci", "Ustawienia sieciowe" } },
    { "No.", { "Lp", "Nr", "Lp." } },
    { "Number of RAM resets", { "Ilość zerowań RAM", "Liczba zerowań RAM", "Ilość zerowań pamięci RAM" } },
    { "Number of lines", { "Ilość linii", "Ilość pozycji" } },
    { "Number of repetitions", { "Ilość powtórzeń", "Liczba powtórzeń" } },
    { "Off", { "Wyłączona", "Wyłączony" } },
    { "On", { "Włączona", "Włączony" } },
    { "Operating mode", { "Tryb działania", "Tryb pracy" } },
    { "Other", { "Inna", "Inny" } },
    { "Pharmacy", { "Apteczne", "Apteczna" } },
    { "Power failure", { "Awaria zasilania", "Zanik zasilania" } },
    { "Printing mode", { "Sposób drukowania", "Tryb drukowania" } },
    { "Printout type", { "Rodzaj wydruku", "Typ wydruków" } },
    { "QR code", { "Kod QR", "kod QR" } },
    { "Read", { "Odczyt", "Odczytaj" } },
    { "Receipt lines", { "Pozycje paragonu", "Linie paragonu" } },
    { "Report range", { "Zakres raportów", "Zakres raportu" } },
    { "Reset", { "Wyzeruj", "Zerowanie", "Reset" } },
    { "Save to file", { "Zapisz do pliku", "Zapisuj do pliku" } },
    { "Select all", { "Zaznacz wszystko", "Zaznacz wszystkie" } },
    { "Seller", { "Sprzedający", "Sprzedawca" } },
    { "Service type", { "Typ usługi", "Rodzaj usługi" } },
    { "Shift report", { "Raport zmiany", "Raport zmianowy" } },
    { "Short summary", { "Skrócone podsumowanie", "Podsumowanie skrócone" } },
    { "Standard", { "Standardowa", "Standardowy" } },
    { "Taxi", { "Taxi", "Taksówkowa" } },
    { "Text", { "Tekst", "Tekstowa" } },
    { "Ticket", { "Biletowe", "Biletowa" } },
    { "Total", { "Razem", "Suma" } },
    { "Town", { "Miasto", "Miejscowość" } },
    { "Undetermined", { "Nieokreślona", "Nieokreślony" } },
    { "VAT", { "PTU", "VAT" } },
    { "VAT amount", { "Wartość PTU", "Kwota PTU", "Kwota VAT" } },
    { "VAT rate", { "Stawka PTU", "Stawka VAT" } },
    { "Valid from", { "Początek obowiązywania", "Ważny od" } },
    { "Vouchers", { "Bony", "Vouchery" } },
    { "graphics", { "grafiki", "grafik" } },
};

// The Polish sources of every English text of the built-in dictionary.
QMap<QString, QSet<QString>> PolishSourcesByEnglish()
{
    QFile file(QStringLiteral(":/Dictionary_TXT"));
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // map stays empty and the test stops at its own check for that.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = Translation::DictionaryLinesFromBytes(file.readAll());
    // Cuts the six characters up to the opening quote and the closing quote: PLK: "Kwota" has 12
    // characters, so mid(6, 5) gives Kwota. Marks such as <CRLF> stay as the file has them.
    const auto quoted = [](const QString& line) { return line.mid(6, line.size() - 7); };
    // A set for each English text, so a Polish text that occurs twice with the same English counts
    // once.
    QMap<QString, QSet<QString>> sources;
    // Stopping one line early keeps lines.at(i + 1) in range. A pair counts only when the English
    // line comes directly after the Polish one.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("PLK: \"")) && lines.at(i + 1).startsWith(QLatin1String("ENU: \"")))
            sources[quoted(lines.at(i + 1))].insert(quoted(lines.at(i)));
    return sources;
}

QString Listed(const QSet<QString>& texts)
{
    // A QSet has no fixed order; sorting keeps the failure message the same from run to run.
    QStringList sorted(texts.begin(), texts.end());
    sorted.sort();
    return sorted.join(QStringLiteral(" | "));
}

TEST(DictionarySharedEnglish, OnlyPolishTextsOfOneMeaningShareTheirEnglish)
{
    // The table in the same shape as the dictionary's map, so that the two can be compared key by
    // key. Rows with the same English would merge.
    QMap<QString, QSet<QString>> agreeing;
    for (const TAgreeingSources& row : AgreeingSources)
        for (const char* polish : row.Polish)
            agreeing[QString::fromUtf8(row.English)].insert(QString::fromUtf8(polish));

    const QMap<QString, QSet<QString>> sources = PolishSourcesByEnglish();
    // With no sources the first check would have nothing to find and would pass.
    ASSERT_FALSE(sources.isEmpty());
    QStringList unlisted;
    // English with a single Polish source needs no row. For English that has no row value() gives
    // an empty set, which differs from any set of two or more, so it is reported. A row that lacks
    // one of the dictionary's texts is reported too: "Total" with "Razem" alone would fail while
    // the dictionary also has "Suma".
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        if (it->size() > 1 && agreeing.value(it.key()) != *it)
            unlisted << it.key() + QStringLiteral(": ") + Listed(*it);
    EXPECT_TRUE(unlisted.isEmpty())
        << "English texts with several Polish sources: give each meaning English of its own, or list the texts "
           "here when they mean the same:\n"
        << unlisted.join(QLatin1Char('\n')).toStdString();

    // The other direction finds rows the dictionary has outgrown. If "Suma" got English of its
    // own, "Total" would have one source left: the loop above would pass over it, but the row
    // would no longer match here.
    QStringList stale;
    // An English text gone from the dictionary gives an empty set, so its row is reported with
    // nothing after the colon. A row with a missing text appears in both lists.
    for (auto it = agreeing.cbegin(); it != agreeing.cend(); ++it)
        if (sources.value(it.key()) != *it)
            stale << it.key() + QStringLiteral(": ") + Listed(sources.value(it.key()));
    EXPECT_TRUE(stale.isEmpty()) << "listed here but no longer so in the dictionary:\n"
                                 << stale.join(QLatin1Char('\n')).toStdString();
}

} // namespace
