#include "Operations.Views.Busy.h"
#include "Operations.Views.Console.h"
#include "Protocol.Encoding.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "TunnelingTestSupport.h"
#include "UI.MonospacedFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace TunnelingTest;

namespace {

constexpr int ConsoleId = 89;
const QByteArray OpenRequest = "3;99;2^x1/01\r";
const QByteArray CloseRequest = "3;99;2^x1/02\r";
const QByteArray NotificationsRequest = "1^e1966080/0/\r";

QByteArray WriteRequest(const QByteArray& text)
{
    return "3;99;2^x" + QByteArray::number(text.size()) + '/' + text.toHex().toUpper() + '\r';
}

QString Characters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}

class ConsoleViewTest : public TunnelViewTest
{
protected:
    std::unique_ptr<TConsoleView> View = nullptr;

    void SetUp() override
    {
        TunnelViewTest::SetUp();
        View = Make<TConsoleView>(ConsoleId);
        ASSERT_NE(View, nullptr);
        View->SetTimings(ShortTimings);
    }
    void TearDown() override
    {
        View.reset();
        TunnelViewTest::TearDown();
    }

    // Online mode polls only a view that shows.
    void GoOnline()
    {
        Owner.show();
        View->Active->setChecked(true);
    }

    QList<QByteArray> ConsoleWrites() const
    {
        QList<QByteArray> writes;
        for (const QByteArray& payload : PC2Sent())
            if (payload.startsWith("3;99;2^x"))
                writes << payload;
        return writes;
    }
};

TEST_F(ConsoleViewTest, TheDefaultTextGoesInOnePieceAfterTheConsoleOpens)
{
    EXPECT_EQ(View->ConsoleText->toPlainText(), QStringLiteral("Informacja na konsoli..."));
    EXPECT_TRUE(View->OpenConsole->isEnabled());
    EXPECT_FALSE(View->CloseConsole->isEnabled());
    EXPECT_TRUE(UI::MonospacedFont::HasEqualAdvances(View->ConsoleInput->font()));
    EXPECT_TRUE(UI::MonospacedFont::HasEqualAdvances(View->ConsoleText->font()));

    View->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_TRUE(WaitForPC2(2));
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ OpenRequest, WriteRequest("Informacja na konsoli...") }));
    for (const TEmulatorRequest& frame : AppTest::FrameRequests(PC2))
        EXPECT_TRUE(frame.HasValidCheck);
    EXPECT_TRUE(Tunnel.ConsoleOpen());
    EXPECT_EQ(Tunnel.Display(), "Informacja na konsoli...");
    EXPECT_TRUE(View->ConsoleOpen());
    EXPECT_FALSE(View->Sending());
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_FALSE(View->OpenConsole->isEnabled());
    EXPECT_TRUE(View->CloseConsole->isEnabled());
    EXPECT_TRUE(Printer.Requests().empty());

    View->CloseConsole->click();
    ASSERT_TRUE(WaitForPC2(3));
    EXPECT_EQ(PC2Sent().last(), CloseRequest);
    EXPECT_FALSE(View->ConsoleOpen());
}

// The default text is the program's: it shows in the current language and
// follows a switch; a text the user typed stays as typed.
TEST_F(ConsoleViewTest, TheDefaultTextFollowsTheLanguageUntilTheUserChangesIt)
{
    const QString polish = QStringLiteral("Informacja na konsoli...");
    const QString english = QStringLiteral("Information on the console...");
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    std::unique_ptr<TConsoleView> englishView = Make<TConsoleView>(ConsoleId);
    EXPECT_EQ(englishView->ConsoleText->toPlainText(), english);
    EXPECT_EQ(View->ConsoleText->toPlainText(), english);
    View->ConsoleText->setPlainText(QStringLiteral("Witaj"));
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(englishView->ConsoleText->toPlainText(), polish);
    EXPECT_EQ(View->ConsoleText->toPlainText(), QStringLiteral("Witaj"));
    Translation::ResetForTesting();
}

