/*
 * Drives the printer control against two counterparts: an emulated printer at the far end of a TCP
 * or pseudo-terminal link, and a scripted device that stands behind the modelled calls. Send, Read
 * and ResetPort work on the bytes of the link. Calls such as DisplayTextEx need the link open too,
 * but the scripted device answers them and journals them. Tests that exchange anything therefore
 * open the link first, then judge the outcome by the return value, the error properties, the
 * journal or the log file. LastError reads 0 after success, 1 after a refusal, 2 without a link
 * and 3 after silence.
 */
#include "Common.Windows1250.h"
#include "Communication.h"
#include "Control.ScriptedDevice.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Device.Session.h"
#include "PrinterEmulatorFixture.h"
#include "Protocol.FrameCodec.h"
#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Opens the modelled path to tests, which call it with arguments of their
// own (a secret, say).
class TTestableControl : public TZelkFiscalPrinter
{
public:
    using TZelkFiscalPrinter::Invoke;

    TTestableControl()
        : TZelkFiscalPrinter(std::make_unique<TScriptedZelkDevice>())
    {
    }

    // The cast is unchecked. It holds because the constructor gives the base a
    // TScriptedZelkDevice; a different device there would make it undefined behaviour.
    TScriptedZelkDevice& Script() { return static_cast<TScriptedZelkDevice&>(Device()); }
};

QString TcpString(quint16 port, const QString& host = QStringLiteral("127.0.0.1"))
{
    return QStringLiteral("PortName=TCP/IP;Host=%1;Port=%2;ConnectionTimeout=1000;Timeout=1000").arg(host).arg(port);
}

class ZelkControlTest : public PrinterEmulatorTest
{
protected:
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        // The other timings keep their defaults. The change is made here so that it is in place
        // before a test opens the link.
        TDeviceSessionTimings timings;
        timings.OpenWaitMs = 500;
        FP.Session().SetTimings(timings);
    }

    void OpenTcp()
    {
        // Listen comes first and yields the port for the string, so the emulator is already
        // listening when SetActive connects.
        FP.SetPortConfigString(TcpString(Printer.Listen()));
        FP.SetActive(true);
        // SetActive reports a failed opening through Active and the error properties. A fatal
        // assertion in a helper leaves just the helper: the failure is recorded, and the calling
        // test carries on.
        ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    }

    // Logging into a folder of the test's own, then the link opened.
    void OpenTcpLogged()
    {
        ASSERT_TRUE(LogFolder.isValid());
        // Folder and switch are set before the opening, so logging is already on for the calls
        // that follow it.
        FP.SetLogFolderName(LogFolder.path());
        FP.SetLogTransmission(true);
        OpenTcp();
    }

    void OpenPty()
    {
        // The emulator creates the terminal and its name becomes PortName, which takes the control
        // down its serial path without any hardware.
        FP.SetPortConfigString(
            QStringLiteral("PortName=%1;Speed=115200;ReadTimeout=1000").arg(Printer.OpenPseudoTerminal()));
        FP.SetActive(true);
        ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    }

    QTemporaryDir LogFolder; // outlives the control that logs into it
    TTestableControl FP;
};

} // namespace

TEST_F(ZelkControlTest, ActiveReadsTrueWhileConnectedAndTakesTheTimeoutFromTheString)
{
    OpenTcp();
    // The emulator may notice the connection a little after the control does, so the peer is
    // waited for.
    EXPECT_TRUE(Printer.WaitForConnectedPeers(1));
    EXPECT_EQ(FP.LastError(), 0);
    // This is the Timeout=1000 that TcpString wrote into the configuration.
    EXPECT_EQ(FP.Timeout(), 1000);
    FP.SetActive(false);
    EXPECT_FALSE(FP.Active());
}

struct TOpenFailureCase
{
    const char* Name;
    QString Config;
    const char* Message; // a part of LastErrorMessage
};

