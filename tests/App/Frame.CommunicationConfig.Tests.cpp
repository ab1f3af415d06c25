/*
 * Drives the communication settings frame through its widgets and checks what comes out: the
 * connection string, the validation message and control, and the stored settings. Most tests
 * follow one path: load a string or take the defaults, change widgets as a user would, then
 * compare ConfigString() with text built by SerialText or TcpText. The fixture gives each test a
 * new frame with two known ports, and undoes the settings, session and detection hooks that the
 * tests share as global state. Tests that need a link or a detection run talk to a printer
 * emulator, with modal dialogs answered from a queue that must match the order in which they open.
 */
#include "Frame.CommunicationConfig.h"

#include "App.Session.h"
#include "AppTestSupport.h"
#include "Common.Dialogs.MessageBox.h"
#include "Communication.Config.Utils.h"
#include "Configuration.h"
#include "Detect.Form.h"
#include "Detect.NetParams.h"
#include "Device.Session.h"
#include "Frame.IPAddress.h"
#include "ModalAnswerer.h"
#include "PrinterEmulatorFixture.h"
#include "PrinterModel.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Communication::Config::Utils;
using namespace Qt::Literals::StringLiterals;

namespace {

// Pins the arguments these tests don't vary, so a mismatch points to one of the parameters. The
// text comes from MakeSerialConfigString and not from a literal, so a change of format there
// changes the expectations too.
QString SerialText(const QString& port, int speed, const QString& flow, int read, int write, int detect,
    const QString& input = "Mazovia", const QString& output = "Mazovia")
{
    return MakeSerialConfigString(port, 8, speed, "N", 1, flow, read, write, detect, 0, "", 0, 0, "", 0, input, output);
}

// Has no parameter for the allowed peer; a test that needs one calls MakeTCPIPConfigString itself.
// Note that listen comes before the code pages here but after them in the call.
QString TcpText(const QString& host, int port, int connect, int timeout, int detect, bool listen,
    const QString& input = "Mazovia", const QString& output = "Mazovia")
{
    return MakeTCPIPConfigString(
        "TCP/IP", host, port, connect, timeout, detect, 0, "", 0, 0, "", 0, input, output, listen);
}

// A frame with a known list of serial ports.
// Lets the detection window finish its scan and takes the printer it offers.
TModalAnswerer::TAnswer AcceptDetected()
{
    // The cast is unchecked, so this answer must be queued exactly where the detection window is
    // the next dialog to open.
    return [](QDialog& dialog) {
        auto& form = static_cast<TDetectForm&>(dialog);
        form.show();
        // Clicking OK before the scan ends could find no printer to accept. EXPECT is used because
        // ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(AppTest::WaitUntilScanned(form));
        form.OKButton()->click();
        return form.result();
    };
}

// Adds a frame to the emulator fixture. The frame is used on its own, without the settings dialog
// around it, so tests call the load, save and validate steps themselves.
class FrameTest : public PrinterEmulatorTest
{
protected:
    void SetUp() override
    {
        // The base goes first, and the settings are cleared before the frame is built so that it
        // can't pick up values from an earlier test. SetPorts then replaces whatever the machine's
        // own port list would have been.
        PrinterEmulatorTest::SetUp();
        AppTest::ResetSettings();
        Frame = std::make_unique<TCommunicationConfigFrame>();
        SetPorts(*Frame, { "ttyS0", "ttyUSB0" });
    }
    void TearDown() override
    {
        // The frame goes before the session it can talk through, and the session is closed before
        // the base fixture is torn down.
        Frame.reset();
        if (App::Session::SessionExists())
            App::Session::Session().Close();
        // These hooks are globals. A test may have put in lambdas that refer to its own locals,
        // which are gone by now, so leaving them in place would break a later detection.
        Detect::Form::SerialScanFactory = App::Detector::SystemSerialScan;
        Detect::Form::NetworkScanFactory = App::Detector::SystemNetworkScan;
        Frame::CommunicationConfig::SubnetTemplateHook = App::Detector::LocalSubnetTemplate;
        AppTest::ResetSettings();
        PrinterEmulatorTest::TearDown();
    }

    // Static and given the frame, so that tests can prepare additional frames as well. Selecting
    // index 0 makes the first name the current port, which is where "ttyS0" in the default string
    // comes from.
    static void SetPorts(TCommunicationConfigFrame& frame, const QStringList& ports)
    {
        frame.PortCombo->clear();
        frame.PortCombo->addItems(ports);
        frame.PortCombo->setCurrentIndex(0);
    }

    // The user picks an item of a list combo.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        // setCurrentIndex alone doesn't emit activated, which Qt keeps for a choice made by the
        // user, so it is sent by hand. It goes out even when the index was already current.
        Q_EMIT combo->activated(index);
    }

