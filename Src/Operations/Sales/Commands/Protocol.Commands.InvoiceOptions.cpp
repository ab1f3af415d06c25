/*
 * Builds the command with the options of the invoice being printed. OptionMasks packs the checked
 * options into three numbers with the help of the PrintOptions table, and the command builder puts
 * these among its other numbers before the texts. Any Protocol value other than Protocol2017 gives
 * the standard layout.
 */
#include "Protocol.Commands.InvoiceOptions.h"

#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QStringList>

namespace Protocol::Commands::InvoiceOptions {

// A row's index is also the index of its flag in TInvoiceOptionsParams::PrintOptions, so moving a
// row changes which flag sets which bit. No two rows share both mask and bit.
const std::array<TPrintOption, PrintOptionCount> PrintOptions = { {
    { TRANSLATABLE("Pomiń opis słowny kwoty do zapłaty"), 1, 0 },
    { TRANSLATABLE("Pomiń blok kwot brutto w rozliczeniu podatku"), 1, 1 },
    { TRANSLATABLE("Pogrubiona etykieta Nabywca"), 1, 2 },
    { TRANSLATABLE("Pogrubiona etykieta Sprzedawca"), 1, 3 },
    { TRANSLATABLE("Pogrubiony nr NIP nabywcy"), 1, 4 },
    { TRANSLATABLE("Pogrubiony nr NIP sprzedawcy"), 1, 5 },
    { TRANSLATABLE("Drukuj etykietę opis/symbol w nagłówku faktury"), 2, 0 },
    { TRANSLATABLE("Drukuj numer pozycji w pozycji faktury"), 2, 1 },
    { TRANSLATABLE("Etykieta Suma przed blokiem rozliczenia podatków"), 2, 2 },
    { TRANSLATABLE("Drukuj ilości groszy w postaci słownej"), 2, 3 },
    { TRANSLATABLE("Nie drukuj daty sprzedaży równej dacie wystawienia"), 2, 4 },
    { TRANSLATABLE("Nie drukuj danych sprzedawcy w nagłówku"), 2, 5 },
    { TRANSLATABLE("Nie drukuj opisów do pozycji"), 2, 6 },
    { TRANSLATABLE("Włączona obsługa płatności"), 2, 7 },
    { TRANSLATABLE("Nie drukuj danych odbiorcy"), 3, 0 },
    { TRANSLATABLE("Drukuj napis Zapłacono gotówką"), 3, 1 },
    { TRANSLATABLE("Pomiń etykietę Sprzedawca:"), 3, 2 },
    { TRANSLATABLE("Pomiń etykietę ORYGINAŁ"), 3, 3 },
    { TRANSLATABLE("Etykieta FAKTURA VAT"), 3, 4 },
} };

std::array<int, 3> OptionMasks(const std::array<bool, PrintOptionCount>& options)
{
    std::array<int, 3> masks {};
    // Mask counts from 1 and the array from 0. With options 6 and 8 checked, bits 0 and 2 of mask
    // 2 are set, so masks[1] is 1 + 4 = 5.
    for (int i = 0; i < PrintOptionCount; ++i)
        if (options[i])
            masks[PrintOptions[i].Mask - 1] |= 1 << PrintOptions[i].Bit;
    return masks;
}

QByteArray BuildInvoiceOptionsCommand(const TInvoiceOptionsParams& params, int codePage)
{
    const std::array<int, 3> masks = OptionMasks(params.PrintOptions);
    // The position gives each number its meaning: the third mask comes after the identifier type,
    // apart from the first two. SaleDate brings its own ";" and so fills three places. Paid sets a
    // flag here and is sent again as text below.
    QStringList numbers {
        params.AdditionalCopyCount,
        QString::number(params.BuyerOptions),
        QString::number(params.SellerOptions),
        params.Paid.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"),
        params.SaleDate,
        QString::number(masks[0]),
        QString::number(masks[1]),
        QString::number(params.IdentifierType),
        QString::number(masks[2]),
    };
    const bool is2017 = params.Protocol == Protocol2017;
    // The 2017 layout is longer in two places, this number before "@c" and two texts at the very
    // end; both depend on is2017.
    if (is2017)
        numbers << QString::number(params.PurchaserLabelOptions);
    const QChar cr(u'\r');
    QString text = numbers.join(QLatin1Char(';')) + QLatin1String("@c");
    // The flag holds back only the date. The CR after it and PaymentForm are sent either way.
    if (params.PaymentDateAndForm)
        text += params.PaymentDate;
    text += cr;
    for (const QString* field :
        { &params.PaymentForm, &params.Customer, &params.Seller, &params.Paid, &params.SystemNumber })
        text += *field + cr;
    if (is2017)
        text += params.AdditionalInfo + cr + params.Buyer + cr;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::InvoiceOptions
