/*
 * Builds the invoice, payment, deposit and transaction end commands from one fuzz input. The text
 * cut at "|" supplies names, amounts and lines, and the first byte, which is also part of that
 * text, supplies the numbers and flags. The same parts are reused in several commands, so a short
 * input still reaches every builder. Only a few results are checked; elsewhere returning is
 * enough.
 */
#include "Protocol.Commands.Advance.h"
#include "Protocol.Commands.Deposits.h"
#include "Protocol.Commands.InvoiceOpen.h"
#include "Protocol.Commands.InvoiceOptions.h"
#include "Protocol.Commands.InvoiceVerification.h"
#include "Protocol.Commands.PaymentForms.h"
#include "Protocol.Commands.TransactionEnd2.h"
#include "Protocol.Commands.TransactionEnd3.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Typed amounts, names and lines of the invoice, payment and deposit steps,
// and the amounts the fiscal-part end sums.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList parts = text.split(QLatin1Char('|'));
    // value() gives an empty string for an index past the end, so an input with few parts needs no
    // size check.
    const auto part = [&](qsizetype i) { return parts.value(i); };
    // Ranges from -64 to 191, so indexes, dates and line numbers are also tried below zero.
    const int number = size > 0 ? int(data[0]) - 64 : 0;

    TInvoiceOpenParams open;
    open.InvoiceTypeIdx = number;
    open.Number = part(0);
    open.AdditionalCopyCount = part(1);
    open.UsePaymentDate = number % 2 == 0;
    // The first byte 0 gives -64032 and 255 gives 191095.5.
    open.PaymentDate = number * 1000.5;
    open.AdditionalLines = parts;
    if (Protocol::Commands::InvoiceOpen::BuildInvoiceOpenCommand(open, 0).isEmpty())
        std::abort();

    TTransactionEnd2Params end2;
    // The remainder keeps the sign, so this runs from -2 to 2: the first byte 0 gives -64 % 3 =
    // -1.
    end2.ProtocolIdx = number % 3;
    end2.UseLines = true;
    end2.Lines = parts;
    end2.Cash2 = part(2);
    end2.UseVoucher = number % 5 == 0;
    end2.Total = part(3);
    (void)Protocol::Commands::TransactionEnd2::BuildTransactionEnd2Command(end2, 1);

    TInvoiceOptionsParams options;
    options.Protocol = number % 2;
    options.Paid = part(4);
    options.PaymentDateAndForm = true;
    options.PaymentDate = part(5);
    (void)Protocol::Commands::InvoiceOptions::BuildInvoiceOptionsCommand(options, 3);

    TPaymentFormRow row { part(0), part(1), part(2), part(3), part(4), number % 2 == 0, number % 3 == 0 };
    for (int kind = 0; kind <= 2; ++kind)
        (void)Protocol::Commands::PaymentForms::BuildPaymentFormRowCommand(false, true, kind, number, row, 0);
    (void)Protocol::Commands::PaymentForms::IsCoveredByAccept(number % 4, number);

    TTransactionEnd3Params end3;
    end3.UseCash = true;
    end3.Cash = part(0);
    end3.UseFooterLines = true;
    end3.FooterLines = parts;
    // Splitting gives at least one part even for empty input, so both lists hold an entry before
    // the reduction below.
    for (const QString& amount : parts) {
        end3.Payments << TTransactionEnd3Payment { number, amount, amount };
        end3.DepositsIn << TTransactionEnd3Deposit { amount, amount, amount };
    }
    (void)Protocol::Commands::TransactionEnd3::BuildTransactionEnd3Command(end3, 0);
    const QList<QByteArray> payments = Protocol::Commands::TransactionEnd3::BuildPaymentFormCommands(end3, 0);
    // Each payment needs at least one command; more are allowed. This has to run before the
    // reduction, which empties Payments.
    if (payments.size() < end3.Payments.size())
        std::abort();
    Protocol::Commands::TransactionEnd3::ReduceToFiscalPartEnd(end3);
    // The reduction changes end3 in place: however many deposits went in, one is left, and Cash no
    // longer holds a decimal comma, even if the typed text did.
    if (!end3.Payments.isEmpty() || end3.DepositsIn.size() != 1 || end3.Cash.contains(QLatin1Char(',')))
        std::abort();

    for (const QString& amount : parts)
        (void)Protocol::Commands::Deposits::BuildDepositCommand(number % 2 == 0, amount, part(1), part(2), 0);
    (void)Protocol::Commands::Advance::BuildAdvanceCommand(number, part(0), part(1), part(2), part(3), 0);
    TInvoiceCheckEndParams end;
    end.DateTime = number * 12345.678;
    end.Code = part(0);
    (void)Protocol::Commands::InvoiceVerification::BuildInvoiceCheckEndCommand(end, 0);
    (void)Protocol::Commands::InvoiceVerification::BuildInvoiceCheckItemCommand(part(0), part(1), 0);
    return 0;
}
