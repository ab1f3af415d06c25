/*
 * Tests the demo's commands for printed graphics and for display animations on a modelled device.
 * Bitmap commands are followed from the file through the slot in the device to the checksums and
 * the file read back, and animation commands from writing a file to scheduling and deleting it.
 * Scripted answers are used up in the order they are queued, so a test that queues several depends
 * on the order in which the command makes its calls. Tests with their own pictures point the
 * window's program folder at a temporary one.
 */
#include "Commands.Helpers.h"
#include "CommandTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A bitmap file of the given size, black on white.
void WriteBitmapFile(const QString& path, int width, int height)
{
    // One bit per pixel.
    QImage image(width, height, QImage::Format_Mono);
    image.fill(1);
    // ASSERT ends only this function, so after a failed save the calling test still goes on, with
    // the failure recorded.
    ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

} // namespace

// Slot 0 is used throughout. Refusal 1076, a slot already programmed, is answered by one delete
// and a second write, while another refusal is reported at once. A failed ReadVersion does not
// stop CalculateBitmapCRC, which then works with an empty device name.
TEST_F(DemoCommandTest, GraphicsCommandsWriteReadCheckAndDeleteSlot0)
{
    const TCommandCase cases[] = {
        { "WriteBitmap", nullptr, { "+ WriteBitmap(btPrintout, 0, 0, 'ORVANTA.bmp')" }, { "WriteBitmap" } },
        // A programmed slot is emptied and written again.
        { "WriteBitmap", RefuseNext("WriteBitmap", 1076),
            { "+ DeleteBitmap(btPrintout, 0) - graphic 0 already programmed (1076)",
                "+ WriteBitmap(btPrintout, 0, 0, 'ORVANTA.bmp')" },
            { "WriteBitmap", "DeleteBitmap", "WriteBitmap" } },
        // Any other refusal deletes nothing.
        { "WriteBitmap", RefuseNext("WriteBitmap", 4), { "- WriteBitmap(btPrintout, 0, 0, 'ORVANTA.bmp')" },
            { "WriteBitmap" } },
        { "ReadBitmapCRC", [](DemoCommandTest& t) { t.Model().PrintoutGraphics.insert(0, QStringLiteral("1A2B")); },
            { "+ ReadBitmapCRC(btPrintout, 0, CRC = 1A2B)" }, {} },
        { "CalculateBitmapCRC", nullptr, { "+ CalculateBitmapCRC('ZELK MODEL', 'ORVANTA.bmp', CRC = *" },
            { "ReadVersion", "CalculateBitmapCRC" } },
        { "CalculateBitmapCRC", RefuseNext("ReadVersion", 1), { "+ CalculateBitmapCRC('', 'ORVANTA.bmp' CRC = *" },
            {} },
        { "DeleteBitmap", nullptr, { "+ DeleteBitmap(btPrintout, 0)" }, { "DeleteBitmap" } },
    };
    RunCommandCases(*this, cases);
}

TEST_F(DemoCommandTest, ReadBitmapWritesTheSlotAsABitmapFile)
{
    const QString read = Window->WorkFilePath(QStringLiteral("ORVANTA - Read.bmp"));
    // An empty slot reads as a blank picture.
    EXPECT_EQ(Run(QStringLiteral("ReadBitmap")), QStringList({ "+ ReadBitmap(btPrintout, 0, 'ORVANTA - Read.bmp')" }));
    // A null image would mean the file is absent or cannot be read as a picture; an empty slot
    // must still give a valid one.
    EXPECT_FALSE(QImage(read).isNull());

    // Fills slot 0, so the next read returns the demo bitmap and overwrites the blank file from
    // before.
    Run(QStringLiteral("WriteBitmap"));
    Run(QStringLiteral("ReadBitmap"));
    QFile written(Window->TestBitmapFile());
    QFile back(read);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // Compares whole files and not just pixels, so the header must come back unchanged too.
    EXPECT_EQ(back.readAll(), written.readAll());

    RefuseNext("ReadBitmap", 4)(*this);
    EXPECT_EQ(Run(QStringLiteral("ReadBitmap")), QStringList({ "- ReadBitmap(btPrintout, 0, 'ORVANTA - Read.bmp')" }));
}

