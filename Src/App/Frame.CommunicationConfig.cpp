/*
 * Lets the user edit how the program reaches the printer, over a serial port or TCP/IP, together
 * with the transmission log options. The controls hold the state: SetConfigString spreads a
 * connection string over them, and ConfigString builds one back from the type that is shown. The
 * last string of each type is remembered, so switching the type and back restores its fields.
 * FLoading marks changes made by code, which keeps the change handlers and the layout quiet, and
 * FLinkChanged records a change to the link. Validate reports the first wrong field, while
 * detection and the code page buttons fill controls from a device.
 */
#include "Frame.CommunicationConfig.h"

#include "App.Detector.h"
#include "App.ExceptionGuard.h"
#include "App.Session.h"
#include "Common.Dialogs.h"
#include "Communication.Config.Utils.h"
#include "Communication.h"
#include "Communication.Socket.h"
#include "Configuration.h"
#include "Detect.Form.h"
#include "Detect.NetParams.h"
#include "Device.Session.h"
#include "Frame.IPAddress.h"
#include "ImageStore.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.h"
#include "Protocol.CharSets.h"
#include "Protocol.Commands.PrinterSettings.h"
#include "Translation.h"
#include "UI.InputFilters.h"
#include "UI.LabelFit.h"
#include "UI.Modal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

using namespace Communication::Config::Utils;

namespace Frame::CommunicationConfig {

// Gives DetectClick the subnet to search. It can be replaced or emptied at run time; when it is
// empty, an empty subnet string is passed on.
std::function<QString()> SubnetTemplateHook = App::Detector::LocalSubnetTemplate;

// Turns a code page combo index into the word written to the connection string. The cases follow
// the order of CodePageItems, so the two change together. Index 0, no selection (-1) and anything
// out of range give Mazovia.
QString CodePageWord(int itemIndex)
{
    switch (itemIndex) {
    case 1:
        return QStringLiteral("Windows 1250");
    case 2:
        return QStringLiteral("ISO 8859-2");
    case 3:
        return QStringLiteral("CP852");
    default:
        return QStringLiteral("Mazovia");
    }
}

} // namespace Frame::CommunicationConfig

namespace {

using Frame::CommunicationConfig::CodePageWord;

// Sizes before scaling; LayoutControls passes them through UI::Modal::Scaled. FieldLeft leaves a
// gap of 216 - 8 - 200 = 8 between the label column and the fields.
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 200;
constexpr int FieldLeft = 216;
constexpr int RowHeight = 24;
constexpr int SideButtonWidth = 120;
constexpr int SideButtonHeight = 68;
constexpr int LogButtonHeight = 32;

// These serve twice: as the first values of the fields, and as the fallback when a field or a
// stored string holds no valid number.
constexpr int DefaultSpeed = 115200;
constexpr int DefaultReadTimeout = 1000;
constexpr int DefaultWriteTimeout = 1000;
constexpr int DefaultSerialDetectTimeout = 500;
constexpr int DefaultTCPPort = 6001;
constexpr int DefaultConnectionTimeout = 2000;
constexpr int DefaultTCPTimeout = 2000;
constexpr int DefaultTCPDetectTimeout = 500;
constexpr int DefaultMaxPacketLength = 1024;

// Printer setting numbers, one pair for each channel. The two of a pair are neighbours, because
// ReadCodePageClick asks for them as one range, such as 91 to 92.
constexpr int PCInputCodePageParam = 91;
constexpr int PCOutputCodePageParam = 92;
constexpr int PC2InputCodePageParam = 93;
constexpr int PC2OutputCodePageParam = 94;

// DefaultSpeed has to stay in this list: the constructor looks it up here, and a missing entry
// would leave the combo without a selection.
const char* const SpeedItems[] = { "9600", "19200", "38400", "57600", "115200" };
// The position is the value: CodePageWord maps it to a word, and the code page buttons read and
// write it as the printer's setting, 0 to 3.
const char* const CodePageItems[] = { "MAZOVIA", "Windows 1250", "ISO 8859-2", "CP852" };

// The values are the item positions in FlowControlCombo, so the order here and in CreateControls
// must agree.
enum TFlowItem
{
    fiNone,
    fiXonXoff,
    fiRtsCts
};

// Parses a decimal number with blanks around it allowed: " 250 " gives 250. Empty text, letters or
// a number too large for an int give the default. A parsed zero or negative number is returned as
// it is, so range checks belong to the caller.
int IntOr(const QString& text, int defaultValue)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber, 10);
    return isNumber ? value : defaultValue;
}

// False for empty text, letters, zero, negative numbers and anything above the int range, so a
// field that passes is one IntOr reads without its default.
bool IsPositive(const QString& text)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber, 10);
    return isNumber && value >= 1;
}

// A stored string with a broken number still loads; the field shows its
// default.
int ReadOr(int (*reader)(const QString&), const QString& config, int defaultValue)
{
    // Just the conversion error is turned into the default; another kind of exception passes on to
    // the caller.
    try {
        return reader(config);
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

// The texts are UTF-8 literals with Polish letters, hence fromUtf8 and not a Latin-1 conversion.
// The parent widget owns the label.
QLabel* MakeLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The filter concerns characters, not the value: the field can still be empty, so its readers go
// through IntOr or IsPositive.
QLineEdit* MakeNumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    UI::InputFilters::AttachCharFilter(edit, Protocol::CharSets::DigitsRule(0));
    return edit;
}

// Item order matters to callers, which store and compare the index and not the text.
QComboBox* MakeListCombo(QWidget* parent, std::initializer_list<const char*> items)
{
    auto* combo = new QComboBox(parent);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

QToolButton* MakeSideButton(QWidget* parent, const char* text, const char* image)
{
    auto* button = new QToolButton(parent);
    button->setText(QString::fromUtf8(text));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ImageStore::AssignButtonIcon(button, QString::fromUtf8(image));
    return button;
}

QPushButton* MakeLogButton(QWidget* parent, const char* text, const char* image)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    ImageStore::AssignButtonIcon(button, QString::fromUtf8(image));
    return button;
}

// Selects the item equal to the text (ignoring case); -1 when there is none.
int FindItem(const QComboBox& combo, const QString& text)
{
    // The whole text has to match, so "COM1" does not find "COM10".
    return combo.findText(text, Qt::MatchFixedString);
}

} // namespace

