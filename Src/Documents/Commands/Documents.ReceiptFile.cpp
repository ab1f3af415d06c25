/*
 * Turns a receipt model into an INI document and back. Writing goes through one builder, so the
 * bytes handed out and the file saved to disk hold the same content. Reading first bounds the size
 * of the file, then parses it over an emptied copy of the current model and returns a new model,
 * so a refused file leaves the caller's model unchanged. Section names, payment keys and cell keys
 * serve both directions and have to change together.
 */
#include "Documents.ReceiptFile.h"

#include "Common.EdgeBlanks.h"
#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Translation.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace Documents::ReceiptFile {

namespace {

using Common::EdgeBlanks::EscapeValue;
using Common::EdgeBlanks::UnescapeValue;

// A change to either name makes receipts saved earlier lose these values without an error, since
// the reader falls back to defaults for missing keys.
const QString MetaSection = QStringLiteral("Metadata");
const QString BillSection = QStringLiteral("Bill lines");

// The payment rows 2 to 7 by their name and amount keys.
constexpr const char* PaymentKeys[][2] = { { "CardName", "Card" }, { "ChequeName", "Cheque" },
    { "VoucherName", "Voucher" }, { "OtherName", "Other" }, { "CreditName", "Credit" }, { "AccountName", "Account" } };

// Collects the model in memory without touching the disk. Item cells, payment cells and footer
// lines pass through EscapeValue, while the metadata, discount, cashier and copy count go in raw.
// ReadReceiptBytes mirrors this key by key; a value escaped on one side alone could come back
// altered.
TIniFile ReceiptIni(const TReceiptModel& model)
{
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Windows1250);
    // The type is stored as a flag: 0 gives true, while another value gives false and is read back
    // as 1. RETURN and PRINTERVERSION are constants that ReadReceiptBytes does not look at.
    ini.WriteBool(TypeSection, QString::fromLatin1("ONLINE"), model.ReceiptType == 0);
    ini.WriteBool(TypeSection, QString::fromLatin1("RETURN"), false);
    ini.WriteInteger(TypeSection, QString::fromLatin1("PRINTERVERSION"), 0);
    // Footer keys count from 0, unlike item rows. Empty lines are written too, so the spacing of
    // the footer is kept.
    for (int i = 0; i < model.FooterLines.size(); ++i)
        ini.WriteString(ExtraSection, QString::number(i), EscapeValue(model.FooterLines.at(i)));
    ini.WriteBool(MetaSection, QString::fromLatin1("PrintCustomerIdentifier"), model.PrintCustomerIdentifier);
    ini.WriteString(MetaSection, QString::fromLatin1("CustomerIdentifier"), model.CustomerIdentifier);
    ini.WriteBool(MetaSection, QString::fromLatin1("SendTransactionID"), model.SendTransactionID);
    ini.WriteString(MetaSection, QString::fromLatin1("TransactionID"), model.TransactionID);
    ini.WriteBool(MetaSection, QString::fromLatin1("NonFiscalContent"), model.NonFiscalContent);
    ini.WriteString(MetaSection, QString::fromLatin1("NonFiscalFile"), model.NonFiscalFile);
    int row = 0;
    // Nameless rows are left out and row advances only for written ones: items in grid rows 1 and
    // 3 get the keys "10" to "14" and "20" to "24", and come back in rows 1 and 2.
    for (const TDocumentItemRow& item : model.Items) {
        if (item.Name.trimmed().isEmpty())
            continue;
        ++row;
        // The position in this array is the column digit of the key, so its order is part of the
        // file format.
        const QString* cells[] = { &item.Name, &item.Quantity, &item.PTU, &item.Price, &item.Discount };
        for (int column = 0; column < 5; ++column)
            ini.WriteString(BillSection, CellKey(row, column), EscapeValue(*cells[column]));
    }
    // Cash is a fixed form: its amount is saved, a name in Payments[0] is not.
    ini.WriteString(EndingSection, QString::fromLatin1("Cash"), EscapeValue(model.Payments[0].Amount));
    // PaymentKeys starts at the second payment row, hence i + 1: "Card" at index 0 belongs to
    // Payments[1].
    for (int i = 0; i < 6; ++i) {
        ini.WriteString(EndingSection, QString::fromLatin1(PaymentKeys[i][0]), EscapeValue(model.Payments[i + 1].Name));
        ini.WriteString(
            EndingSection, QString::fromLatin1(PaymentKeys[i][1]), EscapeValue(model.Payments[i + 1].Amount));
    }
    ini.WriteString(EndingSection, QString::fromLatin1("Bonus"), model.TotalDiscount);
    ini.WriteString(EndingSection, QString::fromLatin1("Cashier"), model.Cashier);
    ini.WriteString(EndingSection, QString::fromLatin1("CopyCount"), model.Copies);
    ini.WriteBool(EndingSection, QString::fromLatin1("ShortEnd"), model.ShortEnd);
    ini.WriteInteger(EndingSection, QString::fromLatin1("EndType"), model.EndType);
    ini.WriteInteger(EndingSection, QString::fromLatin1("CloseEx2"), model.CloseVariant);
    return ini;
}