    // The user types over an edit's text.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // The selection makes the first key replace the old text. Key clicks raise textEdited,
        // which setText doesn't, so the frame sees this as an edit by the user.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Held by pointer so that TearDown can destroy it at a chosen moment, before the session and
    // hooks are reset.
    std::unique_ptr<TCommunicationConfigFrame> Frame;
};

} // namespace

TEST_F(FrameTest, StartsAsASerialLinkWithTheDefaults)
{
    EXPECT_TRUE(Frame->IsSerialShown());
    EXPECT_EQ(Frame->ConfigString(), SerialText("ttyS0", 115200, "N", 1000, 1000, 500));
    Choose(Frame->ConnectionTypeCombo, 1);
    // These are the defaults of an untouched frame. Loading an empty string gives others: port
    // 5000 and timeouts of 1000, as the next test's table shows.
    EXPECT_EQ(Frame->ConfigString(), TcpText(App::Session::DefaultHost, 6001, 2000, 2000, 500, false));
    EXPECT_EQ(Frame->MaxLenEdit->text(), "1024");
}

TEST_F(FrameTest, WritesTheConnectionStringsExactly)
{
    // One frame takes all the rows in turn, so a row also shows that nothing is left over from the
    // one before. The windows-1250 row names no flow control and must give "N", although the row
    // above it loaded "H".
    struct TCase
    {
        QString Loaded;
        QString Written;
    } cases[] = {
        { SerialText("ttyUSB0", 9600, "X", 300, 400, 50, "Windows 1250", "CP852"),
            SerialText("ttyUSB0", 9600, "X", 300, 400, 50, "Windows 1250", "CP852") },
        { SerialText("ttyS0", 57600, "H", 1000, 1000, 500, "ISO 8859-2", "Mazovia"),
            SerialText("ttyS0", 57600, "H", 1000, 1000, 500, "ISO 8859-2", "Mazovia") },
        // Words the code-page readers understand loosely come back in their
        // proper spelling.
        { "PortName=ttyUSB0;Speed=19200;InputCodePage=windows-1250;OutputCodePage=cp 852;",
            SerialText("ttyUSB0", 19200, "N", 1000, 1000, 500, "Windows 1250", "CP852") },
        // A port the list lacks is kept; an unknown speed gives 115200.
        { "PortName=COM9;Speed=250000;", SerialText("COM9", 115200, "N", 1000, 1000, 500) },
        // A broken stored number shows its default.
        { "PortName=ttyS0;ReadTimeout=abc;WriteTimeout=300;", SerialText("ttyS0", 115200, "N", 1000, 300, 500) },
        { TcpText("10.1.2.3", 6002, 700, 800, 900, false), TcpText("10.1.2.3", 6002, 700, 800, 900, false) },
        { TcpText("10.1.2.3", 9100, 700, 800, 900, true, "CP852", "ISO 8859-2"),
            TcpText("10.1.2.3", 9100, 700, 800, 900, true, "CP852", "ISO 8859-2") },
        // The readers' defaults for a string without a port name.
        { "", TcpText("127.0.0.1", 5000, 1000, 1000, 500, false) },
        { "Port=x;Host=1.2.3.4;", TcpText("1.2.3.4", 6001, 1000, 1000, 500, false) },
    };
    for (const TCase& c : cases) {
        Frame->SetConfigString(c.Loaded);
        EXPECT_EQ(Frame->ConfigString(), c.Written) << c.Loaded.toStdString();
    }
}

// The settings dialog loads the frame again from what its OK stored: a
// port the system does not list (a pseudo-terminal) stays the link's port.
TEST_F(FrameTest, ATypedPortOutsideTheListIsKeptWhenLoadedAgain)
{
    // Changes the edit text but not the list, which still holds the two ports from SetPorts.
    Frame->PortCombo->setEditText("/dev/pts/3");
    QString stored = Frame->ConfigString();
    EXPECT_EQ(stored, SerialText("/dev/pts/3", 115200, "N", 1000, 1000, 500));
    // The second round loads what the first round's frame wrote, so a port lost on either loading
    // or writing would show up.
    for (int round = 0; round < 2; ++round) {
        TCommunicationConfigFrame frame;
        SetPorts(frame, { "ttyS0", "ttyUSB0" });
        frame.SetConfigString(stored);
        EXPECT_EQ(frame.PortCombo->currentText(), "/dev/pts/3") << round;
        // The two listed ports plus the added one make 3, and the new item comes last, at index 2.
        EXPECT_EQ(frame.PortCombo->count(), 3) << "added to the list once";
        EXPECT_EQ(frame.PortCombo->currentIndex(), 2);
        // Loading the same string again must find the item added a moment ago instead of appending
        // another.
        frame.SetConfigString(stored);
        EXPECT_EQ(frame.PortCombo->count(), 3) << "not added twice";
        stored = frame.ConfigString();
        EXPECT_EQ(stored, SerialText("/dev/pts/3", 115200, "N", 1000, 1000, 500)) << round;
    }
}

