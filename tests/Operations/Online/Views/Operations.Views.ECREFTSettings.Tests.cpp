// The ECR-EFT settings against the scripted printer: the defaults' command,
// a round trip, a speed the list does not hold, controls by action and the
// memo after a failed read.
#include "DeviceAPITestSupport.h"
#include "Operations.Views.ECREFTSettings.h"
#include "Protocol.Commands.OrvaAPI.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace DeviceAPITest;

class ECREFTSettingsViewTest : public DeviceAPIViewTest
{
protected:
    static constexpr int Operation = 199;

    std::unique_ptr<TECREFTSettingsView> MakeView() { return Make<TECREFTSettingsView>(Operation); }
};

TEST_F(ECREFTSettingsViewTest, TheDefaultsGoAsIndexes)
{
    auto view = MakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Speed->currentText(), QStringLiteral("57600"));
    EXPECT_EQ(view->RS232GroupBox->title(), U(" Komunikacja RS232 dla ECR-EFT "));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), QByteArray("@EFT/00:00:00:00:00:00\r0/\r6/0/0/"));
}

TEST_F(ECREFTSettingsViewTest, SettingsGoAndComeBack)
{
    auto sender = MakeView();
    sender->TCPPort->setText(QStringLiteral(" 6001 "));
    sender->MACAddress->setText(QStringLiteral("AA:BB:CC:DD:EE:FF"));
    Choose(sender->Mode, 1);
    sender->ServerAddress->setText(QStringLiteral("10.1.2.3 "));
    Choose(sender->Speed, 7);
    Choose(sender->FlowControl, 2);
    Choose(sender->LoggerState, 1);
    sender->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), QByteArray("@EFT6001/AA:BB:CC:DD:EE:FF\r1/10.1.2.3\r7/2/1/"));

    auto reader = MakeView();
    Choose(reader->ActionType, TECREFTSettingsView::ReadAction);
    reader->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), QByteArray("?EFT"));
    const TECREFTSettings read = reader->GetSettings();
    EXPECT_EQ(read.TCPPort, QStringLiteral("6001"));
    EXPECT_EQ(read.MACAddress, QStringLiteral("AA:BB:CC:DD:EE:FF"));
    EXPECT_EQ(read.ModeIndex, 1);
    EXPECT_EQ(read.ServerAddress, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(read.SpeedIndex, 7);
    EXPECT_EQ(read.FlowControlIndex, 2);
    EXPECT_EQ(read.LoggerStateIndex, 1);
    EXPECT_EQ(Lines(reader->DataRead),
        QStringList({ U("Port TCP: 6001"), U("Adres MAC: AA:BB:CC:DD:EE:FF"),
            U("Sposób łączenia po TCP/IP: Drukarka jest klientem"), U("Adres serwera ECR-EFT: 10.1.2.3"),
            U("Prędkość transmisji RS232 dla ECR-EFT: 115200"), U("Kontrola przepływu RS232 dla ECR-EFT: Brak"),
            U("Monitor transmisji: Włączony") }));
    // The settings controls show what was read, disabled.
    for (QWidget* control : QList<QWidget*> { reader->TCPPort, reader->Mode, reader->RS232GroupBox, reader->Speed,
             reader->LoggerState, reader->ServerAddressLabel })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(reader->DataRead->isEnabled());
}

TEST_F(ECREFTSettingsViewTest, IndexesTheListsDoNotHoldAreUndetermined)
{
    Model.Answer("?EFT", "?EFT1/m\r5/s\r9/-1/x/", true);
    auto view = MakeView();
    Choose(view->ActionType, TECREFTSettingsView::ReadAction);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(view->Speed->currentIndex(), -1);
    EXPECT_EQ(view->Mode->currentIndex(), -1);
    EXPECT_EQ(view->FlowControl->currentIndex(), -1);
    EXPECT_EQ(view->LoggerState->currentIndex(), -1);
    EXPECT_EQ(Lines(view->DataRead),
        QStringList({ U("Port TCP: 1"), U("Adres MAC: m"), U("Sposób łączenia po TCP/IP: Nieokreślony"),
            U("Adres serwera ECR-EFT: s"), U("Prędkość transmisji RS232 dla ECR-EFT: Nieokreślona"),
            U("Kontrola przepływu RS232 dla ECR-EFT: Nieokreślona"), U("Monitor transmisji: Stan nieokreślony") }));
}

TEST_F(ECREFTSettingsViewTest, ButtonsFollowTheActionAndTheLastEnabling)
{
    auto view = MakeView();
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    EXPECT_FALSE(view->DataRead->isEnabled());
    view->SetActionsEnabled(false);
    Choose(view->ActionType, TECREFTSettingsView::ReadAction);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    EXPECT_TRUE(view->DataReadLabel->isEnabled());
    view->SetActionsEnabled(true);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

TEST_F(ECREFTSettingsViewTest, AFailedReadEmptiesTheMemoAndKeepsTheForm)
{
    auto view = MakeView();
    view->TCPPort->setText(QStringLiteral("7000"));
    Choose(view->ActionType, TECREFTSettingsView::ReadAction);
    view->ButtonRead->click();
    ASSERT_EQ(Lines(view->DataRead).size(), 7);
    view->TCPPort->setText(QStringLiteral("7000"));
    Choose(view->Speed, 2);

    Model.Answer("?EFT", "EFT6000/", true);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź ustawień ECR-EFT: EFT6000/"));
    EXPECT_TRUE(view->DataRead->toPlainText().isEmpty());
    EXPECT_EQ(view->TCPPort->text(), QStringLiteral("7000"));
    EXPECT_EQ(view->Speed->currentIndex(), 2);
}