// Leaves a usable frame with the defaults in place, even if SetConfigString is never called. The
// order counts: controls first, then values, then visibility, and the layout last.
TCommunicationConfigFrame::TCommunicationConfigFrame(QWidget* owner)
    : QWidget(owner)
{
    // Set before any control exists, so that resize events and index changes during the set-up do
    // not reach LayoutControls or the type and role handlers.
    FLoading = true;
    CreateControls();

    // Initial values, before any connection string is loaded.
    ConnectionTypeCombo->setCurrentIndex(0);
    // A system without serial ports gives an empty list, and then nothing is selected.
    PortCombo->setCurrentIndex(PortCombo->count() > 0 ? 0 : -1);
    SpeedCombo->setCurrentIndex(FindItem(*SpeedCombo, QString::number(DefaultSpeed)));
    FlowControlCombo->setCurrentIndex(fiNone);
    RoleCombo->setCurrentIndex(0);
    SendCodePageCombo->setCurrentIndex(0);
    RecvCodePageCombo->setCurrentIndex(0);
    FHost->SetAddress(QLatin1String(App::Session::DefaultHost));
    TCPPortEdit->setText(QString::number(DefaultTCPPort));
    ReadTimeoutEdit->setText(QString::number(DefaultReadTimeout));
    WriteTimeoutEdit->setText(QString::number(DefaultWriteTimeout));
    RS232DetectTimeoutEdit->setText(QString::number(DefaultSerialDetectTimeout));
    ConnTimeoutEdit->setText(QString::number(DefaultConnectionTimeout));
    TCPTimeoutEdit->setText(QString::number(DefaultTCPTimeout));
    TCPDetectTimeoutEdit->setText(QString::number(DefaultTCPDetectTimeout));
    MaxLenEdit->setText(QString::number(DefaultMaxPacketLength));
    // Has to agree with the type selected above, or the first switch to TCP/IP would not be seen
    // as a change and the serial fields would not be remembered.
    FPrevRS232 = true;
    UpdateVisibleSet();
    FLoading = false;
    // A hidden widget gets its resize event only when it is about to be shown, so the layout is
    // also called directly below.
    resize(UI::Modal::Scaled(*this, 600), UI::Modal::Scaled(*this, 480));
    LayoutControls();
}

