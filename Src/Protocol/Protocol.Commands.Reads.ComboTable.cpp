/*
 * Turns printer answers into text lines for display and offers the matching requests as variants
 * of combo read commands. For cash-desk, document, daily-report and display answers the work has
 * two stages: one function walks the answer with a TReadCursor into a structure, another formats
 * that structure, and the Parse...Answer functions hand out the structure alone. The remaining
 * answers go straight to lines. The cursor only moves forward, so the order of the calls and of
 * the table rows is the order of the fields in the answer. TryGetReadComboCommand ties each
 * request to its check-digit flags and its parser.
 */
#include "Protocol.Commands.Reads.ComboTable.h"

#include "Common.Format.h"
#include "Protocol.Commands.DeviceInfo.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Errors.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace Protocol::Commands::Reads {

namespace {

using Protocol::Translation::TranslateText;
using TextFields::DecimalOr;
using TextFields::TrimControls;

using TextFields::CR;
using TextFields::Slash;
// Separates the leading fields of the cash-desk answers; the lists of rates, totals and counters
// use Slash instead.
const QString Semicolon = QStringLiteral(";");
using TextFields::NoAnswer;

// Gives the Polish word untranslated. A string literal passed to YesNoWord would pick this
// overload, not the QString one, because a pointer converts to bool first: YesNoWord("0") would
// yield "TAK".
QString YesNoWord(bool flag)
{
    return flag ? QStringLiteral(TRANSLATABLE("TAK")) : QStringLiteral(TRANSLATABLE("NIE"));
}

// Only an exact "1" is yes; an empty field, "0" or "1" with a space beside it all read as "NIE".
QString YesNoWord(const QString& field)
{
    return YesNoWord(field == u"1");
}

// A rate as the printer writes it: "." as the decimal separator.
bool TryRate(const QString& text, double& rate)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = TrimControls(text);
    if (!number.match(trimmed).hasMatch())
        return false;
    // rate is written only once the pattern has matched, so a caller must not use it after a false
    // result.
    bool ok = false;
    rate = trimmed.toDouble(&ok);
    return ok && std::isfinite(rate);
}

// The tolerance is half of the last decimal place, which keeps neighbouring marker rates apart:
// "100.00" lies 0.01 from 99.99 and so does not equal it. Text that is no number equals nothing.
bool RateEquals(const QString& text, double value)
{
    double rate = 0;
    return TryRate(text, rate) && std::fabs(rate - value) < 0.005;
}

// Whole fields appended after their labels, each up to the delimiter.
void AddDelimitedFields(
    TReadCursor& cursor, QStringList& lines, std::initializer_list<const char*> labels, const QString& delimiter)
{
    // Each label uses up one field, so the number and order of the labels must match the answer;
    // one label too few leaves the cursor a field behind for whatever the caller reads next.
    for (const char* label : labels)
        AddLine(lines, QString::fromUtf8(label) + cursor.TakeTo(delimiter));
}

// Reads the answer in three parts: status fields ended by ";", then rates, receipt count, totals
// and cash ended by "/", and last the optional fees and the unique number. The answer does not say
// how many rates it has, so the totals can be read only after the rates have been counted.
// variantIdx matters here only as zero or not zero, for the "Z" total.
TCashDeskInfoAnswer CashDeskInfo(int variantIdx, const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // The compatible dialect answers with the prefix "2" and leaves out the
    // "Z" totalizer when an exempt rate is in use.
    const bool compatible = cursor.TakeTo(QStringLiteral("#")) == u"2";
    TCashDeskInfoAnswer info;
    // Tested on the answer itself and not through the cursor, which has already passed the "#".
    // The "X" must directly follow the first "#"; the fields are read in any case, so callers have
    // to look at Answered.
    const qsizetype hash = answer.indexOf(u'#');
    info.Answered = hash >= 0 && answer.mid(hash + 1, 1) == u"X";
    cursor.SkipTo(QStringLiteral("X"));
    info.LastError = cursor.TakeTo(Semicolon);
    info.PrinterIsFiscal = cursor.TakeTo(Semicolon) == u"1";
    info.ReceiptIsOpen = cursor.TakeTo(Semicolon) == u"1";
    info.LastSaleOK = cursor.TakeTo(Semicolon) == u"1";
    // The fifth status field is not kept, but it has to be taken; without this call RamResets
    // would receive it and the date fields would each be one place off.
    cursor.TakeTo(Semicolon);
    info.RamResets = cursor.TakeTo(Semicolon);
    info.LastRecordYear = cursor.TakeTo(Semicolon);
    info.LastRecordMonth = cursor.TakeTo(Semicolon);
    // The day is the last status field and ends at "/", not ";", because the slash-separated part
    // begins right after it.
    info.LastRecordDay = cursor.TakeTo(Slash);

    // The rates run until the first field without a decimal point, which is
    // the receipt count.
    bool exemptSeen = false;
    // Read ahead of the loop because the field that ends it is needed afterwards. At the end of
    // the answer the field has no "." and the loop stops.
    QString field = cursor.TakeTo(Slash);
    for (; field.contains(u'.'); field = cursor.TakeTo(Slash)) {
        // The letter comes from the number of rates stored so far: with none it is "A", with two
        // it is "C". Unused and exempt rates are stored as well, so they do not shift the letters
        // after them. Kind starts as Used and is changed only for the marker values below.
        TCashDeskRate rate { QChar(char16_t(u'A' + info.Rates.size())), field, TCashDeskRate::Used };
        // Two values stand for each special kind: 99.99 or 101 for an unused rate, 98.99 or 100
        // for an exempt one. A field that is no valid number matches none of them and remains Used
        // with its text as received.
        if (RateEquals(field, 99.99) || RateEquals(field, 101)) {
            rate.Kind = TCashDeskRate::Unused;
        } else if (RateEquals(field, 98.99) || RateEquals(field, 100)) {
            rate.Kind = TCashDeskRate::Exempt;
            exemptSeen = true;
        }
        info.Rates.append(rate);
    }
    // This is the field that ended the loop. For "23.00/8.00/100.00/15/" the rates are A, B and C,
    // with C exempt, and the receipt count is "15".
    info.ReceiptCount = field;
    // One total follows for each rate read, unused ones included, in the same order; three rates
    // therefore take exactly three fields here.
    for (const TCashDeskRate& rate : std::as_const(info.Rates))
        info.Totals.append({ rate.Letter, cursor.TakeTo(Slash) });
    // Variant 0 reads a "Z" total whatever the rates are. The other variants read it only when the
    // prefix was not "2" and no rate was exempt. Taking a total that was not sent would use up the
    // cash amount as "Z" and move the fields after it.
    if (variantIdx == 0 || (!compatible && !exemptSeen))
        info.Totals.append({ QLatin1Char('Z'), cursor.TakeTo(Slash) });
    info.Cash = cursor.TakeTo(Slash);

    // An empty delimiter is never found, so this takes the rest.
    const QString rest = cursor.TakeTo(QString());
    // The fees are optional, and only a slash in the rest shows that they were sent.
    // "12.50/ABC123" gives fees "12.50" and number "ABC123"; "ABC123" alone is the number and
    // leaves FeesTotal unset. Only the first slash splits, so a later one stays in the number.
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        info.FeesTotal = rest.left(slash);
    info.UniqueNumber = slash >= 0 ? rest.mid(slash + 1) : rest;
    return info;
}