TEST_F(ZelkControlTest, AnOpeningThatFailsReadsFalseWithLastError2)
{
    const TOpenFailureCase cases[] = {
        { "nothing listening", TcpString(EmulatorConfig::FreeTcpPort()), "" },
        { "hub", QStringLiteral("PortName=ZelkCommHub;HubChannelID=1"), "not available on Linux" },
        { "empty host", QStringLiteral("PortName=TCP/IP;Host=;Port=5002"), "no host" },
        { "COM port", QStringLiteral("PortName=COM1;ReadTimeout=100"), "" },
        { "no port configuration", QStringLiteral("garbage"), "names no port" },
        // A number that is none is refused like any other fault of the string.
        { "port not a number", QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=x"), "Port=x is not a whole" },
        { "time-out not a number", QStringLiteral("PortName=COM1;ReadTimeout=soon"), "ReadTimeout=soon" },
        { "speed too large", QStringLiteral("PortName=COM1;Speed=99999999999"), "Speed=99999999999 is out of range" },
    };
    // One control goes through all the cases, so each opening after the first also starts from a
    // failed one. The checks are non-fatal, and c.Name tells which case broke.
    for (const TOpenFailureCase& c : cases) {
        FP.SetPortConfigString(c.Config);
        EXPECT_NO_THROW(FP.SetActive(true)) << c.Name;
        EXPECT_FALSE(FP.Active()) << c.Name;
        EXPECT_EQ(FP.LastError(), 2) << c.Name;
        EXPECT_TRUE(FP.LastErrorMessage().contains(QLatin1String(c.Message))) << c.Name;
        EXPECT_FALSE(FP.LastErrorMessage().isEmpty()) << c.Name;
    }
}

TEST_F(ZelkControlTest, TheCallsOfALinkThatDidNotOpenNameItsCause)
{
    // This string names no port, so the opening fails. The control keeps the cause, and a later
    // call quotes it in brackets after its own name and "the device is not connected".
    FP.SetPortConfigString(QStringLiteral("garbage"));
    FP.SetActive(true);
    ASSERT_FALSE(FP.Active());
    EXPECT_FALSE(FP.Beep());
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_TRUE(FP.LastErrorMessage().startsWith(QLatin1String("Beep: the device is not connected (")))
        << FP.LastErrorMessage().toStdString();
    EXPECT_TRUE(FP.LastErrorMessage().contains(QLatin1String("\"garbage\""))) << FP.LastErrorMessage().toStdString();
    // A link that opened leaves no cause behind.
    OpenTcp();
    // After a good opening and an ordinary close the message ends at "not connected.", with no
    // bracket. The exact comparison would catch a cause left over from the garbage string.
    FP.SetActive(false);
    EXPECT_FALSE(FP.Beep());
    EXPECT_EQ(FP.LastErrorMessage(), QStringLiteral("Beep: the device is not connected."));
    // Neither Beep got as far as the scripted device: the link is checked before the call is
    // handed on.
    EXPECT_TRUE(FP.Script().Journal().isEmpty());
}

TEST_F(ZelkControlTest, ReopensAfterTheLinkDropped)
{
    OpenTcp();
    // Without this wait the drop could come before the emulator has a connection to cut.
    ASSERT_TRUE(Printer.WaitForConnectedPeers(1));
    Printer.DropConnections();
    // The control learns of the drop in its own time, so Active is polled until it turns false.
    EXPECT_TRUE(TestWait::Until([&] { return !FP.Active(); }, "the control's notice of the drop"));
    FP.SetActive(true);
    EXPECT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    // The dropped connection still counts here: one peer before the drop and one after the
    // reopening make 2.
    EXPECT_TRUE(Printer.WaitForPeers(2));
}

TEST_F(ZelkControlTest, PacketAddsCheckDigitsAndFrameAsAsked)
{
    const QByteArray data = QByteArrayLiteral("#v");
    // The check digits are worked out from the bare data, without the frame bytes.
    const QByteArray check = Protocol::FrameCodec::CheckHex(data);
    struct
    {
        bool AddCRC;
        bool AddFrame;
        QByteArray Expected;
    } const cases[] = {
        { false, false, data },
        { true, false, data + check },
        { false, true, "\x1bP" + data + "\x1b\\" },
        { true, true, Protocol::FrameCodec::EncodeFrame(data) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FP.Packet(QStringLiteral("#v"), c.AddCRC, c.AddFrame), c.Expected) << c.AddCRC << c.AddFrame;
        EXPECT_EQ(FP.LastError(), 0);
    }
    // Windows-1250 bytes, also for the check digits.
    const QByteArray polish = Common::Windows1250::Encode(QStringLiteral("1$lłódź€"));
    EXPECT_EQ(FP.Packet(QStringLiteral("1$lłódź€"), true, false), polish + Protocol::FrameCodec::CheckHex(polish));
}

TEST_F(ZelkControlTest, PacketRefusesTheFrameEndAndCharactersWindows1250Lacks)
{
    for (const QString& data : { QStringLiteral("a\x1b\\b"), QStringLiteral("Ж"), QStringLiteral("😀") }) {
        EXPECT_TRUE(FP.Packet(data, false, false).isEmpty()) << data.toStdString();
        EXPECT_EQ(FP.LastError(), 1);
        EXPECT_FALSE(FP.LastErrorMessage().isEmpty());
    }
    // The packet itself is of no interest: a successful call must wipe the error that the refused
    // ones left.
    FP.Packet(QStringLiteral("ok"), false, false);
    EXPECT_EQ(FP.LastError(), 0);
    EXPECT_TRUE(FP.LastErrorMessage().isEmpty());
}

TEST_F(ZelkControlTest, SendAndReadExchangeExactBytesOnASerialLink)
{
    OpenPty();
    // The reply is queued before the request goes out, so the emulator has it ready when the
    // packet arrives.
    Printer.Reply(TEmulatorReply::Frame("#v1.00"));
    const QByteArray packet = FP.Packet(QStringLiteral("#v"), false, true);
    ASSERT_TRUE(FP.Send(packet));
    QByteArray answer;
    // A frame ends in a backslash, so the terminator stops the read at the end of the answer, far
    // short of 1024 bytes. The terminator is part of what is returned.
    ASSERT_TRUE(FP.Read(answer, 1024, '\\')) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(answer, Protocol::FrameCodec::EncodeFrame("#v1.00"));
    EXPECT_EQ(Printer.Received(), packet);
}

TEST_F(ZelkControlTest, ReadTakesExactlyLengthWithoutATerminator)
{
    OpenTcp();
    ASSERT_TRUE(Printer.WaitForConnectedPeers(1));
    // With the escape resolved these are nine bytes. The three reads take five, three and one of
    // them, and what one read leaves stays for the next.
    Printer.Send("AB\\CDEFGH");
    QByteArray answer;
    // A terminator of 0 means none, so the read runs past the backslash and stops at five bytes.
    EXPECT_TRUE(FP.Read(answer, 5, 0));
    EXPECT_EQ(answer, "AB\\CD");
    // 256 fits no byte and, like 0, leaves the length alone to end the read.
    EXPECT_TRUE(FP.Read(answer, 3, 256));
    EXPECT_EQ(answer, "EFG");
    // The terminator arrives as the first byte, so this succeeds with one byte out of 100.
    EXPECT_TRUE(FP.Read(answer, 100, 'H'));
    EXPECT_EQ(answer, "H");
}

TEST_F(ZelkControlTest, ReadCapsTheLength)
{
    OpenTcp();
    ASSERT_TRUE(Printer.WaitForConnectedPeers(1));
    // The extra 100 bytes make sure that the cap ends the read and not a shortage of data.
    Printer.Send(QByteArray(TZelkFiscalPrinter::MaxReadLength + 100, 'x'));
    QByteArray answer;
    EXPECT_TRUE(FP.Read(answer, 1000000, 0));
    EXPECT_EQ(answer.size(), TZelkFiscalPrinter::MaxReadLength);
}

TEST_F(ZelkControlTest, SilenceEndsAReadWithLastError3)
{
    OpenTcp();
    ASSERT_TRUE(Printer.WaitForConnectedPeers(1));
    // This has to follow OpenTcp, whose string sets the time-out to 1000. The shorter value keeps
    // the expected silences brief.
    FP.SetTimeout(200);
    Printer.Send("AB");
    QByteArray answer;
    // Two of the four bytes come and no backslash, so the read fails, yet it still hands over the
    // AB it got.
    EXPECT_FALSE(FP.Read(answer, 4, '\\'));
    EXPECT_EQ(FP.LastError(), 3);
    EXPECT_EQ(answer, "AB");
    // The failed read used up AB, so nothing is left for this one and it times out as well.
    EXPECT_FALSE(FP.Read(answer, 1, 0));
    EXPECT_EQ(FP.LastError(), 3);
}

TEST_F(ZelkControlTest, ResetPortDropsWhatWasWaiting)
{
    OpenTcp();
    ASSERT_TRUE(Printer.WaitForConnectedPeers(1));
    Printer.Send("stale");
    // Peeking leaves the bytes in the buffer. The wait matters: if ResetPort ran before they
    // arrived, they would come in after it and the read below would find them.
    ASSERT_TRUE(TestWait::Until(
        [&] { return FP.Session().Communication().PeekReadBuffer(5) == "stale"; }, "the stale bytes' arrival"));
    EXPECT_TRUE(FP.ResetPort());
    FP.SetTimeout(200);
    QByteArray answer;
    EXPECT_FALSE(FP.Read(answer, 1, 0));
    EXPECT_TRUE(answer.isEmpty());
}

TEST_F(ZelkControlTest, MembersThatAskTheDeviceNeedALink)
{
    QByteArray answer;
    // Modelled calls and raw byte calls are held to the same rule: without a link they return
    // false with LastError 2, and nothing reaches the journal.
    EXPECT_FALSE(FP.DisplayTextEx(zfpdinExternal, QStringLiteral("x"), 1, false));
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_FALSE(FP.ResetPort());
    EXPECT_FALSE(FP.Send("x"));
    EXPECT_FALSE(FP.Read(answer, 1, 0));
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_TRUE(FP.Script().Journal().isEmpty());
}

TEST_F(ZelkControlTest, ScriptedOutcomesSetTheErrorPropertiesAndSuccessClearsThem)
{
    OpenTcp();
    // Outcomes are queued per method name, whatever its case, and used up in order. Three are
    // queued for four calls, so the fourth gets the model's own answer.
    FP.Script().Queue(QStringLiteral("displaytextex"), TScriptedZelkDevice::Refusal(1504, QStringLiteral("Brak")));
    FP.Script().Queue(QStringLiteral("DisplayTextEx"), TScriptedZelkDevice::Failure(3));
    FP.Script().Queue(QStringLiteral("DisplayTextEx"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));

    EXPECT_FALSE(FP.DisplayTextEx(zfpdinOperator, QStringLiteral("a"), 1, false));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_EQ(FP.LastNativeError(), 1504);
    // The native message is the device's text with its code added in brackets.
    EXPECT_EQ(FP.LastNativeErrorMessage(), QStringLiteral("Brak (1504)"));
    EXPECT_FALSE(FP.DisplayTextEx(zfpdinOperator, QStringLiteral("a"), 1, false));
    EXPECT_EQ(FP.LastError(), 3);
    // The 1504 of the call before must not linger: a failure without a native code resets it to 0.
    EXPECT_EQ(FP.LastNativeError(), 0);
    // An exception raised by the device reaches the caller instead of turning into a false return.
    EXPECT_THROW(FP.DisplayTextEx(zfpdinOperator, QStringLiteral("a"), 1, false), EZelkFiscalPrinter);

    EXPECT_TRUE(FP.DisplayTextEx(zfpdinCustomer, QStringLiteral("b"), 2, true));
    EXPECT_EQ(FP.LastError(), 0);
    EXPECT_TRUE(FP.LastErrorMessage().isEmpty());
    EXPECT_TRUE(FP.LastNativeErrorMessage().isEmpty());

    const auto& journal = FP.Script().Journal();
    // Four calls, four entries: the one that threw is journaled too.
    ASSERT_EQ(journal.size(), 4);
    EXPECT_FALSE(journal.at(0).Succeeded);
    EXPECT_TRUE(journal.at(3).Succeeded);
    // The display is logged as its number, 2 for zfpdinCustomer, and the Boolean as True.
    EXPECT_EQ(
        journal.at(3).Call, QStringLiteral("DisplayTextEx(DisplayIndex=2, Text=\"b\", LineNumber=2, Scroll=True)"));
    // No wire bytes: the model answers.
    EXPECT_TRUE(Printer.Received().isEmpty());
}

TEST_F(ZelkControlTest, StatusUpdatesOfACallAreRaisedAsEvents)
{
    OpenTcp();
    TZelkOutcome outcome;
    IZelkFPDeviceStatus status;
    status.SetFlag(dsfPaperOut, true);
    // Two updates go out with one outcome, the first without flags and the second with PaperOut.
    // Both must be raised in that order by the time the call returns.
    outcome.StatusUpdates << IZelkFPDeviceStatus() << status;
    FP.Script().Queue(QStringLiteral("DisplayTextEx"), outcome);
    QStringList seen;
    FP.OnDeviceStatusUpdate = [&seen](const IZelkFPDeviceStatus& update) { seen << update.FlagsAsString(); };
    EXPECT_TRUE(FP.DisplayTextEx(zfpdinExternal, QString(), 2, false));
    EXPECT_EQ(seen, QStringList({ QStringLiteral("none"), QStringLiteral("PaperOut") }));
}

TEST_F(ZelkControlTest, TheLogIsWindows1250AndShowsNoSecret)
{
    OpenTcpLogged();
    // Raw bytes have a log form of their own: ł is byte B3 in Windows-1250 and is expected below
    // as <#$B3>, with ESC as <ESC>. The texts of modelled calls keep their letters.
    ASSERT_TRUE(FP.Send(FP.Packet(QStringLiteral("1$lł"), false, true)));
    EXPECT_TRUE(FP.DisplayTextEx(zfpdinCustomer, QStringLiteral("Wyświetlacz klienta"), 1, false));
    FP.Script().Model().EReceiptsActive = true;
    // The call is built by hand so that its Key field carries the secret mark, the third member.
    TZelkCall call { QStringLiteral("WriteEReceiptConfiguration"),
        { { QStringLiteral("ServerAddress"), QStringLiteral("srv") },
            { QStringLiteral("Key"), QStringLiteral("tajny-klucz"), true } } };
    EXPECT_TRUE(FP.Invoke(call));

    const QString fileName = FP.TransmissionLogFileName();
    ASSERT_TRUE(fileName.startsWith(LogFolder.path()));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString text = Common::Windows1250::Decode(bytes);
    // The search runs on the undecoded bytes, which proves the file's encoding; the checks on text
    // then look at its wording.
    EXPECT_TRUE(bytes.contains(Common::Windows1250::Encode(QStringLiteral("Wyświetlacz klienta"))));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "DisplayTextEx(DisplayIndex=2, Text=\"Wyświetlacz klienta\", LineNumber=1, Scroll=False) = True")));
    EXPECT_TRUE(text.contains(QStringLiteral("-> <ESC>P1$l<#$B3><ESC>\\")));
    EXPECT_TRUE(text.contains(QStringLiteral("ServerAddress=\"srv\", Key=***")));
    // The start of the key is enough to search for, so a key that leaked in part would be caught
    // as well.
    EXPECT_FALSE(text.contains(QStringLiteral("tajny")));
    EXPECT_FALSE(FP.Script().Journal().last().Call.contains(QStringLiteral("tajny")));

    EXPECT_TRUE(FP.ClearTransmissionLog());
    // The file opened before the clearing is read again through the same handle. Had the log been
    // replaced by a new file, this handle would still show the old text.
    file.seek(0);
    EXPECT_FALSE(Common::Windows1250::Decode(file.readAll()).contains(QStringLiteral("DisplayTextEx")));
}

