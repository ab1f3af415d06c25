/*
 * Saves the non-fiscal printout form to an INI document and loads it back. Both directions go
 * through the same section tables and helpers, so a value is looked up under the name it was
 * written with. Writing loads the old file first and replaces only the form's own entries; reading
 * starts from the current content and overlays what the file holds. Files pass the size check in
 * ReadFileBytes and then DecodeFileBytes, which picks the encoding.
 */
#include "Documents.NonFiscalPrintoutsFile.h"

#include "Common.EdgeBlanks.h"
#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Common.Windows1250.h"
#include "Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Documents::NonFiscalPrintoutsFile {

using namespace NonFiscalPrintoutsGrid;

namespace {

const QString Checked = QStringLiteral("Checked");
const QString TextKey = QStringLiteral("Text");
const QString ItemIndex = QStringLiteral("ItemIndex");
const QString GridSection = QStringLiteral("NonFiscalReportLineArgumentsSG");
const QString PrintoutIdSection = QStringLiteral("NonFiscalReportTypeIDED");
const QString HeaderIdSection = QStringLiteral("NonFiscalReportHeaderIDED");
const QString IndependentSection = QStringLiteral("NonFiscalReportIndependentCB");
constexpr const char* SendSections[] = { "SendHeader", "SendLines", "SendFooter" };
// The order is that of TPrintoutsFileContent::Options; the position in the array is the only link
// between a section and its flag.
constexpr const char* OptionSections[]
    = { "MarginFlag", "SaveToCopyOnlyFlag", "WithoutPrintoutHeaderFlag", "WithoutNonfiscalStripesFlag" };
constexpr const char* FooterSections[] = { "NonFiscalReportSystemNumberED", "NonFiscalReportAdditionalLine1ED",
    "NonFiscalReportAdditionalLine2ED", "NonFiscalReportAdditionalLine3ED" };

// Runs parallel to SendSections: entry i here is stored in section i there. Reordering one table
// alone would exchange the flags in saved files.
constexpr bool TPrintoutsFileContent::*SendFlags[]
    = { &TPrintoutsFileContent::SendHeader, &TPrintoutsFileContent::SendLines, &TPrintoutsFileContent::SendFooter };

// The system number, then the three additional lines.
template <typename TContent> auto& FooterText(TContent& content, int index)
{
    // Returns a reference, so one helper serves reading from a const content and assigning to a
    // mutable one. Indexes 1 to 3 map to AdditionalLines[0] to [2]; the index is not checked, so
    // callers stay within 0 to 3.
    return index == 0 ? content.SystemNumber : content.AdditionalLines[index - 1];
}

QString Section(const char* name)
{
    return QString::fromLatin1(name);
}

// A byte-order mark means UTF-8; anything else is a file of the older
// program, in Windows-1250 (valid UTF-8 or not).
QString DecodeFileBytes(const QByteArray& bytes)
{
    // The three mark bytes are cut off so that they do not end up in the first line of the INI
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return Common::Windows1250::Decode(bytes);
}

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (file.size() > MaxFileSize)
        throw EPrintoutsFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(file.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw EPrintoutsFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // Asks for one byte more than the limit, 16777217 instead of 16777216, so a file that grew
    // after the size check above shows up as too large instead of being cut short.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        throw EPrintoutsFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(bytes.size())));
    // A failed read can still return some bytes or none, so only the error state tells it from a
    // short or empty file.
    if (file.error() != QFileDevice::NoError)
        throw EPrintoutsFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    return bytes;
}

} // namespace

// Column 10, row 31 gives "Cells_0A_1F". Two digits are a minimum width: a value above 255 would
// take three.
QString CellKey(int column, int row)
{
    return QStringLiteral("Cells_%1_%2")
        .arg(QString::number(column, 16).toUpper(), 2, QLatin1Char('0'))
        .arg(QString::number(row, 16).toUpper(), 2, QLatin1Char('0'));
}

