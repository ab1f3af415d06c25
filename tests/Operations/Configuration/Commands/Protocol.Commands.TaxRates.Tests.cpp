/*
 * Checks how a tax rate request becomes the bytes of the $p command, and which rate texts are
 * refused on the way. Command and protocol indexes decide how many of the seven rates are sent,
 * and the protocol also decides which codes stand for exempt and inactive rates. Separate tables
 * cover the finished command, the rewriting of a single rate and the grammar of typed rates. The
 * last test ties them together: only rates that will be sent are validated.
 */
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.TaxRates.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::TaxRates;

namespace {

TSetTaxRatesRequest Request(int protocol, int command, int count, std::array<QString, 7> rates)
{
    TSetTaxRatesRequest request;
    request.ProtocolIndex = protocol;
    request.CommandIndex = command;
    request.PTUCountIndex = count;
    request.Rates = std::move(rates);
    return request;
}

// Four numeric rates, an exempt one and two empty ones. With all seven sent, the last three become
// 100/101/101 on protocol 1 and 98.99/99.99/99.99 on protocol 2.
const std::array<QString, 7> Usual { QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("5"),
    QStringLiteral("0"), QStringLiteral("ZW"), QString(), QString() };

// The time of 13:45 is there on purpose: the expected commands hold just "2025-01-01", so the time
// must be dropped. The check is an EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value.
TDateTime RateDate(int year, int month, int day)
{
    TDateTime date = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(year, month, day, 13, 45, 0, date));
    return date;
}

TEST(TaxRatesCommands, ExactBytesOverVariantsProtocolsDatesAndNames)
{
    struct TCase
    {
        const char* Name;
        int Protocol;
        int Command;
        int Count;
        bool WithDate;
        const char* Cash;
        const char* Cashier;
        QByteArray Expected;
    };
    // Before $p come the count, which command 0 leaves out, and a 1 when a date follows, joined by
    // a semicolon. Count 0 is sent as 0 but stands for four rates, while protocol 2 sends seven
    // even with 1 chosen. If either name is given, both are sent, each closed by a carriage
    // return, hence the two in a row after "Kasa Łódź".
    const TCase cases[] = {
        { "basic, protocol 4", 1, 0, 0, false, "", "", "$p23/8/5/0/" },
        { "basic with date", 1, 0, 0, true, "", "", "1$p23/8/5/0/2025-01-01;" },
        { "basic and additional", 1, 1, 6, false, "", "", "6$p23/8/5/0/100/101/" },
        { "basic and additional, old protocol", 0, 1, 6, false, "", "", "6$p23/8/5/0/98.99/99.99/" },
        { "up to seven with date", 1, 3, 7, true, "", "", "7;1$p23/8/5/0/100/101/101/2025-01-01;" },
        { "up to seven, 0 stands for four", 1, 3, 0, false, "", "", "0$p23/8/5/0/" },
        { "up to six, five chosen", 0, 2, 5, false, "", "", "5$p23/8/5/0/98.99/" },
        { "ORVANTA seven whatever the count", 2, 2, 1, false, "", "", "7$p23/8/5/0/98.99/99.99/99.99/" },
        { "Macedonian up to six with date", 3, 2, 6, true, "", "", "6;1$p23/8/5/0/98.99/99.99/2025-01-01;" },
        { "cash name encoded", 1, 0, 0, false, "Kasa Łódź", "",
            "$pKasa \xA3\xF3"
            "d\x9F\r\r23/8/5/0/" },
        { "cash and cashier with date", 1, 3, 4, true, "K1", "Ala", "4;1$pK1\rAla\r23/8/5/0/2025-01-01;" },
        { "unknown variant", 1, 4, 0, false, "", "", "" },
    };
    for (const TCase& c : cases) {
        TSetTaxRatesRequest request = Request(c.Protocol, c.Command, c.Count, Usual);
        request.WithDate = c.WithDate;
        // Set in every row, also those without a date, so the rows show that WithDate alone
        // decides whether the date is sent.
        request.ConfirmationDate = RateDate(2025, 1, 1);
        request.CashName = QString::fromUtf8(c.Cash);
        request.CashierName = QString::fromUtf8(c.Cashier);
        EXPECT_EQ(BuildSetTaxRatesCommand(request, Windows1250), c.Expected) << c.Name;
    }
}

