#include "Documents.GeneratorFile.h"

#include "Common.IniFile.h"
#include "Documents.ReceiptFile.h"

#include <QHash>

namespace Documents::GeneratorFile {

namespace {

using ReceiptFile::CellKey;

const QString DatabaseSection = QStringLiteral("Database");
const QString LinesCountKey = QStringLiteral("LinesCount");

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

// A list index from the file; one outside the list gives the default.
int ReadIndex(const TIniFile& ini, const char* section, const char* key, int count)
{
    const int value = ini.ReadInteger(Text(section), Text(key), 0);
    return value >= 0 && value < count ? value : 0;
}

QString ReadText(const TIniFile& ini, const char* section, const char* key, const QString& defaultValue)
{
    return ini.ReadString(Text(section), Text(key), defaultValue);
}

void WriteTable(TIniFile& ini, const QList<TGeneratorItem>& items)
{
    ini.EraseSection(DatabaseSection);
    int last = 0;
    for (int row = 1; row <= items.size(); ++row)
        if (!items.at(row - 1).Name.trimmed().isEmpty())
            last = row;
    for (int row = 1; row <= last; ++row) {
        const TGeneratorItem& item = items.at(row - 1);
        ini.WriteString(DatabaseSection, CellKey(row, 0), QString::number(row));
        ini.WriteString(DatabaseSection, CellKey(row, 1), item.Name);
        ini.WriteString(DatabaseSection, CellKey(row, 2), item.PTU);
        ini.WriteString(DatabaseSection, CellKey(row, 3), item.Price);
    }
    ini.WriteInteger(DatabaseSection, LinesCountKey, last);
}

TIniFile DocumentIni(const TGeneratorDocument& document)
{
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Windows1250);
    WriteSettings(ini, document.Settings, true);
    WriteTable(ini, document.Items);
    return ini;
}

} // namespace

void WriteSettings(TIniFile& ini, const TGeneratorSettings& settings, bool withCharacters)
{
    ini.WriteInteger(Text("Section"), Text("Option"), settings.Section);
    ini.WriteString(Text("Section"), Text("Items"), settings.Items);
    ini.WriteString(Text("Section"), Text("Beg"), settings.Beg);
    ini.WriteString(Text("Section"), Text("End"), settings.End);
    ini.WriteInteger(Text("Lines"), Text("Option"), settings.LinesOption);
    ini.WriteString(Text("Lines"), Text("Lines"), settings.Lines);
    ini.WriteInteger(Text("Quantities"), Text("Option"), settings.QuantitiesOption);
    ini.WriteString(Text("Quantities"), Text("Quantity"), settings.Quantity);
    ini.WriteString(Text("Sending"), Text("Copies"), settings.Copies);
    ini.WriteInteger(Text("Sending"), Text("Option"), settings.FrequencyOption);
    ini.WriteString(Text("Sending"), Text("Frequency"), settings.Frequency);
    ini.WriteInteger(Text("DailyReport"), Text("Option"), settings.DailyReportOption);
    ini.WriteString(Text("DailyReport"), Text("ReceiptCount"), settings.ReceiptCount);
    ini.WriteInteger(Text("RandomNames"), Text("RandomNames"), settings.RandomNames);
    ini.WriteString(Text("RandomNames"), Text("RandomNameMinLength"), settings.RandomNameMinLength);
    ini.WriteString(Text("RandomNames"), Text("RandomNameMaxLength"), settings.RandomNameMaxLength);
    if (withCharacters)
        ini.WriteString(Text("RandomNames"), Text("RandomNameCharacters"), settings.RandomNameCharacters);
    ini.WriteBool(Text("Results"), Text("Save"), settings.SaveToFile);
    ini.WriteString(Text("Results"), Text("FileName"), settings.FileName);
    ini.WriteBool(Text("Calculations"), Text("Check"), settings.CheckCalculation);
    ini.WriteInteger(Text("Calculations"), Text("Protocol"), settings.Protocol);
    ini.WriteBool(Text("Status"), Text("ENQ"), settings.ENQ);
    ini.WriteBool(Text("Status"), Text("DLE"), settings.DLE);
    ini.WriteBool(Text("Status"), Text("CashInfo"), settings.CashInfo);
}

QByteArray GeneratorFileBytes(const TGeneratorDocument& document)
{
    return DocumentIni(document).ToBytes();
}