TEST_F(ConsoleViewTest, EightyFiveCharactersGoAsPiecesOf80And5InTheOutputCodePage)
{
    View->ConsoleType->setCurrentIndex(1);
    EXPECT_EQ(View->PieceSize(), 80);
    // A line break goes as CR LF, none after the last line.
    View->ConsoleText->setPlainText(Characters(40) + QStringLiteral("\n") + Characters(41) + U("łó"));
    ASSERT_EQ(View->ConsoleTextData().size(), 85);
    const QByteArray encoded = Protocol::Encoding::EncodeForPrinter(View->ConsoleTextData(), Session.OutputCodePage());
    ASSERT_EQ(encoded.size(), 85);
    View->ButtonSend->click();
    ASSERT_TRUE(WaitForPC2(3));
    EXPECT_EQ(ConsoleWrites(),
        QList<QByteArray>({ OpenRequest, WriteRequest(encoded.left(80)), WriteRequest(encoded.mid(80)) }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// During a send nothing else reaches the printer, the view stays and
// "Anuluj" stops it before the next piece.
TEST_F(ConsoleViewTest, CancelInTheFirstPauseStopsBeforeTheSecondPiece)
{
    View->ConsoleType->setCurrentIndex(1);
    View->ConsoleText->setPlainText(Characters(85));
    bool otherActionRan = false;
    bool wasCancelable = false;
    bool keptByTheRunner = false;
    QTimer::singleShot(0, View.get(), [&] {
        keptByTheRunner = Operations::Views::Busy::IsRunningWithin(View.get());
        Operations::Views::Busy::RunBusy([&] { otherActionRan = true; });
        wasCancelable = View->ButtonCancel->isEnabled() && !View->ButtonSend->isEnabled();
        View->ButtonCancel->click();
    });
    View->ButtonSend->click();
    EXPECT_TRUE(keptByTheRunner);
    EXPECT_FALSE(otherActionRan);
    EXPECT_TRUE(wasCancelable);
    ASSERT_TRUE(WaitForPC2(2));
    EXPECT_EQ(ConsoleWrites(), QList<QByteArray>({ OpenRequest, WriteRequest(Characters(80).toLatin1()) }));
    EXPECT_FALSE(View->Sending());
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ConsoleViewTest, ASendThatFailsEndsWithTheControlsUpdated)
{
    Session.SetPC2ConfigString(QString());
    View->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.at(0).startsWith(U("Kanał PC2 nie jest skonfigurowany."))) << Errors.at(0).toStdString();
    EXPECT_FALSE(View->Sending());
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_TRUE(View->OpenConsole->isEnabled());

    // Unchecked, the main link carries it.
    View->UsePC2->setChecked(false);
    View->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(Sent(), QList<QByteArray>({ OpenRequest, WriteRequest("Informacja na konsoli...") }));
}

TEST_F(ConsoleViewTest, APollReadsTheConsoleBeforeItOpensAndDecodesTheInput)
{
    const QString typed = U("żółw\r");
    Tunnel.Feed(99, Protocol::Encoding::EncodeForPrinter(typed, Session.InputCodePage()));
    Tunnel.SetPending(1 << 19);
    View->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_TRUE(WaitForPC2(4));
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ "9^e//", "1;99;1^x0/\r", "2;99;1^x5/\r", OpenRequest }));
    EXPECT_EQ(View->ConsoleInput->toPlainText(), U("żółw\n"));
    EXPECT_EQ(View->ConsoleText->toPlainText(), QStringLiteral("Informacja na konsoli..."));
    EXPECT_TRUE(View->ConsoleOpen());

    // The user left the console: closed, and opened again by the read; a
    // scanned code is echoed into the text.
    View->ConsoleEcho->setChecked(true);
    Tunnel.SetPending(1 << 20);
    Tunnel.Feed(98, "590");
    View->ButtonRead->click();
    ASSERT_TRUE(WaitForPC2(9));
    EXPECT_EQ(
        PC2Sent().mid(4), QList<QByteArray>({ "9^e//", "1;98;1^x0/\r", "2;98;1^x3/\r", CloseRequest, OpenRequest }));
    EXPECT_EQ(View->ConsoleInput->toPlainText(), U("żółw\n590"));
    EXPECT_EQ(View->ConsoleText->toPlainText(), QStringLiteral("Informacja na konsoli...590"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ConsoleViewTest, OnlineTheDisplayFollowsTheLastPieceOfTheText)
{
    GoOnline();
    EXPECT_TRUE(View->Active->isChecked());
    EXPECT_TRUE(View->ConsoleTimer->isActive());
    EXPECT_FALSE(View->ButtonSend->isEnabled());
    EXPECT_FALSE(View->ButtonRead->isEnabled());
    EXPECT_FALSE(View->OpenConsole->isEnabled());
    ASSERT_TRUE(WaitForPC2(2));
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ NotificationsRequest, OpenRequest }));

    const QString hundred = Characters(100);
    View->ConsoleText->setPlainText(hundred);
    ASSERT_TRUE(WaitForPC2(3));
    EXPECT_EQ(PC2Sent().last(), WriteRequest(hundred.right(40).toLatin1()));

    // The echo of a poll reaches the display within the poll.
    View->ConsoleEcho->setChecked(true);
    Tunnel.Feed(99, "xyz");
    View->OnConsoleTimer();
    EXPECT_TRUE(View->ConsoleTimer->isActive());
    ASSERT_TRUE(WaitForPC2(7));
    EXPECT_EQ(PC2Sent().mid(3),
        QList<QByteArray>(
            { "9^e//", "1;99;1^x0/\r", "2;99;1^x3/\r", WriteRequest((hundred + "xyz").right(40).toLatin1()) }));

    // A tick while another action runs waits for the next one.
    Operations::Views::Busy::RunBusy([&] { View->OnConsoleTimer(); });
    EXPECT_TRUE(View->ConsoleTimer->isActive());
    EXPECT_EQ(PC2Sent().size(), 7);

    View->Active->setChecked(false);
    EXPECT_FALSE(View->ConsoleTimer->isActive());
    ASSERT_TRUE(WaitForPC2(8));
    EXPECT_EQ(PC2Sent().last(), CloseRequest);
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_TRUE(View->OpenConsole->isEnabled());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ConsoleViewTest, NotConnectedOnlineModeUnchecksAtOnceAndSendsNothing)
{
    Session.Close();
    GoOnline();
    EXPECT_FALSE(View->Active->isChecked());
    EXPECT_FALSE(View->ConsoleTimer->isActive());
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_TRUE(PC2.Requests().empty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ConsoleViewTest, ARestoredOnlineModeStartsOnlyWhenConnected)
{
    AppTest::SetSetting(QStringLiteral("Operacja.TConsoleView"), QStringLiteral("Active"), QStringLiteral("1"));
    auto online = Make<TConsoleView>(ConsoleId);
    EXPECT_TRUE(online->Active->isChecked());
    EXPECT_TRUE(online->ConsoleTimer->isActive());
    ASSERT_TRUE(WaitForPC2(2));
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ NotificationsRequest, OpenRequest }));
    online.reset();

    Session.Close();
    auto offline = Make<TConsoleView>(ConsoleId);
    EXPECT_FALSE(offline->Active->isChecked());
    EXPECT_FALSE(offline->ConsoleTimer->isActive());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// A failed poll ends online mode without a word and without closing the
// console.
TEST_F(ConsoleViewTest, AFailedPollEndsOnlineModeSilently)
{
    GoOnline();
    ASSERT_TRUE(WaitForPC2(2));
    PC2.Reply(TEmulatorReply::Frame("^e0/0/", TCheck::Wrong));
    View->OnConsoleTimer();
    EXPECT_FALSE(View->Active->isChecked());
    EXPECT_FALSE(View->ConsoleTimer->isActive());
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ NotificationsRequest, OpenRequest, "9^e//" }));

    // A view that no longer shows stops polling too.
    GoOnline();
    Owner.hide();
    View->OnConsoleTimer();
    EXPECT_FALSE(View->Active->isChecked());
    EXPECT_FALSE(View->ConsoleTimer->isActive());
}

} // namespace
