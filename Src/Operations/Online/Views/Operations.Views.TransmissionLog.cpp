/*
 * Downloads the traffic log kept by the printer, shows it, stores it in files and replays it to
 * the device. FLog holds the entries for all of this: reading and loading fill it, showing, saving
 * and replaying use it. Reading and replaying are long loops that process events between steps, so
 * clicks can change FCancelled or FPlaying while they run, and both loops test their flag before
 * going on. UpdateButtons derives the enabling of the controls from FLog and the flags, so it is
 * called after each change of them.
 */
#include "Operations.Views.TransmissionLog.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.IniFile.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.RawSequences.h"
#include "Protocol.Commands.TransmissionLogFile.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.MonospacedFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>

using App::ExceptionGuard::Slot;

namespace {

namespace LogCommands = Protocol::Commands::TransmissionLog;

constexpr int LoggedPortCount = 16;
constexpr int LogRowButtonHeight = 25;
constexpr int LogChooserVisibleItems = 12;
// Kept untranslated because it is a constant; both file dialogs translate it when they open.
constexpr const char* LogFileFilter = TRANSLATABLE("Logi transmisji (*.log)|*.log|Wszystkie pliki (*.*)|*.*");

// Lists COM1 to COM16 in order, on which LoggedPortNumber relies.
QStringList LoggedPortItems()
{
    QStringList items;
    for (int port = 1; port <= LoggedPortCount; ++port)
        items << QStringLiteral("COM") + QString::number(port);
    return items;
}

// Gives pending clicks and repaints their turn. Handlers run inside this call, so the caller has
// to test its flags again afterwards.
void PumpLogViewEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

namespace Operations::Views::TransmissionLog {

// Returns an index into names, with the first log preselected. The caller takes an index outside
// the list to mean that nothing was chosen.
int ChooseLog(const QStringList& names)
{
    return TDialog::SelectIndex(
        QStringLiteral(TRANSLATABLE("Wybierz log")), QString(), names, 0, LogChooserVisibleItems);
}

} // namespace Operations::Views::TransmissionLog

// SleepStep is a replaceable function, and WaitGap does its sleeping through it. The default turns
// negative times into zero first, since the conversion to an unsigned type would make them huge.
TTransmissionLogView::TTransmissionLogView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Transmisja zalogowana przez urządzenie")))
    , SleepStep([](int ms) { QThread::msleep(ulong(qMax(0, ms))); })
    , LoggedPortLabel(
          AddLabel(QStringLiteral("LoggedPortLabel"), QStringLiteral(TRANSLATABLE("Port (COM w drukarce)"))))
    , LoggedPort(AddCombo(QStringLiteral("LoggedPort"), LoggedPortItems(), 0))
    , UsePC2(AddCheck(QStringLiteral("UsePC2"), QStringLiteral(TRANSLATABLE("Komunikacja za pomocą PC2"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , PlaySentOnly(AddCheck(QStringLiteral("PlaySentOnly"), QStringLiteral(TRANSLATABLE("Tylko zapis"))))
    , PlayWithoutDelays(
          AddCheck(QStringLiteral("PlayWithoutDelays"), QStringLiteral(TRANSLATABLE("Pomiń odstępy czasowe"))))
    , PlayButton(AddButton(QStringLiteral("PlayButton"), QStringLiteral(TRANSLATABLE("Odtwarzaj")), QString()))
    , StopButton(AddButton(QStringLiteral("StopButton"), QStringLiteral(TRANSLATABLE("Zatrzymaj")), QString()))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QStringLiteral(TRANSLATABLE("Zapisz")), QString()))
    , LoadButton(AddButton(QStringLiteral("LoadButton"), QStringLiteral(TRANSLATABLE("Wczytaj")), QString()))
    , DeleteButton(AddButton(QStringLiteral("DeleteButton"), QStringLiteral(TRANSLATABLE("Usuń log")), QString()))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
    , CancelButton(AddButton(QStringLiteral("CancelButton"), QStringLiteral(TRANSLATABLE("Przerwij")),
          QStringLiteral("fiscalprintercancel")))
{
    LoggedPort->resize(120, LoggedPort->height());
    UsePC2->setChecked(true);
    UsePC2->resize(220, UsePC2->height());
    Data->setReadOnly(true);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setFont(UI::MonospacedFont::Font());
    for (QCheckBox* option : { PlaySentOnly, PlayWithoutDelays })
        option->resize(180, option->height());
    for (QPushButton* button : { PlayButton, StopButton, SaveButton, LoadButton, DeleteButton }) {
        // These five form their own row above the bottom one; ArrangeControls places it.
        button->setProperty("AnchorBottom", false);
        button->resize(button->width(), LogRowButtonHeight);
    }
    // Stop and cancel are usable during a replay or a read, and neither is running yet.
    StopButton->setEnabled(false);
    CancelButton->setEnabled(false);
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Slot([this] { CancelButtonClick(); }));
    connect(DeleteButton, &QPushButton::clicked, this, Slot([this] { DeleteButtonClick(); }));
    connect(PlayButton, &QPushButton::clicked, this, Slot([this] { PlayButtonClick(); }));
    connect(StopButton, &QPushButton::clicked, this, Slot([this] { StopButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(LoadButton, &QPushButton::clicked, this, Slot([this] { LoadButtonClick(); }));
    UpdateButtons();
}

void TTransmissionLogView::SetActionsEnabled(bool enabled)
{
    // Stored and not applied directly, because the buttons also depend on the log and on a running
    // read or replay.
    FActionsEnabled = enabled;
    UpdateButtons();
}

int TTransmissionLogView::LoggedPortNumber() const
{
    // The list starts at COM1, so index 0 gives 1 and index 15 gives 16.
    return LoggedPort->currentIndex() + 1;
}

// The one place that combines the three conditions: actions allowed, a log present, and a read or
// replay running. CancelButton is left to ButtonReadClick, since it belongs to a read alone.
void TTransmissionLogView::UpdateButtons()
{
    const bool hasLog = !FLog.isEmpty();
    ButtonRead->setEnabled(FActionsEnabled && !FPlaying);
    DeleteButton->setEnabled(FActionsEnabled && !FPlaying);
    PlayButton->setEnabled(hasLog && FActionsEnabled && !FPlaying);
    // These work on the log already held and need no device action, so FActionsEnabled plays no
    // part.
    for (QWidget* control : std::initializer_list<QWidget*> { PlaySentOnly, PlayWithoutDelays, SaveButton })
        control->setEnabled(hasLog && !FPlaying);
    // A log loaded while a read runs would mix with the entries still coming.
    LoadButton->setEnabled(!FPlaying && !FReading);
    StopButton->setEnabled(FPlaying);
}

void TTransmissionLogView::ShowEntries()
{
    Data->setPlainText(LogCommands::FormatLog(FLog));
}

// Asks for the log entry by entry: 0 requests the first and 1 each following one. The loop ends at
// the first answer that is not data, or when FCancelled is set. Entries received before a
// cancellation stay in FLog and are shown.
void TTransmissionLogView::ReadLog()
{
    // The old log is dropped before the device is asked for, so the memo does not show old entries
    // during the new read.
    FLog.clear();
    ShowEntries();
    TDeviceSession& session = Device();
    bool next = false;
    while (!FCancelled) {
        const QByteArray answer = session.ExchangeFramed(
            UsePC2->isChecked(), LogCommands::BuildLogQuery(next ? 1 : 0, LoggedPortNumber()), true, true, 0);
        const bool isData = LogCommands::AddAnswerToLog(FLog, LogCommands::ParseLogEntry(QString::fromLatin1(answer)));
        // Becomes true with the first data answer and stays so. Three entries thus give the
        // queries 0, 1, 1 and 1, the last of them answered without data.
        next = next || isData;
        // The first entry makes the log non-empty, which changes what may be enabled.
        UpdateButtons();
        // A click on the cancel button is handled here, and the loop condition sees it before the
        // next query.
        PumpLogViewEvents();
        if (!isData)
            break;
    }
    // The memo is filled once at the end and not after each entry.
    ShowEntries();
}

void TTransmissionLogView::SaveLogToFile(const QString& fileName)
{
    // LoadLogFromFile opens the file with the same encoding; the two have to be changed together.
    TIniFile file(fileName, TIniEncoding::Windows1250);
    Protocol::Commands::TransmissionLogFile::SaveLog(file, FLog);
    file.UpdateFile();
}

// Each section of the file is one log. A single one is taken without asking, and with more the
// user picks. An empty file or a choice outside the list returns early and leaves FLog as it was.
void TTransmissionLogView::LoadLogFromFile(const QString& fileName)
{
    const TIniFile file(fileName, TIniEncoding::Windows1250);
    const QStringList names = file.ReadSections();
    if (names.isEmpty()) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Plik logu jest pusty.")));
        return;
    }
    int chosen = 0;
    if (names.size() > 1) {
        chosen = Operations::Views::TransmissionLog::ChooseLog(names);
        if (chosen < 0 || chosen >= names.size())
            return;
    }
    FLog = Protocol::Commands::TransmissionLogFile::LoadLog(file, names.at(chosen));
}

void TTransmissionLogView::ButtonReadClick()
{
    // Has to be cleared before the run, as ReadLog tests it before its first query.
    FCancelled = false;
    CancelButton->setEnabled(true);
    FReading = true;
    UpdateButtons();
    // Undoes the reading state on return and on an exception alike; otherwise a failed read would
    // leave the load button disabled.
    const auto end = qScopeGuard([this] {
        FReading = false;
        CancelButton->setEnabled(false);
        UpdateButtons();
    });
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [this] { ReadLog(); });
}

void TTransmissionLogView::CancelButtonClick()
{
    FCancelled = true;
}

// Uses query code 2, where reading uses 0 and 1, and sends it without reading an answer. The
// entries held in the view are not touched and can still be saved or replayed.
void TTransmissionLogView::DeleteButtonClick()
{
    Operations::Views::Busy::RunBusyDisabling(DeleteButton,
        [this] { Device().SendFramed(UsePC2->isChecked(), LogCommands::BuildLogQuery(2, LoggedPortNumber()), true); });
    UpdateButtons();
}

void TTransmissionLogView::PlayButtonClick()
{
    // Runs after RunBusyDisabling has returned or thrown, and so later than the guard inside
    // Replay. The final button state is thus worked out when the busy run is over.
    const auto end = qScopeGuard([this] { UpdateButtons(); });
    Operations::Views::Busy::RunBusyDisabling(PlayButton, [this] { Replay(); });
}

// Goes through FLog in order, sends what the PC had sent and, unless told to send only, reads as
// much as the device had answered. Before each entry it keeps the logged pause or just processes
// events. Clearing FPlaying ends it before the next entry.
void TTransmissionLogView::Replay()
{
    // Obtained before FPlaying is set, so a failure here leaves the view out of the playing state.
    TDeviceSession& session = Device();
    FPlaying = true;
    UpdateButtons();
    const auto end = qScopeGuard([this] {
        FPlaying = false;
        UpdateButtons();
    });
    for (qsizetype i = 0; i < FLog.size(); ++i) {
        // A copy, so the entry does not depend on FLog while events are processed below.
        const TLogEntry entry = FLog.at(i);
        // Requests for the log itself were recorded as well; they are left out of the replay.
        if (LogCommands::IsLogRequest(entry))
            continue;
        // The first entry has no predecessor to measure a gap from. Events are processed in this
        // case too, so the stop button works with the pauses skipped.
        if (i == 0 || PlayWithoutDelays->isChecked())
            PumpLogViewEvents();
        else
            WaitGap(LogCommands::ReplayGapMs(FLog, i));
        // The stop click is handled during the pause, so the flag is tested between the pause and
        // the transfer.
        if (!FPlaying)
            return;
        const bool pc2 = UsePC2->isChecked();
        if (entry.SentByPC) {
            session.SendRawOn(pc2, entry.DataRaw);
        } else if (!PlaySentOnly->isChecked() && !entry.DataRaw.isEmpty()) {
            // What arrives is neither compared nor shown: the session logs it.
            const QByteArray terminator = LogCommands::AwaitedTerminator(entry.DataRaw);
            // Without a terminator to wait for, the read expects as many bytes as were logged: 5
            // for an entry of 5 bytes. With one, the terminator is meant to end the read and the
            // count is just an upper limit.
            const int count
                = terminator.isEmpty() ? int(entry.DataRaw.size()) : Protocol::Commands::RawSequences::MaxReadCount;
            session.ReadRawOn(pc2, count, terminator);
        }
    }
}

// Sleeps in short steps and processes events after each, so a stop takes effect within about one
// step and not after the whole gap. If the step limit were 100, a gap of 250 would be slept as
// 100, 100 and 50.
void TTransmissionLogView::WaitGap(qint64 gapMs)
{
    // The loop below does not run for such a gap, so pending clicks get their turn here.
    if (gapMs <= 0)
        PumpLogViewEvents();
    while (gapMs > 0 && FPlaying) {
        const int step = int(qMin<qint64>(gapMs, LogCommands::MaxSleepStepMs));
        SleepStep(step);
        PumpLogViewEvents();
        // Counts the requested sleep, not the time spent on events, so the real pause can be
        // somewhat longer than the gap.
        gapMs -= step;
    }
}

void TTransmissionLogView::StopButtonClick()
{
    // Only marks the end: a transfer under way is finished first, and Replay returns at its next
    // test of the flag. Clicks arrive here while the replay processes events.
    FPlaying = false;
    UpdateButtons();
}

void TTransmissionLogView::SaveButtonClick()
{
    // Checked before the dialog opens, so no file name is asked for when there is nothing to
    // write.
    if (FLog.isEmpty()) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Log jest pusty.")));
        return;
    }
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(
            Translate(LogFileFilter), fileName, QStringLiteral("log"), QString(), QString()))
        return;
    SaveLogToFile(fileName);
}

void TTransmissionLogView::LoadButtonClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(
            Translate(LogFileFilter), fileName, QStringLiteral("log"), QString(), QString()))
        return;
    LoadLogFromFile(fileName);
    // Also runs when the load was abandoned; FLog is unchanged then and the memo shows the same
    // entries again.
    ShowEntries();
    UpdateButtons();
}

