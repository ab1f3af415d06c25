/*
 * Reads graphic slots and their checksum states through a device session whose printer is
 * scripted. A test gives Model a script, and a slot text where it needs one, then calls the reader
 * and compares the returned state, the picture or the error text, and in several cases the
 * commands sent. Session, Model and Printer are shared within a test: a slot stays filled when the
 * script is replaced, and Sent() keeps growing, so a later step has to count from an earlier size.
 */
#include "Img.DeviceGraphics.h"

#include "Common.Exception.h"
#include "ConfigurationViewsTestSupport.h"
#include "Img.Processing.h"
#include "Protocol.Commands.Graphic.h"

#include <QList>
#include <QPair>

namespace DG = Img::DeviceGraphics;
namespace Graphic = Protocol::Commands::Graphic;

namespace {

using DeviceGraphicsTest = AppTest::TScriptedSessionTest;

// A 10 x 2 logo: five black pixels and two more at the end of the first row, white below.
const QByteArray LogoText = Graphic::EncodeGraphicHex(10, 2, QByteArray("\x07\x00\xFF\xFF", 4));

// Turns the outcome of a read into text that a case table can compare. A read that succeeds gives
// "no error", so a case that should have failed shows up as a plain text mismatch.
QString ReadError(TDeviceSession& session, int slot)
{
    QImage bitmap;
    try {
        DG::ReadGraphicSlot(&session, slot, bitmap);
    } catch (const Exception& error) {
        return error.Message();
    }
    return QStringLiteral("no error");
}

TEST_F(DeviceGraphicsTest, ChunkedReadReportsProgressAndGivesThePicture)
{
    TPrinterModel::TGraphicScript script;
    // LogoText has 16 characters, so chunks of 8 take two answers, from offsets 0 and 8.
    script.ReadChunkSize = 8;
    Model.SetGraphicScript(script);
    Model.SetGraphicSlot(300, LogoText);
    QList<QPair<int, int>> progress;
    QImage bitmap;
    ASSERT_EQ(DG::ReadGraphicSlot(&Session, 300, bitmap,
                  [&](int done, int total) {
                      progress.append({ done, total });
                  }),
        DG::SlotFilled);
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
    ASSERT_EQ(bitmap.size(), QSize(10, 2));
    // A 0 bit is black and a 1 bit white: the first byte, 0x07, is 00000111, so pixels 0 to 4 are
    // black and pixel 5 is the first white one.
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bitmap.pixel(5, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(9, 1), qRgb(255, 255, 255));
    // Two answers with data, an empty one, then the closing call.
    EXPECT_EQ(progress, (QList<QPair<int, int>> { { 0, 16 }, { 4, 16 }, { 8, 16 }, { 0, 16 } }));
    // The second request has to start at offset 8, where the first answer ended.
    EXPECT_TRUE(Sent().contains("11^F0/0/8/0/\r300/"));
}

TEST_F(DeviceGraphicsTest, AnEmptySlotLeavesTheBitmap)
{
    // Slot 4 was never filled. The bitmap starts with a size of its own, so that a reader
    // replacing or clearing it would be noticed.
    QImage bitmap(3, 3, QImage::Format_RGB888);
    EXPECT_EQ(DG::ReadGraphicSlot(&Session, 4, bitmap), DG::SlotEmpty);
    EXPECT_EQ(bitmap.size(), QSize(3, 3));
    EXPECT_EQ(DG::ReadGraphicSlot(nullptr, 4, bitmap), DG::SlotUnknown);
}

TEST_F(DeviceGraphicsTest, BadAnswersEndTheReadWithAnError)
{
    const QString invalidAnswer = AppTest::U("Nieprawidłowa odpowiedź odczytu grafiki z urządzenia.");
    const QString invalidHeader = AppTest::U("Nieprawidłowy nagłówek grafiki odczytanej z urządzenia.");
    struct TCase
    {
        const char* Name;
        TPrinterModel::TGraphicScript Script;
        QByteArray Stored;
        QString Error;
    };
    // The first argument limits the characters in one answer, the second sets the total that the
    // printer declares.
    const auto script = [](int chunk, int total) {
        TPrinterModel::TGraphicScript result;
        result.ReadChunkSize = chunk;
        result.ReadTotal = total;
        return result;
    };
    // The first case declares 8 characters but sends the 16 of LogoText. The third declares one
    // more than MaxReadText, so the total alone has to end the read. The last one is transferred
    // without trouble and fails only when its header is decoded, hence the other error text.
    const TCase cases[] = {
        { "data past the declared total", script(64, 8), LogoText, invalidAnswer },
        { "data with no total", script(200000, 0), QByteArray(200000, '0'), invalidAnswer },
        { "a total past the read's limit", script(64, int(DG::MaxReadText) + 1), LogoText, invalidAnswer },
        { "sides no printer has", {}, "FFFFFFFF00", invalidHeader },
    };
    for (const TCase& c : cases) {
        Model.SetGraphicScript(c.Script);
        Model.SetGraphicSlot(2, c.Stored);
        EXPECT_EQ(ReadError(Session, 2), c.Error) << c.Name;
    }

    // An answer without its marker.
    Printer.Reply(TEmulatorReply::Frame("#Z0"));
    EXPECT_EQ(ReadError(Session, 2), invalidAnswer);
}

TEST_F(DeviceGraphicsTest, AnAnswerShorterThanItsLengthEndsTheReadAtOnce)
{
    // Every request answered "0/0/0/5/": a length but no data. Asked once, then the error.
    TPrinterModel::TGraphicScript script;
    script.ReadTotal = 0;
    script.ReadLength = 5;
    Model.SetGraphicScript(script);
    EXPECT_EQ(ReadError(Session, 7), AppTest::U("Nieprawidłowa odpowiedź odczytu grafiki z urządzenia."));
    EXPECT_EQ(Sent().size(), 1);
}

TEST_F(DeviceGraphicsTest, APrinterRepeatingItsFirstChunkIsAskedAtMostTotalByLengthPlusOneTimes)
{
    // The offset asked for is ignored: every answer is the first 8 of 16 characters.
    TPrinterModel::TGraphicScript endless;
    endless.EndlessRead = true;
    endless.ReadChunkSize = 8;
    Model.SetGraphicScript(endless);
    Model.SetGraphicSlot(9, LogoText);
    EXPECT_EQ(ReadError(Session, 9), AppTest::U("Nieprawidłowa odpowiedź odczytu grafiki z urządzenia."));
    // 16 / 8 + 1 = 3 requests. Without such a bound, a printer that ignores the offset could keep
    // the read going without end.
    EXPECT_EQ(Sent().size(), LogoText.size() / 8 + 1);

    // A total that is no multiple of the length: the last chunk is shorter,
    // and the read ends with the total collected.
    TPrinterModel::TGraphicScript uneven;
    uneven.ReadChunkSize = 6;
    Model.SetGraphicScript(uneven);
    // Sent() still holds the three requests of the endless read, so only the growth counts: 16 / 6
    // + 1 = 3, for chunks of 6, 6 and 4 characters.
    const qsizetype before = Sent().size();
    QImage bitmap;
    EXPECT_EQ(DG::ReadGraphicSlot(&Session, 9, bitmap), DG::SlotFilled);
    EXPECT_EQ(bitmap.size(), QSize(10, 2));
    EXPECT_EQ(Sent().size() - before, LogoText.size() / 6 + 1);
}

TEST_F(DeviceGraphicsTest, ChecksumStates)
{
    Model.SetGraphicSlot(5, LogoText);
    struct TCase
    {
        const char* Name;
        int Slot;
        QByteArray Checksum; // scripted; empty for the computed one
        int State;
        QByteArray Shown;
    };
    // The checksum is compared as four upper-case hex digits, so a small value needs zeros on its
    // left.
    const QByteArray computed = QByteArray::number(qChecksum(LogoText), 16).toUpper().rightJustified(4, '0');
    const TCase cases[] = {
        { "empty slot", 6, {}, DG::SlotEmpty, {} },
        { "filled slot", 5, {}, DG::SlotFilled, computed },
        { "zero checksum", 5, "0000", DG::SlotEmpty, "0000" },
        { "other checksum", 5, "A1B2", DG::SlotFilled, "A1B2" },
    };
    for (const TCase& c : cases) {
        TPrinterModel::TGraphicScript script;
        script.Checksum = c.Checksum;
        Model.SetGraphicScript(script);
        // The preset text shows whether the call writes its output: an empty slot has to clear it,
        // while a checksum of 0000 is passed on although the state is SlotEmpty.
        QByteArray checksum = "stale";
        EXPECT_EQ(DG::GetGraphicSlotState(&Session, c.Slot, checksum), c.State) << c.Name;
        EXPECT_EQ(checksum, c.Shown) << c.Name;
    }
    // A failed request looks like a slot of unknown content.
    Model.SetSilent(1);
    // Preset once more, because a request without an answer has to clear the text too.
    QByteArray checksum = "stale";
    EXPECT_EQ(DG::GetGraphicSlotState(&Session, 5, checksum), DG::SlotUnknown);
    EXPECT_TRUE(checksum.isEmpty());
    EXPECT_EQ(DG::GetGraphicSlotState(nullptr, 5, checksum), DG::SlotUnknown);
}

} // namespace