void WriteGeneratorFile(const QString& fileName, const TGeneratorDocument& document)
{
    TIniFile ini = DocumentIni(document);
    ini.SetFileName(fileName);
    ini.UpdateFile();
}

TGeneratorDocument ReadGeneratorFile(const QString& fileName, const QString& currentCharacters)
{
    return ReadGeneratorBytes(ReceiptFile::ReadDocumentBytes(fileName), currentCharacters);
}

TGeneratorDocument ReadGeneratorBytes(const QByteArray& bytes, const QString& currentCharacters)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    const int lines = ini.ReadInteger(DatabaseSection, LinesCountKey, 0);
    ReceiptFile::CheckRowCount(lines);

    TGeneratorDocument document;
    TGeneratorSettings& s = document.Settings;
    s.Section = ReadIndex(ini, "Section", "Option", 3);
    s.Items = ReadText(ini, "Section", "Items", QStringLiteral("10"));
    s.Beg = ReadText(ini, "Section", "Beg", QStringLiteral("1"));
    s.End = ReadText(ini, "Section", "End", QStringLiteral("1"));
    s.LinesOption = ReadIndex(ini, "Lines", "Option", 2);
    s.Lines = ReadText(ini, "Lines", "Lines", QStringLiteral("1"));
    s.QuantitiesOption = ReadIndex(ini, "Quantities", "Option", 2);
    s.Quantity = ReadText(ini, "Quantities", "Quantity", QStringLiteral("1"));
    s.Copies = ReadText(ini, "Sending", "Copies", QStringLiteral("1"));
    s.FrequencyOption = ReadIndex(ini, "Sending", "Option", 2);
    s.Frequency = ReadText(ini, "Sending", "Frequency", QStringLiteral("3"));
    s.DailyReportOption = ReadIndex(ini, "DailyReport", "Option", 3);
    s.ReceiptCount = ReadText(ini, "DailyReport", "ReceiptCount", QStringLiteral("3"));
    s.RandomNames = ReadIndex(ini, "RandomNames", "RandomNames", 2);
    s.RandomNameMinLength = ReadText(ini, "RandomNames", "RandomNameMinLength", QStringLiteral("3"));
    s.RandomNameMaxLength = ReadText(ini, "RandomNames", "RandomNameMaxLength", QStringLiteral("40"));
    s.RandomNameCharacters = ReadText(ini, "RandomNames", "RandomNameCharacters", currentCharacters);
    s.SaveToFile = ini.ReadBool(Text("Results"), Text("Save"), false);
    s.FileName = ReadText(ini, "Results", "FileName", QString());
    s.CheckCalculation = ini.ReadBool(Text("Calculations"), Text("Check"), false);
    s.Protocol = ReadIndex(ini, "Calculations", "Protocol", 4);
    s.ENQ = ini.ReadBool(Text("Status"), Text("ENQ"), false);
    s.DLE = ini.ReadBool(Text("Status"), Text("DLE"), false);
    s.CashInfo = ini.ReadBool(Text("Status"), Text("CashInfo"), false);

    const QHash<QString, QString> cells = ReceiptFile::SectionMap(ini, DatabaseSection);
    const int rows = std::max(lines, TGeneratorDocument::DefaultItemRows);
    document.Items.reserve(rows);
    for (int row = 1; row <= rows; ++row)
        document.Items << TGeneratorItem { cells.value(CellKey(row, 1)), cells.value(CellKey(row, 2)),
            cells.value(CellKey(row, 3)) };
    return document;
}

TGeneratorResults::TGeneratorResults(const QString& fileName, const TGeneratorSettings& settings)
    : FIni(std::make_unique<TIniFile>())
{
    FIni->SetEncoding(TIniEncoding::Windows1250);
    FIni->SetFileName(fileName);
    WriteSettings(*FIni, settings, false);
}

TGeneratorResults::~TGeneratorResults() = default;

void TGeneratorResults::AddLine(const QString& name, const QString& ptu, const QString& price)
{
    ++FLines;
    FIni->WriteString(DatabaseSection, CellKey(FLines, 1), name);
    FIni->WriteString(DatabaseSection, CellKey(FLines, 2), ptu);
    FIni->WriteString(DatabaseSection, CellKey(FLines, 3), price);
    FIni->WriteInteger(DatabaseSection, LinesCountKey, FLines);
}

void TGeneratorResults::Save() const
{
    FIni->UpdateFile();
}

} // namespace Documents::GeneratorFile
