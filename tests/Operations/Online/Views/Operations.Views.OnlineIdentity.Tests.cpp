/*
 * Drives the views that program the MAC, write the initial data and read the public keys against a
 * scripted printer. Each test makes a view, fills its inputs and clicks its buttons, then compares
 * the commands the printer received, the errors reported and what the inputs show afterwards. Sent
 * commands and errors pile up over a whole test, so later checks count the earlier steps as well.
 * The key tests also answer a modal question and watch the link's read time-out, which a key read
 * may change only for its own exchange.
 */
#include "Communication.h"
#include "OnlineIdentityTestSupport.h"
#include "Operations.Views.DataInitialization.h"
#include "Operations.Views.MAC.h"
#include "Operations.Views.ReadPublicKeys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

using namespace OnlineIdentityTest;

namespace {

constexpr int PublicKeysId = 142;
constexpr int DataInitializationId = 151;
constexpr int MACId = 158;

class IdentityViewsTest : public OnlineIdentityViewTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so without this call the base preparation
        // would be skipped.
        OnlineIdentityViewTest::SetUp();
        UseErrorMode(ehmQueryResults);
    }
};

// TryNextMAC takes the text as a signed 64-bit decimal number and writes that number plus one. A
// sign is read but a plus is not written back, so "+7" gives "8". One past the largest value no
// longer fits and is refused like any other text. Blanks are refused too, so a caller has to trim
// first.
TEST(NextMAC, OnlyWholeNumbersCountUp)
{
    using Operations::Views::MAC::TryNextMAC;
    const QString largest = QString::number(std::numeric_limits<qlonglong>::max());
    const struct
    {
        QString MAC;
        bool Counts;
        QString Next;
    } cases[] = {
        { QStringLiteral("41"), true, QStringLiteral("42") },
        { QStringLiteral("-1"), true, QStringLiteral("0") },
        { QStringLiteral("+7"), true, QStringLiteral("8") },
        { QStringLiteral("9223372036854775806"), true, largest },
        // The largest value stays.
        { largest, true, largest },
        { QStringLiteral("9223372036854775808"), false, QString() },
        { QStringLiteral("00-1A-2B"), false, QString() },
        { QStringLiteral("0x1A"), false, QString() },
        { QStringLiteral(" 41"), false, QString() },
        { QString(), false, QString() },
    };
    for (const auto& c : cases) {
        // New for each case, so a refused text is also checked to leave the result empty.
        QString next;
        EXPECT_EQ(TryNextMAC(c.MAC, next), c.Counts) << c.MAC.toStdString();
        EXPECT_EQ(next, c.Next) << c.MAC.toStdString();
    }
}

TEST_F(IdentityViewsTest, TheMACCountsUpOnlyAfterThePrinterTookIt)
{
    auto view = Make<TMACView>(MACId);
    view->Increment->setChecked(true);
    // The blanks are dropped for sending as well as for counting: " 41 " goes out as "$u41/" and
    // the edit then shows "42".
    view->MAC->setText(QStringLiteral(" 41 "));
    view->ButtonSend->click();
    EXPECT_EQ(view->MAC->text(), QStringLiteral("42"));

    // This MAC is sent like any other, but it is not a whole number, so there is no next one and
    // the text stays although the box is checked.
    view->MAC->setText(QStringLiteral("00-1A-2B"));
    view->ButtonSend->click();
    EXPECT_EQ(view->MAC->text(), QStringLiteral("00-1A-2B"));

    // A refused MAC stays for another try.
    Model.Fail("$u42/", 1005);
    view->MAC->setText(QStringLiteral("42"));
    view->ButtonSend->click();
    EXPECT_EQ(view->MAC->text(), QStringLiteral("42"));
    EXPECT_EQ(Errors.size(), 1);

    // Without the box the MAC stays.
    view->Increment->setChecked(false);
    view->MAC->setText(QStringLiteral("7"));
    view->ButtonSend->click();
    EXPECT_EQ(view->MAC->text(), QStringLiteral("7"));
    // The refused "$u42/" is in the list too: it reached the printer, and only its answer kept the
    // edit from counting on.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "$u41/", "$u00-1A-2B/", "$u42/", "$u7/" }));

    // The view reopens with the next MAC to program.
    view->MAC->setText(QStringLiteral("43"));
    view->Increment->setChecked(true);
    // The state is saved and the first view destroyed before the second is made under the same id,
    // so the text and the box can only come from the saved state.
    view->SaveState();
    view.reset();
    auto reopened = Make<TMACView>(MACId);
    EXPECT_EQ(reopened->MAC->text(), QStringLiteral("43"));
    EXPECT_TRUE(reopened->Increment->isChecked());
}