// ConfigString() gives a usable string even for input that Validate would reject: each unreadable
// number becomes its default. Spaces around a number are dropped, so " 250 " is written as 250.
TEST_F(FrameTest, FieldsThatAreNotNumbersFallBackInTheString)
{
    Frame->SpeedCombo->setEditText("abc");
    Frame->ReadTimeoutEdit->clear();
    Frame->WriteTimeoutEdit->setText(" 250 ");
    Frame->RS232DetectTimeoutEdit->clear();
    Frame->PortCombo->setEditText("ttyACM7");
    // No selection at all; the expected string has Mazovia in its place.
    Frame->SendCodePageCombo->setCurrentIndex(-1);
    EXPECT_EQ(Frame->ConfigString(), SerialText("ttyACM7", 115200, "N", 1000, 250, 500));

    // The loaded numbers are all 1, so the 6001, 2000, 2000 and 500 expected below can only be
    // fallbacks and not remnants of the load.
    Frame->SetConfigString(TcpText("10.0.0.1", 1, 1, 1, 1, false));
    Frame->TCPPortEdit->clear();
    Frame->ConnTimeoutEdit->clear();
    Frame->TCPTimeoutEdit->clear();
    Frame->TCPDetectTimeoutEdit->clear();
    EXPECT_EQ(Frame->ConfigString(), TcpText("10.0.0.1", 6001, 2000, 2000, 500, false));

    // A typed speed outside the list is kept as typed.
    Frame->SetConfigString(SerialText("ttyS0", 9600, "N", 1000, 1000, 500));
    // Unlike a speed of 250000 that arrives in a loaded string, which turns into 115200, one typed
    // by the user passes validation and is written unchanged.
    Frame->SpeedCombo->setEditText("250000");
    QString message;
    QWidget* control = nullptr;
    EXPECT_TRUE(Frame->Validate(message, control));
    EXPECT_EQ(Frame->ConfigString(), SerialText("ttyS0", 250000, "N", 1000, 1000, 500));
}

// Each kind of link keeps its own fields while the other is shown: the serial edits survive a trip
// to TCP/IP and back, and port 6100 survives the trip the other way.
TEST_F(FrameTest, SwitchingTheLinkKindKeepsWhatWasTyped)
{
    Frame->SetConfigString(SerialText("ttyS0", 9600, "N", 1000, 1000, 500));
    Frame->PortCombo->setCurrentIndex(1);
    Frame->SpeedCombo->setEditText("38400");
    Frame->ReadTimeoutEdit->setText("777");
    Choose(Frame->ConnectionTypeCombo, 1);
    EXPECT_FALSE(Frame->IsSerialShown());
    Frame->TCPPortEdit->setText("6100");
    Choose(Frame->ConnectionTypeCombo, 0);
    EXPECT_EQ(Frame->ConfigString(), SerialText("ttyUSB0", 38400, "N", 777, 1000, 500));
    Choose(Frame->ConnectionTypeCombo, 1);
    EXPECT_EQ(Frame->TCPPortEdit->text(), "6100");

    // Opened on TCP/IP with a remembered serial string of the channel.
    Configuration::Config().WriteString(
        "Komunikacja", "PC2.PamiecRS232", SerialText("ttyUSB0", 19200, "H", 100, 200, 300));
    TCommunicationConfigFrame frame;
    SetPorts(frame, { "ttyS0", "ttyUSB0" });
    // The channel has to be set before LoadTypeMemory, because the key of the remembered string
    // begins with the channel's name.
    frame.SetChannel("PC2");
    frame.SetConfigString(TcpText("10.0.0.5", 6001, 2000, 2000, 500, false));
    frame.LoadTypeMemory();
    // The loaded link is TCP/IP, so the remembered serial string appears only once the user
    // switches the kind.
    Choose(frame.ConnectionTypeCombo, 0);
    EXPECT_EQ(frame.ConfigString(), SerialText("ttyUSB0", 19200, "H", 100, 200, 300));
}

TEST_F(FrameTest, TypeMemoryIsKeptPerChannel)
{
    Frame->SetChannel("PC2");
    Frame->SetConfigString(TcpText("10.0.0.7", 6001, 2000, 2000, 500, false));
    Frame->LoadTypeMemory();
    Choose(Frame->ConnectionTypeCombo, 0);
    Frame->PortCombo->setCurrentIndex(1);
    // One call stores both kinds, the serial link on show and the TCP/IP link that was loaded
    // earlier.
    Frame->SaveTypeMemory();
    const TConfiguration& config = Configuration::Config();
    EXPECT_EQ(
        config.ReadString("Komunikacja", "PC2.PamiecRS232", ""), SerialText("ttyUSB0", 115200, "N", 1000, 1000, 500));
    EXPECT_EQ(
        config.ReadString("Komunikacja", "PC2.PamiecTCPIP", ""), TcpText("10.0.0.7", 6001, 2000, 2000, 500, false));
    // The default "none" comes back because saving for PC2 must leave the key of PC unwritten.
    EXPECT_EQ(config.ReadString("Komunikacja", "PC.PamiecRS232", "none"), "none");
}

