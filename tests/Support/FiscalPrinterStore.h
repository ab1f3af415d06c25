#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// The fiscal side of the scripted printer, kept as a printer keeps it:
// receipts and invoices opened, sold line by line ("$l", "^l"), paid ("$b"),
// pharmacy receipts opened ("$s") and sold with patient charges ("$a"),
// pharmacy valuations kept in their list ("*w", "@l", "*y", "*n", "@r", "*x",
// "*m"; cleared by "*a"),
// discounted, closed ("$e", "$y") or cancelled ("0$e"); the sale totals by
// tax rate that a daily report ("#r") zeroes, and that report's data
// ("101#s" to "103#s"); the zloty in the drawer, paid in ("#i") and out
// ("#d"); the drawer opened ("1$d "), its state ("4$i") and its openings
// ("@dc1/", zeroed by "@dc2/"); exchange rates by currency ("&c", read by
// "&m"); non-fiscal printouts ("$w") opened, filled and ended, and the
// paper they took ("@p1/", zeroed by "@p2/"); whether a goods name may be
// sold at a rate ("$g": not at another rate than its last sale), and the
// goods database of the names sold, read name by name ("1?db", "2?db");
// the discount calculation method ("<m>$r", read by "2$r"); the clock
// ("#c", "$c"); the printer parameters ("^c"); the tax number ("$n" without
// a discount's name); and the reads of all of it: the version ("#v", "1$v"),
// the cash-register information ("#u", "22#s", "99#s", "50#s"), the device
// information ("<n>$i"), the displays ("?D"), the lock date ("12^t"), the
// last receipt ("?l", with the payment terminal's data a test gives), the last e-receipt ("?e") and the device id
// ("?DevID"). It refuses as a printer
// does: a sale outside a receipt (21), a second receipt (1002), sales after
// the daily report of an earlier day (1116), a daily, cash, shift,
// periodical or events report or a non-fiscal printout or a cash movement
// inside a transaction (95), a pay-out over the cash in hand (1140), a paper
// feed inside a non-fiscal printout (1031), an unknown tax rate (1003), a
// receipt's footer line over 40 characters (an invoice's may be longer) or
// an unknown parameter (4), an accept
// while valuations are kept (52), a transaction
// identifier while e-receipts are off (1504), a footer line, a printout line
// or a printout end with no printout open (82). Its ENQ and SUB answers show
// the open transaction, the open non-fiscal printout and the last receipt.
// Texts come and go in the Mazovia code page, the session's default.
//
//     TFiscalPrinterStore store;
//     store.Install(Model);
//     store.SetSaleTotal(0, 1230);                 // 12.30 at rate A...
//     store.SetLastDailyReport(QDate::currentDate().addDays(-1)); // ...since yesterday
//
// Thread-safe; install it on one model only.
class TFiscalPrinterStore
{
public:
    static constexpr int RateCount = 7;

    TFiscalPrinterStore();
    ~TFiscalPrinterStore();

    void Install(TPrinterModel& model);

    // The rates A to G as the printer sends them ("23.00"; "98.99" exempt,
    // "99.99" not used).
    void SetRates(const std::array<QByteArray, RateCount>& rates);
    void SetSaleTotal(int rate, qint64 cents);
    void SetLastDailyReport(const QDate& date);
    void SetClockOffsetMs(qint64 offset);
    void SetSetting(int index, const QByteArray& value);
    void SetEReceipts(bool active);
    void SetPharmacy(bool pharmacy);
    void SetLockDate(const QDate& date, const QByteArray& password, const QByteArray& phone);
    void SetVersion(const QByteArray& printerType, const QByteArray& programVersion);
    // The payment terminal's data of the last receipt ("7;n?l": five values
    // a transaction) and its cash-backs ("8;n?l").
    void SetLastReceiptEFT(const QList<QStringList>& transactions, const QStringList& cashbacks);

    qint64 SaleTotal(int rate) const;
    QDate LastDailyReport() const;
    int DailyReports() const;
    int ClosedReceipts() const;
    // Pharmacy valuations kept in the printer's list: a receipt's accept
    // is refused (52) until the list is cleared ("*a").
    int PharmacyValuations() const;
    int ClosedInvoices() const;
    // The zloty in the drawer, in grosze.
    qint64 CashInHand() const;
    // Non-fiscal printouts ended, and whether one is open.
    int NonFiscalPrintouts() const;
    bool NonFiscalPrintoutOpen() const;
    bool TransactionOpen() const;
    QByteArray Setting(int index) const;
    QMap<int, QByteArray> Settings() const;
    // The drawer: opened by "1$d ", closed by hand.
    void CloseDrawer();
    int DrawerOpenings() const;
    // The clock as the printer would answer it now.
    QDateTime Clock() const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
