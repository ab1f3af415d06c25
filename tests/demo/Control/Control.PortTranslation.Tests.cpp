/*
 * Checks the translation of an editor's port string into the string that the communication core
 * reads. Translate gives either a usable ConfigString with the time-out to wait for an answer, or
 * a refusal with its reason. The accepted strings are read back through the core's own Get
 * functions instead of being compared as text, so a key the core cannot find shows up as a wrong
 * value. The later tests cover the short form that starts with a port name and the optional read
 * step, Translate's second argument.
 */
#include "Communication.Config.Utils.h"
#include "Control.PortTranslation.h"

#include <gtest/gtest.h>

using namespace Communication::Config::Utils;
using Control::PortTranslation::Translate;

// What the core reads back from the translated string.
TEST(PortTranslation, SerialKeysReachTheCoreAsWritten)
{
    const auto connection = Translate(QStringLiteral("PortName=/dev/ttyUSB0;DataBits=7;Speed=19200;Parity=Even;"
                                                     "StopBits=2;FlowControl=H;ReadTimeout=5000;WriteTimeout=500;"
                                                     "UseReadBuffer=1"));
    // Stops here on a refusal, because a refused string leaves ConfigString empty and the reads
    // below would say nothing about the translation.
    ASSERT_TRUE(connection.Usable);
    const QString& core = connection.ConfigString;
    EXPECT_TRUE(IsSerialConnection(core));
    EXPECT_EQ(GetPortName(core), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(GetDataBits(core), 7);
    EXPECT_EQ(GetBaudRate(core), 19200);
    EXPECT_EQ(GetParity(core), TParity::Even);
    EXPECT_EQ(GetStopBits(core), TStopBits::Two);
    EXPECT_EQ(GetFlowControl(core), TFlowControl::Hardware);
    EXPECT_EQ(GetReadTimeout(core), 5000);
    EXPECT_EQ(GetWriteTimeout(core), 500);
    // This pair is accepted in the input but is not passed on to the core.
    EXPECT_FALSE(core.contains(QLatin1String("UseReadBuffer")));
    // For a serial link the wait for an answer comes from ReadTimeout.
    EXPECT_EQ(connection.Timeout, 5000);
}

// These figures equal the ones Parse shows for a string with only a port name (9600, 8, 50 and
// 40000), so a change to one side has to be made on the other too.
TEST(PortTranslation, SerialDefaultsAreTheEditorsOnes)
{
    const auto connection = Translate(QStringLiteral("PortName=COM1"));
    ASSERT_TRUE(connection.Usable);
    EXPECT_EQ(GetBaudRate(connection.ConfigString), 9600);
    EXPECT_EQ(GetDataBits(connection.ConfigString), 8);
    EXPECT_EQ(GetWriteTimeout(connection.ConfigString), 50);
    EXPECT_EQ(connection.Timeout, 40000);
}

// The core would find "Timeout=" inside "ConnectionTimeout=" and miss a
// "Timeout" key altogether; it reads "TCPIPTimeout".
TEST(PortTranslation, TcpTimeoutBecomesTheCoresOwnKey)
{
    // The two time-outs differ, and ConnectionTimeout stands first, so a search that stops at the
    // first "Timeout=" would give 20000 instead of 7000.
    const auto connection
        = Translate(QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=6001;ConnectionTimeout=20000;Timeout=7000"));
    ASSERT_TRUE(connection.Usable);
    const QString& core = connection.ConfigString;
    EXPECT_FALSE(IsSerialConnection(core));
    EXPECT_EQ(GetHost(core), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(GetPort(core), 6001);
    EXPECT_EQ(GetConnectionTimeout(core), 20000);
    EXPECT_EQ(GetTCPIPTimeout(core), 7000);
    EXPECT_FALSE(IsListenMode(core));
    EXPECT_EQ(connection.Timeout, 7000);
}

struct TRefusalCase
{
    const char* Name;
    const char* Config;
    const char* Reason; // a part of the refusal
};

class PortTranslationRefusal : public ::testing::TestWithParam<TRefusalCase>
{
};

// A refusal has to leave ConfigString empty as well as clear Usable, so a caller that looks at the
// string alone still has nothing to open.
TEST_P(PortTranslationRefusal, OpensNothing)
{
    const auto connection = Translate(QString::fromUtf8(GetParam().Config));
    EXPECT_FALSE(connection.Usable);
    EXPECT_TRUE(connection.ConfigString.isEmpty());
    EXPECT_TRUE(connection.Refusal.contains(QString::fromUtf8(GetParam().Reason))) << connection.Refusal.toStdString();
}

// "COM3:9600;Speed=115200" counts as two speeds because ":9600" stands for a Speed pair, and an
// empty first "Speed=" counts as one too. 99999999999 consists of digits but does not fit a 32-bit
// int, so it is out of range rather than not a number. 65536 is one above the highest TCP port. A
// value with an equals sign is refused: the core finds keys by their text, and "Host=Port=1" would
// hold a second key.
INSTANTIATE_TEST_SUITE_P(Cases, PortTranslationRefusal,
    ::testing::Values(TRefusalCase { "Hub", "PortName=ZelkCommHub;HubChannelID=1", "Linux" },
        TRefusalCase { "HubLowerCase", "PortName=zelkcommhub", "Linux" },
        TRefusalCase { "NoHost", "PortName=TCP/IP;Port=5002", "no host" },
        TRefusalCase { "HostWithEqualsSign", "PortName=TCP/IP;Host=Port=1", "Port=1" },
        TRefusalCase { "PortNameWithEqualsSign", "PortName=a=b", "a=b" },
        // A string that says no port is not taken for "COM1".
        TRefusalCase { "Garbage", "garbage", "\"garbage\" is not a list of key=value pairs" },
        TRefusalCase { "GarbageAfterPairs", "PortName=COM2;garbage", "is not a list of key=value pairs" },
        TRefusalCase { "ANameAfterPairs", "Speed=9600;COM3", "is not a list of key=value pairs" },
        TRefusalCase { "AKeyWithoutName", "=COM3", "is not a list of key=value pairs" },
        TRefusalCase { "Empty", "  ", "is empty" }, TRefusalCase { "HubByName", "ZelkCommHub", "Linux" },
        // An empty port name is no "COM1".
        TRefusalCase { "EmptyPortName", "PortName=", "PortName is empty" },
        TRefusalCase { "BlankPortNameWithPairs", "PortName= ;Speed=9600", "PortName is empty" },
        // Numbers that are none, too large, or no speed, port or time-out.
        TRefusalCase { "TimeoutWithUnit", "PortName=COM1;ReadTimeout=5s", "ReadTimeout=5s is not a whole number" },
        TRefusalCase { "PortNotANumber", "PortName=TCP/IP;Host=h;Port=x", "Port=x is not a whole number" },
        TRefusalCase { "TimeoutWithExponent", "PortName=TCP/IP;Host=h;Timeout=1e3", "Timeout=1e3 is not a whole" },
        TRefusalCase { "SpeedAsAWord", "PortName=COM1;Speed=fast", "Speed=fast is not a whole number" },
        TRefusalCase { "SpeedTooLarge", "PortName=COM1;Speed=99999999999", "Speed=99999999999 is out of range" },
        TRefusalCase { "SpeedZero", "PortName=COM1;Speed=0", "Speed=0 is not a positive number" },
        TRefusalCase { "SpeedNegative", "PortName=COM1;Speed=-1", "Speed=-1 is not a positive number" },
        TRefusalCase { "ReadTimeoutZero", "PortName=COM1;ReadTimeout=0", "ReadTimeout=0 is not a positive" },
        TRefusalCase { "WriteTimeoutNegative", "ttyS0;WriteTimeout=-5", "WriteTimeout=-5 is not a positive" },
        TRefusalCase { "PortNegative", "PortName=TCP/IP;Host=h;Port=-5", "Port=-5 is not a positive number" },
        TRefusalCase { "PortAboveTcp", "PortName=TCP/IP;Host=h;Port=65536", "Port=65536 is out of range (1 to 65535)" },
        TRefusalCase { "TimeoutNegative", "PortName=TCP/IP;Host=h;Timeout=-1", "Timeout=-1 is not a positive number" },
        TRefusalCase { "ConnectionTimeoutZero", "PortName=TCP/IP;Host=h;ConnectionTimeout=0", "is not a positive" },
        // Two values of one key: the reader would take the first silently.
        TRefusalCase { "TwoSpeeds", "COM3:9600;Speed=115200", "gives Speed twice: \"9600\" and \"115200\"" },
        TRefusalCase { "TwoSpeedPairs", "PortName=COM3;Speed=;Speed=115200", "gives Speed twice" },
        TRefusalCase { "TwoPorts", "COM3;PortName=COM4", "gives PortName twice: \"COM3\" and \"COM4\"" },
        TRefusalCase { "TwoHosts", "PortName=TCP/IP;Host=a;Host=b", "gives Host twice" }),
    [](const auto& info) { return std::string(info.param.Name); });

// A port name may stand first, with the speed after ":", as the runner's
// help shows it ("/port=COM3:9600").
TEST(PortTranslation, APortNameFirstStandsForItsPairs)
{
    // Where no ":" gives a speed, the default 9600 is expected. The letter case of the port name
    // is kept, so "com7" stays "com7".
    const struct
    {
        const char* Config;
        const char* Port;
        int Speed;
    } cases[] = {
        { "COM3:9600", "COM3", 9600 },
        { "ttyUSB0", "ttyUSB0", 9600 },
        { "/dev/ttyS1:19200;ReadTimeout=700", "/dev/ttyS1", 19200 },
        { "com7", "com7", 9600 },
        // The same value twice says one thing.
        { "COM3:19200;Speed=19200", "COM3", 19200 },
    };
    for (const auto& c : cases) {
        const auto connection = Translate(QString::fromUtf8(c.Config));
        ASSERT_TRUE(connection.Usable) << c.Config << ": " << connection.Refusal.toStdString();
        EXPECT_EQ(GetPortName(connection.ConfigString), QString::fromUtf8(c.Port)) << c.Config;
        EXPECT_EQ(GetBaudRate(connection.ConfigString), c.Speed) << c.Config;
    }
    // Pairs after the short form still count: the 700 replaces the default wait of 40000.
    EXPECT_EQ(Translate(QStringLiteral("/dev/ttyS1:19200;ReadTimeout=700")).Timeout, 700);
}

// A link that polls reads in short steps; the string's own time-out stays
// the wait for an answer. Every form of the string takes the step.
TEST(PortTranslation, AReadStepReplacesOnlyTheLinksReadTimeOut)
{
    // Timeout is the wait the string itself asks for. "/dev/ttyS1" names none, so it keeps the
    // default 40000 although its reads take the step.
    const struct
    {
        const char* Config;
        int Timeout;
    } cases[] = {
        { "PortName=TCP/IP;Host=127.0.0.1;Port=6001;Timeout=7000", 7000 },
        { "PortName=/dev/ttyS1;ReadTimeout=700", 700 },
        { "/dev/ttyS1", 40000 },
        { "COM3:9600;ReadTimeout=900", 900 },
    };
    for (const auto& c : cases) {
        // The step of 100 differs from each time-out in the table, so a mix-up of the two cannot
        // go unnoticed.
        const auto connection = Translate(QString::fromUtf8(c.Config), 100);
        ASSERT_TRUE(connection.Usable) << c.Config << ": " << connection.Refusal.toStdString();
        const QString& core = connection.ConfigString;
        // The step lands in ReadTimeout on a serial link and in TCPIPTimeout on a TCP link, so the
        // key to read depends on the kind of connection.
        EXPECT_EQ(IsSerialConnection(core) ? GetReadTimeout(core) : GetTCPIPTimeout(core), 100) << c.Config;
        EXPECT_EQ(connection.Timeout, c.Timeout) << c.Config;
    }
}
