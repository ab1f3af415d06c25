/*
 * Plays the selling side of a fiscal printer in memory for tests. Install hooks the state into a
 * TPrinterModel. From then on Handle cuts a payload into parameters, mnemonic and body, and either
 * answers a read or runs a command that ends in an error number, 0 meaning accepted. A document
 * goes through OpenDocument, then sale, deposit and payment lines, then Accept or AcceptWithForms,
 * whose shared Close books it into the day's totals. DailyReport later moves those totals away.
 * The model's hooks and the test's setters and getters share one TState behind one mutex.
 */
#include "FiscalPrinterStore.h"

#include "Protocol.Encoding.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <cmath>
#include <mutex>
#include <optional>

// What the printer keeps of a transaction.
namespace FiscalPrinterStoreRows {

// Texts stay as the command carried them, so that the last-receipt read can give them back
// unchanged; only Net is computed, in cents with the discount applied and negative for a voiding
// line.
struct TSoldLine
{
    int Number = 0;
    QString Name;
    QString Code;
    QString Quantity;
    QString PTU;
    QString Price;
    QString Amount;
    int DiscountKind = 0;
    QString DescriptionNo;
    QString Discount;
    QString DescriptionName;
    qint64 Net = 0;
};

// Value carries a leading minus for a deposit given back. Deposits are kept apart from the goods
// and don't count in the receipt's total.
struct TDepositRow
{
    QString Number;
    QString Quantity;
    QString Price;
    QString Value;
};

// Type 0 is cash: the last-receipt summary adds up the rows of this type for its cash field.
struct TPaymentRow
{
    int Type = 0;
    QString Amount;
    QString Name;
};

// Tells which kind of document is open, since an invoice has its own error number on a second
// open, accepts longer footer lines and is counted apart.
enum class TOpen
{
    None,
    Receipt,
    Invoice
};

} // namespace FiscalPrinterStoreRows

using namespace FiscalPrinterStoreRows;

namespace {

constexpr int StoreCodePage = 0; // Mazovia

// Error numbers of the printer's table.
constexpr int WrongParameter = 4;
// Refuses a line or payment sent outside a transaction; accepting outside one gives the next
// number instead.
constexpr int ReceiptNotOpen = 21;
constexpr int EndOfReceiptNotOpen = 29;
constexpr int NotAllowedNow = 82;
// Refuses what may not run while a receipt or invoice is open, such as a daily report or setting
// the clock.
constexpr int TransactionMode = 95;
constexpr int ValuationsKept = 52;
constexpr int ReceiptAlreadyOpen = 1002;
constexpr int NoSuchRate = 1003;
constexpr int DailyReportOverdue = 1116;
constexpr int EReceiptsInactive = 1504;
constexpr int InvoiceAlreadyOpen = 1516;
constexpr int NotEnoughCash = 1140;

// The longest footer line of a receipt; an invoice takes longer ones.
constexpr int FooterLineLength = 40;
// These three are separate bits, so PrinterState can join them: an open footer with a non-fiscal
// printout gives 0x500000.
constexpr quint64 TransactionFlag = 0x800000;
constexpr quint64 AdditionalLinesFlag = 0x400000;
constexpr quint64 NonFiscalFlag = 0x100000;
constexpr int WrongMode = 1031;

const QChar CR(u'\r');

QString Decode(const QByteArray& bytes)
{
    return Protocol::Encoding::DecodeFromPrinter(bytes, StoreCodePage);
}

QByteArray Encode(const QString& text)
{
    return Protocol::Encoding::EncodeForPrinter(text, StoreCodePage);
}

// Takes a comma or a dot and rounds instead of cutting, because 0.29 * 100 is 28.999... in a
// double and would lose a cent. Text that is no number gives 0. Percentages go through here too:
// "10.00" becomes 1000 hundredths of a percent.
qint64 Cents(const QString& amount)
{
    QString text = amount.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return std::llround(text.toDouble() * 100.0);
}

// The sign is written apart from the digits because the whole part of a small negative amount is 0
// and would lose it: -5 gives "-0.05", and 1234 gives "12.34".
QString Money(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The remainder lets a full year pass as well: 2031 gives "31", and 7 gives "07".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

// The fields of a command's text, taken one after the other.
struct TFieldCursor
{
    // The position only moves forward, so fields must be taken in the order the command carries
    // them, including the ones nobody needs.
    QString Text;
    qsizetype Pos = 0;

    QString Take(QChar delimiter)
    {
        // Without a further delimiter the rest of the text is the field and the position goes to
        // the end, so later calls give empty fields rather than fail. A short command therefore
        // reads as one with empty fields at its end.
        const qsizetype end = Text.indexOf(delimiter, Pos);
        const QString field = Text.mid(Pos, end < 0 ? -1 : end - Pos);
        Pos = end < 0 ? Text.size() : end + 1;
        return field;
    }
};

// A command's numeric parameters, its two-character mnemonic and the rest.
struct TCommand
{
    // Its size matters as well as its values, since several commands tell their forms apart by the
    // number of parameters. A trailing semicolon counts: "5;" gives two entries, the second empty.
    QStringList Head;
    QString Mnemonic;
    TFieldCursor Body;

    // A missing or non-numeric parameter reads as 0, so a caller for whom absent and 0 differ must
    // look at Head itself.
    int Param(int index) const { return Head.value(index).trimmed().toInt(); }
};

// The first marker character starts the mnemonic. "2;0$lTea" gives the parameters 2 and 0, the
// mnemonic "$l" and the body "Tea".
std::optional<TCommand> SplitCommand(const QString& text)
{
    static const QString markers = QStringLiteral("$#@^?!&*");
    qsizetype at = 0;
    while (at < text.size() && !markers.contains(text.at(at)))
        ++at;
    // A mnemonic needs the marker and one more character; text with no marker, or with the marker
    // as its last character, is no command.
    if (at + 1 >= text.size())
        return std::nullopt;
    TCommand command;
    const QString head = text.left(at);
    // Splitting an empty text would give one empty entry, and a command without parameters would
    // then look like one with a single parameter.
    if (!head.isEmpty())
        command.Head = head.split(QLatin1Char(';'));
    command.Mnemonic = text.mid(at, 2);
    command.Body.Text = text.mid(at + 2);
    return command;
}

// Reads differ in whether their frame carries a check, so each caller says which form its answer
// has.
TEmulatorReply Answer(const QString& text, bool withCheck)
{
    return TEmulatorReply::Frame(Encode(text), withCheck ? TCheck::Upper : TCheck::None);
}

} // namespace

// None of its methods takes the lock; the callers hold it for the whole call. Locking again inside
// one would hang or worse, as std::mutex is not recursive.
struct TFiscalPrinterStore::TState
{
    mutable std::mutex Lock;
    std::array<QByteArray, RateCount> Rates { "23.00", "8.00", "0.00", "5.00", "98.99", "99.99", "99.99" };
    std::array<qint64, RateCount> Totals {};
    // In cents. Close adds a document's total, and cash movements add or take away; a daily report
    // leaves it as it is.
    qint64 CashInHand = 0;
    QDate LastReport = QDate::currentDate();
    int DailyReports = 0;
    // What the last daily report summed up.
    std::array<qint64, RateCount> ReportTotals {};
    int ReportReceipts = 0;
    // The value of Receipts at the last daily report, from which the next one works out how many
    // are new.
    int ReportedReceipts = 0;
    QDateTime ReportTime;
    int Receipts = 0;
    int Invoices = 0;
    // The clock is kept as its distance from the system clock, so it runs on by itself after being
    // set.
    qint64 ClockOffsetMs = 0;
    QMap<int, QByteArray> Settings;
    bool EReceipts = false;
    bool Pharmacy = false;
    QDate LockDate;
    QByteArray LockPassword;
    QByteArray LockPhone;
    QByteArray PrinterType = "ZELK ONLINE";
    QByteArray ProgramVersion = "1.00";

