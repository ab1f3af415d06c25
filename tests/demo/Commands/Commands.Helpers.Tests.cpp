/*
 * Exercises the demo program's helpers at three levels: plain functions called directly, file
 * helpers run inside a temporary folder, and window helpers run through the DemoCommandTest
 * fixture. Many tests walk a table of cases and put the case's name or input in the failure
 * message. The window tests follow one path: set up the device model or queue a scripted answer,
 * call the helper, then compare the reported steps, the journal of device calls or the requests
 * that reached the emulated printer. Call counts add up until the journal is cleared, so the order
 * of clearing, preparing and calling matters.
 */
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "CommandTestSupport.h"
#include "Common.Exception.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <set>

using namespace Commands::Helpers;

namespace {

// A bitmap of the size given: its left half black, the rest white.
QString WriteHalfBlackBitmap(const QString& path, int width, int height)
{
    // Integer division sets the edge: a width of 1152 blackens columns 0 to 575, and an odd width
    // leaves the black part one column narrower than the white.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    // EXPECT, since ASSERT returns without a value and so cannot be used in a function that
    // returns a string. The path comes back even when the save failed.
    EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT leaves only this helper; the calling test runs on with the failure recorded. The file
    // is flushed and closed when it goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The header of a 1-bit bitmap claiming the given size, without its pixels.
QByteArray BitmapHeader(qint32 width, qint32 height)
{
    // 14 bytes of file header, 40 of info header and 8 for a palette of two colours make 62.
    // Fields not set below stay zero.
    QByteArray header(62, '\0');
    // Bitmap fields are little-endian, so the lowest byte goes first: 30000 is 0x7530 and is
    // stored as 30 75 00 00.
    const auto put32 = [&header](int at, quint32 value) {
        for (int byte = 0; byte < 4; ++byte)
            header[at + byte] = char((value >> (8 * byte)) & 0xFF);
    };
    header[0] = 'B';
    header[1] = 'M';
    // File size and pixel offset are both 62: the file ends exactly where its pixels should begin.
    put32(2, 62);
    put32(10, 62);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    // One plane and one bit per pixel. Both are 16-bit fields whose high bytes are already zero.
    header[26] = 1;
    header[28] = 1;
    return header;
}

} // namespace

// Files in a temporary folder of the test's own.
class DemoHelperFilesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a folder
    // that was not made.
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    QString Path(const QString& name) const { return Folder.filePath(name); }
    // Each test gets its own fixture and so its own folder, which is deleted with its contents
    // when the fixture goes.
    QTemporaryDir Folder;
};

// The search covers three folders, nearest first: the program's own, its parent and its
// grandparent. For the program in top/a/b/bin these are bin, top/a/b and top/a. When none of them
// has the name, the answer is still a path beside the program, so a caller must be ready for a
// file that does not exist.
TEST_F(DemoHelperFilesTest, AssetPathLooksUpToTheGrandparentElseAnswersBesideTheProgram)
{
    const QString program = Path(QStringLiteral("top/a/b/bin"));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("top/a/b/Grafiki"))));
    WriteFile(program + QStringLiteral("/beside.bmp"), "x");
    WriteFile(Path(QStringLiteral("top/a/b/parent.bmp")), "x");
    WriteFile(Path(QStringLiteral("top/a/grand.bmp")), "x");
    // One level above the grandparent, so the search must not reach it and the answer falls back
    // to bin.
    WriteFile(Path(QStringLiteral("top/too-far.bmp")), "x");
    // A second file of the same name, in the grandparent: the one beside the program has to win.
    WriteFile(Path(QStringLiteral("top/a/beside.bmp")), "x");
    WriteFile(Path(QStringLiteral("top/a/b/Grafiki/00 orvanta.bmp")), "x");
    // A name may use a backslash between folder and file; the path answered has forward slashes.
    const struct
    {
        const char* Name;
        const char* Found; // relative to the temporary folder
    } cases[] = {
        { "beside.bmp", "top/a/b/bin/beside.bmp" }, // the nearest one
        { "parent.bmp", "top/a/b/parent.bmp" },
        { "grand.bmp", "top/a/grand.bmp" },
        { "Grafiki", "top/a/b/Grafiki" }, // a folder too
        { "Grafiki\\00 orvanta.bmp", "top/a/b/Grafiki/00 orvanta.bmp" },
        { "too-far.bmp", "top/a/b/bin/too-far.bmp" },
        { "missing.bmp", "top/a/b/bin/missing.bmp" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetPath(program, QString::fromUtf8(c.Name)), Path(QString::fromUtf8(c.Found))) << c.Name;
}

