/*
 * Exercises the frame in which the user picks a printer model or has it detected from the
 * connected printer. Detection sends #v, reads name and version from the answer and for some
 * models also asks 3$i for the paper width, then selects the matching row. The choice sets the
 * limits for graphics and is announced by OnDeviceChange, which the tests count with a signal spy.
 * A scripted printer supplies the answers, so they must be in place before the button is clicked.
 */
#include "Frame.GraphicDeviceDetector.h"

#include "ConfigurationViewsTestSupport.h"

#include <QComboBox>
#include <QSignalSpy>

namespace Devices = Protocol::Commands::GraphicDevices;

namespace {

using GraphicDeviceDetectorTest = AppTest::TScriptedSessionTest;

TEST_F(GraphicDeviceDetectorTest, StartsOnTheLastPreferredModelAndLimitsFollowTheChoice)
{
    TGraphicDeviceDetectorFrame frame;
    ASSERT_EQ(frame.DeviceType->count(), 24);
    EXPECT_EQ(frame.DeviceType->currentText(), QStringLiteral("ROKTA [80 mm] (576 x 256 - 1024 grafiki)"));
    // Indexes start at 0, so 1024 graphics end at 1023; the model with the limit 9 further down
    // holds ten.
    EXPECT_EQ(frame.MaxGraphicIndex(), 1023);
    QSignalSpy changes(&frame, &TGraphicDeviceDetectorFrame::OnDeviceChange);
    // Valid rows run from 0 to 23, so -1 and 24 lie just outside on either side and must not raise
    // the signal.
    frame.SetItemIndex(-1);
    frame.SetItemIndex(24);
    EXPECT_EQ(changes.count(), 0);
    frame.SetItemIndex(1); // MALVO E
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(frame.MaxGraphicIndex(), 9);
    EXPECT_EQ(frame.MaxGraphicWidth(), 384);
    EXPECT_EQ(frame.MaxGraphicHeight(), 200);
}

TEST_F(GraphicDeviceDetectorTest, DetectionOfTheConnectedModel)
{
    struct TCase
    {
        const char* Name;
        QByteArray VersionAnswer;
        QByteArray PaperAnswer; // empty: the printer is not asked
        // Counts in the full device table, not in the combo box, which lists just the models able
        // to print graphics. That is why 31 can appear although the box has 24 entries.
        int Row; // -1: not recognised
    };
    const TCase cases[] = {
        { "KESTRO 3.01 on 80 mm", "#RORVANTA KESTRO/3.01\x1B\\", "3$I64\r1\r80\r", 15 },
        { "SELKA without 3$i", "#RSELKA/2.00", {}, 31 },
        { "TIRSA E 4.00 gets its own row", "#RTirsa E/4.00", {}, 18 },
        { "MARNI", "#RMARNI/1.00", {}, 8 },
        { "paper filter matching nothing", "#RKESTRO/1.06", "3$I64\r1\r99\r", 11 },
    };
    for (const TCase& c : cases) {
        // A new model for each row, so that an answer prepared for an earlier printer cannot reply
        // to this one.
        TPrinterModel model;
        Printer.SetResponder(model.Responder());
        model.Answer("#v", c.VersionAnswer);
        if (!c.PaperAnswer.isEmpty())
            model.Answer("3$i", c.PaperAnswer, true);
        // The record of sent commands grows over all rows; the position is kept so that only this
        // row's part is searched for 3$i.
        const qsizetype before = Sent().size();
        TGraphicDeviceDetectorFrame frame;
        frame.SetSession(&Session);
        frame.SetActionsEnabled(true);
        QSignalSpy changes(&frame, &TGraphicDeviceDetectorFrame::OnDeviceChange);
        frame.DetectButton->click();
        // Translates the table row into the position in the combo box; a row that is not in the
        // list would give -1.
        EXPECT_EQ(frame.ItemIndex(), Devices::GraphicCapableRows().indexOf(c.Row)) << c.Name;
        EXPECT_EQ(changes.count(), 1) << c.Name;
        EXPECT_EQ(Sent().mid(before).contains("3$i"), !c.PaperAnswer.isEmpty()) << c.Name;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GraphicDeviceDetectorTest, AnUnknownNameWarnsAndKeepsTheChoice)
{
    Model.Answer("#v", "#RZARIN/1.5");
    TGraphicDeviceDetectorFrame frame;
    frame.SetSession(&Session);
    // Chosen before the spy exists, so the count of 0 at the end speaks of the detection alone.
    frame.SetItemIndex(3);
    QSignalSpy changes(&frame, &TGraphicDeviceDetectorFrame::OnDeviceChange);
    QString message;
    {
        // Has to exist before the click: the warning is modal, and without a prepared answer the
        // click would not return.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        frame.DetectButton->click();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("ZARIN"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("1.5"))) << message.toStdString();
    EXPECT_EQ(frame.ItemIndex(), 3);
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
