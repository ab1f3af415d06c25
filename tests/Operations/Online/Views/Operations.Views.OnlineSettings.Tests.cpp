// The server address and USB views against the scripted printer: exact
// commands, which buttons a kind enables, the round trips through the
// printer's store, and what a read leaves alone.
#include "OnlineSettingsTestSupport.h"
#include "Operations.Views.ServerAddress.h"
#include "Operations.Views.USBSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

using namespace OnlineSettingsTest;

namespace {

constexpr int ServerAddressOperation = 140;
constexpr int USBOperation = 156;

using ServerAddressViewTest = OnlineSettingsViewTest;
using USBViewTest = OnlineSettingsViewTest;

// The eight edits of the USB view, in the order of the answer's fields.
QList<QLineEdit*> USBEdits(const TUSBSettingsView& view)
{
    // Each PID is followed by its VID here, while the command sends both PIDs before both VIDs.
    // Texts set through this list therefore go out in a different order.
    return { view.USBModemPID, view.USBModemVID, view.USBExPID, view.USBExVID, view.USBModemInterface,
        view.USBExInterface, view.USBModemProtocol, view.USBExProtocol };
}

} // namespace

TEST_F(ServerAddressViewTest, OnlyTheFirstTwoKindsCanBeRead)
{
    auto view = Make<TServerAddressView>(ServerAddressOperation);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Kind->count(), 5);
    EXPECT_EQ(view->Kind->currentIndex(), 0);
    // The rows run on one view and build on each other, so each also checks the change from the
    // row before it.
    const struct
    {
        bool Actions;
        int Kind;
        bool Send, Read;
    } cases[] = {
        { true, 0, true, true },
        { true, 1, true, true },
        { true, 2, true, false },
        { true, 3, true, false },
        { true, 4, true, false },
        { false, 0, false, false },
        { false, 4, false, false },
        // Back to kind 0 with the connection open again.
        { true, 0, true, true },
    };
    for (const auto& c : cases) {
        // The actions are switched before the kind, so both ways of updating the buttons are
        // tried. In the last row reading is still off after this call, as kind 4 is selected, and
        // choosing kind 0 has to turn it on. In the row with no actions and kind 0, choosing a
        // readable kind must not turn it on.
        view->SetActionsEnabled(c.Actions);
        Choose(view->Kind, c.Kind);
        EXPECT_EQ(view->ButtonSend->isEnabled(), c.Send) << c.Actions << " " << c.Kind;
        EXPECT_EQ(view->ButtonRead->isEnabled(), c.Read) << c.Actions << " " << c.Kind;
    }

    // A view reopened on kind 3 keeps reading off.
    Choose(view->Kind, 3);
    view->Address->setText(QStringLiteral("time.test"));
    view = Reopen(std::move(view), ServerAddressOperation);
    EXPECT_EQ(view->Kind->currentIndex(), 3);
    EXPECT_EQ(view->Address->text(), QStringLiteral("time.test"));
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    // Reading is off without any change of the kind by hand, so the restored selection has to set
    // the buttons too.
    EXPECT_FALSE(view->ButtonRead->isEnabled());
}

TEST_F(ServerAddressViewTest, EachKindGoesWithTheTrimmedAddress)
{
    auto view = Make<TServerAddressView>(ServerAddressOperation);
    // The command counts kinds from 1 and the list from 0, so index 0 ends with "1/". An empty
    // address is sent as an empty field and not refused. The last literal is split before the "d",
    // which would otherwise be read as another hex digit of the byte before it.
    const struct
    {
        int Kind;
        const char* Address;
        QByteArray Expected;
    } cases[] = {
        { 0, " https://cpd.test:443/ ", "@SERWhttps://cpd.test:443/\r1/" },
        { 1, "azure.test", "@SERWazure.test\r2/" },
        { 2, "\tntp1.test", "@SERWntp1.test\r3/" },
        { 3, "", "@SERW\r4/" },
        // The link's code page, Mazovia here.
        { 4, "aktualizacje.łódź.pl",
            "@SERWaktualizacje.\x92\xA2"
            "d\xA6.pl\r5/" },
    };
    for (const auto& c : cases) {
        Choose(view->Kind, c.Kind);
        view->Address->setText(QString::fromUtf8(c.Address));
        view->ButtonSend->click();
        EXPECT_EQ(Sent().last(), c.Expected) << c.Kind;
    }
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The store numbers kinds like the command. The four later addresses went to other kinds and
    // left this one alone.
    EXPECT_EQ(Store.ServerAddress(1), QByteArray("https://cpd.test:443/"));

    // The frame end in a field is refused before anything is sent.
    const qsizetype sent = Sent().size();
    view->Address->setText(QStringLiteral("a\x1b\\b"));
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(U("Komenda zawiera znacznik końca ramki"))) << Errors[0].toStdString();
    EXPECT_EQ(Sent().size(), sent);
}