// Shows an already parsed answer and does not look at Answered, so the caller gets the full set of
// labels even for an answer that was not recognised.
QStringList FormatCashDeskInfo(const TCashDeskInfoAnswer& info)
{
    QStringList lines;
    int errorCode = 0;
    // Three cases: text that is no decimal number is quoted as received, so that it cannot pass
    // for "no error"; 0 is shown as none; another number is looked up as an error text.
    if (!TextFields::TryDecimal(info.LastError, errorCode))
        AddLine(lines,
            TRANSLATABLE("Ostatni błąd") ": " + TranslateText(QStringLiteral(TRANSLATABLE("nieznany błąd"))) + " \""
                + info.LastError + "\"");
    else if (errorCode == 0)
        AddLine(lines, TRANSLATABLE("Ostatni błąd") ": " TRANSLATABLE("<brak>"));
    else
        AddLine(lines, TRANSLATABLE("Ostatni błąd") ": " + Protocol::Errors::GetErrorText(errorCode));

    AddLine(lines, TRANSLATABLE("Drukarka jest zafiskalizowana") ": " + YesNoWord(info.PrinterIsFiscal));
    AddLine(lines, TRANSLATABLE("Paragon lub faktura jest otwarta") ": " + YesNoWord(info.ReceiptIsOpen));
    AddLine(lines, TRANSLATABLE("Ostatnia sprzedaż zakończyła się poprawnie") ": " + YesNoWord(info.LastSaleOK));
    AddLine(lines, TRANSLATABLE("Ilość zerowań RAM") ": " + info.RamResets);
    AddLine(lines,
        TRANSLATABLE("Data ostatniego zapisu do pamięci fiskalnej") ": " + info.LastRecordYear + "-"
            + info.LastRecordMonth + "-" + info.LastRecordDay);

    // The rate and totalizer lines are kept untranslated here: the receipt
    // generator reads them back by their Polish shape, and the view
    // translates them for display.
    for (const TCashDeskRate& rate : info.Rates) {
        // Appended directly and not through AddLine. The shape, such as "PTU A: 23.00%", is read
        // back elsewhere, so a change to the label, the spacing or the "%" sign here affects that
        // reader too.
        const QString label = QStringLiteral("PTU ") + rate.Letter + QStringLiteral(": ");
        switch (rate.Kind) {
        case TCashDeskRate::Unused:
            lines.append(label + TRANSLATABLE("Stawka nieużywana"));
            break;
        case TCashDeskRate::Exempt:
            lines.append(label + TRANSLATABLE("ZW"));
            break;
        case TCashDeskRate::Used:
            lines.append(label + rate.Value + "%");
            break;
        }
    }
    AddLine(lines, TRANSLATABLE("Ilość paragonów") ": " + info.ReceiptCount);
    for (const TCashDeskTotal& total : info.Totals)
        lines.append(QStringLiteral("Totalizer ") + total.Letter + QStringLiteral(": ") + total.Value);
    AddLine(lines, TRANSLATABLE("Gotówka w kasie") ": " + info.Cash);
    // Tests whether the field was sent, not whether it holds text: fees sent as an empty field
    // still get their line.
    if (info.FeesTotal)
        AddLine(lines, TRANSLATABLE("Suma opłat") ": " + *info.FeesTotal);
    AddLine(lines, TRANSLATABLE("Numer unikatowy") ": " + info.UniqueNumber);
    return lines;
}

