// The e-receipt settings against the scripted printer: the controls of each
// kind, the commands and round trips of every kind, reads that fail or bring
// unknown values, and the key that reaches the printer only.
#include "EDocumentsTestSupport.h"
#include "Operations.Recording.LegacyApply.h"
#include "Operations.Views.EReceiptSettings.h"
#include "Protocol.Commands.EDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

using namespace EDocumentsTest;

// Runs the e-receipt settings form against a scripted printer for each of its five kinds, where
// the kind decides which controls are enabled, which fields are sent and what a read fills. Most
// tests fill a form, click Send or Read and compare the bytes at the printer, the stored values
// and the form. The key gets its own test, which follows it through the session's records, logs,
// captured commands and saved settings. The helper here fills the controls whatever the kind, so
// that a command shows which of them its kind uses.
class EReceiptSettingsViewTest : public EDocumentsViewTest
{
protected:
    static constexpr int Operation = 159;

    std::unique_ptr<TEReceiptSettingsView> MakeView() { return Make<TEReceiptSettingsView>(Operation); }

    // Every input of the kinds that carry it filled.
    static void Fill(TEReceiptSettingsView& view, int kind)
    {
        // The kind is chosen first, and then disabled controls are filled as well: setting values
        // from code works on them, and the send must leave out what its kind doesn't carry.
        Choose(view.SettingsType, kind);
        Choose(view.ServerNumber, 2);
        view.ServerAddress->setText(QStringLiteral("https://srv.test/"));
        Choose(view.Encryption, 1);
        Choose(view.Protocol, 1);
        view.Key->setText(QStringLiteral("K-51"));
        Choose(view.Mode, 3);
        // The outer spaces check trimming: the commands are expected to carry 800.
        view.ConfirmationTimeout->setText(QStringLiteral(" 800 "));
        view.TimeOfDisplayingMessage->setText(QStringLiteral("2500"));
        view.InternetChecking->setChecked(true);
        view.DocumentTypes->item(0)->setCheckState(Qt::Checked);
        // Rows 0 and 5 make the flags 1 + 32 = 33, seen at the end of the kind 3 command.
        view.DocumentTypes->item(5)->setCheckState(Qt::Checked);
    }
};

namespace {

QList<bool> TicksOf(const QListWidget* list)
{
    QList<bool> ticks;
    for (int row = 0; row < list->count(); ++row)
        ticks << (list->item(row)->checkState() == Qt::Checked);
    return ticks;
}

// Looks for a line of the form key=value. The equals sign is part of the match, so a key that
// merely begins another key doesn't match, and the marker returned for no match keeps a missing
// key apart from an empty value.
QString StateValue(const QStringList& state, const QString& key)
{
    for (const QString& line : state)
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

} // namespace

TEST_F(EReceiptSettingsViewTest, TheKindDecidesTheControls)
{
    auto view = MakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->DataFormat->currentIndex(), 1);
    EXPECT_EQ(view->ServerNumber->itemText(2), U("Serwer dodatkowy 3"));
    EXPECT_EQ(view->Mode->itemText(3), U("Drukuj paragon i wysyłaj e-paragon bez względu na odpowiedź serwera"));
    EXPECT_EQ(view->Key->echoMode(), QLineEdit::Password);
    // The order here fixes the meaning of the columns in the table below: the first flag of each
    // row belongs to the server number, the last to the read button. A control added here needs a
    // flag at the same position in every row.
    const QList<QWidget*> controls
        = { view->ServerNumber, view->ServerAddress, view->Encryption, view->DataFormat, view->Protocol, view->Key,
              view->Mode, view->ConfirmationTimeout, view->TimeOfDisplayingMessage, view->InternetChecking,
              view->DocumentTypes, view->RemoteSettingsLabel, view->RemoteSettings, view->ButtonRead };
    const struct
    {
        int kind;
        // Expected states in the order of the controls list. In the row for kind 3 the label of
        // the remote settings is enabled while the list itself stays disabled.
        QList<bool> enabled;
    } kinds[] = {
        { 0, { false, true, true, true, true, true, false, false, false, false, false, false, false, true } },
        { 1, { false, true, false, false, false, false, false, false, false, false, false, false, false, false } },
        { 2, { false, false, true, true, true, true, true, true, true, true, false, false, false, true } },
        { 3, { false, true, true, true, true, true, true, true, true, true, true, true, false, true } },
        { 4, { true, true, false, false, false, true, false, false, false, false, false, false, false, true } },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        Choose(view->SettingsType, k.kind);
        QList<bool> enabled;
        for (QWidget* control : controls)
            enabled << control->isEnabled();
        EXPECT_EQ(enabled, k.enabled);
        // Labels follow their controls.
        EXPECT_EQ(view->KeyLabel->isEnabled(), view->Key->isEnabled());
        EXPECT_EQ(view->ServerNumberLabel->isEnabled(), view->ServerNumber->isEnabled());
        EXPECT_EQ(view->ConfirmationTimeoutLabel->isEnabled(), view->ConfirmationTimeout->isEnabled());
    }

