/*
 * Builds generated receipts and sends them to the printer one after another. For each one,
 * BuildReceipt makes all the commands, the frame check goes over them, and the run then sends them
 * in order, with optional status reads in between. When the calculation check is on, the run keeps
 * its own totals per rate and compares them with the printer's totalizers after each receipt, so
 * both sides have to start from zero together. The table row and the random generator carry on
 * from one receipt to the next. Printed lines can also be collected for a results file, which is
 * saved at the end or on failure.
 */
#include "Documents.GeneratorRun.h"

#include "Device.Session.h"
#include "Documents.Amounts.h"
#include "Documents.GeneratorFile.h"
#include "Protocol.Commands.PharmacyReceiptLine.h"
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.ReceiptLine.h"
#include "Protocol.Commands.ReceiptOpen.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Commands.TransactionEnd1.h"
#include "Protocol.Encoding.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <optional>

QList<QByteArray> TGeneratedReceipt::AllPayloads() const
{
    // Same order as PrintReceipt sends them: open, lines, end.
    QList<QByteArray> payloads { Open };
    for (const TGeneratedLine& line : Lines)
        payloads << line.Command;
    payloads << End;
    return payloads;
}

namespace Documents::GeneratorRun {

namespace {

namespace M = GeneratorModel;

QString QuantityText(double quantity)
{
    // Four decimals hold the ten-thousandths that a random quantity is drawn in, so the text sent
    // is the quantity the amount was worked out from.
    return QString::number(quantity, 'f', 4);
}

// The reads and the running totals of one run.
class TRun
{
public:
    // The session, document, generator and hooks are kept by reference and must outlive this
    // object.
    TRun(TDeviceSession& session, const TGeneratorDocument& document, M::TRandom& random, const TGeneratorHooks& hooks)
        : FSession(session)
        , FDocument(document)
        , FSettings(document.Settings)
        , FRandom(random)
        , FHooks(hooks)
    {
        TReadComboSpec spec;
        Protocol::Commands::Reads::TryGetReadComboCommand(21, spec);
        // value() gives a default-built variant when the index is not in the list; ReadCashInfo
        // therefore tests Parse before calling it.
        FCashInfo = spec.Variants.value(CashInfoVariant(FSettings.Protocol));
    }

    void Execute()
    {
        const int receipts = M::ReceiptsCount(FSettings);
        const int codePage = FSession.OutputCodePage();
        // The printer is asked for its active rates just when totals are checked. Otherwise "A" is
        // the one active letter, and every random name gets rate A.
        const QString active = FSettings.CheckCalculation ? M::ActiveLetters(ReadCashInfo()) : QStringLiteral("A");
        // Runs before the results object exists and outside the try block, so a failure up to here
        // writes no results file.
        StartTotals();
        if (FSettings.SaveToFile && !FSettings.FileName.trimmed().isEmpty())
            FResults.emplace(FSettings.FileName, FSettings);
        try {
            // Counting starts from receipt 0: mode 1 with "3" reports after receipts 3, 6, 9 and
            // so on.
            std::optional<int> dailyReport = M::NextDailyReport(FSettings, 0, FRandom);
            int row = M::FirstRow(FSettings, FDocument.Items, FRandom);
            for (int i = 1; i <= receipts; ++i) {
                const TGeneratedReceipt receipt = BuildReceipt(FDocument, active, row, FRandom, codePage);
                // All commands are checked before the open command goes out, so a line that cannot
                // be framed does not leave a half-printed receipt on the printer.
                Protocol::FrameCheck::CheckAllFramable(receipt.AllPayloads());
                PrintReceipt(receipt);
                CheckTotals();
                if (FHooks.Progress)
                    FHooks.Progress(i, receipts);
                // An empty optional equals no number, so mode 0 does not get in here. The next
                // report is counted from this receipt, and the totals restart because the report
                // closes the period they cover.
                if (dailyReport == i) {
                    DailyReport();
                    dailyReport = M::NextDailyReport(FSettings, i, FRandom);
                    StartTotals();
                }
                // There is no pause after the last receipt.
                if (const int pause = M::PauseSeconds(FSettings); pause > 0 && i < receipts && FHooks.Pause)
                    FHooks.Pause(pause);
            }
        } catch (...) {
            // The lines printed so far are kept; the run's own failure is
            // what the user must see, so a failing save stays silent here.
            try {
                if (FResults)
                    FResults->Save();
            } catch (...) {
            }
            throw;
        }
        if (FResults)
            FResults->Save();
    }

private:
    void PrintReceipt(const TGeneratedReceipt& receipt)
    {
        FSession.ExecuteChecked(receipt.Open);
        ReadStatuses();
        for (const TGeneratedLine& line : receipt.Lines) {
            FSession.ExecuteChecked(line.Command);
            // Added after the printer has accepted the line, so a refused line reaches neither the
            // totals nor the results file. Rounding at each step keeps small binary errors from
            // building up over a long run. A rate without a slot is left out.
            if (FSettings.CheckCalculation)
                if (const int slot = M::TotalSlot(line.PTU); slot >= 0)
                    FTotals[slot] = Amounts::RoundAmount(FTotals[slot] + line.Amount);
            ReadStatuses();
            if (FResults)
                FResults->AddLine(line.Name, line.PTU, line.Price);
        }
        FSession.ExecuteChecked(receipt.End);
        ReadStatuses();
        if (FSettings.CashInfo)
            ReadCashInfo();
    }

