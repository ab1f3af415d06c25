/*
 * Checks the exact bytes that BuildReceiptOpenCommand produces for the command opening a receipt,
 * one protocol variant after another. OpenParams supplies a small starting set of parameters, a
 * case alters a copy of it through the local helper, and one loop compares the results in the
 * Mazovia code page. A second test sends the same non-ASCII word through the count, header line
 * and identifier fields in three code pages. The cases share no changing state, so their order
 * does not matter.
 */
#include "Protocol.Commands.ReceiptOpen.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ReceiptOpen;
using namespace SalesTest;

namespace {

// Fields not set here keep the defaults of TReceiptOpenParams. The line count of 3 shows up only
// for an off-line type: kind 1 in Protocol123 gives "3;1$h", while kind 0 gives "0;0$h" whatever
// the count says.
TReceiptOpenParams OpenParams(int protocol, int kind = 0, const QString& linesCount = QStringLiteral("3"))
{
    TReceiptOpenParams params;
    params.ProtocolIdx = protocol;
    params.ReceiptTypeIdx = kind;
    params.LinesCount = linesCount;
    return params;
}

} // namespace

TEST(ReceiptOpen, EveryVariantBuildsItsOwnText)
{
    // Takes the parameters by value, so a change touches only the copy that is returned and each
    // table row stays a single expression.
    auto with = [](TReceiptOpenParams params, auto change) {
        change(params);
        return params;
    };
    const QStringList oneLine { QStringLiteral("Witamy") };
    const struct
    {
        const char* Name;
        TReceiptOpenParams Params;
        QByteArray Expected;
    } cases[] = {
        { "view defaults", OpenParams(Protocol5), "0;0$h" },
        { "1,2,3 off-line with a line", with(OpenParams(Protocol123, 1), [&](auto& p) { p.AdditionalLines = oneLine; }),
            "3;1$hWitamy\r" },
        { "1,2,3 on-line ignores the count", OpenParams(Protocol123, 0, QStringLiteral("7")), "0;0$h" },
        { "1,2,3 twelve lines send ten",
            with(OpenParams(Protocol123), [](auto& p) { p.AdditionalLines = Numbered(12); }),
            "0;10$hL1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\rL9\rL10\r" },
        { "blank lines between are sent, trailing ones are not",
            with(OpenParams(Protocol123),
                [](auto& p) {
                    // The last line with text is the third, so the count is 3. The blank second
                    // line still goes out as two spaces and a CR, and " b " keeps its outer
                    // spaces; the two entries after it are dropped.
                    p.AdditionalLines = { QStringLiteral("a"), QStringLiteral("  "), QStringLiteral(" b "),
                        QStringLiteral(""), QStringLiteral("\t") };
                }),
            "0;3$ha\r  \r b \r" },
        { "4 ignores the lines", with(OpenParams(Protocol4, 1), [&](auto& p) { p.AdditionalLines = oneLine; }), "3$h" },
        { "pharmacy twelve lines send three",
            with(OpenParams(Protocol::Commands::ReceiptOpen::ProtocolPharmacy),
                [](auto& p) { p.AdditionalLines = Numbered(12); }),
            "0;3$sL1\rL2\rL3\r" },
        { "pharmacy NIP with PL",
            with(OpenParams(Protocol::Commands::ReceiptOpen::ProtocolPharmacy),
                [](auto& p) {
                    // An identifier type adds two header parameters, the type and the PL flag, and
                    // a CR-terminated identifier. Type 2 with an empty identifier therefore still
                    // sends a bare CR, whereas the PL flag alone adds the two parameters but no
                    // identifier field.
                    p.CustomerIdType = 1;
                    p.PLInNIP = true;
                    p.CustomerId = QStringLiteral("1234567890");
                }),
            "0;0;1;1$s1234567890\r" },
        { "pharmacy REGON with no identifier",
            with(OpenParams(Protocol::Commands::ReceiptOpen::ProtocolPharmacy), [](auto& p) { p.CustomerIdType = 2; }),
            "0;0;2;0$s\r" },
        { "pharmacy PL alone",
            with(OpenParams(Protocol::Commands::ReceiptOpen::ProtocolPharmacy), [](auto& p) { p.PLInNIP = true; }),
            "0;0;0;1$s" },
        { "macedonian on-line", OpenParams(Protocol::Commands::ReceiptOpen::ProtocolMacedonian, 0), "0;0;0$h" },
        { "macedonian off-line",
            OpenParams(Protocol::Commands::ReceiptOpen::ProtocolMacedonian, 1, QStringLiteral("2")), "2;0;0$h" },
        { "macedonian on-line return",
            OpenParams(Protocol::Commands::ReceiptOpen::ProtocolMacedonian, 2, QStringLiteral("2")), "0;0;1$h" },
        { "macedonian off-line return",
            OpenParams(Protocol::Commands::ReceiptOpen::ProtocolMacedonian, 3, QStringLiteral("2")), "2;0;1$h" },
        { "macedonian sends no lines nor customer",
            with(OpenParams(Protocol::Commands::ReceiptOpen::ProtocolMacedonian),
                [&](auto& p) {
                    // Filled in only to show that neither reaches this variant's output. Its third
                    // parameter marks a return: kinds 2 and 3 send 1 there, and only the off-line
                    // kinds 1 and 3 send the line count.
                    p.AdditionalLines = oneLine;
                    p.CustomerIdType = 1;
                }),
            "0;0;0$h" },
        { "5 with type 0 and PL", with(OpenParams(Protocol5), [](auto& p) { p.PLInNIP = true; }), "0;0;0;0;1$h" },
        { "5 with PESEL and a line",
            with(OpenParams(Protocol5),
                [&](auto& p) {
                    // The identifier follows the header lines. Variant 5 stays at two parameters
                    // until an identifier type or the PL flag is set, then grows to five.
                    p.AdditionalLines = oneLine;
                    p.CustomerIdType = 3;
                    p.CustomerId = QStringLiteral("80010112345");
                }),
            "0;1;0;3;0$hWitamy\r80010112345\r" },
        { "5 ten lines", with(OpenParams(Protocol5), [](auto& p) { p.AdditionalLines = Numbered(11); }),
            "0;10$hL1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\rL9\rL10\r" },
        { "no variant", OpenParams(-1), "" },
        { "variant past the list", OpenParams(5), "" },
    };
    // The variants -1 and 5 lie outside the known range and must yield an empty command.
    for (const auto& c : cases)
        EXPECT_EQ(BuildReceiptOpenCommand(c.Params, Mazovia), c.Expected) << c.Name;
}

TEST(ReceiptOpen, HeaderLinesAndTheCustomerIdGoOutInTheCodePage)
{
    TReceiptOpenParams params = OpenParams(Protocol5);
    params.AdditionalLines = { U("Łódź") };
    params.CustomerIdType = 1;
    params.CustomerId = U("Łódź");
    // An off-line type is needed here, because an on-line receipt would send 0 in place of the
    // count text.
    params.ReceiptTypeIdx = 1;
    // The count is free text to the builder: it is converted and sent as typed, not parsed as a
    // number.
    params.LinesCount = U("Łódź");
    for (const int codePage : { Mazovia, Windows1250, CP852 }) {
        const QByteArray lodz = Lodz(codePage);
        EXPECT_EQ(BuildReceiptOpenCommand(params, codePage), lodz + ";1;0;1;0$h" + lodz + '\r' + lodz + '\r')
            << codePage;
    }
}
