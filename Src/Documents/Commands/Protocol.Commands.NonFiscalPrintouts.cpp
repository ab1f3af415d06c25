/*
 * Builds the packets of a non-fiscal printout and holds the catalogue of printout types with their
 * header texts. A printout becomes a start packet, one packet per numbered line and an end packet,
 * each of them numeric fields closed by "$w" and followed by texts ending in CR. Line attributes
 * exist as separate flags and as a bit word; the word form is used to resolve attributes that
 * exclude each other. Alignment is split between an attribute field and changes to the line's
 * first text, and the two sides share one test so that a line is not centred twice.
 */
#include "Protocol.Commands.NonFiscalPrintouts.h"

#include "Protocol.Encoding.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"

namespace Protocol::Commands::NonFiscalPrintouts {

// Names are shown translated; the header texts are printed by the printer
// and stay as they are. „…" closes with a plain double quote.
constexpr std::array<TPrintoutTypeRow, PrintoutTypeCount> PrintoutTypeRows = { {
    { 2, TRANSLATABLE("Transakcje odłożone"), { "TRANSAKCJE ODŁOŻONE", "POTWIERDZENIE DOKONANIA TRANSAKCJI" } },
    { 3, TRANSLATABLE("Raport funkcji operatora"), { "RAPORT FUNKCJI OPERATORA" } },
    { 4, TRANSLATABLE("Raport kasjera"),
        { "RAPORT KASJERA X", "RAPORT KASJERA Z", "RAPORT KASY X", "RAPORT KASY Z", "OFFLINE KASJERA",
            "ONLINE KASJERA" } },
    { 5, TRANSLATABLE("Raport środków płatności"), { "RAPORT ŚRODKÓW PŁATNOŚCI" } },
    { 6, TRANSLATABLE("Sprzedaż zarejestrowana w kasie"), { "SPRZEDAŻ ZAREJ. W KASIE" } },
    { 7, TRANSLATABLE("Pokwitowanie"), { "POKWITOWANIE" } },
    { 8, TRANSLATABLE("Przedpłata"), { "PRZEDPŁATA" } },
    { 9, TRANSLATABLE("Bon upominkowy"), { "BON UPOMINKOWY" } },
    { 10, TRANSLATABLE("Nota kredytowa"), { "NOTA KREDYTOWA" } },
    { 11, TRANSLATABLE("Nota kredytowa – zwrot"), { "NOTA KREDYTOWA" } },
    { 12, TRANSLATABLE("Kupon rabatowy"), { "KUPON RABATOWY" } },
    { 13, TRANSLATABLE("Płatność za pobraniem"), { "PŁATNOŚĆ „ZA POBRANIEM\"" } },
    { 14, TRANSLATABLE("Przelew bankowy"), { "PRZELEW BANKOWY" } },
    { 15, TRANSLATABLE("Bon upominkowy"), { "POTW. SPRZEDAŻY BONU UPOMINKOWEGO" } },
    { 16, TRANSLATABLE("Rabat dla pracownika"), { "RABAT DLA PRACOWNIKA" } },
    { 17, TRANSLATABLE("Wymiana środków płatności"), { "WYMIANA ŚRODKÓW PŁATNOŚCI" } },
    { 18, TRANSLATABLE("Operacje kasowe"), { "OPERACJE KASOWE" } },
    { 19, TRANSLATABLE("Błędy kasy"), { "BŁĘDY KASY" } },
    { 20, TRANSLATABLE("Cennik"),
        { "CENNIK", "ZMIANY CEN", "STATYSTYKA SPRZEDAŻY", "POTWIERDZENIE DOKONANIA TRANSAKCJI" } },
    { 21, TRANSLATABLE("Wydanie bonu upominkowego"), { "WYDANIE BONU UPOMINKOWEGO" } },
    { 22, TRANSLATABLE("Potwierdzenie transakcji"),
        { "Potwierdzenie zapłaty kartą", "Potwierdzenie zapłaty rachunku", "Pokwitowanie",
            "Pokwitowanie transakcji uznania", "Potwierdzenie unieważnienia", "Potwierdzenie odmowy autoryzacji" } },
    { 23, TRANSLATABLE("Potwierdzenie doładowania"),
        { "Potwierdzenie doładowania numeru GSM", "Potwierdzenie poprawności numeru" } },
    { 24, TRANSLATABLE("Skup walut"), { "Potwierdzenie skupu waluty" } },
    { 25, TRANSLATABLE("Bon rabatowy"), { "BON RABATOWY", "LISTA TOWARÓW" } },
    { 26, TRANSLATABLE("Raport zmianowy"), { "RAPORT ZMIANOWY" } },
    { 27, TRANSLATABLE("Rozliczenie Konta"),
        { "Rozliczenie konta", "Saldo karty upominkowej", "Karta upominkowa", "Potwierdzenie płatności kartą",
            "Wymiana środków płatności", "Saldo karty fiskal", "Potwierdzenie transakcji fiskal" } },
    { 28, TRANSLATABLE("Raport kasy/kasjera"), { "RAPORT KASJERA", "RAPORT SKRÓCONY" } },
    { 29, TRANSLATABLE("Wpłata/wypłata"), { "POKWITOWANIE WPŁATY", "POKWITOWANIE WYPŁATY" } },
    { 30, TRANSLATABLE("Stany liczników"), { "STANY LICZNIKÓW" } },
    { 31, TRANSLATABLE("Raport tankowania"), { "RAPORT TANKOWANIA" } },
    { 32, TRANSLATABLE("Potwierdzenie zapłaty kartą"), { "KARTA KREDYTOWA 0 29 0" } },
    { 33, TRANSLATABLE("Waluta w sejfie"), { "WALUTA W SEJFIE" } },
    { 34, TRANSLATABLE("Raport alarmu paliwa"), { "RAPORT ALARMU PALIWA" } },
    { 35, TRANSLATABLE("Bilet do myjni"), { "BILET DO MYJNI" } },
    { 36, TRANSLATABLE("Raport stanu paliw"), { "STAN ZBIORNIKÓW RAPORT" } },
    { 37, TRANSLATABLE("Raport dostawy paliw"), { "RAPORT DOSTAWY PALIW" } },
    { 38, TRANSLATABLE("Raport zmiany BP partnerclub"), { "BP partnerclub" } },
    { 39, TRANSLATABLE("Potwierdzenie podarunku"), { "BP partnerclub" } },
    { 40, TRANSLATABLE("Potwierdzenie wydania podarunku"), { "BP partnerclub" } },
    { 41, TRANSLATABLE("Potwierdzenie płatności kartą kredytową"), { "Potwierdzenie płatności kartą kredytową" } },
    { 42, TRANSLATABLE("Potwierdzenie doładowania numeru GSM"), { "Potwierdzenie doładowania numeru GSM" } },
    { 43, TRANSLATABLE("Potwierdzenie doładowania"),
        { "Potwierdzenie doładowania", "Polecenie doładowania", "Potwierdzenie anulowania doładowania" } },
    { 44, TRANSLATABLE("Potwierdzenie zapłaty"), { "Potwierdzenie zapłaty", "Potwierdzenie anulowania zapłaty" } },
    { 45, TRANSLATABLE("Kupon rabatowy"), { "Kupon rabatowy" } },
    { 46, TRANSLATABLE("Potwierdzenie transakcji"),
        { "POTWIERDZENIE TRANSAKCJI", "POTWIERDZENIE PRE-AUTORYZACJI", "POTWIERDZENIE UNIEWAŻNIENIA",
            "POTWIERDZENIE ODMOWY AUTORYZACJI" } },
    { 47, TRANSLATABLE("Transaction"),
        { "TRANSACTION CONFIRMATION", "PRE-AUTHORIZATION CONFIRMATION", "CANCELLATION CONFIRMATION",
            "DECLINATION CONFIRMATION" } },
    { 100, TRANSLATABLE("Transakcja elektroniczna"), {} },
    { 102, TRANSLATABLE("Potwierdzenie sprzedaży prepaid"),
        { "POTWIERDZENIE SPRZEDAŻY TELEKODU", "ANULOWANIE SPRZEDAŻY TELEKODU", "POTWIERDZENIE SPRZEDAŻY PREPAID",
            "ANULOWANIE SPRZEDAŻY PREPAID" } },
    { 103, TRANSLATABLE("Potwierdzenie płatności za rachunek"),
        { "POTWIERDZENIE PŁATNOŚCI ZA RACHUNEK", "ANULOWANIE PŁATNOŚCI ZA RACHUNEK" } },
    { 104, TRANSLATABLE("Transakcja lojalnościowa"),
        { "PRZYZNANIE PUNKTÓW", "ANULOWANIE PUNKTÓW", "WYDANIE NAGRODY", "ANULOWANIE WYDANIA NAGRODY", "STAN PUNKTÓW",
            "KOREKTA", "UNIEWAŻNIENIE", "KUMULACJA", "NAGRODA", "SPRAWDZENIE" } },
    { 105, TRANSLATABLE("Parametry schematu lojalności / karty klienta"),
        { "PARAMETRY SCHEMATU LOJALNOŚCI", "PARAMETRY KARTY KLIENTA", "PARAMETRY REJESTRACJI KLIENTA" } },
    { 106, TRANSLATABLE("Wydanie nagrody"), { "RAPORT TRANSAKCJI LOJALNOŚCI" } },
    { 107, TRANSLATABLE("Raport opłat notarialnych"), { "RAPORT OPŁAT NOTARIALNYCH" } },
    { 108, TRANSLATABLE("Pokwitowanie zapłaty kartą"),
        { "POTWIERDZENIE TRANSAKCJI", "POTWIERDZENIE PRE-AUTORYZACJI", "POTWIERDZENIE UNIEWAŻNIENIA",
            "POTWIERDZENIE ODMOWY AUTORYZACJI" } },
    { 109, TRANSLATABLE("Pokwitowanie DCC"),
        { "TRANSACTION CONFIRMATION", "PRE-AUTHORIZATION CONFIRMATION", "CANCELLATION CONFIRMATION",
            "DECLINATION CONFIRMATION" } },
    { 110, TRANSLATABLE("Operacje zamknięcia otwarcia szuflady"),
        { "OTWARCIE KASY", "ZAMKNIĘCIE KASY", "PRZERWA", "KONIEC PRZERWY", "PRZELEW", "SPRAWDZENIE KASY", "STAN KASY",
            "WPŁATA DO KASY" } },
    { 111, TRANSLATABLE("Zapłata rachunku"), { "Potwierdzenie zapłaty", "Potwierdzenie anulowania zapłaty" } },
    { 112, TRANSLATABLE("Kupon rabatowy"), { "KUPON RABATOWY" } },
    { 120, TRANSLATABLE("Przyznanie punktów"),
        { "", "Przyznanie punktów „VITAY\"", "System lojalnościowy „VITAY\"", "Wydanie nagrody „VITAY\"",
            "Zamówienie nagrody „VITAY\"", "Wydanie zam. Nagrody „VITAY\"", "Stan konta „VITAY\"" } },
    { 121, TRANSLATABLE("Program flota"),
        { "", "Program FLOTA", "Sprzedaż na kartę DKV", "KARTA OPEN DRIVE", "KARTA WOG", "KARTA TANK BANK TYP 2" } },
    { 122, TRANSLATABLE("Raport wysyłki"),
        { "", "RAPORT WYSYŁKI", "ROZLICZENIA DOBOWE TRANSAKCJI PŁATNICZYCH", "RAPORT WYSYŁKI ONLINE",
            "RAPORT WYSYŁKI VITAY", "KURSY DCC", "FLX DIAGNOSTYKA", "FLO DIAGNOSTYKA", "VITAY DIAGNOSTYKA",
            "RAPORT RAZEM", "RAPORT DCC", "PARAMETRY APLIKACJI", "RAPORT DNIA" } },
    { 123, TRANSLATABLE("Przekazanie utargu wypłata z kasy"), { "Przekazanie utargu wypłata z kasy" } },
    { 170, TRANSLATABLE("Pokwitowanie zwrotu"), { "POKWITOWANIE ZWROTU", "" } },
    { 180, TRANSLATABLE("Potwierdzenie wydania karty podarunkowej"),
        { "POTWIERDZENIE WYDANIA KARTY PODARUNKOWEJ", "POTWIERDZENIE WYDANIA KARTY RABATOWEJ",
            "POTWIERDZENIE WYDANIA KARTY SPECJALNEJ", "POTWIERDZENIE WYDANIA KARTY OKAZJONALNEJ",
            "POTWIERDZENIE WYDANIA TOWARU – REKLAMACJA", "POTWIERDZ. PRZYJĘCIA KARTY PODARUNKOWEJ",
            "POTWIERDZ. PRZYJĘCIA KARTY RABATOWEJ", "POTWIERDZ. PRZYJĘCIA KARTY SPECJALNEJ",
            "POTWIERDZ. PRZYJĘCIA KARTY OKAZJONALNEJ", "POTWIERDZ. PRZYJĘCIA TOWARU – REKLAMACJA",
            "POTWIERDZENIE WYMIANY KARTY PODARUNKOWEJ", "POTWIERDZENIE WYMIANY KARTY RABATOWEJ",
            "POTWIERDZENIE WYMIANY KARTY SPECJALNEJ", "POTWIERDZENIE WYMIANY KARTY OKAZJONALNEJ",
            "POTWIERDZENIE WYMIANY TOWARU" } },
    { 190, TRANSLATABLE("Leśnik"), {} },
    { 195, TRANSLATABLE("R*E*K*L*A*M*A"), {} },
    { 200, TRANSLATABLE("WYDRUK NIEFISKALNY"), { "WYDRUK NIEFISKALNY", "" } },
} };

namespace {

// Ends each text after "$w". An empty text still sends its CR, which keeps the texts after it in
// their places.
constexpr char CR = '\r';
constexpr char16_t Escape = 0x1B;

// Indexes of the attribute word, by name.
enum TAttributeIndex
{
    // The order is shared with Fields and ConflictMasks, which are indexed by these values; an
    // attribute inserted in one place alone shifts the meaning of the bits after it.
    aiLarge,
    aiBold,
    aiFont2,
    aiCenter,
    aiDoubleHeight,
    aiDoubleWidth,
    aiInverse,
    aiQuadHeight,
    aiQuadWidth,
    aiSmall,
    aiRight,
};

// The result has to fit 16 bits, so indexes up to 15 are usable.
constexpr quint16 Bit(int index)
{
    return quint16(1u << index);
}

// Exclusion sets by attribute index.
constexpr std::array<quint16, AttributeCount> ConflictMasks = {
    Bit(aiBold) | Bit(aiSmall), // Large
    Bit(aiLarge) | Bit(aiSmall), // Bold
    Bit(aiSmall), // Font2
    Bit(aiRight), // Center
    Bit(aiQuadHeight), // DoubleHeight
    Bit(aiQuadWidth), // DoubleWidth
    0, // Inverse
    Bit(aiDoubleHeight), // QuadHeight
    Bit(aiDoubleWidth), // QuadWidth
    Bit(aiLarge) | Bit(aiBold) | Bit(aiFont2), // Small
    Bit(aiCenter), // Right
};

// The order in which normalisation lets an attribute clear its exclusions.
constexpr std::array<int, AttributeCount> NormalizeOrder = {
    aiSmall,
    aiBold,
    aiLarge,
    aiFont2,
    aiQuadHeight,
    aiDoubleHeight,
    aiQuadWidth,
    aiDoubleWidth,
    aiCenter,
    aiRight,
    aiInverse,
};

// Maps bit positions to members, so that both conversions between flags and word can loop over one
// table and stay each other's inverse.
std::array<bool TNonFiscalLineAttrs::*, AttributeCount> Fields()
{
    return { &TNonFiscalLineAttrs::Large, &TNonFiscalLineAttrs::Bold, &TNonFiscalLineAttrs::Font2,
        &TNonFiscalLineAttrs::Center, &TNonFiscalLineAttrs::DoubleHeight, &TNonFiscalLineAttrs::DoubleWidth,
        &TNonFiscalLineAttrs::Inverse, &TNonFiscalLineAttrs::QuadHeight, &TNonFiscalLineAttrs::QuadWidth,
        &TNonFiscalLineAttrs::Small, &TNonFiscalLineAttrs::Right };
}

// Used for ids, the transaction id and the footer texts, where a typed "<ESC>" stays plain text;
// line arguments go through EncodedArgument instead.
QByteArray Encoded(const QString& text, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

// Converted first, then read in the readable notation (each byte as the
// character of its value), so that a typed "<ESC>" or "<#$1B>" becomes the
// byte itself.
QByteArray EncodedArgument(const QString& text, int codePage)
{
    return Protocol::SequenceCodec::DecodeSequence(QString::fromLatin1(Encoded(text, codePage)));
}

// The transaction id is appended under the same flag that OptionsField writes as its second field,
// so the announced and the sent text cannot differ.
QByteArray StartPacket(const TNonFiscalPrintout& printout, int codePage)
{
    QByteArray packet = "0;" + Encoded(printout.PrintoutId, codePage) + ';' + Encoded(printout.HeaderId, codePage) + ';'
        + OptionsField(printout) + "$w";
    if (printout.UseTransactionId)
        packet += Encoded(printout.TransactionId, codePage) + CR;
    return packet;
}

// Sends the line number with its attributes, then the arguments. Only the first argument is
// aligned, and that happens before encoding, so the padding is counted in characters of the text
// and not in encoded bytes.
QByteArray LinePacket(const TNonFiscalPrintout& printout, const TNonFiscalLine& line, int codePage, int lineWidth)
{
    QByteArray packet = Encoded(printout.PrintoutId, codePage) + ';' + Encoded(line.Number, codePage)
        + LineAttributesField(line.Attrs) + "$w";
    // Trailing empty arguments are dropped and inner ones kept: "A", "", "B", "" is sent as A CR
    // CR B CR. If all are empty, last ends at -1 and the packet stops after "$w".
    qsizetype last = line.Args.size() - 1;
    while (last >= 0 && line.Args[last].isEmpty())
        --last;
    for (qsizetype j = 0; j <= last; ++j) {
        QString argument = line.Args[j];
        if (j == 0) {
            // Right alignment is tested first and wins should both flags be set. Ordinary centring
            // leaves the text alone, as LineAttributesField announces it.
            if (line.Attrs.Right)
                argument = AlignFirstArgumentRight(argument, line.Attrs, lineWidth);
            else if (NeedsSpaceCentering(line.Attrs))
                argument = CenterWithSpaces(argument, line.Attrs, lineWidth);
        }
        packet += EncodedArgument(argument, codePage) + CR;
    }
    return packet;
}

// Announces how many texts follow and then sends exactly those: the system number if there is one,
// then the additional lines. With all of them empty, a footer with id 255 is just "1;255;0;0$w".
QByteArray EndPacket(const TNonFiscalPrintout& printout, int codePage)
{
    // The count is the position of the last filled line, not the number of filled ones. If only
    // the third is filled, the count is 3 and the first two go out as empty texts, so the third
    // keeps its place.
    int additionalCount = 0;
    if (!printout.AdditionalLine3.isEmpty())
        additionalCount = 3;
    else if (!printout.AdditionalLine2.isEmpty())
        additionalCount = 2;
    else if (!printout.AdditionalLine1.isEmpty())
        additionalCount = 1;
    const bool hasSystemNumber = !printout.SystemNumber.isEmpty();
    // A footer sent on its own uses the id 255 in place of the printout's id.
    QByteArray packet = "1;" + (printout.IndependentFooter ? QByteArray("255") : Encoded(printout.PrintoutId, codePage))
        + ';' + (hasSystemNumber ? '1' : '0') + ';' + QByteArray::number(additionalCount) + "$w";
    if (hasSystemNumber)
        packet += Encoded(printout.SystemNumber, codePage) + CR;
    const QString* additional[] = { &printout.AdditionalLine1, &printout.AdditionalLine2, &printout.AdditionalLine3 };
    for (int i = 0; i < additionalCount; ++i)
        packet += Encoded(*additional[i], codePage) + CR;
    return packet;
}

} // namespace

// Keeps the order start, lines, end. An empty list is possible, when no part is selected or no
// line has a number.
QList<QByteArray> BuildNonFiscalPackets(const TNonFiscalPrintout& printout, int codePage, int lineWidth)
{
    QList<QByteArray> packets;
    // An independent footer suppresses the header and the lines even when their send flags are
    // set.
    if (!printout.IndependentFooter) {
        if (printout.SendHeader)
            packets << StartPacket(printout, codePage);
        // A line without a number is skipped, whatever its arguments hold.
        if (printout.SendLines)
            for (const TNonFiscalLine& line : printout.Lines)
                if (!line.Number.isEmpty())
                    packets << LinePacket(printout, line, codePage, lineWidth);
    }
    if (printout.SendFooter)
        packets << EndPacket(printout, codePage);
    return packets;
}

// Gives three of the start packet's fields: the option bits, the transaction id flag and the
// protocol index. A margin without header, with a transaction id and protocol index 0, gives
// "5;1;0".
QByteArray OptionsField(const TNonFiscalPrintout& printout)
{
    const int options = (printout.OptionMargin ? 1 : 0) + (printout.OptionCopyOnly ? 2 : 0)
        + (printout.OptionNoHeader ? 4 : 0) + (printout.OptionNoStripes ? 8 : 0);
    return QByteArray::number(options) + ';' + (printout.UseTransactionId ? '1' : '0') + ';'
        + QByteArray::number(printout.ProtocolIndex);
}

// Returns text that starts with ";" or is empty, so it can follow the line number directly. Large
// alone gives ";1", bold alone ";0;0;0;0;1", and no attributes give nothing. Right has no field
// here; AlignFirstArgumentRight puts it into the text.
QByteArray LineAttributesField(const TNonFiscalLineAttrs& attrs)
{
    // A bit sum: bold with double width gives 1 + 4 = 5. Inverse counts here as 8 and also has a
    // field of its own below, so inverse alone gives ";0;1;0;0;8".
    const int size = (attrs.Bold ? 1 : 0) + (attrs.DoubleHeight ? 2 : 0) + (attrs.DoubleWidth ? 4 : 0)
        + (attrs.Inverse ? 8 : 0) + (attrs.QuadHeight ? 16 : 0) + (attrs.QuadWidth ? 32 : 0);
    // The position in the array is the position in the packet. The third field holds one font
    // choice, where small (2) wins over Font2 (1). The centring field stays 0 when LinePacket pads
    // with spaces, since otherwise both would shift the text.
    const int fields[] = {
        attrs.Large ? 1 : 0,
        attrs.Inverse ? 1 : 0,
        attrs.Small ? 2 : (attrs.Font2 ? 1 : 0),
        attrs.Center && !NeedsSpaceCentering(attrs) ? 1 : 0,
        size,
    };
    // Cuts trailing zeros only; a zero before a set field has to stay to hold its position.
    int count = int(std::size(fields));
    while (count > 0 && fields[count - 1] == 0)
        --count;
    QByteArray field;
    for (int i = 0; i < count; ++i)
        field += ';' + QByteArray::number(fields[i]);
    return field;
}

// Packs the flags with bit i for attribute index i: bold (1) and centre (3) give 2 + 8 = 10.
// Conflicting flags are kept as they are.
quint16 AttributesToWord(const TNonFiscalLineAttrs& attrs)
{
    quint16 word = 0;
    const auto fields = Fields();
    for (int i = 0; i < AttributeCount; ++i)
        if (attrs.*fields[i])
            word |= Bit(i);
    return word;
}

// Sets every listed flag from its bit; bits beyond the known attributes are ignored.
TNonFiscalLineAttrs AttributesFromWord(quint16 word)
{
    TNonFiscalLineAttrs attrs;
    const auto fields = Fields();
    for (int i = 0; i < AttributeCount; ++i)
        attrs.*fields[i] = (word & Bit(i)) != 0;
    return attrs;
}

// An index outside the table has no exclusions and gives 0, so the caller needs no range check.
quint16 ConflictMask(int index)
{
    return index >= 0 && index < AttributeCount ? ConflictMasks[index] : 0;
}

// Lets the earlier attribute in NormalizeOrder win each conflict, so small beats bold, bold beats
// large, quad sizes beat double ones and centre beats right.
TNonFiscalLineAttrs NormalizeAttributes(const TNonFiscalLineAttrs& attrs)
{
    quint16 word = AttributesToWord(attrs);
    // Tests the word as already reduced, so an attribute cleared earlier cannot clear others in
    // turn. Bold with large starts as 3; bold clears the large bit and leaves 2, and large is then
    // skipped.
    for (const int index : NormalizeOrder)
        if (word & Bit(index))
            word &= quint16(~ConflictMasks[index]);
    return AttributesFromWord(word);
}

// True for centred text that is widened and also large or bold. LineAttributesField and LinePacket
// both ask here, which keeps the centring field and the padding from being used together.
bool NeedsSpaceCentering(const TNonFiscalLineAttrs& attrs)
{
    return attrs.Center && (attrs.QuadWidth || attrs.DoubleWidth) && (attrs.Large || attrs.Bold);
}

// Counts the characters that fit once each is printed wider: 48 becomes 24 with bold and 6 with
// quad width added. Integer division rounds down, so 42 gives 21 and then 5.
int EffectiveLineWidth(const TNonFiscalLineAttrs& attrs, int lineWidth)
{
    int width = lineWidth;
    if (attrs.Large || attrs.Bold)
        width /= 2;
    // Quad width takes precedence if both widths are set, so their divisors are not combined.
    if (attrs.QuadWidth)
        width /= 4;
    else if (attrs.DoubleWidth)
        width /= 2;
    return width;
}

// Pads on the left only. For a width of 40, bold and double width leave 10 places, so "ABCD" gets
// 3 spaces; "ABCDE" gets 2, the odd place staying on the right.
QString CenterWithSpaces(const QString& text, const TNonFiscalLineAttrs& attrs, int lineWidth)
{
    const qsizetype padding = (EffectiveLineWidth(attrs, lineWidth) - text.size()) / 2;
    // Text as wide as the line or wider has no positive padding and is returned whole, not cut.
    return padding > 0 ? QString(padding, QLatin1Char(' ')) + text : text;
}

// Uses spaces for quad width combined with bold or large, and the ESC ">" prefix in the other
// cases.
QString AlignFirstArgumentRight(const QString& text, const TNonFiscalLineAttrs& attrs, int lineWidth)
{
    if (attrs.QuadWidth && (attrs.Bold || attrs.Large)) {
        // The same width that EffectiveLineWidth gives here, as 2 x 4 = 8: a line of 40 holds 5
        // characters, so "AB" gets 3 spaces in front. Longer text stays as it is.
        const qsizetype wanted = lineWidth / 8;
        return text.size() < wanted ? QString(wanted - text.size(), QLatin1Char(' ')) + text : text;
    }
    return QString(QChar(Escape)) + QLatin1Char('>') + text;
}

// Builds a fresh list on each call, in table order. The ids have gaps (47 is followed by 100), so
// a position in the list is not an id; names repeat too, as with 9 and 15, so only the id tells
// types apart. Names are returned untranslated.
QList<TNonFiscalPrintoutType> PrintoutTypes()
{
    QList<TNonFiscalPrintoutType> list;
    list.reserve(PrintoutTypeCount);
    for (const TPrintoutTypeRow& row : PrintoutTypeRows) {
        QStringList headers;
        for (const char* header : row.Headers) {
            // Unfilled places of the fixed-size header array are null and end the list. An empty
            // string is not null and stays as a header, so the entries after it, as in type 120,
            // keep their index. Types such as 190 get an empty list.
            if (!header)
                break;
            headers << QString::fromUtf8(header);
        }
        AddPrintoutType(list, row.Id, QString::fromUtf8(row.Name), headers);
    }
    return list;
}

// Appends without looking for an id already present, so keeping ids unique is up to the caller.
void AddPrintoutType(QList<TNonFiscalPrintoutType>& list, qint32 id, const QString& name, const QStringList& headers)
{
    list.append(TNonFiscalPrintoutType { id, name, headers });
}

} // namespace Protocol::Commands::NonFiscalPrintouts