// Reads a date, three counters and seven receipt values. The result of SkipTo is not tested, so
// these lines are produced even for an answer without the marker.
QStringList ParseAdditionalCashInfo(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("X"));
    QStringList lines;
    // The three parts are taken in separate statements because C++ does not fix the order in which
    // the operands of "+" are evaluated; with the calls inside one expression, year, month and day
    // could change places.
    const QString year = cursor.TakeTo(Semicolon);
    const QString month = cursor.TakeTo(Semicolon);
    const QString day = cursor.TakeTo(Semicolon);
    AddLine(lines, TRANSLATABLE("Data fiskalizacji") ": " + year + "-" + month + "-" + day);
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Liczba zapisanych rekordów dobowych") ": ",
            TRANSLATABLE("Liczba wolnych rekordów w pamięci fiskalnej") ": ",
            TRANSLATABLE("Liczba towarów zablokowanych") ": " },
        Semicolon);
    // The pattern is translated while it still holds its "%s" places; once a letter and an amount
    // are filled in, it would no longer match its translation key.
    const QString format = TranslateText(QStringLiteral(TRANSLATABLE("Aktualna wartość paragonu w stawce %s: %s")));
    // Always seven lines, A to G; unlike in CashDeskInfo, the number of values is not worked out
    // from the answer.
    for (char16_t letter = u'A'; letter <= u'G'; ++letter)
        AddLine(lines, Common::Format(format, QChar(letter), cursor.TakeTo(Slash)));
    return lines;
}

// Reads the three fields of the "50#s" answer. Answered looks for "#X" anywhere in the text, while
// the cursor goes to the first "X"; the fields are filled whichever way the test turns out.
TDocumentsInfoAnswer DocumentsInfo(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("X"));
    TDocumentsInfoAnswer info;
    info.Answered = answer.contains(QLatin1String("#X"));
    info.DocumentCount = cursor.TakeTo(Slash);
    info.ZeroTotals = cursor.TakeTo(Slash) == u"1";
    info.InvoiceCount = cursor.TakeTo(Slash);
    return info;
}

QStringList FormatDocumentsInfo(const TDocumentsInfoAnswer& info)
{
    QStringList lines;
    AddLine(lines, TRANSLATABLE("Ilość dokumentów") ": " + info.DocumentCount);
    AddLine(lines, TRANSLATABLE("Zerowe totalizery drukarki") ": " + YesNoWord(info.ZeroTotals));
    AddLine(lines, TRANSLATABLE("Ilość faktur") ": " + info.InvoiceCount);
    return lines;
}

// Serves the same "50#s" request as DocumentsInfo, but for a printer that sends only two fields:
// there is no flag for zero totalizers, and the first number leaves out the invoices.
QStringList ParseDocumentsInfoOrvantaZgodny(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("X"));
    QStringList lines;
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Liczba dokumentów pomniejszona o liczbę faktur") ": ", TRANSLATABLE("Ilość faktur") ": " },
        Slash);
    return lines;
}

// One counter of "51#s": its key and its label.
struct TDocumentCounterRow
{
    // Name under which DocumentsCounters stores the value and FormatDocumentsCounters finds it
    // again; plain Latin-1 and not shown to the user.
    const char* Key;
    // Polish text in UTF-8 that already ends in ": ", so the value is joined straight on; the
    // labels of the daily-report table have no such ending.
    const char* Label;
};

// clang-format off
constexpr TDocumentCounterRow DocumentCounterRows[] = {
    { "DocumentCount", TRANSLATABLE("Ilość dokumentów") ": " },
    { "DocumentsSinceDailyReport", TRANSLATABLE("Ilość dokumentów od ostatniego raportu dobowego") ": " },
    { "Receipts", TRANSLATABLE("Ilość paragonów lub numer ostatniego paragonu") ": " },
    { "CancelledReceipts", TRANSLATABLE("Ilość anulowanych paragonów lub numer ostatniego anulowanego paragonu") ": " },
    { "ReceiptsSinceDailyReport", TRANSLATABLE("Ilość paragonów od ostatniego raportu dobowego") ": " },
    { "CancelledReceiptsSinceDailyReport", TRANSLATABLE("Ilość anulowanych paragonów od ostatniego raportu dobowego") ": " },
    { "Invoices", TRANSLATABLE("Ilość faktur lub numer ostatniej faktury") ": " },
    { "CancelledInvoices", TRANSLATABLE("Ilość anulowanych faktur lub numer ostatniej anulowanej faktury") ": " },
    { "InvoicesSinceDailyReport", TRANSLATABLE("Ilość faktur od ostatniego raportu dobowego") ": " },
    { "CancelledInvoicesSinceDailyReport", TRANSLATABLE("Ilość anulowanych faktur od ostatniego raportu dobowego") ": " },
    { "NonFiscalDocumentsSinceDailyReport", TRANSLATABLE("Ilość dokumentów niefiskalnych od ostatniego raportu dobowego") ": " },
    { "Valuations", TRANSLATABLE("Ilość wycen") ": " },
    { "CancelledValuations", TRANSLATABLE("Ilość anulowanych wycen") ": " },
    { "ValuationsSinceDailyReport", TRANSLATABLE("Ilość wycen od ostatniego raportu dobowego") ": " },
    { "CancelledValuationsSinceDailyReport", TRANSLATABLE("Ilość anulowanych wycen od ostatniego raportu dobowego") ": " },
    { "LastReceiptJPK", TRANSLATABLE("Nr JPK ostatniego paragonu lub ilość paragonów w pamięci chronionej") ": " },
    { "LastCancelledReceiptJPK", TRANSLATABLE("Nr JPK ostatniego anulowanego paragonu lub ilość anulowanych paragonów w pamięci chronionej") ": " },
    { "LastInvoiceJPK", TRANSLATABLE("Nr JPK ostatniej faktury lub ilość faktur w pamięci chronionej") ": " },
    { "LastCancelledInvoiceJPK", TRANSLATABLE("Nr JPK ostatniej anulowanej faktury lub ilość anulowanych faktur w pamięci chronionej") ": " },
    { "LastNonFiscalDocumentJPK", TRANSLATABLE("Nr JPK ostatniego dokumentu niefiskalnego lub ilość dokumentów niefiskalnych w pamięci chronionej") ": " },
};
// clang-format on

