/*
 * Checks the text form of connection settings, a row of Key=Value pairs, from both sides: the
 * getters that read single settings out of it and the two writers that compose it. The getters
 * work on the bare string, so most tests hand them short fragments and expect defaults for
 * whatever is absent. The port name decides between a serial and a network connection. The writer
 * tests compare the exact text and then read it back through the getters, which ties the two sides
 * together.
 */
#include "Communication.Config.Utils.h"

#include "Common.Exception.h"

#include <gtest/gtest.h>

using namespace Communication::Config::Utils;

namespace {

// Varies the port name alone. The numbers after the flow control are the read, write and detection
// timeouts; the rest are log, storage and update settings, then the input and output code pages.
// SerialWriterExactText shows which key each argument ends up under.
QString SerialString(const QString& port)
{
    return MakeSerialConfigString(
        port, 8, 19200, "N", 1, "X", 1500, 700, 300, 0, "", 0, 0, "", 0, "Windows 1250", "CP852");
}

} // namespace

TEST(ConnectionString, EmptyStringIsNetworkClientWithDefaults)
{
    // A full serial string with a blank port name counts as a network client too, just like no
    // string at all. Its serial timeouts of 1500 and 700 must not turn up as network ones.
    for (const QString& config : { QString(), SerialString(QString()) }) {
        SCOPED_TRACE(config.toStdString());
        EXPECT_FALSE(IsSerialConnection(config));
        EXPECT_FALSE(IsListenMode(config));
        EXPECT_EQ(GetHost(config), "127.0.0.1");
        EXPECT_EQ(GetPort(config), 5000);
        EXPECT_EQ(GetConnectionTimeout(config), 1000);
        EXPECT_EQ(GetTCPIPTimeout(config), 1000);
    }
    // The serial string is left out from here on: it has its own speed and code pages, so it would
    // not give the defaults.
    const QString empty;
    EXPECT_EQ(GetTCPIPDetectionTimeout(empty), 500);
    EXPECT_EQ(GetInputCodePage(empty), 0);
    EXPECT_EQ(GetOutputCodePage(empty), 0);
    // The serial defaults, for a string that names no port.
    EXPECT_EQ(GetPortName(empty), "COM1");
    EXPECT_EQ(GetBaudRate(empty), 57600);
    EXPECT_EQ(GetDataBits(empty), 8);
    EXPECT_EQ(GetStopBits(empty), TStopBits::One);
    EXPECT_EQ(GetParity(empty), TParity::None);
    EXPECT_EQ(GetFlowControl(empty), TFlowControl::None);
    EXPECT_EQ(GetReadTimeout(empty), 1000);
    EXPECT_EQ(GetWriteTimeout(empty), 1000);
    EXPECT_EQ(GetDetectionTimeout(empty), 500);
}

// The last value runs to the end of the string when no separator follows it. Settings that are not
// named take their defaults.
TEST(ConnectionString, SerialWithoutClosingSeparator)
{
    const QString config = "PortName=COM3;Speed=19200";
    EXPECT_TRUE(IsSerialConnection(config));
    EXPECT_EQ(GetPortName(config), "COM3");
    EXPECT_EQ(GetBaudRate(config), 19200);
    EXPECT_EQ(GetDataBits(config), 8);
    EXPECT_EQ(GetParity(config), TParity::None);
    EXPECT_EQ(GetStopBits(config), TStopBits::One);
    EXPECT_EQ(GetFlowControl(config), TFlowControl::None);
}

TEST(ConnectionString, ValueLookup)
{
    // Both ; and | end a value, while a further = belongs to it, so B=2=3 gives 2=3. Blanks, tabs
    // and line ends around a value are trimmed, and a value with nothing left counts as missing.
    const struct
    {
        const char* config;
        const char* key;
        const char* expected;
    } cases[] = {
        { "PortName=COM1|Speed=9600", "Speed", "9600" },
        { "PortName=COM1|Speed=9600", "PortName", "COM1" },
        { "Host=  10.0.0.5 ;Port=1", "Host", "10.0.0.5" },
        { "Host=\t\r\n;Port=1", "Host", "def" },
        { "Host=;", "Host", "def" },
        { "host=x;", "Host", "def" }, // keys are case-sensitive
        { "Speed=9600", "Speed", "9600" },
        { "Speed=", "Speed", "def" },
        { "A=1;B=2=3;", "B", "2=3" },
        // A plain substring search: the serial key finds the network one.
        { "TCPIPDetectionTimeout=250;", "DetectionTimeout", "250" },
        { "XPortName=ttyUSB0;", "PortName", "ttyUSB0" },
    };
    // The fallback "def" is not a value in any of the strings, so getting it back means that the
    // lookup found nothing usable.
    for (const auto& c : cases)
        EXPECT_EQ(ReadConfigValue(c.config, c.key, "def"), QString(c.expected)) << c.config << " " << c.key;
    // A blank host falls back to the loopback address, as a missing one does.
    EXPECT_EQ(GetHost("Host= ;"), "127.0.0.1");
    EXPECT_EQ(GetHost("Host= 192.168.1.2 ;"), "192.168.1.2");
}

