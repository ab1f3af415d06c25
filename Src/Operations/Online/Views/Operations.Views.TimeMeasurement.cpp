/*
 * Measures how long the printer takes to answer by repeating one chosen probe, printing a line for
 * each attempt and then a summary. ButtonMeasureClick owns the loop and the statistics, and
 * ProbeOnce does the timing and turns a failure into a value the loop can go on with. The loop and
 * the cancel button share one flag: the click is handled while the loop processes events, and the
 * loop tests the flag before the next attempt.
 */
#include "Operations.Views.TimeMeasurement.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.CommunicationTests.h"
#include "Translation.h"
#include "UI.RadioGroup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <limits>

using App::ExceptionGuard::Slot;

namespace {

// The values are the indexes of the ProbeType items, so the order here and in SetItems has to stay
// the same.
enum TProbeKind
{
    pkEnq,
    pkDle,
    pkCashLevel,
};

} // namespace

TTimeMeasurementView::TTimeMeasurementView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Pomiary czasu komunikacji")))
    , ProbeType(new TRadioGroup(this))
    , RepetitionsLabel(AddLabel(QStringLiteral("RepetitionsLabel"), QStringLiteral(TRANSLATABLE("Liczba powtórzeń"))))
    , Repetitions(AddEdit(QStringLiteral("Repetitions"), QStringLiteral("10")))
    , ResultsLabel(AddLabel(QStringLiteral("ResultsLabel"), QStringLiteral(TRANSLATABLE("Wyniki"))))
    , Results(AddMemo(QStringLiteral("Results")))
    , ButtonMeasure(AddButton(
          QStringLiteral("ButtonMeasure"), QStringLiteral(TRANSLATABLE("Zmierz")), QStringLiteral("fiscalprinterread")))
    , CancelButton(AddButton(QStringLiteral("CancelButton"), QStringLiteral(TRANSLATABLE("Przerwij")), QString()))
{
    ProbeType->setObjectName(QStringLiteral("ProbeType"));
    ProbeType->setTitle(QStringLiteral(TRANSLATABLE("Rodzaj sondy pomiarowej")));
    ProbeType->SetItems({ QStringLiteral(TRANSLATABLE("ENQ (status jednobajtowy)")),
        QStringLiteral(TRANSLATABLE("DLE (status jednobajtowy)")),
        QStringLiteral(TRANSLATABLE("Stan kasy (pakiet)")) });
    ProbeType->SetItemIndex(pkEnq);
    Results->setReadOnly(true);
    Results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ButtonMeasure, &QPushButton::clicked, this, Slot([this] { ButtonMeasureClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Slot([this] { CancelButtonClick(); }));
}

void TTimeMeasurementView::SetActionsEnabled(bool enabled)
{
    ButtonMeasure->setEnabled(enabled);
}

int TTimeMeasurementView::ProbeOnce()
{
    // Obtained before the clock starts and outside the try block: the time this takes is not
    // measured, and an exception thrown here ends the run and is not counted as a failed probe.
    TDeviceSession& session = Device();
    QElapsedTimer watch;
    watch.start();
    try {
        switch (ProbeType->ItemIndex()) {
        case pkEnq:
            session.ReadEnqStatus(false);
            break;
        case pkDle:
            session.ReadDleStatus(false);
            break;
        case pkCashLevel:
            session.ReadCashLevel();
            break;
        default:
            break;
        }
    } catch (const Exception&) {
        // A probe that fails is a probe without an answer.
        return -1;
    }
    // Clamped before the conversion, since a wrapped value could turn negative and be taken for a
    // failed probe.
    return int(qMin<qint64>(watch.elapsed(), std::numeric_limits<int>::max()));
}

void TTimeMeasurementView::ButtonMeasureClick()
{
    using Protocol::Commands::CommunicationTests::TMeasurementStatistics;
    // Read once before the loop. The loop processes events, and an edit made meanwhile does not
    // change the length of the run.
    const int count = Protocol::Commands::CommunicationTests::RepetitionCount(Repetitions->text());
    Results->clear();
    // Clears a cancellation left from an earlier run, which would otherwise stop this one before
    // its first probe.
    FCancelled = false;
    CancelButton->setEnabled(true);
    // A guard, so that the button is disabled again also when the run ends with an exception.
    const auto end = qScopeGuard([this] { CancelButton->setEnabled(false); });
    Operations::Views::Busy::RunBusyDisabling(ButtonMeasure, [&] {
        TMeasurementStatistics statistics;
        // Cancelling during attempt 3 of 10 lets that probe finish and be listed; the loop then
        // ends and the summary covers three attempts.
        for (int attempt = 1; attempt <= count && !FCancelled; ++attempt) {
            const int ms = ProbeOnce();
            // Failed probes are handed over too, as -1, so the statistics know of them.
            statistics.AddProbe(ms);
            Results->appendPlainText(TMeasurementStatistics::AttemptLine(attempt, ms));
            // Also lets the memo repaint, so the lines appear while the run goes on.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        for (const QString& line : statistics.SummaryLines())
            Results->appendPlainText(line);
    });
}

void TTimeMeasurementView::CancelButtonClick()
{
    FCancelled = true;
}

void TTimeMeasurementView::ArrangeControls()
{
    constexpr int Left = 8;
    // At least as high as its buttons need.
    ProbeType->setGeometry(Left, 24, qMax(0, width() - 2 * Left), qMax(88, ProbeType->minimumSizeHint().height()));
    // Each position is derived from the control above. With the group at 24 and 88 high, the label
    // comes to 120 and the edit to 137.
    RepetitionsLabel->move(Left, ProbeType->y() + ProbeType->height() + 8);
    WidenToText(RepetitionsLabel);
    Repetitions->move(Left, RepetitionsLabel->y() + 17);
    ResultsLabel->move(Left, Repetitions->y() + Repetitions->height() + 8);
    // Has to come before the stretch, which takes ButtonMeasure's position as the memo's lower
    // limit.
    LayOutButtons({ CancelButton, ButtonMeasure });
    StretchDownTo(Results, ResultsLabel->y() + 17, ButtonMeasure->y());
}
