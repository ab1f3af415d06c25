/*
 * Runs the demo's e-receipt and e-document commands against a modelled device and checks the steps
 * they report, the calls that reach the device and what is left behind. A step that begins with
 * "+" went as planned and one with "-" failed; an answer the command expects, such as e-receipts
 * being inactive, is a "+" step marked as skipped. The device answers from its model unless a test
 * queues a scripted answer first, so answers must be queued before the command runs. Later tests
 * follow the key, the timeout, the document counts and the saved picture through both the normal
 * and the failing paths.
 */
#include "App.Desktop.h"
#include "CommandTestSupport.h"
#include "Common.Exception.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Refusal 1504 is an expected answer to writing the transaction identifier, so the step keeps its
// "+" and the receipt goes on.
const QString EReceiptIdentifierSkipped
    = QStringLiteral("+ WriteEReceiptTransactionID skipped: e-receipts inactive in device (1504)");
// The steps name CloseReceiptEx, while the device call recorded for the same close in the EReceipt
// case is CloseReceiptEx2; both spellings are needed.
const QString Sale[]
    = { QStringLiteral("+ ReceiptItem"), QStringLiteral("+ ReceiptItem"), QStringLiteral("+ CloseReceiptEx") };

// Gives the six steps of a whole e-receipt, in which only the second, the writing of the
// identifier, differs between commands. The identifier comes after the receipt is opened and
// before its first item, and a refusal there does not cut the list short.
QStringList EReceiptSteps(const QString& transactionID)
{
    return { QStringLiteral("+ OpenReceipt"), transactionID, Sale[0], Sale[1], Sale[2],
        QStringLiteral("+ ReadEReceiptStatus: OK\r\n  EReceiptStatus:\r\n*") };
}

// Catches the desktop's opener for the scope.
class TOpenedUrls
{
public:
    // The initializer list runs before the body, so FPrevious holds the earlier hook before it is
    // replaced.
    TOpenedUrls()
        : FPrevious(App::Desktop::OpenUrlHook)
    {
        // The hook keeps a pointer to this object, so the object must outlive every use of it. It
        // answers true without opening anything.
        App::Desktop::OpenUrlHook = [this](const QUrl& url) {
            Urls << url;
            return true;
        };
    }
    // Puts the earlier hook back even when an ASSERT leaves the test early, so no later test calls
    // into a destroyed object.
    ~TOpenedUrls() { App::Desktop::OpenUrlHook = FPrevious; }
    // A copy would put the hook back a second time, and the installed hook would still write to
    // the first object's list.
    TOpenedUrls(const TOpenedUrls&) = delete;
    TOpenedUrls& operator=(const TOpenedUrls&) = delete;

    QList<QUrl> Urls;

private:
    App::Desktop::TOpenUrlHook FPrevious;
};

} // namespace