TDocumentsCountersAnswer DocumentsCounters(const QString& answer)
{
    // Stores each counter under its key, so that callers can ask for one by name without knowing
    // its place in the answer.
    TReadCursor cursor;
    cursor.Init(answer);
    TDocumentsCountersAnswer counters;
    counters.Answered = cursor.SkipTo(QStringLiteral("X"));
    // The first field is a yes/no flag and not a count. It is therefore read and formatted apart
    // from DocumentCounterRows; adding it to the table would read it twice and move each counter
    // by one.
    counters.Add(QStringLiteral("ZeroTotals"), cursor.TakeTo(Slash));
    // The rows have to stay in the answer's order, since a value gets its key purely by position.
    // Two rows exchanged would put the numbers under each other's labels with no error raised.
    for (const TDocumentCounterRow& row : DocumentCounterRows)
        counters.Add(QString::fromLatin1(row.Key), cursor.TakeTo(Slash));
    return counters;
}

// Lines follow the table and values are looked up by key. Answered is not tested, so each label
// appears even when the marker was missing.
QStringList FormatDocumentsCounters(const TDocumentsCountersAnswer& counters)
{
    QStringList lines;
    AddLine(lines, TRANSLATABLE("Zerowe totalizery drukarki") ": " + YesNoWord(counters.Value("ZeroTotals")));
    for (const TDocumentCounterRow& row : DocumentCounterRows)
        AddLine(lines, QString::fromUtf8(row.Label) + counters.Value(row.Key));
    return lines;
}

// Shows one rate of the daily report: "23.00" becomes "23.00%", "99.99" the word for unused and
// "98.99" the exempt mark. Only these two values are special here; 100 and 101, which CashDeskInfo
// also recognises, are shown as percentages.
QString DailyReportRateText(const QString& field)
{
    double rate = 0;
    // Text that is no number is kept as received, with "%" added, so that an unexpected value
    // stays visible.
    if (!TryRate(field, rate))
        return field + "%";
    if (std::fabs(rate - 99.99) < 0.005)
        return QStringLiteral(TRANSLATABLE("nieużywana"));
    if (std::fabs(rate - 98.99) < 0.005)
        return QStringLiteral(TRANSLATABLE("ZW"));
    return field + "%";
}

// One value of the last daily report: its key, its label, the delimiter
// that ends it and the command versions (bit 0 "101#s", bit 1 "102#s", bit 2
// "103#s") that send it. A rate's value is shown as a rate.
struct TDailyReportRow
{
    // Links a stored value to its row when the report is formatted, so it must be unique in the
    // table.
    const char* Key;
    const char* Label;
    // Carriage return ends the texts that can hold other signs, such as times and the currency; a
    // slash ends the numbers. A wrong delimiter here would spoil this value and those after it.
    char Delimiter;
    // A bit set, tested against 1 shifted by the version index: index 1 gives 0b010, which is in
    // Versions2And3 but not in Version3.
    unsigned char Versions;
    // Defaults to false, so only the seven "PTU" rows have to state it.
    bool Rate = false;
};

// The lowest bit belongs to the oldest command, so a value sent from the second version on has
// bits 1 and 2 set.
constexpr unsigned char AllVersions = 0b111;
constexpr unsigned char Versions2And3 = 0b110;
constexpr unsigned char Version3 = 0b100;

