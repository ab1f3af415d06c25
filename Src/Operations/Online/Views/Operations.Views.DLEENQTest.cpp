/*
 * Measures the pace of the printer link: a chosen number of status queries or printed lines is
 * sent and the average time of a pass is shown. ButtonTestClick takes the count, lowers FCancelled
 * and runs one of two loops as a busy action. Both loops talk to the same device session, report
 * through ShowProgress and process events at the end of a pass. A press of CancelButton is handled
 * there and raises FCancelled, which the loop condition checks before the next pass.
 */
#include "Operations.Views.DLEENQTest.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.CommunicationTests.h"
#include "Translation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using App::ExceptionGuard::Slot;

namespace {

namespace LinkTests = Protocol::Commands::CommunicationTests;

} // namespace

// The items of TestType must stand in the order of TTestType, because the selected index is
// compared directly with its values: index 3, the non-fiscal printout, is ttPrintout.
TDLEENQTestView::TDLEENQTestView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Testy DLE / ENQ")))
    , TestTypeLabel(AddLabel(QStringLiteral("TestTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj testu"))))
    , TestType(AddCombo(QStringLiteral("TestType"),
          { QStringLiteral("DLE + ENQ"), QStringLiteral("DLE"), QStringLiteral("ENQ"),
              QStringLiteral(TRANSLATABLE("Wydruk niefiskalny")) },
          ttDleAndEnq))
    , CountLabel(AddLabel(QStringLiteral("CountLabel"), QStringLiteral(TRANSLATABLE("Ilość powtórzeń testu"))))
    , Count(AddEdit(QStringLiteral("Count"), QStringLiteral("100")))
    , DoneLabel(AddLabel(QStringLiteral("DoneLabel"), QStringLiteral(TRANSLATABLE("Ilość wykonanych testów"))))
    , Done(AddEdit(QStringLiteral("Done"), QString()))
    , SpeedLabel(AddLabel(QStringLiteral("SpeedLabel"), QStringLiteral(TRANSLATABLE("Średni czas testu [ms]"))))
    , Speed(AddEdit(QStringLiteral("Speed"), QString()))
    , ButtonTest(AddButton(
          QStringLiteral("ButtonTest"), QStringLiteral(TRANSLATABLE("Testuj")), QStringLiteral("fiscalprinterread")))
    , CancelButton(AddButton(QStringLiteral("CancelButton"), QStringLiteral(TRANSLATABLE("Przerwij")), QString()))
{
    Done->setReadOnly(true);
    Speed->setReadOnly(true);
    connect(TestType, &QComboBox::activated, this, Slot([this] { TestTypeChange(); }));
    connect(ButtonTest, &QPushButton::clicked, this, Slot([this] { ButtonTestClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Slot([this] { CancelButtonClick(); }));
}

void TDLEENQTestView::SetActionsEnabled(bool enabled)
{
    // Only the start button follows this state; CancelButton is switched by ButtonTestClick for
    // the length of a run.
    ButtonTest->setEnabled(enabled);
}

void TDLEENQTestView::TestTypeChange()
{
    const bool printout = TestType->currentIndex() == ttPrintout;
    CountLabel->setText(printout ? Translate("Ilość linii do wydrukowania") : Translate("Ilość powtórzeń testu"));
    DoneLabel->setText(printout ? Translate("Ilość wysłanych linii") : Translate("Ilość wykonanych testów"));
}

void TDLEENQTestView::ShowProgress(int done, qint64 elapsedMs)
{
    Done->setText(QString::number(done));
    Speed->setText(QString::number(LinkTests::AveragePassMs(elapsedMs, done)));
    // setText only schedules a redraw, so repaint draws both fields at once, before the next
    // device command blocks the thread.
    Done->repaint();
    Speed->repaint();
}

void TDLEENQTestView::RunStatusTest(int count)
{
    TDeviceSession& session = Device();
    // The type is read once, so choosing another one while events are processed does not change a
    // running test.
    const int type = TestType->currentIndex();
    QElapsedTimer watch;
    watch.start();
    for (int pass = 1; pass <= count && !FCancelled; ++pass) {
        // Both queries share one try: with ttDleAndEnq, a DLE query that throws skips the ENQ
        // query of the same pass, and the pass still counts.
        try {
            if (type == ttDleAndEnq || type == ttDle)
                session.ReadDleStatus(false);
            if (type == ttDleAndEnq || type == ttEnq)
                session.ReadEnqStatus(false);
        } catch (const Exception&) {
            // A failed pass counts like a good one: the test measures the link's pace.
        }
        if (LinkTests::IsProgressPass(pass, count))
            ShowProgress(pass, watch.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void TDLEENQTestView::RunPrintoutTest(int count)
{
    TDeviceSession& session = Device();
    QElapsedTimer watch;
    watch.start();
    // The watch is already running here, so the time of the opening command is part of the
    // average.
    session.ExecuteChecked(LinkTests::BuildPrintoutTestOpening());
    for (int line = 1; line <= count && !FCancelled; ++line) {
        session.ExecuteChecked(LinkTests::BuildPrintoutTestLine(line));
        if (LinkTests::IsProgressPass(line, count))
            ShowProgress(line, watch.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    session.ExecuteChecked(LinkTests::BuildPrintoutTestClosing());
}

void TDLEENQTestView::ButtonTestClick()
{
    // Taken before the run starts, so editing the field during the test does not change its
    // length.
    const int count = LinkTests::RepetitionCount(Count->text());
    Done->clear();
    Speed->clear();
    // A press that stopped the previous run leaves the flag raised; without this the new loop
    // would end before its first pass.
    FCancelled = false;
    CancelButton->setEnabled(true);
    // The guard disables the button on every way out, including an exception from a failed
    // printout command.
    const auto end = qScopeGuard([this] { CancelButton->setEnabled(false); });
    Operations::Views::Busy::RunBusyDisabling(ButtonTest, [&] {
        if (TestType->currentIndex() == ttPrintout)
            RunPrintoutTest(count);
        else
            RunStatusTest(count);
    });
}

void TDLEENQTestView::CancelButtonClick()
{
    FCancelled = true;
}

void TDLEENQTestView::ArrangeControls()
{
    LayOutRow(24, { TestType }, { TestTypeLabel });
    // Placed 8 pixels below the real bottom edge of the combo, so the first row must be laid out
    // before this one.
    LayOutRow(TestType->y() + TestType->height() + 8, { Count, Done, Speed }, { CountLabel, DoneLabel, SpeedLabel });
    LayOutButtons({ CancelButton, ButtonTest });
}
