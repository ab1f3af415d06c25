/*
 * Drives the tunnelling view's controls and checks the request text it builds and what the
 * emulated printer receives and answers. A request is function;port;queue^x, the count, a slash,
 * the data or connection text, and CR. Tests that call BuildCommand look at that text alone; tests
 * that click send it over PC2, or over the main link once UsePC2 is unchecked. The fields keep
 * their values between clicks and the recorded requests and errors add up over a test, so the
 * order of the steps decides what is expected.
 */
#include "Operations.Views.TransmissionTunneling.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "TunnelingTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace TunnelingTest;

namespace {

constexpr int TunnelingId = 75;

class TunnelingViewTest : public TunnelViewTest
{
protected:
    std::unique_ptr<TTransmissionTunnelingView> View = nullptr;

    void SetUp() override
    {
        TunnelViewTest::SetUp();
        View = Make<TTransmissionTunnelingView>(TunnelingId);
        ASSERT_NE(View, nullptr);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the view is gone before the base fixture
        // goes.
        View.reset();
        TunnelViewTest::TearDown();
    }

    // The arguments are list indexes, not the numbers sent: port index 5 is port 98, and queue
    // index 0 goes out as 1. Only the function's index equals its number.
    void Set(int function, int port, int queue = 0)
    {
        Choose(View->FunctionType, function);
        Choose(View->Port, port);
        View->Queue->setCurrentIndex(queue);
    }
};

// The request carries the numbers the items start with, whatever the
// language shows.
TEST_F(TunnelingViewTest, EveryFunctionAndPortBuildsItsRequest)
{
    const char* const ports[] = { "2", "3", "4", "5", "6", "98", "99" };
    for (int function = 0; function < 9; ++function)
        for (int port = 0; port < 7; ++port) {
            Set(function, port, 2);
            View->BytesCount->setText(QStringLiteral("7"));
            // Port indexes 3 and 4 are ports 5 and 6, the only ones whose request carries the
            // connection text, and then only for function 6. Elsewhere nothing follows the slash,
            // although the count stays 7: the typed count is not recomputed from the data.
            const QByteArray connection = function == 6 && (port == 3 || port == 4) ? "NET=192.168.111.1:5005" : "";
            EXPECT_EQ(View->BuildCommand(Mazovia),
                QByteArray::number(function) + ';' + ports[port] + ";3^x7/" + connection + '\r')
                << function << " " << port;
        }

    // The language changes while the view exists, so its items must be retranslated in place.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(View->FunctionType->itemText(1), QStringLiteral("1 - Queue size query"));
    EXPECT_EQ(View->Queue->itemText(2), QStringLiteral("3 - Both receive"));
    Set(8, 6, 1);
    View->BytesCount->setText(QStringLiteral("0"));
    EXPECT_EQ(View->BuildCommand(Mazovia), "8;99;2^x0/\r");
    // The language is set outside the view and the fixture, so it is put back for the tests that
    // follow.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

TEST_F(TunnelingViewTest, DataCountAndConnectionTextAsTheRequestCarriesThem)
{
    // Function 1 on the scanner's send queue with no count reads only.
    Set(1, 5, 1);
    EXPECT_EQ(View->BuildCommand(Mazovia), "1;98;2^x0/\r");
    EXPECT_TRUE(View->ButtonRead->isEnabled());
    EXPECT_FALSE(View->ButtonSend->isEnabled());

    // The memo's text upper-cased; its length sets the count.
    Set(3, 0);
    View->Data->setPlainText(QStringLiteral("0a1b"));
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("2"));
    EXPECT_EQ(View->BuildCommand(Mazovia), "3;2;1^x2/0A1B\r");
    // Line breaks as CR LF, none after the last line.
    View->Data->setPlainText(QStringLiteral("0a\n1b"));
    // The line break counts as CR LF: "0A", CR LF and "1B" make six characters, and half of that
    // is 3.
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("3"));
    EXPECT_EQ(View->BuildCommand(Mazovia), "3;2;1^x3/0A\r\n1B\r");
    // A count that is no number goes as 0; the data goes unchecked.
    View->BytesCount->setText(QStringLiteral("abc"));
    EXPECT_EQ(View->BuildCommand(Mazovia), "3;2;1^x0/0A\r\n1B\r");
    View->BytesCount->setText(QStringLiteral("-5"));
    EXPECT_EQ(View->BuildCommand(Mazovia), "3;2;1^x-5/0A\r\n1B\r");