// Creates the controls as children of the frame, which owns them, and connects them. Geometry is
// left to LayoutControls and visibility to UpdateVisibleSet.
void TCommunicationConfigFrame::CreateControls()
{
    ConnectionTypeLabel = MakeLabel(this, "Połączenie");
    ConnectionTypeCombo = MakeListCombo(this, { "Port szeregowy", "TCP/IP" });
    CopySettingsButton = MakeSideButton(this, "Skopiuj ustawienia", "fiscalprintercopy");
    DetectButton = MakeSideButton(this, "Wykryj", "fiscalprinterdetect");
    ReadCodePageButton = MakeSideButton(this, "Odczytaj", "fiscalprinterread");
    WriteCodePageButton = MakeSideButton(this, "Zapisz", "fiscalprinterwrite");

    PortLabel = MakeLabel(this, "Port");
    PortCombo = new QComboBox(this);
    // Editable, so that a port the system does not list can be typed. With NoInsert the typed text
    // stays in the edit line and adds no item, which is why it is read with currentText and not by
    // index.
    PortCombo->setEditable(true);
    PortCombo->setInsertPolicy(QComboBox::NoInsert);
    QStringList ports;
    Communication::GetSerialPortNames(ports);
    PortCombo->addItems(ports);
    // Lets the drop-down show the whole port list without scrolling; at least one row is kept when
    // there are no ports.
    PortCombo->setMaxVisibleItems(qMax(1, int(ports.size())));
    SpeedLabel = MakeLabel(this, "Prędkość [bit/s]");
    SpeedCombo = new QComboBox(this);
    SpeedCombo->setEditable(true);
    SpeedCombo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* speed : SpeedItems)
        SpeedCombo->addItem(QLatin1String(speed));
    FlowControlLabel = MakeLabel(this, "Kontrola przepływu");
    FlowControlCombo = MakeListCombo(this, { "None", "XON/XOFF", "RTS/CTS" });
    ReadTimeoutLabel = MakeLabel(this, "Timeout odczytu [ms]");
    ReadTimeoutEdit = MakeNumberEdit(this);
    WriteTimeoutLabel = MakeLabel(this, "Timeout zapisu [ms]");
    WriteTimeoutEdit = MakeNumberEdit(this);
    RS232DetectTimeoutLabel = MakeLabel(this, "Timeout wykrywania [ms]");
    RS232DetectTimeoutEdit = MakeNumberEdit(this);

    RoleLabel = MakeLabel(this, "Tryb pracy");
    RoleCombo = MakeListCombo(
        this, { "Program łączy się z drukarką (Klient)", "Program oczekuje na połączenie z drukarki (Serwer)" });
    HostLabel = MakeLabel(this, "Host");
    FHost = new TIPAddressFrame(this);
    AllowedPeerLabel = MakeLabel(this, "Dozwolony adres drukarki");
    AllowedPeerEdit = new QLineEdit(this);
    // Shown while the field is empty, which Validate accepts: the printer's address is optional in
    // the server role.
    AllowedPeerEdit->setPlaceholderText(QStringLiteral(TRANSLATABLE("dowolny")));
    TCPPortLabel = MakeLabel(this, "Port");
    TCPPortEdit = MakeNumberEdit(this);
    ConnTimeoutLabel = MakeLabel(this, "Timeout łączenia [ms]");
    ConnTimeoutEdit = MakeNumberEdit(this);
    TCPTimeoutLabel = MakeLabel(this, "Timeout");
    TCPTimeoutEdit = MakeNumberEdit(this);
    TCPDetectTimeoutLabel = MakeLabel(this, "Timeout wykrywania [ms]");
    TCPDetectTimeoutEdit = MakeNumberEdit(this);

    SendCodePageLabel = MakeLabel(this, "Strona kodowa wysyłanych danych");
    SendCodePageCombo = new QComboBox(this);
    RecvCodePageLabel = MakeLabel(this, "Strona kodowa odbieranych danych");
    RecvCodePageCombo = new QComboBox(this);
    // Both combos get the same items in the same order, so an index means the same code page for
    // sending and receiving.
    for (const char* item : CodePageItems) {
        SendCodePageCombo->addItem(QLatin1String(item));
        RecvCodePageCombo->addItem(QLatin1String(item));
    }

    LogEnabledCheck = new QCheckBox(QStringLiteral("Pliki z logami transmisji z urządzeniem twórz w folderze:"), this);
    LogFolderEdit = new QLineEdit(this);
    LogFolderBrowseButton = new QPushButton(this);
    ImageStore::AssignButtonIcon(LogFolderBrowseButton, QStringLiteral("fiscalprinteropen"));
    // Without an image store the button has no picture, so it gets a text instead.
    if (!ImageStore::Store())
        LogFolderBrowseButton->setText(QStringLiteral("..."));
    TruncateCheck = new QCheckBox(QStringLiteral("Podczas logowania skracaj pakiety dłuższe niż"), this);
    MaxLenEdit = MakeNumberEdit(this);
    MaxLenUnitLabel = new QLabel(QStringLiteral("b"), this);
    ShowLogButton = MakeLogButton(this, "Pokaż log...", "fiscalprinterlogshow");
    SendLogButton = MakeLogButton(this, "Wyślij log...", "fiscalprinterlogsend");
    ClearLogButton = MakeLogButton(this, "Wyczyść log", "fiscalprinterlogclear");
    DeleteOldLogsButton = MakeLogButton(this, "Usuń stare logi", "fiscalprinterlogpurge");
    ShowLogExceptionCheck = new QCheckBox(QStringLiteral("Automatycznie pokaż log po wystąpieniu błędu"), this);

    using App::ExceptionGuard::Slot;
    // This signal also comes when code sets the index. Without the FLoading check, loading a
    // string would start the save and restore of ConnectionTypeChange halfway through.
    connect(ConnectionTypeCombo, &QComboBox::currentIndexChanged, this, Slot([this] {
        if (!FLoading)
            ConnectionTypeChange();
    }));
    // The role changes no stored string, just which of the address rows is seen and the caption of
    // the port.
    connect(RoleCombo, &QComboBox::currentIndexChanged, this, Slot([this] {
        if (!FLoading)
            UpdateVisibleSet();
    }));
    // The frame knows no other channel, so copying is left to whoever sets this callback;
    // AssignFrom does the transfer between two frames.
    connect(CopySettingsButton, &QToolButton::clicked, this, Slot([this] {
        if (OnCopySettings)
            OnCopySettings(this);
    }));
    connect(DetectButton, &QToolButton::clicked, this, Slot([this] { DetectClick(); }));
    connect(ReadCodePageButton, &QToolButton::clicked, this, Slot([this] { ReadCodePageClick(); }));
    connect(WriteCodePageButton, &QToolButton::clicked, this, Slot([this] { WriteCodePageClick(); }));
    connect(LogFolderBrowseButton, &QPushButton::clicked, this, Slot([this] { BrowseLogFolderClick(); }));
    connect(ShowLogButton, &QPushButton::clicked, this, Slot([] { App::Session::ShowLogOrSayWhy(); }));
    connect(SendLogButton, &QPushButton::clicked, this, Slot([] { App::Session::SendLog(); }));
    connect(ClearLogButton, &QPushButton::clicked, this, Slot([] { App::Session::ClearLog(); }));
    connect(DeleteOldLogsButton, &QPushButton::clicked, this, Slot([] { App::Session::DeleteOldLogs(); }));

    // What the user does to the link's own controls.
    for (QComboBox* combo : { ConnectionTypeCombo, PortCombo, SpeedCombo, FlowControlCombo, RoleCombo,
             SendCodePageCombo, RecvCodePageCombo })
        connect(combo, &QComboBox::activated, this, [this] { MarkLinkChanged(); });
    // The activated signal comes from choosing an item, not from each typed character, so the edit
    // lines are connected as well. The lineEdit call gives null unless setEditable(true) came
    // first.
    for (QComboBox* combo : { PortCombo, SpeedCombo })
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { MarkLinkChanged(); });
    // The textEdited signal is sent for typing but not for setText, so filling the fields from a
    // string does not count as a change. The log fields are left out because they are not part of
    // the link.
    for (QLineEdit* edit :
        { ReadTimeoutEdit, WriteTimeoutEdit, RS232DetectTimeoutEdit, TCPPortEdit, ConnTimeoutEdit, TCPTimeoutEdit,
            TCPDetectTimeoutEdit, AllowedPeerEdit, FHost->Octet(0), FHost->Octet(1), FHost->Octet(2), FHost->Octet(3) })
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkLinkChanged(); });
}

// The check covers signals that arrive while a string is being loaded; those must not pass for the
// user's changes.
void TCommunicationConfigFrame::MarkLinkChanged()
{
    if (!FLoading)
        FLinkChanged = true;
}

// Anything but index 1 counts as serial, including a combo without a selection.
bool TCommunicationConfigFrame::IsSerialShown() const
{
    return ConnectionTypeCombo->currentIndex() != 1;
}

// Builds the string from the serial fields whichever type is shown, so ConnectionTypeChange can
// call it after the combo has moved on. The values 8, N and 1 are fixed, as the frame has no
// controls for them. An unreadable number falls back to its default: a speed of "abc" is written
// as 115200. The receive code page is passed before the send one.
QString TCommunicationConfigFrame::SerialConfigString() const
{
    QString flow = QStringLiteral("N");
    if (FlowControlCombo->currentIndex() == fiXonXoff)
        flow = QStringLiteral("X");
    else if (FlowControlCombo->currentIndex() == fiRtsCts)
        flow = QStringLiteral("H");
    return MakeSerialConfigString(PortCombo->currentText(), 8, IntOr(SpeedCombo->currentText(), DefaultSpeed),
        QStringLiteral("N"), 1, flow, IntOr(ReadTimeoutEdit->text(), DefaultReadTimeout),
        IntOr(WriteTimeoutEdit->text(), DefaultWriteTimeout),
        IntOr(RS232DetectTimeoutEdit->text(), DefaultSerialDetectTimeout), 0, QString(), 0, 0, QString(), 0,
        CodePageWord(RecvCodePageCombo->currentIndex()), CodePageWord(SendCodePageCombo->currentIndex()));
}