TEST(ConnectionString, SerialValueMappings)
{
    // Numbers outside the supported set do not raise an error: speed 250000 becomes 57600, and 4
    // or 9 data bits become 8. Parity letters must match exactly, so "o" and "Odd" both mean none.
    // Each row also checks the settings it doesn't name, which must stay at their defaults.
    const struct
    {
        const char* config;
        int baud;
        int dataBits;
        TStopBits stopBits;
        TParity parity;
        TFlowControl flow;
    } cases[] = {
        { "PortName=ttyS0;Speed=57600", 57600, 8, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Speed=250000", 57600, 8, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Speed=110;DataBits=5", 110, 5, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Speed=256000;DataBits=7", 256000, 7, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Speed=14400;DataBits=9", 14400, 8, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;DataBits=4;StopBits=2", 57600, 8, TStopBits::Two, TParity::None, TFlowControl::None },
        // The stop-bit rule of the original port library: 1 and 2 by value,
        // any other number one and a half (what the terminal makes of that
        // is checked where the thread applies it).
        { "PortName=ttyS0;StopBits=0", 57600, 8, TStopBits::OneAndHalf, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Parity=O", 57600, 8, TStopBits::One, TParity::Odd, TFlowControl::None },
        { "PortName=ttyS0;Parity=E", 57600, 8, TStopBits::One, TParity::Even, TFlowControl::None },
        { "PortName=ttyS0;Parity=M", 57600, 8, TStopBits::One, TParity::Mark, TFlowControl::None },
        { "PortName=ttyS0;Parity=S", 57600, 8, TStopBits::One, TParity::Space, TFlowControl::None },
        { "PortName=ttyS0;Parity=n", 57600, 8, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Parity=o", 57600, 8, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;Parity=Odd", 57600, 8, TStopBits::One, TParity::None, TFlowControl::None },
        { "PortName=ttyS0;FlowControl=Hardware", 57600, 8, TStopBits::One, TParity::None, TFlowControl::Hardware },
        { "PortName=ttyS0;FlowControl=X", 57600, 8, TStopBits::One, TParity::None, TFlowControl::Software },
        { "PortName=ttyS0;FlowControl=h", 57600, 8, TStopBits::One, TParity::None, TFlowControl::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        EXPECT_EQ(GetBaudRate(c.config), c.baud);
        EXPECT_EQ(GetDataBits(c.config), c.dataBits);
        EXPECT_EQ(GetStopBits(c.config), c.stopBits);
        EXPECT_EQ(GetParity(c.config), c.parity);
        EXPECT_EQ(GetFlowControl(c.config), c.flow);
    }
}

TEST(ConnectionString, CodePageWords)
{
    // Words are matched by a part of them and without regard to case: Windows gives 1, ISO gives
    // 2, 852 gives 3 and anything else 0. The order matters for words that fit twice, so
    // WINDOWS-852 gives 1 and not 3.
    const struct
    {
        const char* word;
        int codePage;
    } cases[] = {
        { "", 0 },
        { "Mazovia", 0 },
        { "Windows 1250", 1 },
        { "windows-1250", 1 },
        { "ISO 8859-2", 2 },
        { "iso", 2 },
        { "CP852", 3 },
        { "852", 3 },
        { "UTF-8", 0 },
        { "ISO-852", 2 }, // tested in order: ISO before 852
        { "WINDOWS-852", 1 },
    };
    for (const auto& c : cases) {
        // arg() fills both places marked %1, so the input and output getters see the same word.
        const QString config = QString("InputCodePage=%1;OutputCodePage=%1;").arg(c.word);
        EXPECT_EQ(GetInputCodePage(config), c.codePage) << c.word;
        EXPECT_EQ(GetOutputCodePage(config), c.codePage) << c.word;
    }
}

// A blank value means the default, but text that is no whole number raises an error. So an
// unsupported speed such as 250000 is replaced quietly, while "fast" is not.
TEST(ConnectionString, NonNumericValuesRaiseConversionError)
{
    using Reader = int (*)(const QString&);
    // The table holds getters that return int; GetStopBits returns an enum and is checked after
    // the loop. Hexadecimal forms, decimals, exponents and inner blanks are refused, and so is
    // 99999999999, which is beyond a 32-bit int.
    const struct
    {
        const char* config;
        Reader reader;
    } cases[] = {
        { "Speed=fast", GetBaudRate },
        { "DataBits=8.0", GetDataBits },
        { "ReadTimeout=1 000", GetReadTimeout },
        { "WriteTimeout=$10", GetWriteTimeout },
        { "DetectionTimeout=0x10", GetDetectionTimeout },
        { "Port=99999999999", GetPort },
        { "ConnectionTimeout=-", GetConnectionTimeout },
        { "TCPIPTimeout=1e3", GetTCPIPTimeout },
        { "TCPIPDetectionTimeout=abc", GetTCPIPDetectionTimeout },
    };
    for (const auto& c : cases) {
        // The exception is caught by hand because its message is checked as well. ADD_FAILURE
        // records a missing error and lets the remaining cases run.
        try {
            c.reader(c.config);
            ADD_FAILURE() << "no error for " << c.config;
        } catch (const EConvertError& e) {
            // Takes everything after the first =, such as "fast" from "Speed=fast"; the message
            // has to quote it.
            const QString value = QString(c.config).section('=', 1);
            EXPECT_TRUE(e.Message().contains(value)) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(GetStopBits("StopBits=one"), EConvertError);
    // Surrounding blanks and a plus sign are accepted in a number.
    EXPECT_EQ(GetReadTimeout("ReadTimeout= +250 ;"), 250);
    // GetPort checks the form of the number but not its range, so -1 comes through unchanged.
    EXPECT_EQ(GetPort("Port=-1"), -1);
}

TEST(ConnectionString, SerialWriterExactText)
{
    // Pins the order of the keys and the closing separator. Empty settings are written too, as a
    // key with nothing after the =.
    EXPECT_EQ(SerialString("ttyUSB0"),
        "PortName=ttyUSB0;DataBits=8;Speed=19200;Parity=N;StopBits=1;FlowControl=X;ReadTimeout=1500;"
        "WriteTimeout=700;DetectionTimeout=300;CreateLog=0;LogFolderName=;DecreaseLogSize=0;"
        "ShowLogOnException=0;StorageFolderName=;CheckUpdates=0;InputCodePage=Windows 1250;"
        "OutputCodePage=CP852;");
    // Code pages are stored as the words passed in and turned into numbers on reading: Windows
    // 1250 gives 1 and CP852 gives 3.
    const QString config = SerialString("ttyUSB0");
    EXPECT_TRUE(IsSerialConnection(config));
    EXPECT_EQ(GetPortName(config), "ttyUSB0");
    EXPECT_EQ(GetBaudRate(config), 19200);
    EXPECT_EQ(GetFlowControl(config), TFlowControl::Software);
    EXPECT_EQ(GetReadTimeout(config), 1500);
    EXPECT_EQ(GetWriteTimeout(config), 700);
    EXPECT_EQ(GetDetectionTimeout(config), 300);
    EXPECT_EQ(GetInputCodePage(config), 1);
    EXPECT_EQ(GetOutputCodePage(config), 3);
}

TEST(ConnectionString, NetworkWriterExactText)
{
    // The port name TCP/IP marks a network connection, which is why IsSerialConnection is false
    // although a port name is present.
    const QString client = MakeTCPIPConfigString(
        "TCP/IP", "192.168.0.10", 6001, 2000, 2500, 400, 0, "", 0, 0, "", 0, "Mazovia", "ISO 8859-2", false);
    EXPECT_EQ(client,
        "PortName=TCP/IP;Host=192.168.0.10;Port=6001;ConnectionTimeout=2000;TCPIPTimeout=2500;"
        "TCPIPDetectionTimeout=400;CreateLog=0;LogFolderName=;DecreaseLogSize=0;ShowLogOnException=0;"
        "StorageFolderName=;CheckUpdates=0;InputCodePage=Mazovia;OutputCodePage=ISO 8859-2;");
    // A client string has no Listen key at all, not Listen=0.
    EXPECT_FALSE(client.contains("Listen"));
    EXPECT_FALSE(IsSerialConnection(client));
    EXPECT_FALSE(IsListenMode(client));
    EXPECT_EQ(GetHost(client), "192.168.0.10");
    EXPECT_EQ(GetPort(client), 6001);
    EXPECT_EQ(GetConnectionTimeout(client), 2000);
    EXPECT_EQ(GetTCPIPTimeout(client), 2500);
    EXPECT_EQ(GetTCPIPDetectionTimeout(client), 400);
    // The network string has no serial detection timeout. The substring search finds the end of
    // TCPIPDetectionTimeout instead and returns its 400.
    EXPECT_EQ(GetDetectionTimeout(client), 400);
    EXPECT_EQ(GetOutputCodePage(client), 2);

    const QString server = MakeTCPIPConfigString(
        "TCP/IP", "127.0.0.1", 6001, 2000, 2000, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", true);
    // Listen is added after the settings a client has too. Its value 1 turns listening on; the
    // word true does not.
    EXPECT_TRUE(server.endsWith(";OutputCodePage=Mazovia;Listen=1;"));
    EXPECT_TRUE(IsListenMode(server));
    EXPECT_FALSE(IsListenMode("Listen=true;"));
    EXPECT_EQ(GetAllowedPeer(server), "");

    // The allowed peer is written only when there is one.
    const QString guarded = MakeTCPIPConfigString(
        "TCP/IP", "127.0.0.1", 6001, 2000, 2000, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", true, "10.0.0.7");
    EXPECT_EQ(guarded, server + "AllowedPeer=10.0.0.7;");
    EXPECT_EQ(GetAllowedPeer(guarded), "10.0.0.7");
    // A peer holding a separator is refused, since its tail would read as a second Listen setting.
    EXPECT_THROW(MakeTCPIPConfigString("TCP/IP", "127.0.0.1", 6001, 2000, 2000, 500, 0, "", 0, 0, "", 0, "Mazovia",
                     "Mazovia", true, "10.0.0.7;Listen=0"),
        EInvalidConfigValue);
}

// A text value that would read back differently is refused, whichever
// field it is in; the message names the field and the value.
TEST(ConnectionString, WritersRefuseValuesThatBreakTheString)
{
    // The ; and | would end the value early. "/logs/Listen=1" has neither, but the substring
    // search would find Listen= inside the folder name and take the client for a listener. Line
    // breaks and tabs are refused as control characters.
    const struct
    {
        const char* Value;
    } cases[] = { { "ttyS0;Speed=9600" }, { "a|b" }, { "/logs/Listen=1" }, { "line\nbreak" }, { "tab\there" } };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.Value);
        SCOPED_TRACE(c.Value);
        try {
            SerialString(value);
            // FAIL leaves the whole test at once, unlike ADD_FAILURE, so no further values are
            // tried after an accepted one.
            FAIL() << "serial port name accepted";
        } catch (const EInvalidConfigValue& e) {
            // Compares the whole Polish message, with the offending value and the key PortName in
            // it.
            EXPECT_EQ(e.Message(),
                "Wartość \"" + value
                    + "\" parametru PortName zawiera znak niedozwolony w parametrach połączenia (; | = lub znak "
                      "sterujący).");
        }
        // The same value is now passed as the log folder, then as the host, the storage folder and
        // the output code page, so the check is not tied to the port name.
        EXPECT_THROW(MakeSerialConfigString("ttyS0", 8, 9600, "N", 1, "N", 1, 1, 1, 0, value, 0, 0, "", 0, "", ""),
            EInvalidConfigValue);
        EXPECT_THROW(
            MakeTCPIPConfigString("TCP/IP", value, 1, 1, 1, 1, 0, "", 0, 0, "", 0, "", "", false), EInvalidConfigValue);
        EXPECT_THROW(MakeTCPIPConfigString("TCP/IP", "h", 1, 1, 1, 1, 0, "", 0, 0, value, 0, "", "", false),
            EInvalidConfigValue);
        EXPECT_THROW(MakeTCPIPConfigString("TCP/IP", "h", 1, 1, 1, 1, 0, "", 0, 0, "", 0, "", value, false),
            EInvalidConfigValue);
    }
    // Blanks, paths and Polish letters are fine.
    const QString folder = QString::fromUtf8("/home/ania/Łódź logi");
    const QString config
        = MakeSerialConfigString("ttyS0", 8, 9600, "N", 1, "N", 1, 1, 1, 0, folder, 0, 0, "", 0, "Windows 1250", "");
    // The folder must read back unchanged, with its inner blank kept, as trimming touches just the
    // ends of a value.
    EXPECT_EQ(ReadConfigValue(config, "LogFolderName", ""), folder);
}