    // The connection text only for function 6 on PP4n and PP5n, in the
    // output code page.
    Set(6, 4);
    View->ConnectionType->setCurrentIndex(1);
    // An emptied count goes out as 0, as the next request shows.
    View->BytesCount->clear();
    EXPECT_EQ(View->BuildCommand(Mazovia), "6;6;1^x0/PPP=192.168.111.1:5005\r");
    EXPECT_TRUE(View->ConnectionType->isEnabled());
    EXPECT_TRUE(View->ConnectionString->isEnabled());
    View->ConnectionString->setText(U("serwer.łódź.pl:7"));
    // In Windows-1250 the three Polish letters are B3, F3 and 9F. The literal is split before "d"
    // because a hex escape would otherwise take that letter as one more digit.
    EXPECT_EQ(View->BuildCommand(Windows1250),
        "6;6;1^x0/PPP=serwer.\xB3\xF3"
        "d\x9F.pl:7\r");
    // Function 6 alone is not enough: port 2 disables both connection fields and keeps the text
    // typed above out of the request.
    Set(6, 0);
    EXPECT_EQ(View->BuildCommand(Mazovia), "6;2;1^x0/\r");
    EXPECT_FALSE(View->ConnectionType->isEnabled());
    EXPECT_FALSE(View->ConnectionString->isEnabled());
}

TEST_F(TunnelingViewTest, ButtonsFollowTheFunctionAndTheActions)
{
    for (int function = 0; function < 9; ++function) {
        Choose(View->FunctionType, function);
        // The functions that bring something back use the read button and the others the send
        // button, so exactly one is enabled at a time.
        const bool reads = function == 1 || function == 2 || function == 8;
        EXPECT_EQ(View->ButtonRead->isEnabled(), reads) << function;
        EXPECT_EQ(View->ButtonSend->isEnabled(), !reads) << function;
    }
    View->SetActionsEnabled(false);
    EXPECT_FALSE(View->ButtonRead->isEnabled());
    EXPECT_FALSE(View->ButtonSend->isEnabled());

    // A stored function and port are followed once the state is loaded.
    View->SetActionsEnabled(true);
    Set(6, 3);
    View->SaveState();
    // Made with the same id while the first view still exists, so it can only know function 6 and
    // port 5 from what SaveState stored. No list is touched before the checks.
    auto restored = Make<TTransmissionTunnelingView>(TunnelingId);
    EXPECT_TRUE(restored->ButtonSend->isEnabled());
    EXPECT_FALSE(restored->ButtonRead->isEnabled());
    EXPECT_TRUE(restored->ConnectionString->isEnabled());
}