TEST_F(ZelkControlTest, NoLogWhileLoggingIsOff)
{
    // A local folder will do: with logging off nothing is written to it, so it need not outlive
    // the control as LogFolder does.
    QTemporaryDir folder;
    FP.SetLogFolderName(folder.path());
    EXPECT_TRUE(FP.TransmissionLogFileName().isEmpty());
    EXPECT_FALSE(FP.ShowTransmissionLog());
    OpenTcp();
    FP.DisplayTextEx(zfpdinCustomer, QStringLiteral("x"), 1, false);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ZelkControlTest, TheEReceiptKeyIsShownNowhere)
{
    OpenTcpLogged();
    FP.Script().Model().EReceiptsActive = true;
    IZelkFPEReceiptConfiguration written;
    written.ServerAddress = QStringLiteral("https://e.example.com");
    written.Key = QStringLiteral("tajny-klucz-2");
    ASSERT_TRUE(FP.WriteEReceiptConfiguration(zfpctExtended, written));
    EXPECT_FALSE(written.AsString().contains(QStringLiteral("tajny")));
    EXPECT_TRUE(written.AsString().contains(QStringLiteral("Key: ***")));

    // The device keeps it and gives it back, still masked in every text.
    IZelkFPEReceiptConfiguration read;
    ASSERT_TRUE(FP.ReadEReceiptConfiguration(zfpctExtended, read));
    EXPECT_EQ(read.Key, QStringLiteral("tajny-klucz-2"));
    EXPECT_EQ(read.ServerAddress, QStringLiteral("https://e.example.com"));
    EXPECT_FALSE(read.AsString().contains(QStringLiteral("tajny")));
    // The read that followed is the last entry, which puts the write at size - 2. Another call
    // made in between would shift this index.
    const TScriptedZelkDevice::TJournalEntry& write = FP.Script().Journal().at(FP.Script().Journal().size() - 2);
    EXPECT_TRUE(write.Call.contains(QStringLiteral("Key=***"))) << write.Call.toStdString();
    for (const TScriptedZelkDevice::TJournalEntry& entry : FP.Script().Journal())
        EXPECT_FALSE(entry.Call.contains(QStringLiteral("tajny"))) << entry.Call.toStdString();
    QFile file(FP.TransmissionLogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = Common::Windows1250::Decode(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("WriteEReceiptConfiguration(ConfigurationType=1, ServerAddress=")));
    EXPECT_FALSE(log.contains(QStringLiteral("tajny")));
}

