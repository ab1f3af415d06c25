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
const QString Semicolon = QStringLiteral(";");
using TextFields::NoAnswer;

QString YesNoWord(const QString& field)
{
    return field == u"1" ? QStringLiteral(TRANSLATABLE("TAK")) : QStringLiteral(TRANSLATABLE("NIE"));
}

// A rate as the printer writes it: "." as the decimal separator.
bool TryRate(const QString& text, double& rate)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = TrimControls(text);
    if (!number.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    rate = trimmed.toDouble(&ok);
    return ok && std::isfinite(rate);
}

bool RateEquals(const QString& text, double value)
{
    double rate = 0;
    return TryRate(text, rate) && std::fabs(rate - value) < 0.005;
}

// Whole fields appended after their labels, each up to the delimiter.
void AddDelimitedFields(
    TReadCursor& cursor, QStringList& lines, std::initializer_list<const char*> labels, const QString& delimiter)
{
    for (const char* label : labels)
        AddLine(lines, QString::fromUtf8(label) + cursor.TakeTo(delimiter));
}

QStringList ParseCashDeskInfo(int variantIdx, const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // The compatible dialect answers with the prefix "2" and leaves out the
    // "Z" totalizer when an exempt rate is in use.
    const bool compatible = cursor.TakeTo(QStringLiteral("#")) == u"2";
    cursor.SkipTo(QStringLiteral("X"));
    QStringList lines;

    const QString errorField = cursor.TakeTo(Semicolon);
    int errorCode = 0;
    if (!TextFields::TryDecimal(errorField, errorCode))
        AddLine(lines,
            TRANSLATABLE("Ostatni błąd") ": " + TranslateText(QStringLiteral(TRANSLATABLE("nieznany błąd"))) + " \""
                + errorField + "\"");
    else if (errorCode == 0)
        AddLine(lines, TRANSLATABLE("Ostatni błąd") ": " TRANSLATABLE("<brak>"));
    else
        AddLine(lines, TRANSLATABLE("Ostatni błąd") ": " + Protocol::Errors::GetErrorText(errorCode));

    for (const char* label :
        { TRANSLATABLE("Drukarka jest zafiskalizowana") ": ", TRANSLATABLE("Paragon lub faktura jest otwarta") ": ",
            TRANSLATABLE("Ostatnia sprzedaż zakończyła się poprawnie") ": " })
        AddLine(lines, QString::fromUtf8(label) + YesNoWord(cursor.TakeTo(Semicolon)));
    cursor.TakeTo(Semicolon);
    AddLine(lines, TRANSLATABLE("Ilość zerowań RAM") ": " + cursor.TakeTo(Semicolon));
    const QString year = cursor.TakeTo(Semicolon);
    const QString month = cursor.TakeTo(Semicolon);
    const QString day = cursor.TakeTo(Slash);
    AddLine(lines, TRANSLATABLE("Data ostatniego zapisu do pamięci fiskalnej") ": " + year + "-" + month + "-" + day);

    // The rates run until the first field without a decimal point, which is
    // the receipt count. The rate and totalizer lines are kept untranslated
    // here: the receipt generator reads them back by their Polish shape, and
    // the view translates them for display.
    QList<QChar> letters;
    bool exemptSeen = false;
    QString field = cursor.TakeTo(Slash);
    for (; field.contains(u'.'); field = cursor.TakeTo(Slash)) {
        const QChar letter(char16_t(u'A' + letters.size()));
        letters.append(letter);
        const QString label = QStringLiteral("PTU ") + letter + QStringLiteral(": ");
        if (RateEquals(field, 99.99) || RateEquals(field, 101)) {
            lines.append(label + TRANSLATABLE("Stawka nieużywana"));
        } else if (RateEquals(field, 98.99) || RateEquals(field, 100)) {
            lines.append(label + TRANSLATABLE("ZW"));
            exemptSeen = true;
        } else {
            lines.append(label + field + "%");
        }
    }
    AddLine(lines, TRANSLATABLE("Ilość paragonów") ": " + field);
    for (const QChar letter : letters)
        lines.append(QStringLiteral("Totalizer ") + letter + QStringLiteral(": ") + cursor.TakeTo(Slash));
    if (variantIdx == 0 || (!compatible && !exemptSeen))
        lines.append(QStringLiteral("Totalizer Z: ") + cursor.TakeTo(Slash));
    AddLine(lines, TRANSLATABLE("Gotówka w kasie") ": " + cursor.TakeTo(Slash));

    // An empty delimiter is never found, so this takes the rest.
    const QString rest = cursor.TakeTo(QString());
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        AddLine(lines, TRANSLATABLE("Suma opłat") ": " + rest.left(slash));
    AddLine(lines, TRANSLATABLE("Numer unikatowy") ": " + (slash >= 0 ? rest.mid(slash + 1) : rest));
    return lines;
}