// clang-format off
constexpr TDailyReportRow DailyReportRows[] = {
    { "UniqueNumber", TRANSLATABLE("Numer unikatowy"), '\r', AllVersions },
    { "ReportTime", TRANSLATABLE("Data i czas raportu"), '\r', AllVersions },
    { "ReportNumber", TRANSLATABLE("Numer raportu"), '/', AllVersions },
    { "GrossA", TRANSLATABLE("Brutto A"), '/', AllVersions },
    { "GrossB", TRANSLATABLE("Brutto B"), '/', AllVersions },
    { "GrossC", TRANSLATABLE("Brutto C"), '/', AllVersions },
    { "GrossD", TRANSLATABLE("Brutto D"), '/', AllVersions },
    { "GrossE", TRANSLATABLE("Brutto E"), '/', AllVersions },
    { "GrossF", TRANSLATABLE("Brutto F"), '/', AllVersions },
    { "GrossG", TRANSLATABLE("Brutto G"), '/', AllVersions },
    { "GrossTotal", TRANSLATABLE("Suma brutto"), '/', AllVersions },
    { "ReceiptCount", TRANSLATABLE("Ilość paragonów"), '/', AllVersions },
    { "PrintoutCount", TRANSLATABLE("Ilość wydruków"), '/', AllVersions },
    { "CancelledReceiptCount", TRANSLATABLE("Ilość anulowanych paragonów"), '/', AllVersions },
    { "InvoiceGrossA", TRANSLATABLE("Brutto A dla faktur"), '/', AllVersions },
    { "InvoiceGrossB", TRANSLATABLE("Brutto B dla faktur"), '/', AllVersions },
    { "InvoiceGrossC", TRANSLATABLE("Brutto C dla faktur"), '/', AllVersions },
    { "InvoiceGrossD", TRANSLATABLE("Brutto D dla faktur"), '/', AllVersions },
    { "InvoiceGrossE", TRANSLATABLE("Brutto E dla faktur"), '/', AllVersions },
    { "InvoiceGrossF", TRANSLATABLE("Brutto F dla faktur"), '/', AllVersions },
    { "InvoiceGrossG", TRANSLATABLE("Brutto G dla faktur"), '/', AllVersions },
    { "InvoiceGrossTotal", TRANSLATABLE("Suma brutto dla faktur"), '/', AllVersions },
    { "InvoiceCount", TRANSLATABLE("Ilość faktur"), '/', AllVersions },
    { "CancelledInvoiceCount", TRANSLATABLE("Ilość anulowanych faktur"), '/', AllVersions },
    { "PharmacyReceiptFeeA", TRANSLATABLE("Opłata A dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeeB", TRANSLATABLE("Opłata B dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeeC", TRANSLATABLE("Opłata C dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeeD", TRANSLATABLE("Opłata D dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeeE", TRANSLATABLE("Opłata E dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeeF", TRANSLATABLE("Opłata F dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeeG", TRANSLATABLE("Opłata G dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyReceiptFeesTotal", TRANSLATABLE("Suma opłat dla paragonów aptecznych"), '/', AllVersions },
    { "PharmacyInvoiceFeeA", TRANSLATABLE("Opłata A dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeeB", TRANSLATABLE("Opłata B dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeeC", TRANSLATABLE("Opłata C dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeeD", TRANSLATABLE("Opłata D dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeeE", TRANSLATABLE("Opłata E dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeeF", TRANSLATABLE("Opłata F dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeeG", TRANSLATABLE("Opłata G dla faktur aptecznych"), '/', Versions2And3 },
    { "PharmacyInvoiceFeesTotal", TRANSLATABLE("Suma opłat dla faktur aptecznych"), '/', Versions2And3 },
    { "ValuationCount", TRANSLATABLE("Ilość wycen"), '/', AllVersions },
    { "CancelledValuationCount", TRANSLATABLE("Ilość anulowanych wycen"), '/', AllVersions },
    { "LastReceiptNumber", TRANSLATABLE("Numer ostatniego paragonu"), '/', AllVersions },
    { "LastPrintoutNumber", TRANSLATABLE("Numer ostatniego wydruku"), '/', AllVersions },
    { "LastInvoiceNumber", TRANSLATABLE("Numer ostatniej faktury"), '/', AllVersions },
    { "NonFiscalPrintoutCount", TRANSLATABLE("Ilość wydruków niefiskalnych"), '/', AllVersions },
    { "SaleExemptFromTax", TRANSLATABLE("Sprzedaż niepodlegająca PTU"), '/', AllVersions },
    { "RateA", "PTU A", '/', AllVersions, true },
    { "RateB", "PTU B", '/', AllVersions, true },
    { "RateC", "PTU C", '/', AllVersions, true },
    { "RateD", "PTU D", '/', AllVersions, true },
    { "RateE", "PTU E", '/', AllVersions, true },
    { "RateF", "PTU F", '/', AllVersions, true },
    { "RateG", "PTU G", '/', AllVersions, true },
    { "Currency", TRANSLATABLE("Waluta"), '\r', AllVersions },
    { "FirstSaleTime", TRANSLATABLE("Data i czas pierwszej sprzedaży"), '\r', AllVersions },
    { "LastSaleTime", TRANSLATABLE("Data i czas ostatniej sprzedaży"), '\r', AllVersions },
    { "DatabaseChanges", TRANSLATABLE("Liczba zmian w bazie"), '/', Version3 },
};
// clang-format on

TLastDailyReportAnswer LastDailyReport(int variantIdx, const QString& answer)
{
    // The place in this list is the version index and also the bit number used in
    // TDailyReportRow::Versions; the two must be kept in step.
    static const char* const markers[] = { "101#X", "102#X", "103#X" };
    // An index outside 0 to 2 is treated as the first version, which keeps both the array access
    // and the shift below in range.
    const int version = variantIdx >= 0 && variantIdx <= 2 ? variantIdx : 0;
    TReadCursor cursor;
    cursor.Init(answer);
    TLastDailyReportAnswer values;
    values.Answered = cursor.SkipTo(QString::fromLatin1(markers[version]));
    // Without the marker of the requested version no value is stored: the answer to another
    // version has a different set of fields and would be read under wrong keys.
    if (!values.Answered)
        return values;
    // A row that the version does not send must not take a field. With version 0 the mask is
    // 0b001, so the eight pharmacy invoice rows (0b110) are passed over and the field after
    // PharmacyReceiptFeesTotal is read as ValuationCount.
    for (const TDailyReportRow& row : DailyReportRows)
        if (row.Versions & (1 << version))
            values.Add(QString::fromLatin1(row.Key), cursor.TakeTo(QString(QLatin1Char(row.Delimiter))));
    return values;
}

// Goes through the stored values, not the table, so only what the version really sent gets a line,
// in the order it was read. A key without a row in the table is left out.
QStringList FormatLastDailyReport(const TLastDailyReportAnswer& values)
{
    if (!values.Answered)
        return { NoAnswer };
    QStringList lines;
    for (const TReadValue& value : values.Values)
        for (const TDailyReportRow& row : DailyReportRows)
            if (value.Key == QLatin1String(row.Key)) {
                // The rate wording is applied here and not while parsing, so users of the
                // structure still get the rate as the printer sent it.
                AddLine(lines,
                    QString::fromUtf8(row.Label) + ": " + (row.Rate ? DailyReportRateText(value.Value) : value.Value));
                // Keys are unique, so the search can end at the first row that matches.
                break;
            }
    return lines;
}

// The position is the process number, which each text also repeats. The array supplies the names
// in the answer and the choices of command 211, so a name added at the end also adds a request for
// that number.
constexpr const char* ProcessNames[] = {
    TRANSLATABLE("0 - proces aktualizacji oprogramowania"),
    TRANSLATABLE("1 - proces serwera CPD"),
    TRANSLATABLE("2 - proces obsługi repozytorium"),
    TRANSLATABLE("3 - proces synchronizacji czasu"),
    TRANSLATABLE("4 - proces komunikacji OrvaCloud"),
    TRANSLATABLE("5 - proces komunikacji E-Paragonów"),
    TRANSLATABLE("6 - proces komunikacji QY - Tokeny"),
    TRANSLATABLE("7 - proces pobierania konfiguracji"),
    TRANSLATABLE("8 - proces komunikacji z TEVO3"),
    TRANSLATABLE("9 - proces pobierania zadań z serwera"),
    TRANSLATABLE("10 - proces obsługi E-Paragonów vandro"),
    TRANSLATABLE("11 - proces obsługi GQZ"),
};

// The fallback -1 lies outside the array, so text that is no number takes the same way as an
// unlisted one: "12" is shown as "12 - " and the words for an unknown process.
QString ProcessName(const QString& field)
{
    const int process = DecimalOr(field, -1);
    if (process >= 0 && process < int(std::size(ProcessNames)))
        return QString::fromUtf8(ProcessNames[process]);
    return field + " - " + TranslateText(QStringLiteral(TRANSLATABLE("nieznany proces")));
}

// The fallback is -2 because -1 is a real state here; with -1, unreadable text would be shown as a
// process the device does not support.
QString ProcessStateText(const QString& field)
{
    switch (DecimalOr(field, -2)) {
    case -1:
        return QStringLiteral(TRANSLATABLE("-1 - Proces nie obsługiwany w urządzeniu"));
    case 0:
        return QStringLiteral(TRANSLATABLE("0 - Błąd"));
    case 1:
        return QStringLiteral(TRANSLATABLE("1 - Działa"));
    case 2:
        return QStringLiteral(TRANSLATABLE("2 - Zakończony"));
    case 3:
        return QStringLiteral(TRANSLATABLE("3 - Bezczynny"));
    case 4:
        return QStringLiteral(TRANSLATABLE("4 - Nieaktywny"));
    case 5:
        return QStringLiteral(TRANSLATABLE("5 - Inny"));
    default:
        return field + " - " + TranslateText(QStringLiteral(TRANSLATABLE("nieznany stan procesu")));
    }
}

// Reads four fields after "@PROC": process number, state, running flag and time of the last start.
// The first three end at "/".
QStringList ParseProcessState(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("@PROC")))
        return { NoAnswer };
    QStringList lines;
    AddLine(lines, TRANSLATABLE("Identyfikator procesu") ": " + ProcessName(cursor.TakeTo(Slash)));
    AddLine(lines, TRANSLATABLE("Stan procesu") ": " + ProcessStateText(cursor.TakeTo(Slash)));
    // The flag is compared as text, so anything other than "1", an empty field included, is shown
    // as not running.
    if (cursor.TakeTo(Slash) == u"1")
        AddLine(lines, TRANSLATABLE("Proces jest uruchomiony") ": " TRANSLATABLE("Tak"));
    else
        AddLine(lines, TRANSLATABLE("Proces jest uruchomiony") ": " TRANSLATABLE("Nie"));
    // Read up to the carriage return and not to a slash, so a slash inside the time does not cut
    // it short.
    AddLine(lines, TRANSLATABLE("Proces został ostatnio uruchomiony") ": " + cursor.TakeTo(CR));
    return lines;
}

// Compares the exact text. Another value, for example "2", is shown in brackets after the word for
// unknown, so that it is not mistaken for a missing display.
QString DisplayState(const QString& field)
{
    if (field == u"1")
        return QStringLiteral(TRANSLATABLE("Podłączony"));
    if (field == u"0")
        return QStringLiteral(TRANSLATABLE("Brak"));
    return "(" + TranslateText(QStringLiteral(TRANSLATABLE("nieznany"))) + ": " + field + ")";
}

// The displays of "?D" in the answer's order, the Ethernet ones last.
struct TDisplayRow
{
    // Stored with the state by ParseDisplayConnectionsAnswer and matched again by
    // FormatDisplayConnections.
    const char* Key;
    const char* Label;
    // True for rows that are read only when the caller asked for the Ethernet displays as well.
    bool Ethernet;
};

// The answer carries states without names, so the order here decides which display a state belongs
// to.
constexpr TDisplayRow DisplayRows[] = {
    { "BuiltIn", TRANSLATABLE("Wyświetlacz wbudowany"), false },
    { "External", TRANSLATABLE("Wyświetlacz zewnętrzny"), false },
    { "EthernetMain", TRANSLATABLE("Główny wyświetlacz Ethernet"), true },
    { "EthernetAdditional", TRANSLATABLE("Dodatkowy wyświetlacz Ethernet"), true },
};

// Shows a line for each display that was parsed. The Ethernet rows drop out by themselves when
// they were not asked for, because their keys were never stored.
QStringList FormatDisplayConnections(const TDisplayConnectionsAnswer& displays)
{
    if (!displays.Answered)
        return { NoAnswer };
    QStringList lines;
    for (const TDisplayConnection& display : displays.Displays)
        for (const TDisplayRow& row : DisplayRows)
            if (display.Key == QLatin1String(row.Key))
                lines << QString::fromUtf8(row.Label) + ": " + DisplayState(display.State);
    return lines;
}

// Belongs to the "0?D" request, whose answer is read for the first two displays only;
// ParseUsbAndEthernetDisplays reads all four for "1?D".
QStringList ParseUsbDisplays(const QString& answer)
{
    return FormatDisplayConnections(ParseDisplayConnectionsAnswer(answer, false));
}

QStringList ParseUsbAndEthernetDisplays(const QString& answer)
{
    return FormatDisplayConnections(ParseDisplayConnectionsAnswer(answer, true));
}

QStringList ParseDeviceIdentifier(const QString& answer)
{
    const TDeviceIdentifierAnswer identifier = ParseDeviceIdentifierAnswer(answer);
    // Tests Answered and not the identifier's text, so an identifier sent empty is still shown, as
    // a label without a value.
    if (!identifier.Answered)
        return { NoAnswer };
    return { TRANSLATABLE("Identyfikator urządzenia") ": " + identifier.Identifier };
}

QStringList ParseShortIdentifier(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("?ShortID")))
        return { NoAnswer };
    return { TRANSLATABLE("Identyfikator urządzenia (ShortID)") ": " + cursor.TakeTo(CR) };
}

// Shared by the three terminal tasks, since the answer is read the same way for each. Only an
// exact "0" in the first field is reported as a failure.
QStringList ParseTerminalTask(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("$EFTa")))
        return { NoAnswer };
    if (cursor.TakeTo(Slash) == u"0")
        return { QStringLiteral(TRANSLATABLE("Wykonanie zadania nie powiodło się")) };
    return { QStringLiteral(TRANSLATABLE("Wykonanie zadania powiodło się")) };
}

// Converts the caption from UTF-8 and fills a TReadVariant in place. The three flags stand side by
// side with the same type, so the compiler cannot notice two of them exchanged in a call.
TReadVariant Variant(const char* caption, const QByteArray& request, bool requestHasCRC, bool responseHasCRC,
    bool prefixIgnoredParameter, const TReadParser& parse)
{
    return { QString::fromUtf8(caption), request, requestHasCRC, responseHasCRC, prefixIgnoredParameter, parse };
}

} // namespace

// The index is captured by value because the returned parser is called long after this function
// has ended.
TReadParser MakeCashDeskInfoParser(int variantIdx)
{
    return [variantIdx](const QString& answer) { return FormatCashDeskInfo(CashDeskInfo(variantIdx, answer)); };
}

// Gives the same structure that the display text is made from, for callers that need the values
// themselves. Passing another variant index than the one used for the request can change whether a
// "Z" total is expected.
TCashDeskInfoAnswer ParseCashDeskInfoAnswer(int variantIdx, const QString& answer)
{
    return CashDeskInfo(variantIdx, answer);
}

TReadParser MakeAdditionalCashInfoParser()
{
    return ParseAdditionalCashInfo;
}

TReadParser MakeDocumentsInfoOrvantaParser()
{
    return [](const QString& answer) { return FormatDocumentsInfo(DocumentsInfo(answer)); };
}

TDocumentsInfoAnswer ParseDocumentsInfoAnswer(const QString& answer)
{
    return DocumentsInfo(answer);
}

TReadParser MakeDocumentsInfoOrvantaZgodnyParser()
{
    return ParseDocumentsInfoOrvantaZgodny;
}

TReadParser MakeDocumentsCountersParser()
{
    return [](const QString& answer) { return FormatDocumentsCounters(DocumentsCounters(answer)); };
}

TDocumentsCountersAnswer ParseDocumentsCountersAnswer(const QString& answer)
{
    return DocumentsCounters(answer);
}

// Takes 0, 1 or 2 for "101#s", "102#s" and "103#s"; the parser accepts only the marker that
// belongs to its version.
TReadParser MakeLastDailyReportParser(int variantIdx)
{
    return [variantIdx](const QString& answer) { return FormatLastDailyReport(LastDailyReport(variantIdx, answer)); };
}

TLastDailyReportAnswer ParseLastDailyReportAnswer(int variantIdx, const QString& answer)
{
    return LastDailyReport(variantIdx, answer);
}

TReadParser MakeProcessStateParser()
{
    return ParseProcessState;
}

// withEthernet has to agree with the request that was sent. If it is true for an answer with only
// the USB states, the Ethernet entries are still added, with nothing of their own to read.
TDisplayConnectionsAnswer ParseDisplayConnectionsAnswer(const QString& answer, bool withEthernet)
{
    TReadCursor cursor;
    cursor.Init(answer);
    TDisplayConnectionsAnswer displays;
    displays.Answered = cursor.SkipTo(QStringLiteral("?D"));
    // Returns with an empty list, which FormatDisplayConnections shows as the single "no answer"
    // line.
    if (!displays.Answered)
        return displays;
    for (const TDisplayRow& row : DisplayRows)
        if (withEthernet || !row.Ethernet)
            displays.Displays.append({ QString::fromLatin1(row.Key), cursor.TakeTo(Slash) });
    return displays;
}

// FieldAfter tells a missing marker from an empty field. Answered keeps that difference, while
// Identifier is empty in both cases.
TDeviceIdentifierAnswer ParseDeviceIdentifierAnswer(const QString& answer)
{
    const std::optional<QString> identifier = FieldAfter(answer, QStringLiteral("$DevID"), CR);
    return { identifier.has_value(), identifier.value_or(QString()) };
}

// Fills spec for an operation that offers a choice of requests and returns true; for another id it
// returns false. The order of the variants is the order in which they are offered, and each pairs
// a request with the parser for its answer.
bool TryGetReadComboCommand(int operationId, TReadComboSpec& spec)
{
    // Cleared first, so nothing from an earlier call remains, neither when the id is unknown nor
    // in the cases that append to Variants.
    spec = {};
    switch (operationId) {
    case 21:
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Odesłane informacje"));
        // The index given to each cash-desk parser is its variant's place in this list; 4 is
        // missing because the additional information stands there. Two variants send the same
        // "50#s" and differ only in the parser, so the right choice depends on the printer.
        spec.Variants = {
            Variant(TRANSLATABLE("Odeślij informacje kasowe (ORVANTA)"), "#u", false, false, true,
                MakeCashDeskInfoParser(0)),
            Variant(TRANSLATABLE("Odeślij informacje kasowe (ORVANTA ZGODNY - stawki aktywne)"), "#s", false, false,
                true, MakeCashDeskInfoParser(1)),
            Variant(TRANSLATABLE("Odeślij informacje kasowe (ORVANTA ZGODNY - siedem stawek)"), "23#s", false, true,
                false, MakeCashDeskInfoParser(2)),
            Variant(TRANSLATABLE("Odeślij informacje kasowe (MACEDONIA)"), "#s", false, false, true,
                MakeCashDeskInfoParser(3)),
            Variant(TRANSLATABLE("Odeślij dodatkowe informacje"), "24#s", false, true, false,
                MakeAdditionalCashInfoParser()),
            Variant(TRANSLATABLE("Odeślij wartość bieżącego paragonu"), "22#s", false, true, false,
                MakeCashDeskInfoParser(5)),
            Variant(TRANSLATABLE("Odeślij informacje kasowe (ORVANTA - €)"), "99#s", false, true, false,
                MakeCashDeskInfoParser(6)),
            Variant(TRANSLATABLE("Odeślij numer ostatniego dokumentu oraz ilość faktur (ORVANTA)"), "50#s", true, true,
                false, MakeDocumentsInfoOrvantaParser()),
            Variant(TRANSLATABLE("Odeślij numer ostatniego dokumentu oraz ilość faktur (ORVANTA ZGODNY)"), "50#s", true,
                true, false, MakeDocumentsInfoOrvantaZgodnyParser()),
            Variant(
                TRANSLATABLE("Odeślij liczniki dokumentów"), "51#s", true, true, false, MakeDocumentsCountersParser()),
        };
        return true;
    case 66:
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Rodzaj wyświetlaczy, których dotyczą odczytywane informacje"));
        // The leading digit of the request and the parser belong together: "0?D" is read without
        // the Ethernet states, "1?D" with them.
        spec.Variants = {
            Variant(TRANSLATABLE("Wyświetlacze USB"), "0?D", true, true, false, ParseUsbDisplays),
            Variant(TRANSLATABLE("Wyświetlacze USB i Ethernet"), "1?D", true, true, false, ParseUsbAndEthernetDisplays),
        };
        return true;
    case 126:
        // Replaces the whole structure, label included, with the one that the device information
        // module builds.
        spec = Protocol::Commands::DeviceInfo::BuildDeviceInfoReadSpec();
        return true;
    case 177:
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Rodzaj identyfikatora"));
        // Both requests go out with check digits, but their answers are read as carrying none.
        spec.Variants = {
            Variant(TRANSLATABLE("Identyfikator"), "?DevID", true, false, false, ParseDeviceIdentifier),
            Variant(TRANSLATABLE("ShortID"), "?ShortID", true, false, false, ParseShortIdentifier),
        };
        return true;
    // The braces limit the scope of terminalTask; without them the later case labels would jump
    // past its initialisation, which C++ does not allow.
    case 186: {
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Zadanie"));
        const TReadParser terminalTask = ParseTerminalTask;
        spec.Variants = {
            Variant(TRANSLATABLE("Wykonaj parowanie kasy z terminalem"), "1?EFTa", true, true, false, terminalTask),
            Variant(TRANSLATABLE("Usuń powiązanie kasy z terminalem"), "2?EFTa", true, true, false, terminalTask),
            Variant(TRANSLATABLE("Uruchom aplikację terminala"), "3?EFTa", true, true, false, terminalTask),
        };
        return true;
    }
    case 190:
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Wersja rozkazu"));
        // Each request must keep the parser of its own version. With the indices exchanged the
        // marker would not be found, and the user would see "no answer" although the printer had
        // replied.
        spec.Variants = {
            Variant(TRANSLATABLE("Odeślij informacje używając pierwszej wersji rozkazu (101#s)"), "101#s", true, false,
                false, MakeLastDailyReportParser(0)),
            Variant(TRANSLATABLE("Odeślij informacje używając drugiej wersji rozkazu (102#s)"), "102#s", true, false,
                false, MakeLastDailyReportParser(1)),
            Variant(TRANSLATABLE("Odeślij informacje używając trzeciej wersji rozkazu (103#s)"), "103#s", true, false,
                false, MakeLastDailyReportParser(2)),
        };
        return true;
    case 211: {
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Proces"));
        const TReadParser processState = MakeProcessStateParser();
        // Builds one request for each known process from its position: process 3 gives "@PROC3/".
        // The variants share one parser, because the answer itself names the process.
        for (int process = 0; process < int(std::size(ProcessNames)); ++process)
            spec.Variants.append(Variant(
                ProcessNames[process], "@PROC" + QByteArray::number(process) + "/", true, false, false, processState));
        return true;
    }
    default:
        return false;
    }
}

} // namespace Protocol::Commands::Reads