// The options that hold passwords and PINs are the printer parameters the
// session masks on the wire: the control's log, its call journal, the
// objects' texts show them as "***", the device gets them whole.
TEST_F(ZelkControlTest, PasswordOptionsAreShownNowhere)
{
    OpenTcpLogged();
    // This is a reference into the model, so the checks after the writes see what the device
    // really stored.
    QMap<int, QVariant>& options = FP.Script().Model().Options;
    options.insert(75, QString());
    options.insert(244, QString());
    options.insert(3, 0);

    IZelkFPOption one;
    one.Index = 75;
    one.Value = QStringLiteral("Written-One-75");
    ASSERT_TRUE(FP.WriteOption(one));
    EXPECT_EQ(one.AsString(), QStringLiteral("Index: 75\r\nValue: ***"));
    IZelkFPOptions several;
    // Add returns the index of the new item. The first item is filled before the second Add, so
    // nothing depends on a reference surviving the growth of the list.
    IZelkFPOption& pin = several.Items(several.Add());
    pin.Index = 244;
    pin.Value = QStringLiteral("WLAN-Pin-9911");
    IZelkFPOption& plain = several.Items(several.Add());
    plain.Index = 3;
    plain.Value = 2;
    ASSERT_TRUE(FP.WriteOptions(several));
    EXPECT_EQ(options.value(75).toString(), QStringLiteral("Written-One-75"));
    EXPECT_EQ(options.value(244).toString(), QStringLiteral("WLAN-Pin-9911"));

    IZelkFPOption read;
    ASSERT_TRUE(FP.ReadOption(75, read));
    EXPECT_EQ(read.Value.toString(), QStringLiteral("Written-One-75"));
    EXPECT_EQ(read.AsString(), QStringLiteral("Index: 75\r\nValue: ***"));
    EXPECT_EQ(read.ShownValue(), QStringLiteral("***"));
    IZelkFPOptions all;
    ASSERT_TRUE(FP.ReadOptions(all));
    // In the list an option takes one line, "Option 3: 2", whereas a single option prints its
    // index and value on separate lines.
    const QString listed = all.AsString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Option 3: 2"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Option 75: ***"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Option 244: ***"))) << listed.toStdString();

    QFile file(FP.TransmissionLogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = Common::Windows1250::Decode(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("WriteOption(Index=75, Value=***) = True"))) << log.toStdString();
    // Masking goes by index, item by item: 244 is hidden while 3 beside it shows its value.
    EXPECT_TRUE(
        log.contains(QStringLiteral("WriteOptions(Options=[{Index=244, Value=***}, {Index=3, Value=2}]) = True")))
        << log.toStdString();
    // The log, both lists and all journaled calls are gathered and searched for the start of
    // either secret, which also catches a call not checked by name above.
    QStringList texts { log, listed, several.AsString() };
    for (const TScriptedZelkDevice::TJournalEntry& entry : FP.Script().Journal())
        texts << entry.Call;
    for (const QString& text : texts)
        for (const char* secret : { "Written-One", "WLAN-Pin" })
            EXPECT_FALSE(text.contains(QLatin1String(secret))) << text.toStdString();
}