// Like SerialConfigString, it works whichever type is shown. The allowed peer goes in just for the
// server role; for a client an empty string is written, even if the hidden field still holds an
// address. The host is written in both roles.
QString TCommunicationConfigFrame::TCPIPConfigString() const
{
    const bool server = RoleCombo->currentIndex() == 1;
    return MakeTCPIPConfigString(QStringLiteral("TCP/IP"), FHost->Address(), IntOr(TCPPortEdit->text(), DefaultTCPPort),
        IntOr(ConnTimeoutEdit->text(), DefaultConnectionTimeout), IntOr(TCPTimeoutEdit->text(), DefaultTCPTimeout),
        IntOr(TCPDetectTimeoutEdit->text(), DefaultTCPDetectTimeout), 0, QString(), 0, 0, QString(), 0,
        CodePageWord(RecvCodePageCombo->currentIndex()), CodePageWord(SendCodePageCombo->currentIndex()), server,
        server ? AllowedPeerEdit->text().trimmed() : QString());
}

// Covers the shown type alone; the fields of the other type live on in their remembered string.
QString TCommunicationConfigFrame::ConfigString() const
{
    return IsSerialShown() ? SerialConfigString() : TCPIPConfigString();
}

// Fills the serial fields without touching the code pages, which both connection types share.
// Callers set FLoading around it, so the values set here do not count as changes.
void TCommunicationConfigFrame::LoadSerialControls(const QString& config)
{
    const QString portName = ReadConfigValue(config, QStringLiteral("PortName"), QString());
    int port = FindItem(*PortCombo, portName);
    // A port the system does not list (a pseudo-terminal, say) was typed by
    // the user and stays the link's port.
    if (port < 0 && !portName.trimmed().isEmpty()) {
        // The new item goes to the end, hence index count - 1, and the visible row count grows
        // with it.
        PortCombo->addItem(portName);
        PortCombo->setMaxVisibleItems(PortCombo->count());
        port = PortCombo->count() - 1;
    }
    // Reached with -1 when the string names no port. Then the first listed port is chosen, and
    // with an empty list the edit line is cleared as well, so that no earlier text stays behind.
    if (port >= 0)
        PortCombo->setCurrentIndex(port);
    else if (PortCombo->count() > 0)
        PortCombo->setCurrentIndex(0);
    else {
        PortCombo->setCurrentIndex(-1);
        PortCombo->setEditText(QString());
    }
    const int speed = FindItem(*SpeedCombo, ReadConfigValue(config, QStringLiteral("Speed"), QStringLiteral("115200")));
    SpeedCombo->setCurrentIndex(speed >= 0 ? speed : FindItem(*SpeedCombo, QString::number(DefaultSpeed)));
    const QString flow = ReadConfigValue(config, QStringLiteral("FlowControl"), QStringLiteral("N"));
    // The first letter decides, and its case matters. H and X are the letters SerialConfigString
    // writes; any other value, or a missing one, means no flow control.
    if (flow.startsWith(QLatin1Char('H')))
        FlowControlCombo->setCurrentIndex(fiRtsCts);
    else if (flow.startsWith(QLatin1Char('X')))
        FlowControlCombo->setCurrentIndex(fiXonXoff);
    else
        FlowControlCombo->setCurrentIndex(fiNone);
    // The fields are independent: a broken read timeout shows 1000 and the other values still
    // load.
    ReadTimeoutEdit->setText(QString::number(ReadOr(GetReadTimeout, config, DefaultReadTimeout)));
    WriteTimeoutEdit->setText(QString::number(ReadOr(GetWriteTimeout, config, DefaultWriteTimeout)));
    RS232DetectTimeoutEdit->setText(QString::number(ReadOr(GetDetectionTimeout, config, DefaultSerialDetectTimeout)));
}

// The TCP/IP counterpart of LoadSerialControls, with the same need for FLoading around it. Setting
// the role does not refresh the visible rows here, because its handler is held back; the callers
// do that afterwards.
void TCommunicationConfigFrame::LoadTCPIPControls(const QString& config)
{
    FHost->SetAddress(GetHost(config));
    TCPPortEdit->setText(QString::number(ReadOr(GetPort, config, DefaultTCPPort)));
    RoleCombo->setCurrentIndex(IsListenMode(config) ? 1 : 0);
    AllowedPeerEdit->setText(GetAllowedPeer(config));
    ConnTimeoutEdit->setText(QString::number(ReadOr(GetConnectionTimeout, config, DefaultConnectionTimeout)));
    TCPTimeoutEdit->setText(QString::number(ReadOr(GetTCPIPTimeout, config, DefaultTCPTimeout)));
    TCPDetectTimeoutEdit->setText(QString::number(ReadOr(GetTCPIPDetectionTimeout, config, DefaultTCPDetectTimeout)));
}

// Shows a connection string: picks the type, fills that type's fields and the shared code pages,
// then clears the change mark. The fields of the other type keep what they had.
void TCommunicationConfigFrame::SetConfigString(const QString& value)
{
    FLoading = true;
    if (IsSerialConnection(value)) {
        ConnectionTypeCombo->setCurrentIndex(0);
        LoadSerialControls(value);
        // Remembering the string right away also stops LoadTypeMemory from replacing it with an
        // older one from the settings, as that fills empty entries alone.
        FLastRS232Config = value;
    } else {
        ConnectionTypeCombo->setCurrentIndex(1);
        LoadTCPIPControls(value);
        FLastTCPIPConfig = value;
    }
    // The type handler was held back by FLoading, so its record of the shown type is brought up to
    // date here. Otherwise the next switch could be taken for no change and skip saving the
    // fields.
    FPrevRS232 = IsSerialShown();
    // Output is what the program sends and input is what it receives. A string without the key
    // gives Mazovia.
    SendCodePageCombo->setCurrentIndex(
        CodePageFromWord(ReadConfigValue(value, QStringLiteral("OutputCodePage"), QStringLiteral("Mazovia"))));
    RecvCodePageCombo->setCurrentIndex(
        CodePageFromWord(ReadConfigValue(value, QStringLiteral("InputCodePage"), QStringLiteral("Mazovia"))));
    // Keeps the fact that nothing was stored, which the controls no longer show once they are
    // filled with defaults.
    FLoadedEmpty = value.trimmed().isEmpty();
    FLinkChanged = false;
    UpdateVisibleSet();
    FLoading = false;
}

