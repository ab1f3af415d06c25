/*
 * Holds the table of printer models with their logo capacity and narrows a list of its row numbers
 * down to the connected printer. The two parsers take the name, the version and the paper width
 * out of the printer's answers. Each filter takes a row list with one of those values and returns
 * a list in the same order, so the filters can be chained. Apart from the constant table no state
 * is shared.
 */
#include "Protocol.Commands.GraphicDevices.h"

#include "Translation.h"

#include <array>

namespace Protocol::Commands::GraphicDevices {

namespace {

// Row numbers are positions here, so inserting or moving a row renumbers those after it. The row
// count must equal DeviceCount: more rows do not compile, and fewer leave zeroed rows with null
// names at the end. Models that take two paper widths have a row for each, told apart by the "[80
// mm]" or "[57 mm]" in DevName.
constexpr std::array<TGraphicDevice, DeviceCount> Devices { {
    { "PIRNO", "PIRNO", "", 40, 0, 0, 0, false, false },
    { "PELMAR", "PELMAR", "", 22, 0, 0, 0, false, false },
    { "ZARIN", "ZARIN", "", 33, 0, 0, 0, false, false },
    { "TULMA", "TULMA", "", 48, 0, 0, 0, false, false },
    { "PIRNO ULVAR", "PIRNO ULVAR", "", 22, 0, 0, 0, false, false },
    { "BELSO", "BELSO", "", 44, 0, 0, 0, false, false },
    { "MARNI", "MARNI", "", 44, 0, 0, 0, false, false },
    { "MARNI E", "MARNI E", "", 44, 0, 0, 0, false, false },
    { "MARNI E 4.03", "MARNI E", "4.03", 44, 10, 396, 256, false, false },
    { "MALVO E", "MALVO E", "", 48, 10, 384, 200, false, false },
    { "TIRSA E", "TIRSA E", "", 48, 10, 384, 256, false, false },
    { "TOVRA 1.06 [80 mm]", "KESTRO", "1.06", 64, 50, 576, 256, false, false },
    { "TOVRA 1.06 [57 mm]", "KESTRO", "1.06", 44, 50, 384, 256, false, false },
    { "TOVRA 2.03 [80 mm]", "KESTRO", "2.03", 64, 128, 576, 256, false, false },
    { "TOVRA 2.03 [57 mm]", "KESTRO", "2.03", 44, 128, 384, 256, false, false },
    { "TOVRA 3.01 [80 mm]", "KESTRO", "3.01", 64, 256, 576, 256, false, true },
    { "TOVRA 3.01 [57 mm]", "KESTRO", "3.01", 44, 256, 384, 256, false, true },
    { "MALVO E 4.00", "MALVO E", "4.00", 42, 50, 384, 256, false, false },
    { "TIRSA E 4.00", "TIRSA E", "4.00", 42, 50, 384, 256, false, false },
    { "VARDO E", "VARDO E", "", 42, 50, 384, 256, false, false },
    { "KESTRO ONLINE [80 mm]", "KESTRO ONLINE", "", 64, 1024, 576, 256, true, false },
    { "KESTRO ONLINE [57 mm]", "KESTRO ONLINE", "", 44, 1024, 384, 256, true, false },
    { "KESTRO II ONLINE [80 mm]", "KESTRO II ONLINE", "", 64, 1024, 576, 256, true, true },
    { "KESTRO II ONLINE [57 mm]", "KESTRO II ONLINE", "", 44, 1024, 384, 256, true, false },
    { "FERNO [80 mm]", "FERNO", "", 64, 1024, 576, 256, true, true },
    { "FERNO [57 mm]", "FERNO", "", 42, 1024, 384, 256, true, false },
    { "ROKTA [80 mm]", "ROKTA", "", 64, 1024, 576, 256, true, true },
    { "ROKTA [57 mm]", "ROKTA", "", 42, 1024, 384, 256, true, false },
    { "MALVO ONLINE", "MALVO ONLINE", "", 42, 1024, 384, 256, true, false },
    { "TIRSA ONLINE", "TIRSA ONLINE", "", 42, 1024, 384, 256, true, false },
    { "VARDO ONLINE", "VARDO ONLINE", "", 42, 1024, 384, 256, true, false },
    { "SELKA", "SELKA", "", 42, 1024, 384, 256, true, false },
} };

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

const TGraphicDevice& Device(int row)
{
    // A row outside the table raises std::out_of_range; a negative one becomes a huge index and is
    // caught the same way. The reference stays valid for the whole run, as the table is static.
    return Devices.at(size_t(row));
}

QString DeviceCaption(const TGraphicDevice& device, bool withCapacity)
{
    QString caption = Text(device.DevName);
    if (withCapacity) {
        // Polish takes "grafiki" after numbers ending in 2 to 4 (but not 12 to 14) and "grafik"
        // after the table's other counts, 10, 50, 128 and 256. A new count such as 32 would need
        // "grafiki" as well.
        const QString word = Translation::Translate(
            device.GrCount == 1024 ? QStringLiteral(TRANSLATABLE("grafiki")) : QStringLiteral(TRANSLATABLE("grafik")));
        caption += QStringLiteral(" (%1 x %2 - %3 %4)")
                       .arg(device.GrWidth)
                       .arg(device.GrHeight)
                       .arg(device.GrCount)
                       .arg(word);
    }
    return caption;
}

QList<int> GraphicCapableRows()
{
    QList<int> rows;
    for (int row = 0; row < DeviceCount; ++row)
        if (Devices[size_t(row)].GrCount > 0)
            rows << row;
    return rows;
}

bool ParseDeviceName(const QByteArray& answer, QString& name, QString& version)
{
    name.clear();
    version.clear();
    const qsizetype marker = answer.indexOf("#R");
    if (marker < 0)
        return false;
    const qsizetype nameStart = marker + 2;
    qsizetype slash = answer.indexOf('/', nameStart);
    // Without a "/" the name runs to the end of the answer and the version stays empty.
    if (slash < 0)
        slash = answer.size();
    name = QString::fromLatin1(answer.mid(nameStart, slash - nameStart)).toUpper();
    // Searched after the upper-casing, so the brand is found in whatever case the printer sends
    // it. The 8 characters removed include the blank after it.
    const qsizetype brand = name.indexOf(QStringLiteral("ORVANTA "));
    if (brand >= 0)
        name.remove(brand, 8);
    if (slash < answer.size()) {
        qsizetype end = answer.indexOf('\x1B', slash + 1);
        if (end < 0)
            end = answer.size();
        version = QString::fromLatin1(answer.mid(slash + 1, end - slash - 1));
    }
    return true;
}

QList<int> FilterByKeyword(const QList<int>& rows, const QString& name)
{
    QList<int> result;
    // The row's keyword must contain the reported name, not the other way round, so a short name
    // can match several models and an empty one matches every row. The comparison is
    // case-sensitive and relies on the name being upper-cased.
    for (const int row : rows)
        if (Text(Device(row).Keyword).contains(name))
            result << row;
    return result;
}

QList<int> FilterByVersion(const QList<int>& rows, const QString& version)
{
    QList<int> result;
    for (const int row : rows) {
        const QString own = Text(Device(row).Version);
        // A row with "4.03" accepts a reported "4.03" or "4.0" but not "4.03.1". An empty reported
        // version lets every row through.
        if (own.isEmpty() || own.contains(version))
            result << row;
    }
    return result;
}

QList<int> PreferVersionedRows(const QList<int>& rows, const QString& version)
{
    // Every string contains the empty one, so without this return an unknown version would push
    // out the rows that accept any version.
    if (version.isEmpty())
        return rows;
    QList<int> versioned;
    for (const int row : rows) {
        const QString own = Text(Device(row).Version);
        if (!own.isEmpty() && own.contains(version))
            versioned << row;
    }
    return versioned.isEmpty() ? rows : versioned;
}

QString ParsePaperWidth(const QByteArray& answer)
{
    const qsizetype marker = answer.indexOf("3$I");
    if (marker < 0)
        return {};
    qsizetype position = marker + 3;
    QByteArray field;
    for (int i = 0; i < 3; ++i) {
        qsizetype end = answer.indexOf('\r', position);
        if (end < 0)
            end = answer.size();
        field = answer.mid(position, end - position);
        // The minimum keeps the position inside the answer, so an answer with fewer than three
        // fields gives an empty width. From "3$I", two CR-ended fields and "80" CR the result is
        // "80".
        position = qMin(end + 1, answer.size());
    }
    return QString::fromLatin1(field).trimmed();
}

QList<int> FilterByPaperWidth(const QList<int>& rows, const QString& width)
{
    if (width.isEmpty())
        return rows;
    QList<int> result;
    for (const int row : rows)
        if (Text(Device(row).DevName).contains(width + QStringLiteral(" mm")))
            result << row;
    return result;
}

} // namespace Protocol::Commands::GraphicDevices
