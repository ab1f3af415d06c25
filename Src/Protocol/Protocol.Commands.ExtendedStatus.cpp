/*
 * Turns the printer's extended status answer into lines for display. A cursor skips to the marker
 * and takes three numbers and a hexadecimal flag word in the order they arrive. The flag word is
 * then tested against a table of bit numbers and descriptions, one line per row.
 */
#include "Protocol.Commands.ExtendedStatus.h"

#include "Protocol.Commands.Reads.h"
#include "Translation.h"

namespace Protocol::Commands::ExtendedStatus {

// The row order is the display order and is independent of the bit numbers. A row can be moved
// freely, but its bit must stay with its description.
const std::array<TStatusFlagRow, 18> StatusFlagRows = { {
    { 7, TRANSLATABLE("Brak możliwości przetwarzania rozkazów") },
    { 6, TRANSLATABLE("Wykonywanie raportu dobowego") },
    { 5, TRANSLATABLE("Synchroniczna weryfikacja kopii elektronicznej") },
    { 4, TRANSLATABLE("Oczekiwanie na reakcję użytkownika") },
    { 3, TRANSLATABLE("Otwarte menu drukarki") },
    { 2, TRANSLATABLE("Brak papieru") },
    { 1, TRANSLATABLE("Błąd mechanizmu drukującego") },
    { 15, TRANSLATABLE("Ostatni rozkaz spowodował błąd") },
    { 23, TRANSLATABLE("Otwarty tryb transakcji") },
    { 22, TRANSLATABLE("Otwarty tryb dodatkowych linii na paragonie") },
    { 20, TRANSLATABLE("Otwarty wydruk niefiskalny") },
    { 19, TRANSLATABLE("Wysyłanie e-dokumentu") },
    { 31, TRANSLATABLE("Drukowanie") },
    { 30, TRANSLATABLE("Kończący się papier") },
    { 0, TRANSLATABLE("Otwarta pokrywa drukarki") },
    { 18, TRANSLATABLE("Drukarka w trybie blokady") },
    { 17, TRANSLATABLE("Generowanie raportu okresowego") },
    { 28, TRANSLATABLE("Pokazywanie podsumowania po paragonie") },
} };

QStringList DescribeExtendedStatus(const QString& answer)
{
    using Protocol::Commands::Reads::AddLine;
    QStringList lines;
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("@s"))) {
        AddLine(lines, QStringLiteral("Brak odpowiedzi z urządzenia."));
        return lines;
    }
    const QString semicolon = QStringLiteral(";");
    AddLine(lines, QStringLiteral("Kod ostatniego błędu: ") + cursor.TakeTo(semicolon));
    AddLine(lines, QStringLiteral("Numer ostatniego wydruku: ") + cursor.TakeTo(semicolon));
    AddLine(lines, QStringLiteral("Numer ostatniego paragonu: ") + cursor.TakeTo(semicolon));
    bool ok = false;
    // The flags are hexadecimal: "4" sets only bit 2, so the "Brak papieru" line says TAK and the
    // others NIE.
    quint64 flags = cursor.TakeTo(semicolon).trimmed().toULongLong(&ok, 16);
    // Unreadable flags count as 0, which shows NIE on every flag line.
    if (!ok)
        flags = 0;
    for (const TStatusFlagRow& row : StatusFlagRows) {
        const bool set = (flags >> row.Bit) & 1;
        AddLine(lines,
            QString::fromUtf8(row.Description) + QStringLiteral(": ")
                + (set ? QStringLiteral("TAK") : QStringLiteral("NIE")));
    }
    return lines;
}

} // namespace Protocol::Commands::ExtendedStatus