TEST_F(FrameTest, ServerRoleHidesTheHost)
{
    // isVisible() is false for every child of a window that isn't shown, so without this the
    // positive checks below would fail.
    Frame->show();
    Frame->SetConfigString(TcpText("1.2.3.4", 6001, 2000, 2000, 500, false));
    EXPECT_TRUE(Frame->FHost->isVisible());
    EXPECT_TRUE(Frame->RoleCombo->isVisible());
    EXPECT_FALSE(Frame->PortCombo->isVisible());
    EXPECT_EQ(Frame->TCPPortLabel->text(), "Port");
    Choose(Frame->RoleCombo, 1);
    EXPECT_FALSE(Frame->FHost->isVisible());
    EXPECT_FALSE(Frame->HostLabel->isVisible());
    EXPECT_TRUE(Frame->TCPPortEdit->isVisible());
    EXPECT_EQ(Frame->TCPPortLabel->text(), "Port nasłuchu");
    // Not validated while hidden.
    Frame->FHost->SetAddress("");
    QString message;
    QWidget* control = nullptr;
    EXPECT_TRUE(Frame->Validate(message, control)) << message.toStdString();
    Choose(Frame->ConnectionTypeCombo, 0);
    EXPECT_TRUE(Frame->PortCombo->isVisible());
    EXPECT_FALSE(Frame->RoleCombo->isVisible());
    EXPECT_FALSE(Frame->TCPPortEdit->isVisible());
}