void WritePrintoutsFile(const QString& fileName, const TPrintoutsFileContent& content)
{
    TIniFile ini;
    // The old text is loaded so that foreign sections survive the rewrite. An old file that is too
    // large or unreadable ends the save here with EPrintoutsFileError, before anything is written.
    if (QFileInfo::exists(fileName))
        ini.SetText(DecodeFileBytes(ReadFileBytes(fileName)));
    ini.SetFileName(fileName);
    // Set after decoding, so a Windows-1250 file comes out as UTF-8 from its first save on.
    ini.SetEncoding(TIniEncoding::Utf8Bom);

    for (int i = 0; i < 3; ++i)
        ini.WriteBool(Section(SendSections[i]), Checked, content.*SendFlags[i]);
    ini.WriteInteger(QStringLiteral("NonFiscalReportTypeCB"), ItemIndex, content.PrintoutIndex);
    ini.WriteString(PrintoutIdSection, TextKey, content.PrintoutId);
    ini.WriteInteger(QStringLiteral("NonFiscalReportHeaderIndexCB"), ItemIndex, content.HeaderIndex);
    ini.WriteString(HeaderIdSection, TextKey, content.HeaderId);
    for (int i = 0; i < 4; ++i)
        ini.WriteBool(Section(OptionSections[i]), Checked, content.Options[i]);
    // Only non-empty cells are written below. Without the erase, a cell emptied since the last
    // save would keep its old entry and come back on the next load.
    ini.EraseSection(GridSection);
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int column = 0; column < ColumnCount; ++column) {
            const QString text = content.Grid.Cell(column, row);
            if (!text.isEmpty())
                ini.WriteString(GridSection, CellKey(column, row), Common::EdgeBlanks::EscapeValue(text));
        }
    for (int i = 0; i < 4; ++i)
        ini.WriteString(Section(FooterSections[i]), TextKey, FooterText(content, i));
    ini.WriteBool(IndependentSection, Checked, content.IndependentFooter);
    ini.UpdateFile();
}

TPrintoutsFileContent ReadPrintoutsFile(const QString& fileName, const TPrintoutsFileContent& current)
{
    return ReadPrintoutsBytes(ReadFileBytes(fileName), current);
}

TPrintoutsFileContent ReadPrintoutsBytes(const QByteArray& bytes, const TPrintoutsFileContent& current)
{
    TIniFile ini;
    ini.SetText(DecodeFileBytes(bytes));
    // The two list indexes are not read below and so keep the values of current, even when the ids
    // change.
    TPrintoutsFileContent content = current;
    for (int i = 0; i < 3; ++i)
        content.*SendFlags[i] = ini.ReadBool(Section(SendSections[i]), Checked, content.*SendFlags[i]);
    content.PrintoutId = ini.ReadString(PrintoutIdSection, TextKey, content.PrintoutId);
    content.HeaderId = ini.ReadString(HeaderIdSection, TextKey, content.HeaderId);
    for (int i = 0; i < 4; ++i)
        content.Options[i] = ini.ReadBool(Section(OptionSections[i]), Checked, content.Options[i]);

    // One pass over the section instead of a search per cell; the first of
    // equal names wins, as in any INI lookup.
    QHash<QString, QString> cells;
    // Names are folded to upper case here and in the lookup below, so "cells_0a_1f" is found as
    // well.
    for (const auto& [key, value] : ini.ReadSectionValues(GridSection))
        if (!cells.contains(key.toUpper()))
            cells.insert(key.toUpper(), value);
    // Goes over the whole line range, found or not, so that no cell of current lingers there; a
    // missing key yields an empty text.
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            content.Grid.SetCell(
                column, row, Common::EdgeBlanks::UnescapeValue(cells.value(CellKey(column, row).toUpper())));
    // Has to follow the cell loop: missing attribute cells are still empty at this point, and
    // AttributeSet recognises only the exact set mark.
    NormalizeAttributeCells(content.Grid);

    for (int i = 0; i < 4; ++i)
        FooterText(content, i) = ini.ReadString(Section(FooterSections[i]), TextKey, FooterText(content, i));
    content.IndependentFooter = ini.ReadBool(IndependentSection, Checked, content.IndependentFooter);
    return content;
}

} // namespace Documents::NonFiscalPrintoutsFile