// Each row holds a command, an optional preparation, the expected steps and the expected device
// calls. An empty call list leaves the calls unchecked, as in the rows whose write succeeds. The
// rows fix which refusals count as skips: 1504 for inactive e-receipts and 1524 for no rejected
// document, while neighbours such as 1505 and 1525 give a "-" step.
TEST_F(DemoCommandTest, EDocumentCommandsReportTheirStepsAndTakeExpectedAnswersAsSkips)
{
    // The model starts with e-receipts inactive, which is why rows without this preparation get
    // 1504.
    const auto active = [](DemoCommandTest& t) { t.Model().EReceiptsActive = true; };
    const TCommandCase cases[] = {
        { "ReadEReceiptConfiguration", nullptr, { "+ ReadEReceiptConfiguration:\r\n\r\nServerAddress: *" },
            { "ReadEReceiptConfiguration" } },
        { "ReadEReceiptConfiguration", RefuseNext("ReadEReceiptConfiguration", 1), { "- ReadEReceiptConfiguration" },
            {} },
        { "WriteEReceiptConfiguration", nullptr,
            { "+ WriteEReceiptConfiguration skipped: e-receipts inactive in device (1504)" }, {} },
        { "WriteEReceiptConfiguration", active, { "+ WriteEReceiptConfiguration" }, {} },
        { "WriteEReceiptConfiguration", RefuseNext("WriteEReceiptConfiguration", 1505),
            { "- WriteEReceiptConfiguration" }, {} },
        { "ReadEReceiptHUBConfiguration", nullptr,
            { "+ ReadEReceiptHUBConfiguration:\r\n\r\nServerAddress: https://hub.example.com\r\nMaxDataSize: "
              "102400\r\nDocumentTypes: 1\r\n" },
            {} },
        { "WriteEReceiptHUBConfiguration", nullptr, { "+ WriteEReceiptHUBConfiguration" }, {} },
        { "ReadEDocumentVisualizationParameters", nullptr,
            { "+ ReadEDocumentVisualizationParameters:\r\nCompression: -1\r\n" }, {} },
        { "WriteEDocumentVisualizationParameters", nullptr,
            { "+ ReadEDocumentVisualizationParameters:\r\nCompression: -1\r\n",
                "+ WriteEDocumentVisualizationParameters",
                "+ ReadEDocumentVisualizationParameters:\r\nCompression: -1\r\n",
                "+ WriteEDocumentVisualizationParameters",
                "+ ReadEDocumentVisualizationParameters:\r\nCompression: 9\r\n" },
            {} },
        { "ReadEReceiptStatus", nullptr, { "+ ReadEReceiptStatus:\r\n\r\nActive: False\r\n*" }, {} },
        { "ReadEReceiptStatus", RefuseNext("ReadEReceiptStatus", 1), { "- ReadEReceiptStatus" }, {} },
        // Inactive e-receipts: the receipts are printed all the same.
        { "EReceipt", nullptr, EReceiptSteps(EReceiptIdentifierSkipped),
            { "OpenReceipt", "WriteEReceiptTransactionID", "ReceiptItem", "ReceiptItem", "CloseReceiptEx2",
                "ReadEReceiptStatus" } },
        { "WriteEDocumentTransactionID", nullptr,
            EReceiptSteps(
                QStringLiteral("+ WriteEDocumentTransactionID skipped: e-receipts inactive in device (1504)")),
            {} },
        { "WriteEDocumentTransactionID", active, EReceiptSteps(QStringLiteral("+ WriteEDocumentTransactionID")), {} },
        { "WriteEReceiptTransactionIDEx", nullptr,
            EReceiptSteps(
                QStringLiteral("+ WriteEReceiptTransactionIDEx skipped: e-receipts inactive in device (1504)")),
            {} },
        // An active device that answers 1504 all the same.
        { "WriteEReceiptTransactionIDEx",
            [](DemoCommandTest& t) {
                // With the model active, the 1504 can come only from the queued refusal, so the
                // skip is shown to depend on the code answered.
                t.Model().EReceiptsActive = true;
                RefuseNext("WriteEReceiptTransactionIDEx", 1504)(t);
            },
            EReceiptSteps(
                QStringLiteral("+ WriteEReceiptTransactionIDEx skipped: e-receipts inactive in device (1504)")),
            {} },
        { "WriteEReceiptTransactionIDEx", RefuseNext("WriteEReceiptTransactionIDEx", 1505),
            EReceiptSteps(QStringLiteral("- WriteEReceiptTransactionIDEx")), {} },
        { "EReceipt", RefuseNext("ReadEReceiptStatus", 1),
            { "+ OpenReceipt", EReceiptIdentifierSkipped, Sale[0], Sale[1], Sale[2], "- ReadEReceiptStatus" }, {} },
        { "ReadEDocumentList", nullptr, { "+ ReadEDocumentList:\r\n" }, {} },
        { "ReadEDocumentList",
            [](DemoCommandTest& t) {
                // The two documents differ in state, yet both are listed, one line each and in the
                // model's order.
                t.Model().EDocuments = { { 1001, zfpdsPendingNotPrinted }, { 1002, zfpdsRejectedAndPrinted } };
            },
            { "+ ReadEDocumentList:\r\nJPKId: 1001\r\nJPKId: 1002\r\n" }, {} },
        { "ReadEDocumentList", RefuseNext("ReadEDocumentList", 1), { "- ReadEDocumentList" }, {} },
        // Nothing rejected: document 0, which the device does not know.
        { "RemoveRejectedEDocument", nullptr,
            { "+ ReadEDocumentList", "+ RemoveRejectedEDocument(0) skipped: no rejected document (1524)" }, {} },
        { "RemoveRejectedEDocument",
            [](DemoCommandTest& t) {
                // Document 1001 is only pending, so it must be passed over and 1002 removed,
                // although 1001 comes first.
                t.Model().EDocuments = { { 1001, zfpdsPendingNotPrinted }, { 1002, zfpdsRejectedNotPrinted } };
            },
            { "+ ReadEDocumentList", "+ RemoveRejectedEDocument(1002)" }, {} },
        { "RemoveRejectedEDocument",
            [](DemoCommandTest& t) {
                // The document is found in the list but refused at removal, so the skip names 1002
                // and not the 0 used when nothing was found.
                t.Model().EDocuments = { { 1002, zfpdsRejectedNotPrinted } };
                RefuseNext("RemoveRejectedEDocument", 1524)(t);
            },
            { "+ ReadEDocumentList", "+ RemoveRejectedEDocument(1002) skipped: no rejected document (1524)" }, {} },
        { "RemoveRejectedEDocument", RefuseNext("ReadEDocumentList", 1), { "- ReadEDocumentList" },
            { "ReadEDocumentList" } },
        { "RemoveRejectedEDocument", RefuseNext("RemoveRejectedEDocument", 1525),
            { "+ ReadEDocumentList", "- RemoveRejectedEDocument(0)" }, {} },
    };
    RunCommandCases(*this, cases);

    // Starts the argument checks below from a default model. The writes are refused with 1504
    // there, but a refused call is recorded too, so its arguments can still be read.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("WriteEReceiptConfiguration"));
    // The key is masked in the recorded call as well, not just in the steps.
    EXPECT_EQ(Call(QStringLiteral("WriteEReceiptConfiguration")),
        QStringLiteral(
            "WriteEReceiptConfiguration(ConfigurationType=1, ServerAddress=\"\", Encryption=False, Format=1, "
            "Protocol=0, Key=***, Mode=2, ConfirmationTimeout=1000, MessageDisplayInterval=2000, "
            "CheckInternetConnection=False, DocumentTypes=53)"));
    Run(QStringLiteral("WriteEDocumentTransactionID"));
    // The transaction identifier is the window's KID. The same mode, protocol and identifier
    // travel here inside one Data record and in the Ex command below as separate arguments.
    EXPECT_EQ(Call(QStringLiteral("WriteEDocumentTransactionID")),
        QStringLiteral("WriteEDocumentTransactionID(Action=0, Data={Mode=3, Protocol=1, TransactionID=%1})")
            .arg(Window->KID));
    Run(QStringLiteral("WriteEReceiptTransactionIDEx"));
    EXPECT_EQ(Call(QStringLiteral("WriteEReceiptTransactionIDEx")),
        QStringLiteral("WriteEReceiptTransactionIDEx(Action=0, TransactionID=\"%1\", Protocol=1, Mode=3)")
            .arg(Window->KID));
    Run(QStringLiteral("RemoveRejectedEDocument"));
    // State 5 is the sixth in the order checked by the count test below, counted from 0:
    // zfpdsRejected, which takes in rejected documents whether printed or not.
    EXPECT_EQ(Call(QStringLiteral("ReadEDocumentList")), QStringLiteral("ReadEDocumentList(Protocol=1, State=5)"));
}

