/*
 * Builds the pharmacy printer's documents, each from one parameter struct or a few texts. A
 * builder writes its numbers and flags, then the mnemonic, then the fields, and converts the
 * result to the device code page at the end. Fields carry no names, so their order and their
 * terminator, CR or slash, are the whole format; the small helpers keep both uniform. Forms that
 * look alike differ in field order, in flag sense and in which values have their commas replaced,
 * so a change to one should not be copied to another unchecked.
 */
#include "Protocol.Commands.Pharmacy.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Pharmacy {

namespace {

const QChar PharmacyCR = QLatin1Char('\r');
const QChar Slash = QLatin1Char('/');
const QChar Semicolon = QLatin1Char(';');

QString FieldText(const QString& value)
{
    return value + PharmacyCR;
}

QString Amount(const QString& value)
{
    return Sales::CommaToDot(value) + Slash;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// For forms whose flag suppresses a part while the parameter asks for it: true is sent as "0".
QString Inverted(bool value)
{
    return Flag(!value);
}

// No semicolon follows the last flag, so the mnemonic can be appended directly: true and false
// give "1;0".
QString Joined(const QStringList& flags)
{
    return flags.join(Semicolon);
}

// Only the upper end is checked; the indexes passed in are constants from 0 up.
QString Cell(const QStringList& row, int index)
{
    return index < row.size() ? row.at(index) : QString();
}

// Brings its own semicolon, so the first flag follows directly; an empty list gives "0;".
QString Count(const QList<QStringList>& rows)
{
    return QString::number(rows.size()) + Semicolon;
}

// The order of the list is the order sent. An empty value still yields its CR, so the fields after
// it keep their places.
QString Texts(std::initializer_list<QString> values)
{
    QString text;
    for (const QString& value : values)
        text += FieldText(value);
    return text;
}

// "1,50" and an empty value give "1.50//".
QString Amounts(std::initializer_list<QString> values)
{
    QString text;
    for (const QString& value : values)
        text += Amount(value);
    return text;
}

} // namespace

// Cutter mode 2 with only the surcharge skipped starts "2;0;0;1;0;0*w". Sixteen texts follow, then
// nine amounts; moving a value between the two lists changes its terminator as well as its place.
QByteArray BuildDrugEvaluationCommand(const TDrugEvaluation& p, int codePage)
{
    // The surcharge flag comes before the base charge's.
    const QString text = QString::number(p.CutterModeIndex) + Semicolon
        + Joined({ Flag(p.SkipLimit), Flag(p.SkipOverLimit), Flag(p.SkipSurcharge), Flag(p.SkipBaseCharge),
            Flag(p.SkipRefund) })
        + QStringLiteral("*w")
        + Texts({ p.Nazwa, p.PostacDawka, p.Opakowanie, p.PTU, p.Ilosc, p.KasaNr, p.Platne, p.Recepta, p.RefundacjaOpis,
            p.Wydal, p.Data, p.IloscLekospis, p.Pacjent, p.Lekarz, p.Refundator, p.Wojewodztwo })
        + Amounts(
            { p.Wartosc, p.Cena, p.VAT, p.Oplata, p.Limit, p.PonadLimit, p.Doplata, p.OplataPodst, p.Refundacja });
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildPharmacyCashdeskReportCommand(const TPharmacyCashdeskReport& p, int codePage)
{
    // The pattern ends in a semicolon, so both dates and the first flag join without further
    // separators. Seconds are not sent.
    const QString period = QStringLiteral("yy;mm;dd;hh;nn;");
    QString text = Sales::FormatDateTime(p.FromDateTime, period) + Sales::FormatDateTime(p.ToDateTime, period)
        + Flag(p.SkipVATBlock) + Semicolon + Flag(p.SkipCashBlock);
    // Version 0 leaves this parameter out altogether instead of sending a zero.
    if (p.VersionIndex == 1)
        text += QStringLiteral(";1");
    text += QStringLiteral("*r") + Texts({ p.CashDesk, p.Cashier, p.Receipt1, p.Receipt2 });
    // Both lists go out at whatever length they have, with no count before them. The caller must
    // match them to the version, or the fields behind them shift: five rates and the total make
    // six gross amounts.
    for (const QString& amount : p.GrossAmounts)
        text += Amount(amount);
    for (const QString& amount : p.VATAmounts)
        text += Amount(amount);
    // Exactly one character is sent, a blank standing in for an empty sign.
    text += (p.AdvancesSign.isEmpty() ? QString(QLatin1Char(' ')) : p.AdvancesSign.left(1)) + PharmacyCR;
    text += Amounts({ p.Advances, p.Cash1, p.Cash2 });
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildDrugOrderCommand(const TDrugOrder& p, int codePage)
{
    const QString day = QStringLiteral("yy;mm;dd;");
    // The receipt-number line goes out whether it is printed or not.
    const QString text = Sales::FormatDateTime(p.AcceptanceDate, day) + Sales::FormatDateTime(p.ReleaseDate, day)
        + Inverted(p.PrintReceiptNumber) + Semicolon + p.CopyCount + QStringLiteral("*k")
        + Texts({ p.OrderNumber, p.Salesman, p.Patient, p.Doctor }) + QStringLiteral("Paragon nr ") + p.ReceiptNumber
        + Slash;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildDrugDescriptionCommand(const QString& drugName, const QString& description, int codePage)
{
    // CR is the field terminator here, so the description may not contain one; "a", CR, LF, "b"
    // becomes "a", LF, "b". The CR added after the drug name is kept.
    QString body = description;
    body.remove(PharmacyCR);
    // Byte 255 ends the description whatever the code page makes of text.
    return Protocol::Encoding::EncodeForPrinter(QStringLiteral("*t") + FieldText(drugName) + body, codePage)
        + QByteArray(1, char(0xFF));
}

QByteArray BuildDrugListEvaluationCommand(const TDrugListEvaluation& p, int codePage)
{
    QString text = Count(p.Rows);
    // This form returns early and shares only the row count with the "@r" form below.
    if (p.ProtocolIndex == 1) {
        text += Joined({ Inverted(p.DrukujLimit), Inverted(p.DrukujDoplate), Inverted(p.DrukujMarze),
                    Inverted(p.DrukujTaxaLaborum), Inverted(p.DrukujPacjenta), Inverted(p.DrukujLekarza),
                    Inverted(p.DrukujRefundatora), Inverted(p.DrukujWojewodztwo) })
            + QStringLiteral("*x") + FieldText(p.Recepta);
        for (const QStringList& row : p.Rows)
            text += Texts({ Cell(row, 1), Cell(row, 2), Cell(row, 3), Cell(row, 4) })
                + Amounts({ Cell(row, 5), Cell(row, 7), Cell(row, 9) });
        text += Amounts({ p.Wartosc, p.Refundacja, p.Doplata, p.Oplata, p.Marza, p.TaxaLaborum })
            + Texts({ p.Kasa, p.Wydal, p.Pacjent, p.Lekarz, p.Refundator, p.Wojewodztwo });
        return Protocol::Encoding::EncodeForPrinter(text, codePage);
    }
    // The flags are sent as they are here, the opposite sense to the "*x" form.
    text += Joined({ Flag(p.DrukujRefundacje), Flag(p.DrukujLimit), Flag(p.DrukujDoplate), Flag(p.DrukujMarze),
                Flag(p.DrukujTaxaLaborum) })
        + QStringLiteral("@r") + Texts({ p.Recepta, p.Numer });
    for (const QStringList& row : p.Rows)
        text += Texts({ Cell(row, 0), Cell(row, 1), Cell(row, 2), Cell(row, 3), Cell(row, 4) })
            + Amounts(
                { Cell(row, 5), Cell(row, 7), Cell(row, 8), Cell(row, 9), Cell(row, 6), Cell(row, 10), Cell(row, 11) });
    text += Amount(p.Wartosc) + Texts({ p.Kasa, p.Wydal })
        + Amounts({ p.Refundacja, p.Doplata, p.Oplata, p.Marza, p.TaxaLaborum })
        + Texts({ p.Pacjent, p.Lekarz, p.Refundator, p.Wojewodztwo });
    // The two limits keep their commas.
    text += p.WartoscDoLimitu + Slash + p.ZaplataDoLimitu + Slash;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildPrescriptionDrugEvaluationCommand(const TPrescriptionDrugEvaluation& p, int codePage)
{
    // All three forms send these six texts directly after their mnemonic.
    const QString header = Texts({ p.Nazwa, p.Recepta, p.Ilosc, p.Przyjal, p.Zestawil, p.Wydal });
    QString text = Count(p.Components);
    switch (p.ProtocolIndex) {
    case 0:
        text += Flag(p.DrukujMarze) + QStringLiteral("@l") + header;
        for (const QStringList& row : p.Components)
            text += Texts({ Cell(row, 0), Cell(row, 1) }) + Amount(Cell(row, 2));
        // The tax letter field sits between the components and the amounts, and the margin comes
        // last, after the texts.
        text += FieldText(p.PTU) + Amounts({ p.Wartosc, p.VAT, p.TaxaLaborum, p.Oplata })
            + Texts({ p.Pacjent, p.Lekarz, p.Refundator, p.Wojewodztwo }) + Amount(p.Marza);
        break;
    case 1:
        text += Joined({ Inverted(p.DrukujPrzyjal), Inverted(p.DrukujZestawil), Inverted(p.DrukujWydal),
                    Inverted(p.DrukujMarze), Inverted(p.DrukujPacjenta), Inverted(p.DrukujLekarza),
                    Inverted(p.DrukujRefundatora), Inverted(p.DrukujWojewodztwo) })
            + QStringLiteral("*y") + header;
        for (const QStringList& row : p.Components)
            text += Texts({ Cell(row, 0), Cell(row, 1) }) + Amount(Cell(row, 2));
        // Here the margin closes the amounts, and PTU is not sent.
        text += Amounts({ p.Wartosc, p.VAT, p.TaxaLaborum, p.Oplata, p.Marza })
            + Texts({ p.Pacjent, p.Lekarz, p.Refundator, p.Wojewodztwo });
        break;
    default:
        // This form ends the price, the rate and the tax amount with CR.
        text += Joined({ Inverted(p.DrukujPacjenta), Inverted(p.DrukujLekarza), Inverted(p.DrukujRefundatora),
                    Inverted(p.DrukujWojewodztwo) })
            + QStringLiteral("*n") + header;
        // The component price ends with CR in this form, so Amount cannot be used, but its comma
        // is still replaced: "1,5" becomes "1.5" and CR.
        for (const QStringList& row : p.Components)
            text += Texts({ Cell(row, 0), Cell(row, 1), Sales::CommaToDot(Cell(row, 2)) });
        text += Amount(p.Wartosc)
            + Texts({ p.PTU, Sales::CommaToDot(p.Tax), Sales::CommaToDot(p.VAT), p.TaxaLaborum, p.Oplata, p.Pacjent,
                p.Lekarz, p.Refundator, p.Wojewodztwo });
        break;
    }
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildPrescriptionEvaluationCommand(const TPrescriptionEvaluation& p, int codePage)
{
    // No comma is replaced in this form.
    QString text = Count(p.Rows)
        + Joined({ Inverted(p.DrukujPacjenta), Inverted(p.DrukujLekarza), Inverted(p.DrukujRefundatora),
            Inverted(p.DrukujWojewodztwo) })
        + QStringLiteral("*m") + Texts({ p.Recepta, p.Numer });
    // CR separates the cells and a slash closes the row: a, b, c go out as a CR b CR c and a
    // slash. An empty row adds no text, though the count at the front includes it.
    for (const QStringList& row : p.Rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            text += row.at(i) + (i + 1 == row.size() ? Slash : PharmacyCR);
    text += p.Wartosc + Slash
        + Texts({ p.WartoscDoLimitu, p.OplataDoLimitu, p.Refundacja, p.Oplata, p.Pacjent, p.Lekarz, p.Refundator,
            p.Wojewodztwo });
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::Pharmacy
