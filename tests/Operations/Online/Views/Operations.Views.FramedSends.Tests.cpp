// The views that send framed commands without reading an answer, on the main
// link in an error-handling mode whose printer reports every result: a
// refusal is shown as a checked command's is, the notification the printer
// sends after a result reaches the automatic read, and in mode 4 a data
// answer to such a send is no result.
#include "Device.Session.h"
#include "Operations.Views.Console.h"
#include "Operations.Views.ModemLines.h"
#include "Operations.Views.Notifications.h"
#include "Operations.Views.TransmissionLog.h"
#include "Operations.Views.TransmissionTunneling.h"
#include "Operations.Views.TransmissionTunnelingTest.h"
#include "TunnelingTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace TunnelingTest;

namespace {

// The operations whose views send framed commands without an answer.
namespace FramedSendOperations {
constexpr int TransmissionLog = 176;
constexpr int Tunneling = 75;
constexpr int ModemLines = 78;
constexpr int TunnelTest = 79;
constexpr int Notifications = 80;
constexpr int Console = 89;
} // namespace FramedSendOperations

constexpr int ClockErrorCode = 5;

class FramedSendViewTest : public TunnelViewTest
{
protected:
    // Sends on the main link.
    void DeleteLog()
    {
        auto view = Make<TTransmissionLogView>(FramedSendOperations::TransmissionLog);
        view->UsePC2->setChecked(false);
        view->DeleteButton->click();
    }
    void SendTunnelFunction0()
    {
        auto view = Make<TTransmissionTunnelingView>(FramedSendOperations::Tunneling);
        view->UsePC2->setChecked(false);
        Choose(view->FunctionType, 0);
        view->ButtonSend->click();
    }
};

// A refusal of each view's framed send in mode 3 reaches the user with the
// printer's error, and the refused command was the view's own on the main
// link.
TEST_F(FramedSendViewTest, ARefusedSendShowsThePrintersError)
{
    UseErrorMode(ehmAutoSend);
    const struct
    {
        const char* Name;
        QByteArray Refused; // the text of the refused command
        std::function<void()> Click;
    } cases[] = {
        { "Usuń log", "2;1?m", [this] { DeleteLog(); } },
        { "tunnelling function 0", "0;2;1^x0/\r", [this] { SendTunnelFunction0(); } },
        { "modem lines", "0;2^m0/0/",
            [this] {
                auto view = Make<TModemLinesView>(FramedSendOperations::ModemLines);
                view->UsePC2->setChecked(false);
                view->ButtonSend->click();
            } },
        { "notification settings", "1^e-1/3/",
            [this] {
                auto view = Make<TNotificationsView>(FramedSendOperations::Notifications);
                view->ButtonSend->click();
            } },
        { "tunnel test pattern write", "3;2;2^x10/",
            [this] {
                auto view = Make<TTransmissionTunnelingTestView>(FramedSendOperations::TunnelTest);
                view->SetTimings(ShortTimings);
                view->UsePC2->setChecked(false);
                view->Mode->setCurrentIndex(1);
                view->ButtonTest->click();
                EXPECT_TRUE(view->ButtonTest->isEnabled());
            } },
        { "console write", "3;99;2^x24/",
            [this] {
                auto view = Make<TConsoleView>(FramedSendOperations::Console);
                view->SetTimings(ShortTimings);
                view->UsePC2->setChecked(false);
                view->ButtonSend->click();
                EXPECT_TRUE(view->ButtonSend->isEnabled());
            } },
        { "console close", "3;99;2^x1/02\r",
            [this] {
                auto view = Make<TConsoleView>(FramedSendOperations::Console);
                view->UsePC2->setChecked(false);
                view->OpenConsole->click();
                ASSERT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
                view->CloseConsole->click();
                EXPECT_TRUE(view->CloseConsole->isEnabled());
            } },
        // Last: the console opens in the cases before.
        { "console open", "3;99;2^x1/01\r",
            [this] {
                auto view = Make<TConsoleView>(FramedSendOperations::Console);
                view->UsePC2->setChecked(false);
                view->OpenConsole->click();
                EXPECT_TRUE(view->OpenConsole->isEnabled());
                EXPECT_FALSE(view->CloseConsole->isEnabled());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Errors.clear();
        Model.Fail(c.Refused, ClockErrorCode);
        c.Click();
        ASSERT_EQ(Errors.size(), 1) << ErrorText().toStdString();
        EXPECT_EQ(Errors[0], U("Ostatnia komenda spowodowała błąd nr 5: Błąd zegara."));
        ASSERT_FALSE(Sent().isEmpty());
        EXPECT_TRUE(Sent().last().startsWith(c.Refused)) << Sent().last().toStdString();
    }
    EXPECT_TRUE(PC2Sent().isEmpty());
}

// In mode 4 a printer that answers a view's framed send with data sends no
// result after it: the send passes, the answer is logged as skipped, and the
// next read gets its own answer.
TEST_F(FramedSendViewTest, ADataAnswerInMode4IsNoResult)
{
    UseErrorMode(ehmAutoSendIfNoAnswer);
    Model.Answer("2;1?m", "?m1/0/");
    Model.Answer("0;2;1^x", "^x0/");
    Model.Answer("3;99;2^x", "^x2/");
    Model.Answer("#v", "#V1/");
    const struct
    {
        const char* Name;
        const char* Answer; // the start of the answer's payload
        std::function<void()> Click;
    } cases[] = {
        { "Usuń log", "?m1/0/", [this] { DeleteLog(); } },
        { "tunnelling function 0", "^x0/", [this] { SendTunnelFunction0(); } },
        { "console open", "^x2/",
            [this] {
                auto view = Make<TConsoleView>(FramedSendOperations::Console);
                view->UsePC2->setChecked(false);
                view->OpenConsole->click();
                EXPECT_TRUE(view->CloseConsole->isEnabled());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Errors.clear();
        LogLines.clear();
        c.Click();
        EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
        const QString skipped = U("<- (pominięto) <ESC>P") + QString::fromLatin1(c.Answer);
        EXPECT_TRUE(std::any_of(LogLines.begin(), LogLines.end(), [&](const QString& line) {
            return line.startsWith(skipped);
        })) << LogLines.join('\n').toStdString();
        EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));
    }
}

class NotificationAfterResultTest : public TunnelViewTest, public ::testing::WithParamInterface<TErrorHandlingMode>
{
};

// The notification the printer signals right after its result for the
// settings is read by the next tick of the automatic read.
TEST_P(NotificationAfterResultTest, TheAutomaticReadFindsIt)
{
    UseErrorMode(GetParam());
    auto view = Make<TNotificationsView>(FramedSendOperations::Notifications);
    ASSERT_NE(view, nullptr);
    view->AutoReceive->setChecked(true);
    view->AutoReadTimer->setInterval(1);
    Tunnel.SetPending(1 << 17);
    TEmulatorReply result = TEmulatorReply::Frame("0#Z", TCheck::None);
    Printer.Reply(result.Then(TEmulatorReply::Bytes("\x05")));
    view->ButtonSend->click();
    ASSERT_TRUE(AppTest::WaitFor([&] { return view->Received->toPlainText().contains(U("znaki z klawiatury")); }));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1^e-1/3/", "9^e//" }));
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_FALSE(LogLines.join('\n').contains(U("pominięto"))) << LogLines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ModesWithResults, NotificationAfterResultTest, ::testing::Values(ehmDisplayAndAutoSend, ehmAutoSend));

} // namespace