    // The read button follows the actions, but never for the address alone.
    view->SetActionsEnabled(true);
    EXPECT_TRUE(view->ButtonRead->isEnabled());
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    // Changing the kind recomputes the enabled states, and kind 0 normally allows reading; the
    // button must still stay off while the actions are disabled.
    Choose(view->SettingsType, 0);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    view->SetActionsEnabled(true);
    Choose(view->SettingsType, 1);
    // Enabling the actions again with kind 1 chosen turns on sending but must not bring back the
    // read button.
    view->SetActionsEnabled(true);
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
}

TEST_F(EReceiptSettingsViewTest, EachKindSendsItsFields)
{
    const struct
    {
        int kind;
        // The data format goes out as its index plus one, so index 1 is sent as 2 between
        // encryption 1 and protocol 1. Kind 2 leaves the address empty but keeps its closing \r,
        // so the later fields hold their places. Kind 4 sends server index 2 as number 3.
        QByteArray command;
    } kinds[] = {
        { 0, "@EPARhttps://srv.test/\r1/2/1/K-51\r" },
        { 1, "1@EPARhttps://srv.test/\r" },
        { 2, "2@EPAR\r1/2/1/K-51\r3/800/2500/1/" },
        { 3, "3@EPARhttps://srv.test/\r1/2/1/K-51\r3/800/2500/1/33/" },
        { 4, "4@EPAR3/https://srv.test/\rK-51\r" },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        auto view = MakeView();
        Fill(*view, k.kind);
        view->ButtonSend->click();
        EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
        EXPECT_EQ(Sent().last(), k.command);
    }
    // The store counts servers from 1 as the command does, so list index 2 is server 3.
    EXPECT_EQ(Store.Server(3).Key, QByteArray("K-51"));

    // "Dane" counts from 1 at the printer.
    auto view = MakeView();
    Choose(view->DataFormat, 0);
    view->ButtonSend->click();
    EXPECT_EQ(Sent().last(), QByteArray("@EPAR\r0/1/0/\r"));
}

