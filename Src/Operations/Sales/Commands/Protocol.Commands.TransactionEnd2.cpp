/*
 * Assembles the "$x" payload: the numeric parameters, the cashier, the footer lines, the names of
 * the payment forms and then the amounts. Names and amounts are written for unused forms too, so
 * each keeps its position, and the flags in the parameters tell which forms are used. The variant
 * changes only the number of footer lines and whether a tail of currencies follows.
 */
#include "Protocol.Commands.TransactionEnd2.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::TransactionEnd2 {

namespace {

using Sales::AmountField;
using Sales::Flag;

// Each item stands when its own form or a later one is used, so that the
// printer finds every currency at its position.
QString MacedonianTail(const TTransactionEnd2Params& params)
{
    const QChar cr(u'\r');
    const bool voucher = params.UseVoucher;
    // The flags spread from later forms to earlier ones: a voucher alone also turns on cheque and
    // card, so the tail has all four items, with empty ones among them.
    const bool cheque = params.UseCheque || voucher;
    const bool card = params.UseCard || cheque;
    QString tail;
    // Cash2 without any later form gives a tail of this one item.
    if (!params.Cash2.isEmpty() || card)
        tail += AmountField(params.Cash2);
    if (card)
        tail += params.CardCurrency + cr;
    if (cheque)
        tail += params.ChequeCurrency + cr;
    if (voucher)
        tail += params.VoucherCurrency + cr;
    return tail;
}

} // namespace

QByteArray BuildTransactionEnd2Command(const TTransactionEnd2Params& params, int codePage)
{
    const QStringList footer = params.UseLines ? params.Lines : QStringList();
    const qsizetype count = params.ProtocolIdx == ProtocolFiveLines ? FixedFooterLines : footer.size();
    const QStringList numbers {
        QString::number(count),
        QString::number(params.EndType),
        Flag(params.ShortEnd),
        QString::number(params.DiscountType),
        Flag(params.UseCash),
        Flag(params.UseCard),
        Flag(params.UseCheque),
        Flag(params.UseVoucher),
        Flag(params.UseDepositsIn),
        Flag(params.UseDepositsOut),
        Flag(params.UseChange),
    };
    const QChar cr(u'\r');
    QString text = numbers.join(QLatin1Char(';')) + QLatin1String("$x") + params.Cashier + cr;
    // value() yields an empty string past the end of the list, where at() must not be called. In
    // variant 0 two lines are thus followed by three bare CRs, and a sixth line is dropped.
    for (qsizetype i = 0; i < count; ++i)
        text += footer.value(i) + cr;
    text += params.CardName + cr + params.ChequeName + cr + params.VoucherName + cr;
    for (const QString* amount : { &params.Total, &params.Discount, &params.Cash, &params.Card, &params.Cheque,
             &params.Voucher, &params.DepositsIn, &params.DepositsOut, &params.Change })
        text += AmountField(*amount);
    if (params.ProtocolIdx == ProtocolMacedonian)
        text += MacedonianTail(params);
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::TransactionEnd2
