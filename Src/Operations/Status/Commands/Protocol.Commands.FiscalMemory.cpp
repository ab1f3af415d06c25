/*
 * Reads the fiscal memory record by record. ReadFiscalMemory sends a start request, then repeats a
 * next-record request and decodes the answers. ParseRecord picks a layout by record type and turns
 * the body into keyed values; the formatters then match those values against the same layout
 * tables to find labels. A table therefore drives both reading and display: its order and
 * separators must match the wire, and its keys must differ within one layout.
 */
#include "Protocol.Commands.FiscalMemory.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <iterator>
#include <optional>
#include <span>

namespace Protocol::Commands::FiscalMemory {

// Callers choose a row by its index, so moving or inserting a row changes the commands an index
// stands for. The bare numbers are heads that BuildStartRequest completes with "#s", while the
// next-record commands are stored complete.
const std::array<TFiscalMemoryVersion, VersionCount> Versions { {
    { TRANSLATABLE("Podstawowa"), "25", "26", "27#s", "40#s" },
    { TRANSLATABLE("Rozszerzona"), "52", "62", "37#s", "40#s" },
    { TRANSLATABLE("Dla urządzeń z kopią elektroniczną (53)"), "53", "63", "27#s", "40#s" },
    { TRANSLATABLE("Dla urządzeń z kopią elektroniczną (54)"), "54", "64", "27#s", "40#s" },
    { TRANSLATABLE("Dla urządzeń z kopią elektroniczną (55)"), "55", "65", "27#s", "40#s" },
    { TRANSLATABLE("Dla urządzeń z kopią elektroniczną (56)"), "56", "66", "27#s", "40#s" },
    { TRANSLATABLE("Macedońska"), "54", "64", "28#s", "28#s" },
} };

namespace {

using Fields::IntOr;
using Protocol::Translation::TranslateLine;
using Protocol::Translation::TranslateText;

const TFiscalMemoryVersion& Version(int index)
{
    // An index outside the table, negative ones included, selects the first row, so the request
    // builders need no check of their own.
    return Versions[index >= 0 && index < VersionCount ? index : 0];
}

// ---------------------------------------------------------------------------
// Decoder context and field reading

struct TContext
{
    // Holds the text after "#X", so the first take reads the first field of the body.
    TReadCursor Body;
    // Both flags come from the answer's prefix and must be set before the body is decoded, because
    // RunDailyRows uses them to tell which fields are on the wire.
    bool Pharmacy = false;
    bool Ticket = false;
    TFiscalMemoryRecordAnswer Record;

    // Reading moves the cursor on, so the order of these calls has to be the order of the fields
    // in the body.
    QString Take(char separator) { return Body.TakeTo(QString(QLatin1Char(separator))); }
    // The formatters walk the stored values, so the order of these calls also sets the order of
    // the displayed lines.
    void Add(const char* key, const QString& value) { Record.Values.Add(QString::fromLatin1(key), value); }
};

// The lines of one record, each translated.
struct TLines
{
    QStringList Lines;

