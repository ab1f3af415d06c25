// Graphics and animations: the printout graphics in the printer's slots
// written, read back, checked by CRC and deleted, every demo bitmap
// reprogrammed and verified; the animation files of the display, the
// active one and the schedule.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"
#include "Demo.Utils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// Writing, activating, deleting and scheduling share this id, so a change here moves those steps
// together. AnimationSourceFile spells the picture's name by itself and does not follow.
const QString AnimationFileId = QStringLiteral("ORVANTA.PNG");

// Pairs a flag with the text shown for it. The tables below are read by MaskNames, which prints in
// table order, not in order of the bits' values.
struct TMaskBit
{
    int Bit;
    const char* Name;
};

constexpr std::array<TMaskBit, 7> DayBits = { {
    { zfpdwSunday, "zfpdwSunday" },
    { zfpdwMonday, "zfpdwMonday" },
    { zfpdwTuesday, "zfpdwTuesday" },
    { zfpdwWednesday, "zfpdwWednesday" },
    { zfpdwThursday, "zfpdwThursday" },
    { zfpdwFriday, "zfpdwFriday" },
    { zfpdwSaturday, "zfpdwSaturday" },
} };

constexpr std::array<TMaskBit, 6> ClockAlignmentBits = { {
    { zfpcaLeft, "zfpcaLeft" },
    { zfpcaHCenter, "zfpcaHCenter" },
    { zfpcaRight, "zfpcaRight" },
    { zfpcaTop, "zfpcaTop" },
    { zfpcaVCenter, "zfpcaVCenter" },
    { zfpcaBottom, "zfpcaBottom" },
} };

// The names of the set bits, each followed by one blank.
template <size_t N> QString MaskNames(int mask, const std::array<TMaskBit, N>& bits)
{
    // Stays empty for a zero mask, and a bit that the table lacks is dropped without a trace.
    // Monday and Friday set together give "zfpdwMonday zfpdwFriday ", with the trailing blank.
    QString names;
    for (const TMaskBit& bit : bits)
        if (mask & bit.Bit)
            names += QLatin1String(bit.Name) + QLatin1Char(' ');
    return names;
}

