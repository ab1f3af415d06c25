/*
 * Builds the fiscalization command for the chosen protocol and checks the texts that go into it.
 * Two protocols send just tax numbers ended by "/", the two online ones a record of CR-ended
 * fields. Since fields are found by their position, FieldWithControlCharacter is meant to run
 * before BuildFiscalizationCommand, which does no checking itself. The answer parser likewise
 * counts CR-ended fields.
 */
#include "Protocol.Commands.Fiscalization.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.PrintTextMarkup.h"

#include <QStringList>

#include <array>

namespace Protocol::Commands::Fiscalization {

namespace {

using Protocol::Encoding::EncodeForPrinter;

constexpr QChar CapitalLWithStroke = QChar(0x0141);

bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Tells whether the character after CodeEscape forms a known code; the escape itself is tested by
// the caller.
bool IsMarkupCode(QChar c)
{
    using namespace Protocol::PrintTextMarkup;
    return c == CodeBold || c == CodeCenter || c == CodeRight;
}

// The first "Ł" as its UTF-8 bytes, which older devices expect; every other
// character in the code page.
QByteArray PatchedIdentifier(const QString& identifier, int codePage)
{
    // Cut around the letter, so its two raw bytes bypass the code page conversion. A second such
    // letter lies in the remainder and is converted normally.
    const qsizetype at = identifier.indexOf(CapitalLWithStroke);
    if (at < 0)
        return EncodeForPrinter(identifier, codePage);
    return EncodeForPrinter(identifier.left(at), codePage) + QByteArrayLiteral("\xC5\x81")
        + EncodeForPrinter(identifier.mid(at + 1), codePage);
}

QByteArray Field(const QString& text, int codePage)
{
    return EncodeForPrinter(text, codePage) + '\r';
}

QByteArray FiscalizationRecord(const TFiscalizationParams& params, int codePage)
{
    // Ticket machines go as category 10 under ProtocolOnlineFirst alone; after a memory change the
    // index is sent unchanged.
    const int category = params.ProtocolIdx == ProtocolOnlineFirst && params.DeviceCategoryIdx == TicketMachineCategory
        ? 10
        : params.DeviceCategoryIdx;
    QByteArray record = QByteArray::number(params.ModeIdx) + ';' + QByteArray::number(category) + ';'
        + QByteArray::number(params.UseTypeIdx) + ';' + QByteArray::number(params.OwnershipTypeIdx) + ';'
        + QByteArray::number(params.NumberingTypeIdx) + "@f";
    record += Field(Fields::Trim(params.NIP1), codePage);
    record += Field(params.TaxOfficeCode, codePage);
    record += Field(params.TaxOfficeText, codePage);
    record += Field(params.ServicePointText, codePage);
    // Name and surname share one field, so the space is sent even when either is empty.
    record += Field(params.ServicemanName + QLatin1Char(' ') + params.ServicemanSurname, codePage);
    record += (params.ApplyIdentifierPatch ? PatchedIdentifier(params.ServicemanIdentifierNumber, codePage)
                                           : EncodeForPrinter(params.ServicemanIdentifierNumber, codePage))
        + '\r';
    // Under the other online protocol the field is sent empty rather than left out, which keeps
    // the taxpayer ID after it in its place.
    record += Field(params.ProtocolIdx == ProtocolOnlineAfterMemoryChange ? params.FileNumber : QString(), codePage);
    record += Field(params.ServicePointTaxPayerID, codePage);
    return record;
}

} // namespace

QByteArray BuildFiscalizationCommand(const TFiscalizationParams& params, int codePage)
{
    const QByteArray nip
        = QByteArray::number(params.ModeIdx) + "$n" + EncodeForPrinter(Fields::Trim(params.NIP1), codePage) + '/';
    switch (params.ProtocolIdx) {
    case ProtocolPolish:
        return nip;
    case ProtocolMacedonian:
        return nip + EncodeForPrinter(Fields::Trim(params.NIP2), codePage) + '/';
    case ProtocolOnlineFirst:
    case ProtocolOnlineAfterMemoryChange:
        return FiscalizationRecord(params, codePage);
    default:
        // An unknown protocol gives an empty command, which the caller can tell from a real one.
        return QByteArray();
    }
}

QByteArray BuildReadNIPRequest()
{
    return QByteArrayLiteral("1$i");
}

QString ParseNIPAnswer(const QByteArray& answer, int codePage)
{
    TReadCursor cursor;
    cursor.Init(Protocol::Encoding::DecodeFromPrinter(answer, codePage));
    if (!cursor.SkipTo(QStringLiteral("1$I")))
        return QString();
    // Four CR-ended fields stand between the marker and the number, so the fifth is returned.
    for (int skipped = 0; skipped < 4; ++skipped)
        cursor.TakeTo(QStringLiteral("\r"));
    return cursor.TakeTo(QStringLiteral("\r"));
}

bool IsValidNIP(const QString& text)
{
    // Weights of the first nine digits; the sum modulo 11 must equal the tenth. For 111-111-11-11
    // the sum is 45, the remainder 1 and the last digit 1, so it passes. 123456789 sums to 230
    // with remainder 10, so no tenth digit can complete it.
    static constexpr std::array<int, 9> Weights = { 6, 5, 7, 2, 3, 4, 5, 6, 7 };
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    if (digits.size() != 10)
        return false;
    // Compared with the ASCII digits, since the sum below subtracts '0' and other Unicode digits
    // would spoil it.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    int sum = 0;
    for (size_t i = 0; i < Weights.size(); ++i)
        sum += Weights[i] * (digits.at(qsizetype(i)).unicode() - u'0');
    const int remainder = sum % 11;
    return remainder != 10 && remainder == digits.at(9).unicode() - u'0';
}

bool HoldsControlCharacter(const QString& text, bool printTextMarkup)
{
    // Plain text may hold no control character at all, line feeds included.
    if (!printTextMarkup) {
        for (const QChar c : text)
            if (IsControl(c))
                return true;
        return false;
    }
    // In markup text line feeds separate lines and are therefore accepted, and each line may open
    // with its own codes.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        qsizetype pos = 0;
        // Skips whole pairs of escape and code at the start of a line. A lone escape at the line's
        // end, an unknown code or a pair further on is not skipped and goes through the ordinary
        // test.
        while (pos + 1 < line.size() && line.at(pos) == Protocol::PrintTextMarkup::CodeEscape
            && IsMarkupCode(line.at(pos + 1)))
            pos += 2;
        for (; pos < line.size(); ++pos)
            if (IsControl(line.at(pos)))
                return true;
    }
    return false;
}