// A listening link may name the one printer address it accepts: the field
// is there in the server role only, and the string carries it only when set.
TEST_F(FrameTest, TheAllowedPeerOfAListeningLink)
{
    Frame->show();
    // Built directly because TcpText can't express the peer.
    const QString guarded = MakeTCPIPConfigString(
        "TCP/IP", "1.2.3.4", 6001, 2000, 2000, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", true, "10.0.0.7");
    Frame->SetConfigString(guarded);
    EXPECT_TRUE(Frame->AllowedPeerEdit->isVisible());
    EXPECT_TRUE(Frame->AllowedPeerLabel->isVisible());
    EXPECT_EQ(Frame->AllowedPeerEdit->text(), "10.0.0.7");
    EXPECT_EQ(Frame->ConfigString(), guarded);
    Frame->AllowedPeerEdit->clear();
    // With the edit empty the string must equal one built without a peer, so no empty AllowedPeer
    // entry may remain.
    EXPECT_EQ(Frame->ConfigString(), TcpText("1.2.3.4", 6001, 2000, 2000, 500, true));
    Frame->AllowedPeerEdit->setText(" 10.0.0.8 ");
    // The spaces typed around the address are trimmed, and the entry comes last, right after
    // Listen.
    EXPECT_TRUE(Frame->ConfigString().endsWith("Listen=1;AllowedPeer=10.0.0.8;"));
    Choose(Frame->RoleCombo, 0);
    EXPECT_FALSE(Frame->AllowedPeerEdit->isVisible());
    // Back in the client role, the string no longer carries the peer.
    EXPECT_EQ(Frame->ConfigString(), TcpText("1.2.3.4", 6001, 2000, 2000, 500, false));
}

// Each row breaks one field of an otherwise valid frame and expects both the message and the
// widget to be focused. Several values sit just past a limit: 2147483648 is one more than a 32-bit
// int can hold, and 65536 is one above the highest port.
TEST_F(FrameTest, ValidationNamesTheFirstBadField)
{
    // The link the frame is switched to before the field is broken.
    enum TLink
    {
        Serial,
        Client,
        Server
    };
    struct TCase
    {
        TLink Link;
        // A function and not a value, since the frame it works on is built only inside the loop.
        // Control below is one for the same reason: the expected pointer must belong to that very
        // frame.
        std::function<void(TCommunicationConfigFrame&)> Break;
        const char* Message;
        std::function<QWidget*(TCommunicationConfigFrame&)> Control;
    } cases[] = {
        { Serial, [](auto& f) { f.PortCombo->setEditText("  "); }, "Wybierz port szeregowy (pole „Port\").",
            [](auto& f) -> QWidget* { return f.PortCombo; } },
        { Serial, [](auto& f) { f.SpeedCombo->setEditText("0"); }, "Prędkość [bit/s] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.SpeedCombo; } },
        { Serial, [](auto& f) { f.SpeedCombo->setEditText("2147483648"); },
            "Prędkość [bit/s] musi być dodatnią liczbą.", [](auto& f) -> QWidget* { return f.SpeedCombo; } },
        { Serial, [](auto& f) { f.ReadTimeoutEdit->clear(); }, "Timeout odczytu [ms] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.ReadTimeoutEdit; } },
        { Serial, [](auto& f) { f.WriteTimeoutEdit->setText("0"); }, "Timeout zapisu [ms] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.WriteTimeoutEdit; } },
        { Serial, [](auto& f) { f.RS232DetectTimeoutEdit->clear(); },
            "Timeout wykrywania [ms] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.RS232DetectTimeoutEdit; } },
        { Client, [](auto& f) { f.FHost->Octet(2)->clear(); },
            "Podaj poprawny adres IP w polu „Host\" (cztery oktety 0..255).",
            [](auto& f) -> QWidget* { return f.FHost->Octet(2); } },
        { Client, [](auto& f) { f.TCPPortEdit->setText("65536"); }, "Port musi być liczbą z zakresu 1..65535.",
            [](auto& f) -> QWidget* { return f.TCPPortEdit; } },
        { Server, [](auto& f) { f.TCPPortEdit->setText("0"); }, "Port musi być liczbą z zakresu 1..65535.",
            [](auto& f) -> QWidget* { return f.TCPPortEdit; } },
        { Server, [](auto& f) { f.AllowedPeerEdit->setText("10.0.0"); },
            "Podaj poprawny adres IP w polu „Dozwolony adres drukarki\" (cztery oktety 0..255) albo zostaw je puste.",
            [](auto& f) -> QWidget* { return f.AllowedPeerEdit; } },
        { Client, [](auto& f) { f.ConnTimeoutEdit->clear(); }, "Timeout łączenia [ms] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.ConnTimeoutEdit; } },
        { Client, [](auto& f) { f.TCPTimeoutEdit->setText("0"); }, "Timeout musi być dodatnią liczbą [ms].",
            [](auto& f) -> QWidget* { return f.TCPTimeoutEdit; } },
        { Client, [](auto& f) { f.TCPDetectTimeoutEdit->clear(); }, "Timeout wykrywania [ms] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.TCPDetectTimeoutEdit; } },
        { Serial,
            [](auto& f) {
                // The length is checked only while truncation is on, so the box has to be ticked
                // for the 0 to count.
                f.TruncateCheck->setChecked(true);
                f.MaxLenEdit->setText("0");
            },
            "Wielkość pakietu do skracania [b] musi być dodatnią liczbą.",
            [](auto& f) -> QWidget* { return f.MaxLenEdit; } },
        { Serial,
            [](auto& f) {
                f.LogEnabledCheck->setChecked(true);
                // Blanks alone count as no folder.
                f.LogFolderEdit->setText("  ");
            },
            "Podaj folder na pliki logu (lub wyłącz logowanie).", [](auto& f) -> QWidget* { return f.LogFolderEdit; } },
    };
    for (const TCase& c : cases) {
        TCommunicationConfigFrame frame;
        SetPorts(frame, { "ttyS0" });
        // Gives the frame a log folder, so that the starting state has no fault of its own.
        frame.LogFolderEdit->setText("/tmp");
        QString message;
        QWidget* control = nullptr;
        // Proves that the frame is valid before anything is broken; otherwise the later failure
        // could come from another field.
        ASSERT_TRUE(frame.Validate(message, control));
        EXPECT_TRUE(message.isEmpty());
        EXPECT_EQ(control, nullptr);
        // A new frame already starts as a serial link, so only the other two kinds need a string
        // loaded. This has to happen before Break, since loading would overwrite the broken field.
        if (c.Link != Serial)
            frame.SetConfigString(TcpText("1.2.3.4", 6001, 2000, 2000, 500, c.Link == Server));
        c.Break(frame);
        EXPECT_FALSE(frame.Validate(message, control));
        EXPECT_EQ(message, QString::fromUtf8(c.Message));
        // Compares pointers, so the control must be the exact one: for the host it is the cleared
        // octet and not the whole address field.
        EXPECT_EQ(control, c.Control(frame)) << c.Message;
    }

    // Logging off: the folder may be empty; truncation off: any length.
    TCommunicationConfigFrame frame;
    SetPorts(frame, { "ttyS0" });
    frame.LogEnabledCheck->setChecked(false);
    frame.LogFolderEdit->clear();
    frame.TruncateCheck->setChecked(false);
    frame.MaxLenEdit->clear();
    QString message;
    QWidget* control = nullptr;
    EXPECT_TRUE(frame.Validate(message, control));
}

TEST_F(FrameTest, NumberEditsTakeDigitsOnly)
{
    Frame->SetConfigString(TcpText("1.2.3.4", 6001, 2000, 2000, 500, false));
    for (QLineEdit* edit :
        { Frame->TCPPortEdit, Frame->ConnTimeoutEdit, Frame->TCPTimeoutEdit, Frame->TCPDetectTimeoutEdit,
            Frame->ReadTimeoutEdit, Frame->WriteTimeoutEdit, Frame->RS232DetectTimeoutEdit, Frame->MaxLenEdit }) {
        // Starts from empty, so the result holds nothing but the typed digits.
        edit->clear();
        // Real key events are needed, because setText is not held back by a validator. Of "-1a2 3"
        // the minus, the letter and the space are refused while the digits around them still get
        // in.
        QTest::keyClicks(edit, "-1a2 3");
        EXPECT_EQ(edit->text(), "123");
    }
}

TEST_F(FrameTest, LoggingSettingsGoToTheChannelsSection)
{
    TConfiguration& config = Configuration::Config();
    // The general section sets truncation and the length 77, the channel's section sets the rest.
    // PC2 must show both, which proves that a value missing from its own section is taken from the
    // general one.
    config.WriteString("Logowanie", "SkracajPakiety", "1");
    config.WriteString("Logowanie", "MaksDlugoscPakietu", "77");
    config.WriteString("Logowanie.PC2", "Wlaczone", "0");
    config.WriteString("Logowanie.PC2", "Folder", "/var/tmp/pelmar");

    Frame->SetChannel("PC2");
    Frame->LoadLogging();
    EXPECT_FALSE(Frame->LogEnabledCheck->isChecked());
    EXPECT_TRUE(Frame->TruncateCheck->isChecked());
    // Set in neither section, so this is the default.
    EXPECT_FALSE(Frame->ShowLogExceptionCheck->isChecked());
    EXPECT_EQ(Frame->MaxLenEdit->text(), "77");
    EXPECT_EQ(Frame->LogFolderEdit->text(), "/var/tmp/pelmar");

    // No SetChannel call here: this frame must not see the values of PC2, so logging is on and the
    // folder is the default one.
    TCommunicationConfigFrame pc;
    pc.LoadLogging();
    EXPECT_TRUE(pc.LogEnabledCheck->isChecked());
    EXPECT_EQ(pc.LogFolderEdit->text(), App::Session::DefaultLogFolder());

    Frame->LogEnabledCheck->setChecked(true);
    Frame->ShowLogExceptionCheck->setChecked(true);
    // Not a number, so 1024 is stored, as the check through MaxPacketLength shows. The folder on
    // the next line is stored without its surrounding blanks.
    Frame->MaxLenEdit->setText("x");
    Frame->LogFolderEdit->setText("  /srv/logi  ");
    Frame->SaveLogging();
    EXPECT_TRUE(App::Session::LogEnabled("PC2"));
    EXPECT_TRUE(App::Session::ShowLogOnException("PC2"));
    EXPECT_EQ(App::Session::MaxPacketLength("PC2"), 1024);
    EXPECT_EQ(App::Session::LogFolderSetting("PC2"), "/srv/logi");
    // Saving for PC2 must not create a folder entry in the section of PC.
    EXPECT_EQ(config.ReadString("Logowanie.PC", "Folder", "none"), "none");
}

TEST_F(FrameTest, AssignFromCopiesTheLinkAndTheLogging)
{
    TCommunicationConfigFrame other;
    other.SetConfigString(TcpText("10.9.8.7", 6002, 1500, 1600, 1700, false, "CP852", "Windows 1250"));
    other.LogEnabledCheck->setChecked(false);
    other.TruncateCheck->setChecked(true);
    other.ShowLogExceptionCheck->setChecked(true);
    other.MaxLenEdit->setText("99");
    other.LogFolderEdit->setText("/x");

    // Puts the target in the unconfigured state, so that the last check can show that copying ends
    // it.
    Frame->SetConfigString("");
    ASSERT_TRUE(Frame->IsUnconfigured());
    // The button only calls this handler, passing its own frame as the sender; choosing the source
    // is up to the owner. The lambda refers to a local frame, so it is valid only within this
    // test.
    Frame->OnCopySettings = [&](TCommunicationConfigFrame* sender) { sender->AssignFrom(other); };
    Frame->CopySettingsButton->click();
    EXPECT_EQ(Frame->ConfigString(), other.ConfigString());
    EXPECT_FALSE(Frame->LogEnabledCheck->isChecked());
    EXPECT_TRUE(Frame->TruncateCheck->isChecked());
    EXPECT_TRUE(Frame->ShowLogExceptionCheck->isChecked());
    EXPECT_EQ(Frame->MaxLenEdit->text(), "99");
    EXPECT_EQ(Frame->LogFolderEdit->text(), "/x");
    EXPECT_FALSE(Frame->IsUnconfigured());
}

TEST_F(FrameTest, AnEmptyChannelStaysUnconfiguredUntilTheUserChangesItsLink)
{
    // The changes go through click, Choose and Type because the frame has to notice them as the
    // user's own. Only those that touch the link may end the unconfigured state; switching logging
    // must not.
    const std::vector<std::pair<const char*, std::function<void(TCommunicationConfigFrame&)>>> changes = {
        { "nothing", [](auto&) {} },
        { "logging only", [](auto& f) { f.LogEnabledCheck->click(); } },
        { "kind", [](auto& f) { Choose(f.ConnectionTypeCombo, 0); } },
        { "role", [](auto& f) { Choose(f.RoleCombo, 1); } },
        { "port", [](auto& f) { Type(f.TCPPortEdit, "6001"); } },
        { "host octet", [](auto& f) { Type(f.FHost->Octet(0), "10"); } },
        { "code page", [](auto& f) { Choose(f.SendCodePageCombo, 2); } },
    };
    for (const auto& [name, change] : changes) {
        TCommunicationConfigFrame frame;
        // After an empty string the frame shows a TCP/IP link, so choosing kind 0 is a real
        // change, and the typed 6001 replaces 5000.
        frame.SetConfigString("");
        change(frame);
        // The expectation depends on the names, so another change that should leave the channel
        // unconfigured must be named here as well.
        const bool expectUnconfigured = std::string(name) == "nothing" || std::string(name) == "logging only";
        EXPECT_EQ(frame.IsUnconfigured(), expectUnconfigured) << name;
    }
    // A frame loaded with a real link counts as configured without being touched.
    TCommunicationConfigFrame stored;
    stored.SetConfigString(TcpText("10.0.0.1", 6001, 2000, 2000, 500, false));
    EXPECT_FALSE(stored.IsUnconfigured());
}

TEST_F(FrameTest, CodePagesAreReadAndWrittenOverTheMainLinkWithTheChannelsParameters)
{
    TPrinterModel model;
    // PC keeps its code pages in parameters 91 and 92, PC2 in 93 and 94. The 7 given for 94 is
    // outside the combo's list on purpose.
    model.Answer("^c91/92/", "0;1^c91\r1\r92\r3\r", true);
    model.Answer("^c93/94/", "0;1^c93\r2\r94\r7\r", true);
    Printer.SetResponder(model.Responder());
    const quint16 port = Printer.Listen();
    TDeviceSession& session = App::Session::Session();
    session.Open(EmulatorConfig::Client(port, 500));
    ASSERT_TRUE(session.IsOpen());

    // For PC the values 1 and 3 select those indexes and are written back unchanged. For PC2 the 7
    // leaves the receive combo at -1, and writing then sends 0 for parameter 94. The channel "pc2"
    // in lower case must still select PC2's parameters.
    struct TCase
    {
        const char* Channel;
        QByteArray Read;
        int Send;
        int Recv;
        QByteArray Write;
    } cases[] = {
        { "PC", "0;1^c91/92/", 1, 3, "2^c91\r1\r92\r3\r" },
        // A value outside the list leaves no selection, written as Mazovia.
        { "pc2", "0;1^c93/94/", 2, -1, "2^c93\r2\r94\r0\r" },
    };
    for (const TCase& c : cases) {
        TCommunicationConfigFrame frame;
        frame.SetChannel(c.Channel);
        // The emulator's list keeps growing, so its size before the click is the index of the
        // first request that the click causes.
        const size_t before = Printer.Requests().size();
        frame.ReadCodePageButton->click();
        // Stops the test before at() would reach past the end of the list.
        ASSERT_GT(Printer.Requests().size(), before);
        EXPECT_EQ(Printer.Requests().at(before).Payload, c.Read);
        EXPECT_EQ(frame.SendCodePageCombo->currentIndex(), c.Send) << c.Channel;
        EXPECT_EQ(frame.RecvCodePageCombo->currentIndex(), c.Recv) << c.Channel;
        EXPECT_TRUE(frame.ReadCodePageButton->isEnabled());

        const size_t beforeWrite = Printer.Requests().size();
        frame.WriteCodePageButton->click();
        // The write is checked straight from the emulator's list, so the test first waits until
        // the packet has arrived there.
        ASSERT_TRUE(Printer.WaitForRequests(beforeWrite + 1));
        EXPECT_EQ(Printer.Requests().at(beforeWrite).Payload, c.Write) << c.Channel;
    }
}

TEST_F(FrameTest, CodePageButtonsWithoutALinkSaySo)
{
    // The test rests on a closed session, so one left open by an earlier test stops it here.
    ASSERT_FALSE(App::Session::Session().IsOpen());
    TModalAnswerer answerer;
    const auto confirm = [](QDialog&) { return int(UI::Modal::mrOk); };
    // One answer for each click; both dialogs must be plain information boxes.
    answerer.Then(confirm).Then(confirm);
    Frame->ReadCodePageButton->click();
    Frame->WriteCodePageButton->click();
    EXPECT_EQ(answerer.Titles, QStringList({ "Informacja", "Informacja" }));
    // Without a link, neither button may send anything to the printer.
    EXPECT_EQ(Printer.Requests().size(), 0u);
}

TEST_F(FrameTest, SerialDetectionTakesThePortAndSpeedOfTheChosenPrinter)
{
    // Answers the DLE status request and stays silent to all others, which is enough for the probe
    // to recognise a printer.
    Printer.SetResponder([](const TEmulatorRequest& request) {
        return request.IsStatus(DLE) ? TEmulatorReply::Bytes("\x70") : TEmulatorReply::Silence();
    });
    const QString path = Printer.OpenPseudoTerminal();
    // Limits the scan to the emulator's pseudo-terminal, so the machine's real ports are left
    // alone, while the probing itself is the real one.
    Detect::Form::SerialScanFactory = [path] {
        App::Detector::TSerialScan scan;
        scan.PortNames = { path };
        scan.Probe = App::Detector::ProbeConnection;
        return scan;
    };
    // Flow control and timeouts differ from the defaults, so the final string shows that detection
    // replaces just the port and the speed: 9600 becomes 115200, while "H" and the 100s stay.
    Frame->SetConfigString(SerialText("ttyS0", 9600, "H", 100, 100, 100));
    TModalAnswerer answerer;
    answerer.Then(AcceptDetected());
    Frame->DetectButton->click();
    EXPECT_EQ(Frame->PortCombo->currentText(), path);
    // The detected path wasn't among the two listed ports, so it was added.
    EXPECT_EQ(Frame->PortCombo->count(), 3);
    EXPECT_EQ(Frame->ConfigString(), SerialText(path, 115200, "H", 100, 100, 100));
}

TEST_F(FrameTest, NetworkDetectionAsksForPortsAndTakesTheHostAndPort)
{
    Printer.SetResponder([](const TEmulatorRequest& request) {
        return request.IsStatus(DLE) ? TEmulatorReply::Bytes("\x70") : TEmulatorReply::Silence();
    });
    const int printerPort = Printer.Listen();
    Frame::CommunicationConfig::SubnetTemplateHook = [] { return u"127.0.0.%d"_s; };
    QString subnetSeen;
    // Records the subnet and passes the form's parameters on. Pinging does nothing and the host
    // list is loopback alone, so the real network plays no part; connecting and probing are real.
    Detect::Form::NetworkScanFactory = [&](const QString& subnet, const TNetDetectParams& params) {
        subnetSeen = subnet;
        App::Detector::TNetworkScan scan;
        scan.Template = subnet;
        scan.Ports = params.Ports;
        scan.ConnectTimeout = params.ConnectTimeout;
        scan.DetectTimeout = params.DetectTimeout;
        scan.Ping = [](const QString&) {};
        scan.ReadHosts = [] { return QStringList { "127.0.0.1" }; };
        scan.TryConnect = App::Detector::TryTcpConnect;
        scan.Probe = App::Detector::ProbeConnection;
        return scan;
    };
    // Y marks a ticked port and N an unticked one, so only the emulator's port is to be searched.
    Configuration::Config().WriteString("WykrywanieSieci", "Porty", u"%1Y,6002N"_s.arg(printerPort));
    Frame->SetConfigString(TcpText("10.0.0.1", 6001, 2000, 2000, 500, false));

    TModalAnswerer answerer;
    // Two dialogs open in this order, first the parameters and then the detection window; swapping
    // the answers would cast a dialog to the wrong type.
    answerer
        .Then([](QDialog& dialog) {
            auto& params = static_cast<TNetParamsForm&>(dialog);
            params.DetectButton()->click();
            return params.result();
        })
        .Then(AcceptDetected());
    Frame->DetectButton->click();
    EXPECT_EQ(subnetSeen, "127.0.0.%d");
    EXPECT_EQ(Frame->FHost->Address(), "127.0.0.1");
    EXPECT_EQ(Frame->TCPPortEdit->text(), QString::number(printerPort));
    // Detection changes the host and port but leaves the connection timeout as loaded.
    EXPECT_EQ(Frame->ConnTimeoutEdit->text(), "2000");

    // No port ticked: a warning and no search.
    Configuration::Config().WriteString("WykrywanieSieci", "Porty", "6001N");
    answerer
        .Then([](QDialog& dialog) {
            auto& params = static_cast<TNetParamsForm&>(dialog);
            params.DetectButton()->click();
            return params.result();
        })
        .Then([](QDialog&) { return int(UI::Modal::mrOk); });
    Frame->DetectButton->click();
    // Two dialogs from the first search and two from this one, parameters and warning; a detection
    // window would have raised the count or taken the last title.
    EXPECT_EQ(answerer.Titles.size(), 4);
    EXPECT_EQ(answerer.Titles.last(), "Ostrzeżenie");
}