// Guards values used as a choice among count entries: with count 3 and default 0, 2 stays 2, while
// 3 and -1 become 0.
int IndexOrDefault(int value, int count, int defaultValue)
{
    return value >= 0 && value < count ? value : defaultValue;
}

} // namespace

// Returns the bytes undecoded or throws EDocumentFileError with a translated reason; an empty file
// gives an empty array, not an error.
QByteArray ReadDocumentBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        throw EDocumentFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, Translate("brak pliku")));
    // Refuses by the reported size before any content is loaded into memory.
    if (file.size() > TIniFile::DefaultMaxFileSize)
        throw EDocumentFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(file.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw EDocumentFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // Asks for one byte over the limit, so a file that grew after the size check is noticed by the
    // next test instead of being cut off silently.
    const QByteArray bytes = file.read(TIniFile::DefaultMaxFileSize + 1);
    if (bytes.size() > TIniFile::DefaultMaxFileSize)
        throw EDocumentFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(bytes.size())));
    // read() returns only bytes, so a failure halfway looks like a short file; the error state
    // tells the two apart.
    if (file.error() != QFileDevice::NoError)
        throw EDocumentFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    return bytes;
}

// Lookups need upper-cased keys. Those from CellKey consist of digits, so they can be used
// unchanged.
QHash<QString, QString> SectionMap(const TIniFile& ini, const QString& section)
{
    QHash<QString, QString> values;
    // The contains test makes the first key win, as insert would replace the earlier value. "Ab"
    // and "AB" count as the same key.
    for (const auto& [key, value] : ini.ReadSectionValues(section))
        if (!values.contains(key.toUpper()))
            values.insert(key.toUpper(), value);
    return values;
}

// The limit itself is allowed: 10000 rows pass, 10001 throw.
void CheckRowCount(qsizetype count)
{
    if (count > MaxFileRows)
        throw EDocumentFileError(Common::Format(
            Translate("Plik ma za dużo wierszy jednego rodzaju (więcej niż %d); nie został wczytany."), MaxFileRows));
}

QByteArray ReceiptFileBytes(const TReceiptModel& model)
{
    return ReceiptIni(model).ToBytes();
}

void WriteReceiptFile(const QString& fileName, const TReceiptModel& model)
{
    TIniFile ini = ReceiptIni(model);
    ini.SetFileName(fileName);
    ini.UpdateFile();
}

TReceiptModel ReadReceiptFile(const QString& fileName, const TReceiptModel& current)
{
    return ReadReceiptBytes(ReadDocumentBytes(fileName), current);
}