TEST_F(EReceiptSettingsViewTest, EachKindReadsBackWhatWasSent)
{
    Store.SetRemoteSettings("1/0/1/0/0/");
    // Kind 1 is left out because it has no read. Kind 0 comes first and stores the address, which
    // kind 2 then finds at the printer though it sends none itself.
    for (int kind : { 0, 2, 3, 4 }) {
        SCOPED_TRACE(kind);
        auto sender = MakeView();
        Fill(*sender, kind);
        sender->ButtonSend->click();
        const TEReceiptSettings sent = sender->GetSettings();
        // A second view does the reading, so the values compared can't be left over from filling
        // the sender.
        auto reader = MakeView();
        Choose(reader->SettingsType, kind);
        Choose(reader->ServerNumber, 2);
        reader->ButtonRead->click();
        EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
        TEReceiptSettings read = reader->GetSettings();
        // Kind 2 sends no address but shows the printer's.
        EXPECT_EQ(read.ServerAddress, sent.ServerAddress);
        EXPECT_EQ(read.Key, sent.Key);
        // Kind 4 carries a server number, an address and a key, so there are no index fields to
        // compare.
        if (kind != 4) {
            EXPECT_EQ(read.EncryptionIndex, 1);
            EXPECT_EQ(read.DataFormatIndex, 1);
            EXPECT_EQ(read.ProtocolIndex, 1);
        }
        if (kind == 2 || kind == 3) {
            EXPECT_EQ(read.ModeIndex, 3);
            EXPECT_EQ(read.ConfirmationTimeout, QStringLiteral("800"));
            EXPECT_EQ(read.TimeOfDisplayingMessage, QStringLiteral("2500"));
            EXPECT_TRUE(read.InternetChecking);
        }
        if (kind == 3) {
            EXPECT_EQ(read.DocumentTypesFlags, 33);
            // The ticks come from the remote settings stored at the start, "1/0/1/0/0/", one field
            // for each row.
            EXPECT_EQ(TicksOf(reader->RemoteSettings), (QList<bool> { true, false, true, false, false }));
            EXPECT_FALSE(reader->RemoteSettings->isEnabled());
        }
    }
    // Entry 0 is the send of kind 0 and entry 1 its read, which has no number in front.
    EXPECT_EQ(Sent().mid(1, 1), QList<QByteArray> { "?EPAR" });
    // Kind 2 is read with prefix 1 although it is sent with prefix 2; kinds 3 and 4 use their own
    // number both ways.
    EXPECT_TRUE(Sent().contains("1?EPAR"));
    EXPECT_TRUE(Sent().contains("3?EPAR"));
    EXPECT_EQ(Sent().last(), QByteArray("4?EPAR3/"));
}

TEST_F(EReceiptSettingsViewTest, AReadFillsOnlyWhatItsKindCarries)
{
    // Kind 2 shows the answered address in the disabled edit.
    Model.Answer("1?EPAR", "1?EPARold.test\r0/1/0/k\r1/5/6/0/", true);
    auto view = MakeView();
    Choose(view->SettingsType, 2);
    view->ButtonRead->click();
    EXPECT_FALSE(view->ServerAddress->isEnabled());
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("old.test"));
    // Format 1 in the answer is index 0 in the list, the reverse of the plus one in a send.
    EXPECT_EQ(view->DataFormat->currentIndex(), 0);
    EXPECT_EQ(view->Mode->currentIndex(), 1);

    // Kind 0 leaves the mode, the times, the box and both lists.
    view->DocumentTypes->item(1)->setCheckState(Qt::Checked);
    view->RemoteSettings->item(4)->setCheckState(Qt::Checked);
    view->InternetChecking->setChecked(true);
    // Encryption 5 is outside its list and protocol "x" is no number, while format 2 is valid and
    // becomes index 1.
    Model.Answer("?EPAR", "?EPARa\r5/2/x/key\r", true);
    Choose(view->SettingsType, 0);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("a"));
    // Indexes outside their lists leave them without a selection.
    EXPECT_EQ(view->Encryption->currentIndex(), -1);
    EXPECT_EQ(view->DataFormat->currentIndex(), 1);
    EXPECT_EQ(view->Protocol->currentIndex(), -1);
    EXPECT_EQ(view->Key->text(), QStringLiteral("key"));
    EXPECT_EQ(view->Mode->currentIndex(), 1);
    // The 5 is still the one that the kind 2 read brought; the kind 0 answer has no times.
    EXPECT_EQ(view->ConfirmationTimeout->text(), QStringLiteral("5"));
    EXPECT_TRUE(view->InternetChecking->isChecked());
    EXPECT_EQ(TicksOf(view->DocumentTypes), (QList<bool> { false, true, false, false, false, false }));
    EXPECT_EQ(TicksOf(view->RemoteSettings), (QList<bool> { false, false, false, false, true }));
    // And a later send sends what is shown.
    view->ButtonSend->click();
    // A list without a selection is sent as its index, -1, and format index 1 goes out as 2.
    EXPECT_EQ(Sent().last(), QByteArray("@EPARa\r-1/2/-1/key\r"));
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
}