TEST(TaxRatesCommands, RateTextsGoByProtocol)
{
    // Blanks around a number go and a comma becomes a dot, but the digits stay as typed, so "023"
    // is not shortened. One blank means exempt and an empty text means inactive: on protocol 1
    // these give 100 and 101, on protocol 0 98.99 and 99.99.
    const struct
    {
        const char* Typed;
        int Protocol;
        const char* Sent;
    } cases[] = {
        { "23", 1, "23" },
        { "023", 1, "023" },
        { "8,50", 1, "8.50" },
        { " 7 ", 1, "7" },
        { "zw", 1, "100" },
        { "z", 0, "98.99" },
        { " ", 1, "100" },
        { " ", 2, "98.99" },
        { "", 1, "101" },
        { "", 0, "99.99" },
        { "", 3, "99.99" },
        { "99.99", 1, "99.99" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeRate(QString::fromUtf8(c.Typed), Protocol::Commands::TaxRates::ExemptCode(c.Protocol),
                      Protocol::Commands::TaxRates::InactiveCode(c.Protocol)),
            QString::fromUtf8(c.Sent))
            << c.Typed << " protocol " << c.Protocol;
}

TEST(TaxRatesCommands, ValidateRatesGrammar)
{
    // Exponents are allowed and the value they yield is what counts: "1e1" is 10 and passes, "1E2"
    // is 100 and fails like a plain "100". One blank is valid as the exempt mark, two blanks are
    // not.
    const struct
    {
        const char* Rate;
        bool Valid;
    } cases[] = {
        { "", true },
        { " ", true },
        { "  ", false },
        { "z", true },
        { " Zw ", true },
        { "ZWX", false },
        { "0", true },
        { "23", true },
        { "8,5", true },
        { "99.99", true },
        { "100", false },
        { "-1", false },
        { "+5", true },
        { "1e1", true },
        { "1E2", false },
        { "2,5e-1", true },
        { ".5", true },
        { "5.", true },
        { "abc", false },
        { "1,2,3", false },
        { "inf", false },
        { "0x10", false },
        { "1 2", false },
    };
    for (const auto& c : cases) {
        std::array<QString, 7> rates = Usual;
        // The third rate is replaced because command 0 sends the first four; a bad text in the
        // fifth place would go unnoticed.
        rates[2] = QString::fromUtf8(c.Rate);
        const TSetTaxRatesRequest request = Request(1, 0, 0, rates);
        if (c.Valid) {
            EXPECT_NO_THROW(ValidateRates(request)) << '"' << c.Rate << '"';
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW so that the message can be read. It must
        // quote the rate as typed, blanks included.
        try {
            ValidateRates(request);
            ADD_FAILURE() << "accepted \"" << c.Rate << '"';
        } catch (const EInvalidTaxRate& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa stawka PTU (%1)").arg(QString::fromUtf8(c.Rate)));
        }
    }
}

TEST(TaxRatesCommands, OnlyTheSentRatesAreChecked)
{
    std::array<QString, 7> rates = Usual;
    // The fifth rate is not among the four of command 0, so that command is still built. With
    // command 1 six rates go out and the same text throws.
    rates[4] = QStringLiteral("bad");
    EXPECT_EQ(BuildSetTaxRatesCommand(Request(1, 0, 0, rates), Windows1250), "$p23/8/5/0/");
    EXPECT_THROW(BuildSetTaxRatesCommand(Request(1, 1, 6, rates), Windows1250), EInvalidTaxRate);
    // Count 0 means four on command 3, protocol 2 gives seven whatever the count, and an unknown
    // command gives no rates at all.
    EXPECT_EQ(RateCount(Request(1, 3, 0, rates)), 4);
    EXPECT_EQ(RateCount(Request(2, 2, 3, rates)), 7);
    EXPECT_EQ(RateCount(Request(1, 2, 3, rates)), 3);
    EXPECT_EQ(RateCount(Request(1, 9, 3, rates)), 0);
}

} // namespace