TEST_F(DemoCommandTest, BitmapOperationsReprogramsEveryDemoBitmapInNameOrderAndChecksItsCRC)
{
    QStringList steps = Run(QStringLiteral("BitmapOperations"));
    // The daily report, twelve deletes, then per slot: scaled or not, the
    // write, both CRCs, the check and the device-ready copy.
    ASSERT_GE(steps.size(), 1 + 12 + 12 * 5);
    // The list has at least 1 + 12 + 12 x 5 = 73 steps; a bitmap that has to be scaled adds one
    // more to its five.
    EXPECT_TRUE(steps.at(0).startsWith(QLatin1String("+ DailyReportEx(")));
    // The deletes form one block after the report: slot 0 is step 1 and slot 11 is step 12. All
    // slots are emptied before the first is written.
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(steps.at(1 + slot), QStringLiteral("+ DeleteBitmap(btPrintout, %1)").arg(slot));
    // The pattern is tied to the start of the step, so a dash inside a file name does not count as
    // a failure.
    EXPECT_TRUE(steps.filter(QRegularExpression(QStringLiteral("^- "))).isEmpty()) << steps.join('\n').toStdString();
    EXPECT_EQ(steps.filter(QStringLiteral("+ Graphic programmed correctly")).size(), 12);
    EXPECT_EQ(Model().PrintoutGraphics.size(), 12);
    // Index 11 is the twelfth write. The file whose name begins with 11 lands there, which shows
    // the name order.
    EXPECT_TRUE(Call(QStringLiteral("WriteBitmap"), 11).contains(QStringLiteral("11 prezent.bmp")));
    // The device-ready copy carries the slot in two digits and the CRC held in that slot in its
    // name, so the expected name is built from the model.
    EXPECT_TRUE(
        QFileInfo(Window->WorkFilePath(QStringLiteral("Bitmap 00 %1.bmp").arg(Model().PrintoutGraphics.value(0))))
            .isFile());
}