// "yyyy.mm.dd" or "hh.nn.ss" of an OLE date or time.
QString ScheduleText(TDateTime value, bool time)
{
    QDate date;
    int msecOfDay = 0;
    // A value that cannot be decoded gives an empty text, so the schedule report shows a blank
    // field and goes on.
    if (!Common::Conversions::DecodeDateTime(value, date, msecOfDay))
        return {};
    // Case matters in these Qt formats: "mm" is minutes and "MM" is months. 36000000 ms after
    // midnight is shown as "10.00.00".
    return time ? QTime::fromMSecsSinceStartOfDay(msecOfDay).toString(QStringLiteral("hh.mm.ss"))
                : date.toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace

void TZelkFiscalPrinterLibTest::WriteBitmap()
{
    const QString bitmap = TestBitmapFile();
    if (bitmap.isEmpty()) {
        // A missing demo file counts as passed with a "skipped" text, because it tells nothing
        // about the printer.
        ShowTestResult(
            true, "WriteBitmap skipped: test bitmap not found (copy the whole Demo folder, including Demo\\Grafiki)");
        return;
    }
    bool result = FP.WriteBitmap(btPrintout, 0, 0, bitmap);
    // The native error has to be read before the next call to the printer, which may replace it.
    // Only 1076 leads to a second attempt; another error goes straight to the report.
    if (!result && FP.LastNativeError() == 1076) {
        // The slot is programmed already: it is emptied and written again.
        ShowTestResult(
            FP.DeleteBitmap(btPrintout, 0), "DeleteBitmap(btPrintout, 0) - graphic 0 already programmed (1076)");
        // The second attempt replaces the first result, so a slot that was merely occupied is not
        // reported as a failed write. It is made even when the deletion failed, and there is no
        // third.
        result = FP.WriteBitmap(btPrintout, 0, 0, bitmap);
    }
    ShowTestResult(result, "WriteBitmap(btPrintout, 0, 0, '" + QFileInfo(bitmap).fileName() + "')");
}

void TZelkFiscalPrinterLibTest::ReadBitmap()
{
    // The graphic goes to the work folder, as WorkFilePath resolves it, while the report names
    // only the bare file.
    ShowTestResult(FP.ReadBitmap(btPrintout, 0, WorkFilePath("ORVANTA - Read.bmp")),
        "ReadBitmap(btPrintout, 0, 'ORVANTA - Read.bmp')");
}

void TZelkFiscalPrinterLibTest::ReadBitmapCRC()
{
    QString crc;
    // The call stands on its own line because it fills crc. Inside the ShowTestResult call, the
    // text could be built before the checksum arrived, as C++ leaves the order of arguments open.
    const bool read = FP.ReadBitmapCRC(btPrintout, 0, crc);
    ShowTestResult(read, "ReadBitmapCRC(btPrintout, 0, CRC = " + crc + ")");
}

void TZelkFiscalPrinterLibTest::CalculateBitmapCRC()
{
    const QString bitmap = TestBitmapFile();
    if (bitmap.isEmpty()) {
        ShowTestResult(true,
            "CalculateBitmapCRC skipped: test bitmap not found (copy the whole Demo folder, including Demo\\Grafiki)");
        return;
    }
    // The context names the file's name part, as WriteBitmap's does.
    const QString fileName = QFileInfo(bitmap).fileName();
    QString device;
    QString version;
    QString crc;
    // The checksum is asked for with the name the printer reports. If the version cannot be read,
    // the calculation still runs with an empty device name, and the differing text shows which way
    // was taken.
    if (FP.ReadVersion(device, version)) {
        const bool calculated = FP.CalculateBitmapCRC(device, bitmap, crc);
        ShowTestResult(calculated, "CalculateBitmapCRC('" + device + "', '" + fileName + "', CRC = " + crc + ")");
    } else {
        const bool calculated = FP.CalculateBitmapCRC("", bitmap, crc);
        ShowTestResult(calculated, "CalculateBitmapCRC('', '" + fileName + "' CRC = " + crc + ")");
    }
}

void TZelkFiscalPrinterLibTest::DeleteBitmap()
{
    // Works on slot 0, the one WriteBitmap fills and ReadBitmap and ReadBitmapCRC read.
    ShowTestResult(FP.DeleteBitmap(btPrintout, 0), "DeleteBitmap(btPrintout, 0)");
}

void TZelkFiscalPrinterLibTest::BitmapOperations()
{
    const QString folder = AssetPath("Grafiki");
    if (!QFileInfo(folder).isDir()) {
        ShowTestResult(true, "BitmapOperations skipped: Demo\\Grafiki folder not found (copy the whole Demo folder)");
        return;
    }
    QStringList files;
    // Left unsorted here because the sort below fixes the order. That order matters: a file's
    // position in the list becomes its slot number on the printer.
    for (const QFileInfo& file : QDir(folder).entryInfoList({ "*.bmp" }, QDir::Files, QDir::NoSort))
        files << file.absoluteFilePath();
    // Sorted as texts, ignoring case.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        // Names equal but for case fall back to the exact comparison. Without it they would count
        // as equal, and std::sort, which is not stable, could put them in either slot.
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    if (files.isEmpty()) {
        ShowTestResult(true, "BitmapOperations skipped: no *.bmp files in " + QDir(folder).absolutePath() + "/");
        return;
    }
    // Asked once, before the loops, so that the files are all fitted to one width.
    const int width = DeviceGraphicWidth();
    // The device takes new graphics only after a daily report.
    DailyReportEx();
    // The slots about to be used are emptied first, since a programmed slot refuses a write
    // (1076). With five files these are slots 0 to 4; higher slots keep their graphics.
    for (int slot = 0; slot < files.size(); ++slot)
        ShowTestResult(FP.DeleteBitmap(btPrintout, slot), QString::asprintf("DeleteBitmap(btPrintout, %d)", slot));
    for (int slot = 0; slot < files.size(); ++slot) {
        // Three outcomes: an empty path when the file cannot be used, the same path when it
        // already fits, and a new path when a scaled copy was made. A skipped file still keeps its
        // slot number, so the later ones do not move up.
        const QString source = FittedBitmapFile(files.at(slot), width);
        if (source.isEmpty()) {
            ShowTestResult(true, QString::asprintf("Bitmap %d cannot be fitted to this device - skipped", slot));
            continue;
        }
        if (source != files.at(slot))
            ShowTestResult(true, QString::asprintf("Bitmap %d scaled to %d px for this device", slot, width));
        // A failed write does not end this round; the checksums below are still read and compared.
        ShowTestResult(FP.WriteBitmap(btPrintout, slot, 0, source),
            QStringLiteral("WriteBitmap(btPrintout, %1, 0, '%2')").arg(slot).arg(source));
        QString crc0;
        const bool calculated = FP.CalculateBitmapCRC("", source, crc0);
        // A printer whose protocol cannot say a file's checksum leaves
        // nothing to compare the slot's with.
        const bool comparable = calculated || !FP.LastCallNotInProtocol();
        if (calculated)
            ShowTestResult(true, QStringLiteral("CRC calculated for '%1' = %2").arg(source, crc0));
        else
            ShowTestResult(false, QStringLiteral("CalculateBitmapCRC('', '%1', CRC0)").arg(source));
        QString crc1;
        if (FP.ReadBitmapCRC(btPrintout, slot, crc1))
            ShowTestResult(true, "CRC read from device = " + crc1);
        else
            ShowTestResult(false, QString::asprintf("ReadBitmapCRC(btPrintout, %d, CRC1)", slot));
        // An exact comparison: letter case counts.
        if (comparable && crc0 != crc1) {
            ShowTestResult(false, "Graphic programmed incorrectly");
            // Leaves out the prepared output file for this slot and goes on with the next one.
            continue;
        }
        if (comparable)
            ShowTestResult(true, "Graphic programmed correctly");
        const QString output = WorkFilePath("Bitmap " + Demo::Utils::IntToStrLen(slot, 2) + ".bmp");
        // Saves the prepared form of the same source that was written, under a name carrying the
        // slot number, so that slots do not overwrite each other's output.
        ShowTestResult(FP.PrepareBitmapForDevice("", source, output, true),
            QStringLiteral("PrepareBitmapForDevice(%1, %2, %3, True)").arg("''", source, output));
    }
}

void TZelkFiscalPrinterLibTest::WriteAnimationFile()
{
    // AnimationSourceFile may have to draw the picture first and throws EFCreateError if it cannot
    // save it; nothing is then sent to the printer.
    ShowTestResult(FP.WriteAnimationFile(AnimationSourceFile(), AnimationFileId),
        "WriteAnimationFile('" + AnimationFileId + "', '" + AnimationFileId + "')");
}

void TZelkFiscalPrinterLibTest::ReadAnimationFileCRC()
{
    // Some printers stay silent until the time-out when asked for a file
    // they do not hold: only a file found in the list is asked for.
    IZelkFPVariantList files;
    if (!FP.ReadAnimationFilesList(files)) {
        ShowTestResult(false, "ReadAnimationFilesList");
        return;
    }
    if (files.Count() == 0) {
        ShowTestResult(true, "ReadAnimationFileCRC skipped: no animation files in device");
        return;
    }
    // Index 0 exists because the empty list was dealt with above. The id comes from the device, so
    // this need not be the demo's own animation.
    const QString fileId = files.Items(0).toString();
    QString crc;
    const bool read = FP.ReadAnimationFileCRC(fileId, crc);
    ShowTestResult(read, QStringLiteral("ReadAnimationFileCRC('%1', CRC = %2)").arg(fileId, crc));
}

void TZelkFiscalPrinterLibTest::DeleteAnimationFile()
{
    // The active animation cannot be deleted (1083).
    ShowTestResultExpected(FP.DeleteAnimationFile(AnimationFileId), "DeleteAnimationFile('" + AnimationFileId + "')",
        { 1083 }, "animation in use (active)");
}

void TZelkFiscalPrinterLibTest::SetActiveAnimation()
{
    ShowTestResult(FP.SetActiveAnimation(AnimationFileId), "SetActiveAnimation('" + AnimationFileId + "')");
}

void TZelkFiscalPrinterLibTest::DeleteAllAnimationFiles()
{
    ShowTestResult(FP.DeleteAllAnimationFiles(), "DeleteAllAnimationFiles");
}

void TZelkFiscalPrinterLibTest::ReadAnimationFilesList()
{
    IZelkFPVariantList files;
    // Only the success of the call is reported; the names received are not shown.
    ShowTestResult(FP.ReadAnimationFilesList(files), "ReadAnimationFilesList");
}

void TZelkFiscalPrinterLibTest::WriteAnimationSchedule()
{
    using Commands::Helpers::Today;
    IZelkFPAnimationSchedule schedule;
    // ReadAnimationSchedule asks for the same number 0, so it reads back what is written here.
    schedule.Id = 0;
    schedule.Active = true;
    schedule.Name = AnimationFileId;
    schedule.StartDate = Today();
    // Dates count in days, so adding 10 means ten days later.
    schedule.EndDate = Today() + 10;
    // A time is a fraction of a day: 10 / 24 is 10:00, and 14 / 24 below is 14:00.
    schedule.StartTime = 10.0 / 24;
    schedule.EndTime = 14.0 / 24;
    schedule.Days = zfpdwMonday | zfpdwTuesday | zfpdwWednesday | zfpdwThursday | zfpdwFriday;
    schedule.Repetitions = 10;
    schedule.IsDefault = true;
    // Joins one horizontal and one vertical flag, which places the clock in the upper left corner.
    schedule.ClockAlignment = zfpcaLeft | zfpcaTop;
    schedule.ClockVisible = true;
    ShowTestResult(FP.WriteAnimationSchedule(schedule), "WriteAnimationSchedule");
}

void TZelkFiscalPrinterLibTest::ReadAnimationSchedule()
{
    using Commands::Helpers::BoolText;
    IZelkFPAnimationSchedule schedule;
    // The fields are printed only after a successful read; otherwise the report is a single failed
    // line.
    if (!FP.ReadAnimationSchedule(0, schedule)) {
        ShowTestResult(false, "ReadAnimationSchedule");
        return;
    }
    // Builds one indented line ending in CR LF, so the whole schedule goes out as a single test
    // result.
    const auto line = [](const char* name, const QString& value) {
        return "      " + QLatin1String(name) + " = " + value + "\r\n";
    };
    ShowTestResult(true,
        "ReadAnimationSchedule:\r\n   Schedule: \r\n" + line("Id", QString::number(schedule.Id))
            + line("Active", BoolText(schedule.Active)) + line("Name", schedule.Name)
            + line("StartDate", ScheduleText(schedule.StartDate, false))
            + line("EndDate", ScheduleText(schedule.EndDate, false))
            + line("StartTime", ScheduleText(schedule.StartTime, true))
            + line("EndTime", ScheduleText(schedule.EndTime, true)) + line("Days", MaskNames(schedule.Days, DayBits))
            + line("Repetitions", QString::number(schedule.Repetitions))
            + line("IsDefault", BoolText(schedule.IsDefault))
            + line("ClockAlignment", MaskNames(schedule.ClockAlignment, ClockAlignmentBits))
            + line("ClockVisible", BoolText(schedule.ClockVisible)));
}