// Swaps the fields when the type really changes. For example, going from serial to TCP/IP finds
// FPrevRS232 true and serial false: the serial fields are saved to FLastRS232Config, the TCP/IP
// fields are filled from FLastTCPIPConfig, and FPrevRS232 becomes false. The code pages stay as
// they are, since both types share them.
void TCommunicationConfigFrame::ConnectionTypeChange()
{
    const bool serial = IsSerialShown();
    if (serial != FPrevRS232) {
        FLoading = true;
        // The combo already shows the new type, so ConfigString would build the wrong string; the
        // builder of the type being left is called by name.
        if (FPrevRS232)
            FLastRS232Config = SerialConfigString();
        else
            FLastTCPIPConfig = TCPIPConfigString();
        // With nothing remembered for the new type, its fields keep their present values, at first
        // the defaults from the constructor.
        if (serial && !FLastRS232Config.isEmpty())
            LoadSerialControls(FLastRS232Config);
        else if (!serial && !FLastTCPIPConfig.isEmpty())
            LoadTCPIPControls(FLastTCPIPConfig);
        FPrevRS232 = serial;
        FLoading = false;
    }
    UpdateVisibleSet();
}

// Shows the rows of the current type and role. Serial and TCP/IP rows share the same places in
// LayoutControls, as do the host and the allowed peer, so showing both sets would draw them over
// each other.
void TCommunicationConfigFrame::UpdateVisibleSet()
{
    const bool serial = IsSerialShown();
    const bool server = RoleCombo->currentIndex() == 1;
    for (QWidget* widget : std::initializer_list<QWidget*> { PortLabel, PortCombo, SpeedLabel, SpeedCombo,
             FlowControlLabel, FlowControlCombo, ReadTimeoutLabel, ReadTimeoutEdit, WriteTimeoutLabel, WriteTimeoutEdit,
             RS232DetectTimeoutLabel, RS232DetectTimeoutEdit })
        widget->setVisible(serial);
    RoleLabel->setVisible(!serial);
    RoleCombo->setVisible(!serial);
    HostLabel->setVisible(!serial && !server);
    FHost->setVisible(!serial && !server);
    AllowedPeerLabel->setVisible(!serial && server);
    AllowedPeerEdit->setVisible(!serial && server);
    for (QWidget* widget : std::initializer_list<QWidget*> { TCPPortLabel, TCPPortEdit, ConnTimeoutLabel,
             ConnTimeoutEdit, TCPTimeoutLabel, TCPTimeoutEdit, TCPDetectTimeoutLabel, TCPDetectTimeoutEdit })
        widget->setVisible(!serial);
    // The caption changes while the frame is in use, so it is translated here at each call.
    TCPPortLabel->setText(server ? Translate(QStringLiteral("Port nasłuchu")) : Translate(QStringLiteral("Port")));
}

// Fills the remembered strings from the settings where they are still empty, so a string set by
// SetConfigString or built on a type switch wins over the stored one. FChannel selects the key and
// must be set first. The controls are not changed; the strings take effect at the next type
// switch.
void TCommunicationConfigFrame::LoadTypeMemory()
{
    const TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Configuration::Komunikacja::Section);
    if (FLastRS232Config.isEmpty())
        FLastRS232Config = config.ReadString(section, Configuration::Komunikacja::PamiecRS232(FChannel), QString());
    if (FLastTCPIPConfig.isEmpty())
        FLastTCPIPConfig = config.ReadString(section, Configuration::Komunikacja::PamiecTCPIP(FChannel), QString());
}

// First refreshes the entry of the shown type from its fields, since that is otherwise done just
// when the type is left. Then both entries are written under the keys of FChannel. An empty entry
// is skipped, so a type not used in this frame does not erase its stored string.
void TCommunicationConfigFrame::SaveTypeMemory()
{
    if (IsSerialShown())
        FLastRS232Config = ConfigString();
    else
        FLastTCPIPConfig = ConfigString();
    TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Configuration::Komunikacja::Section);
    if (!FLastRS232Config.isEmpty())
        config.WriteString(section, Configuration::Komunikacja::PamiecRS232(FChannel), FLastRS232Config);
    if (!FLastTCPIPConfig.isEmpty())
        config.WriteString(section, Configuration::Komunikacja::PamiecTCPIP(FChannel), FLastTCPIPConfig);
}

// Reads the log options of FChannel. An empty folder setting is shown as the default folder, and
// SaveLogging then passes on that shown path.
void TCommunicationConfigFrame::LoadLogging()
{
    LogEnabledCheck->setChecked(App::Session::LogEnabled(FChannel));
    ShowLogExceptionCheck->setChecked(App::Session::ShowLogOnException(FChannel));
    TruncateCheck->setChecked(App::Session::ShortenPackets(FChannel));
    MaxLenEdit->setText(QString::number(App::Session::MaxPacketLength(FChannel)));
    const QString folder = App::Session::LogFolderSetting(FChannel);
    LogFolderEdit->setText(folder.isEmpty() ? App::Session::DefaultLogFolder() : folder);
}

// Expects Validate to have passed, but still copes with a packet length that is no number by using
// 1024, which can happen while shortening is off.
void TCommunicationConfigFrame::SaveLogging()
{
    App::Session::SaveLogSettings(FChannel, LogEnabledCheck->isChecked(), ShowLogExceptionCheck->isChecked(),
        TruncateCheck->isChecked(), IntOr(MaxLenEdit->text(), DefaultMaxPacketLength), LogFolderEdit->text().trimmed());
}

// Copies what the other frame shows, link and log options alike. The link travels as a string, so
// just the other frame's current type is taken over, not the string it remembers for the type it
// hides.
void TCommunicationConfigFrame::AssignFrom(const TCommunicationConfigFrame& other)
{
    SetConfigString(other.ConfigString());
    // Must come after SetConfigString, which clears the mark; copied settings are a change here.
    FLinkChanged = true;
    LogEnabledCheck->setChecked(other.LogEnabledCheck->isChecked());
    TruncateCheck->setChecked(other.TruncateCheck->isChecked());
    ShowLogExceptionCheck->setChecked(other.ShowLogExceptionCheck->isChecked());
    MaxLenEdit->setText(other.MaxLenEdit->text());
    LogFolderEdit->setText(other.LogFolderEdit->text());
}

