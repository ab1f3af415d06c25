#include "Documents.ReceiptFile.h"

#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Translation.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace Documents::ReceiptFile {

namespace {

const QString TypeSection = QStringLiteral("Type");
const QString ExtraSection = QStringLiteral("Extra lines");
const QString MetaSection = QStringLiteral("Metadata");
const QString BillSection = QStringLiteral("Bill lines");
const QString EndingSection = QStringLiteral("Ending");

// The payment rows 2 to 7 by their name and amount keys.
constexpr const char* PaymentKeys[][2] = { { "CardName", "Card" }, { "ChequeName", "Cheque" },
    { "VoucherName", "Voucher" }, { "OtherName", "Other" }, { "CreditName", "Credit" }, { "AccountName", "Account" } };

QString Key(const char* name)
{
    return QString::fromLatin1(name);
}

QString CellKey(int row, int column)
{
    return QString::number(row) + QString::number(column);
}

TIniFile ModelIni(const TReceiptModel& model)
{
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Windows1250);
    ini.WriteBool(TypeSection, Key("ONLINE"), model.ReceiptType == 0);
    ini.WriteBool(TypeSection, Key("RETURN"), false);
    ini.WriteInteger(TypeSection, Key("PRINTERVERSION"), 0);
    for (int i = 0; i < model.FooterLines.size(); ++i)
        ini.WriteString(ExtraSection, QString::number(i), model.FooterLines.at(i));
    ini.WriteBool(MetaSection, Key("PrintCustomerIdentifier"), model.PrintCustomerIdentifier);
    ini.WriteString(MetaSection, Key("CustomerIdentifier"), model.CustomerIdentifier);
    ini.WriteBool(MetaSection, Key("SendTransactionID"), model.SendTransactionID);
    ini.WriteString(MetaSection, Key("TransactionID"), model.TransactionID);
    ini.WriteBool(MetaSection, Key("NonFiscalContent"), model.NonFiscalContent);
    ini.WriteString(MetaSection, Key("NonFiscalFile"), model.NonFiscalFile);
    int row = 0;
    for (const TDocumentItemRow& item : model.Items) {
        if (item.Name.trimmed().isEmpty())
            continue;
        ++row;
        const QString* cells[] = { &item.Name, &item.Quantity, &item.PTU, &item.Price, &item.Discount };
        for (int column = 0; column < 5; ++column)
            ini.WriteString(BillSection, CellKey(row, column), *cells[column]);
    }
    ini.WriteString(EndingSection, Key("Cash"), model.Payments[0].Amount);
    for (int i = 0; i < 6; ++i) {
        ini.WriteString(EndingSection, Key(PaymentKeys[i][0]), model.Payments[i + 1].Name);
        ini.WriteString(EndingSection, Key(PaymentKeys[i][1]), model.Payments[i + 1].Amount);
    }
    ini.WriteString(EndingSection, Key("Bonus"), model.TotalDiscount);
    ini.WriteString(EndingSection, Key("Cashier"), model.Cashier);
    ini.WriteString(EndingSection, Key("CopyCount"), model.Copies);
    ini.WriteBool(EndingSection, Key("ShortEnd"), model.ShortEnd);
    ini.WriteInteger(EndingSection, Key("EndType"), model.EndType);
    ini.WriteInteger(EndingSection, Key("CloseEx2"), model.CloseVariant);
    return ini;
}

int IndexOrDefault(int value, int count, int defaultValue)
{
    return value >= 0 && value < count ? value : defaultValue;
}

} // namespace

QByteArray ReadDocumentBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        throw EDocumentFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, Translate("brak pliku")));
    if (file.size() > TIniFile::DefaultMaxFileSize)
        throw EDocumentFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(file.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw EDocumentFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    const QByteArray bytes = file.read(TIniFile::DefaultMaxFileSize + 1);
    if (bytes.size() > TIniFile::DefaultMaxFileSize)
        throw EDocumentFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(bytes.size())));
    if (file.error() != QFileDevice::NoError)
        throw EDocumentFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    return bytes;
}