// The folder is trimmed of blanks and made when missing; an empty or impossible one is replaced by
// the system's temporary folder. Backslashes in the name become slashes, and the folders the name
// contains are made as well. A name ending in a backslash stands for a folder, and its path keeps
// the closing slash.
TEST_F(DemoHelperFilesTest, WorkFilePathFallsBackToTheTemporaryFolderAndMakesSubfolders)
{
    // A plain file, so that no folder "a-file/sub" can be made beneath it.
    WriteFile(Path(QStringLiteral("a-file")), "x");
    const QString temp = QDir::tempPath() + QLatin1Char('/');
    const struct
    {
        const char* Case;
        QString Folder;
        const char* Name;
        QString Expected;
    } cases[] = {
        { "a log folder", Folder.path(), "x.bmp", Path(QStringLiteral("x.bmp")) },
        { "blanks around it", QStringLiteral("  ") + Folder.path() + QStringLiteral(" "), "x.bmp",
            Path(QStringLiteral("x.bmp")) },
        { "one to make", Path(QStringLiteral("new/deeper")), "x.bmp", Path(QStringLiteral("new/deeper/x.bmp")) },
        { "none", QString(), "x.bmp", temp + QStringLiteral("x.bmp") },
        { "one that cannot be", Path(QStringLiteral("a-file/sub")), "x.bmp", temp + QStringLiteral("x.bmp") },
        { "a subfolder", Folder.path(), "Fitted\\", Path(QStringLiteral("Fitted/")) },
        { "a file in a subfolder", Folder.path(), "Read\\back\\x.bmp", Path(QStringLiteral("Read/back/x.bmp")) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkFilePath(c.Folder, QString::fromUtf8(c.Name)), c.Expected) << c.Case;
    // The loop compares text only; these two checks show that the folders were really made on the
    // way.
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Fitted"))).isDir());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Read/back"))).isDir());
}

