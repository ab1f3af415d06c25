/*
 * Saves a generator's settings and item table as a Windows-1250 INI file, reads them back, and
 * builds a results file line by line. Both ways of writing a document go through DocumentIni, so
 * the bytes and the file have the same content. Reading takes numbers through TNumberFields, which
 * puts defaults in place of unusable values and collects their names for the caller.
 * TGeneratorResults reuses WriteSettings and the same table keys, so its output has the layout
 * ReadGeneratorBytes reads.
 */
#include "Documents.GeneratorFile.h"

#include "Common.IniFile.h"
#include "Documents.ReceiptFile.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <optional>

namespace Documents::GeneratorFile {

namespace {

using ReceiptFile::CellKey;

// The row count in ReadGeneratorBytes spells these two names out as literals, so a change here has
// to be made there too.
const QString DatabaseSection = QStringLiteral("Database");
const QString LinesCountKey = QStringLiteral("LinesCount");

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

QString ReadText(const TIniFile& ini, const char* section, const char* key, const QString& defaultValue)
{
    return ini.ReadString(Text(section), Text(key), defaultValue);
}

// The numeric fields of a file someone else may have written: a value that
// is no number takes the field's default, and the field is named. A missing
// key takes the default quietly.
class TNumberFields
{
public:
    explicit TNumberFields(const TIniFile& ini)
        : FIni(ini)
    {
    }

    // A list position; one outside the list counts as replaced too.
    int Index(const char* section, const char* key, int count)
    {
        // With a count of 3 the values 0 to 2 pass, and 3 gives 0 and is named.
        const std::optional<int> value = Integer(section, key);
        if (value && *value >= 0 && *value < count)
            return *value;
        // Integer has already named a value that is no number; naming only a value that was read
        // keeps the field from being listed twice.
        if (value)
            Replace(section, key);
        return 0;
    }

    // Any number other than 0 is true, not only 1.
    bool Flag(const char* section, const char* key) { return Integer(section, key).value_or(0) != 0; }

    // No range check is made here; the caller has to limit the value.
    int Whole(const char* section, const char* key, int defaultValue)
    {
        return Integer(section, key).value_or(defaultValue);
    }

    // A whole-number edit, kept as the file writes it.
    QString WholeText(const char* section, const char* key, const char* defaultText)
    {
        // The text must fit an int: "2.5" and "3000000000" are both replaced by the default.
        return NumberText(section, key, defaultText, [](const QString& text) {
            bool ok = false;
            (void)text.toInt(&ok);
            return ok;
        });
    }