    // The open transaction.
    TOpen Open = TOpen::None;
    // Set by AcceptWithForms with end type 3, when the document is already closed but lines may
    // still be added below it. Ended by "28$z" or by the next document.
    bool FooterOpen = false;
    // The open non-fiscal printout's number; 0 when none is open.
    int NonFiscalOpen = 0;
    int NonFiscalPrintouts = 0;
    // Paper printed since the counter was zeroed, in millimetres: each
    // non-fiscal line takes 4.
    int PrintedPaperMm = 0;
    // Commands only open the drawer; it stays open until the test calls CloseDrawer.
    bool DrawerOpen = false;
    QMap<QString, QString> ExchangeRates;
    int DrawerOpenings = 0;
    // The rate each goods name was last sold at: a name is blocked at any
    // other rate.
    QMap<QString, QString> SoldNames;
    // The goods database is the names sold; its read goes through them.
    QStringList GoodsToRead;
    // 0 direct, 1 indirect.
    int DiscountMethod = 0;
    // What the open document has sold at each rate, in cents. It joins Totals only in Close, so a
    // cancelled document leaves the day's sales untouched.
    std::array<qint64, RateCount> OpenTotals {};
    QList<TSoldLine> Lines;
    QList<TDepositRow> Deposits;
    QList<TPaymentRow> Payments;
    // The pharmacy valuations printed since the list was last cleared.
    int Valuations = 0;

    // Set by an accepted "@e" within the transaction; Close turns it into LastWasEReceipt.
    bool OpenHasTransactionId = false;

    // The last receipt.
    bool LastReceiptOK = false;
    bool LastWasEReceipt = false;
    int LastType = 0;
    QList<TSoldLine> LastLines;
    QList<TDepositRow> LastDeposits;
    QList<TPaymentRow> LastPayments;
    qint64 LastTotal = 0;
    QString LastSystemNumber;
    QDateTime LastTime;
    // The payment terminal's transactions of the last receipt, five values
    // each, and its cash-backs.
    QList<QStringList> LastEFTTransactions;
    QStringList LastCashbacks;

    TState()
    {
        // The indexes listed here are also the ones a write command may change, because
        // WriteSettings refuses an index that has no value yet.
        const std::pair<int, const char*> defaults[] = { { 2, "3" }, { 3, "0" }, { 5, "0" }, { 31, "0" }, { 32, "100" },
            { 33, "100" }, { 34, "0" }, { 35, "0" }, { 36, "0" }, { 37, "0" }, { 38, "0" }, { 39, "4" }, { 40, "0" },
            { 41, "3" }, { 64, "0" }, { 65, "0" }, { 66, "1" }, { 75, "tajne" }, { 85, "5" }, { 87, "5" }, { 88, "5" },
            { 91, "0" }, { 92, "0" }, { 97, "5" }, { 98, "0" }, { 112, "0" }, { 113, "0" }, { 114, "0" } };
        for (const auto& [index, value] : defaults)
            Settings.insert(index, value);
        LockDate = QDate::currentDate().addYears(1);
        LockPhone = "800 000 000";
        LockPassword = "BLOKADA";
    }

    // Use this instead of the system time wherever the printer's date counts, or a clock moved by
    // a test would have no effect there.
    QDateTime Now() const { return QDateTime::currentDateTime().addMSecs(ClockOffsetMs); }

    bool AnySales() const
    {
        // Looks at each rate by itself instead of at the sum, so 5.00 at one rate and -5.00 at
        // another still count as sales.
        for (const qint64 total : Totals)
            if (total != 0)
                return true;
        return false;
    }

    // Needs both unreported sales and a report date before the printer's today. With no sales an
    // old report date blocks nothing.
    bool Overdue() const { return AnySales() && LastReport < Now().date(); }

    TPrinterModel::TPrinterState PrinterState() const
    {
        TPrinterModel::TPrinterState state;
        // True for an open invoice as well as for a receipt.
        state.ReceiptOpen = Open != TOpen::None;
        state.LastReceiptOK = LastReceiptOK;
        state.Flags = (Open != TOpen::None ? TransactionFlag : 0) | (FooterOpen ? AdditionalLinesFlag : 0)
            | (NonFiscalOpen != 0 ? NonFiscalFlag : 0);
        return state;
    }

    std::optional<TEmulatorReply> Handle(const QByteArray& payload, int& errorCode);

    // Reads.
    TEmulatorReply CashDeskInfo(const std::array<qint64, RateCount>& totals, bool withZ, bool withCheck) const;
    TEmulatorReply DeviceInfo(int kind) const;
    TEmulatorReply LastReceipt(const TCommand& command) const;
    TEmulatorReply ReadSettings(const TCommand& command) const;
    TEmulatorReply LastDailyReport(int version) const;