TEST_F(ServerAddressViewTest, AReadFillsTheAddressEvenForAKindTheListLacks)
{
    auto view = Make<TServerAddressView>(ServerAddressOperation);
    // Kind 2 in the store is index 1 in the list, chosen below.
    Store.SetServerAddress(2, "https://azure.test/");
    Choose(view->Kind, 1);
    view->Address->clear();
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "?SERW2/" }));
    EXPECT_TRUE(AppTest::FrameRequests(Printer).back().HasValidCheck);
    EXPECT_EQ(view->Address->text(), QStringLiteral("https://azure.test/"));
    EXPECT_EQ(view->Kind->currentIndex(), 1);

    // The answer names kind 1: the list follows it.
    Model.Answer("?SERW2/", "?SERW1/cpd.test\r");
    view->ButtonRead->click();
    EXPECT_EQ(view->Kind->currentIndex(), 0);
    EXPECT_EQ(view->Address->text(), QStringLiteral("cpd.test"));

    // Kind 7 is none of the list's: the list stays, the address is taken.
    Model.Answer("?SERW1/", "?SERW7/other.test\r");
    view->ButtonRead->click();
    EXPECT_EQ(view->Kind->currentIndex(), 0);
    EXPECT_EQ(view->Address->text(), QStringLiteral("other.test"));
    // The kind still selected is readable, so an unknown kind in the answer does not turn reading
    // off.
    EXPECT_TRUE(view->ButtonRead->isEnabled());

    // A failed read leaves both.
    Printer.Reply(TEmulatorReply::Frame("#E5", TCheck::None));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź odczytu adresu serwera: #E5"));
    EXPECT_EQ(view->Kind->currentIndex(), 0);
    EXPECT_EQ(view->Address->text(), QStringLiteral("other.test"));
}

TEST_F(USBViewTest, SendsEveryFieldInTheCommandsOrder)
{
    auto view = Make<TUSBSettingsView>(USBOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Action->currentIndex(), 0);
    EXPECT_EQ(view->USBModemType->currentText(), QStringLiteral("0 - Acmx"));
    EXPECT_EQ(view->USBExTyp->itemText(1), QStringLiteral("1 - USBx"));
    // Sent with untouched inputs, to show that empty fields keep their separators and both types
    // go out as 0.
    view->ButtonSend->click();

    Choose(view->USBModemType, 1);
    // In the order of USBEdits and all different, so two swapped fields would show in the command.
    // The blanks and the tab check the trimming.
    const QStringList texts
        = { QStringLiteral(" mp "), QStringLiteral("mv"), QStringLiteral("ep"), QStringLiteral("ev"),
              QStringLiteral("mi"), QStringLiteral("ei"), QStringLiteral("mr\t"), QStringLiteral("er") };
    for (int i = 0; i < texts.size(); ++i)
        USBEdits(*view)[i]->setText(texts[i]);
    view->ButtonSend->click();

    // Removing sends the values too.
    Choose(view->Action, 1);
    Choose(view->USBExTyp, 1);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The leading digit is the action, 0 or 1, and the two digits after the fourth carriage return
    // are the modem type and the other type. Compare " mp ", "mv", "ep", "ev" above with mp, ep,
    // mv, ev here.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0@usb\r\r\r\r0/0/////", "0@usbmp\rep\rmv\rev\r1/0/mi/ei/mr/er/",
            "1@usbmp\rep\rmv\rev\r1/1/mi/ei/mr/er/" }));
    EXPECT_EQ(Store.USB().ModemPID, QByteArray()) << "the last command removed the configuration";

    // The inputs are kept.
    view = Reopen(std::move(view), USBOperation);
    EXPECT_EQ(view->Action->currentIndex(), 1);
    EXPECT_EQ(view->USBModemType->currentIndex(), 1);
    EXPECT_EQ(view->USBExTyp->currentIndex(), 1);
    // Both sides are trimmed, so the test leaves open whether the blanks are kept with the saved
    // inputs.
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(USBEdits(*view)[i]->text().trimmed(), texts[i].trimmed()) << i;
}