QStringList ParseAdditionalCashInfo(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("X"));
    QStringList lines;
    const QString year = cursor.TakeTo(Semicolon);
    const QString month = cursor.TakeTo(Semicolon);
    const QString day = cursor.TakeTo(Semicolon);
    AddLine(lines, TRANSLATABLE("Data fiskalizacji") ": " + year + "-" + month + "-" + day);
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Liczba zapisanych rekordów dobowych") ": ",
            TRANSLATABLE("Liczba wolnych rekordów w pamięci fiskalnej") ": ",
            TRANSLATABLE("Liczba towarów zablokowanych") ": " },
        Semicolon);
    const QString format = TranslateText(QStringLiteral(TRANSLATABLE("Aktualna wartość paragonu w stawce %s: %s")));
    for (char16_t letter = u'A'; letter <= u'G'; ++letter)
        AddLine(lines, Common::Format(format, QChar(letter), cursor.TakeTo(Slash)));
    return lines;
}

QStringList ParseDocumentsInfoOrvanta(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("X"));
    QStringList lines;
    AddLine(lines, TRANSLATABLE("Ilość dokumentów") ": " + cursor.TakeTo(Slash));
    AddLine(lines, TRANSLATABLE("Zerowe totalizery drukarki") ": " + YesNoWord(cursor.TakeTo(Slash)));
    AddLine(lines, TRANSLATABLE("Ilość faktur") ": " + cursor.TakeTo(Slash));
    return lines;
}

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

QStringList ParseDocumentsCounters(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QStringLiteral("X"));
    QStringList lines;
    AddLine(lines, TRANSLATABLE("Zerowe totalizery drukarki") ": " + YesNoWord(cursor.TakeTo(Slash)));
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Ilość dokumentów") ": ", TRANSLATABLE("Ilość dokumentów od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość paragonów lub numer ostatniego paragonu") ": ",
            TRANSLATABLE("Ilość anulowanych paragonów lub numer ostatniego anulowanego paragonu") ": ",
            TRANSLATABLE("Ilość paragonów od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość anulowanych paragonów od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość faktur lub numer ostatniej faktury") ": ",
            TRANSLATABLE("Ilość anulowanych faktur lub numer ostatniej anulowanej faktury") ": ",
            TRANSLATABLE("Ilość faktur od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość anulowanych faktur od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość dokumentów niefiskalnych od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość wycen") ": ", TRANSLATABLE("Ilość anulowanych wycen") ": ",
            TRANSLATABLE("Ilość wycen od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Ilość anulowanych wycen od ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Nr JPK ostatniego paragonu lub ilość paragonów w pamięci chronionej") ": ",
            TRANSLATABLE(
                "Nr JPK ostatniego anulowanego paragonu lub ilość anulowanych paragonów w pamięci chronionej") ": ",
            TRANSLATABLE("Nr JPK ostatniej faktury lub ilość faktur w pamięci chronionej") ": ",
            TRANSLATABLE("Nr JPK ostatniej anulowanej faktury lub ilość anulowanych faktur w pamięci chronionej") ": ",
            TRANSLATABLE("Nr JPK ostatniego dokumentu niefiskalnego lub ilość dokumentów niefiskalnych w pamięci "
                         "chronionej") ": " },
        Slash);
    return lines;
}

QString DailyReportRateText(const QString& field)
{
    double rate = 0;
    if (!TryRate(field, rate))
        return field + "%";
    if (std::fabs(rate - 99.99) < 0.005)
        return QStringLiteral(TRANSLATABLE("nieużywana"));
    if (std::fabs(rate - 98.99) < 0.005)
        return QStringLiteral(TRANSLATABLE("ZW"));
    return field + "%";
}

using TRateLabels = std::array<const char*, 7>;

// clang-format off
constexpr TRateLabels GrossLabels{
    TRANSLATABLE("Brutto A") ": ", TRANSLATABLE("Brutto B") ": ", TRANSLATABLE("Brutto C") ": ",
    TRANSLATABLE("Brutto D") ": ", TRANSLATABLE("Brutto E") ": ", TRANSLATABLE("Brutto F") ": ",
    TRANSLATABLE("Brutto G") ": "};
constexpr TRateLabels InvoiceGrossLabels{
    TRANSLATABLE("Brutto A dla faktur") ": ", TRANSLATABLE("Brutto B dla faktur") ": ",
    TRANSLATABLE("Brutto C dla faktur") ": ", TRANSLATABLE("Brutto D dla faktur") ": ",
    TRANSLATABLE("Brutto E dla faktur") ": ", TRANSLATABLE("Brutto F dla faktur") ": ",
    TRANSLATABLE("Brutto G dla faktur") ": "};