TEST_F(ZelkControlTest, NoFooterListIsNotAnEmptyOne)
{
    OpenTcp();
    // The footer is passed by pointer so that null can differ from an empty list: null is
    // journaled as "FooterLines=", an empty list as "FooterLines=[]".
    const IZelkFPVariantList lines;
    const IZelkFPVariantList footer;
    EXPECT_TRUE(FP.NonFiscalPrintout200(lines, true, true, QString(), QString(), QString(), nullptr));
    EXPECT_TRUE(FP.NonFiscalPrintout200(lines, true, true, QString(), QString(), QString(), &footer));
    const QList<TScriptedZelkDevice::TJournalEntry>& journal = FP.Script().Journal();
    ASSERT_EQ(journal.size(), 2);
    EXPECT_TRUE(journal.at(0).Call.endsWith(QStringLiteral("FooterLines=)")));
    EXPECT_TRUE(journal.at(1).Call.endsWith(QStringLiteral("FooterLines=[])")));
}

TEST_F(ZelkControlTest, AnEDocumentSavesThePictureTheDeviceGaveAndRaisesWhenItCannot)
{
    OpenTcp();
    // A fresh model has no document yet, so the first read is refused with native error 1524.
    FP.Script().Model() = TZelkDeviceModel();
    IZelkFPEReceipt document;
    // No document yet.
    EXPECT_FALSE(FP.ReadEDocument(zfprnPrintout, 1, zfprfDataAndImage, 8, document));
    EXPECT_EQ(FP.LastNativeError(), 1524);
    // One receipt opened, given an item and closed becomes document number 1, and the same read
    // then succeeds.
    ASSERT_TRUE(FP.OpenReceipt());
    ASSERT_TRUE(FP.ReceiptItem(
        QStringLiteral("x"), QStringLiteral("A"), TCurrency::FromDouble(1), 1, QString(), TCurrency::FromDouble(1)));
    ASSERT_TRUE(FP.CloseReceipt(TCurrency::FromDouble(1), TCurrency::FromDouble(1), TCurrency(), zfpdtPercentage));
    ASSERT_TRUE(FP.ReadEDocument(zfprnPrintout, 1, zfprfDataAndImage, 8, document));
    EXPECT_TRUE(document.AsString().startsWith(QStringLiteral("Number: 1\r\n")));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fileName = QDir(folder.path()).filePath(QStringLiteral("1.png"));
    document.SavePNGToFile(fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), document.Picture());
    // These eight bytes are the standard PNG signature.
    EXPECT_TRUE(document.Picture().startsWith("\x89PNG\r\n\x1a\n"));
    // Saving does not create the folder, so a path through one that does not exist raises.
    EXPECT_THROW(document.SavePNGToFile(QDir(folder.path()).filePath(QStringLiteral("missing/1.png"))), EFCreateError);
}

