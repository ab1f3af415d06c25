/*
 * Converts a pharmacy receipt model to an INI document and back. PharmacyIni builds the document
 * for both the in-memory and the on-disk writer, so the two hold the same values. Reading always
 * goes through ReadPharmacyBytes, which starts from a cleared model and replaces its fields. The
 * two directions must agree on keys, on column order and on which values are escaped.
 */
#include "Documents.PharmacyFile.h"

#include "Common.EdgeBlanks.h"
#include "Common.IniFile.h"
#include "Documents.ReceiptFile.h"

#include <QHash>

namespace Documents::PharmacyFile {

namespace {

using Common::EdgeBlanks::EscapeValue;
using Common::EdgeBlanks::UnescapeValue;
using ReceiptFile::CellKey;
using ReceiptFile::EndingSection;
using ReceiptFile::ExtraSection;
using ReceiptFile::TypeSection;

const QString LinesSection = QStringLiteral("Receipt lines");

TIniFile PharmacyIni(const TPharmacyModel& model)
{
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Windows1250);
    // Any type other than 0 is stored as not on-line and so reads back as 1.
    ini.WriteBool(TypeSection, QStringLiteral("ONLINE"), model.ReceiptType == 0);
    for (int i = 0; i < model.FooterLines.size(); ++i)
        ini.WriteString(ExtraSection, QString::number(i), EscapeValue(model.FooterLines.at(i)));
    // Counts written rows, not model rows: names in the first and third model rows get the row
    // numbers 1 and 2. The reader stops at the first row without a name, so a gap here would hide
    // the rows after it.
    int row = 0;
    for (const TPharmacyItemRow& item : model.Items) {
        if (item.Name.trimmed().isEmpty())
            continue;
        ++row;
        // The position in this array is the column digit of the key; ReadPharmacyBytes fills the
        // item fields in the same order.
        const QString* cells[] = { &item.Name, &item.Quantity, &item.PTU, &item.Price, &item.Fee, &item.Prescription };
        for (int column = 0; column < 6; ++column)
            ini.WriteString(LinesSection, CellKey(row, column), EscapeValue(*cells[column]));
    }
    ini.WriteString(EndingSection, QStringLiteral("Cash"), EscapeValue(model.Cash));
    // The cashier and the copy count are stored without escaping, and the reader takes them back
    // without unescaping; changing one side alone would alter the values.
    ini.WriteString(EndingSection, QStringLiteral("Cashier"), model.Cashier);
    ini.WriteString(EndingSection, QStringLiteral("CopyCount"), model.Copies);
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
    model.ReceiptType = ini.ReadBool(TypeSection, QStringLiteral("ONLINE"), true) ? 0 : 1;
    const auto extra = ini.ReadSectionValues(ExtraSection);
    ReceiptFile::CheckRowCount(extra.size());
    // Footer lines are taken in the order the section returns them; their keys are not looked at.
    for (const auto& [key, value] : extra)
        model.FooterLines << UnescapeValue(value);
    const QHash<QString, QString> cells = ReceiptFile::SectionMap(ini, LinesSection);
    QList<TPharmacyItemRow> items;
    // The first missing or empty name ends the list. The row count is checked before each row is
    // added, which bounds the list while it grows.
    for (int row = 1; !cells.value(CellKey(row, 0)).isEmpty(); ++row) {
        ReceiptFile::CheckRowCount(row);
        const auto cell = [&](int column) { return UnescapeValue(cells.value(CellKey(row, column))); };
        items << TPharmacyItemRow { cell(0), cell(1), cell(2), cell(3), cell(4), cell(5) };
    }
    // Short receipts are padded with blank rows: 12 items read give 30 rows, while 40 stay 40.
    if (items.size() < TPharmacyModel::DefaultItemRows)
        items.resize(TPharmacyModel::DefaultItemRows);
    model.Items = items;
    model.Cash = UnescapeValue(ini.ReadString(EndingSection, QStringLiteral("Cash"), QStringLiteral("0")));
    model.Cashier = ini.ReadString(EndingSection, QStringLiteral("Cashier"), QStringLiteral("00A"));
    model.Copies = ini.ReadString(EndingSection, QStringLiteral("CopyCount"), QStringLiteral("1"));
    return model;
}

} // namespace Documents::PharmacyFile