// The height is SourceHeight * Width / SourceWidth. Exact halves go to the even neighbour, so 4x3
// to width 2 gives 1.5 and then 2, while 4x5 gives 2.5 and also 2. A very flat picture would round
// to zero: 100000x1 to width 576 gives 0.00576, which is raised to 1.
TEST(DemoHelpers, AFittedHeightRoundsHalfToEvenAndIsAtLeastOne)
{
    const struct
    {
        int SourceWidth, SourceHeight, Width, Height;
    } cases[] = {
        { 1152, 100, 576, 50 },
        { 4, 3, 2, 2 }, // 1.5
        { 4, 5, 2, 2 }, // 2.5
        { 4, 7, 2, 4 }, // 3.5
        { 3, 2, 2, 1 }, // 1.33
        { 3, 5, 2, 3 }, // 3.33
        { 100000, 1, 576, 1 },
        { 800, 450, 576, 324 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedHeight(c.SourceWidth, c.SourceHeight, c.Width), c.Height)
            << c.SourceWidth << "x" << c.SourceHeight << " to " << c.Width;
}

// FittedBitmapFile answers with one of three things: the source path when the width already
// matches, the path of a scaled copy of the same name in the folder given, or an empty string on
// failure. Callers have to test for the empty string.
TEST_F(DemoHelperFilesTest, AFittedBitmapIsAOneBitCopyOnAWhiteCanvasOrNothing)
{
    const QString fitted = Path(QStringLiteral("Fitted"));
    ASSERT_TRUE(QDir().mkpath(fitted));
    // Exactly the width: the file itself.
    const QString exact = WriteHalfBlackBitmap(Path(QStringLiteral("exact.bmp")), 576, 10);
    // The source is a colour bitmap, yet it comes back unconverted: only the width decides whether
    // a copy is made.
    EXPECT_EQ(FittedBitmapFile(exact, 576, fitted), exact);

    const QString wide = WriteHalfBlackBitmap(Path(QStringLiteral("wide.bmp")), 1152, 101);
    const QString copy = FittedBitmapFile(wide, 576, fitted);
    ASSERT_EQ(copy, fitted + QStringLiteral("/wide.bmp"));
    const QImage image(copy, "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.depth(), 1);
    EXPECT_EQ(image.size(), QSize(576, 50)); // 50.5 to the even 50
    // Halving the width moves the edge from column 576 to 288. Columns 10 and 570 lie far from it
    // on either side, so the scaling at the edge cannot affect the result.
    EXPECT_EQ(qGray(image.pixel(10, 25)), 0);
    EXPECT_EQ(qGray(image.pixel(570, 25)), 255);

    // 576 / 3000 is 0.192 of a row, which has to come out as one row and not as an empty image.
    const QString line = WriteHalfBlackBitmap(Path(QStringLiteral("line.bmp")), 3000, 1);
    EXPECT_EQ(QImage(FittedBitmapFile(line, 576, fitted), "BMP").size(), QSize(576, 1));

    // Nothing for a file that is no bitmap, one claiming an absurd size, a
    // width below 1, or a copy that cannot be saved.
    WriteFile(Path(QStringLiteral("text.bmp")), "not a bitmap");
    // 900 million pixels claimed by a file of 62 bytes.
    WriteFile(Path(QStringLiteral("huge.bmp")), BitmapHeader(30000, 30000));
    WriteFile(Path(QStringLiteral("a-file")), "x");
    // The last two cases reuse the wide bitmap that was fitted above, so only the width or the
    // folder can be what makes them fail.
    const struct
    {
        const char* Case;
        QString File;
        int Width;
        QString Folder;
    } failures[] = {
        { "no bitmap", Path(QStringLiteral("text.bmp")), 576, fitted },
        { "absurd size", Path(QStringLiteral("huge.bmp")), 576, fitted },
        { "missing", Path(QStringLiteral("missing.bmp")), 576, fitted },
        { "zero width", wide, 0, fitted },
        { "unsaveable", wide, 576, Path(QStringLiteral("a-file")) },
    };
    for (const auto& c : failures)
        EXPECT_TRUE(FittedBitmapFile(c.File, c.Width, c.Folder).isEmpty()) << c.Case;
}

// Bits 0 to 13 have names, listed from the lowest up, each with a blank before it. 17 is 16 + 1,
// bits 4 and 0, so it reads PowerOn and then CloseReceipt. Bit 14 has no name: alone it gives the
// same text as zero, and beside a named bit it is ignored.
TEST(DemoHelpers, PC2ModesNameEachSetBitAfterABlank)
{
    const struct
    {
        int Mode;
        const char* Text;
    } cases[] = {
        { 0, " (brak)" },
        { 16384, " (brak)" },
        { 17, " PowerOn CloseReceipt" },
        { 1 << 13, " PowerOff" },
        { 0x3FFF,
            " PowerOn OpenReceipt ReceiptItem PaymentForm CloseReceipt PP1DataAvailable PP1AllDataSent "
            "PP1LineStateChanged PP2DataAvailable PP2AllDataSent PP2LineStateChanged OpenPrintout ClosePrintout "
            "PowerOff" },
        { 0x4000 | 0x800, " OpenPrintout" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PC2ModeToStr(c.Mode), QString::fromUtf8(c.Text)) << c.Mode;
}

// Positions count from 0 and the result is four upper-case hex digits. For "abc" it is 0x61 ^
// (0x62 << 1) ^ (0x63 << 2) = 0x61 ^ 0xC4 ^ 0x18C = 0x129. The ten-character case reaches position
// 9, where the shift starts again at 0. The Polish case shows that the codes are UTF-16 units and
// not bytes: ż enters as 0x17C.
TEST(DemoHelpers, TheEcrCheckXorsEachCodeShiftedByItsPositionModuloNine)
{
    const struct
    {
        const char* Frame;
        const char* Check;
    } cases[] = { { "", "0000" }, { "abc", "0129" }, { "1234567890", "2C59" }, { "Zażółć", "3630" } };
    for (const auto& c : cases)
        EXPECT_EQ(ECRCRC(QString::fromUtf8(c.Frame)), QLatin1String(c.Check)) << c.Frame;
}

TEST(DemoHelpers, RandomNamesAreCapitalLettersOfTheLengthAsked)
{
    // A fixed seed makes the run repeatable, so the check on the letters seen below cannot fail by
    // chance from one run to the next.
    std::mt19937 generator(7);
    const QString name = GenerateRandomName(generator);
    EXPECT_EQ(name.size(), 16);
    std::set<QChar> seen;
    // 200 names of 8 letters give 1600 draws, ample for each of the 26 letters to turn up. A range
    // one short at either end would show as 25.
    for (int round = 0; round < 200; ++round)
        for (const QChar letter : GenerateRandomName(generator, 8)) {
            EXPECT_TRUE(letter >= QLatin1Char('A') && letter <= QLatin1Char('Z')) << int(letter.unicode());
            seen.insert(letter);
        }
    EXPECT_EQ(seen.size(), 26U);
    EXPECT_TRUE(GenerateRandomName(generator, 0).isEmpty());
    // A second generator with the same seed must give the first name again, which holds only if
    // the letters depend on nothing but the generator passed in.
    std::mt19937 same(7);
    EXPECT_EQ(GenerateRandomName(same), name);
}

// The width in dots depends on the device's name. Names may be in mixed case and carry further
// text, and an empty name gives 576, the same width that a failed read of the version leads to in
// TheGraphicWidthAsksTheDevicesName.
TEST(DemoHelpers, TheGraphicWidthFollowsTheDevicesPaper)
{
    const struct
    {
        const char* Device;
        int Width;
    } cases[] = { { "MALVO ONLINE", 384 }, { "Tirsa online 300", 384 }, { "MARNI E", 400 }, { "KESTRO ONLINE", 576 },
        { "", 576 } };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceGraphicWidthFor(QString::fromUtf8(c.Device)), c.Width) << c.Device;
}

TEST(DemoHelpers, DatesAndNumbersTakeTheDefaultLocalesFormats)
{
    // A default-constructed QLocale holds the current default, so it must be taken before the
    // first setDefault.
    const QLocale previous;
    const TDateTime moment = Common::Conversions::EncodeDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // The Polish short format has no leading zero on the day, and the time drops its seconds:
    // 14:07:09 shows as 14:07.
    EXPECT_EQ(DateText(moment), QStringLiteral("5.03.2024"));
    EXPECT_EQ(DateTimeText(moment), QStringLiteral("5.03.2024 14:07"));
    EXPECT_EQ(FixedText(1234.5, 2), QStringLiteral("1234,50"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FixedText(1234.5, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(DateText(moment), QStringLiteral("5 Mar 2024"));
    // The default locale is shared by the whole process, so other tests would see a change left
    // behind. The checks above are EXPECT and not ASSERT, so a failed one still lets this line
    // run.
    QLocale::setDefault(previous);
}

TEST(DemoHelpers, TheAnimationPictureIsFramedOnWhite)
{
    const QImage picture = AnimationPicture();
    EXPECT_EQ(picture.size(), QSize(480, 272));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    // Row 136 is the middle of 272. Columns 8 and 472 both lie 8 from the ends of the 480 wide
    // picture, so the frame is tested on both sides.
    EXPECT_EQ(picture.pixel(8, 136), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(472, 136), qRgb(0, 0, 0));
}

// ---------------------------------------------------------------------------
// The window's helpers

TEST_F(DemoCommandTest, SetterRoundTripReadsWritesTheSameValueAndReadsAgain)
{
    // Makes the setter that SetterRoundTrip calls with the value it has read. The option number is
    // captured by value, since the inner function outlives the call that made it.
    const auto writeTo = [this](int option) {
        return [this, option](int value) {
            IZelkFPOption written;
            written.Index = option;
            written.Value = value;
            return Window->FP.WriteOption(written);
        };
    };
    // The round trip reads the option, writes the same value through the setter and reads again. A
    // failed first read ends it before any write, and an option the device lacks is a skip. A
    // value that is no number is written as 0. A refused write is reported but still followed by
    // the second read, which is judged on its own.
    const struct
    {
        const char* Case;
        std::function<void(DemoCommandTest&)> Prepare;
        int Option;
        QStringList Steps;
    } cases[] = {
        { "same value", [](DemoCommandTest& t) { t.Model().Options.insert(66, 3); }, 66,
            { "+ SetCuttingMode(3)", "+ SetCuttingMode: option 66 after write = 3 (expected 3)" } },
        { "no number", [](DemoCommandTest& t) { t.Model().Options.insert(66, QStringLiteral("x")); }, 66,
            { "+ SetCuttingMode(0)", "+ SetCuttingMode: option 66 after write = 0 (expected 0)" } },
        { "an option the model lacks", nullptr, 95,
            { "+ SetCuttingMode skipped: option 95 not available in this device" } },
        { "a link that fails",
            [](DemoCommandTest& t) { t.Script().Queue("ReadOption", TScriptedZelkDevice::Failure(2)); }, 66,
            { "- SetCuttingMode: ReadOption(66)" } },
        { "a link that times out",
            [](DemoCommandTest& t) { t.Script().Queue("ReadOption", TScriptedZelkDevice::Failure(3)); }, 66,
            { "- SetCuttingMode: ReadOption(66)" } },
        { "a refused write",
            [](DemoCommandTest& t) { t.Script().Queue("WriteOption", TScriptedZelkDevice::Refusal(1, "Odmowa")); }, 66,
            { "- SetCuttingMode(0)", "+ SetCuttingMode: option 66 after write = 0 (expected 0)" } },
        { "a second read that fails",
            [](DemoCommandTest& t) {
                // Lets the model answer the first read, so that the failure queued next meets the
                // read after the write.
                t.Script().QueueModelled("ReadOption");
                t.Script().Queue("ReadOption", TScriptedZelkDevice::Failure(3));
            },
            66, { "+ SetCuttingMode(0)", "- SetCuttingMode: ReadOption(66) after write" } },
        { "a value read back changed",
            [](DemoCommandTest& t) {
                // The first read comes from the model, the second claims 5 although 0 was written,
                // so the step must fail.
                t.Script().QueueModelled("ReadOption");
                t.Script().Queue("ReadOption", TScriptedZelkDevice::Success({ { "Value", 5 } }));
            },
            66, { "+ SetCuttingMode(0)", "- SetCuttingMode: option 66 after write = 5 (expected 0)" } },
    };
    for (const auto& c : cases) {
        // A fresh model for each case, or the value put in option 66 by one would still be there
        // for the next.
        Model() = TZelkDeviceModel();
        if (c.Prepare)
            c.Prepare(*this);
        Steps.clear();
        Script().ClearJournal();
        Window->SetterRoundTrip(QStringLiteral("SetCuttingMode"), c.Option, writeTo(c.Option));
        EXPECT_EQ(Steps, c.Steps) << c.Case;
    }
    // The skip calls no setter.
    Model() = TZelkDeviceModel();
    // Cleared so that the count covers this one call and not the writes made in the loop.
    Script().ClearJournal();
    Window->SetterRoundTrip(QStringLiteral("SetCuttingMode"), 95, writeTo(95));
    EXPECT_EQ(Script().CallCount(QStringLiteral("WriteOption")), 0);
}

// A success gives the plain step. A failure whose native error is in the list counts as a skip,
// marked with a plus and followed by the reason and the number. A failure with a number outside
// the list, or with an empty list, stays a failure.
TEST_F(DemoCommandTest, AnExpectedDeviceErrorIsASkipAnyOtherAFailure)
{
    const QString name = QStringLiteral("DeleteAnimationFile");
    const QString why = QStringLiteral("animation in use (active)");
    // ShowTestResultExpected is not given the error and takes it from the printer, so a refused
    // Beep is used to leave the wanted number there. The steps are cleared afterwards to hold just
    // the result under test.
    const auto refuseWith = [this](int nativeError) {
        Script().Queue(QStringLiteral("Beep"), TScriptedZelkDevice::Refusal(nativeError, QStringLiteral("Odmowa")));
        Window->FP.Beep();
        Steps.clear();
    };
    Steps.clear();
    Window->ShowTestResultExpected(true, name, { 1083 }, why);
    EXPECT_EQ(Steps, QStringList({ QStringLiteral("+ DeleteAnimationFile") }));
    refuseWith(1083);
    Window->ShowTestResultExpected(false, name, { 1076, 1083 }, why);
    EXPECT_EQ(
        Steps, QStringList({ QStringLiteral("+ DeleteAnimationFile skipped: animation in use (active) (1083)") }));
    // One above a listed number: the match has to be exact.
    refuseWith(1084);
    Window->ShowTestResultExpected(false, name, { 1076, 1083 }, why);
    EXPECT_EQ(Steps, QStringList({ QStringLiteral("- DeleteAnimationFile") }));
    // Without a list it is a plain result.
    refuseWith(1083);
    Window->ShowTestResultExpected(false, name, {}, why);
    EXPECT_EQ(Steps, QStringList({ QStringLiteral("- DeleteAnimationFile") }));
    // Only the end is compared, so text written by earlier results does not matter.
    EXPECT_TRUE(
        Output().endsWith(QStringLiteral("DeleteAnimationFile: ErrorMessage occured\n   LastError: The operation "
                                         "was refused\n   LastNativeError: Odmowa (1083)")));
}

TEST_F(DemoCommandTest, WaitingForAnIdleDeviceReadsItsStatusUntilTheLimit)
{
    // The status is read before the limit is looked at, so a limit of 0 still means one read.
    EXPECT_TRUE(Window->WaitForDeviceIdle(0));
    EXPECT_EQ(Script().CallCount(QStringLiteral("ReadDeviceStatus")), 1);

    // Two reads find the device offline and the third finds it idle. With the read made before,
    // that makes 4.
    Model().OfflineReads = 2;
    EXPECT_TRUE(Window->WaitForDeviceIdle(100000));
    EXPECT_EQ(Script().CallCount(QStringLiteral("ReadDeviceStatus")), 4);

    // A daily report still printing, or a read that fails, is busy.
    Model().Status.SetFlag(dsfInDailyReport, true);
    Script().ClearJournal();
    EXPECT_FALSE(Window->WaitForDeviceIdle(0));
    EXPECT_EQ(Script().CallCount(QStringLiteral("ReadDeviceStatus")), 1);
    Model().Status.SetFlag(dsfInDailyReport, false);
    // One failed read is queued; the next is answered by the model, now idle, so the wait goes on
    // past the failure and succeeds.
    Script().Queue(QStringLiteral("ReadDeviceStatus"), TScriptedZelkDevice::Failure(3));
    EXPECT_TRUE(Window->WaitForDeviceIdle(100000));
}

TEST_F(DemoCommandTest, ThePharmacyListIsClearedRawAndAlwaysReported)
{
    Window->ClearPharmacyValuations();
    EXPECT_EQ(Steps, QStringList({ QStringLiteral("+ pharmacy valuation list cleared (*a)") }));
    // The request reaches the emulator on its own time, so the test waits for it. ASSERT, because
    // front() on an empty list is undefined.
    ASSERT_TRUE(Printer.WaitForRequests(1));
    EXPECT_EQ(Printer.Requests().front().Payload, QByteArray("*a"));
    EXPECT_TRUE(Printer.Requests().front().HasValidCheck);

    // With the printer inactive the step is reported just the same.
    Window->FP.SetActive(false);
    Steps.clear();
    Window->ClearPharmacyValuations();
    EXPECT_EQ(Steps, QStringList({ QStringLiteral("+ pharmacy valuation list cleared (*a)") }));
}

TEST_F(DemoCommandTest, TheDemoFilesLieWhereTheProgramFindsThem)
{
    const QString logo = Window->TestBitmapFile();
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_TRUE(logo.endsWith(QStringLiteral("/ORVANTA.bmp")));
    EXPECT_TRUE(QFileInfo(Window->AssetPath(QStringLiteral("Grafiki"))).isDir());
    const char* const names[] = { "00 orvanta.bmp", "01 buty1.bmp", "02 buty2.bmp", "03 buty3.bmp", "04 zdjęcie1.bmp",
        "05 zdjęcie2.bmp", "06 zdjęcie3.bmp", "07 singer1.bmp", "08 singer2.bmp", "09 singer3.bmp", "10 singer4.bmp",
        "11 prezent.bmp" };
    // Counts the bitmaps wider than 576, the width that other tests fit to. At least two of them
    // have to need scaling down.
    int wider = 0;
    for (const char* name : names) {
        const QString path = Window->AssetPath(QStringLiteral("Grafiki\\") + QString::fromUtf8(name));
        // Read through QImageReader, as it can say why a file failed to load; a QImage alone would
        // just be null.
        QImageReader reader(path, "bmp");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.depth(), 1) << name;
        if (image.width() > 576)
            ++wider;
    }
    EXPECT_GE(wider, 2);
    // Must equal the number of names listed above, so a bitmap added to the folder has to be added
    // to the list too.
    EXPECT_EQ(QDir(Window->AssetPath(QStringLiteral("Grafiki"))).entryList({ QStringLiteral("*.bmp") }).size(), 12);
}

TEST_F(DemoCommandTest, TheAnimationPictureIsMadeOnceInTheWorkFolder)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The window's work folder follows the printer's log folder, which is how the test steers
    // where files are written.
    Window->FP.SetLogFolderName(work.path());
    const QString picture = Window->AnimationSourceFile();
    EXPECT_EQ(picture, work.filePath(QStringLiteral("ORVANTA.PNG")));
    EXPECT_EQ(QImage(picture, "PNG").size(), QSize(480, 272));
    // The second call must return the same path without writing again, so the file's time has to
    // stay as it was.
    const QDateTime made = QFileInfo(picture).lastModified();
    EXPECT_EQ(Window->AnimationSourceFile(), picture);
    EXPECT_EQ(QFileInfo(picture).lastModified(), made);

    // A picture that cannot be saved raises.
    QTemporaryDir blocked;
    ASSERT_TRUE(blocked.isValid());
    // A folder that already has the picture's name makes it impossible to save a file there.
    ASSERT_TRUE(QDir(blocked.path()).mkdir(QStringLiteral("ORVANTA.PNG")));
    Window->FP.SetLogFolderName(blocked.path());
    EXPECT_THROW(Window->AnimationSourceFile(), EFCreateError);

    // A fitted bitmap goes to the work folder's "Fitted".
    Window->FP.SetLogFolderName(work.path());
    // This bitmap is not 576 wide, or its own path would come back instead of one in "Fitted".
    const QString wide = Window->AssetPath(QStringLiteral("Grafiki\\10 singer4.bmp"));
    EXPECT_EQ(Window->FittedBitmapFile(wide, 576), work.filePath(QStringLiteral("Fitted/10 singer4.bmp")));
}

TEST_F(DemoCommandTest, TheGraphicWidthAsksTheDevicesName)
{
    // The suffix after "MARNI E" does not stop the name from being recognised.
    Model().DeviceName = QStringLiteral("MARNI E PL");
    EXPECT_EQ(Window->DeviceGraphicWidth(), 400);
    // The model still has the name set above, but this one read fails, so the width falls back to
    // 576.
    Script().Queue(QStringLiteral("ReadVersion"), TScriptedZelkDevice::Failure(3));
    EXPECT_EQ(Window->DeviceGraphicWidth(), 576);
}

TEST_F(DemoCommandTest, TheStateGuardPutsEverythingBackInReverseAlsoAfterARaise)
{
    TZelkFiscalPrinter& fp = Window->FP;
    // Remembered rather than assumed, and flipped below, so that the change is real whichever
    // value it starts with.
    const bool useSUB = fp.UseSUBInRefresh();
    fp.SetTimeout(1000);
    fp.SetFooterTxtSections(0, QStringLiteral("stopka"));
    Model().Options.insert(39, QStringLiteral("2"));
    QStringList order;
    try {
        // Declared inside the try block, so it is destroyed while the exception unwinds, before
        // the catch ends and the checks run.
        TControlStateGuard guard(fp);
        guard.OnExit([&order] { order << QStringLiteral("first"); });
        guard.KeepTimeout();
        guard.KeepFooterTxtSection(0);
        guard.KeepAutoRefresh();
        guard.KeepUseSUBInRefresh();
        IZelkFPOption option;
        ASSERT_TRUE(fp.ReadOption(39, option));
        // The same object gets the value 6 below and is written again, so the guard has to hold
        // the value as it is now, 2.
        guard.KeepOption(option);
        // Restores run last in, first out: "last" runs, then this one raises, and the option, the
        // texts, the time-out and "first" must still be put back after it.
        guard.OnExit([] { throw Exception(QStringLiteral("a restore that raises")); });
        guard.OnExit([&order] { order << QStringLiteral("last"); });
        fp.SetTimeout(60000);
        fp.SetFooterTxtSections(0, QStringLiteral("inna"));
        fp.SetAutoRefresh(false);
        fp.SetUseSUBInRefresh(!fp.UseSUBInRefresh());
        option.Value = QStringLiteral("6");
        fp.WriteOption(option);
        throw Exception(QStringLiteral("a step raised"));
    } catch (const Exception&) {
    }
    EXPECT_EQ(order, QStringList({ QStringLiteral("last"), QStringLiteral("first") }));
    EXPECT_EQ(fp.Timeout(), 1000);
    EXPECT_EQ(fp.FooterTxtSections(0), QStringLiteral("stopka"));
    EXPECT_TRUE(fp.AutoRefresh());
    EXPECT_EQ(fp.UseSUBInRefresh(), useSUB);
    EXPECT_EQ(Model().Options.value(39).toString(), QStringLiteral("2"));
}

// SendPackets answers 0 when the packets went out, otherwise the number, counted from 1, of the
// first one that could not be built. Building them all comes before sending, so good packets ahead
// of a bad one are held back too.
TEST_F(DemoCommandTest, PacketsGoOutOnlyWhenEveryOneWasBuilt)
{
    // The third cannot be framed: nothing is sent.
    EXPECT_EQ(Commands::Helpers::SendPackets(Window->FP,
                  { QStringLiteral("200;1;0;0;0;0;0$wA\r"), QStringLiteral("200;1;0;0;0;0;0$wB\r"),
                      QStringLiteral("200;1;0;0;0;0;0$w\x1b\\\r"), QStringLiteral("200;1;0;0;0;0;0$wD\r") }),
        3);
    EXPECT_EQ(Commands::Helpers::SendPackets(Window->FP, { QStringLiteral("x"), QString::fromUtf16(u"\u4E00") }), 2);
    EXPECT_EQ(Commands::Helpers::SendPackets(Window->FP, { QStringLiteral("1$h"), QStringLiteral("2$h") }), 0);
    ASSERT_TRUE(Printer.WaitForRequests(2));
    const std::vector<TEmulatorRequest> requests = Printer.Requests();
    // Exactly two requests: none of the packets from the two refused calls above has reached the
    // printer.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].Payload, QByteArray("1$h"));
    EXPECT_EQ(requests[1].Payload, QByteArray("2$h"));
}

// Both ends belong to the range. January steps back into the year before, and 31 March must give
// the end of February and not a day that does not exist. 2100 is divisible by 100 but not by 400,
// so its February has 28 days.
TEST(DemoHelpers, ThePreviousMonthRunsFromItsFirstToItsLastDay)
{
    struct
    {
        QDate Today;
        QDate From;
        QDate To;
    } cases[] = {
        { QDate(2024, 1, 15), QDate(2023, 12, 1), QDate(2023, 12, 31) },
        { QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29) },
        { QDate(2023, 3, 1), QDate(2023, 2, 1), QDate(2023, 2, 28) },
        { QDate(2100, 3, 10), QDate(2100, 2, 1), QDate(2100, 2, 28) },
        { QDate(2024, 12, 31), QDate(2024, 11, 1), QDate(2024, 11, 30) },
    };
    for (const auto& c : cases) {
        const auto [from, to] = Commands::Helpers::PreviousMonth(c.Today);
        EXPECT_EQ(from, c.From) << c.Today.toString().toStdString();
        EXPECT_EQ(to, c.To) << c.Today.toString().toStdString();
    }
}