    // A decimal edit ("," or "." before the fraction), kept as written.
    QString DecimalText(const char* section, const char* key, const char* defaultText)
    {
        // The lambda takes its own copy, so swapping the comma changes only what is tested: "1,5"
        // is checked as 1.5 but returned as "1,5". The swap also keeps a comma from being read as
        // a thousands separator.
        return NumberText(section, key, defaultText, [](QString text) {
            bool ok = false;
            const double value = QLocale::c().toDouble(text.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
            // An infinity or NaN must not pass as an amount.
            return ok && std::isfinite(value);
        });
    }

    // Filled in the order the fields are read, so it is complete only after the last one has been
    // read.
    QStringList Replaced;

private:
    // Empty when the key is missing or its value is no number (then named).
    std::optional<int> Integer(const char* section, const char* key)
    {
        if (!FIni.ValueExists(Text(section), Text(key)))
            return std::nullopt;
        // The INI reader's own numbers: two defaults tell a number from text.
        const int value = FIni.ReadInteger(Text(section), Text(key), 0);
        // "7" is accepted at once. "0" gives 0 under both defaults, so it is a number. "abc" gives
        // 0 and then 1, which shows that the result was only the default.
        if (value != 0 || FIni.ReadInteger(Text(section), Text(key), 1) == 0)
            return value;
        Replace(section, key);
        return std::nullopt;
    }

    // A key that is present but blank counts as replaced, unlike a missing key. The text returned
    // is trimmed.
    template <typename TIsNumber>
    QString NumberText(const char* section, const char* key, const char* defaultText, TIsNumber isNumber)
    {
        if (!FIni.ValueExists(Text(section), Text(key)))
            return Text(defaultText);
        const QString text = FIni.ReadString(Text(section), Text(key), QString()).trimmed();
        if (!text.isEmpty() && isNumber(text))
            return text;
        Replace(section, key);
        return Text(defaultText);
    }

    void Replace(const char* section, const char* key)
    {
        // An entry looks like "[Sending] Copies".
        Replaced << QLatin1Char('[') + Text(section) + QStringLiteral("] ") + Text(key);
    }

    // Held by reference, so the INI object must outlive this reader.
    const TIniFile& FIni;
};

void WriteTable(TIniFile& ini, const QList<TGeneratorItem>& items)
{
    // Clearing the section first keeps rows of a longer, earlier table from surviving behind the
    // new ones.
    ini.EraseSection(DatabaseSection);
    // Rows after the last named one are dropped, even if they hold a price. Gaps before it are
    // kept so that items stay in their rows: with names in rows 1 and 3 only, last is 3 and row 2
    // is written with its name empty.
    int last = 0;
    for (int row = 1; row <= items.size(); ++row)
        if (!items.at(row - 1).Name.trimmed().isEmpty())
            last = row;
    for (int row = 1; row <= last; ++row) {
        const TGeneratorItem& item = items.at(row - 1);
        // Column 0 holds the row number; ReadGeneratorBytes takes only columns 1 to 3.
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

// The section and key names must match those in ReadGeneratorBytes, or a saved setting quietly
// comes back as its default. Number texts are written as they stand and are checked only on
// reading.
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
    // When this key is left out, a later read falls back on the characters its caller passes in.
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

TGeneratorDocument ReadGeneratorFile(const QString& fileName, const QString& currentCharacters, QStringList* replaced)
{
    return ReadGeneratorBytes(ReceiptFile::ReadDocumentBytes(fileName), currentCharacters, replaced);
}

TGeneratorDocument ReadGeneratorBytes(const QByteArray& bytes, const QString& currentCharacters, QStringList* replaced)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    TNumberFields numbers(ini);
    const int lines = numbers.Whole("Database", "LinesCount", 0);
    // The count comes from the file, so it is checked before the table below is sized by it.
    ReceiptFile::CheckRowCount(lines);

    TGeneratorDocument document;
    TGeneratorSettings& s = document.Settings;
    // The last argument is the number of choices; adding an option means raising it here, or the
    // new choice is read back as 0.
    s.Section = numbers.Index("Section", "Option", 3);
    s.Items = numbers.WholeText("Section", "Items", "10");
    s.Beg = numbers.WholeText("Section", "Beg", "1");
    s.End = numbers.WholeText("Section", "End", "1");
    s.LinesOption = numbers.Index("Lines", "Option", 2);
    s.Lines = numbers.WholeText("Lines", "Lines", "1");
    s.QuantitiesOption = numbers.Index("Quantities", "Option", 2);
    s.Quantity = numbers.DecimalText("Quantities", "Quantity", "1");
    s.Copies = numbers.WholeText("Sending", "Copies", "1");
    s.FrequencyOption = numbers.Index("Sending", "Option", 2);
    s.Frequency = numbers.WholeText("Sending", "Frequency", "3");
    s.DailyReportOption = numbers.Index("DailyReport", "Option", 3);
    s.ReceiptCount = numbers.WholeText("DailyReport", "ReceiptCount", "3");
    s.RandomNames = numbers.Index("RandomNames", "RandomNames", 2);
    s.RandomNameMinLength = numbers.WholeText("RandomNames", "RandomNameMinLength", "3");
    s.RandomNameMaxLength = numbers.WholeText("RandomNames", "RandomNameMaxLength", "40");
    s.RandomNameCharacters = ReadText(ini, "RandomNames", "RandomNameCharacters", currentCharacters);
    s.SaveToFile = numbers.Flag("Results", "Save");
    s.FileName = ReadText(ini, "Results", "FileName", QString());
    s.CheckCalculation = numbers.Flag("Calculations", "Check");
    s.Protocol = numbers.Index("Calculations", "Protocol", 4);
    s.ENQ = numbers.Flag("Status", "ENQ");
    s.DLE = numbers.Flag("Status", "DLE");
    s.CashInfo = numbers.Flag("Status", "CashInfo");
    // The caller's list is overwritten, not added to, and comes back empty when nothing was
    // replaced. A null pointer means the caller does not want it.
    if (replaced)
        *replaced = numbers.Replaced;

    // The section is gathered into a hash once, so each cell is a hash lookup; a cell the file
    // lacks becomes an empty text.
    const QHash<QString, QString> cells = ReceiptFile::SectionMap(ini, DatabaseSection);
    // Saving drops the unnamed rows at the end, so a short table is filled up with empty rows to
    // the default size. A larger count in the file is kept, and a negative one is covered as well.
    const int rows = std::max(lines, TGeneratorDocument::DefaultItemRows);
    document.Items.reserve(rows);
    for (int row = 1; row <= rows; ++row)
        document.Items << TGeneratorItem { cells.value(CellKey(row, 1)), cells.value(CellKey(row, 2)),
            cells.value(CellKey(row, 3)) };
    return document;
}

// The settings are written into the INI object here, so later changes to the caller's settings do
// not show in the results.
TGeneratorResults::TGeneratorResults(const QString& fileName, const TGeneratorSettings& settings)
    : FIni(std::make_unique<TIniFile>())
{
    FIni->SetEncoding(TIniEncoding::Windows1250);
    FIni->SetFileName(fileName);
    WriteSettings(*FIni, settings, false);
}

// Deleting the object behind the unique_ptr needs the full TIniFile type, which is known here.
TGeneratorResults::~TGeneratorResults() = default;

void TGeneratorResults::AddLine(const QString& name, const QString& ptu, const QString& price)
{
    // Raised before use, as table rows are numbered from 1.
    ++FLines;
    FIni->WriteString(DatabaseSection, CellKey(FLines, 1), name);
    FIni->WriteString(DatabaseSection, CellKey(FLines, 2), ptu);
    FIni->WriteString(DatabaseSection, CellKey(FLines, 3), price);
    // The count is updated with each line, so it matches the rows whenever Save is called.
    FIni->WriteInteger(DatabaseSection, LinesCountKey, FLines);
}

// Writes everything gathered so far; more lines may be added afterwards and saved again.
void TGeneratorResults::Save() const
{
    FIni->UpdateFile();
}

} // namespace Documents::GeneratorFile