TEST_F(IdentityViewsTest, InitialDataGoTrimmedInOneCommand)
{
    auto view = Make<TDataInitializationView>(DataInitializationId);
    view->UniqueNumber->setText(QStringLiteral(" ABC123 "));
    view->SerialNumber->setText(QStringLiteral("S-1"));
    view->MACNumber->setText(QStringLiteral("\t001122"));
    view->ButtonSend->click();
    // All three values share one command: the first two end with a carriage return, the last with
    // a slash. The blanks around ABC123 and the tab before 001122 are gone.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "#XDABC123\rS-1\r001122/" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
}

class PublicKeysTest : public IdentityViewsTest
{
protected:
    // Answers the question: yes or no.
    void ReadKeys(TReadPublicKeysView& view, bool yes, QString* question = nullptr)
    {
        // The answer has to be lined up before the click, because click() returns only once the
        // read is over, question included.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(yes ? UI::Modal::mrYes : UI::Modal::mrNo, question));
        view.ButtonRead->click();
    }
};

TEST_F(PublicKeysTest, KeysComeAfterTheQuestionAndPastTheUsualTimeOut)
{
    auto view = Make<TReadPublicKeysView>(PublicKeysId);
    view->Data->setPlainText(QStringLiteral("old"));
    ReadKeys(*view, false);
    EXPECT_TRUE(Requests().empty()) << "declining sends nothing";
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("old"));

    // The printer takes longer than the link's read time-out to answer.
    const int configured = Session.Communication().Timeout();
    ASSERT_EQ(configured, ReadTimeoutMs);
    // The answer arrives after three times the read time-out, so the read can succeed only if the
    // view allows more time for this one exchange.
    Printer.Reply(TEmulatorReply::Frame("\x18@GKEYkey1\nkey2\r", TCheck::None).After(3 * ReadTimeoutMs));
    QString question;
    ReadKeys(*view, true, &question);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(question,
        U("Ta operacja spowoduje wygenerowanie nowych kluczy\r\nkryptograficznych, czego skutkiem będzie brak\r\n"
          "możliwości wykorzystania wcześniej wygenerowanych\r\ni przekazanych kluczy.\r\n\r\n"
          "Czy na pewno chcesz kontynuować?"));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "@GKEY" }));
    EXPECT_TRUE(AppTest::FrameRequests(Printer).back().HasValidCheck);
    // Only the text between the marker and the closing carriage return is shown; the line feed
    // inside it stays as a line break.
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("key1\nkey2"));
    EXPECT_EQ(Session.Communication().Timeout(), configured);

    // The next exchange has the configured time-out again.
    Printer.Reply(TEmulatorReply::Frame("@GKEYlate\r", TCheck::None).After(3 * ReadTimeoutMs));
    // The same delay without the view has to run into the time-out. This proves that the old value
    // works again on the link, not just that Timeout() reports it.
    EXPECT_THROW(Session.SendAndReceive("@GKEY", true, false), EDeviceReadTimeout);
}

TEST_F(PublicKeysTest, AFailedReadKeepsTheMemoAndTheTimeOut)
{
    auto view = Make<TReadPublicKeysView>(PublicKeysId);
    view->Data->setPlainText(QStringLiteral("old"));
    // An answer that is not a key answer makes the read fail after the time-out was raised, so the
    // old value has to come back on the error path as well.
    Printer.Reply(TEmulatorReply::Frame("#E12", TCheck::None));
    ReadKeys(*view, true);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź odczytu kluczy publicznych: #E12"));
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("old"));
    EXPECT_EQ(Session.Communication().Timeout(), ReadTimeoutMs);
}

TEST_F(PublicKeysTest, NeverRecordedAndCopiedWithLineEnds)
{
    auto view = Make<TReadPublicKeysView>(PublicKeysId);
    QString reason;
    EXPECT_FALSE(view->Recordable(reason));
    EXPECT_EQ(reason, U("Ta operacja generuje nowe klucze w TPM i wymaga potwierdzenia — nie można jej nagrać."));

    // With an empty memo the copy leaves no text on the clipboard, not even a line end.
    view->CopyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    view->Data->setPlainText(QStringLiteral("a\nb"));
    view->CopyButton->click();
    // Every line gets CR LF, the last one included: "a\nb" becomes "a\r\nb\r\n".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\r\nb\r\n"));
    // Only reading needs the printer. Copying and clearing work on the text already shown, so they
    // stay enabled.
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    EXPECT_TRUE(view->CopyButton->isEnabled());
    EXPECT_TRUE(view->ClearButton->isEnabled());
    view->ClearButton->click();
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());
}

} // namespace
