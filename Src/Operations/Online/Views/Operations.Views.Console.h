#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Operations.Views.TunnelTimings.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QTimer;

// The printer's console mode: its customer display shows text the PC sends,
// and keys typed on its keyboard (port "CON", 99) or codes read by its
// barcode scanner (port "SBCR", 98) come to the PC. The view opens and
// closes the console, sends text to the display in pieces the display holds
// (40 or 80 characters), reads what was typed or scanned and can echo it to
// the display; online, it polls the printer every second and mirrors every
// change of the text at once. Everything goes through the port tunnel and
// the notifications, on the main link or "PC2".
//
// Every device action runs through the busy runner. A send is one action
// with a pause after each piece: no poll or other action comes between
// pieces, the operations window keeps the view meanwhile, and "Anuluj"
// stays usable and stops the send in its next pause. The poll runs quietly
// and is skipped while another action runs; a change of the text made by
// the echo inside a poll goes to the display within that poll.
class TConsoleView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 1000;

    explicit TConsoleView(QWidget* owner = nullptr);
    ~TConsoleView() override;
    QString ClassName() const override { return QStringLiteral("TConsoleView"); }

    void SetActionsEnabled(bool enabled) override;

    // 40 for two lines of 20 characters, 80 for four.
    int PieceSize() const;
    // The view opened the device's console, or saw the user open it, and
    // has not closed it since.
    bool ConsoleOpen() const { return FConsoleOpen; }
    bool Sending() const { return FSending; }
    // The text to send: the memo's lines joined by CR LF, without a line end
    // after the last.
    QString ConsoleTextData() const;

    void OpenConsoleClick();
    void CloseConsoleClick();
    void ButtonReadClick();
    void ButtonSendClick();
    void ButtonCancelClick();
    void ConsoleTextChange();
    void ActiveClick();
    void OnConsoleTimer();
    void UpdateControls();
    void AfterLoadState() override;

    const TTunnelTimings& Timings() const { return FTimings; }
    void SetTimings(const TTunnelTimings& timings) { FTimings = timings; }

    QLabel* const ConsoleTypeLabel;
    QComboBox* const ConsoleType;
    QCheckBox* const UsePC2;
    QCheckBox* const Active;
    QPushButton* const OpenConsole;
    QPushButton* const CloseConsole;
    QLabel* const ConsoleInputLabel;
    QPlainTextEdit* const ConsoleInput;
    QCheckBox* const ConsoleEcho;
    QLabel* const ConsoleTextLabel;
    QPlainTextEdit* const ConsoleText;
    QPushButton* const ButtonRead;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonCancel;
    QTimer* const ConsoleTimer;

protected:
    void ArrangeControls() override;

private:
    int ReadQueueSize(TDeviceSession& session, int port) const;
    QByteArray ReadQueue(TDeviceSession& session, int port, int count) const;
    void WriteConsole(TDeviceSession& session, const QByteArray& hexData) const;
    void OpenDeviceConsole(TDeviceSession& session);
    void CloseDeviceConsole(TDeviceSession& session);
    void EnableConsoleNotifications(TDeviceSession& session) const;
    void SendConsoleText(TDeviceSession& session, const QString& text) const;
    void PollConsole(TDeviceSession& session);
    void ReadPort(TDeviceSession& session, int port);
    // Sleeps and processes events; false when "Anuluj" was pressed.
    bool PauseAfterPiece();
    // Runs the click handlers' actions, the controls updated afterwards.
    void RunAction(QWidget* control, const std::function<void(TDeviceSession&)>& action);
    // Changes Active without its click handler running.
    void SetActiveQuietly(bool checked);
    // The default text in the current language, unless the user changed it
    // or the display mirrors it.
    void FollowDefaultText();

    TTunnelTimings FTimings;
    bool FActionsEnabled = true;
    bool FConsoleOpen = false;
    bool FSendCancelled = false;
    bool FSuspendActiveClick = false;
    bool FSending = false;
};
