/*
 * Checks the three forms of the ticket line command: "@L", "@L3" and "@L4". Filled gives a
 * complete parameter set for a command type, a case adjusts it, and the loop compares the built
 * bytes with a literal that mostly ends in the shared Tail.
 */
#include "Protocol.Commands.TicketLine.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Protocol::Commands::TicketLine;
using namespace SalesTest;

namespace {

// The texts all differ, so two swapped fields would show up in the comparison. Fields that a form
// does not send are filled as well, which exposes any that slip into the output.
TTicketLineParams Filled(int commandType)
{
    TTicketLineParams p;
    p.CommandType = commandType;
    p.TicketType = 2;
    p.TicketKind = 1;
    p.DiscountType = 3;
    p.ConcessionType = 1;
    p.Rounding = 4;
    p.Name = U("Bilet");
    p.Quantity = U("1,5");
    p.Price = U("3,50");
    p.Amount = U("5,25");
    p.TaxRate = U("B");
    p.Discount = U("1,0");
    p.ConcessionIndex = U("7");
    p.ChargeAmount = U("0,5");
    p.ConcessionValue = U("37");
    p.ConcessionName = U("Uczen");
    p.ConcessionGroupName = U("Szkoly");
    p.ValidFrom = U("01.03.2025");
    p.ValidTo = U("02.03.2025");
    p.Passenger = U("Jan");
    p.FromBusStop = U("Rynek");
    p.AwayCourse = U("K1");
    p.ToBusStop = U("Dworzec");
    p.ReturnCourse = U("K2");
    p.AdditionalInfo = U("info");
    return p;
}

// Must stay in step with the last eight texts set by Filled. Cases that alter one of those spell
// out their own ending.
const QByteArray Tail = "01.03.2025\r02.03.2025\rJan\rRynek\rK1\rDworzec\rK2\rinfo\r";

} // namespace

TEST(TicketLine, Kinds)
{
    const struct
    {
        const char* Name;
        int CommandType;
        std::function<void(TTicketLineParams&)> Change;
        // Price and amount change their comma to a point, but quantity, discount and charge keep
        // it: "1,5/3.50/5.25/B/1,0/7/0,5/".
        QByteArray Expected;
    } cases[] = {
        // No discount or fee in the standard kind; quantity stays as typed.
        { "standard", 0, [](TTicketLineParams&) {}, "3;1@LBilet\r1,5/3.50/5.25/B/7/" + Tail },
        { "standard, first type", 0,
            [](TTicketLineParams& p) {
                // The ticket type is written plus one and the kind as it is, so 0 and 0 give "1;0"
                // while the filled 2 and 1 give "3;1".
                p.TicketType = 0;
                p.TicketKind = 0;
            },
            "1;0@LBilet\r1,5/3.50/5.25/B/7/" + Tail },
        { "extended @L3", 1, [](TTicketLineParams&) {}, "3;1;3;0;1;0@L3Bilet\r1,5/3.50/5.25/B/1,0/7/0,5/" + Tail },
        { "@L3 with refund, fee and storno", 1,
            [](TTicketLineParams& p) {
                // Together the three switches turn the fourth to sixth parameters from 0;1;0 into
                // 1;0;1, so one of them is sent inverted.
                p.ConcessionRefund = true;
                p.ChargeEnabled = true;
                p.Storno = true;
            },
            "3;1;3;1;0;1@L3Bilet\r1,5/3.50/5.25/B/1,0/7/0,5/" + Tail },
        // No concession index in "@L4", whatever the field holds.
        { "extended @L4", 2, [](TTicketLineParams&) {},
            "3;1;3;0;1;0;1@L4Bilet\r1,5/3.50/5.25/B/1,0/0,5/4/37/Uczen\rSzkoly\r" + Tail },
        { "any other kind is @L4", 9, [](TTicketLineParams& p) { p.ConcessionType = 2; },
            "3;1;3;0;1;0;2@L4Bilet\r1,5/3.50/5.25/B/1,0/0,5/4/37/Uczen\rSzkoly\r" + Tail },
        // An unchecked "valid from" leaves the tail starting with CR.
        { "no validity dates", 0,
            [](TTicketLineParams& p) {
                p.ValidFrom.clear();
                p.ValidTo.clear();
            },
            "3;1@LBilet\r1,5/3.50/5.25/B/7/\r\rJan\rRynek\rK1\rDworzec\rK2\rinfo\r" },
        { "Polish texts converted", 0,
            [](TTicketLineParams& p) {
                p.Name = U("Łódź");
                p.Passenger = U("Łódź");
                // The validity fields are plain text to the builder: no date is parsed, and the
                // word is converted like the others.
                p.ValidFrom = U("Łódź");
            },
            "3;1@L" + Lodz(Mazovia) + "\r1,5/3.50/5.25/B/7/" + Lodz(Mazovia) + "\r02.03.2025\r" + Lodz(Mazovia)
                + "\rRynek\rK1\rDworzec\rK2\rinfo\r" },
    };
    for (const auto& c : cases) {
        TTicketLineParams params = Filled(c.CommandType);
        c.Change(params);
        EXPECT_EQ(BuildTicketLineCommand(params, Mazovia), c.Expected) << c.Name;
    }
}
