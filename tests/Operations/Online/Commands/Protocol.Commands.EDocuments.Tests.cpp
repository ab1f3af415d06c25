/*
 * Checks the text commands for electronic documents and the parsers for the printer's answers.
 * Builders are compared byte for byte, including the code page of Polish text, while parsers are
 * fed answers with missing, blank or non-numeric fields to fix what each falls back to. Receipt
 * settings come in kinds 0 to 4, and the kind decides which fields are written or read. A missing
 * tag raises EEDocumentsInvalid. One fixture swaps the global translation hook and must restore
 * it, since other tests read messages untranslated.
 */
#include "Protocol.Commands.EDocuments.h"
#include "Protocol.Translation.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::EDocuments;

namespace {

// "Łódź" in the two code pages.
const QString PolishText = U("Łódź");
// The literal is split before the d, a hex digit that would otherwise extend the \xA2 escape.
const QByteArray PolishMazovia = "\x9C\xA2"
                                 "d\xA6";
const QByteArray PolishWindows = "\xA3\xF3"
                                 "d\x9F";

// Fills the fields for a settings kind, including ones that kind does not send, so a field that
// leaks into the wrong command changes the expected bytes.
TEReceiptSettings FullSettings(int kind)
{
    TEReceiptSettings settings;
    settings.SettingsType = kind;
    settings.ServerNumber = 3;
    settings.ServerAddress = QStringLiteral("srv.example");
    settings.EncryptionIndex = 1;
    settings.DataFormatIndex = 1;
    settings.ProtocolIndex = 0;
    settings.Key = QStringLiteral("K3y");
    settings.ModeIndex = 2;
    settings.ConfirmationTimeout = QStringLiteral("500");
    settings.TimeOfDisplayingMessage = QStringLiteral("3000");
    settings.InternetChecking = true;
    settings.DocumentTypesFlags = 37;
    settings.RemoteSettingsFlags = 31;
    return settings;
}

// Installs a translation hook for one test.
class EDocumentsTranslated : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is global, so the previous one is kept and put back in TearDown; otherwise the
        // English text would reach later tests.
        FSaved = Protocol::Translation::TranslateHook;
        // Only the template with %s still in it is translated. Had the digit been filled in first,
        // the text would not match here and would come back in Polish.
        Protocol::Translation::TranslateHook = [](const QString& text) {
            return text == U("Nieznany status listy e-dokumentów: %s") ? QStringLiteral("Unknown list state: %s")
                                                                       : text;
        };
    }
    void TearDown() override { Protocol::Translation::TranslateHook = FSaved; }

private:
    Protocol::Translation::TTranslateHook FSaved = nullptr;
};

} // namespace