    void ReadStatuses()
    {
        if (FSettings.ENQ)
            FSession.ReadEnqStatus(false);
        if (FSettings.DLE)
            FSession.ReadDleStatus(false);
    }

    QStringList ReadCashInfo()
    {
        const QByteArray answer
            = FSession.SendAndReceive(FCashInfo.Request, FCashInfo.RequestHasCRC, FCashInfo.ResponseHasCRC);
        // The exchange has already taken place by now; without a parser its answer just yields no
        // lines.
        if (!FCashInfo.Parse)
            return {};
        return FCashInfo.Parse(Protocol::Encoding::DecodeFromPrinter(answer, FSession.InputCodePage()));
    }

    void StartTotals()
    {
        if (!FSettings.CheckCalculation)
            return;
        std::fill(std::begin(FTotals), std::end(FTotals), 0.0);
        // One totalizer above half a grosz is enough for a report, and a single report covers them
        // all, hence the return. The run counts on the report bringing the printer back to zero,
        // to match the totals cleared above.
        for (const M::TTotalizer& totalizer : M::Totalizers(ReadCashInfo()))
            if (std::abs(totalizer.Value) > 0.005) {
                DailyReport();
                return;
            }
    }

    void CheckTotals()
    {
        if (!FSettings.CheckCalculation)
            return;
        const QString mismatch = M::TotalsMismatch(M::Totalizers(ReadCashInfo()), FTotals);
        if (mismatch.isEmpty())
            return;
        if (FHooks.Warning)
            FHooks.Warning(Translate("Błąd obliczeniowy:") + mismatch);
        // Both sides go back to zero after a mismatch, otherwise the same difference would be
        // reported again after each later receipt. The schedule of regular daily reports in
        // Execute is not moved by this one.
        DailyReport();
        std::fill(std::begin(FTotals), std::end(FTotals), 0.0);
    }

    void DailyReport()
    {
        FSession.ExecuteChecked(
            Protocol::Commands::Reports::BuildDailyReportCommand(true, 0, FSession.IgnoredParameter(),
                FSession.OptionalCashName(), FSession.OptionalCashierName(), FSession.OutputCodePage(), true));
    }

