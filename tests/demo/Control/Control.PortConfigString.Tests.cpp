/*
 * Checks how a port string of key=value pairs is read into editor fields and written back.
 * LookupValue finds one value, ChooseItem turns a value into a list index, Parse fills
 * TPortConfigFields with the help of both kinds of rule, and Build writes the fields out again.
 * Parse receives its port list through a callable, so the results do not depend on the ports of
 * the machine that runs the tests. Tables hold the variants of one rule; single tests cover what
 * Parse leaves untouched, port order and a missing selection.
 */
#include "Control.PortConfigString.h"

#include <gtest/gtest.h>

using namespace Control::PortConfigString;

namespace {

// COM1 stands first because an unknown port name falls back to the first entry. The mixed case of
// ttyUSB0 is needed by the round trip that starts from "ttyusb0" and expects this spelling back.
const QStringList FixedPorts { QStringLiteral("COM1"), QStringLiteral("COM3"), QStringLiteral("ttyUSB0") };

// Parse changes the fields it is given, so it works on a copy of start; what the string did not
// touch can then be compared with start.
TPortConfigFields Parsed(const QString& config, const TPortConfigFields& start = TPortConfigFields())
{
    TPortConfigFields fields = start;
    Parse(config, fields, [] { return FixedPorts; });
    return fields;
}

} // namespace

struct TLookupCase
{
    // Becomes part of the test name through the lambda at the instantiation, so it may hold only
    // letters, digits and underscores and must be unique in its table.
    const char* Name;
    const char* Config;
    const char* Key;
    const char* Expected;
};

class PortConfigLookup : public ::testing::TestWithParam<TLookupCase>
{
};

TEST_P(PortConfigLookup, FindsKeysOnlyAtPairStarts)
{
    const TLookupCase& c = GetParam();
    // "dflt" occurs in no Config, so that result can only be the fallback.
    EXPECT_EQ(LookupValue(QString::fromUtf8(c.Config), QString::fromUtf8(c.Key), QStringLiteral("dflt")),
        QString::fromUtf8(c.Expected));
}

// In "ConnectionTimeout=20000" the text "Timeout=" begins at offset 10, inside a pair, so the
// lookup gives the default. Blanks before a key and around a value are dropped, but a blank
// between key and "=" makes it another key.
INSTANTIATE_TEST_SUITE_P(Cases, PortConfigLookup,
    ::testing::Values(TLookupCase { "Plain", "PortName=COM1;Speed=9600", "Speed", "9600" },
        TLookupCase { "TimeoutAfterConnectionTimeout", "ConnectionTimeout=20000;Timeout=7000", "Timeout", "7000" },
        TLookupCase { "TimeoutInsideALongerKey", "ConnectionTimeout=20000", "Timeout", "dflt" },
        TLookupCase { "BlankBeforeTheEqualsSign", "A=1|  Speed = 19200 |B=2", "Speed", "dflt" },
        TLookupCase { "BlanksAfterABar", "A=1|  Speed= 19200 |B=2", "Speed", "19200" },
        TLookupCase { "KeysKeepTheirCase", "speed=19200", "Speed", "dflt" }, // keys keep their letter case
        TLookupCase {
            "FirstPairWinsEvenEmpty", "Speed=;Speed=300", "Speed", "dflt" }, // the first pair wins, even empty
        TLookupCase { "EqualsSignInAValue", "Host=a=b;Port=1", "Host", "a=b" },
        TLookupCase { "EmptyString", "", "Speed", "dflt" }, TLookupCase { "KeyWithoutValue", "Speed", "Speed", "dflt" },
        TLookupCase { "EmptyPairsBefore", ";;Speed=1", "Speed", "1" }),
    [](const auto& info) { return std::string(info.param.Name); });

struct TChooseCase
{
    const char* Name;
    const char* Value;
    const char* Default;
    bool ByFirstCharacter;
    // Index into ParityItems(); by these cases 0 is the default "N", 2 is Even and 4 is Mark.
    int Expected;
};

class PortConfigChooseItem : public ::testing::TestWithParam<TChooseCase>
{
};