TEST_F(DemoCommandTest, BitmapOperationsSortsNamesIgnoringCaseSkipsAnUnfittableBitmapAndComparesCRCsExactly)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // Sends the command to an empty folder, which leads to the first of its two early skips.
    Window->ProgramFolder = program.path();
    EXPECT_EQ(Run(QStringLiteral("BitmapOperations")),
        QStringList({ "+ BitmapOperations skipped: Demo\\Grafiki folder not found (copy the whole Demo folder)" }));
    const QString folder = QDir(program.path()).filePath(QStringLiteral("Grafiki"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder now exists but holds no bitmap, which is a skip with a reason of its own.
    EXPECT_EQ(Run(QStringLiteral("BitmapOperations")),
        QStringList({ "+ BitmapOperations skipped: no *.bmp files in " + folder + "/" }));

    // Ignoring case the order is A, b, B2, c. Sorting by character code would put B2 before b, and
    // the slots expected below would no longer fit.
    WriteBitmapFile(folder + QStringLiteral("/b.bmp"), 16, 8);
    WriteBitmapFile(folder + QStringLiteral("/A.bmp"), 16, 8);
    // At 700 pixels this one is wider than the device takes and must be scaled to 576.
    WriteBitmapFile(folder + QStringLiteral("/c.bmp"), 700, 8);
    // Has the right ending but no picture inside, so it is listed and given a slot, yet cannot be
    // loaded.
    QFile broken(folder + QStringLiteral("/B2.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a bitmap");
    // Closing writes the text out before the command opens the file.
    broken.close();
    // The second read of the device's CRC differs only in case.
    Script().QueueModelled(QStringLiteral("ReadBitmapCRC"));
    // Goes with the second bitmap, b.bmp; the model answers the first read, for A.bmp.
    Script().Queue(QStringLiteral("ReadBitmapCRC"),
        TScriptedZelkDevice::Success({ { QStringLiteral("CRC"), QStringLiteral("abcd") } }));
    // The first answer succeeds without a CRC, so A.bmp has an empty calculated value and must
    // count as incorrect. The second gives ABCD against the abcd read from the device, which is
    // incorrect as well because case matters. B2.bmp makes no such calls, and c.bmp finds both
    // queues empty and is answered by the model.
    Script().Queue(QStringLiteral("CalculateBitmapCRC"), TScriptedZelkDevice::Success());
    Script().Queue(QStringLiteral("CalculateBitmapCRC"),
        TScriptedZelkDevice::Success({ { QStringLiteral("CRC"), QStringLiteral("ABCD") } }));
    const QStringList steps = Run(QStringLiteral("BitmapOperations"));
    ASSERT_GE(steps.size(), 5);
    // Four files mean four deletes, the unreadable one included.
    EXPECT_EQ(steps.mid(1, 4),
        QStringList({ "+ DeleteBitmap(btPrintout, 0)", "+ DeleteBitmap(btPrintout, 1)", "+ DeleteBitmap(btPrintout, 2)",
            "+ DeleteBitmap(btPrintout, 3)" }));
    const QStringList rest = steps.mid(5);
    // A mismatch ends a bitmap's steps without a prepared copy; only c.bmp, whose CRCs agree, gets
    // one. The skipped B2.bmp keeps its number, so c.bmp goes to slot 3 and not 2.
    const QStringList expected = {
        // A.bmp
        "+ WriteBitmap(btPrintout, 0, 0, '" + folder + "/A.bmp')",
        "+ CRC calculated for '" + folder + "/A.bmp' = ",
        "+ CRC read from device = *",
        "- Graphic programmed incorrectly",
        // b.bmp
        "+ WriteBitmap(btPrintout, 1, 0, '" + folder + "/b.bmp')",
        "+ CRC calculated for '" + folder + "/b.bmp' = ABCD",
        "+ CRC read from device = abcd",
        "- Graphic programmed incorrectly",
        // B2.bmp cannot be read
        "+ Bitmap 2 cannot be fitted to this device - skipped",
        // c.bmp is too wide
        "+ Bitmap 3 scaled to 576 px for this device",
        "+ WriteBitmap(btPrintout, 3, 0, '*",
        "+ CRC calculated for '*",
        "+ CRC read from device = *",
        "+ Graphic programmed correctly",
        "+ PrepareBitmapForDevice('', *",
    };
    ExpectSteps(rest, expected, "BitmapOperations");
}

// A printer whose protocol cannot say a file's checksum: nothing is
// compared, and each bitmap is still programmed, read back and prepared.
TEST_F(DemoCommandTest, BitmapOperationsWithoutAChecksumCommandComparesNothingAndPreparesEachBitmap)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    Window->ProgramFolder = program.path();
    const QString folder = QDir(program.path()).filePath(QStringLiteral("Grafiki"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBitmapFile(folder + QStringLiteral("/a.bmp"), 16, 8);
    // Answers the checksum call as a command the printer does not have, which is handled
    // differently from a CRC that fails to match.
    MissingNext("CalculateBitmapCRC")(*this);
    const QStringList steps = Run(QStringLiteral("BitmapOperations"));
    ASSERT_GE(steps.size(), 2);
    // With one file, steps 0 and 1 are the report and the delete. No "programmed" line follows,
    // neither correct nor incorrect, since there is nothing to compare, but the copy is still
    // prepared.
    ExpectSteps(steps.mid(2),
        { "+ WriteBitmap(btPrintout, 0, 0, '" + folder + "/a.bmp')",
            "- CalculateBitmapCRC('', '" + folder + "/a.bmp', CRC0)", "+ CRC read from device = *",
            "+ PrepareBitmapForDevice('', *" },
        "BitmapOperations");
}

TEST_F(DemoCommandTest, AnimationCommandsWriteActivateScheduleAndDeleteTheFile)
{
    // On a default model there are no animation files, so activating or deleting one fails. Only
    // refusal 1083, for an animation in use, turns a failed delete into a skip.
    const TCommandCase cases[] = {
        { "ReadAnimationFileCRC", nullptr, { "+ ReadAnimationFileCRC skipped: no animation files in device" },
            { "ReadAnimationFilesList" } },
        { "ReadAnimationFileCRC", RefuseNext("ReadAnimationFilesList", 1), { "- ReadAnimationFilesList" }, {} },
        { "ReadAnimationFileCRC",
            [](DemoCommandTest& t) {
                // One file in the model is enough: the command takes the name from the device's
                // list and then asks for that file's CRC.
                t.Model().AnimationFiles.insert(QStringLiteral("A.PNG"), QStringLiteral("12EF"));
            },
            { "+ ReadAnimationFileCRC('A.PNG', CRC = 12EF)" }, { "ReadAnimationFilesList", "ReadAnimationFileCRC" } },
        { "WriteAnimationFile", nullptr, { "+ WriteAnimationFile('ORVANTA.PNG', 'ORVANTA.PNG')" }, {} },
        { "SetActiveAnimation", nullptr, { "- SetActiveAnimation('ORVANTA.PNG')" }, {} },
        // Only 1083 is an expected answer.
        { "DeleteAnimationFile", nullptr, { "- DeleteAnimationFile('ORVANTA.PNG')" }, {} },
        { "DeleteAnimationFile", RefuseNext("DeleteAnimationFile", 1083),
            { "+ DeleteAnimationFile('ORVANTA.PNG') skipped: animation in use (active) (1083)" }, {} },
        { "DeleteAllAnimationFiles", nullptr, { "+ DeleteAllAnimationFiles" }, {} },
        { "ReadAnimationFilesList", nullptr, { "+ ReadAnimationFilesList" }, {} },
        { "WriteAnimationSchedule", nullptr, { "+ WriteAnimationSchedule" }, {} },
    };
    RunCommandCases(*this, cases);

    // In the order a run takes them.
    Model() = TZelkDeviceModel();
    // The five commands share one model, so each builds on the one before, and each adds a single
    // step.
    QStringList steps;
    for (const char* command : { "WriteAnimationFile", "SetActiveAnimation", "ReadAnimationFileCRC",
             "DeleteAnimationFile", "DeleteAllAnimationFiles" })
        steps += Run(QLatin1String(command));
    // Step 3 is the delete. This time 1083 comes from the model itself, because SetActiveAnimation
    // has made the file the active one.
    EXPECT_EQ(
        steps.at(3), QStringLiteral("+ DeleteAnimationFile('ORVANTA.PNG') skipped: animation in use (active) (1083)"));
    EXPECT_TRUE(steps.filter(QRegularExpression(QStringLiteral("^- "))).isEmpty());
    // Deleting all files removes the active one as well, although deleting it by name was refused.
    EXPECT_TRUE(Model().AnimationFiles.isEmpty());
}

TEST_F(DemoCommandTest, ReadAnimationScheduleShowsTheScheduleWrittenAsABlock)
{
    // The schedule takes its dates from the clock: with 2 March 2026 it runs from 2026.03.02 to
    // 2026.03.12, ten days later.
    Commands::Helpers::SetClock([] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0)); });
    Run(QStringLiteral("WriteAnimationSchedule"));
    // The schedule is already stored in the device, so the read below does not need the fixed
    // time.
    Commands::Helpers::SetClock(nullptr);
    // Days and alignments are written as names with a blank after each, so these lines end in a
    // blank that must be kept.
    EXPECT_EQ(Run(QStringLiteral("ReadAnimationSchedule")),
        QStringList({ "+ ReadAnimationSchedule:\r\n"
                      "   Schedule: \r\n"
                      "      Id = 0\r\n"
                      "      Active = True\r\n"
                      "      Name = ORVANTA.PNG\r\n"
                      "      StartDate = 2026.03.02\r\n"
                      "      EndDate = 2026.03.12\r\n"
                      "      StartTime = 10.00.00\r\n"
                      "      EndTime = 14.00.00\r\n"
                      "      Days = zfpdwMonday zfpdwTuesday zfpdwWednesday zfpdwThursday zfpdwFriday \r\n"
                      "      Repetitions = 10\r\n"
                      "      IsDefault = True\r\n"
                      "      ClockAlignment = zfpcaLeft zfpcaTop \r\n"
                      "      ClockVisible = True\r\n" }));

    // No day set: an empty value.
    Model().AnimationSchedules.clear();
    const QStringList steps = Run(QStringLiteral("ReadAnimationSchedule"));
    ASSERT_EQ(steps.size(), 1);
    // With no schedule left in the model the command still prints the whole block, and the line
    // for the days ends right after the equals sign and its blank.
    EXPECT_TRUE(steps.at(0).contains(QStringLiteral("      Days = \r\n")));
    // A refused read gives one failed step and no block with default values.
    RefuseNext("ReadAnimationSchedule", 4)(*this);
    EXPECT_EQ(Run(QStringLiteral("ReadAnimationSchedule")), QStringList({ "- ReadAnimationSchedule" }));
}
