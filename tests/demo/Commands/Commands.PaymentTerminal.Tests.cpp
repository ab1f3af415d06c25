/*
 * Checks the payment terminal commands on the modelled device, first one by one with their
 * refusals and then as a sequence. WriteEFTSettings reads, writes 115200, reads, writes the speed
 * found at the start and reads again, stopping at the first failure. The final part relies on the
 * payment state staying in Model from one command to the next.
 */
#include "CommandTestSupport.h"

namespace {

const QString Settings9600 = QStringLiteral("+ ReadEFTSettings:\r\n\r\nSpeed: 9600\r\n\r\n");
const QString Settings115200 = QStringLiteral("+ ReadEFTSettings:\r\n\r\nSpeed: 115200\r\n\r\n");

} // namespace

TEST_F(DemoCommandTest, PaymentTerminalCommandsReportTheirStepsAndTheSettingsStopAtTheFirstFailure)
{
    // An empty last list leaves the device calls of that row uncompared. CancelEFTPayment reports
    // the step WriteEFTPayment because it makes that same device call with another action.
    const TCommandCase cases[] = {
        { "ReadEFTSettings", nullptr, { Settings9600 }, { "ReadEFTSettings" } },
        { "ReadEFTSettings", RefuseNext("ReadEFTSettings", 1), { "- ReadEFTSettings" }, {} },
        { "WriteEFTSettings", nullptr,
            { Settings9600, "+ WriteEFTSettings", Settings115200, "+ WriteEFTSettings", Settings9600 },
            { "ReadEFTSettings", "WriteEFTSettings", "ReadEFTSettings", "WriteEFTSettings", "ReadEFTSettings" } },
        // Already at 115200: both writes all the same.
        { "WriteEFTSettings", [](DemoCommandTest& t) { t.Model().EFTSpeed = 115200; },
            { Settings115200, "+ WriteEFTSettings", Settings115200, "+ WriteEFTSettings", Settings115200 }, {} },
        { "WriteEFTSettings", RefuseNext("ReadEFTSettings", 1), { "- ReadEFTSettings" }, { "ReadEFTSettings" } },
        { "WriteEFTSettings", RefuseNext("WriteEFTSettings", 1), { Settings9600, "- WriteEFTSettings" },
            { "ReadEFTSettings", "WriteEFTSettings" } },
        // The second write failing leaves the speed changed.
        { "WriteEFTSettings",
            [](DemoCommandTest& t) {
                // Answers are used in the order queued: the first write goes to the model and
                // really sets 115200, the second is refused. Swapped, the command would stop at
                // its first write.
                t.Script().QueueModelled(QStringLiteral("WriteEFTSettings"));
                RefuseNext("WriteEFTSettings", 1)(t);
            },
            { Settings9600, "+ WriteEFTSettings", Settings115200, "- WriteEFTSettings" }, {} },
        { "TestEFTConnection", nullptr, { "+ TestEFTConnection(EFTIsConnected: No)" }, {} },
        { "TestEFTConnection", [](DemoCommandTest& t) { t.Model().EFTConnected = true; },
            { "+ TestEFTConnection(EFTIsConnected: Yes)" }, {} },
        { "TestEFTConnection", RefuseNext("TestEFTConnection", 1), { "- TestEFTConnection" }, {} },
        { "WriteEFTPayment", nullptr, { "+ WriteEFTPayment" }, { "WriteEFTPayment" } },
        { "CancelEFTPayment", nullptr, { "+ WriteEFTPayment" }, { "WriteEFTPayment" } },
        { "ReadEFTPaymentState", nullptr, { "+ ReadEFTPaymentState:\r\n\r\nState: none\r\n\r\n" }, {} },
        { "ReadEFTPaymentState", RefuseNext("ReadEFTPaymentState", 1), { "- ReadEFTPaymentState" }, {} },
    };
    RunCommandCases(*this, cases);

    // Starts from a state without a payment, so the amounts read below come from this one command.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("WriteEFTPayment"));
    const QString payment = Call(QStringLiteral("WriteEFTPayment"));
    // The gross amount of 123 is the net 100 plus 23 VAT.
    EXPECT_EQ(payment,
        QStringLiteral("WriteEFTPayment(Action=1, Data={AdditionalData=, CashbackAmount=0, CashbackLimit=0, "
                       "CurrencyCode=PLN, GrossAmount=123, NetAmount=100, TransactionID=, VATAmount=23})"));
    EXPECT_EQ(Run(QStringLiteral("ReadEFTPaymentState")),
        QStringList(
            { "+ ReadEFTPaymentState:\r\n\r\nState: performed\r\nGrossAmount: 123\r\nCurrencyCode: PLN\r\n\r\n" }));
    Run(QStringLiteral("CancelEFTPayment"));
    // Only the action differs.
    EXPECT_EQ(Call(QStringLiteral("WriteEFTPayment")), QString(payment).replace("Action=1", "Action=2"));
    // The cancellation replaces the performed state that was read before.
    EXPECT_TRUE(Run(QStringLiteral("ReadEFTPaymentState")).first().contains(QStringLiteral("State: cancelled")));
}