// Lists the texts the chosen protocol sends, in the form they are sent, and returns the first
// offending one in list order. A field added to the command needs an entry here too.
TFiscalizationField FieldWithControlCharacter(const TFiscalizationParams& params)
{
    struct TCheck
    {
        TFiscalizationField Field;
        QString Text;
        bool Markup;
    };
    QList<TCheck> checks;
    switch (params.ProtocolIdx) {
    case ProtocolPolish:
        checks = { { TFiscalizationField::NIP1, Fields::Trim(params.NIP1), false } };
        break;
    case ProtocolMacedonian:
        checks = { { TFiscalizationField::NIP1, Fields::Trim(params.NIP1), false },
            { TFiscalizationField::NIP2, Fields::Trim(params.NIP2), false } };
        break;
    case ProtocolOnlineFirst:
    case ProtocolOnlineAfterMemoryChange:
        // The two texts marked true may carry print markup. The file number is replaced by an
        // empty text when it is not sent, so a leftover value cannot block the command.
        checks = { { TFiscalizationField::NIP1, Fields::Trim(params.NIP1), false },
            { TFiscalizationField::TaxOfficeCode, params.TaxOfficeCode, false },
            { TFiscalizationField::TaxOfficeText, params.TaxOfficeText, true },
            { TFiscalizationField::ServicePointText, params.ServicePointText, true },
            { TFiscalizationField::ServicemanName, params.ServicemanName, false },
            { TFiscalizationField::ServicemanSurname, params.ServicemanSurname, false },
            { TFiscalizationField::ServicemanIdentifierNumber, params.ServicemanIdentifierNumber, false },
            { TFiscalizationField::FileNumber,
                params.ProtocolIdx == ProtocolOnlineAfterMemoryChange ? params.FileNumber : QString(), false },
            { TFiscalizationField::ServicePointTaxPayerID, params.ServicePointTaxPayerID, false } };
        break;
    default:
        break;
    }
    // With an unknown protocol the list is empty and the result is None, so None does not prove
    // that a command can be built.
    for (const TCheck& check : checks)
        if (HoldsControlCharacter(check.Text, check.Markup))
            return check.Field;
    return TFiscalizationField::None;
}

} // namespace Protocol::Commands::Fiscalization