// Checks the fields of the shown type and role, then the log options, and stops at the first
// error. On failure errMsg holds an untranslated message and errControl the field at fault; on
// success they are empty and null. Hidden fields are not checked, so the user is not sent to a
// control that cannot be seen.
bool TCommunicationConfigFrame::Validate(QString& errMsg, QWidget*& errControl) const
{
    errMsg.clear();
    errControl = nullptr;
    // Returns false, so that a check can fill both results and leave in one statement.
    const auto fail = [&](const char* message, QWidget* control) {
        errMsg = QString::fromUtf8(message);
        errControl = control;
        return false;
    };

    if (IsSerialShown()) {
        if (PortCombo->currentText().trimmed().isEmpty())
            return fail(TRANSLATABLE("Wybierz port szeregowy (pole „Port\")."), PortCombo);
        if (!IsPositive(SpeedCombo->currentText()))
            return fail(TRANSLATABLE("Prędkość [bit/s] musi być dodatnią liczbą."), SpeedCombo);
        if (!IsPositive(ReadTimeoutEdit->text()))
            return fail(TRANSLATABLE("Timeout odczytu [ms] musi być dodatnią liczbą."), ReadTimeoutEdit);
        if (!IsPositive(WriteTimeoutEdit->text()))
            return fail(TRANSLATABLE("Timeout zapisu [ms] musi być dodatnią liczbą."), WriteTimeoutEdit);
        if (!IsPositive(RS232DetectTimeoutEdit->text()))
            return fail(TRANSLATABLE("Timeout wykrywania [ms] musi być dodatnią liczbą."), RS232DetectTimeoutEdit);
    } else {
        // A client needs a host to call; in the server role the printer connects and the host row
        // is hidden.
        if (RoleCombo->currentIndex() != 1 && !FHost->IsValid())
            return fail(TRANSLATABLE("Podaj poprawny adres IP w polu „Host\" (cztery oktety 0..255)."),
                FHost->InvalidControl());
        // Needed as an output argument alone: the parse result matters here, not the number.
        quint32 address = 0;
        if (RoleCombo->currentIndex() == 1 && !AllowedPeerEdit->text().trimmed().isEmpty()
            && !Communication::Socket::ParseIPv4(AllowedPeerEdit->text(), address))
            return fail(TRANSLATABLE("Podaj poprawny adres IP w polu „Dozwolony adres drukarki\" (cztery oktety "
                                     "0..255) albo zostaw je puste."),
                AllowedPeerEdit);
        // The default of 0 lies outside the range, so empty or unreadable text fails the same
        // check as a wrong number: "" becomes 0 and is refused, as is 70000, while 65535 passes.
        const int port = IntOr(TCPPortEdit->text(), 0);
        if (port < 1 || port > 65535)
            return fail(TRANSLATABLE("Port musi być liczbą z zakresu 1..65535."), TCPPortEdit);
        if (!IsPositive(ConnTimeoutEdit->text()))
            return fail(TRANSLATABLE("Timeout łączenia [ms] musi być dodatnią liczbą."), ConnTimeoutEdit);
        if (!IsPositive(TCPTimeoutEdit->text()))
            return fail(TRANSLATABLE("Timeout musi być dodatnią liczbą [ms]."), TCPTimeoutEdit);
        if (!IsPositive(TCPDetectTimeoutEdit->text()))
            return fail(TRANSLATABLE("Timeout wykrywania [ms] musi być dodatnią liczbą."), TCPDetectTimeoutEdit);
    }
    // The length and the folder are required just when the option that uses them is ticked.
    if (TruncateCheck->isChecked() && !IsPositive(MaxLenEdit->text()))
        return fail(TRANSLATABLE("Wielkość pakietu do skracania [b] musi być dodatnią liczbą."), MaxLenEdit);
    if (LogEnabledCheck->isChecked() && LogFolderEdit->text().trimmed().isEmpty())
        return fail(TRANSLATABLE("Podaj folder na pliki logu (lub wyłącz logowanie)."), LogFolderEdit);
    return true;
}

// Searches for a printer over the shown type of connection and puts the result in the fields.
// Cancelling or finding nothing returns early, with the fields and the change mark as they were.
void TCommunicationConfigFrame::DetectClick()
{
    // The dialogs get the top-level window as their owner, not this child frame.
    QWidget* owner = window();
    TDetectedDevice device;
    if (IsSerialShown()) {
        if (!Detect::Form::DetectSerialDevice(owner, device))
            return;
        int port = FindItem(*PortCombo, device.Port);
        // A detected port missing from the list is added, for setCurrentIndex needs an item to
        // select.
        if (port < 0) {
            PortCombo->addItem(device.Port);
            port = PortCombo->count() - 1;
        }
        PortCombo->setCurrentIndex(port);
        const QString speedText = QString::number(device.Speed);
        int speed = FindItem(*SpeedCombo, speedText);
        // A speed outside the list is added at the end: after the first five items, 14400 would
        // become index 5.
        if (speed < 0) {
            SpeedCombo->addItem(speedText);
            speed = SpeedCombo->count() - 1;
        }
        SpeedCombo->setCurrentIndex(speed);
    } else {
        TNetDetectParams params;
        if (!Detect::NetParams::AskNetDetectParams(owner, params))
            return;
        // The search window can be accepted with no port ticked, which would leave nothing to try.
        if (params.Ports.isEmpty()) {
            TDialog::ShowWarning(QStringLiteral("Zaznacz przynajmniej jeden port do sprawdzenia."));
            return;
        }
        // Calling an empty std::function throws, hence the test before the call.
        const QString subnet = Frame::CommunicationConfig::SubnetTemplateHook
            ? Frame::CommunicationConfig::SubnetTemplateHook()
            : QString();
        if (!Detect::Form::DetectNetworkDevice(
                owner, subnet, params.Ports, params.ConnectTimeout, params.DetectTimeout, device))
            return;
        FHost->SetAddress(device.Host);
        TCPPortEdit->setText(QString::number(device.TCPPort));
    }
    // The fields were set by code, which sends neither activated nor textEdited, so the change is
    // marked by hand.
    FLinkChanged = true;
}

