#include "Documents.PharmacyFile.h"

#include "Common.IniFile.h"

#include <QHash>

namespace Documents::PharmacyFile {

namespace {

const QString PharmacyTypeSection = QStringLiteral("Type");
const QString PharmacyExtraSection = QStringLiteral("Extra lines");
const QString LinesSection = QStringLiteral("Receipt lines");
const QString PharmacyEndingSection = QStringLiteral("Ending");

QString PharmacyCellKey(int row, int column)
{
    return QString::number(row) + QString::number(column);
}

TIniFile PharmacyIni(const TPharmacyModel& model)
{
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Windows1250);
    ini.WriteBool(PharmacyTypeSection, QStringLiteral("ONLINE"), model.ReceiptType == 0);
    for (int i = 0; i < model.FooterLines.size(); ++i)
        ini.WriteString(PharmacyExtraSection, QString::number(i), model.FooterLines.at(i));
    int row = 0;
    for (const TPharmacyItemRow& item : model.Items) {
        if (item.Name.trimmed().isEmpty())
            continue;
        ++row;
        const QString* cells[] = { &item.Name, &item.Quantity, &item.PTU, &item.Price, &item.Fee, &item.Prescription };
        for (int column = 0; column < 6; ++column)
            ini.WriteString(LinesSection, PharmacyCellKey(row, column), *cells[column]);
    }
    ini.WriteString(PharmacyEndingSection, QStringLiteral("Cash"), model.Cash);
    ini.WriteString(PharmacyEndingSection, QStringLiteral("Cashier"), model.Cashier);
    ini.WriteString(PharmacyEndingSection, QStringLiteral("CopyCount"), model.Copies);
    return ini;
}

} // namespace

QByteArray PharmacyFileBytes(const TPharmacyModel& model)
{
    return PharmacyIni(model).ToBytes();
}

void WritePharmacyFile(const QString& fileName, const TPharmacyModel& model)
{
    TIniFile ini = PharmacyIni(model);
    ini.SetFileName(fileName);
    ini.UpdateFile();
}

TPharmacyModel ReadPharmacyFile(const QString& fileName)
{
    return ReadPharmacyBytes(ReceiptFile::ReadDocumentBytes(fileName));
}

TPharmacyModel ReadPharmacyBytes(const QByteArray& bytes)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    TPharmacyModel model = PharmacyModel::Cleared();
    model.ReceiptType = ini.ReadBool(PharmacyTypeSection, QStringLiteral("ONLINE"), true) ? 0 : 1;
    const auto extra = ini.ReadSectionValues(PharmacyExtraSection);
    ReceiptFile::CheckRowCount(extra.size());
    for (const auto& [key, value] : extra)
        model.FooterLines << value;
    const QHash<QString, QString> cells = ReceiptFile::SectionMap(ini, LinesSection);
    QList<TPharmacyItemRow> items;
    for (int row = 1; !cells.value(PharmacyCellKey(row, 0)).isEmpty(); ++row) {
        ReceiptFile::CheckRowCount(row);
        items << TPharmacyItemRow { cells.value(PharmacyCellKey(row, 0)), cells.value(PharmacyCellKey(row, 1)),
            cells.value(PharmacyCellKey(row, 2)), cells.value(PharmacyCellKey(row, 3)),
            cells.value(PharmacyCellKey(row, 4)), cells.value(PharmacyCellKey(row, 5)) };
    }
    if (items.size() < TPharmacyModel::DefaultItemRows)
        items.resize(TPharmacyModel::DefaultItemRows);
    model.Items = items;
    model.Cash = ini.ReadString(PharmacyEndingSection, QStringLiteral("Cash"), QStringLiteral("0"));
    model.Cashier = ini.ReadString(PharmacyEndingSection, QStringLiteral("Cashier"), QStringLiteral("00A"));
    model.Copies = ini.ReadString(PharmacyEndingSection, QStringLiteral("CopyCount"), QStringLiteral("1"));
    return model;
}

} // namespace Documents::PharmacyFile
