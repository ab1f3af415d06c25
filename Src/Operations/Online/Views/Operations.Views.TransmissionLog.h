#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.TransmissionLog.h"

#include <QList>

#include <functional>

// The log a printer recorded of the traffic on one of its own serial ports:
// read from the printer ("?m", piece by piece) on the main or the "PC2"
// channel, shown, deleted on the printer, replayed towards it with the
// recorded gaps, and kept in ".log" files.
//
// A read and a replay each run as one action of the busy runner: nothing
// else reaches the printer meanwhile and the operations window keeps the
// view, while events are processed so that "Przerwij" and "Zatrzymaj" work.
class TTransmissionLogView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TTransmissionLogView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTransmissionLogView"); }

    void SetActionsEnabled(bool enabled) override;

    // The logged port: the item index + 1.
    int LoggedPortNumber() const;
    const QList<TLogEntry>& Log() const { return FLog; }
    void UpdateButtons();
    void ShowEntries();

    // Reads the whole log of the port, piece by piece, until the printer has
    // no more or "Przerwij" is pressed; what came before a failure stays.
    void ReadLog();
    void SaveLogToFile(const QString& fileName);
    // One section is taken; of several the user chooses one; a file without
    // any says so and changes nothing.
    void LoadLogFromFile(const QString& fileName);

    void ButtonReadClick();
    void CancelButtonClick();
    void DeleteButtonClick();
    void PlayButtonClick();
    void StopButtonClick();
    void SaveButtonClick();
    void LoadButtonClick();

    // Sleeps one step of a replay's wait (at most 100 ms); tests replace it.
    std::function<void(int ms)> SleepStep;

    QLabel* const LoggedPortLabel;
    QComboBox* const LoggedPort;
    QCheckBox* const UsePC2;
    QPlainTextEdit* const Data;
    QCheckBox* const PlaySentOnly;
    QCheckBox* const PlayWithoutDelays;
    QPushButton* const PlayButton;
    QPushButton* const StopButton;
    QPushButton* const SaveButton;
    QPushButton* const LoadButton;
    QPushButton* const DeleteButton;
    QPushButton* const ButtonRead;
    QPushButton* const CancelButton;

protected:
    void ArrangeControls() override;

private:
    void Replay();
    // Sleeps the gap away in steps, processing events after each, until it
    // is over or "Zatrzymaj" is pressed.
    void WaitGap(qint64 gapMs);

    QList<TLogEntry> FLog;
    bool FCancelled = false;
    bool FPlaying = false;
    bool FReading = false;
    bool FActionsEnabled = true;
};

namespace Operations::Views::TransmissionLog {

// The log chooser "Wybierz log": the chosen index, or -1 when cancelled.
int ChooseLog(const QStringList& names);

} // namespace Operations::Views::TransmissionLog
