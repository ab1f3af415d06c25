// E-documents: the e-receipt configuration and the tax authority's hub, the
// pictures of e-documents, e-receipts made by a transaction identifier, the
// status of the last e-receipt, and the e-documents the device holds.
#include "App.Desktop.h"
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "Demo.MainWindow.h"

#include <array>
#include <functional>

namespace {

// The names of the e-document states 0 to 6.
constexpr std::array<const char*, 7> EDocumentStateNames = { "zfpdsPendingNotPrinted", "zfpdsPendingAndPrinted",
    "zfpdsRejectedNotPrinted", "zfpdsRejectedAndPrinted", "zfpdsPending", "zfpdsRejected", "zfpdsAny" };

QString EDocumentStateName(int state)
{
    return state >= 0 && state < int(EDocumentStateNames.size()) ? QLatin1String(EDocumentStateNames[size_t(state)])
                                                                 : QStringLiteral("<unknown>");
}

// An e-receipt: the sale of Receipt2 with the transaction identifier
// written right after the opening (a receipt issued online needs it
// there), then the status of the e-receipt.
void EReceiptWithTransactionID(TZelkFiscalPrinterLibTest& form, const std::function<void()>& writeTransactionID)
{
    form.ShowTestResult(form.FP.OpenReceipt(), "OpenReceipt");
    writeTransactionID();
    form.Receipt2Sale();
    IZelkFPEReceiptStatus status;
    if (form.FP.ReadEReceiptStatus(status))
        form.ShowTestResult(true, "ReadEReceiptStatus: OK\r\n  EReceiptStatus:\r\n" + status.AsString());
    else
        form.ShowTestResult(false, "ReadEReceiptStatus");
}

} // namespace