// Setting 93 for the PC2 channel, in any letter case, and 91 for every other channel name, an
// empty one included. It is also the start of the range that ReadCodePageClick requests.
int TCommunicationConfigFrame::FirstCodePageParam() const
{
    return FChannel.compare(QLatin1String(App::Session::ChannelPC2), Qt::CaseInsensitive) == 0 ? PC2InputCodePageParam
                                                                                               : PCInputCodePageParam;
}

// The partner of FirstCodePageParam and the end of the range. Both must choose by the same test,
// or the range would mix two channels.
int TCommunicationConfigFrame::SecondCodePageParam() const
{
    return FChannel.compare(QLatin1String(App::Session::ChannelPC2), Qt::CaseInsensitive) == 0 ? PC2OutputCodePageParam
                                                                                               : PCOutputCodePageParam;
}

// Takes the code pages from the connected printer into the combos. It needs an open session and
// does not open one itself.
void TCommunicationConfigFrame::ReadCodePageClick()
{
    TDeviceSession& session = App::Session::Session();
    if (!session.IsOpen()) {
        TDialog::ShowInfo(QStringLiteral("Brak połączenia z drukarką — najpierw połącz, aby odczytać strony kodowe."));
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ReadCodePageButton, [this, &session] {
        using namespace Protocol::Commands::PrinterSettings;
        const QByteArray answer
            = session.SendAndReceive(BuildReadSettingsRangeRequest(FirstCodePageParam(), SecondCodePageParam()), true);
        const QList<TPrinterSetting> settings = ParseSettingsAnswer(answer, session.InputCodePage());
        // Looks a setting up by its number, so the order in the answer does not matter. A setting
        // missing from the answer leaves its combo alone.
        const auto apply = [&settings](int index, QComboBox* combo) {
            for (const TPrinterSetting& setting : settings) {
                if (setting.Index != index)
                    continue;
                // The printer's value is used as the item index: 2 selects ISO 8859-2. A number
                // outside 0 to 3 clears the selection, and text that is no number counts as 0.
                const int value = IntOr(setting.Value, 0);
                combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
                return;
            }
        };
        // The first setting belongs to the data the program sends, the second to the data it
        // receives. WriteCodePageClick uses the same pairing, and the two must stay alike.
        apply(FirstCodePageParam(), SendCodePageCombo);
        apply(SecondCodePageParam(), RecvCodePageCombo);
        FLinkChanged = true;
    });
}

// Sends the chosen code pages to the connected printer. The connection string and the change mark
// are not touched, and the command itself is built with the session's present output code page,
// not the one just chosen.
void TCommunicationConfigFrame::WriteCodePageClick()
{
    TDeviceSession& session = App::Session::Session();
    if (!session.IsOpen()) {
        TDialog::ShowInfo(QStringLiteral("Brak połączenia z drukarką — najpierw połącz, aby zapisać strony kodowe."));
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(WriteCodePageButton, [this, &session] {
        using namespace Protocol::Commands::PrinterSettings;
        // A combo without selection stands for Mazovia, as in the string.
        const QList<TPrinterSetting> settings {
            { FirstCodePageParam(), QString::number(qMax(0, SendCodePageCombo->currentIndex())) },
            { SecondCodePageParam(), QString::number(qMax(0, RecvCodePageCombo->currentIndex())) },
        };
        session.ExecuteChecked(BuildWriteSettingsCommand(settings, session.OutputCodePage()));
    });
}

// The current folder goes into the dialog and the chosen one comes back in the same variable; on
// cancel the field keeps its text.
void TCommunicationConfigFrame::BrowseLogFolderClick()
{
    QString folder = LogFolderEdit->text().trimmed();
    if (TDialog::GetFolderName(QStringLiteral("Wskaż folder na pliki logu"), folder))
        LogFolderEdit->setText(folder);
}

// Resizing while controls are being created or loaded is skipped: in the constructor the pointers
// may not be set yet, and it does the layout itself at the end.
void TCommunicationConfigFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!FLoading)
        LayoutControls();
}