// Parses bytes that need not come from a disk file. Each value missing in the bytes gets a
// default, so a partial document still yields a complete model.
TReceiptModel ReadReceiptBytes(const QByteArray& bytes, const TReceiptModel& current)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    // The emptied copy matters for the footer, which is appended to below: without it the lines of
    // the current receipt would stay in front of those read.
    TReceiptModel model = ReceiptModel::Cleared(current);
    model.ReceiptType = ini.ReadBool(TypeSection, QString::fromLatin1("ONLINE"), true) ? 0 : 1;

    const auto extra = ini.ReadSectionValues(ExtraSection);
    CheckRowCount(extra.size());
    // The keys are ignored and the lines taken in the order the section returns them, so gaps in
    // the numbering do no harm.
    for (const auto& [key, value] : extra)
        model.FooterLines << UnescapeValue(value);

    model.PrintCustomerIdentifier = ini.ReadBool(MetaSection, QString::fromLatin1("PrintCustomerIdentifier"), false);
    // A missing identifier becomes empty; it does not keep the one from current.
    model.CustomerIdentifier = ini.ReadString(MetaSection, QString::fromLatin1("CustomerIdentifier"), QString());
    model.SendTransactionID = ini.ReadBool(MetaSection, QString::fromLatin1("SendTransactionID"), false);
    model.TransactionID = ini.ReadString(MetaSection, QString::fromLatin1("TransactionID"), QString());
    model.NonFiscalContent = ini.ReadBool(MetaSection, QString::fromLatin1("NonFiscalContent"), false);
    model.NonFiscalFile = ini.ReadString(MetaSection, QString::fromLatin1("NonFiscalFile"), QString());

    const QHash<QString, QString> cells = SectionMap(ini, BillSection);
    QList<TDocumentItemRow> items;
    // The first missing or empty name ends the items, so rows after a gap in the numbering are not
    // read.
    for (int row = 1; !cells.value(CellKey(row, 0)).isEmpty(); ++row) {
        // Checked before the row is added, so an oversized file is refused at row 10001 and not
        // read to its end.
        CheckRowCount(row);
        const auto cell = [&](int column) { return UnescapeValue(cells.value(CellKey(row, column))); };
        items << TDocumentItemRow { cell(0), cell(1), cell(2), cell(3), cell(4) };
    }
    // The grid keeps at least its usual rows and grows to what the file holds.
    if (items.size() < TReceiptModel::DefaultItemRows)
        items.resize(TReceiptModel::DefaultItemRows);
    model.Items = items;

    const auto payment = [&](const char* key) {
        return UnescapeValue(ini.ReadString(EndingSection, QString::fromLatin1(key), QString()));
    };
    model.Payments[0].Amount = payment("Cash");
    for (int i = 0; i < 6; ++i) {
        model.Payments[i + 1].Name = payment(PaymentKeys[i][0]);
        model.Payments[i + 1].Amount = payment(PaymentKeys[i][1]);
    }
    model.TotalDiscount = ini.ReadString(EndingSection, QString::fromLatin1("Bonus"), QStringLiteral("0"));
    model.Cashier = ini.ReadString(EndingSection, QString::fromLatin1("Cashier"), QStringLiteral("00A"));
    model.Copies = ini.ReadString(EndingSection, QString::fromLatin1("CopyCount"), QStringLiteral("1"));
    model.ShortEnd = ini.ReadBool(EndingSection, QString::fromLatin1("ShortEnd"), false);
    model.EndType = IndexOrDefault(ini.ReadInteger(EndingSection, QString::fromLatin1("EndType"), 0), 3, 0);
    // Falls back to the current variant twice: when the key is missing and when its number is
    // outside 0 to 2.
    model.CloseVariant = IndexOrDefault(
        ini.ReadInteger(EndingSection, QString::fromLatin1("CloseEx2"), current.CloseVariant), 3, current.CloseVariant);
    return model;
}

QString LastReceiptFileName(const QString& settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("LastReceipt.par"));
}

// The column must stay a single digit to keep keys unique: "123" is row 12, column 3, while a
// column 23 of row 1 would give the same text.
QString CellKey(int row, int column)
{
    return QString::number(row) + QString::number(column);
}

} // namespace Documents::ReceiptFile