TEST(EDocumentsCommands, TransactionIdentifier)
{
    // Task 1 starts with 3 and two flags, for the protocol and the mode, and adds a value after
    // the identifier for each flag set. Protocol 6 alone gives 3;1;0 and a closing 6/, while mode
    // 0 alone still sends 0/, because the box decides and not the value. Task 0 has neither flags
    // nor values, and an unknown task gives an empty command.
    const struct
    {
        const char* name;
        QByteArray actual;
        QByteArray expected;
    } cases[] = {
        { "task 0, the boxes ignored", BuildTransactionIdCommand(0, "T-1", true, 1, true, 3, Mazovia), "@eT-1\r" },
        { "task 0 sends the identifier as typed", BuildTransactionIdCommand(0, " A ", false, 0, false, 0, Mazovia),
            "@e A \r" },
        { "task 1, both boxes cleared", BuildTransactionIdCommand(1, "T-1", false, 1, false, 3, Mazovia),
            "3;0;0@eT-1\r" },
        { "task 1, both ticked", BuildTransactionIdCommand(1, "T-1", true, 1, true, 3, Mazovia), "3;1;1@eT-1\r1/3/" },
        { "task 1, the protocol only", BuildTransactionIdCommand(1, "T-1", true, 6, false, 3, Mazovia),
            "3;1;0@eT-1\r6/" },
        { "task 1, the mode only", BuildTransactionIdCommand(1, "T-1", false, 6, true, 0, Mazovia), "3;0;1@eT-1\r0/" },
        { "task 2 carries no identifier", BuildTransactionIdCommand(2, "T-1", true, 1, true, 3, Mazovia), "2@e\r" },
        { "an unknown task", BuildTransactionIdCommand(3, "T-1", true, 1, true, 3, Mazovia), "" },
        { "no task", BuildTransactionIdCommand(-1, "T-1", false, 0, false, 0, Mazovia), "" },
        { "Polish in Mazovia", BuildTransactionIdCommand(0, PolishText, false, 0, false, 0, Mazovia),
            "@e" + PolishMazovia + "\r" },
        { "Polish in Windows-1250", BuildTransactionIdCommand(1, PolishText, false, 0, false, 0, Windows1250),
            "3;0;0@e" + PolishWindows + "\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(EDocumentsCommands, HubAndVisualisation)
{
    // The hub command follows the same pattern: two flags for size and types, the address up to
    // the carriage return, then only the values whose flag is 1. The database query writes its
    // three numbers in argument order, the first before the tag.
    const struct
    {
        const char* name;
        QByteArray actual;
        QByteArray expected;
    } cases[] = {
        { "hub without size and types", BuildMFHUBSettingsCommand("https://h", false, "2000", false, 63, Mazovia),
            "0;0@EMFhttps://h\r" },
        { "hub with both", BuildMFHUBSettingsCommand("https://h", true, "2000", true, 63, Mazovia),
            "1;1@EMFhttps://h\r2000/63/" },
        { "hub with the size only", BuildMFHUBSettingsCommand("https://h", true, "2000", false, 63, Mazovia),
            "1;0@EMFhttps://h\r2000/" },
        { "hub with the types only", BuildMFHUBSettingsCommand("https://h", false, "", true, 5, Mazovia),
            "0;1@EMFhttps://h\r5/" },
        { "a Polish hub address", BuildMFHUBSettingsCommand(PolishText, false, "", false, 0, Windows1250),
            "0;0@EMF" + PolishWindows + "\r" },
        { "visualisation", BuildVisualizationParametersCommand("1", "-1", "128", Mazovia), "@EPNG1/-1/128/" },
        { "visualisation with an empty level", BuildVisualizationParametersCommand("0", "", "8", Mazovia),
            "@EPNG0//8/" },
        { "count", BuildEDocumentDatabaseQuery(0, 2, 6), "0?EDB2/6/" },
        { "first item", BuildEDocumentDatabaseQuery(1, 0, 4), "1?EDB0/4/" },
        { "next item", BuildEDocumentDatabaseQuery(2, 7, 0), "2?EDB7/0/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(EDocumentsCommands, ReceiptSettingsByKind)
{
    // Kind 0 has no number in front of the tag and kind 1 sends the address alone. Kind 2 leaves
    // the address empty, kind 3 sends everything but the remote flags, and kind 4 sends only
    // server number, address and key. Queries do not mirror this: kind 2 asks with 1, and an
    // unknown kind has no command but still asks with the plain tag.
    const struct
    {
        int kind;
        QByteArray command;
        QByteArray query;
    } cases[] = {
        { 0, "@EPARsrv.example\r1/2/0/K3y\r", "?EPAR" },
        { 1, "1@EPARsrv.example\r", "?EPAR" },
        { 2, "2@EPAR\r1/2/0/K3y\r2/500/3000/1/", "1?EPAR" },
        { 3, "3@EPARsrv.example\r1/2/0/K3y\r2/500/3000/1/37/", "3?EPAR" },
        { 4, "4@EPAR3/srv.example\rK3y\r", "4?EPAR3/" },
        { 5, "", "?EPAR" },
        { -1, "", "?EPAR" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(BuildEReceiptSettingsCommand(FullSettings(c.kind), Mazovia), c.command);
        // The server number 3 appears only in the query of kind 4.
        EXPECT_EQ(BuildEReceiptSettingsQuery(c.kind, 3), c.query);
    }

    // The remote flags are never sent; the data format goes out counted from 1.
    TEReceiptSettings settings = FullSettings(3);
    settings.RemoteSettingsFlags = 0;
    EXPECT_EQ(BuildEReceiptSettingsCommand(settings, Mazovia), BuildEReceiptSettingsCommand(FullSettings(3), Mazovia));
    settings = FullSettings(0);
    // Index 0 is sent as 1 and, further down, -1 as 0. The encryption index is not shifted, so its
    // -1 goes out as -1.
    settings.DataFormatIndex = 0;
    settings.EncryptionIndex = -1;
    // Kind 0 does not send this field, so the expected command has no trace of it.
    settings.InternetChecking = false;
    EXPECT_EQ(BuildEReceiptSettingsCommand(settings, Mazovia), "@EPARsrv.example\r-1/1/0/K3y\r");
    settings.DataFormatIndex = -1;
    EXPECT_EQ(BuildEReceiptSettingsCommand(settings, Mazovia), "@EPARsrv.example\r-1/0/0/K3y\r");

    // Every text in the code page given.
    settings = FullSettings(3);
    settings.ServerAddress = PolishText;
    settings.Key = PolishText;
    settings.ConfirmationTimeout = PolishText;
    EXPECT_EQ(BuildEReceiptSettingsCommand(settings, Mazovia),
        "3@EPAR" + PolishMazovia + "\r1/2/0/" + PolishMazovia + "\r2/" + PolishMazovia + "/3000/1/37/");
    // Kind 4 has just two texts, the address and the key, and both must follow the code page.
    settings.SettingsType = 4;
    EXPECT_EQ(
        BuildEReceiptSettingsCommand(settings, Windows1250), "4@EPAR3/" + PolishWindows + "\r" + PolishWindows + "\r");
}

TEST(EDocumentsParsers, HubAndVisualisation)
{
    TEReceiptMFHUBSettings hub = ParseMFHUBSettings(QStringLiteral("?EMFhttps://h\r2000/63/"));
    EXPECT_EQ(hub.ServerAddress, QStringLiteral("https://h"));
    EXPECT_EQ(hub.MaxSize, QStringLiteral("2000"));
    EXPECT_EQ(hub.DocumentTypesFlags, 63);
    // The tag may stand anywhere in the answer. The size is kept as text with its blanks, and
    // document types that are not a number become 0.
    hub = ParseMFHUBSettings(QStringLiteral("x?EMFa\r 9 /x/"));
    EXPECT_EQ(hub.MaxSize, QStringLiteral(" 9 "));
    EXPECT_EQ(hub.DocumentTypesFlags, 0);
    // With no carriage return the whole rest is the address and the other fields keep their empty
    // values.
    hub = ParseMFHUBSettings(QStringLiteral("?EMFonly"));
    EXPECT_EQ(hub.ServerAddress, QStringLiteral("only"));
    EXPECT_TRUE(hub.MaxSize.isEmpty());
    EXPECT_EQ(hub.DocumentTypesFlags, 0);

    // Unlike the hub size, these fields are trimmed, and the last one needs no closing slash.
    const TVisualizationParameters parameters = ParseVisualizationParameters(QStringLiteral("?EPNG 1/ 9 /128"));
    EXPECT_EQ(parameters.Strategy, QStringLiteral("1"));
    EXPECT_EQ(parameters.CompressionLevel, QStringLiteral("9"));
    EXPECT_EQ(parameters.Filtering, QStringLiteral("128"));
    // The tag alone is enough to avoid the exception; the fields are then just empty.
    EXPECT_TRUE(ParseVisualizationParameters(QStringLiteral("?EPNG")).Strategy.isEmpty());
}

TEST(EDocumentsParsers, MissingTags)
{
    const struct
    {
        const char* name;
        // The calls are stored and run later inside the try block. Called while the table is being
        // built, as in the builder tests, the first exception would end the test.
        std::function<void()> parse;
        const char* message;
    } cases[] = {
        { "hub", [] { ParseMFHUBSettings(QStringLiteral("EMF/")); }, "Brak znacznika ?EMF w odpowiedzi" },
        { "visualisation", [] { ParseVisualizationParameters(QStringLiteral("?EPN")); },
            "Brak znacznika ?EPNG w odpowiedzi" },
        { "count",
            [] {
                int protocol = 0;
                int state = 0;
                QString count;
                ParseEDocumentCount(QStringLiteral("0?ED"), protocol, state, count);
            },
            "Brak znacznika ?EDB w odpowiedzi" },
        { "list", [] { ParseEDocumentListItem(QStringLiteral("0EDB")); }, "Brak znacznika ?EDB w odpowiedzi" },
        { "list, the tag first", [] { ParseEDocumentListItem(QStringLiteral("?EDB1?EDB")); },
            "Brak znacznika ?EDB w odpowiedzi" },
        { "settings", [] { ParseEReceiptSettings(QStringLiteral("@EPAR"), 0); }, "Brak znacznika ?EPAR w odpowiedzi" },
        { "settings of kind 4", [] { ParseEReceiptSettings(QString(), 4); }, "Brak znacznika ?EPAR w odpowiedzi" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.parse();
            ADD_FAILURE() << "no exception";
        } catch (const EEDocumentsInvalid& error) {
            EXPECT_EQ(error.Message(), U(c.message));
        }
    }
}

TEST(EDocumentsParsers, Count)
{
    // The outputs start with values the answer does not contain, so one left unwritten is noticed.
    int protocol = 5;
    int state = 5;
    QString count = QStringLiteral("old");
    ParseEDocumentCount(QStringLiteral("0?EDB9/6/17/"), protocol, state, count);
    EXPECT_EQ(protocol, 9);
    EXPECT_EQ(state, 6);
    EXPECT_EQ(count, QStringLiteral("17"));
    // No character is needed before the tag here, unlike in a list item. Both a non-number and an
    // empty field give -1, so neither can pass for index 0.
    ParseEDocumentCount(QStringLiteral("?EDBx//"), protocol, state, count);
    EXPECT_EQ(protocol, -1);
    EXPECT_EQ(state, -1);
    EXPECT_TRUE(count.isEmpty());
    count = QStringLiteral("old");
    EXPECT_THROW(ParseEDocumentCount(QString(), protocol, state, count), EEDocumentsInvalid);
    EXPECT_TRUE(count.isEmpty()); // cleared before the tag is looked for
}

TEST_F(EDocumentsTranslated, ListStates)
{
    // The character right before the tag is the state: 0 for an item, 1 for the end of the data, 2
    // for refused parameters. Text after the identifier is ignored.
    TEDBItem item = ParseEDocumentListItem(QStringLiteral("0?EDB1/4/JPK-7/rest"));
    EXPECT_EQ(item.State, edbItem);
    EXPECT_EQ(item.ProtocolIndex, 1);
    EXPECT_EQ(item.StateIndex, 4);
    EXPECT_EQ(item.JPKId, QStringLiteral("JPK-7"));

    // The identifier is accepted without a closing slash, and a blank index counts as no number.
    item = ParseEDocumentListItem(QStringLiteral("0?EDBp/ /JPK"));
    EXPECT_EQ(item.ProtocolIndex, -1);
    EXPECT_EQ(item.StateIndex, -1);
    EXPECT_EQ(item.JPKId, QStringLiteral("JPK"));

    // The end and the refusal read nothing more, whatever follows.
    item = ParseEDocumentListItem(QStringLiteral("1?EDB3/3/JPK/"));
    EXPECT_EQ(item.State, edbEndOfData);
    // The answer holds 3 here, so 0 shows that the field was never read.
    EXPECT_EQ(item.ProtocolIndex, 0);
    EXPECT_TRUE(item.JPKId.isEmpty());
    // Only the one character before the tag counts, so the x in front of the 2 does no harm.
    EXPECT_EQ(ParseEDocumentListItem(QStringLiteral("x2?EDB?EDB")).State, edbInvalidParameters);
    // The first tag decides.
    EXPECT_EQ(ParseEDocumentListItem(QStringLiteral("1?EDB0?EDB1/1/J/")).State, edbEndOfData);

    // An unknown state: the text translated first, then filled with the digit.
    try {
        ParseEDocumentListItem(QStringLiteral("7?EDB1/1/J/"));
        ADD_FAILURE() << "no exception";
    } catch (const EEDocumentsInvalid& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unknown list state: 7"));
    }
}

TEST(EDocumentsParsers, ReceiptSettings)
{
    // The format comes counted from 1 and is stored from 0, so 2 becomes 1, the reverse of what
    // the builder does.
    TEReceiptSettings settings = ParseEReceiptSettings(U("?EPARsrv\r1/2/1/K\r"), 0);
    EXPECT_EQ(settings.SettingsType, 0);
    EXPECT_EQ(settings.ServerAddress, QStringLiteral("srv"));
    EXPECT_EQ(settings.EncryptionIndex, 1);
    EXPECT_EQ(settings.DataFormatIndex, 1);
    EXPECT_EQ(settings.ProtocolIndex, 1);
    EXPECT_EQ(settings.Key, QStringLiteral("K"));
    // The mode fields belong to kinds 2 and 3.
    EXPECT_EQ(settings.ModeIndex, 0);
    EXPECT_FALSE(settings.InternetChecking);

    // Non-numbers and missing fields: -1 for the indexes, the format -1 too.
    settings = ParseEReceiptSettings(U("?EPARsrv\rx/y/z/"), 1);
    EXPECT_EQ(settings.SettingsType, 1);
    EXPECT_EQ(settings.EncryptionIndex, -1);
    EXPECT_EQ(settings.DataFormatIndex, -1);
    EXPECT_EQ(settings.ProtocolIndex, -1);
    EXPECT_TRUE(settings.Key.isEmpty());
    settings = ParseEReceiptSettings(U("?EPARsrv\r"), 0);
    EXPECT_EQ(settings.DataFormatIndex, -1);
    // Reading and writing must undo each other even for no format: 0 is read as -1 and written
    // back as 0.
    EXPECT_EQ(
        BuildEReceiptSettingsCommand(ParseEReceiptSettings(U("?EPARs\r0/2/0/k\r"), 0), Mazovia), "@EPARs\r0/2/0/k\r");
    // A format with no number before it counts as none.
    EXPECT_EQ(ParseEReceiptSettings(U("?EPARs\r0/-2147483648/"), 0).DataFormatIndex, -1);

    // In kind 2 nothing stands between the tag and the first carriage return, so the address is
    // empty while the later lines keep their places.
    settings = ParseEReceiptSettings(U("1?EPAR\r0/1/0/K\r3/250/1000/1/"), 2);
    EXPECT_EQ(settings.SettingsType, 2);
    EXPECT_TRUE(settings.ServerAddress.isEmpty());
    EXPECT_EQ(settings.DataFormatIndex, 0);
    EXPECT_EQ(settings.ModeIndex, 3);
    EXPECT_EQ(settings.ConfirmationTimeout, QStringLiteral("250"));
    EXPECT_EQ(settings.TimeOfDisplayingMessage, QStringLiteral("1000"));
    EXPECT_TRUE(settings.InternetChecking);
    EXPECT_EQ(settings.RemoteSettingsFlags, 0);
    // Only 1 switches the internet check on; 2 reads as false.
    settings = ParseEReceiptSettings(U("1?EPAR\r0/1/0/K\rm/250/1000/2/"), 2);
    EXPECT_EQ(settings.ModeIndex, -1);
    EXPECT_FALSE(settings.InternetChecking);

    // The answer has five remote flags between the internet check and the document types, which
    // the command does not. The first is the lowest bit, so 1/0/1/0/0 gives 1 + 4 = 5.
    settings = ParseEReceiptSettings(U("3?EPARa\r0/2/1/K\r1/2/3/0/1/0/1/0/0/37/"), 3);
    EXPECT_EQ(settings.ServerAddress, QStringLiteral("a"));
    EXPECT_EQ(settings.ModeIndex, 1);
    EXPECT_EQ(settings.RemoteSettingsFlags, 5);
    EXPECT_EQ(settings.DocumentTypesFlags, 37);
    // Five ones give 31, and document types that are not a number fall back to 0, not -1.
    settings = ParseEReceiptSettings(U("3?EPARa\r0/2/1/K\r1/2/3/0/1/1/1/1/1/x/"), 3);
    EXPECT_EQ(settings.RemoteSettingsFlags, 31);
    EXPECT_EQ(settings.DocumentTypesFlags, 0);

    // Kind 4 puts the server number before the address and carries no encryption field, which
    // therefore stays 0.
    settings = ParseEReceiptSettings(U("4?EPAR2/srv\rK\r"), 4);
    EXPECT_EQ(settings.SettingsType, 4);
    EXPECT_EQ(settings.ServerNumber, 2);
    EXPECT_EQ(settings.ServerAddress, QStringLiteral("srv"));
    EXPECT_EQ(settings.Key, QStringLiteral("K"));
    EXPECT_EQ(settings.EncryptionIndex, 0);
    // An unreadable server number becomes 0, where the indexes above become -1.
    EXPECT_EQ(ParseEReceiptSettings(U("4?EPARx/srv\rK\r"), 4).ServerNumber, 0);
}