constexpr TRateLabels PharmacyReceiptFeeLabels{
    TRANSLATABLE("Opłata A dla paragonów aptecznych") ": ", TRANSLATABLE("Opłata B dla paragonów aptecznych") ": ",
    TRANSLATABLE("Opłata C dla paragonów aptecznych") ": ", TRANSLATABLE("Opłata D dla paragonów aptecznych") ": ",
    TRANSLATABLE("Opłata E dla paragonów aptecznych") ": ", TRANSLATABLE("Opłata F dla paragonów aptecznych") ": ",
    TRANSLATABLE("Opłata G dla paragonów aptecznych") ": "};
constexpr TRateLabels PharmacyInvoiceFeeLabels{
    TRANSLATABLE("Opłata A dla faktur aptecznych") ": ", TRANSLATABLE("Opłata B dla faktur aptecznych") ": ",
    TRANSLATABLE("Opłata C dla faktur aptecznych") ": ", TRANSLATABLE("Opłata D dla faktur aptecznych") ": ",
    TRANSLATABLE("Opłata E dla faktur aptecznych") ": ", TRANSLATABLE("Opłata F dla faktur aptecznych") ": ",
    TRANSLATABLE("Opłata G dla faktur aptecznych") ": "};
// clang-format on

void AddRateFields(TReadCursor& cursor, QStringList& lines, const TRateLabels& labels)
{
    for (const char* label : labels)
        AddLine(lines, QString::fromUtf8(label) + cursor.TakeTo(Slash));
}

QStringList ParseLastDailyReport(int variantIdx, const QString& answer)
{
    static const char* const markers[] = { "101#X", "102#X", "103#X" };
    const char* marker = variantIdx >= 0 && variantIdx <= 2 ? markers[variantIdx] : markers[0];
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QString::fromLatin1(marker)))
        return { NoAnswer };
    QStringList lines;
    AddDelimitedFields(
        cursor, lines, { TRANSLATABLE("Numer unikatowy") ": ", TRANSLATABLE("Data i czas raportu") ": " }, CR);
    AddDelimitedFields(cursor, lines, { TRANSLATABLE("Numer raportu") ": " }, Slash);
    AddRateFields(cursor, lines, GrossLabels);
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Suma brutto") ": ", TRANSLATABLE("Ilość paragonów") ": ", TRANSLATABLE("Ilość wydruków") ": ",
            TRANSLATABLE("Ilość anulowanych paragonów") ": " },
        Slash);
    AddRateFields(cursor, lines, InvoiceGrossLabels);
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Suma brutto dla faktur") ": ", TRANSLATABLE("Ilość faktur") ": ",
            TRANSLATABLE("Ilość anulowanych faktur") ": " },
        Slash);
    AddRateFields(cursor, lines, PharmacyReceiptFeeLabels);
    AddDelimitedFields(cursor, lines, { TRANSLATABLE("Suma opłat dla paragonów aptecznych") ": " }, Slash);
    if (variantIdx == 1 || variantIdx == 2) {
        AddRateFields(cursor, lines, PharmacyInvoiceFeeLabels);
        AddDelimitedFields(cursor, lines, { TRANSLATABLE("Suma opłat dla faktur aptecznych") ": " }, Slash);
    }
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Ilość wycen") ": ", TRANSLATABLE("Ilość anulowanych wycen") ": ",
            TRANSLATABLE("Numer ostatniego paragonu") ": ", TRANSLATABLE("Numer ostatniego wydruku") ": ",
            TRANSLATABLE("Numer ostatniej faktury") ": ", TRANSLATABLE("Ilość wydruków niefiskalnych") ": ",
            TRANSLATABLE("Sprzedaż niepodlegająca PTU") ": " },
        Slash);
    for (char16_t letter = u'A'; letter <= u'G'; ++letter)
        AddLine(lines, QStringLiteral("PTU ") + QChar(letter) + ": " + DailyReportRateText(cursor.TakeTo(Slash)));
    AddDelimitedFields(cursor, lines,
        { TRANSLATABLE("Waluta") ": ", TRANSLATABLE("Data i czas pierwszej sprzedaży") ": ",
            TRANSLATABLE("Data i czas ostatniej sprzedaży") ": " },
        CR);
    if (variantIdx == 2)
        AddDelimitedFields(cursor, lines, { TRANSLATABLE("Liczba zmian w bazie") ": " }, Slash);
    return lines;
}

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

QString ProcessName(const QString& field)
{
    const int process = DecimalOr(field, -1);
    if (process >= 0 && process < int(std::size(ProcessNames)))
        return QString::fromUtf8(ProcessNames[process]);
    return field + " - " + TranslateText(QStringLiteral(TRANSLATABLE("nieznany proces")));
}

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