// A server number the list does not hold keeps the selection but fills
// address and key.
TEST_F(EReceiptSettingsViewTest, AnUnknownServerKeepsTheSelection)
{
    Model.Answer("4?EPAR", "4?EPAR7/other.test\rk7\r", true);
    auto view = MakeView();
    Choose(view->SettingsType, 4);
    Choose(view->ServerNumber, 1);
    view->ButtonRead->click();
    // Index 1 asks for server 2, but the scripted answer names server 7.
    EXPECT_EQ(Sent().last(), QByteArray("4?EPAR2/"));
    EXPECT_EQ(view->ServerNumber->currentIndex(), 1);
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("other.test"));
    EXPECT_EQ(view->Key->text(), QStringLiteral("k7"));
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
}

TEST_F(EReceiptSettingsViewTest, AFailedReadLeavesTheForm)
{
    auto view = MakeView();
    Fill(*view, 3);
    const TEReceiptSettings before = view->GetSettings();
    // Compares the address, the key, two of the indexes and the document flags. The times, the
    // internet box, the format and the protocol are not covered.
    const auto unchanged = [&] {
        const TEReceiptSettings now = view->GetSettings();
        return now.ServerAddress == before.ServerAddress && now.Key == before.Key
            && now.EncryptionIndex == before.EncryptionIndex && now.ModeIndex == before.ModeIndex
            && now.DocumentTypesFlags == before.DocumentTypesFlags;
    };
    // The answer has no question mark before EPAR, so the marker isn't found and the fields after
    // it must not reach the form.
    Model.Answer("3?EPAR", "3EPARx\r0/1/0/\r", true);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Brak znacznika ?EPAR w odpowiedzi"));
    EXPECT_TRUE(unchanged());
    Model.Fail("3?EPAR", 0);
    // The second failure is a printer that doesn't answer at all; it must leave the form alone in
    // the same way.
    Model.SetSilent(1);
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

TEST_F(EReceiptSettingsViewTest, TheKeyReachesThePrinterOnly)
{
    const QString key = QStringLiteral("Tajny-9146");
    auto view = MakeView();
    Fill(*view, 0);
    view->Key->setText(key);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The bytes at the printer hold the real key, while the session's own record of the same
    // command, checked below, has asterisks in its place.
    EXPECT_TRUE(Sent().last().contains(key.toLatin1()));
    EXPECT_EQ(Store.Settings().Key, key.toLatin1());
    EXPECT_FALSE(Session.LastSentSequence().contains(key.toLatin1()));
    EXPECT_TRUE(Session.LastSentSequence().contains("***"));

    // The read's answer carries the key: masked whole.
    view->Key->clear();
    view->ButtonRead->click();
    EXPECT_EQ(view->Key->text(), key);
    EXPECT_FALSE(Session.LastReceivedSequence().contains(key.toLatin1()));
    EXPECT_TRUE(Session.LastReceivedSequence().contains("***"));

    // Kinds 2, 3 and 4 mask it too; the address alone carries none.
    for (int kind : { 2, 3, 4 }) {
        Choose(view->SettingsType, kind);
        view->ButtonSend->click();
        EXPECT_FALSE(Session.LastSentSequence().contains(key.toLatin1())) << kind;
    }
    Choose(view->SettingsType, 1);
    view->ButtonSend->click();
    // Without a key in the command there is nothing to mask, so the asterisks must be absent.
    EXPECT_EQ(Session.LastSentSequence().contains("***"), false);

    // A refusal's message shows no key.
    Model.Fail("@EPAR", 5);
    Choose(view->SettingsType, 4);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors[0].contains(key));

    // Captured for a recording: masked, and not to be replayed.
    Session.BeginCapture(true);
    view->ButtonSend->click();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured[0].HasSecret);
    EXPECT_FALSE(captured[0].Data.contains(key.toLatin1()));
    // The captured data doesn't hold the key, so a replay could not send the original command; it
    // must throw instead.
    EXPECT_THROW(Session.ReplayCommand(captured[0]), ESecretCommandReplay);
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    EXPECT_FALSE(snapshot.join('\n').contains(key));

    EXPECT_FALSE(LogLines.join('\n').contains(key));
    EXPECT_FALSE(LogText().contains(key));
    // Shows that a masked command did reach the log, so the missing key above isn't just the
    // result of an empty log.
    EXPECT_TRUE(Logged("***"));

    // A restart restores everything but the key.
    view = Reopen(std::move(view), Operation);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Key->text().isEmpty());
    // Kind 4 was chosen last before the view was closed. The server number, address, encryption
    // and mode below still come from the fill at the start.
    EXPECT_EQ(view->SettingsType->currentIndex(), 4);
    EXPECT_EQ(view->ServerNumber->currentIndex(), 2);
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("https://srv.test/"));
    EXPECT_EQ(view->Encryption->currentIndex(), 1);
    EXPECT_EQ(view->Mode->currentIndex(), 3);
    // Typed as " 800 " and restored without the outer spaces.
    EXPECT_EQ(view->ConfirmationTimeout->text(), QStringLiteral("800"));
    EXPECT_TRUE(view->InternetChecking->isChecked());
    // The two ticks set by the fill are not kept, so all six rows come back clear.
    EXPECT_EQ(TicksOf(view->DocumentTypes), QList<bool>(6, false));
    // The restored kind must also set the enabled states again: kind 4 uses the server number and
    // not the mode.
    EXPECT_TRUE(view->ServerNumber->isEnabled());
    EXPECT_FALSE(view->Mode->isEnabled());
    QFile file(Configuration::SettingsFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray settings = file.readAll();
    EXPECT_FALSE(settings.contains(key.toLatin1()));
    // Finding the address proves that this file holds the form's values, which gives the check for
    // the missing key its weight.
    EXPECT_TRUE(settings.contains("https://srv.test/"));
}