TEST_F(USBViewTest, AReadNeverChangesTheAction)
{
    // No two fields of the same sort hold the same value, so a value that lands in the wrong edit
    // is noticed.
    TOnlineSettingsStore::TUSB usb;
    usb.ModemPID = "1001";
    usb.ModemVID = "2002";
    usb.ExPID = "3003";
    usb.ExVID = "4004";
    usb.ModemType = "1";
    usb.ExType = "0";
    usb.ModemInterface = "2";
    usb.ExInterface = "3";
    usb.ModemProtocol = "ppp";
    usb.ExProtocol = "raw";
    Store.SetUSB(usb);

    auto view = Make<TUSBSettingsView>(USBOperation);
    // Both lists are set away from their defaults before the read. The action has to stay at 1,
    // while this type has to go back to the stored 0.
    Choose(view->Action, 1);
    Choose(view->USBExTyp, 1);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "?usb" }));
    EXPECT_TRUE(AppTest::FrameRequests(Printer).back().HasValidCheck);
    EXPECT_EQ(view->Action->currentIndex(), 1);
    EXPECT_EQ(view->USBModemType->currentIndex(), 1);
    EXPECT_EQ(view->USBExTyp->currentIndex(), 0);
    const QStringList expected
        = { QStringLiteral("1001"), QStringLiteral("2002"), QStringLiteral("3003"), QStringLiteral("4004"),
              QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("ppp"), QStringLiteral("raw") };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(USBEdits(*view)[i]->text(), expected[i]) << i;

    // Sending right after removes the configuration with the values read.
    view->ButtonSend->click();
    // The values just read go out in the command's order: 1001 and 3003, the two PIDs, come before
    // 2002 and 4004. The leading 1 is the action the read left alone.
    EXPECT_EQ(Sent().last(), QByteArray("1@usb1001\r3003\r2002\r4004\r1/0/2/3/ppp/raw/"));
    EXPECT_EQ(Store.USB().ModemPID, QByteArray());

    // A type that is no number leaves its list without selection.
    Model.Answer("?usb", "?usbA\rB\rC\rD\rx/1/E\rF\rG\rH\r");
    view->ButtonRead->click();
    EXPECT_EQ(view->USBModemType->currentIndex(), -1);
    EXPECT_EQ(view->USBExTyp->currentIndex(), 1);
    EXPECT_EQ(view->USBExProtocol->text(), QStringLiteral("H"));

    // A failed read leaves every input.
    Printer.Reply(TEmulatorReply::Frame("?us", TCheck::None));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź ustawień USB: ?us"));
    EXPECT_EQ(view->USBModemPID->text(), QStringLiteral("A"));
    EXPECT_EQ(view->Action->currentIndex(), 1);
}

TEST_F(USBViewTest, TheGroupsShareTheWidth)
{
    auto view = Make<TUSBSettingsView>(USBOperation);
    Owner.resize(600, 400);
    view->resize(600, 400);
    // Qt holds back the resize events of a hidden widget until it is shown, so the positions can
    // be checked only after both are visible.
    Owner.show();
    view->show();
    // 8 pixels before, between and after the two groups.
    EXPECT_EQ(view->USBModem->geometry().left(), 8);
    // Three gaps of 8 leave 576 of the 600 pixels, 288 for each group. The second group starts at
    // 8 + 288 + 8 = 304, which is the 288 + 16 checked below.
    EXPECT_EQ(view->USBModem->width(), (600 - 24) / 2);
    EXPECT_EQ(view->USBEx->geometry().left(), (600 - 24) / 2 + 16);
    EXPECT_EQ(view->USBEx->width(), view->USBModem->width());
    // The edits have to be children of their group, so that they move along with it.
    EXPECT_EQ(view->USBModemVID->parentWidget(), view->USBModem);
    EXPECT_EQ(view->USBExProtocol->parentWidget(), view->USBEx);
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
}