    // Commands; each gives the error number, 0 when accepted.
    int OpenDocument(const TCommand& command);
    int SellLine(TCommand& command);
    int PharmacyLine(TCommand& command);
    int Deposit(TCommand& command);
    int Payment(TCommand& command);
    int Accept(TCommand& command);
    int AcceptWithForms(TCommand& command);
    int AdditionalLine(const TCommand& command);
    int DailyReport(const TCommand& command);
    int NonFiscalPacket(const TCommand& command);
    int CashMovement(TCommand& command, bool in);
    int SetClock(const TCommand& command);
    int WriteSettings(TCommand& command);
    void Close();
};

// Gives an answer for a read. For a command it returns nothing and leaves the result in errorCode,
// 0 meaning accepted. A mnemonic that matches no branch also ends with 0.
std::optional<TEmulatorReply> TFiscalPrinterStore::TState::Handle(const QByteArray& payload, int& errorCode)
{
    // A payload that already has an error number must not change the state, so it is left alone.
    if (errorCode != 0)
        return std::nullopt;
    std::optional<TCommand> split = SplitCommand(Decode(payload));
    if (!split)
        return std::nullopt;
    TCommand& command = *split;
    const QString& m = command.Mnemonic;
    // Gives commands their one way out: the number goes to the caller and the empty optional says
    // that there is no answer frame.
    const auto refuse = [&errorCode](int code) {
        errorCode = code;
        return std::optional<TEmulatorReply>();
    };
    // Taken before the command runs, so the branches below judge the state the command met. Reads
    // come before commands and don't ask for it, so they answer during a transaction too.
    const bool inTransaction = Open != TOpen::None;

    // Reads.
    if (m == QLatin1String("#v"))
        return Answer(QStringLiteral("#R") + Decode(PrinterType) + '/' + Decode(ProgramVersion) + '/', false);
    if (m == QLatin1String("$v") && command.Param(0) == 1)
        return Answer(
            QStringLiteral("#V2.00/") + Decode(ProgramVersion) + '/' + Decode(PrinterType) + QStringLiteral(" 80/"),
            false);
    if (m == QLatin1String("#c")) {
        const QDateTime now = Now();
        return Answer(
            QStringLiteral("#C%1;%2;%3;%4;%5;%6;")
                .arg(TwoDigits(now.date().year()), TwoDigits(now.date().month()), TwoDigits(now.date().day()),
                    TwoDigits(now.time().hour()), TwoDigits(now.time().minute()), TwoDigits(now.time().second())),
            false);
    }
    if (m == QLatin1String("#u"))
        return CashDeskInfo(Totals, true, false);
    if (m == QLatin1String("#s")) {
        // One mnemonic serves several reads, told apart by the first parameter: 22 gives the open
        // document's totals, 99 the day's, and 101 to 103 the last daily report in versions 0 to
        // 2.
        switch (command.Param(0)) {
        case 22:
            return CashDeskInfo(OpenTotals, false, true);
        case 99:
            return CashDeskInfo(Totals, false, true);
        case 101:
        case 102:
        case 103:
            return LastDailyReport(command.Param(0) - 101);
        case 50:
            // The second field is 1 when there are no unreported sales. With four receipts, one
            // invoice and some sales the answer is "50#X5/0/1/".
            return Answer(
                QStringLiteral("50#X%1/%2/%3/").arg(Receipts + Invoices).arg(AnySales() ? 0 : 1).arg(Invoices), true);
        default:
            return std::nullopt;
        }
    }
    if (m == QLatin1String("$i"))
        return DeviceInfo(command.Param(0));
    // The mnemonic is always two characters, so "?DevID" arrives as "?D" with the body "evID". It
    // has to be tested before the general "?D", which would catch it.
    if (m == QLatin1String("?D") && command.Body.Text == QLatin1String("evID"))
        return Answer(QStringLiteral("$DevIDABC12345678\r"), false);
    if (m == QLatin1String("?D"))
        return Answer(command.Param(0) == 1 ? QStringLiteral("?D1/0/0/0/") : QStringLiteral("?D1/0/"), true);
    if (m == QLatin1String("?l"))
        return LastReceipt(command);
    // The last e-receipt: bit 0 sent (a receipt with a transaction
    // identifier while e-receipts are on), bit 1 printed; its number.
    if (m == QLatin1String("@p") && command.Body.Text == QLatin1String("1/"))
        return Answer(QStringLiteral("@p%1/").arg(PrintedPaperMm), true);
    if (m == QLatin1String("&m")) {
        // No rate for the currency: an empty one.
        const QString code = command.Body.Take(CR);
        return Answer(QStringLiteral("#M") + ExchangeRates.value(code) + QLatin1Char('/'), true);
    }
    if (m == QLatin1String("@d") && command.Body.Text == QLatin1String("c1/"))
        return Answer(QStringLiteral("@dc%1/").arg(DrawerOpenings), true);
    if (m == QLatin1String("$g")) {
        const QString name = command.Body.Take(CR);
        const QString rate = command.Body.Take(QLatin1Char('/'));
        // A name never sold is free at any rate. One last sold at "A" is blocked for "B" and still
        // free for "A".
        const bool blocked = SoldNames.contains(name) && SoldNames.value(name) != rate;
        return Answer(QStringLiteral("$G%1/%2/").arg(blocked ? 1 : 0).arg(rate), false);
    }
    if (m == QLatin1String("?db") && (command.Param(0) == 1 || command.Param(0) == 2)) {
        if (command.Param(0) == 1)
            GoodsToRead = SoldNames.keys();
        if (GoodsToRead.isEmpty())
            return Answer(QStringLiteral("0$db"), true);
        const QString name = GoodsToRead.takeFirst();
        return Answer(QStringLiteral("1$db") + name + CR + SoldNames.value(name) + QLatin1Char('/'), true);
    }
    if (m == QLatin1String("$r") && command.Param(0) == 2)
        return Answer(QStringLiteral("$R%1/").arg(DiscountMethod), true);
    // Both bits can be set: an accepted receipt with a transaction identifier gives 3. Cancelling
    // a later transaction clears only the second bit, so 1 remains.
    if (m == QLatin1String("?e"))
        return Answer(QStringLiteral("?e%1/%2/")
                          .arg((LastWasEReceipt ? 1 : 0) | (LastReceiptOK ? 2 : 0))
                          .arg(Receipts + Invoices),
            true);
    // The number of parameters separates reading from writing: none reads everything, two read a
    // range, and other counts go on to the write further down.
    if (m == QLatin1String("^c") && (command.Head.isEmpty() || command.Head.size() == 2))
        return ReadSettings(command);
    if (m == QLatin1String("^t") && command.Param(0) == 12)
        return Answer(QStringLiteral("12^t%1/%2/%3/")
                          .arg(TwoDigits(LockDate.year()), TwoDigits(LockDate.month()), TwoDigits(LockDate.day()))
                + Decode(LockPassword) + CR + Decode(LockPhone) + CR,
            true);

    // Commands.
    int code = 0;
    if (m == QLatin1String("$h") || m == QLatin1String("$s"))
        code = OpenDocument(command);
    else if (m == QLatin1String("$l") || m == QLatin1String("^l"))
        code = SellLine(command);
    else if (m == QLatin1String("$a"))
        code = PharmacyLine(command);
    else if (QStringList { QStringLiteral("*w"), QStringLiteral("@l"), QStringLiteral("*y"), QStringLiteral("*n"),
                 QStringLiteral("@r"), QStringLiteral("*x"), QStringLiteral("*m") }
                 .contains(m)) {
        // Each of these valuation commands counts one when accepted, and any count above zero
        // makes Accept refuse until "*a" clears it.
        code = inTransaction ? TransactionMode : 0;
        Valuations += code == 0;
    } else if (m == QLatin1String("*a"))
        Valuations = 0;
    else if (m == QLatin1String("$d") && QList<int> { 6, 7, 10, 11 }.contains(command.Param(0)))
        code = Deposit(command);
    else if (m == QLatin1String("$b"))
        code = Payment(command);
    else if (m == QLatin1String("$n") && !command.Body.Text.contains(CR)) // the tax number
        code = inTransaction ? TransactionMode : 0;
    else if (m == QLatin1String("$n") || m == QLatin1String("$L") || m == QLatin1String("$Y")
        || m == QLatin1String("@z"))
        code = inTransaction ? 0 : ReceiptNotOpen;
    else if (m == QLatin1String("$z"))
        code = AdditionalLine(command);
    else if (m == QLatin1String("@e")) {
        // Inactive e-receipts are reported first, whether or not a transaction is open. The flag
        // is only ever switched on here, so a later refused "@e" doesn't take away an identifier
        // already accepted.
        code = !EReceipts ? EReceiptsInactive : inTransaction ? 0 : ReceiptNotOpen;
        OpenHasTransactionId = OpenHasTransactionId || code == 0;
    } else if (m == QLatin1String("@c"))
        code = Open == TOpen::Invoice ? 0 : NotAllowedNow;
    else if (m == QLatin1String("$e") && command.Param(0) == 0) {
        if (!inTransaction)
            code = ReceiptNotOpen;
        // Nothing has to be undone: the open totals reach the day's totals only in Close, and
        // OpenDocument empties the lists before the next document.
        Open = TOpen::None;
        LastReceiptOK = false;
    } else if (m == QLatin1String("$e"))
        code = Accept(command);
    else if (m == QLatin1String("$y"))
        code = AcceptWithForms(command);
    else if (m == QLatin1String("#r"))
        code = DailyReport(command);
    else if (m == QLatin1String("#k") || m == QLatin1String("#m") || m == QLatin1String("#o")
        || m == QLatin1String("$o"))
        code = inTransaction ? TransactionMode : 0;
    else if (m == QLatin1String("#i") || m == QLatin1String("#d"))
        code = CashMovement(command, m == QLatin1String("#i"));
    else if (m == QLatin1String("@p") && command.Body.Text == QLatin1String("2/"))
        PrintedPaperMm = 0;
    else if (m == QLatin1String("&c")) {
        // This name hides the error number declared above, which stays 0, so the command is
        // accepted. The currency must be taken before its rate, as both come from the same cursor.
        const QString code = command.Body.Take(CR);
        ExchangeRates.insert(code, command.Body.Take(QLatin1Char('/')));
    } else if (m == QLatin1String("@d") && command.Body.Text == QLatin1String("c2/"))
        DrawerOpenings = 0;
    else if (m == QLatin1String("$d") && command.Head == QStringList { QStringLiteral("1") }
        && command.Body.Text == QLatin1String(" ")) {
        DrawerOpen = true;
        // Counts each opening command, also when the drawer is already open.
        ++DrawerOpenings;
    } else if (m == QLatin1String("$w")) {
        code = NonFiscalPacket(command);
        // Start and end packets begin with 0 and 1, so only an accepted line beginning with a
        // higher number uses paper.
        if (code == 0 && command.Head.size() >= 2 && command.Param(0) > 1)
            PrintedPaperMm += 4;
    } else if (m == QLatin1String("#l") && NonFiscalOpen != 0)
        code = WrongMode;
    else if (m == QLatin1String("#t"))
        code = inTransaction ? TransactionMode : 0;
    else if (m == QLatin1String("$c"))
        code = SetClock(command);
    else if (m == QLatin1String("$r")) {
        // The read form, parameter 2, was answered among the reads, so only 0 and 1 are valid
        // here. A missing parameter reads as 0 and selects the direct method.
        code = command.Param(0) == 0 || command.Param(0) == 1 ? 0 : WrongParameter;
        if (code == 0)
            DiscountMethod = command.Param(0);
    } else if (m == QLatin1String("^c"))
        code = WriteSettings(command);
    // The error number goes back even when it is 0; this is where accepted commands end too.
    return refuse(code);
}

// One layout for the day's totals and for those of the open document. The caller picks the totals,
// the extra zero field after them and the check; receipts, cash and rates are the printer's own in
// both cases.
TEmulatorReply TFiscalPrinterStore::TState::CashDeskInfo(
    const std::array<qint64, RateCount>& totals, bool withZ, bool withCheck) const
{
    QString text = QStringLiteral("#X0;1;%1;%2;0;0;%3;%4;%5/")
                       .arg(Open != TOpen::None ? 1 : 0)
                       .arg(LastReceiptOK ? 1 : 0)
                       .arg(TwoDigits(LastReport.year()), TwoDigits(LastReport.month()), TwoDigits(LastReport.day()));
    for (const QByteArray& rate : Rates)
        text += Decode(rate) + '/';
    text += QString::number(Receipts) + '/';
    for (const qint64 total : totals)
        text += Money(total) + '/';
    if (withZ)
        text += QStringLiteral("0.00/");
    text += Money(CashInHand) + QStringLiteral("/ABC12345678");
    return Answer(text, withCheck);
}

// Most values are fixed. The ones that follow the state are the version, the report and document
// counts, the report date, the drawer and the pharmacy mark.
TEmulatorReply TFiscalPrinterStore::TState::DeviceInfo(int kind) const
{
    const QString reports = QString::number(DailyReports);
    QStringList fields;
    switch (kind) {
    case 0:
        fields = { Decode(PrinterType), Decode(ProgramVersion), QStringLiteral("2.00"), QStringLiteral("Linux"),
            QStringLiteral("5.10"), QStringLiteral("1"), QStringLiteral("48"), QStringLiteral("1"),
            QStringLiteral("2097152") };
        break;
    case 1:
        fields = { QStringLiteral("2097152"), QStringLiteral("32"), QStringLiteral("1"), QStringLiteral("ABC12345678"),
            QStringLiteral("1234567890"), QStringLiteral("65536"), reports, QStringLiteral("1830"), reports,
            QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("10"),
            QStringLiteral("0"), QStringLiteral("2024-01-02"), QString(), QStringLiteral("PLN") };
        break;
    case 2:
        fields = { QStringLiteral("1"), QStringLiteral("12000"), QStringLiteral("7400"), QStringLiteral("3000") };
        break;
    case 3:
        fields = { QStringLiteral("2.00"), QStringLiteral("48"), QStringLiteral("80"), QStringLiteral("0"),
            QStringLiteral("1"), QStringLiteral("1") };
        break;
    case 4:
        // The field is 1 for a closed drawer and 0 for an open one.
        fields = { DrawerOpen ? QStringLiteral("0") : QStringLiteral("1") };
        break;
    case 5:
        fields = { QStringLiteral("1048576"), QStringLiteral("20000"), QStringLiteral("1000"), QStringLiteral("200"),
            QStringLiteral("4096"), QStringLiteral("80") };
        break;
    case 6:
        fields = { QStringLiteral("0") };
        break;
    case 7:
        fields = { QStringLiteral("12"), QStringLiteral("100000"), QString::number(Receipts + Invoices),
            QStringLiteral("1000000"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("2048"), QStringLiteral("1048576"), QStringLiteral("EWD123") };
        break;
    case 8:
        fields = { QStringLiteral("12"), QStringLiteral("100000"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("2048"), QStringLiteral("1048576"),
            Pharmacy ? QStringLiteral("1") : QStringLiteral("0") };
        break;
    case 10:
        // The same fields as kind 1 with the last report's date twice at the end; a change to one
        // list probably belongs in both.
        fields = { QStringLiteral("2097152"), QStringLiteral("32"), QStringLiteral("1"), QStringLiteral("ABC12345678"),
            QStringLiteral("1234567890"), QStringLiteral("65536"), reports, QStringLiteral("1830"), reports,
            QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("10"),
            QStringLiteral("0"), QStringLiteral("2024-01-02"), QString(), QStringLiteral("PLN"),
            LastReport.toString(Qt::ISODate), LastReport.toString(Qt::ISODate) };
        break;
    case 11:
        fields = { QStringLiteral("1"), QStringLiteral("2024-01-02"), QStringLiteral("1234567890"),
            QStringLiteral("EWD123"), QStringLiteral("PM123"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0") };
        break;
    case 20:
        fields = { QStringLiteral("1"), QStringLiteral("12000"), QStringLiteral("7400"), QStringLiteral("3000"),
            QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("90") };
        break;
    case 21:
        fields = { QStringLiteral("1") };
        break;
    case 50:
        fields = { QStringLiteral("TCP/IP") };
        break;
    case 51:
        fields = { QStringLiteral("ABC12345678"), QStringLiteral("FAB001"),
            QStringLiteral("%1/00:11:22:33:44:55").arg(Pharmacy ? 1 : 0), QStringLiteral("cpd.example.com") };
        break;
    case 52:
        fields = { QStringLiteral("1F") };
        break;
    default:
        break;
    }
    // Each field ends with CR, the last one too. An unknown kind gets the head alone, without
    // fields and without an error.
    QString text = QString::number(kind) + QStringLiteral("$I");
    for (const QString& field : fields)
        text += field + CR;
    return Answer(text, true);
}

// Summary (the standard version), items, deposits and payment forms; a
// list ends with the bare code.
TEmulatorReply TFiscalPrinterStore::TState::LastReceipt(const TCommand& command) const
{
    const int code = command.Param(0);
    // Counted from 0 in the request, while the answer numbers its rows from 1. A missing index
    // reads as 0, the first row.
    const int index = command.Param(1);
    const QString head = QString::number(code) + QStringLiteral("?l");
    if (code == 0) {
        // Summed from the payment rows rather than stored, so cash given in several payments
        // counts in full.
        qint64 cash = 0;
        for (const TPaymentRow& payment : LastPayments)
            if (payment.Type == 0)
                cash += Cents(payment.Amount);
        QString text = head + QStringLiteral("2/%1/%2/").arg(LastType).arg(Receipts + Invoices)
            + LastTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + CR + QStringLiteral("1/") + LastSystemNumber + CR
            + CR + CR;
        // The three counts tell the reader how many items, deposits and payments it can ask for
        // with codes 1, 2 and 3.
        text += QStringLiteral("%1/%2/%3/").arg(LastLines.size()).arg(LastDeposits.size()).arg(LastPayments.size())
            + Money(LastTotal) + '/';
        text += QStringLiteral("0/0.00/") + CR + Money(LastTotal) + QStringLiteral("/0/0.00/0.00/") + Money(LastTotal)
            + '/' + Money(cash) + '/';
        for (int field = 0; field < 9; ++field)
            text += QStringLiteral("0.00/");
        for (int name = 0; name < 7; ++name)
            text += CR;
        text += QStringLiteral("0.00/0.00/0.00/");
        return Answer(text, true);
    }
    // The range check is what ends the list: with two lines sold, indexes 0 and 1 give rows and
    // index 2 falls through to the bare "1?l".
    if (code == 1 && index >= 0 && index < LastLines.size()) {
        const TSoldLine& line = LastLines.at(index);
        return Answer(head + QString::number(index + 1) + '/' + line.Name + CR + line.Code + CR + line.Quantity + CR
                + line.PTU + '/' + line.Price + '/' + line.Amount + '/' + QString::number(line.DiscountKind) + '/'
                + line.DescriptionNo + '/' + line.Discount + '/' + line.DescriptionName + CR + QStringLiteral("0/")
                + Money(line.Net) + '/',
            true);
    }
    if (code == 2 && index >= 0 && index < LastDeposits.size()) {
        const TDepositRow& deposit = LastDeposits.at(index);
        return Answer(head + QString::number(index + 1) + '/' + deposit.Number + CR + deposit.Quantity + CR
                + deposit.Price + '/' + deposit.Value + '/',
            true);
    }
    if (code == 3 && index >= 0 && index < LastPayments.size()) {
        const TPaymentRow& payment = LastPayments.at(index);
        return Answer(head + QString::number(index + 1) + '/' + QString::number(payment.Type) + '/' + payment.Amount
                + '/' + payment.Name + CR,
            true);
    }
    // Unlike the rows above, these carry no row number before their values.
    if (code == 7 && index >= 0 && index < LastEFTTransactions.size())
        return Answer(head + LastEFTTransactions.at(index).join(CR) + CR, true);
    if (code == 8 && index >= 0 && index < LastCashbacks.size())
        return Answer(head + LastCashbacks.at(index) + CR, true);
    // Reached for an index past the end and for a code not handled above; a reader that walks a
    // list stops at it.
    return Answer(head, true);
}

TEmulatorReply TFiscalPrinterStore::TState::ReadSettings(const TCommand& command) const
{
    // Without parameters the range covers every index that isn't negative. With them the bounds
    // come from the body, both included.
    int from = 0;
    int to = INT_MAX;
    if (!command.Head.isEmpty()) {
        // A copy, because taking fields moves the cursor and the command is const here.
        TFieldCursor range = command.Body;
        from = range.Take(QLatin1Char('/')).toInt();
        to = range.Take(QLatin1Char('/')).toInt();
    }
    QString text = QStringLiteral("^c");
    // The map is ordered by its key, so the settings come out in ascending index whatever order
    // they were written in.
    for (auto setting = Settings.cbegin(); setting != Settings.cend(); ++setting)
        if (setting.key() >= from && setting.key() <= to)
            text += QString::number(setting.key()) + CR + Decode(setting.value()) + CR;
    return Answer(text, true);
}

// The start ("0;" and five fields), the end ("1;" and three) and the lines
// of a non-fiscal printout; the independent end (printout 255) ends
// whatever is open. Lines also go below a receipt whose footer is open.
// Cash paid in or out in zloty moves the cash in hand; the other forms are
// counted apart.
int TFiscalPrinterStore::TState::CashMovement(TCommand& command, bool in)
{
    // Checked before the amount is read, so a movement in the middle of a document changes
    // nothing.
    if (Open != TOpen::None)
        return TransactionMode;
    // A command without parameters would read as form 0, hence the second test. The other forms
    // are accepted and leave the cash in hand alone.
    if (command.Param(0) != 0 || command.Head.isEmpty())
        return 0;
    const qint64 amount = Cents(command.Body.Take(QLatin1Char('/')));
    // Paying out exactly what is there is allowed: with 50.00 in hand, 50.00 leaves nothing and
    // 50.01 is refused.
    if (!in && amount > CashInHand)
        return NotEnoughCash;
    CashInHand += in ? amount : -amount;
    return 0;
}

// The three versions add the pharmacy-invoice fees, then the count of
// database changes.
TEmulatorReply TFiscalPrinterStore::TState::LastDailyReport(int version) const
{
    // Reads only what DailyReport put aside, so sales made since then don't show. The version
    // decides both the leading number, 101 to 103, and the fields at the end.
    QString text = QStringLiteral("%1#XABC12345678").arg(101 + version) + CR
        + ReportTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + CR + QString::number(DailyReports) + '/';
    qint64 sum = 0;
    for (const qint64 total : ReportTotals) {
        text += Money(total) + '/';
        sum += total;
    }
    text += Money(sum) + '/' + QString::number(ReportReceipts) + QStringLiteral("/0/0/");
    // Gives 25 zero fields for version 0 and 33 for versions 1 and 2. The fields are found by
    // position, so the count must stay exact for the rates after them to be read properly.
    const int zeroFields = 7 + 3 + 7 + 1 + (version > 0 ? 8 : 0) + 7;
    for (int field = 0; field < zeroFields; ++field)
        text += QStringLiteral("0/");
    for (const QByteArray& rate : Rates)
        text += Decode(rate) + '/';
    text += QStringLiteral("PLN") + CR + CR + CR;
    if (version == 2)
        text += QStringLiteral("0/");
    return Answer(text, false);
}

// The first parameter and the number of parameters together tell a start from an end; any other
// combination is treated as a line.
int TFiscalPrinterStore::TState::NonFiscalPacket(const TCommand& command)
{
    const int fields = int(command.Head.size());
    if (command.Param(0) == 0 && fields == 6) {
        // An open document or footer gives the transaction error, another printout still open the
        // general one, so the test can tell the two apart.
        if (Open != TOpen::None || FooterOpen)
            return TransactionMode;
        if (NonFiscalOpen != 0)
            return NotAllowedNow;
        NonFiscalOpen = command.Param(1);
        return 0;
    }
    if (command.Param(0) == 1 && fields == 4) {
        // The end must name the printout that is open; only 255 ends it without knowing its
        // number.
        if (command.Param(1) != 255 && command.Param(1) != NonFiscalOpen)
            return NotAllowedNow;
        // An end with 255 is accepted when nothing is open, but then no printout is counted.
        if (NonFiscalOpen != 0)
            ++NonFiscalPrintouts;
        NonFiscalOpen = 0;
        return 0;
    }
    // Lines need a place to go: a printout of their own or the footer of a receipt just closed.
    return NonFiscalOpen != 0 || FooterOpen ? 0 : NotAllowedNow;
}

int TFiscalPrinterStore::TState::OpenDocument(const TCommand& command)
{
    // The checks come before any change, so a refused open leaves the running document, or the
    // last one's open footer, as it was.
    if (Open != TOpen::None)
        return Open == TOpen::Invoice ? InvoiceAlreadyOpen : ReceiptAlreadyOpen;
    // Stays in force until DailyReport zeroes the totals. A receipt already open when the date
    // changes is not stopped by it.
    if (Overdue())
        return DailyReportOverdue;
    // The invoice open carries eleven parameters.
    Open = command.Head.size() == 11 ? TOpen::Invoice : TOpen::Receipt;
    // A new document ends the previous one's footer and drops whatever a cancelled document left
    // in the lists.
    FooterOpen = false;
    OpenHasTransactionId = false;
    OpenTotals.fill(0);
    Lines.clear();
    Deposits.clear();
    Payments.clear();
    return 0;
}

// Nothing is stored until the rate has been found valid, so a refused line leaves the document
// unchanged. The fields are taken in the order they are sent; moving one of these reads would
// shift those after it.
int TFiscalPrinterStore::TState::SellLine(TCommand& command)
{
    if (Open == TOpen::None)
        return ReceiptNotOpen;
    TSoldLine line;
    TFieldCursor& body = command.Body;
    line.Name = body.Take(CR);
    if (command.Mnemonic == QLatin1String("^l"))
        line.Code = body.Take(CR);
    line.Quantity = body.Take(CR);
    line.PTU = body.Take(QLatin1Char('/'));
    line.Price = body.Take(QLatin1Char('/'));
    line.Amount = body.Take(QLatin1Char('/'));
    // A rate field that begins with P marks a deposit: the name becomes its number, and the value
    // stays out of the goods totals.
    if (line.PTU.startsWith(QLatin1Char('P'))) {
        Deposits << TDepositRow { line.Name, line.Quantity, line.Price, line.Amount };
        return 0;
    }
    // The rate letter becomes an index: "A" is 0 and "B" is 1. An empty or longer field gives -1
    // and is refused, which also keeps the index into OpenTotals within its bounds.
    const int rate = line.PTU.size() == 1 ? line.PTU.at(0).unicode() - 'A' : -1;
    if (rate < 0 || rate >= RateCount)
        return NoSuchRate;
    line.Number = command.Param(0);
    line.DiscountKind = command.Param(1);
    // "$l" carries its discount field always in the plain form, in the
    // others only with a discount; "^l" carries its description number.
    const bool plain = command.Mnemonic == QLatin1String("$l") && command.Head.size() == 2;
    if (command.Mnemonic == QLatin1String("^l"))
        line.DescriptionNo = command.Head.value(2);
    else if (command.Head.size() == 4)
        line.DescriptionNo = command.Head.value(2);
    // Skipping the read when the field isn't sent leaves Discount empty, which counts as 0 below.
    if (plain || line.DiscountKind != 0 || command.Mnemonic == QLatin1String("^l"))
        line.Discount = body.Take(QLatin1Char('/'));
    if (line.DiscountKind != 0 || command.Mnemonic == QLatin1String("^l"))
        line.DescriptionName = body.Take(CR);
    // For a percentage discount this holds hundredths of a percent rather than cents, hence the
    // division by 10000 below.
    const qint64 amount = Cents(line.Amount);
    const qint64 discount = Cents(line.Discount);
    // Kinds 1 and 2 lower the amount and 3 and 4 raise it; 1 and 3 are sums, 2 and 4 percentages.
    switch (line.DiscountKind) {
    case 1:
        line.Net = amount - discount;
        break;
    case 2:
        // An amount of 10.00 is 1000 and a discount of 10.00 percent is 1000, so 1000 * 1000 /
        // 10000 takes off 100 and leaves 900, that is 9.00.
        line.Net = amount - std::llround(double(amount) * double(discount) / 10000.0);
        break;
    case 3:
        line.Net = amount + discount;
        break;
    case 4:
        line.Net = amount + std::llround(double(amount) * double(discount) / 10000.0);
        break;
    default:
        line.Net = amount;
        break;
    }
    // A line numbered 0 voids what was sold.
    if (line.Number == 0)
        line.Net = -line.Net;
    // A void carries the opposite sign, so selling 9.00 and voiding it at the same rate brings the
    // total back to 0, while both lines stay in the list.
    OpenTotals[size_t(rate)] += line.Net;
    Lines << line;
    return 0;
}

// name CR quantity CR prescription CR rate "/" price "/" value "/" fee "/"
int TFiscalPrinterStore::TState::PharmacyLine(TCommand& command)
{
    if (Open == TOpen::None)
        return ReceiptNotOpen;
    TSoldLine line;
    TFieldCursor& body = command.Body;
    line.Name = body.Take(CR);
    line.Quantity = body.Take(CR);
    // Not kept, but it must be taken so that the rate is read from its own place.
    body.Take(CR); // the prescription
    line.PTU = body.Take(QLatin1Char('/'));
    line.Price = body.Take(QLatin1Char('/'));
    line.Amount = body.Take(QLatin1Char('/'));
    const int rate = line.PTU.size() == 1 ? line.PTU.at(0).unicode() - 'A' : -1;
    if (rate < 0 || rate >= RateCount)
        return NoSuchRate;
    line.Number = command.Param(0);
    // There is no discount in this form, so the value is the net amount, turned negative for a
    // voiding line numbered 0.
    line.Net = line.Number == 0 ? -Cents(line.Amount) : Cents(line.Amount);
    OpenTotals[size_t(rate)] += line.Net;
    Lines << line;
    return 0;
}

// The value comes first here, before the number and the quantity. No price is sent, so that field
// stays empty in the last-receipt read.
int TFiscalPrinterStore::TState::Deposit(TCommand& command)
{
    if (Open == TOpen::None)
        return ReceiptNotOpen;
    TDepositRow deposit;
    deposit.Value = command.Body.Take(QLatin1Char('/'));
    deposit.Number = command.Body.Take(CR);
    deposit.Quantity = command.Body.Take(CR);
    const int kind = command.Param(0);
    // These two kinds are deposits given back, marked by the sign: "1.00" is kept as "-1.00".
    if (kind == 7 || kind == 11)
        deposit.Value.prepend(QLatin1Char('-'));
    Deposits << deposit;
    return 0;
}

// Only notes the payment; its amount is not compared with what was sold. The row is used once the
// document is accepted.
int TFiscalPrinterStore::TState::Payment(TCommand& command)
{
    if (Open == TOpen::None)
        return ReceiptNotOpen;
    TPaymentRow payment;
    payment.Type = command.Param(1);
    payment.Amount = command.Body.Take(QLatin1Char('/'));
    payment.Name = command.Body.Take(CR);
    Payments << payment;
    return 0;
}

// The refusals all come before the first change, so after one of them the document is still open
// and can be accepted again or cancelled.
int TFiscalPrinterStore::TState::Accept(TCommand& command)
{
    if (Open == TOpen::None)
        return EndOfReceiptNotOpen;
    if (Valuations > 0)
        return ValuationsKept;
    // Only a form with at least three parameters carries a footer count, in the third; the shorter
    // forms have no footer lines to skip.
    const int footers = command.Head.size() >= 3 ? command.Param(2) : 0;
    TFieldCursor& body = command.Body;
    body.Take(CR); // the cashier
    // Footer texts are checked and not kept. A line of 41 characters refuses a receipt, while an
    // invoice takes it.
    for (int line = 0; line < footers; ++line)
        if (body.Take(CR).size() > FooterLineLength && Open != TOpen::Invoice)
            return WrongParameter;
    if (command.Head.size() == 15)
        for (int field = 0; field < 3; ++field)
            body.Take(CR); // paid, buyer, seller
    const QString cash = body.Take(QLatin1Char('/'));
    // Cash goes before the payments sent earlier with "$b", and a zero amount makes no row at all.
    if (Cents(cash) != 0)
        Payments.prepend(TPaymentRow { 0, cash, QString() });
    // This form carries no system number, and the previous receipt's must not show up as this
    // one's.
    LastSystemNumber.clear();
    Close();
    return 0;
}

// The parameters announce how many fields of each kind the body holds, so they are all read before
// the body. Each count has to be used up exactly, or the amounts at the end would be read from the
// wrong places.
int TFiscalPrinterStore::TState::AcceptWithForms(TCommand& command)
{
    if (Open == TOpen::None)
        return EndOfReceiptNotOpen;
    const int footers = command.Param(0);
    const int endType = command.Param(1);
    const int depositsIn = command.Param(5);
    const int depositsOut = command.Param(6);
    const int paymentCount = command.Param(8);
    const bool cashUsed = command.Param(10) == 1;
    QList<int> types;
    for (int payment = 0; payment < paymentCount; ++payment)
        types << command.Param(11 + payment);
    // Its position moves with the payment types, which fill the parameters from 11 on: with two
    // payments the types are at 11 and 12 and this flag at 13.
    const bool descriptionUsed = command.Param(11 + paymentCount) == 1;

    TFieldCursor& body = command.Body;
    body.Take(CR); // cash desk
    body.Take(CR); // cashier
    const QString systemNumber = body.Take(CR);
    for (int line = 0; line < footers; ++line)
        if (body.Take(CR).size() > FooterLineLength && Open != TOpen::Invoice)
            return WrongParameter;
    // The names are sent as a block well before the amounts, so they wait here and are matched to
    // types and amounts by index.
    QStringList names;
    for (int payment = 0; payment < paymentCount; ++payment)
        names << body.Take(CR);
    QList<TDepositRow> deposits;
    // Each direction sends its numbers first and then its quantities. With two taken in and one
    // given back the order is N1 N2 Q1 Q2 N3 Q3, and on the second round first is 2, so Q3 joins
    // N3.
    for (const int count : { depositsIn, depositsOut }) {
        const qsizetype first = deposits.size();
        for (int deposit = 0; deposit < count; ++deposit)
            deposits << TDepositRow { body.Take(CR), QString(), QString(), QString() };
        for (int deposit = 0; deposit < count; ++deposit)
            deposits[first + deposit].Quantity = body.Take(CR);
    }
    if (descriptionUsed)
        body.Take(CR);
    body.Take(QLatin1Char('/')); // total
    body.Take(QLatin1Char('/')); // displayed
    body.Take(QLatin1Char('/')); // discount
    // Taken even when cash isn't used, since the field is in the body anyway; the flag only
    // decides whether it becomes a payment row.
    const QString cash = body.Take(QLatin1Char('/'));
    if (cashUsed)
        Payments << TPaymentRow { 0, cash, QString() };
    for (int payment = 0; payment < paymentCount; ++payment)
        Payments << TPaymentRow { types.at(payment), body.Take(QLatin1Char('/')), names.at(payment) };
    body.Take(QLatin1Char('/')); // change
    // The values follow in the order the rows were gathered, those taken in first, so a row from
    // depositsIn on is one given back and gets the minus.
    for (qsizetype deposit = 0; deposit < deposits.size(); ++deposit)
        deposits[deposit].Value
            = (deposit >= depositsIn ? QStringLiteral("-") : QString()) + body.Take(QLatin1Char('/'));
    Deposits += deposits;
    LastSystemNumber = systemNumber;
    Close();
    // The document is closed by now, but end type 3 lets "$z" and "$w" lines follow it until
    // "28$z" or the next open.
    FooterOpen = endType == 3;
    return 0;
}

// Books the open document and keeps it as the last one. The callers have checked that one is open
// and have added its payments and deposits.
void TFiscalPrinterStore::TState::Close()
{
    qint64 total = 0;
    for (int rate = 0; rate < RateCount; ++rate) {
        Totals[size_t(rate)] += OpenTotals[size_t(rate)];
        total += OpenTotals[size_t(rate)];
    }
    // The whole total counts as cash in hand, whatever forms it was paid in.
    CashInHand += total;
    LastType = Open == TOpen::Invoice ? 3 : 0;
    if (Open == TOpen::Invoice)
        ++Invoices;
    else
        ++Receipts;
    LastLines = Lines;
    // A name sold twice keeps the rate of its last line, and that rate decides from now on whether
    // "$g" reports it as blocked.
    for (const TSoldLine& line : Lines)
        SoldNames.insert(line.Name, line.PTU);
    LastDeposits = Deposits;
    LastPayments = Payments;
    LastTotal = total;
    LastTime = Now();
    LastReceiptOK = true;
    LastWasEReceipt = OpenHasTransactionId;
    OpenHasTransactionId = false;
    // Must come after the lines above that ask whether this was an invoice.
    Open = TOpen::None;
}

// The first parameter decides where the line may stand: 100 and 101 only inside an open document,
// 20 and the others also in an open footer. 28 ends the footer.
int TFiscalPrinterStore::TState::AdditionalLine(const TCommand& command)
{
    switch (command.Param(0)) {
    case 100:
    case 101:
        return Open != TOpen::None ? 0 : ReceiptNotOpen;
    case 20:
        return Open != TOpen::None || FooterOpen ? 0 : NotAllowedNow;
    case 28:
        if (!FooterOpen)
            return NotAllowedNow;
        FooterOpen = false;
        return 0;
    default:
        return Open != TOpen::None || FooterOpen ? 0 : ReceiptNotOpen;
    }
}

int TFiscalPrinterStore::TState::DailyReport(const TCommand& command)
{
    if (Open != TOpen::None)
        return TransactionMode;
    // The printer's own date is used unless four parameters are sent; the last three then give it,
    // with a two-digit year: 31;5;9 is 9 May 2031.
    QDate date = Now().date();
    if (command.Head.size() == 4)
        date = QDate(2000 + command.Param(1), command.Param(2), command.Param(3));
    // Has to be copied before the totals are zeroed below, as the read of the last report works
    // from this copy.
    ReportTotals = Totals;
    // With 5 receipts in all and 3 already reported this gives 2. The mark must move only after
    // the subtraction, or the result would always be 0. Invoices are not part of it.
    ReportReceipts = Receipts - ReportedReceipts;
    ReportedReceipts = Receipts;
    ReportTime = Now();
    Totals.fill(0);
    // A date before the printer's today makes the printer overdue again as soon as something is
    // sold.
    LastReport = date;
    ++DailyReports;
    return 0;
}

int TFiscalPrinterStore::TState::SetClock(const TCommand& command)
{
    if (Open != TOpen::None)
        return TransactionMode;
    if (command.Head.size() < 6)
        return WrongParameter;
    const QDateTime clock(QDate(2000 + command.Param(0), command.Param(1), command.Param(2)),
        QTime(command.Param(3), command.Param(4), command.Param(5)));
    // Turns down impossible values such as month 13 before they can reach the offset.
    if (!clock.isValid())
        return WrongParameter;
    // Setting the clock one hour ahead stores 3600000, which Now adds to the system time from then
    // on.
    ClockOffsetMs = QDateTime::currentDateTime().msecsTo(clock);
    return 0;
}

// All or nothing: an unknown parameter refuses the whole write.
int TFiscalPrinterStore::TState::WriteSettings(TCommand& command)
{
    // Collected first and stored only after the whole command has been read, so a bad index in
    // third place leaves the first two unchanged as well.
    QList<std::pair<int, QByteArray>> settings;
    for (int count = command.Param(0); count > 0; --count) {
        const int index = command.Body.Take(CR).toInt();
        const QByteArray value = Encode(command.Body.Take(CR));
        if (!Settings.contains(index))
            return WrongParameter;
        settings << std::pair { index, value };
    }
    // An index sent twice ends with its last value, since the pairs are stored in the order they
    // came.
    for (const auto& [index, value] : settings)
        Settings.insert(index, value);
    return 0;
}

TFiscalPrinterStore::TFiscalPrinterStore()
    : F(std::make_shared<TState>())
{
}

TFiscalPrinterStore::~TFiscalPrinterStore() = default;

// Both callbacks hold the shared state themselves, so the model may outlive this object. The lock
// is kept for a whole command, so a test asking from another thread never sees half of one.
void TFiscalPrinterStore::Install(TPrinterModel& model)
{
    model.AddCommandHook([state = F](const QByteArray& payload, int& errorCode) {
        std::lock_guard lock(state->Lock);
        return state->Handle(payload, errorCode);
    });
    model.SetStateSource([state = F] {
        std::lock_guard lock(state->Lock);
        return state->PrinterState();
    });
}

// These are only shown in the cash-desk info and the daily report; selling checks the rate letter
// alone, not the value behind it.
void TFiscalPrinterStore::SetRates(const std::array<QByteArray, RateCount>& rates)
{
    std::lock_guard lock(F->Lock);
    F->Rates = rates;
}

// Replaces the total instead of adding to it. A value other than 0 counts as unreported sales, and
// an index out of range throws std::out_of_range.
void TFiscalPrinterStore::SetSaleTotal(int rate, qint64 cents)
{
    std::lock_guard lock(F->Lock);
    F->Totals.at(size_t(rate)) = cents;
}

// Together with a sale total this makes the printer overdue: with sales and yesterday's date, the
// next open gives 1116.
void TFiscalPrinterStore::SetLastDailyReport(const QDate& date)
{
    std::lock_guard lock(F->Lock);
    F->LastReport = date;
}

// Replaces an offset left by an earlier clock command. Moving past midnight is enough to make
// unreported sales overdue.
void TFiscalPrinterStore::SetClockOffsetMs(qint64 offset)
{
    std::lock_guard lock(F->Lock);
    F->ClockOffsetMs = offset;
}

// Unlike the printer's write command this may add a new index, which that command then accepts
// too. The value is stored without conversion, so it must already be in the printer's code page.
void TFiscalPrinterStore::SetSetting(int index, const QByteArray& value)
{
    std::lock_guard lock(F->Lock);
    F->Settings.insert(index, value);
}

// Switching this off affects only later "@e" commands; an identifier accepted in the open
// transaction stays.
void TFiscalPrinterStore::SetEReceipts(bool active)
{
    std::lock_guard lock(F->Lock);
    F->EReceipts = active;
}

// Changes what the device info reports; pharmacy lines are accepted with either value.
void TFiscalPrinterStore::SetPharmacy(bool pharmacy)
{
    std::lock_guard lock(F->Lock);
    F->Pharmacy = pharmacy;
}

void TFiscalPrinterStore::SetLockDate(const QDate& date, const QByteArray& password, const QByteArray& phone)
{
    std::lock_guard lock(F->Lock);
    F->LockDate = date;
    F->LockPassword = password;
    F->LockPhone = phone;
}

// Close doesn't touch these, so they stay with later receipts until they are set again.
void TFiscalPrinterStore::SetLastReceiptEFT(const QList<QStringList>& transactions, const QStringList& cashbacks)
{
    std::lock_guard lock(F->Lock);
    F->LastEFTTransactions = transactions;
    F->LastCashbacks = cashbacks;
}

void TFiscalPrinterStore::SetVersion(const QByteArray& printerType, const QByteArray& programVersion)
{
    std::lock_guard lock(F->Lock);
    F->PrinterType = printerType;
    F->ProgramVersion = programVersion;
}

// In cents, without the document still open. A daily report brings it back to 0, and a bad index
// throws as in SetSaleTotal.
qint64 TFiscalPrinterStore::SaleTotal(int rate) const
{
    std::lock_guard lock(F->Lock);
    return F->Totals.at(size_t(rate));
}

QDate TFiscalPrinterStore::LastDailyReport() const
{
    std::lock_guard lock(F->Lock);
    return F->LastReport;
}

int TFiscalPrinterStore::DailyReports() const
{
    std::lock_guard lock(F->Lock);
    return F->DailyReports;
}

// Counts accepted receipts since the start; a daily report doesn't reset it, and cancelled ones
// and invoices are not in it.
int TFiscalPrinterStore::ClosedReceipts() const
{
    std::lock_guard lock(F->Lock);
    return F->Receipts;
}

int TFiscalPrinterStore::PharmacyValuations() const
{
    std::lock_guard lock(F->Lock);
    return F->Valuations;
}

// Counts printouts that were ended; one still open is not included.
int TFiscalPrinterStore::NonFiscalPrintouts() const
{
    std::lock_guard lock(F->Lock);
    return F->NonFiscalPrintouts;
}

bool TFiscalPrinterStore::NonFiscalPrintoutOpen() const
{
    std::lock_guard lock(F->Lock);
    return F->NonFiscalOpen != 0;
}

qint64 TFiscalPrinterStore::CashInHand() const
{
    std::lock_guard lock(F->Lock);
    return F->CashInHand;
}

int TFiscalPrinterStore::ClosedInvoices() const
{
    std::lock_guard lock(F->Lock);
    return F->Invoices;
}

bool TFiscalPrinterStore::TransactionOpen() const
{
    std::lock_guard lock(F->Lock);
    return F->Open != TOpen::None;
}

// An unknown index gives an empty value, the same as a setting that was stored empty.
QByteArray TFiscalPrinterStore::Setting(int index) const
{
    std::lock_guard lock(F->Lock);
    return F->Settings.value(index);
}

// Returned by value, so the caller can go through it after the lock is released.
QMap<int, QByteArray> TFiscalPrinterStore::Settings() const
{
    std::lock_guard lock(F->Lock);
    return F->Settings;
}

void TFiscalPrinterStore::CloseDrawer()
{
    std::lock_guard lock(F->Lock);
    F->DrawerOpen = false;
}

int TFiscalPrinterStore::DrawerOpenings() const
{
    std::lock_guard lock(F->Lock);
    return F->DrawerOpenings;
}

// Worked out anew at each call, so two calls in a row may differ.
QDateTime TFiscalPrinterStore::Clock() const
{
    std::lock_guard lock(F->Lock);
    return F->Now();
}
