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
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bitmap.pixel(5, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(9, 1), qRgb(255, 255, 255));
    // Two answers with data, an empty one, then the closing call.
    EXPECT_EQ(progress, (QList<QPair<int, int>> { { 0, 16 }, { 4, 16 }, { 8, 16 }, { 0, 16 } }));
    EXPECT_TRUE(Sent().contains("11^F0/0/8/0/\r300/"));
}

TEST_F(DeviceGraphicsTest, AnEmptySlotLeavesTheBitmap)
{
    QImage bitmap(3, 3, QImage::Format_RGB888);
    EXPECT_EQ(DG::ReadGraphicSlot(&Session, 4, bitmap), DG::SlotEmpty);
    EXPECT_EQ(bitmap.size(), QSize(3, 3));
    EXPECT_EQ(DG::ReadGraphicSlot(nullptr, 4, bitmap), DG::SlotUnknown);
}

TEST_F(DeviceGraphicsTest, BadAnswersEndTheReadWithAnError)
{
    const QString invalidAnswer = AppTest::U("Nieprawidłowa odpowiedź odczytu grafiki z urządzenia.");
    const QString invalidHeader = AppTest::U("Nieprawidłowy nagłówek grafiki odczytanej z urządzenia.");

    // Data for ever, past the declared total.
    TPrinterModel::TGraphicScript endless;
    endless.EndlessRead = true;
    Model.SetGraphicScript(endless);
    Model.SetGraphicSlot(1, LogoText);
    EXPECT_EQ(ReadError(Session, 1), invalidAnswer);

    // Data for ever with no total: stops at the read's own limit.
    endless.ReadTotal = 0;
    endless.ReadChunkSize = 200000;
    Model.SetGraphicScript(endless);
    Model.SetGraphicSlot(1, QByteArray(200000, '0'));
    EXPECT_EQ(ReadError(Session, 1), invalidAnswer);

    // Sides no printer has.
    Model.SetGraphicScript({});
    Model.SetGraphicSlot(2, "FFFFFFFF00");
    EXPECT_EQ(ReadError(Session, 2), invalidHeader);

    // An answer without its marker.
    Printer.Reply(TEmulatorReply::Frame("#Z0"));
    EXPECT_EQ(ReadError(Session, 2), invalidAnswer);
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
        QByteArray checksum = "stale";
        EXPECT_EQ(DG::GetGraphicSlotState(&Session, c.Slot, checksum), c.State) << c.Name;
        EXPECT_EQ(checksum, c.Shown) << c.Name;
    }
    // A failed request looks like a slot of unknown content.
    Model.SetSilent(1);
    QByteArray checksum = "stale";
    EXPECT_EQ(DG::GetGraphicSlotState(&Session, 5, checksum), DG::SlotUnknown);
    EXPECT_TRUE(checksum.isEmpty());
    EXPECT_EQ(DG::GetGraphicSlotState(nullptr, 5, checksum), DG::SlotUnknown);
}

} // namespace
