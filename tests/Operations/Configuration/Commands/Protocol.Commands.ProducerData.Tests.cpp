/*
 * Pins the exact bytes that BuildProducerDataCommands returns for variants 0 to 3 and for an
 * unknown variant, and which addresses HasRepositoryHost takes as naming a host. In the first test
 * each row copies one shared parameter set, changes a few fields and compares the whole list of
 * commands, so their order counts as well as their content. The second test is a plain table of
 * addresses and answers.
 */
#include "Protocol.Commands.ProducerData.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ProducerData;

namespace {

TEST(ProducerDataCommands, ExactBytesOfEachVariant)
{
    struct TCase
    {
        const char* Name;
        TProducerDataParams Params;
        QList<QByteArray> Expected;
    };
    // Fields not set here keep the defaults of the struct. The rows rely on SetUniqueNumber being
    // on by default: the "nothing ticked" row has to switch it off to get an empty list.
    TProducerDataParams base;
    base.UniqueNumber = QStringLiteral("ABC1234567890");
    base.FactoryNumber = QStringLiteral("ABC12345678");
    base.MACAddress = QStringLiteral("00:11:22:33:44:55");
    base.DeviceNumber = QStringLiteral("0");
    base.RepositoryServerAddress = QStringLiteral("https://cpd.example:5062");

    // Works on a copy of base, so a field changed for one row cannot reach the next.
    auto variant = [&](int protocol, auto change) {
        TProducerDataParams params = base;
        params.ProtocolIdx = protocol;
        change(params);
        return params;
    };
    // The "\xAF" literal (Ż in Windows-1250) is split before the 7, because a hex escape takes
    // every hex digit that follows it.
    const TCase cases[] = {
        { "0: unique number only", variant(0, [](TProducerDataParams&) {}), { "$$ABC1234567890/" } },
        { "0: pharmacy and device type 1",
            variant(0,
                [](TProducerDataParams& p) {
                    p.PharmacyVersion = true;
                    p.SetDeviceType = true;
                    p.DeviceTypeIdx = 1;
                }),
            { "$$ABC1234567890/1/", "2^v1/" } },
        { "0: all three in order",
            variant(0,
                [](TProducerDataParams& p) {
                    p.SetCommunicationProtocol = true;
                    p.CommunicationProtocolIdx = 1;
                    p.SetDeviceType = true;
                    p.DeviceTypeIdx = 0;
                }),
            { "$$ABC1234567890/", "1^v1/", "2^v0/" } },
        { "0: nothing ticked", variant(0, [](TProducerDataParams& p) { p.SetUniqueNumber = false; }), {} },
        { "1: pharmacy and 80 mm",
            variant(1,
                [](TProducerDataParams& p) {
                    // The option flags travel as one number: the first and fourth give 17, all
                    // four give 27, and the second alone gives 2 in variant 2, which leaves 8 for
                    // the third.
                    p.Options = { true, false, false, true };
                    p.SetDeviceType = true; // ignored outside variant 0
                }),
            { "1$$ABC1234567890/17/" } },
        { "1: every option",
            variant(1,
                [](TProducerDataParams& p) {
                    p.Options = { true, true, true, true };
                }),
            { "1$$ABC1234567890/27/" } },
        { "2: without repository",
            variant(2,
                [](TProducerDataParams& p) {
                    // The leading 1 turns into 2 in the next row, where the repository address
                    // follows as a last field closed by a carriage return instead of a slash.
                    p.Options = { false, true, false, false };
                }),
            { "1$$ABC1234567890/ABC12345678/2/00:11:22:33:44:55/" } },
        { "2: with repository", variant(2, [](TProducerDataParams& p) { p.SetRepositoryServerAddress = true; }),
            { "2$$ABC1234567890/ABC12345678/0/00:11:22:33:44:55/https://cpd.example:5062\r" } },
        { "3: device number", variant(3, [](TProducerDataParams& p) { p.DeviceNumber = QStringLiteral("Ż7"); }),
            { "1$$ABC1234567890/\xAF"
              "7/" } },
        { "unknown variant", variant(4, [](TProducerDataParams&) {}), {} },
    };
    // An empty expected list means no command at all; a list holding one empty command would fail.
    for (const TCase& c : cases)
        EXPECT_EQ(BuildProducerDataCommands(c.Params, Windows1250), c.Expected) << c.Name;
}

TEST(ProducerDataCommands, RepositoryAddressNeedsAHost)
{
    // A port or a path does not make up for a missing host, nor does a blank in its place. The
    // scheme may be left out, as in "cpd.example:5062".
    const struct
    {
        const char* Address;
        bool Host;
    } cases[] = {
        { "https://:5062", false },
        { "https://", false },
        { "", false },
        { "  https:// :5062/api", false },
        { "https://cpd.example:5062", true },
        { "https://10.0.0.1", true },
        { "cpd.example:5062", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasRepositoryHost(QString::fromUtf8(c.Address)), c.Host) << c.Address;
}

} // namespace