TEST_F(EReceiptSettingsViewTest, AnOlderRecordingFillsItOutOfSight)
{
    TRecordedOperation op;
    op.Id = Operation;
    // Remembered so that the check at the end can show that applying the recording sent no bytes
    // to the printer.
    const QByteArray before = Printer.Received();
    // Each entry names a control and gives its recorded property text. ItemIndex and Text values
    // end up as key=value lines in the state of the operation, for example "SettingsType=4".
    Operations::Recording::LegacyApply::ApplyLegacyControls(op,
        { { QStringLiteral("SettingsType"), QStringLiteral("  ItemIndex = 4\r\n"), QString() },
            { QStringLiteral("ServerNumber"), QStringLiteral("  ItemIndex = 2\r\n"), QString() },
            { QStringLiteral("ServerAddress"), QStringLiteral("  Text = 'srv'\r\n"), QString() },
            { QStringLiteral("Key"), QStringLiteral("  Text = 'old-key'\r\n"), QString() } },
        &Session);
    EXPECT_EQ(StateValue(op.State, QStringLiteral("SettingsType")), QStringLiteral("4"));
    EXPECT_EQ(StateValue(op.State, QStringLiteral("ServerNumber")), QStringLiteral("2"));
    EXPECT_EQ(StateValue(op.State, QStringLiteral("ServerAddress")), QStringLiteral("srv"));
    // The recorded key must be dropped from the new state, while the other three values are
    // carried over.
    EXPECT_FALSE(op.State.join('\n').contains(QStringLiteral("old-key")));
    EXPECT_EQ(Printer.Received(), before);
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
}