// Places the controls by hand, from scaled design sizes and the present width. The order follows
// the dependencies: the common button width gives lastLeft, the right-hand column, the labels give
// fieldLeft, and the fields fill what is left between them. Hidden rows are placed too, so a
// change of type or role needs no new layout.
void TCommunicationConfigFrame::LayoutControls()
{
    const auto s = [this](int pixels) { return UI::Modal::Scaled(*this, pixels); };
    const int m8 = s(8);
    const int m12 = s(12);
    const int m24 = s(24);
    const int rowHeight = s(RowHeight);

    // The buttons are as wide as their widest text (a translation, say)
    // needs, and the log buttons spread over the width; the frame is never
    // narrower than the four of them side by side.
    int logWidth = s(SideButtonWidth);
    int logHeight = s(LogButtonHeight);
    for (const QAbstractButton* button :
        std::initializer_list<const QAbstractButton*> { ShowLogButton, SendLogButton, ClearLogButton,
            DeleteOldLogsButton, CopySettingsButton, DetectButton, ReadCodePageButton, WriteCodePageButton })
        logWidth = qMax(logWidth, button->sizeHint().width());
    for (const QAbstractButton* button : std::initializer_list<const QAbstractButton*> {
             ShowLogButton, SendLogButton, ClearLogButton, DeleteOldLogsButton })
        logHeight = qMax(logHeight, button->sizeHint().height());
    const int logTop = s(376);
    const int firstLeft = m8;
    // At scale 1 with a width of 600 and buttons of 120 this gives 600 - 8 - 120 = 472 and a span
    // of 464, so the four buttons start at 8, 162, 317 and 472. In a frame too narrow for that,
    // the span becomes 0 instead of negative.
    const int lastLeft = qMax(firstLeft, width() - m8 - logWidth);
    const int span = lastLeft - firstLeft;
    ShowLogButton->setGeometry(firstLeft, logTop, logWidth, logHeight);
    SendLogButton->setGeometry(firstLeft + span / 3, logTop, logWidth, logHeight);
    ClearLogButton->setGeometry(firstLeft + 2 * span / 3, logTop, logWidth, logHeight);
    DeleteOldLogsButton->setGeometry(lastLeft, logTop, logWidth, logHeight);

    // The side buttons stand in the last log button's column.
    int sideHeight = s(SideButtonHeight);
    // The cap of 84 keeps the stacked buttons apart: the copy button starts at 12, and 12 + 84 =
    // 96 is where the detect button starts.
    for (const QAbstractButton* button : std::initializer_list<const QAbstractButton*> {
             CopySettingsButton, DetectButton, ReadCodePageButton, WriteCodePageButton })
        sideHeight = qMin(s(84), qMax(sideHeight, button->sizeHint().height()));
    CopySettingsButton->setGeometry(lastLeft, s(12), logWidth, sideHeight);
    DetectButton->setGeometry(lastLeft, s(96), logWidth, sideHeight);
    WriteCodePageButton->setGeometry(lastLeft, s(220), logWidth, sideHeight);
    // One button width and a gap of 12 to the left of the write button; codePageWidth below
    // reserves this room.
    ReadCodePageButton->setGeometry(lastLeft - m12 - logWidth, s(220), logWidth, sideHeight);

    // Labels keep their whole text: a longer one (a translation, say)
    // moves the fields to the right.
    int labelWidth = s(LabelWidth);
    // Labels of the hidden rows are measured too, so the fields do not jump sideways when the type
    // or role changes.
    for (const QLabel* label : { ConnectionTypeLabel, PortLabel, SpeedLabel, FlowControlLabel, ReadTimeoutLabel,
             WriteTimeoutLabel, RS232DetectTimeoutLabel, RoleLabel, HostLabel, AllowedPeerLabel, TCPPortLabel,
             ConnTimeoutLabel, TCPTimeoutLabel, TCPDetectTimeoutLabel, SendCodePageLabel, RecvCodePageLabel })
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    // The last term is the fixed gap of 8, so labels that fit in 200 put the fields at 216, and
    // wider ones push them right by the excess.
    const int fieldLeft = s(LabelLeft) + labelWidth + s(FieldLeft - LabelLeft - LabelWidth);
    // Room for the code page fields beside two button columns, for the
    // operating mode's longest item beside the side buttons, and for the
    // four log buttons side by side.
    setMinimumWidth(std::max({ 4 * logWidth + 3 * s(4) + 2 * m8, fieldLeft + s(100) + 2 * m12 + 2 * logWidth + m8,
        fieldLeft + RoleCombo->sizeHint().width() + m24 + logWidth + m8 }));
    // With lastLeft 472 and fieldLeft 216 this is 472 - 24 - 216 = 232; the floor of 100 keeps a
    // field usable and its width positive.
    const int fieldWidth = qMax(s(100), lastLeft - m24 - fieldLeft);
    const auto row = [&](QLabel* label, QWidget* field, int top, int width) {
        label->setGeometry(s(LabelLeft), s(top), labelWidth, rowHeight);
        field->setGeometry(fieldLeft, s(top), width, rowHeight);
    };
    row(ConnectionTypeLabel, ConnectionTypeCombo, 12, qMax(s(100), lastLeft - m24 - fieldLeft));
    row(PortLabel, PortCombo, 46, fieldWidth);
    row(SpeedLabel, SpeedCombo, 74, fieldWidth);
    row(FlowControlLabel, FlowControlCombo, 102, fieldWidth);
    row(ReadTimeoutLabel, ReadTimeoutEdit, 130, fieldWidth);
    row(WriteTimeoutLabel, WriteTimeoutEdit, 158, fieldWidth);
    row(RS232DetectTimeoutLabel, RS232DetectTimeoutEdit, 186, fieldWidth);
    // The TCP/IP rows start again at 46, over the serial ones; UpdateVisibleSet decides which set
    // is seen.
    row(RoleLabel, RoleCombo, 46, fieldWidth);
    row(HostLabel, FHost, 74, fieldWidth);
    // The host field is a frame of its own, so its octets have to be spread over the new width
    // separately.
    FHost->LayoutAcross(fieldWidth);
    row(AllowedPeerLabel, AllowedPeerEdit, 74, fieldWidth);
    row(TCPPortLabel, TCPPortEdit, 102, fieldWidth);
    row(ConnTimeoutLabel, ConnTimeoutEdit, 130, fieldWidth);
    row(TCPTimeoutLabel, TCPTimeoutEdit, 158, fieldWidth);
    row(TCPDetectTimeoutLabel, TCPDetectTimeoutEdit, 186, fieldWidth);
    // The code pages leave room for the read button on their right.
    const int codePageWidth = qMax(s(100), lastLeft - m12 - logWidth - m12 - fieldLeft);
    row(SendCodePageLabel, SendCodePageCombo, 226, codePageWidth);
    row(RecvCodePageLabel, RecvCodePageCombo, 254, codePageWidth);

    LogEnabledCheck->setGeometry(m8, s(294), width() - 2 * m8, rowHeight);
    const int browseWidth = s(32);
    // Lines the right edge up with the button column: 472 + 120 - 32 = 560.
    const int browseLeft = lastLeft + logWidth - browseWidth;
    // In the folder's row, below the check box, its picture within its frame.
    LogFolderBrowseButton->setGeometry(browseLeft, s(318), browseWidth, rowHeight);
    const QStyle* style = LogFolderBrowseButton->style();
    // The style's margin and both frame edges are taken off the row height, so the picture is not
    // cut by the button's border.
    const int picture = rowHeight - style->pixelMetric(QStyle::PM_ButtonMargin)
        - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    LogFolderBrowseButton->setIconSize(QSize(picture, picture));
    // Indented by 16 under its check box and ending 4 before the browse button.
    LogFolderEdit->setGeometry(m8 + s(16), s(318), qMax(s(100), browseLeft - s(4) - m8 - s(16)), rowHeight);
    // The check box gives way first when space is short: 140 is held back at the right for the
    // length field, its unit and the gaps.
    const int truncateWidth = qMin(TruncateCheck->sizeHint().width(), qMax(s(100), width() - m8 - s(140)));
    TruncateCheck->setGeometry(m8, s(348), truncateWidth, rowHeight);
    MaxLenEdit->setGeometry(m8 + truncateWidth + s(6), s(348), s(80), rowHeight);
    // Reads the geometry just given to the length field, so it has to follow that line.
    MaxLenUnitLabel->setGeometry(MaxLenEdit->geometry().right() + s(6), s(348), s(20), rowHeight);
    ShowLogExceptionCheck->setGeometry(m8, s(446), width() - 2 * m8, rowHeight);
    UI::LabelFit::FitLabels(this);
}
