#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TIPAddressFrame;

// The editor of one printer link ("PC" or "PC2"): a serial port or a TCP/IP
// connection as client or listening server, the code pages of both
// directions and the channel's traffic logging. It turns its controls into
// a connection string and back, remembers the last serial and the last
// TCP/IP string of its channel, validates, copies the other channel on
// request, reads and writes the printer's code-page parameters and starts
// printer detection.
class TCommunicationConfigFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TCommunicationConfigFrame(QWidget* owner = nullptr);

    // The connection string built from the controls; writing one loads the
    // controls from it.
    QString ConfigString() const;
    void SetConfigString(const QString& value);

    const QString& Channel() const { return FChannel; }
    void SetChannel(const QString& channel) { FChannel = channel; }

    // Called by the copy-settings button.
    std::function<void(TCommunicationConfigFrame* sender)> OnCopySettings;

    // The remembered serial and TCP/IP strings of the channel
    // ([Komunikacja] <channel>.PamiecRS232 / .PamiecTCPIP).
    void LoadTypeMemory();
    void SaveTypeMemory();
    // The channel's logging section, through the application session.
    void LoadLogging();
    void SaveLogging();

    // The other frame's link and logging settings.
    void AssignFrom(const TCommunicationConfigFrame& other);

    // The first field that fails, with its message (empty on success).
    bool Validate(QString& errMsg, QWidget*& errControl) const;

    // Loaded from an empty string and its link not changed by the user
    // since: an unused channel, which must stay empty when saved rather than
    // become the string the controls show.
    bool IsUnconfigured() const { return FLoadedEmpty && !FLinkChanged; }

    bool IsSerialShown() const;
    // The printer parameters of the channel's input and output code pages.
    int FirstCodePageParam() const;
    int SecondCodePageParam() const;

    QLabel* ConnectionTypeLabel;
    QComboBox* ConnectionTypeCombo;
    QToolButton* CopySettingsButton;
    QToolButton* DetectButton;
    QToolButton* ReadCodePageButton;
    QToolButton* WriteCodePageButton;
    QLabel* PortLabel;
    QComboBox* PortCombo;
    QLabel* SpeedLabel;
    QComboBox* SpeedCombo;
    QLabel* FlowControlLabel;
    QComboBox* FlowControlCombo;
    QLabel* ReadTimeoutLabel;
    QLineEdit* ReadTimeoutEdit;
    QLabel* WriteTimeoutLabel;
    QLineEdit* WriteTimeoutEdit;
    QLabel* RS232DetectTimeoutLabel;
    QLineEdit* RS232DetectTimeoutEdit;
    QLabel* RoleLabel;
    QComboBox* RoleCombo;
    QLabel* HostLabel;
    TIPAddressFrame* FHost;
    // Listening only: the one address a printer may connect from; empty for
    // any ("AllowedPeer" of the connection string).
    QLabel* AllowedPeerLabel;
    QLineEdit* AllowedPeerEdit;
    QLabel* TCPPortLabel;
    QLineEdit* TCPPortEdit;
    QLabel* ConnTimeoutLabel;
    QLineEdit* ConnTimeoutEdit;
    QLabel* TCPTimeoutLabel;
    QLineEdit* TCPTimeoutEdit;
    QLabel* TCPDetectTimeoutLabel;
    QLineEdit* TCPDetectTimeoutEdit;
    QLabel* SendCodePageLabel;
    QComboBox* SendCodePageCombo;
    QLabel* RecvCodePageLabel;
    QComboBox* RecvCodePageCombo;
    QCheckBox* LogEnabledCheck;
    QLineEdit* LogFolderEdit;
    QPushButton* LogFolderBrowseButton;
    QCheckBox* TruncateCheck;
    QLineEdit* MaxLenEdit;
    QLabel* MaxLenUnitLabel;
    QPushButton* ShowLogButton;
    QPushButton* SendLogButton;
    QPushButton* ClearLogButton;
    QPushButton* DeleteOldLogsButton;
    QCheckBox* ShowLogExceptionCheck;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    QString SerialConfigString() const;
    QString TCPIPConfigString() const;
    void LoadSerialControls(const QString& config);
    void LoadTCPIPControls(const QString& config);
    void ConnectionTypeChange();
    void UpdateVisibleSet();
    void LayoutControls();
    void MarkLinkChanged();
    void DetectClick();
    void ReadCodePageClick();
    void WriteCodePageClick();
    void BrowseLogFolderClick();

    QString FChannel = QStringLiteral("PC");
    QString FLastRS232Config;
    QString FLastTCPIPConfig;
    bool FPrevRS232 = true;
    bool FLoading = false;
    bool FLoadedEmpty = false;
    bool FLinkChanged = false;
};

namespace Frame::CommunicationConfig {

// The subnet a network detection searches: the machine's own
// (App::Detector::LocalSubnetTemplate) by default; tests point it at
// loopback.
extern std::function<QString()> SubnetTemplateHook;

// The code-page word of a combo position: "Mazovia" (0 and no selection),
// "Windows 1250", "ISO 8859-2", "CP852".
QString CodePageWord(int itemIndex);

} // namespace Frame::CommunicationConfig