    void Add(const QString& line) { Lines << TranslateLine(line); }
    void AddLabelled(const char* label, const QString& value)
    {
        // The label is passed as its source text; Add translates the joined line.
        Add(QString::fromUtf8(label) + QLatin1String(": ") + value);
    }
};

// "a-b-c d:e:f" of six fields, or "a-b-c d:e" of five.
QString TakeDateTime(TContext& context, char separator, bool withSeconds)
{
    // One statement per part fixes the reading order, as C++ may evaluate the operands of a single
    // chained + in another order. The separator also ends the last part: "24;03;07;12;30;45;"
    // gives "24-03-07 12:30:45". Parts are taken as sent, without padding or range checks.
    QString text = context.Take(separator);
    text += u'-' + context.Take(separator);
    text += u'-' + context.Take(separator);
    text += u' ' + context.Take(separator);
    text += u':' + context.Take(separator);
    if (withSeconds)
        text += u':' + context.Take(separator);
    return text;
}

// One value per VAT-rate letter, each ended by "/", under the key with the
// letter after it.
void TakeRateList(TContext& context, const char* key)
{
    // Consumes seven fields; the key "Sales" stores "SalesA" to "SalesG". The separator is fixed
    // here, so the Ends of a rate-list row has no effect.
    for (char letter = 'A'; letter <= 'G'; ++letter)
        context.Record.Values.Add(QString::fromLatin1(key) + QLatin1Char(letter), context.Take('/'));
}

// The rate list's letter when the key is the list's key with a rate letter
// after it.
std::optional<QChar> RateLetter(const QString& key, const char* listKey)
{
    // Exactly one character may follow the list's key: "ReceiptTaxAccumulatedB" gives B, while
    // "ReceiptTaxAccumulatedTotal" fails on its length. Without the length test a total could be
    // taken for an entry of the list it belongs to.
    const QLatin1String list(listKey);
    if (key.size() != list.size() + 1 || !key.startsWith(list))
        return std::nullopt;
    const QChar letter = key.back();
    // The same range as the loop in TakeRateList. A letter added there but not here would be
    // stored and never shown.
    if (letter < QLatin1Char('A') || letter > QLatin1Char('G'))
        return std::nullopt;
    return letter;
}

void AddRateLine(TLines& lines, const char* pattern, QChar letter, const QString& value)
{
    // The pattern is translated with its placeholders still in it, because a filled line differs
    // with the letter and the value.
    lines.Add(Common::Format(TranslateText(QString::fromUtf8(pattern)), QString(letter), value));
}

// ---------------------------------------------------------------------------
// Records with short bodies: a program of steps each

enum class TStep
{
    Field, // the label and the field
    Hidden, // a field read and dropped
    RateList, // the label is the pattern of the seven rate lines
    DateTime5, // the label and a five-part date-time
    DateTime6, // the label and a six-part date-time
    Reason, // a service intervention's reason
    ZeroingKind, // the kind of a RAM reset, when a known one
    SaleFlag, // whether selling went on after a RAM reset
};

// One step of a short body. The steps of a table run in wire order, and the same table later finds
// the label of a stored value by its key.
struct TBodyStep
{
    TStep Step;
    // In a date-time step this ends each of the parts, not just the last one.
    char Ends;
    // Null where nothing is shown, or where ShowStep brings the label itself, as for a reason or a
    // zeroing kind.
    const char* Label;
    const char* Key; // of the value; a rate list's values add their letters
};

// A field ended by CR may contain ";" or "/" without being cut there.
constexpr char CR = '\r';

// A body "12;1;0;5.00/" gives 12 receipts, 1 cancelled receipt, 0 database changes and a cancelled
// value of 5.00; the seven sales values follow.
constexpr TBodyStep DailyReportSteps[] = {
    { TStep::Field, ';', TRANSLATABLE("Ilość paragonów"), "ReceiptCount" },
    { TStep::Field, ';', TRANSLATABLE("Ilość anulowanych paragonów"), "CancelledReceiptCount" },
    { TStep::Field, ';', TRANSLATABLE("Ilość zmian w bazie towarowej"), "DatabaseChanges" },
    { TStep::Field, '/', TRANSLATABLE("Wartość anulowanych paragonów"), "CancelledReceiptsValue" },
    { TStep::RateList, '/', TRANSLATABLE("Wartość sprzedaży w stawce %s: %s"), "Sales" },
};
// The hidden steps keep the cursor aligned. For "1;2;3;4/8.00/" rate A is "8.00"; without them the
// first take up to "/" would return "1;2;3;4" as rate A.
constexpr TBodyStep RateChangeSteps[] = {
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, '/', nullptr, nullptr },
    { TStep::RateList, '/', TRANSLATABLE("Wartość stawki %s: %s"), "Rate" },
};
// Shared by record types 12 and 22, which differ in their titles alone.
constexpr TBodyStep RamResetSteps[] = {
    { TStep::Field, ';', TRANSLATABLE("Przyczyna zerowania"), "ResetReason" },
    { TStep::Field, ';', TRANSLATABLE("Numer zerowania"), "ResetNumber" },
};
// This time is separate from the record time that DecodeTypedRecord reads first: it has five parts
// ended by "/", the record time six ended by ";".
constexpr TBodyStep ServiceSteps[] = {
    { TStep::DateTime5, '/', TRANSLATABLE("Data i czas"), "Time" },
    { TStep::Reason, ';', nullptr, "Reason" },
    { TStep::Field, ';', TRANSLATABLE("Atrybuty"), "Attributes" },
};
// Shared by record types 30 and 31. The name ends with CR, and the time after it switches to "/".
constexpr TBodyStep CurrencySteps[] = {
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Field, CR, TRANSLATABLE("Nazwa waluty"), "CurrencyName" },
    { TStep::DateTime5, '/', TRANSLATABLE("Data i czas"), "Time" },
    { TStep::Field, '/', TRANSLATABLE("Kurs wymiany"), "ExchangeRate" },
};
// The card number ends with "/" although the hidden fields before it end with ";", so the fourth
// take has to use the other separator.
constexpr TBodyStep CardClosingSteps[] = {
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Field, '/', TRANSLATABLE("Numer karty"), "CardNumber" },
    { TStep::DateTime5, '/', TRANSLATABLE("Data i czas"), "Time" },
};
// The layout of CardClosingSteps followed by two CR-ended texts.
constexpr TBodyStep MakerCardClosingSteps[] = {
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Field, '/', TRANSLATABLE("Numer karty"), "CardNumber" },
    { TStep::DateTime5, '/', TRANSLATABLE("Data i czas"), "Time" },
    { TStep::Field, CR, TRANSLATABLE("Etykieta karty"), "CardLabel" },
    { TStep::Field, CR, TRANSLATABLE("Skrót kryptograficzny"), "Hash" },
};
// RamResetSteps with two coded fields after it. The codes are stored as received and turned into
// text by ShowStep.
constexpr TBodyStep ExtendedRamResetSteps[] = {
    { TStep::Field, ';', TRANSLATABLE("Przyczyna zerowania"), "ResetReason" },
    { TStep::Field, ';', TRANSLATABLE("Numer zerowania"), "ResetNumber" },
    { TStep::ZeroingKind, ';', nullptr, "ZeroingKind" },
    { TStep::SaleFlag, ';', nullptr, "SaleAfterReset" },
};
// Begins like MakerCardClosingSteps. Each six-part time takes six "/"-ended fields, so reading one
// with five parts would move its seconds into the next value and shift all that follow.
constexpr TBodyStep ExtendedCardClosingSteps[] = {
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Hidden, ';', nullptr, nullptr },
    { TStep::Field, '/', TRANSLATABLE("Numer karty"), "CardNumber" },
    { TStep::DateTime5, '/', TRANSLATABLE("Data i czas"), "Time" },
    { TStep::Field, CR, TRANSLATABLE("Etykieta karty"), "CardLabel" },
    { TStep::Field, CR, TRANSLATABLE("Skrót kryptograficzny"), "Hash" },
    { TStep::DateTime6, '/', TRANSLATABLE("Data i czas pierwszego wydruku"), "FirstPrintoutTime" },
    { TStep::DateTime6, '/', TRANSLATABLE("Data i czas ostatniego wydruku"), "LastPrintoutTime" },
    { TStep::Field, '/', TRANSLATABLE("Numer pierwszego wydruku"), "FirstPrintoutNumber" },
    { TStep::Field, '/', TRANSLATABLE("Numer ostatniego wydruku"), "LastPrintoutNumber" },
    { TStep::DateTime6, '/', TRANSLATABLE("Data i czas pierwszego raportu dobowego"), "FirstDailyReportTime" },
    { TStep::DateTime6, '/', TRANSLATABLE("Data i czas ostatniego raportu dobowego"), "LastDailyReportTime" },
    { TStep::Field, '/', TRANSLATABLE("Numer pierwszego raportu dobowego"), "FirstDailyReportNumber" },
    { TStep::Field, '/', TRANSLATABLE("Numer ostatniego raportu dobowego"), "LastDailyReportNumber" },
};