void TZelkFiscalPrinterLibTest::ReadEReceiptConfiguration()
{
    IZelkFPEReceiptConfiguration configuration;
    if (FP.ReadEReceiptConfiguration(zfpctExtended, configuration))
        ShowTestResult(true, "ReadEReceiptConfiguration:\r\n\r\n" + configuration.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadEReceiptConfiguration");
}

void TZelkFiscalPrinterLibTest::WriteEReceiptConfiguration()
{
    // The permissions are set by the maker's server only.
    IZelkFPEReceiptConfiguration configuration;
    configuration.ServerAddress = "";
    configuration.Encryption = false;
    configuration.Format = zfprfDataAndImage;
    configuration.Protocol = zfprpOrvanta;
    configuration.Key = "";
    configuration.Mode = zfprmSendAndPrint;
    configuration.ConfirmationTimeout = 1000;
    configuration.MessageDisplayInterval = 2000;
    configuration.CheckInternetConnection = false;
    // Receipts, invoices, non-fiscal printouts and deposit settlements.
    configuration.DocumentTypes = 53;
    ShowTestResultExpected(FP.WriteEReceiptConfiguration(zfpctExtended, configuration), "WriteEReceiptConfiguration",
        { 1504 }, "e-receipts inactive in device");
}

void TZelkFiscalPrinterLibTest::ReadEReceiptHUBConfiguration()
{
    IZelkFPEReceiptHUBConfiguration configuration;
    if (FP.ReadEReceiptHUBConfiguration(configuration))
        ShowTestResult(true, "ReadEReceiptHUBConfiguration:\r\n\r\n" + configuration.AsString() + "\r\n");
    else
        ShowTestResult(false, "ReadEReceiptHUBConfiguration");
}

void TZelkFiscalPrinterLibTest::WriteEReceiptHUBConfiguration()
{
    IZelkFPEReceiptHUBConfiguration configuration;
    configuration.ServerAddress = Settings().EReceiptHUBAddress();
    configuration.MaxDataSize = 204800;
    configuration.DocumentTypes = zfedtReceipt;
    // The device waits for its service button to be pressed.
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    FP.SetTimeout(Commands::Helpers::LongOperationTimeoutMs);
    ShowTestResult(FP.WriteEReceiptHUBConfiguration(configuration), "WriteEReceiptHUBConfiguration");
}

void TZelkFiscalPrinterLibTest::ReadEDocumentVisualizationParameters()
{
    IZelkFPEDocumentVisualizationParameters parameters;
    if (FP.ReadEDocumentVisualizationParameters(parameters))
        ShowTestResult(true, "ReadEDocumentVisualizationParameters:\r\n" + parameters.AsString() + "\r\n");
    else
        ShowTestResult(false, "ReadEDocumentVisualizationParameters");
}

void TZelkFiscalPrinterLibTest::WriteEDocumentVisualizationParameters()
{
    // The default compression of the pictures, then the best; each change
    // read back.
    ReadEDocumentVisualizationParameters();
    for (const int compression : { zfppcDefaultCompression, zfppcBestCompression }) {
        IZelkFPEDocumentVisualizationParameters parameters;
        parameters.Compression = compression;
        ShowTestResult(FP.WriteEDocumentVisualizationParameters(parameters), "WriteEDocumentVisualizationParameters");
        ReadEDocumentVisualizationParameters();
    }
}

void TZelkFiscalPrinterLibTest::EReceipt()
{
    // The identifier with the settings stored in the device.
    EReceiptWithTransactionID(*this, [this] { SendEReceiptTransactionID(); });
}

void TZelkFiscalPrinterLibTest::ReadEReceiptStatus()
{
    IZelkFPEReceiptStatus status;
    if (FP.ReadEReceiptStatus(status))
        ShowTestResult(true, "ReadEReceiptStatus:\r\n\r\n" + status.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadEReceiptStatus");
}

void TZelkFiscalPrinterLibTest::WriteEDocumentTransactionID()
{
    // This receipt goes to the tax authority's hub, printed, and is sent
    // again until the sending succeeds.
    EReceiptWithTransactionID(*this, [this] {
        IZelkFPTransactionID transaction;
        transaction.Protocol = zfprpHUBMF;
        transaction.Mode = zfprmPrintAndSendUntilSuccess;
        transaction.TransactionID = KID;
        ShowTestResultExpected(FP.WriteEDocumentTransactionID(zfpacInsert, transaction), "WriteEDocumentTransactionID",
            { 1504 }, "e-receipts inactive in device");
    });
}

void TZelkFiscalPrinterLibTest::WriteEReceiptTransactionIDEx()
{
    EReceiptWithTransactionID(*this, [this] {
        ShowTestResultExpected(
            FP.WriteEReceiptTransactionIDEx(zfpacInsert, KID, zfprpHUBMF, zfprmPrintAndSendUntilSuccess),
            "WriteEReceiptTransactionIDEx", { 1504 }, "e-receipts inactive in device");
    });
}

void TZelkFiscalPrinterLibTest::ReadEDocument()
{
    // The last document, by its printout number.
    IZelkFPEReceipt document;
    int number = 0;
    bool zeroTotals = false;
    const bool numberRead = FP.ReadDocumentInfo(number, zeroTotals);
    ShowTestResult(numberRead, "ReadDocumentInfo");
    if (!numberRead)
        return;
    if (!FP.ReadEDocument(zfprnPrintout, number, zfprfDataAndImage, 8, document)) {
        ShowTestResult(false, "ReadEReceipt");
        return;
    }
    ShowTestResult(true, "ReadEReceipt:\r\n\r\n" + document.AsString() + "\r\n\r\n");
    // The picture goes to the work folder: the program's may be read-only.
    const QString fileName = WorkFilePath(QString::number(number) + ".png");
    document.SavePNGToFile(fileName);
    ShowTestResult(true, "SavePNGToFile(" + fileName + ")");
    // Shown in the desktop's picture viewer, but not during a test run.
    if (!OnTestResult)
        App::Desktop::OpenFile(fileName);
}

void TZelkFiscalPrinterLibTest::ReadEDocumentCount()
{
    for (int state = zfpdsPendingNotPrinted; state <= zfpdsAny; ++state) {
        int count = 0;
        if (FP.ReadEDocumentCount(zfprpHUBMF, state, count))
            ShowTestResult(true, QString("EDocumentCount(%1) = %2").arg(EDocumentStateName(state)).arg(count));
        else
            ShowTestResult(false, QString("EDocumentCount(%1)").arg(EDocumentStateName(state)));
    }
}

void TZelkFiscalPrinterLibTest::ReadEDocumentList()
{
    IZelkFPVariantList list;
    if (!FP.ReadEDocumentList(zfprpHUBMF, zfpdsAny, list)) {
        ShowTestResult(false, "ReadEDocumentList");
        return;
    }
    QString text = "ReadEDocumentList:\r\n";
    for (int i = 0; i < list.Count(); ++i)
        text += QString("JPKId: %1\r\n").arg(list.Items(i).toString());
    ShowTestResult(true, text);
}

void TZelkFiscalPrinterLibTest::RemoveRejectedEDocument()
{
    IZelkFPVariantList list;
    const bool listed = FP.ReadEDocumentList(zfprpHUBMF, zfpdsRejected, list);
    ShowTestResult(listed, "ReadEDocumentList");
    if (!listed)
        return;
    // Without a rejected document, one that does not exist: the device
    // answers with its error.
    const qint64 id = list.Count() > 0 ? list.Items(0).toLongLong() : 0;
    ShowTestResultExpected(FP.RemoveRejectedEDocument(id), QString("RemoveRejectedEDocument(%1)").arg(id), { 1524 },
        "no rejected document");
}