QStringList ParseProcessState(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("@PROC")))
        return { NoAnswer };
    QStringList lines;
    AddLine(lines, TRANSLATABLE("Identyfikator procesu") ": " + ProcessName(cursor.TakeTo(Slash)));
    AddLine(lines, TRANSLATABLE("Stan procesu") ": " + ProcessStateText(cursor.TakeTo(Slash)));
    if (cursor.TakeTo(Slash) == u"1")
        AddLine(lines, TRANSLATABLE("Proces jest uruchomiony") ": " TRANSLATABLE("Tak"));
    else
        AddLine(lines, TRANSLATABLE("Proces jest uruchomiony") ": " TRANSLATABLE("Nie"));
    AddLine(lines, TRANSLATABLE("Proces został ostatnio uruchomiony") ": " + cursor.TakeTo(CR));
    return lines;
}

QString DisplayState(const QString& field)
{
    if (field == u"1")
        return QStringLiteral(TRANSLATABLE("Podłączony"));
    if (field == u"0")
        return QStringLiteral(TRANSLATABLE("Brak"));
    return "(" + TranslateText(QStringLiteral(TRANSLATABLE("nieznany"))) + ": " + field + ")";
}

QStringList ParseDisplays(const QString& answer, bool withEthernet)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("?D")))
        return { NoAnswer };
    QStringList lines;
    lines << TRANSLATABLE("Wyświetlacz wbudowany") ": " + DisplayState(cursor.TakeTo(Slash));
    lines << TRANSLATABLE("Wyświetlacz zewnętrzny") ": " + DisplayState(cursor.TakeTo(Slash));
    if (withEthernet) {
        lines << TRANSLATABLE("Główny wyświetlacz Ethernet") ": " + DisplayState(cursor.TakeTo(Slash));
        lines << TRANSLATABLE("Dodatkowy wyświetlacz Ethernet") ": " + DisplayState(cursor.TakeTo(Slash));
    }
    return lines;
}

QStringList ParseUsbDisplays(const QString& answer)
{
    return ParseDisplays(answer, false);
}

QStringList ParseUsbAndEthernetDisplays(const QString& answer)
{
    return ParseDisplays(answer, true);
}

QStringList ParseDeviceIdentifier(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("$DevID")))
        return { NoAnswer };
    return { TRANSLATABLE("Identyfikator urządzenia") ": " + cursor.TakeTo(CR) };
}

QStringList ParseShortIdentifier(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("?ShortID")))
        return { NoAnswer };
    return { TRANSLATABLE("Identyfikator urządzenia (ShortID)") ": " + cursor.TakeTo(CR) };
}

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

TReadVariant Variant(const char* caption, const QByteArray& request, bool requestHasCRC, bool responseHasCRC,
    bool prefixIgnoredParameter, const TReadParser& parse)
{
    return { QString::fromUtf8(caption), request, requestHasCRC, responseHasCRC, prefixIgnoredParameter, parse };
}

} // namespace

TReadParser MakeCashDeskInfoParser(int variantIdx)
{
    return [variantIdx](const QString& answer) { return ParseCashDeskInfo(variantIdx, answer); };
}

TReadParser MakeAdditionalCashInfoParser()
{
    return ParseAdditionalCashInfo;
}

TReadParser MakeDocumentsInfoOrvantaParser()
{
    return ParseDocumentsInfoOrvanta;
}

TReadParser MakeDocumentsInfoOrvantaZgodnyParser()
{
    return ParseDocumentsInfoOrvantaZgodny;
}

TReadParser MakeDocumentsCountersParser()
{
    return ParseDocumentsCounters;
}

TReadParser MakeLastDailyReportParser(int variantIdx)
{
    return [variantIdx](const QString& answer) { return ParseLastDailyReport(variantIdx, answer); };
}

TReadParser MakeProcessStateParser()
{
    return ParseProcessState;
}

bool TryGetReadComboCommand(int operationId, TReadComboSpec& spec)
{
    spec = {};
    switch (operationId) {
    case 21:
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Odesłane informacje"));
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
        spec.Variants = {
            Variant(TRANSLATABLE("Wyświetlacze USB"), "0?D", true, true, false, ParseUsbDisplays),
            Variant(TRANSLATABLE("Wyświetlacze USB i Ethernet"), "1?D", true, true, false, ParseUsbAndEthernetDisplays),
        };
        return true;
    case 126:
        spec = Protocol::Commands::DeviceInfo::BuildDeviceInfoReadSpec();
        return true;
    case 177:
        spec.ComboLabel = QStringLiteral(TRANSLATABLE("Rodzaj identyfikatora"));
        spec.Variants = {
            Variant(TRANSLATABLE("Identyfikator"), "?DevID", true, false, false, ParseDeviceIdentifier),
            Variant(TRANSLATABLE("ShortID"), "?ShortID", true, false, false, ParseShortIdentifier),
        };
        return true;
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