// Written on PC2 to PP1's send queue, the bytes come back in its receive
// queue; the network connection is the printer's own.
TEST_F(TunnelingViewTest, EveryFunctionTravelsOnPC2)
{
    Set(3, 0);
    View->Data->setPlainText(QStringLiteral("0a1b2c"));
    View->ButtonSend->click();
    Set(1, 0);
    View->ButtonRead->click();
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("3"));
    Set(2, 0);
    View->Data->clear();
    // The count is typed after the memo is cleared, because a change of the memo's text sets the
    // count itself.
    View->BytesCount->setText(QStringLiteral("2"));
    View->ButtonRead->click();
    EXPECT_EQ(View->Data->toPlainText(), QStringLiteral("0A1B"));
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("2"));
    // The read took two of the three bytes, so 2C is still queued. Function 0 empties the queue,
    // which the ReceiveQueue check below relies on.
    Set(0, 0);
    View->ButtonSend->click();

    Set(6, 3);
    View->ButtonSend->click();
    // Function 8 puts the connection's state in the count field: 1 after function 6, 0 after
    // function 7.
    Set(8, 3);
    View->ButtonRead->click();
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("1"));
    Set(7, 3);
    View->ButtonSend->click();
    Set(8, 3);
    View->ButtonRead->click();
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("0"));
    for (const int function : { 4, 5 }) {
        Set(function, 1);
        View->ButtonSend->click();
    }

    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // One request for each of the ten clicks above; the list is compared once they have all
    // arrived.
    ASSERT_TRUE(WaitForPC2(10));
    // The counts are whatever the field held at the click. The first query for port 5 still
    // carries the 2 of the earlier read, its answer 1 goes out with function 7, and the final 0
    // with functions 4 and 5.
    EXPECT_EQ(PC2Sent(),
        QList<QByteArray>(
            { "3;2;1^x3/0A1B2C\r", "1;2;1^x3/\r", "2;2;1^x2/\r", "0;2;1^x2/\r", "6;5;1^x2/NET=192.168.111.1:5005\r",
                "8;5;1^x2/\r", "7;5;1^x1/\r", "8;5;1^x1/\r", "4;3;1^x0/\r", "5;3;1^x0/\r" }));
    EXPECT_EQ(Tunnel.ConnectionText(5), "NET=192.168.111.1:5005");
    EXPECT_TRUE(Tunnel.ReceiveQueue(2).isEmpty());
    for (const TEmulatorRequest& frame : AppTest::FrameRequests(PC2))
        EXPECT_TRUE(frame.HasValidCheck) << frame.Payload.toStdString();
    EXPECT_TRUE(Printer.Requests().empty());

    // Unchecked, the main link carries it.
    View->UsePC2->setChecked(false);
    Set(1, 6);
    // Fills the queue of port 99 directly, so the main link has two bytes to report without a
    // write before it.
    Tunnel.Feed(99, "xy");
    View->ButtonRead->click();
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("2"));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1;99;1^x0/\r" }));
}

TEST_F(TunnelingViewTest, UnsafeDataIsRefusedAndAFailedReadKeepsTheForm)
{
    Set(3, 0);
    // The data holds ESC followed by a backslash, the sequence that ends a control string. The
    // click must give an error and send nothing, so the later list holds only the second, harmless
    // write.
    View->Data->setPlainText(QString::fromLatin1("0a\x1b\\1b"));
    View->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    View->Data->setPlainText(QStringLiteral("0a"));
    View->ButtonSend->click();
    ASSERT_TRUE(WaitForPC2(1));
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ "3;2;1^x1/0A\r" }));

    Set(2, 0);
    View->BytesCount->setText(QStringLiteral("5"));
    // The reply would set the count to 1 and the data to FF if it were accepted. Its check value
    // is wrong, so the 5 and the lower-case "0a" must both survive.
    PC2.Reply(TEmulatorReply::Frame("^x1/FF\r", TCheck::Wrong));
    View->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_EQ(View->BytesCount->text(), QStringLiteral("5"));
    EXPECT_EQ(View->Data->toPlainText(), QStringLiteral("0a"));
    EXPECT_TRUE(View->ButtonRead->isEnabled());
}

TEST_F(TunnelingViewTest, ASecondLinkMissingOrUnreachableGivesTheSessionsMessage)
{
    Session.SetPC2ConfigString(QString());
    View->ButtonSend->click();
    // A free port has no listener, so this time the link is configured but cannot be opened.
    // Function 1 is chosen next because the read button needs a reading function.
    Session.SetPC2ConfigString(EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), ReadTimeoutMs));
    Choose(View->FunctionType, 1);
    View->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors.at(0).startsWith(U("Kanał PC2 nie jest skonfigurowany."))) << Errors.at(0).toStdString();
    EXPECT_TRUE(Errors.at(1).startsWith(U("Nie powiodło się otwarcie połączenia PC2."))) << Errors.at(1).toStdString();
    // Neither failure may fall back to the main link.
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_TRUE(PC2.Requests().empty());
}

} // namespace