// A code and its text, the row type of both tables that FindText searches.
struct TReason
{
    int Value;
    const char* Text;
};

// A code missing from this table is still displayed, as the received text.
constexpr TReason Reasons[] = {
    { 1, TRANSLATABLE("Blokada serwisowa") },
    { 2, TRANSLATABLE("Blokada stawek PTU") },
    { 3, TRANSLATABLE("Zmiana precyzji kwot") },
    { 4, TRANSLATABLE("Zmiana czasu") },
    { 5, TRANSLATABLE("Zamknięcie trybu fiskalnego") },
    { 6, TRANSLATABLE("Zmiana pamięci fiskalnej") },
    { 255, TRANSLATABLE("Zerowanie") },
};

// A code missing from this table produces no line at all, unlike a missing reason.
constexpr TReason ZeroingKinds[] = {
    { 135, TRANSLATABLE("Zerowanie pamięci RAM") },
    { 152, TRANSLATABLE("Zerowanie bazy danych") },
    { 26367, TRANSLATABLE("Zerowanie pamięci podręcznej") },
    { 65535, TRANSLATABLE("Zerowanie wszystkich danych") },
};

// Null covers both a field that is no number and a number without a row; the callers treat the two
// alike.
const char* FindText(std::span<const TReason> table, const QString& field)
{
    int value = 0;
    if (!Fields::TryParseInt(field, value))
        return nullptr;
    for (const TReason& row : table)
        if (row.Value == value)
            return row.Text;
    return nullptr;
}

// Reads the body once from front to back and stores what it finds under the steps' keys. No label
// is used here, so the values stay independent of the display language.
void RunSteps(TContext& context, std::span<const TBodyStep> steps)
{
    for (const TBodyStep& step : steps) {
        switch (step.Step) {
        case TStep::Hidden:
            // The result is dropped; the call is there to move the cursor past the field.
            context.Take(step.Ends);
            break;
        case TStep::RateList:
            TakeRateList(context, step.Key);
            break;
        case TStep::DateTime5:
        case TStep::DateTime6:
            // Both date-time steps share this line, and the comparison selects six parts or five.
            context.Add(step.Key, TakeDateTime(context, step.Ends, step.Step == TStep::DateTime6));
            break;
        case TStep::Field:
        case TStep::Reason:
        case TStep::ZeroingKind:
        case TStep::SaleFlag:
            // Coded fields are stored raw, for example "255" under "Reason", so users of
            // ParseRecord get the printer's code and not a display text.
            context.Add(step.Key, context.Take(step.Ends));
            break;
        }
    }
}

// Turns one stored value into at most one line. Here the raw codes become text.
void ShowStep(TLines& lines, const TBodyStep& step, const QString& value)
{
    switch (step.Step) {
    case TStep::Field:
    case TStep::DateTime5:
    case TStep::DateTime6:
        lines.AddLabelled(step.Label, value);
        break;
    // ShowSteps does not pass these on: hidden steps have no key, and rate lists are handled
    // before this call because their label is a pattern.
    case TStep::Hidden:
    case TStep::RateList:
        break;
    case TStep::Reason: {
        const char* reason = FindText(Reasons, value);
        // Code 4 shows its text, while code 7 has no row and shows as "7".
        lines.AddLabelled(TRANSLATABLE("Przyczyna"), reason ? QString::fromUtf8(reason) : value);
        break;
    }
    case TStep::ZeroingKind:
        // The line is left out for an unlisted kind, but the value stays in the record.
        if (const char* kind = FindText(ZeroingKinds, value))
            lines.AddLabelled(TRANSLATABLE("Rodzaj zerowania"), QString::fromUtf8(kind));
        break;
    case TStep::SaleFlag:
        // The comparison is on text: exactly "0" shows no, and other content shows yes.
        lines.AddLabelled(TRANSLATABLE("Sprzedaż po zerowaniu"),
            value == QLatin1String("0") ? QStringLiteral(TRANSLATABLE("Nie")) : QStringLiteral(TRANSLATABLE("Tak")));
        break;
    }
}

