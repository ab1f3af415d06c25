/*
 * Decodes the printer's status answers: the "@s" text into numbers and a flag word, and the two
 * single status bytes into booleans. The single-byte decoders test the fixed high bits before they
 * read a flag, so a byte of the other kind is refused and the caller's struct stays as it was.
 * BusyText works on the flag word that TryParseExtendedStatus filled and walks a table that fixes
 * both the bits and the order of the reasons.
 */
#include "Protocol.Status.h"

#include "Translation.h"

#include <QStringList>

#include <array>

namespace Protocol::Status {

namespace {

struct TBusyReason
{
    int Bit;
    const char* Text;
};

// In the order the busy text names them.
constexpr std::array<TBusyReason, 12> BusyReasons = { {
    { 6, TRANSLATABLE("Wykonywanie raportu dobowego") },
    { 17, TRANSLATABLE("Generowanie raportu okresowego") },
    { 5, TRANSLATABLE("Trwa weryfikacja kopii elektronicznej") },
    { 31, TRANSLATABLE("W trakcie wydruku") },
    { 19, TRANSLATABLE("Wysyłanie e-dokumentu") },
    { 4, TRANSLATABLE("Drukarka oczekuje na działanie użytkownika") },
    { 3, TRANSLATABLE("Drukarka w menu") },
    { 2, TRANSLATABLE("Brak papieru") },
    { 30, TRANSLATABLE("Kończący się papier") },
    { 0, TRANSLATABLE("Otwarta pokrywa drukarki") },
    { 1, TRANSLATABLE("Błąd mechanizmu drukującego") },
    { 18, TRANSLATABLE("Drukarka w trybie blokady") },
} };

qint32 IntOrZero(const QByteArray& text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool TryParseExtendedStatus(const QByteArray& answer, TExtendedStatus& status)
{
    const qsizetype marker = answer.indexOf("@s");
    if (marker < 0)
        return false;
    const QList<QByteArray> fields = answer.mid(marker + 2).split(';');
    if (fields.size() < 3)
        return false;
    // The reset comes after the checks, so a refused answer leaves the caller's values alone, and
    // an answer with only three fields gives Flags 0 rather than those of an earlier answer.
    status = TExtendedStatus();
    status.ErrorCode = IntOrZero(fields[0]);
    status.LastPrintoutNumber = IntOrZero(fields[1]);
    status.LastReceiptNumber = IntOrZero(fields[2]);
    if (fields.size() > 3) {
        bool ok = false;
        // The flags are hexadecimal: "20080" sets bits 17 and 7, of which BusyText names only 17,
        // as bit 7 has no row.
        const quint64 flags = fields[3].trimmed().toULongLong(&ok, 16);
        status.Flags = ok ? flags : 0;
    }
    return true;
}

QString BusyText(const TExtendedStatus& status)
{
    QStringList texts;
    for (const TBusyReason& reason : BusyReasons)
        if ((status.Flags >> reason.Bit) & 1)
            texts << Translate(QString::fromUtf8(reason.Text));
    return texts.join(QStringLiteral(", "));
}

} // namespace Protocol::Status

bool TEnqStatus::TryDecode(quint8 statusByte, TEnqStatus& status)
{
    // The high half must be 6: 0x6C gives a fiscal printer and a good last command, with the other
    // two false.
    if ((statusByte & 0xF0) != 0x60)
        return false;
    status.PrinterIsFiscal = statusByte & 0x08;
    status.LastCommandOK = statusByte & 0x04;
    status.ReceiptIsOpen = statusByte & 0x02;
    status.LastReceiptOK = statusByte & 0x01;
    return true;
}

bool TDleStatus::TryDecode(quint8 statusByte, TDleStatus& status)
{
    // Only three bits carry flags, so the mask covers five: 0x74 is on-line alone, 0x78 is
    // refused.
    if ((statusByte & 0xF8) != 0x70)
        return false;
    status.OnLine = statusByte & 0x04;
    status.OutOfPaper = statusByte & 0x02;
    status.DeviceError = statusByte & 0x01;
    return true;
}
