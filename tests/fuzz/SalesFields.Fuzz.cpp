/*
 * Feeds one fuzz input to the readers of typed sales values and to the receipt line builders. The
 * whole text is first read as a number, a quantity and a total discount, then cut at "|" into the
 * fields of one line. Results that break a checked rule abort; the calls cast to void only have to
 * return.
 */
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.PharmacyReceiptLine.h"
#include "Protocol.Commands.ReceiptLine.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TransactionEnd1.h"

#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Typed cells and ".lpr" values: quantities, discounts, amounts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    double value = 0;
    // The reader may refuse the text, but a number it accepts has to be finite.
    if (Protocol::Commands::Fields::TryReadNumber(text, value) && !std::isfinite(value))
        std::abort();
    (void)Protocol::Commands::ReceiptLine::IsNegativeQuantity(text);
    int kind = 0;
    QString discount;
    Protocol::Commands::TransactionEnd1::SplitTotalDiscount(text, kind, discount);
    // Kind 0 has to come with an empty discount text, kinds 1 and 2 with a non-empty one.
    if (kind < 0 || kind > 2 || (kind == 0) != discount.isEmpty())
        std::abort();

    // The input cut into the fields of one line, in every variant.
    const QStringList parts = text.split(QLatin1Char('|'));
    TReceiptLineFields fields;
    QString* slots[] = { &fields.Name, &fields.Quantity, &fields.PTU, &fields.Price, &fields.Amount, &fields.Discount,
        &fields.DiscountDescId, &fields.DiscountDesc, &fields.Description, &fields.Code };
    // "a|2|A" sets Name, Quantity and PTU and leaves the other seven fields as constructed; parts
    // after the tenth are dropped here but still reach CountLines.
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(slots)); ++i)
        *slots[i] = parts[i];
    for (int variant = -1; variant <= 5; ++variant)
        (void)Protocol::Commands::ReceiptLine::BuildReceiptLineCommand(variant, 1, variant % 2 == 0, fields, variant);
    if (Protocol::Commands::PharmacyReceiptLine::BuildPharmacyReceiptLineCommand(1, fields.Name, fields.Quantity,
            fields.PTU, fields.Price, fields.Amount, fields.Discount, fields.DiscountDesc, fields.Code,
            fields.Description, 0)
            .isEmpty())
        std::abort();
    (void)Protocol::Commands::Sales::CountLines(parts, 10);
    return 0;
}
