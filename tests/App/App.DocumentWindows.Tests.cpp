#include "App.MainWindow.h"

#include "App.Session.h"
#include "App.Views.h"
#include "App.WindowHooks.h"
#include "Configuration.h"
#include "Documents.Base.h"
#include "Documents.Invoice.h"
#include "Documents.InvoiceFile.h"
#include "Documents.Receipt.h"
#include "MainWindowTestSupport.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Control.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The main window with the real document windows.
class RealDocumentWindowsTest : public AppTest::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        App::Views::RegisterViews();
        QFile::remove(LastReceipt());
    }
    void TearDown() override
    {
        Window.reset();
        QFile::remove(LastReceipt());
        App::WindowHooks::DocumentWindows = {};
        TMainWindowTest::TearDown();
    }

    static QString LastReceipt() { return TReceiptDocument::LastStateFileName(); }

    static void RunStartup()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    template <typename TWindow> TWindow* Active() const { return qobject_cast<TWindow*>(Window->ActiveDocument()); }

    void ChooseFile(const QString& fileName)
    {
        Dialogs.Then([fileName](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(fileName);
            return int(QDialog::Accepted);
        });
    }

    QTemporaryDir Folder;
};

TEST_F(RealDocumentWindowsTest, TheLastReceiptThroughARestart)
{
    Create();
    RunStartup();
    auto* receipt = Active<TReceiptDocument>();
    ASSERT_NE(receipt, nullptr) << "the program opens with a receipt";
    EXPECT_EQ(receipt->windowTitle(), "Nowy paragon");
    receipt->ReceiptLinesSG->SetCells(0, 1, QStringLiteral("Bułka"));
    Window->close();
    Window.reset();
    ASSERT_TRUE(QFileInfo::exists(LastReceipt()));

    Create();
    RunStartup();
    receipt = Active<TReceiptDocument>();
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->ReceiptLinesSG->Cells(0, 1), "Bułka");
    EXPECT_EQ(receipt->windowTitle(), "Nowy paragon");
}

TEST_F(RealDocumentWindowsTest, OpenSaveSendAndDatabaseTest)
{
    UsePrinterAsClient();
    // A send is a dozen commands: the fixture's short answer time would fail
    // one of them on a loaded machine.
    App::Session::WriteChannelConfig(QStringLiteral("PC"), EmulatorConfig::Client(Port, 5000));
    Create();
    RunStartup();
    Window->actConnect->trigger();
    ASSERT_TRUE(App::Session::Session().IsConnected());

    // An invoice file opens in an invoice window by its extension.
    TInvoiceModel model;
    model.Items[0] = { QStringLiteral("Chleb"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("3"), {} };
    const QString path = Folder.filePath(QStringLiteral("f1.FV"));
    Documents::InvoiceFile::WriteInvoiceFile(path, model);
    ChooseFile(path);
    Window->actOpen->trigger();
    auto* invoice = Active<TInvoiceDocument>();
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->windowTitle(), "Faktura - f1.FV");

    // Save writes the current file.
    invoice->Buyer->setText(QStringLiteral("Kowalski"));
    Window->actSave->trigger();
    EXPECT_EQ(Documents::InvoiceFile::ReadInvoiceFile(path, {}).Buyer, "Kowalski");

    const qsizetype before = Printer.Requests().size();
    Window->actSend->trigger();
    const auto requests = Printer.Requests();
    QList<QByteArray> sent;
    for (size_t i = before; i < requests.size(); ++i)
        if (requests[i].Payload != "#n" && !requests[i].Payload.isEmpty())
            sent << requests[i].Payload;
    EXPECT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.contains(QByteArray("0$e")));

    const qsizetype beforeTest = Printer.Requests().size();
    Window->actDatabaseTest->trigger();
    bool started = false;
    for (size_t i = beforeTest; i < Printer.Requests().size(); ++i)
        started |= Printer.Requests()[i].Payload == "0#b";
    EXPECT_TRUE(started);

    // A file that cannot be read leaves no window behind.
    const int windows = int(Window->DocumentWindowList().size());
    const QString bad = Folder.filePath(QStringLiteral("zly.par"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Bill lines]\r\n");
    for (int row = 1; row <= 10001; ++row)
        file.write(QByteArray::number(row) + "0=x\r\n");
    file.close();
    ChooseFile(bad);
    Dialogs.Then([](QDialog&) { return int(QDialog::Accepted); });
    Window->actOpen->trigger();
    EXPECT_EQ(Window->DocumentWindowList().size(), windows);
}

} // namespace