TEST_F(ZelkControlTest, ResetPortKeepsWhatSendWasGiven)
{
    // The printer reads nothing for a while: the packets wait in the link,
    // more of them than the system's buffers hold. A serial link, whose
    // write time-out can be set: the pause lasts as long as the machine takes
    // to queue the packets, so the time-out only guards against a deadlock.
    FP.SetPortConfigString(QStringLiteral("PortName=%1;Speed=115200;ReadTimeout=1000;WriteTimeout=120000")
            .arg(Printer.OpenPseudoTerminal()));
    FP.SetActive(true);
    ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    ASSERT_TRUE(Printer.WaitForConnectedPeers(1));
    // Reading stops once the emulator is connected, so what is sent from here on piles up.
    Printer.SetReading(false);
    // The text is 131072 characters long; 128 such packets come to 16 MiB before digits and
    // frames.
    const QByteArray packet = FP.Packet(QString(128 * 1024, QLatin1Char('x')), true, true);
    constexpr int Packets = 128;
    // Send succeeds although the printer is not reading: it queues the packet without waiting for
    // delivery.
    for (int n = 0; n < Packets; ++n)
        ASSERT_TRUE(FP.Send(packet)) << FP.LastErrorMessage().toStdString();
    // Once unread bytes show at the printer, writing is under way and the reset falls in the
    // middle of it.
    ASSERT_TRUE(TestWait::Until([&] { return Printer.UnreadBytes() > 0; }, "the first write"));
    EXPECT_TRUE(FP.ResetPort());
    Printer.SetReading(true);
    // All 128 packets must arrive after the reset. The exact count that follows also rules out one
    // being split or sent twice.
    ASSERT_TRUE(Printer.WaitForRequests(Packets));
    EXPECT_EQ(Printer.Requests().size(), size_t(Packets));
}