// Places the top controls first, then builds upwards from the bottom buttons, and gives the memo
// what is left between them. LayOutButtons therefore has to run before rowTop is computed.
void TTransmissionLogView::ArrangeControls()
{
    constexpr int Left = 8;
    LoggedPortLabel->move(Left, 24);
    WidenToText(LoggedPortLabel);
    LoggedPort->move(Left, 41);
    UsePC2->move(LoggedPort->x() + LoggedPort->width() + 16, 44);
    LayOutButtons({ CancelButton, ButtonRead });
    // With ButtonRead at 400 the row starts at 400 - 8 - 25 = 367. Check boxes 20 high then start
    // at 339, and the memo ends at 331.
    const int rowTop = ButtonRead->y() - 8 - LogRowButtonHeight;
    const QList<QWidget*> row = { PlayButton, StopButton, SaveButton, LoadButton, DeleteButton };
    for (QWidget* button : row)
        button->move(button->x(), rowTop);
    SpreadControls(row, {}, Margin);
    const int optionsTop = rowTop - 8 - PlaySentOnly->height();
    PlaySentOnly->move(Left, optionsTop);
    PlayWithoutDelays->move(width() / 2, optionsTop);
    const int dataTop = LoggedPort->y() + LoggedPort->height() + 8;
    // In a view too small for its controls the differences turn negative; the limits keep the size
    // at zero.
    Data->setGeometry(Left, dataTop, qMax(0, width() - 2 * Left), qMax(0, optionsTop - 8 - dataTop));
}