TEST_F(DemoCommandTest, TheEReceiptKeyReadFromTheDeviceIsNeverShown)
{
    Model().EReceiptConfiguration.Key = QStringLiteral("klucz-urzadzenia");
    const QStringList steps = Run(QStringLiteral("ReadEReceiptConfiguration"));
    // Stops here on an empty list, since first() needs an element.
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(steps.first().contains(QStringLiteral("\r\nKey: ***\r\n")));
    // Looks for the beginning of the key only, so a key that was cut short would be caught too.
    EXPECT_FALSE(Output().contains(QStringLiteral("klucz")));
    // The journal is a second way out for the key, apart from the output, so each recorded call is
    // searched.
    for (const TScriptedZelkDevice::TJournalEntry& entry : Script().Journal())
        EXPECT_FALSE(entry.Call.contains(QStringLiteral("klucz")));
}

TEST_F(DemoCommandTest, TheHubAddressIsASettingAndTheTimeoutComesBack)
{
    // This timeout must still be set after the command, whether it ends normally or with an
    // exception.
    Window->FP.SetTimeout(3456);
    Run(QStringLiteral("WriteEReceiptHUBConfiguration"));
    // With no setting stored, a default address is sent. The size limit sent is 204800 although
    // the model reports 102400 when read, so the command does not simply write back what the
    // device holds.
    EXPECT_EQ(Call(QStringLiteral("WriteEReceiptHUBConfiguration")),
        QStringLiteral("WriteEReceiptHUBConfiguration(Data={DocumentTypes=1, MaxDataSize=204800, "
                       "ServerAddress=https://hub.example.com/})"));
    EXPECT_EQ(Window->FP.Timeout(), 3456);
    // The stored address has a blank at each end; the check below expects it without them,
    // directly between the equals sign and the closing brace.
    ASSERT_TRUE(Window->Settings().WriteString(QStringLiteral("EDocuments"), QStringLiteral("EReceiptHUBAddress"),
        QStringLiteral(" https://e-hub.example.com/api ")));
    // Makes the device call raise, so the command is left by an exception and not by a refusal it
    // could report as a step.
    Script().Queue(
        QStringLiteral("WriteEReceiptHUBConfiguration"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
    EXPECT_THROW(Run(QStringLiteral("WriteEReceiptHUBConfiguration")), EZelkFiscalPrinter);
    EXPECT_TRUE(Call(QStringLiteral("WriteEReceiptHUBConfiguration"))
                    .contains(QStringLiteral("ServerAddress=https://e-hub.example.com/api}")));
    EXPECT_EQ(Window->FP.Timeout(), 3456);
}

TEST_F(DemoCommandTest, ReadEDocumentCountGivesSevenLinesInStateOrder)
{
    // One pending and two rejected documents give 1 for zfpdsPending, 2 for zfpdsRejected and 3
    // for zfpdsAny, so the group states add up the single ones.
    Model().EDocuments
        = { { 1, zfpdsPendingNotPrinted }, { 2, zfpdsRejectedAndPrinted }, { 3, zfpdsRejectedAndPrinted } };
    // Queued answers are used up in order: states 0 and 1 are answered by the model, state 2 is
    // refused, and the remaining four fall back to the model. The refusal costs only its own line.
    Script().QueueModelled(QStringLiteral("ReadEDocumentCount"));
    Script().QueueModelled(QStringLiteral("ReadEDocumentCount"));
    Script().Queue(QStringLiteral("ReadEDocumentCount"), TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
    EXPECT_EQ(Run(QStringLiteral("ReadEDocumentCount")),
        QStringList({ "+ EDocumentCount(zfpdsPendingNotPrinted) = 1", "+ EDocumentCount(zfpdsPendingAndPrinted) = 0",
            "- EDocumentCount(zfpdsRejectedNotPrinted)", "+ EDocumentCount(zfpdsRejectedAndPrinted) = 2",
            "+ EDocumentCount(zfpdsPending) = 1", "+ EDocumentCount(zfpdsRejected) = 2",
            "+ EDocumentCount(zfpdsAny) = 3" }));
    // The index counts calls from 0, so 6 is the seventh and last call and carries state 6.
    EXPECT_EQ(Call(QStringLiteral("ReadEDocumentCount"), 6), QStringLiteral("ReadEDocumentCount(Protocol=1, State=6)"));
}

TEST_F(DemoCommandTest, ReadEDocumentSavesThePictureByItsNumberAndOpensItOnlyOutsideARun)
{
    TOpenedUrls opened;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The picture is saved in the log folder, so this keeps it inside the temporary folder.
    Window->FP.SetLogFolderName(work.path());
    // No document printed yet.
    EXPECT_EQ(Run(QStringLiteral("ReadEDocument")), QStringList({ "+ ReadDocumentInfo", "- ReadEReceipt" }));
    // A failed read leaves nothing behind that would change the next attempt.
    EXPECT_EQ(Run(QStringLiteral("ReadEDocument")).size(), 2);
    // Without the document information there is no number to ask for, so the command ends before
    // it reads the e-receipt.
    Script().Queue(QStringLiteral("ReadDocumentInfo"), TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
    EXPECT_EQ(Run(QStringLiteral("ReadEDocument")), QStringList({ "- ReadDocumentInfo" }));

    // Two receipts make the last document number 2, which must then appear in the request, in the
    // printed details and in the file name 2.png.
    Run(QStringLiteral("Receipt2"));
    Run(QStringLiteral("Receipt2"));
    const QString fileName = work.filePath(QStringLiteral("2.png"));
    const QStringList steps = Run(QStringLiteral("ReadEDocument"));
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps.at(1).startsWith(QStringLiteral("+ ReadEReceipt:\r\n\r\nNumber: 2\r\n")));
    EXPECT_EQ(steps.at(2), QStringLiteral("+ SavePNGToFile(%1)").arg(fileName));
    EXPECT_EQ(Call(QStringLiteral("ReadEDocument")),
        QStringLiteral("ReadEDocument(NumberType=1, Number=2, DataFormat=1, PacketSize=8)"));
    // Loading the file shows that a real PNG was written, not merely that a file of that name
    // exists.
    EXPECT_FALSE(QImage(fileName, "PNG").isNull());
    // A test run is going on (its hook is set): nothing is opened.
    EXPECT_TRUE(opened.Urls.isEmpty());

    // Clearing the hook is what tells the command that no run is going on; from here the saved
    // picture is handed to the opener.
    Window->OnTestResult = nullptr;
    Window->Call(QStringLiteral("ReadEDocument"));
    EXPECT_EQ(opened.Urls, QList<QUrl>({ QUrl::fromLocalFile(fileName) }));

    // A picture that cannot be saved ends the command with the exception.
    ASSERT_TRUE(QFile::remove(fileName));
    // A folder that bears the picture's name makes creating the file fail. The picture itself had
    // to be removed first, because mkdir fails on a name already taken.
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("2.png")));
    EXPECT_THROW(Window->Call(QStringLiteral("ReadEDocument")), EFCreateError);
    // Still the one address from before: opening comes after saving, so a failed save opens
    // nothing.
    EXPECT_EQ(opened.Urls.size(), 1);
}