// Finds the step that owns the value's key and adds its line. It is called once per stored value,
// so the lines follow the values and not the table; a key without an owner adds nothing.
void ShowSteps(TLines& lines, std::span<const TBodyStep> steps, const TReadValue& value)
{
    for (const TBodyStep& step : steps) {
        // Hidden steps stored nothing, so there is no value they could match.
        if (!step.Key)
            continue;
        if (step.Step == TStep::RateList) {
            // "RateC" matches the key "Rate" and fills the pattern with C and the value.
            if (const std::optional<QChar> letter = RateLetter(value.Key, step.Key)) {
                AddRateLine(lines, step.Label, *letter, value.Value);
                return;
            }
        } else if (value.Key == QLatin1String(step.Key)) {
            ShowStep(lines, step, value.Value);
            // The first match ends the search, so a key repeated within one table would always get
            // the label of its first step.
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Daily-report records 20, 32, 34, 37 and 39: one field sequence, each type
// carrying the rows marked for it

enum class TPresence
{
    No,
    Yes,
    PresentWithPharmacy, // on the wire, and shown, only with the pharmacy flag
    ShownWithPharmacy, // always on the wire, shown only with the pharmacy flag
    WithTicket, // on the wire, and shown, only with the ticket flag
};

enum class TShape
{
    Field,
    RateList,
    DateTime6,
};

// Columns of the presence table, by record type.
enum TDailyColumn
{
    // These values index TDailyRow::Presence, so their order must equal the order of the entries
    // in the presence lists.
    Daily20,
    Daily32,
    Daily34,
    Daily37,
    Daily39,
    // Gives the length of Presence and is not a column itself.
    DailyColumnCount
};

// One field of the daily-report sequence shared by five record types. RunDailyRows uses the key,
// shape, separators and presence to read it, and ShowDailyRows the key, shape and labels to
// display it.
struct TDailyRow
{
    const char* Key; // of the value; a rate list's values add their letters
    const char* Label; // a label, or the pattern of a rate list
    // Null here, and in the field below, means that the common label applies.
    const char* Label20; // type 20's own, or nullptr
    const char* Label39; // type 39's own, or nullptr
    TShape Shape;
    char Ends;
    // Differs from the common separator in one row: InvoiceCount ends with "/" in type 20 and with
    // ";" in the others.
    char Ends20; // type 20's own separator
    // Indexed by TDailyColumn. An entry left out of a list would be zero-initialised, which is No,
    // so the field would silently not be read.
    TPresence Presence[DailyColumnCount];
};

using P = TPresence;
// Short forms for the presence lists below, which read from type 20 on the left to type 39 on the
// right.
constexpr P Y = P::Yes;
constexpr P N = P::No;
constexpr P PP = P::PresentWithPharmacy;
constexpr P SP = P::ShownWithPharmacy;
constexpr P T = P::WithTicket;

// The row order is the wire order for all five types. ValuationCount with { PP, N, SP, SP, SP }
// shows the cases: type 20 carries it only with the pharmacy flag, type 32 not at all, and types
// 34, 37 and 39 always carry it but show it only with the flag. A new row needs its place in the
// sequence as well as its five entries.
constexpr TDailyRow DailyRows[] = {
    { "ReceiptCount", TRANSLATABLE("Ilość paragonów"), nullptr, nullptr, TShape::Field, ';', ';', { Y, Y, Y, Y, Y } },
    { "CancelledReceiptCount", TRANSLATABLE("Ilość anulowanych paragonów"), nullptr, nullptr, TShape::Field, ';', ';',
        { Y, Y, Y, Y, Y } },
    { "DatabaseChanges", TRANSLATABLE("Ilość zmian w bazie towarowej"), nullptr, nullptr, TShape::Field, ';', ';',
        { Y, Y, Y, Y, Y } },
    { "DailyReportNumber", TRANSLATABLE("Numer raportu dobowego"), nullptr, nullptr, TShape::Field, ';', ';',
        { Y, Y, Y, Y, Y } },
    { "SalesTotal", TRANSLATABLE("Sumaryczna wartość sprzedaży"), TRANSLATABLE("Wartość sprzedaży"), nullptr,
        TShape::Field, '/', '/', { Y, Y, Y, Y, Y } },
    { "TaxTotal", TRANSLATABLE("Sumaryczna wartość podatku"), TRANSLATABLE("Wartość podatku"), nullptr, TShape::Field,
        '/', '/', { Y, Y, Y, Y, Y } },
    { "PrintoutCount", TRANSLATABLE("Ilość wydruków"), nullptr, nullptr, TShape::Field, ';', ';', { Y, Y, Y, Y, Y } },
    { "RamResets", TRANSLATABLE("Ilość zerowań pamięci RAM"), TRANSLATABLE("Flaga zerowania"), nullptr, TShape::Field,
        ';', ';', { Y, Y, Y, Y, Y } },
    { "LastReceiptNumber", TRANSLATABLE("Numer ostatniego paragonu"), nullptr, nullptr, TShape::Field, ';', ';',
        { Y, Y, Y, Y, Y } },
    { "LastPrintoutNumber", TRANSLATABLE("Numer ostatniego wydruku"), nullptr, nullptr, TShape::Field, ';', ';',
        { Y, Y, Y, Y, Y } },
    { "ValuationCount", TRANSLATABLE("Ilość wycen"), nullptr, nullptr, TShape::Field, ';', ';', { PP, N, SP, SP, SP } },
    { "CancelledReceiptsValue", TRANSLATABLE("Wartość anulowanych paragonów"), nullptr, nullptr, TShape::Field, '/',
        '/', { Y, Y, Y, Y, Y } },
    { "Fee", TRANSLATABLE("Opłata"), nullptr, nullptr, TShape::Field, '/', '/', { N, N, SP, SP, SP } },
    { "ReceiptSales", TRANSLATABLE("Wartość sprzedaży na paragony w stawce %s: %s"), nullptr, nullptr, TShape::RateList,
        '/', '/', { Y, Y, Y, Y, Y } },
    { "ReceiptTaxAccumulated", TRANSLATABLE("Wartość podatku ze sprzedaży na paragony narastająco w stawce %s: %s"),
        nullptr, TRANSLATABLE("Wartość podatku ze sprzedaży narastająco w stawce %s: %s"), TShape::RateList, '/', '/',
        { N, Y, Y, Y, Y } },
    { "ReceiptTaxAccumulatedTotal", TRANSLATABLE("Sumaryczna wartość podatku ze sprzedaży na paragony narastająco"),
        nullptr, TRANSLATABLE("Sumaryczna wartość podatku ze sprzedaży narastająco"), TShape::Field, '/', '/',
        { N, Y, Y, Y, Y } },
    { "ReceiptSalesAccumulatedTotal", TRANSLATABLE("Sumaryczna wartość sprzedaży na paragony narastająco"), nullptr,
        TRANSLATABLE("Sumaryczna wartość sprzedaży narastająco"), TShape::Field, '/', '/', { N, Y, Y, Y, Y } },
    { "InvoiceSales", TRANSLATABLE("Wartość sprzedaży na faktury w stawce %s: %s"), nullptr, nullptr, TShape::RateList,
        '/', '/', { Y, Y, Y, Y, Y } },
    { "InvoiceTaxAccumulated", TRANSLATABLE("Wartość podatku ze sprzedaży na faktury narastająco w stawce %s: %s"),
        nullptr, nullptr, TShape::RateList, '/', '/', { N, Y, Y, Y, Y } },
    { "InvoiceTaxAccumulatedTotal", TRANSLATABLE("Sumaryczna wartość podatku ze sprzedaży na faktury narastająco"),
        nullptr, nullptr, TShape::Field, '/', '/', { N, Y, Y, Y, Y } },
    { "InvoiceSalesAccumulatedTotal", TRANSLATABLE("Sumaryczna wartość sprzedaży na faktury narastająco"), nullptr,
        nullptr, TShape::Field, '/', '/', { N, Y, Y, Y, Y } },
    { "InvoiceCount", TRANSLATABLE("Ilość faktur"), nullptr, nullptr, TShape::Field, ';', '/', { Y, Y, Y, Y, Y } },
    { "LastInvoiceNumber", TRANSLATABLE("Numer ostatniej faktury"), nullptr, nullptr, TShape::Field, ';', ';',
        { N, Y, Y, Y, Y } },
    { "InvoiceSalesTotal", TRANSLATABLE("Sumaryczna wartość sprzedaży na faktury"), nullptr, nullptr, TShape::Field,
        '/', '/', { N, Y, Y, Y, Y } },
    { "InvoiceTaxTotal", TRANSLATABLE("Sumaryczna wartość podatku ze sprzedaży na faktury"), nullptr, nullptr,
        TShape::Field, '/', '/', { N, Y, Y, Y, Y } },
    { "Rate", TRANSLATABLE("Wartość stawki %s: %s"), nullptr, nullptr, TShape::RateList, '/', '/', { N, Y, Y, Y, Y } },
    { "CurrencyName", TRANSLATABLE("Nazwa waluty"), nullptr, nullptr, TShape::Field, CR, CR, { N, Y, Y, Y, Y } },
    { "CancelledValuationCount", TRANSLATABLE("Ilość anulowanych wycen"), nullptr, nullptr, TShape::Field, ';', ';',
        { N, N, SP, SP, SP } },
    { "Hash", TRANSLATABLE("Skrót kryptograficzny"), nullptr, nullptr, TShape::Field, CR, CR, { N, N, Y, Y, Y } },
    { "SaleStartTime", TRANSLATABLE("Data i czas rozpoczęcia sprzedaży"), nullptr, nullptr, TShape::DateTime6, ';', ';',
        { N, N, N, Y, Y } },
    { "SaleEndTime", TRANSLATABLE("Data i czas zakończenia sprzedaży"), nullptr, nullptr, TShape::DateTime6, ';', ';',
        { N, N, N, Y, Y } },
    { "NormalTickets", TRANSLATABLE("Ilość biletów normalnych"), nullptr, nullptr, TShape::Field, '/', '/',
        { N, N, N, N, T } },
    { "ConcessionTicketsWithSurcharge", TRANSLATABLE("Ilość biletów ulgowych z dopłatami"), nullptr, nullptr,
        TShape::Field, '/', '/', { N, N, N, N, T } },
    { "ConcessionTicketsWithoutSurcharge", TRANSLATABLE("Ilość biletów ulgowych bez dopłat"), nullptr, nullptr,
        TShape::Field, '/', '/', { N, N, N, N, T } },
    { "ForeignTickets", TRANSLATABLE("Ilość biletów zagranicznych"), nullptr, nullptr, TShape::Field, '/', '/',
        { N, N, N, N, T } },
    { "SaleExemptFromTax", TRANSLATABLE("Sprzedaż niepodlegająca PTU"), nullptr, nullptr, TShape::Field, '/', '/',
        { N, N, N, N, T } },
};

// Reads a daily-report body by walking the common table and taking the fields this column carries.
// Values that are not to be shown are left out of the record, so ShowDailyRows need not know the
// flags.
void RunDailyRows(TContext& context, TDailyColumn column)
{
    for (const TDailyRow& row : DailyRows) {
        // Two separate decisions: the first moves the cursor, the second stores the value. A field
        // that is shown is always on the wire too.
        bool onWire = false;
        bool shown = false;
        switch (row.Presence[column]) {
        case P::No:
            break;
        case P::Yes:
            onWire = shown = true;
            break;
        case P::PresentWithPharmacy:
            // Without the flag nothing may be read, since the field is absent: a take here would
            // consume text of CancelledReceiptsValue, the next field of type 20.
            onWire = shown = context.Pharmacy;
            break;
        case P::ShownWithPharmacy:
            // Read even when it is not shown. In type 34 a skipped "0;" would stay in front of the
            // next field, and "0;5.00/" would give a cancelled value of "0;5.00".
            onWire = true;
            shown = context.Pharmacy;
            break;
        case P::WithTicket:
            // These rows stand at the end of the table, so without the flag reading simply ends
            // before them.
            onWire = shown = context.Ticket;
            break;
        }
        if (!onWire)
            continue;
        // Matters for InvoiceCount: with the common ";" type 20 would read past the "/" that ends
        // the count.
        const char ends = column == Daily20 ? row.Ends20 : row.Ends;
        switch (row.Shape) {
        case TShape::Field: {
            // Taken before shown is tested, so that the cursor moves in either case.
            const QString value = context.Take(ends);
            if (shown)
                context.Add(row.Key, value);
            break;
        }
        case TShape::RateList:
            // Rate lists are never conditional: every one is shown.
            TakeRateList(context, row.Key);
            break;
        case TShape::DateTime6: {
            // All six parts are consumed here, each ended by the row's separator, before the value
            // is stored as one text.
            const QString value = TakeDateTime(context, ends, true);
            if (shown)
                context.Add(row.Key, value);
            break;
        }
        }
    }
}

// Presence is not tested again: RunDailyRows stored just the values to show, so a key found here
// belongs on the display.
void ShowDailyRows(TLines& lines, TDailyColumn column, const TReadValue& value)
{
    for (const TDailyRow& row : DailyRows) {
        // A type's own label wins over the common one. "SalesTotal" uses Label20 for type 20 and
        // Label for the others, as its row has no Label39.
        const char* label = column == Daily20 && row.Label20 ? row.Label20
            : column == Daily39 && row.Label39               ? row.Label39
                                                             : row.Label;
        if (row.Shape == TShape::RateList) {
            // "InvoiceSalesB" gives B for the row "InvoiceSales", while "InvoiceSalesTotal" is too
            // long for it and is found later by its own row.
            if (const std::optional<QChar> letter = RateLetter(value.Key, row.Key)) {
                AddRateLine(lines, label, *letter, value.Value);
                return;
            }
        } else if (value.Key == QLatin1String(row.Key)) {
            lines.AddLabelled(label, value.Value);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Record types

struct TRecordType
{
    // The number at the start of the answer's prefix, by which FindRecordType selects the row.
    int Type;
    const char* Title;
    std::span<const TBodyStep> Steps; // records with short bodies
    int DailyColumn; // daily-report records: their column, else -1
    // Set for type 25 alone. It becomes the record's IsEnd, which stops ReadFiscalMemory.
    bool EndsRead;
};

// A row uses either steps or a daily column. Types 13 and 25 have neither, so their record time is
// the one value read from the body. Types missing here are not decoded and give no lines.
const TRecordType RecordTypes[] = {
    { 10, TRANSLATABLE("Dane raportu dobowego"), DailyReportSteps, -1, false },
    { 11, TRANSLATABLE("Dane zmiany stawek VAT"), RateChangeSteps, -1, false },
    { 12, TRANSLATABLE("Dane zerowania pamięci RAM"), RamResetSteps, -1, false },
    { 13, TRANSLATABLE("Dane rozpoczęcia sprzedaży po zerowaniu pamięci RAM"), {}, -1, false },
    { 15, TRANSLATABLE("Dane interwencji serwisowej"), ServiceSteps, -1, false },
    { 20, TRANSLATABLE("Dane rekordu raportu dobowego z dodatkowymi danymi dla faktur VAT"), {}, Daily20, false },
    { 21, TRANSLATABLE("Dane rekordu zmiany stawek VAT dla faktur VAT"), RateChangeSteps, -1, false },
    { 22, TRANSLATABLE("Dane rekordu zerowania pamięci RAM dla urządzeń drukujących faktury VAT"), RamResetSteps, -1,
        false },
    { 25, TRANSLATABLE("Koniec rekordów w pamięci fiskalnej"), {}, -1, true },
    { 30, TRANSLATABLE("Dane rekordu ustawienia zmiany waluty"), CurrencySteps, -1, false },
    { 31, TRANSLATABLE("Dane rekordu zmiany waluty"), CurrencySteps, -1, false },
    { 32, TRANSLATABLE("Dane rozszerzonego rekordu raportu dobowego (format dla kopii elektronicznej i faktur VAT)"),
        {}, Daily32, false },
    { 33, TRANSLATABLE("Dane rekordu zamknięcia karty kopii elektronicznej"), CardClosingSteps, -1, false },
    { 34, TRANSLATABLE("Dane uniwersalnego rekordu raportu dobowego (format dla kopii elektronicznej i faktur VAT)"),
        {}, Daily34, false },
    { 35, TRANSLATABLE("Dane rekordu zamknięcia karty kopii elektronicznej (ORVANTA)"), MakerCardClosingSteps, -1,
        false },
    { 36, TRANSLATABLE("Dane rekordu zerowania pamięci RAM (wersja rozszerzona)"), ExtendedRamResetSteps, -1, false },
    { 37,
        TRANSLATABLE("Dane uniwersalnego rekordu raportu dobowego (format dla kopii elektronicznej i faktur VAT - "
                     "wersja rozszerzona)"),
        {}, Daily37, false },
    { 38, TRANSLATABLE("Dane rekordu zamknięcia karty kopii elektronicznej (ORVANTA TOVRA QZ)"),
        ExtendedCardClosingSteps, -1, false },
    { 39,
        TRANSLATABLE("Dane rekordu raportu dobowego (kopia elektroniczna, faktura VAT, funkcje apteczne, funkcje "
                     "bileterki)"),
        {}, Daily39, false },
};

// Not a row of RecordTypes, because its body starts with a record number and not with a record
// time. ParseRecord and DecodeRecord therefore test for it before searching the table.
constexpr int HexadecimalType = 40;

void AddRecordNumberLine(TLines& lines, int number)
{
    // For table types the number is the caller's count of exchanges; a hexadecimal record normally
    // brings its own.
    lines.Add(Common::Format(TranslateText(QStringLiteral(TRANSLATABLE("--- Rekord nr %d ---"))), number));
}

void DecodeTypedRecord(TContext& context, const TRecordType& type)
{
    // Typed bodies open with this time, so it has to be taken before either layout runs.
    context.Add("RecordTime", TakeDateTime(context, ';', true));
    // Zero is a valid column, Daily20, so the test is for a negative value and not for zero.
    if (type.DailyColumn >= 0)
        RunDailyRows(context, TDailyColumn(type.DailyColumn));
    else
        RunSteps(context, type.Steps);
    if (type.EndsRead)
        context.Record.IsEnd = true;
}

QStringList FormatTypedRecord(const TFiscalMemoryRecordAnswer& record, const TRecordType& type)
{
    TLines lines;
    AddRecordNumberLine(lines, record.Number);
    lines.AddLabelled(TRANSLATABLE("Rodzaj rekordu"), QString::fromUtf8(type.Title));
    // Walks the stored values and not the layout, so fields that were dropped leave no line. The
    // record time is in neither table and gets its label here.
    for (const TReadValue& value : record.Values.Values) {
        if (value.Key == QLatin1String("RecordTime"))
            lines.AddLabelled(TRANSLATABLE("Data i czas zapisu"), value.Value);
        else if (type.DailyColumn >= 0)
            ShowDailyRows(lines, TDailyColumn(type.DailyColumn), value);
        else
            ShowSteps(lines, type.Steps, value);
    }
    return lines.Lines;
}

void DecodeHexRecord(TContext& context)
{
    // A body "17/20/5/abc\r" gives number 17, kind 20, size 5 and data "abc". The printer's number
    // replaces the count set by ParseRecord, which stays if the field is no number.
    context.Record.Number = IntOr(context.Take('/'), context.Record.Number);
    const QString kind = context.Take('/');
    context.Add("RecordKind", kind);
    // Kind 0 ends the read. The fallback of -1 keeps an unreadable kind from being taken for that
    // end.
    if (IntOr(kind, -1) == 0)
        context.Record.IsEnd = true;
    // Stored as text for display; the length of the data is not compared with it.
    context.Add("DataSize", context.Take('/'));
    context.Add("Data", context.Take(CR));
}

QStringList FormatHexRecord(const TFiscalMemoryRecordAnswer& record)
{
    TLines lines;
    AddRecordNumberLine(lines, record.Number);
    lines.AddLabelled(TRANSLATABLE("Rodzaj rekordu"), QStringLiteral(TRANSLATABLE("Heksadecymalny")));
    // A second line under the same label: the one above names the record format, this one its
    // kind. An unreadable kind arrives as -1 and gets the unknown-type text.
    lines.AddLabelled(TRANSLATABLE("Rodzaj rekordu"), RecordKindName(IntOr(record.Values.Value("RecordKind"), -1)));
    lines.AddLabelled(TRANSLATABLE("Całkowity rozmiar danych"), record.Values.Value("DataSize"));
    lines.AddLabelled(TRANSLATABLE("Dane"), record.Values.Value("Data"));
    return lines.Lines;
}

// Points into the constant table, so the result stays valid and is not to be freed. Null means an
// unlisted type, which includes the -1 of an unreadable one.
const TRecordType* FindRecordType(int type)
{
    for (const TRecordType& row : RecordTypes)
        if (row.Type == type)
            return &row;
    return nullptr;
}

// The index is the kind: 0 is the end of the read, 20 a receipt and 40 the last entry. The null
// entries hold the places of kinds 5, 6 and 8 to 10; removing one would shift the names after it.
const char* const RecordKindNames[] = {
    TRANSLATABLE("Koniec odczytu"),
    TRANSLATABLE("Raport dobowy"),
    TRANSLATABLE("Zerowanie RAM"),
    TRANSLATABLE("Zerowanie bazy towarów"),
    TRANSLATABLE("Stawki VAT"),
    nullptr,
    nullptr,
    TRANSLATABLE("Reset"),
    nullptr,
    nullptr,
    nullptr,
    TRANSLATABLE("Ustawienie zmiany waluty"),
    TRANSLATABLE("Zmiana waluty"),
    TRANSLATABLE("Otwarcie nośnika kopii elektronicznej"),
    TRANSLATABLE("Zamknięcie nośnika kopii elektronicznej"),
    TRANSLATABLE("Inne zdarzenie dotyczące nośnika kopii elektronicznej"),
    TRANSLATABLE("Dane producenta"),
    TRANSLATABLE("Fiskalizacja"),
    TRANSLATABLE("Zakończenie trybu fiskalnego"),
    TRANSLATABLE("Dane aplikacji"),
    TRANSLATABLE("Paragon"),
    TRANSLATABLE("Anulowanie paragonu"),
    TRANSLATABLE("Faktura"),
    TRANSLATABLE("Anulowanie faktury"),
    TRANSLATABLE("Tablica stawek zniżek"),
    TRANSLATABLE("Tablica grup zniżek"),
    TRANSLATABLE("Rozliczenie zniżek"),
    TRANSLATABLE("Zmiana daty/czasu"),
    TRANSLATABLE("Adres serwera repozytorium"),
    TRANSLATABLE("Interwencja serwisowa"),
    TRANSLATABLE("Zmiana pamięci chronionej"),
    TRANSLATABLE("Adres serwera aktualizacji aplikacji"),
    TRANSLATABLE("Klucz"),
    TRANSLATABLE("Błąd pamięci chronionej"),
    TRANSLATABLE("Awaria zasilania"),
    TRANSLATABLE("Blokada sprzedaży"),
    TRANSLATABLE("Błąd aktualizacji aplikacji"),
    TRANSLATABLE("Błąd licznika wydruków"),
    TRANSLATABLE("Dane aplikacji pamięci fiskalnej"),
    TRANSLATABLE("Zmiana aplikacji"),
    TRANSLATABLE("Przegląd serwisowy"),
};

} // namespace

QString FormatStartMoment(TDateTime moment)
{
    // 7 March 2024, 12:30:45 becomes "24;03;07;12;30;45", with the century dropped.
    const Fields::TDateFields f = Fields::DecodeDateTime(moment);
    return Fields::TwoDigits(f.Year % 100) + u';' + Fields::TwoDigits(f.Month) + u';' + Fields::TwoDigits(f.Day) + u';'
        + Fields::TwoDigits(f.Hour) + u';' + Fields::TwoDigits(f.Minute) + u';' + Fields::TwoDigits(f.Second);
}

QByteArray BuildStartRequest(
    int versionIndex, bool byNumber, const QString& dateText, const QString& numberText, int codePage)
{
    const TFiscalMemoryVersion& version = Version(versionIndex);
    // The two forms put their argument on opposite sides of "#s": number 15 gives the head, then
    // "#s15/", while a date gives the head, ";", the date text, then "#s". The text of the form
    // not chosen is ignored.
    if (byNumber)
        return QByteArray(version.StartByNumber) + "#s" + Protocol::Encoding::EncodeForPrinter(numberText, codePage)
            + '/';
    return QByteArray(version.StartByDate) + ';' + dateText.toLatin1() + "#s";
}

QByteArray BuildNextRecordRequest(int versionIndex, bool hexadecimal)
{
    const TFiscalMemoryVersion& version = Version(versionIndex);
    // In the last row both commands are "28#s", so the hexadecimal choice makes no difference
    // there.
    return hexadecimal ? version.NextRecordHexadecimal : version.NextRecord;
}

TFiscalMemoryRecordAnswer ParseRecord(const QString& answer, int recordNumber)
{
    // Splits the answer at the first "#X". A prefix of "39;1;0" means type 39 with the pharmacy
    // flag on and the ticket flag off.
    const qsizetype marker = answer.indexOf(QLatin1String("#X"));
    TReadCursor prefix;
    // Without the marker the whole answer counts as prefix and the body is empty, so a type can
    // still be recognised.
    prefix.Init(marker < 0 ? answer : answer.left(marker));
    const QString semicolon = QStringLiteral(";");
    TContext context;
    // An unreadable type becomes -1, which has no row and leaves the record unknown.
    context.Record.Type = IntOr(prefix.TakeTo(semicolon), -1);
    // A provisional number, which DecodeHexRecord may replace.
    context.Record.Number = recordNumber;
    context.Body.Init(marker < 0 ? QString() : answer.mid(marker + 2));
    // These takes continue behind the type, in the prefix order. Just the exact text "1" sets a
    // flag, so a missing field leaves it off.
    context.Pharmacy = prefix.TakeTo(semicolon) == QLatin1String("1");
    context.Ticket = prefix.TakeTo(semicolon) == QLatin1String("1");
    if (context.Record.Type == HexadecimalType) {
        context.Record.Known = true;
        DecodeHexRecord(context);
    } else if (const TRecordType* type = FindRecordType(context.Record.Type)) {
        context.Record.Known = true;
        DecodeTypedRecord(context, *type);
    }
    // An answer of an unlisted type thus counts as not answered, even if it carried the marker.
    context.Record.Values.Answered = context.Record.Known;
    return context.Record;
}

TFiscalMemoryRecord DecodeRecord(const QString& answer, int recordNumber)
{
    // An unlisted type gives no lines and does not set the end, so ReadFiscalMemory passes over it
    // and requests the next record.
    const TFiscalMemoryRecordAnswer record = ParseRecord(answer, recordNumber);
    QStringList lines;
    if (record.Type == HexadecimalType)
        lines = FormatHexRecord(record);
    else if (const TRecordType* type = FindRecordType(record.Type))
        lines = FormatTypedRecord(record, *type);
    return { lines, record.IsEnd, record.Type };
}

QString RecordKindName(int kind)
{
    // The null test comes last because it needs a valid index. Kinds -1, 5 and 41 all fall through
    // to the text that shows the number.
    if (kind >= 0 && kind < int(std::size(RecordKindNames)) && RecordKindNames[kind])
        return QString::fromUtf8(RecordKindNames[kind]);
    return Common::Format(TranslateText(QStringLiteral(TRANSLATABLE("Nieznany typ rekordu (Id = %d)"))), kind);
}

TFiscalMemoryRead ReadFiscalMemory(TDeviceSession& session, const TFiscalMemoryReadParams& params, int recordLimit)
{
    // The text is built for a read by date alone; by number, BuildStartRequest does not look at
    // it.
    const QString dateText = params.ByNumber ? QString() : FormatStartMoment(params.From);
    // Sent once before the loop, since the repeated request says nothing about where to start. Its
    // answer is not used here; the first record comes from the first exchange below.
    session.SendPacket(
        BuildStartRequest(params.VersionIndex, params.ByNumber, dateText, params.FromNumber, session.OutputCodePage()),
        true);
    // Built once, as it holds no record number and stays the same for the whole read.
    const QByteArray next = BuildNextRecordRequest(params.VersionIndex, params.Hexadecimal);
    TFiscalMemoryRead read;
    for (int counter = 1;; ++counter) {
        // The counter starts at 1 and is the number displayed for table types, so it counts
        // exchanges: an answer of an unlisted type uses up a number without showing a line.
        const TFiscalMemoryRecord record
            = DecodeRecord(Common::Windows1250::Decode(session.SendAndReceive(next, true, false)), counter);
        // Added before both exits, so the lines of the end record and of the record at the limit
        // are kept.
        read.Lines += record.Lines;
        if (record.IsEnd)
            break;
        // Comes after the end test, so an end record arriving exactly at the limit does not set
        // LimitReached. A limit of 0 still makes one exchange, because the test follows it.
        if (counter >= recordLimit) {
            read.LimitReached = true;
            break;
        }
    }
    return read;
}

} // namespace Protocol::Commands::FiscalMemory