QHash<QString, QString> SectionMap(const TIniFile& ini, const QString& section)
{
    QHash<QString, QString> values;
    for (const auto& [key, value] : ini.ReadSectionValues(section))
        if (!values.contains(key.toUpper()))
            values.insert(key.toUpper(), value);
    return values;
}

void CheckRowCount(qsizetype count)
{
    if (count > MaxFileRows)
        throw EDocumentFileError(Common::Format(
            Translate("Plik ma za dużo wierszy jednego rodzaju (więcej niż %d); nie został wczytany."), MaxFileRows));
}

QByteArray ReceiptFileBytes(const TReceiptModel& model)
{
    return ModelIni(model).ToBytes();
}

void WriteReceiptFile(const QString& fileName, const TReceiptModel& model)
{
    TIniFile ini = ModelIni(model);
    ini.SetFileName(fileName);
    ini.UpdateFile();
}

TReceiptModel ReadReceiptFile(const QString& fileName, const TReceiptModel& current)
{
    return ReadReceiptBytes(ReadDocumentBytes(fileName), current);
}

TReceiptModel ReadReceiptBytes(const QByteArray& bytes, const TReceiptModel& current)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    TReceiptModel model = ReceiptModel::Cleared(current);
    model.ReceiptType = ini.ReadBool(TypeSection, Key("ONLINE"), true) ? 0 : 1;

    const auto extra = ini.ReadSectionValues(ExtraSection);
    CheckRowCount(extra.size());
    for (const auto& [key, value] : extra)
        model.FooterLines << value;

    model.PrintCustomerIdentifier = ini.ReadBool(MetaSection, Key("PrintCustomerIdentifier"), false);
    model.CustomerIdentifier = ini.ReadString(MetaSection, Key("CustomerIdentifier"), QString());
    model.SendTransactionID = ini.ReadBool(MetaSection, Key("SendTransactionID"), false);
    model.TransactionID = ini.ReadString(MetaSection, Key("TransactionID"), QString());
    model.NonFiscalContent = ini.ReadBool(MetaSection, Key("NonFiscalContent"), false);
    model.NonFiscalFile = ini.ReadString(MetaSection, Key("NonFiscalFile"), QString());

    const QHash<QString, QString> cells = SectionMap(ini, BillSection);
    QList<TDocumentItemRow> items;
    for (int row = 1; !cells.value(CellKey(row, 0)).isEmpty(); ++row) {
        CheckRowCount(row);
        items << TDocumentItemRow { cells.value(CellKey(row, 0)), cells.value(CellKey(row, 1)),
            cells.value(CellKey(row, 2)), cells.value(CellKey(row, 3)), cells.value(CellKey(row, 4)) };
    }
    // The grid keeps at least its usual rows and grows to what the file holds.
    if (items.size() < TReceiptModel::DefaultItemRows)
        items.resize(TReceiptModel::DefaultItemRows);
    model.Items = items;

    model.Payments[0].Amount = ini.ReadString(EndingSection, Key("Cash"), QString());
    for (int i = 0; i < 6; ++i) {
        model.Payments[i + 1].Name = ini.ReadString(EndingSection, Key(PaymentKeys[i][0]), QString());
        model.Payments[i + 1].Amount = ini.ReadString(EndingSection, Key(PaymentKeys[i][1]), QString());
    }
    model.TotalDiscount = ini.ReadString(EndingSection, Key("Bonus"), QStringLiteral("0"));
    model.Cashier = ini.ReadString(EndingSection, Key("Cashier"), QStringLiteral("00A"));
    model.Copies = ini.ReadString(EndingSection, Key("CopyCount"), QStringLiteral("1"));
    model.ShortEnd = ini.ReadBool(EndingSection, Key("ShortEnd"), false);
    model.EndType = IndexOrDefault(ini.ReadInteger(EndingSection, Key("EndType"), 0), 3, 0);
    model.CloseVariant = IndexOrDefault(
        ini.ReadInteger(EndingSection, Key("CloseEx2"), current.CloseVariant), 3, current.CloseVariant);
    return model;
}

QString LastReceiptFileName(const QString& settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("LastReceipt.par"));
}

} // namespace Documents::ReceiptFile
