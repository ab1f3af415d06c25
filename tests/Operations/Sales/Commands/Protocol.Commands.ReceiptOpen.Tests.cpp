#include "Protocol.Commands.ReceiptOpen.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ReceiptOpen;
using namespace SalesTest;

namespace {

TReceiptOpenParams Params(int protocol, int kind = 0, const QString& linesCount = QStringLiteral("3"))
{
    TReceiptOpenParams params;
    params.ProtocolIdx = protocol;
    params.ReceiptTypeIdx = kind;
    params.LinesCount = linesCount;
    return params;
}

QStringList Numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("L%1").arg(i);
    return lines;
}

} // namespace

TEST(ReceiptOpen, EveryVariantBuildsItsOwnText)
{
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
        { "view defaults", Params(Protocol5), "0;0$h" },
        { "1,2,3 off-line with a line", with(Params(Protocol123, 1), [&](auto& p) { p.AdditionalLines = oneLine; }),
            "3;1$hWitamy\r" },
        { "1,2,3 on-line ignores the count", Params(Protocol123, 0, QStringLiteral("7")), "0;0$h" },
        { "1,2,3 twelve lines send ten", with(Params(Protocol123), [](auto& p) { p.AdditionalLines = Numbered(12); }),
            "0;10$hL1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\rL9\rL10\r" },
        { "blank lines between are sent, trailing ones are not",
            with(Params(Protocol123),
                [](auto& p) {
                    p.AdditionalLines = { QStringLiteral("a"), QStringLiteral("  "), QStringLiteral(" b "),
                        QStringLiteral(""), QStringLiteral("\t") };
                }),
            "0;3$ha\r  \r b \r" },
        { "4 ignores the lines", with(Params(Protocol4, 1), [&](auto& p) { p.AdditionalLines = oneLine; }), "3$h" },
        { "pharmacy twelve lines send three",
            with(Params(ProtocolPharmacy), [](auto& p) { p.AdditionalLines = Numbered(12); }), "0;3$sL1\rL2\rL3\r" },
        { "pharmacy NIP with PL",
            with(Params(ProtocolPharmacy),
                [](auto& p) {
                    p.CustomerIdType = 1;
                    p.PLInNIP = true;
                    p.CustomerId = QStringLiteral("1234567890");
                }),
            "0;0;1;1$s1234567890\r" },
        { "pharmacy REGON with no identifier", with(Params(ProtocolPharmacy), [](auto& p) { p.CustomerIdType = 2; }),
            "0;0;2;0$s\r" },
        { "pharmacy PL alone", with(Params(ProtocolPharmacy), [](auto& p) { p.PLInNIP = true; }), "0;0;0;1$s" },
        { "macedonian on-line", Params(ProtocolMacedonian, 0), "0;0;0$h" },
        { "macedonian off-line", Params(ProtocolMacedonian, 1, QStringLiteral("2")), "2;0;0$h" },
        { "macedonian on-line return", Params(ProtocolMacedonian, 2, QStringLiteral("2")), "0;0;1$h" },
        { "macedonian off-line return", Params(ProtocolMacedonian, 3, QStringLiteral("2")), "2;0;1$h" },
        { "macedonian sends no lines nor customer",
            with(Params(ProtocolMacedonian),
                [&](auto& p) {
                    p.AdditionalLines = oneLine;
                    p.CustomerIdType = 1;
                }),
            "0;0;0$h" },
        { "5 with type 0 and PL", with(Params(Protocol5), [](auto& p) { p.PLInNIP = true; }), "0;0;0;0;1$h" },
        { "5 with PESEL and a line",
            with(Params(Protocol5),
                [&](auto& p) {
                    p.AdditionalLines = oneLine;
                    p.CustomerIdType = 3;
                    p.CustomerId = QStringLiteral("80010112345");
                }),
            "0;1;0;3;0$hWitamy\r80010112345\r" },
        { "5 ten lines", with(Params(Protocol5), [](auto& p) { p.AdditionalLines = Numbered(11); }),
            "0;10$hL1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\rL9\rL10\r" },
        { "no variant", Params(-1), "" },
        { "variant past the list", Params(5), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildReceiptOpenCommand(c.Params, Mazovia), c.Expected) << c.Name;
}

TEST(ReceiptOpen, HeaderLinesAndTheCustomerIdGoOutInTheCodePage)
{
    TReceiptOpenParams params = Params(Protocol5);
    params.AdditionalLines = { U("Łódź") };
    params.CustomerIdType = 1;
    params.CustomerId = U("Łódź");
    params.ReceiptTypeIdx = 1;
    params.LinesCount = U("Łódź");
    for (const int codePage : { Mazovia, Windows1250, CP852 }) {
        const QByteArray lodz = Lodz(codePage);
        EXPECT_EQ(BuildReceiptOpenCommand(params, codePage), lodz + ";1;0;1;0$h" + lodz + '\r' + lodz + '\r')
            << codePage;
    }
}