TEST_P(PortConfigChooseItem, FallsBackToTheDefaultThenTheFirstItem)
{
    const TChooseCase& c = GetParam();
    EXPECT_EQ(ChooseItem(ParityItems(), QString::fromUtf8(c.Value), QString::fromUtf8(c.Default), c.ByFirstCharacter),
        c.Expected);
}

// With ByFirstCharacter the letter case counts: "e" matches no item, so the default "N" gives 0,
// while "E" gives 2. Without it whole words are compared ignoring case, so "even" gives 2.
INSTANTIATE_TEST_SUITE_P(Cases, PortConfigChooseItem,
    ::testing::Values(TChooseCase { "IgnoringCase", "even", "N", false, 2 },
        TChooseCase { "FirstCharacterOfAWord", "Even", "N", true, 2 },
        TChooseCase { "FirstCharacter", "E", "N", true, 2 },
        TChooseCase { "FirstCharacterKeepsCase", "e", "N", true, 0 },
        TChooseCase { "DefaultItem", "x", "Mark", false, 4 }, TChooseCase { "FirstItem", "x", "y", false, 0 }),
    [](const auto& info) { return std::string(info.param.Name); });

// With no first item to fall back to the result is -1, the same value that Build takes as no
// selection. The suite above is registered under the prefix "Cases/", so this plain test can share
// its name.
TEST(PortConfigChooseItem, NothingInAnEmptyList)
{
    EXPECT_EQ(ChooseItem({}, QStringLiteral("a"), QStringLiteral("b"), false), -1);
}

// COM9 is not among FixedPorts, so the first port is shown. The list fields hold indexes, and
// reading them back through the item lists checks the text the user sees.
TEST(PortConfigParse, SerialStringWithAnUnknownPortShowsTheDefaults)
{
    const TPortConfigFields fields = Parsed(QStringLiteral("PortName=COM9"));
    EXPECT_EQ(fields.ConnectionType, ctSerialPort);
    EXPECT_EQ(fields.SerialPortNames, FixedPorts);
    EXPECT_EQ(fields.SerialPortName, QStringLiteral("COM1"));
    EXPECT_EQ(DataBitsItems().at(fields.DataBits), QStringLiteral("8"));
    EXPECT_EQ(fields.Speed, QStringLiteral("9600"));
    EXPECT_EQ(ParityItems().at(fields.Parity), QStringLiteral("None"));
    EXPECT_EQ(StopBitsItems().at(fields.StopBits), QStringLiteral("1"));
    EXPECT_EQ(FlowControlItems().at(fields.FlowControl), QStringLiteral("None"));
    EXPECT_EQ(fields.ReadTimeout, QStringLiteral("40000"));
    // A missing key gives 50 here, whereas fields that were never parsed hold 500, as the Build
    // test at the end shows.
    EXPECT_EQ(fields.WriteTimeout, QStringLiteral("50"));
    EXPECT_TRUE(fields.UseReadBuffer);
}

struct TRoundTripCase
{
    const char* Name;
    const char* Input;
    const char* Built;
};

class PortConfigRoundTrip : public ::testing::TestWithParam<TRoundTripCase>
{
};

// Each type parsed and written again in its own key order.
TEST_P(PortConfigRoundTrip, BuildsTheStringOfTheParsedType)
{
    const TRoundTripCase& c = GetParam();
    EXPECT_EQ(Build(Parsed(QString::fromUtf8(c.Input))), QString::fromUtf8(c.Built));
}