    TDeviceSession& FSession;
    const TGeneratorDocument& FDocument;
    const TGeneratorSettings& FSettings;
    M::TRandom& FRandom;
    const TGeneratorHooks& FHooks;
    TReadVariant FCashInfo;
    // Indexed by TotalSlot; filled while the calculation check is on.
    double FTotals[M::TotalSlots] = {};
    // Empty unless saving is on and a file name is given, so each use tests it first.
    std::optional<GeneratorFile::TGeneratorResults> FResults;
};

} // namespace

int CashInfoVariant(int protocolChoice)
{
    // Choices 0 and 1 share variant 0, as does any value outside the list.
    switch (protocolChoice) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

TGeneratedReceipt BuildReceipt(
    const TGeneratorDocument& document, const QString& activeLetters, int& row, M::TRandom& random, int codePage)
{
    const TGeneratorSettings& settings = document.Settings;
    TGeneratedReceipt receipt;
    TReceiptOpenParams open;
    open.ProtocolIdx = settings.Pharmacy ? Protocol::Commands::ReceiptOpen::ProtocolPharmacy
                                         : Protocol::Commands::ReceiptOpen::Protocol123;
    open.ReceiptTypeIdx = 0;
    receipt.Open = Protocol::Commands::ReceiptOpen::BuildReceiptOpenCommand(open, codePage);

    // The order of draws is part of the result: line count, then for each line the quantity, the
    // random name if wanted, and the next row. Changing it changes the series a seed gives.
    const int lines = M::LineCount(settings, random);
    for (int j = 1; j <= lines; ++j) {
        // value() returns a blank item for a row outside the table instead of failing.
        const TGeneratorItem item = document.Items.value(row - 1);
        const double quantity = M::Quantity(settings, random);
        TGeneratedLine line;
        line.Amount = M::LineAmount(item.Price, quantity);
        // Sums the amounts already rounded for the lines, so the total sent at the end matches
        // what the lines add up to.
        receipt.Total = Amounts::RoundAmount(receipt.Total + line.Amount);
        if (settings.RandomNames == 1) {
            line.Name = M::RandomName(settings, random);
            line.PTU = M::NamePTU(line.Name, activeLetters);
        } else {
            line.Name = item.Name;
            line.PTU = item.PTU;
        }
        line.Price = item.Price;
        const QString amount = Amounts::FormatAmount(line.Amount);
        if (settings.Pharmacy) {
            line.Command = Protocol::Commands::PharmacyReceiptLine::BuildPharmacyReceiptLineCommand(j, line.Name,
                QuantityText(quantity), line.PTU, line.Price, amount, QStringLiteral("R 100%"), amount, QString(),
                QString(), codePage);
        } else {
            TReceiptLineFields fields;
            fields.Name = line.Name;
            fields.Quantity = QuantityText(quantity);
            fields.PTU = line.PTU;
            fields.Price = line.Price;
            fields.Amount = amount;
            line.Command = Protocol::Commands::ReceiptLine::BuildReceiptLineCommand(
                Protocol::Commands::ReceiptLine::Protocol234, j, false, fields, codePage);
        }
        receipt.Lines << line;
        // Moving on after each line leaves row at the next receipt's first line. With rows 1 to 4
        // named, all rows chosen and three lines per receipt, the first prints 1, 2, 3 and the
        // second 4, 1, 2.
        row = M::NextRow(settings, document.Items, row, random);
    }

    TTransactionEnd1Params end;
    end.CashierCode = QStringLiteral("00A");
    end.Total = Amounts::FormatAmount(receipt.Total);
    // Cash paid equals the total, so no change is due.
    end.Cash = end.Total;
    if (settings.Pharmacy) {
        end.ProtocolIdx = Protocol::Commands::TransactionEnd1::ProtocolPharmacy;
        end.Charge = end.Total;
    } else {
        end.ProtocolIdx = Protocol::Commands::TransactionEnd1::Protocol1234;
        end.DiscountType = 0;
        end.Discount = QStringLiteral("0");
    }
    receipt.End = Protocol::Commands::TransactionEnd1::BuildTransactionEnd1Command(end, codePage);
    return receipt;
}

void Run(TDeviceSession& session, const TGeneratorDocument& document, M::TRandom& random, const TGeneratorHooks& hooks)
{
    TRun(session, document, random, hooks).Execute();
}

} // namespace Documents::GeneratorRun