// Words come back as their letters (Even as E, Hardware as H), and missing keys are written with
// their defaults. "Parity=e" becomes N because the first character keeps its case, while "ttyusb0"
// takes the spelling of the port list.
INSTANTIATE_TEST_SUITE_P(Cases, PortConfigRoundTrip,
    ::testing::Values(TRoundTripCase { "SerialAllKeys",
                          "PortName=COM3;DataBits=7;Speed= 19200 ;Parity=Even;StopBits=2;FlowControl=Hardware;"
                          "ReadTimeout=5000;WriteTimeout=500;UseReadBuffer=0",
                          "PortName=COM3;DataBits=7;Speed=19200;Parity=E;StopBits=2;FlowControl=H;ReadTimeout=5000;"
                          "WriteTimeout=500;UseReadBuffer=0" },
        TRoundTripCase { "SerialBarsAndDefaults", "PortName=ttyusb0|FlowControl=X|Parity=e",
            "PortName=ttyUSB0;DataBits=8;Speed=9600;Parity=N;StopBits=1;FlowControl=X;ReadTimeout=40000;"
            "WriteTimeout=50;UseReadBuffer=1" },
        TRoundTripCase { "SerialEmptyFlowControl", "PortName=COM1;FlowControl=",
            "PortName=COM1;DataBits=8;Speed=9600;Parity=N;StopBits=1;FlowControl=N;ReadTimeout=40000;"
            "WriteTimeout=50;UseReadBuffer=1" },
        TRoundTripCase { "TcpLowerCaseType", "PortName=tcp/ip;Timeout=7000;Host=10.0.0.5;ConnectionTimeout=20000",
            "PortName=TCP/IP;Host=10.0.0.5;Port=5002;ConnectionTimeout=20000;Timeout=7000" },
        TRoundTripCase {
            "TcpDefaults", "PortName=TCP/IP", "PortName=TCP/IP;Host=;Port=5002;ConnectionTimeout=20000;Timeout=10000" },
        TRoundTripCase { "Hub", "PortName=ZelkCommHub;HubLinkName=L;ConnectToHubAsMaster=0",
            "PortName=ZelkCommHub;HubChannelID=1;HubChannelName=;HubLinkName=L;Timeout=10000;"
            "ConnectToHubAsMaster=0" }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PortConfigParse, TimeoutStandingAfterConnectionTimeoutKeepsBothValues)
{
    const TPortConfigFields fields
        = Parsed(QStringLiteral("PortName=TCP/IP;Host=h;ConnectionTimeout=20000;Timeout=7000"));
    EXPECT_EQ(fields.ConnectionTimeout, QStringLiteral("20000"));
    EXPECT_EQ(fields.TCPIPTimeout, QStringLiteral("7000"));
}

// Parse writes only the fields of the type the string names, so values entered for TCP/IP or the
// hub survive a serial string.
TEST(PortConfigParse, FieldsOfTheOtherTypesKeepWhatTheyHad)
{
    TPortConfigFields start;
    start.Host = QStringLiteral("kept");
    start.HubLinkName = QStringLiteral("also kept");
    const TPortConfigFields fields = Parsed(QStringLiteral("PortName=COM3;Speed=300"), start);
    EXPECT_EQ(fields.Host, QStringLiteral("kept"));
    EXPECT_EQ(fields.HubLinkName, QStringLiteral("also kept"));
    EXPECT_EQ(fields.Speed, QStringLiteral("300"));
}

// An empty list counts as unreadable: the names the fields were constructed with stay, and the
// string's own port is still selected.
TEST(PortConfigParse, AnUnreadablePortListKeepsTheOneShown)
{
    TPortConfigFields fields;
    Parse(QStringLiteral("PortName=COM5"), fields, [] { return QStringList(); });
    EXPECT_EQ(fields.SerialPortNames, DesignSerialPorts());
    EXPECT_EQ(fields.SerialPortName, QStringLiteral("COM5"));
}

// The number decides, not the text: compared as text, COM10 would come before COM2.
TEST(PortConfigParse, ComPortsComeFirstInNumberOrder)
{
    EXPECT_EQ(OrderSerialPorts(
                  { QStringLiteral("COM10"), QStringLiteral("ttyS0"), QStringLiteral("COM2"), QStringLiteral("COM1") }),
        QStringList(
            { QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM10"), QStringLiteral("ttyS0") }));
}

// An index of -1 leaves the whole FlowControl pair out instead of writing it with an empty value.
TEST(PortConfigBuild, NoFlowControlPairWithoutASelection)
{
    TPortConfigFields fields;
    fields.FlowControl = -1;
    EXPECT_EQ(Build(fields),
        QStringLiteral("PortName=COM1;DataBits=8;Speed=9600;Parity=N;StopBits=1;ReadTimeout=40000;"
                       "WriteTimeout=500;UseReadBuffer=1"));
}
