#include "App.MainWindow.h"

#include "App.Session.h"
#include "App.Views.h"
#include "App.WindowHooks.h"
#include "Common.Dialogs.MessageBox.h"
#include "Configuration.h"
#include "DesktopLook.h"
#include "Documents.Base.h"
#include "Documents.Invoice.h"
#include "Documents.InvoiceFile.h"
#include "Documents.PharmacyReceipt.h"
#include "Documents.PrintoutFile.h"
#include "Documents.Receipt.h"
#include "Frame.PathEdit.h"
#include "ImageStore.h"
#include "LayoutRules.h"
#include "MainWindowTestSupport.h"
#include "Operations.Form.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.NonFiscalEditor.h"
#include "Protocol.Commands.Control.h"
#include "TestWait.h"
#include "UI.PaperEditor.h"
#include "UI.StringGrid.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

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
        App::WindowHooks::OperationsWindow = nullptr;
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
    // Not saved to a file of its own, yet kept for the next start.
    QString question;
    Dialogs.Then(AppTest::Press(UI::Modal::mrNo, &question));
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(question, "Zapisać zmiany w dokumencie?");
    Window.reset();
    ASSERT_TRUE(QFileInfo::exists(LastReceipt()));

    Create();
    RunStartup();
    receipt = Active<TReceiptDocument>();
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->ReceiptLinesSG->Cells(0, 1), "Bułka");
    EXPECT_EQ(receipt->windowTitle(), "Nowy paragon");
}

// The receipt that opens at start may meet a main window that the window
// manager has yet to give its size (a maximized one): it grows with the
// window to the size a new receipt opens at, showing as many goods rows.
TEST_F(RealDocumentWindowsTest, TheReceiptOpenedAtStartGrowsToANewOnesSize)
{
    for (const bool sizedByUser : { false, true }) {
        SCOPED_TRACE(sizedByUser ? "sized by the user" : "as it opened");
        Create();
        Window->resize(400, 300);
        Window->show();
        RunStartup();
        QMdiSubWindow* first = Window->MdiArea()->currentSubWindow();
        ASSERT_NE(first, nullptr);
        if (sizedByUser)
            first->resize(first->size() + QSize(10, 10));
        const QSize atStart = first->size();

        const QSize screen = Window->screen()->availableGeometry().size();
        Window->resize(screen - (Window->frameGeometry().size() - Window->size()));
        QCoreApplication::processEvents();
        if (sizedByUser) {
            EXPECT_EQ(first->size(), atStart) << "a size the user gives stays";
            continue;
        }
        Window->actNewReceipt->trigger();
        QMdiSubWindow* fresh = Window->MdiArea()->currentSubWindow();
        ASSERT_NE(fresh, first);
        EXPECT_NE(atStart, fresh->size()) << "the window was not too small at start";
        EXPECT_EQ(first->size(), fresh->size());
        Window.reset();
    }
}

// A document window of each kind with something typed into it.
struct TEditedDocument
{
    const char* Name;
    QAction* TMainWindow::*New;
    const char* Extension;
    // The grid of items, whose first name cell the user types into.
    std::function<TStringGrid*(QWidget*)> Items;
};

const TEditedDocument EditedDocuments[] = {
    { "receipt", &TMainWindow::actNewReceipt, "par",
        [](QWidget* w) { return qobject_cast<TReceiptDocument*>(w)->ReceiptLinesSG; } },
    { "pharmacy receipt", &TMainWindow::actNewPharmReceipt, "apt",
        [](QWidget* w) { return qobject_cast<TPharmacyReceiptDocument*>(w)->ReceiptLinesSG; } },
    { "invoice", &TMainWindow::actNewInvoice, "fv",
        [](QWidget* w) { return qobject_cast<TInvoiceDocument*>(w)->InvoiceItemsGrid; } },
};

// Nothing typed into a document is lost without the user's word: closing
// its window, or the program, asks first.
TEST_F(RealDocumentWindowsTest, ChangesNotSavedAreKeptUntilTheUserSays)
{
    using namespace UI::Modal;
    Create();
    RunStartup();
    for (const TEditedDocument& kind : EditedDocuments) {
        SCOPED_TRACE(kind.Name);
        (Window.get()->*kind.New)->trigger();
        QWidget* document = Window->ActiveDocument();
        ASSERT_NE(document, nullptr);
        const QString caption = document->windowTitle();
        TStringGrid* items = kind.Items(document);
        QPointer<QMdiSubWindow> window;
        for (QMdiSubWindow* sub : Window->findChild<QMdiArea*>()->subWindowList())
            if (sub->widget() == document)
                window = sub;
        ASSERT_FALSE(window.isNull());

        // Unchanged, or changed and changed back: no question.
        items->SetCells(0, 1, QStringLiteral("Bułka"));
        items->SetCells(0, 1, QString());
        Window->close();
        EXPECT_TRUE(Dialogs.Titles.isEmpty());
        Window->show();

        items->SetCells(0, 1, QStringLiteral("Bułka"));
        QString question;
        Dialogs.Then([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), caption);
            auto* box = qobject_cast<TMessageBoxForm*>(&dialog);
            EXPECT_NE(box, nullptr);
            if (box) {
                question = box->MessageLabel->text();
                QStringList buttons;
                for (const QPushButton* button : box->Buttons())
                    buttons << button->text().trimmed();
                EXPECT_EQ(buttons, (QStringList { "Tak", "Nie", "Anuluj" }));
            }
            return int(mrCancel);
        });
        window->close();
        EXPECT_EQ(question, "Zapisać zmiany w dokumencie?");
        ASSERT_FALSE(window.isNull()) << "Anuluj keeps the window";
        EXPECT_EQ(items->Cells(0, 1), "Bułka");

        // Closing the program asks the same; Anuluj keeps it running.
        Dialogs.Then(AppTest::Press(mrCancel));
        EXPECT_FALSE(Window->close());
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(Window->ActiveDocument(), document);

        // Tak with the save dialog cancelled keeps the window too.
        Dialogs.Then(AppTest::Press(mrYes));
        Dialogs.Then([](QDialog&) { return int(QDialog::Rejected); });
        window->close();
        ASSERT_FALSE(window.isNull());

        // Tak saves, and then the window goes.
        const QString path = Folder.filePath(QStringLiteral("zmiany.") + QLatin1String(kind.Extension));
        Dialogs.Then(AppTest::Press(mrYes));
        ChooseFile(path);
        window->close();
        EXPECT_TRUE(AppTest::WaitFor([&] { return window.isNull(); }));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("Bu\xB3ka")) << "the name in Windows-1250";
        Dialogs.Titles.clear();
    }

    // Nie drops the changes.
    Window->actNewInvoice->trigger();
    QWidget* invoice = Window->ActiveDocument();
    qobject_cast<TInvoiceDocument*>(invoice)->Buyer->setText(QStringLiteral("Kowalski"));
    Dialogs.Then(AppTest::Press(mrNo));
    EXPECT_TRUE(Window->close());
}

// The controls of the window that lie outside it, where nobody sees or
// reaches them; what scroll areas hold inside them is theirs to show.
QStringList ControlsCutOff(QWidget* window)
{
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        bool inScrollArea = false;
        for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget())
            inScrollArea = inScrollArea || qobject_cast<QAbstractScrollArea*>(up);
        if (inScrollArea)
            continue;
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!window->rect().contains(place))
            cut << control->objectName() + QLatin1Char(' ') + QLatin1String(control->metaObject()->className());
    }
    return cut;
}

// A new document window opens inside the main window's area, big enough for
// every row down to the closing one; a main window too small for it grows
// within its screen.
TEST_F(RealDocumentWindowsTest, NewWindowsFitTheAreaWithAllTheirRows)
{
    namespace W = Configuration::OknoGlowne;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool smallest : { false, true }) {
        AppTest::ResetSettings();
        if (smallest) {
            AppTest::SetSetting(W::Section, W::Lewy, QString::number(screen.left() + 10));
            AppTest::SetSetting(W::Section, W::Gorny, QString::number(screen.top() + 10));
            AppTest::SetSetting(W::Section, W::Szerokosc, "600");
            AppTest::SetSetting(W::Section, W::Wysokosc, "400");
        }
        Create();
        Window->show();
        RunStartup();
        auto* area = Window->findChild<QMdiArea*>();
        for (const TEditedDocument& kind : EditedDocuments) {
            SCOPED_TRACE(std::string(kind.Name) + (smallest ? " in the smallest main window" : ""));
            (Window.get()->*kind.New)->trigger();
            // The area shows or hides its scroll bars once the event loop runs.
            QCoreApplication::processEvents();
            QWidget* document = Window->ActiveDocument();
            ASSERT_NE(document, nullptr);
            QMdiSubWindow* window = area->currentSubWindow();
            ASSERT_EQ(window->widget(), document);
            EXPECT_TRUE(area->viewport()->rect().contains(window->geometry()))
                << "window " << window->geometry().width() << "x" << window->geometry().height() << " in area "
                << area->viewport()->width() << "x" << area->viewport()->height();
            EXPECT_GE(document->width(), document->minimumSizeHint().width());
            EXPECT_GE(document->height(), document->minimumSizeHint().height());
            EXPECT_TRUE(ControlsCutOff(document).isEmpty()) << ControlsCutOff(document).join(", ").toStdString();
            if (smallest) {
                EXPECT_TRUE(screen.contains(Window->frameGeometry())) << "grown within the screen";
            }
        }
        Window.reset();
    }
}

// A receipt, an invoice and a pharmacy receipt, as a desktop shows them,
// cascaded or tiled from the window menu in the main window at its design
// size, at a 1600x1000 screen's and at a wide screen's: no window over
// another's title bar or at its place, every one within the area's reach
// and at least its least size. Cascaded, each lies one title bar lower and
// further right than the one before; tiled, none overlaps another and
// together they fill the area (running beyond it where their least sizes
// need more), side by side where the area holds that.
TEST_F(RealDocumentWindowsTest, CascadeAndTileHideNoWindow)
{
    TImageStore images;
    TDesktopLook look;
    Create();
    Window->show();
    RunStartup();
    auto* area = Window->MdiArea();
    for (QAction* open : { Window->actNewInvoice, Window->actNewPharmReceipt }) {
        open->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(AppTest::LayoutRules::WindowsOutOfReach(*area), QStringList()) << "as it opened";
    }
    ASSERT_EQ(area->subWindowList().size(), 3);
    const struct
    {
        const char* Name;
        QSize Size;
        // Whether the least sizes fit side by side when tiled vertically.
        bool SideBySide;
    } sizes[] = {
        { "design size", QSize(884, 561), false },
        { "maximised on 1600x1000", QSize(1600, 1000), false },
        { "on a wide screen", QSize(2600, 1400), true },
    };
    for (const auto& size : sizes) {
        Window->resize(size.Size);
        QCoreApplication::processEvents();
        for (QAction* arrange :
            { Window->actWindowCascade, Window->actWindowTileHorizontal, Window->actWindowTileVertical }) {
            SCOPED_TRACE(std::string(size.Name) + ", " + arrange->objectName().toStdString());
            arrange->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(AppTest::LayoutRules::HiddenTitleBars(*area), QStringList());
            EXPECT_EQ(AppTest::LayoutRules::WindowsOutOfReach(*area), QStringList());
            const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
            QRect bounds;
            qint64 covered = 0;
            for (qsizetype i = 0; i < windows.size(); ++i) {
                const QMdiSubWindow* window = windows.at(i);
                EXPECT_GE(window->width(), window->minimumSizeHint().width());
                EXPECT_GE(window->height(), window->minimumSizeHint().height());
                bounds |= window->geometry();
                covered += qint64(window->width()) * window->height();
                if (arrange == Window->actWindowCascade && i > 0) {
                    const int bar = AppTest::LayoutRules::TitleBar(window).height();
                    EXPECT_EQ(window->pos(), windows.at(i - 1)->pos() + QPoint(bar, bar));
                }
                if (arrange != Window->actWindowCascade)
                    for (qsizetype j = 0; j < i; ++j)
                        EXPECT_FALSE(window->geometry().intersects(windows.at(j)->geometry()))
                            << window->windowTitle().toStdString() << " over "
                            << windows.at(j)->windowTitle().toStdString();
            }
            if (arrange == Window->actWindowCascade)
                continue;
            const QRect viewport = area->viewport()->rect();
            EXPECT_TRUE(bounds.contains(viewport)) << "empty room left";
            EXPECT_EQ(covered, qint64(bounds.width()) * bounds.height()) << "holes between the windows";
            if (arrange == Window->actWindowTileVertical && size.SideBySide) {
                EXPECT_EQ(bounds, viewport);
                for (const QMdiSubWindow* window : windows)
                    EXPECT_EQ(window->height(), viewport.height()) << window->windowTitle().toStdString();
            }
        }
    }
}

TEST_F(RealDocumentWindowsTest, OpenSaveSendAndDatabaseTest)
{
    UsePrinterAsClient();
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

    // In error mode 0 the commands go out without waiting for an answer:
    // the printer's thread may still be reading them when the send returns.
    const auto arrives = [this](size_t from, const QByteArray& payload) {
        return QTest::qWaitFor(
            [&] {
                const auto requests = Printer.Requests();
                for (size_t i = from; i < requests.size(); ++i)
                    if (requests[i].Payload == payload)
                        return true;
                return false;
            },
            TestWait::DeadlockGuardMs);
    };
    const size_t before = Printer.Requests().size();
    Window->actSend->trigger();
    EXPECT_TRUE(arrives(before, "0$e"));

    const size_t beforeTest = Printer.Requests().size();
    Window->actDatabaseTest->trigger();
    EXPECT_TRUE(arrives(beforeTest, "0#b"));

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

TEST_F(RealDocumentWindowsTest, EditTakesTheAttachedPrintoutThroughTheEditorAndBack)
{
    Operations::Form::InstallWindowHook();
    Create();
    RunStartup();
    ASSERT_TRUE(Documents::Base::EditNonFiscalPrintoutHook) << "the editor's view is there";
    auto* receipt = Active<TReceiptDocument>();
    ASSERT_NE(receipt, nullptr);

    const QString original = Folder.filePath(QStringLiteral("dopisek.wnf"));
    const QString edited = Folder.filePath(QStringLiteral("poprawiony.wnf"));
    {
        TNonFiscalEditorView writer;
        TPrintoutLine line;
        line.Text = QStringLiteral("Dziękujemy");
        writer.Paper->SetLines({ line });
        writer.SavePrintoutToFile(original);
    }
    receipt->FNonFiscalCB->click();
    receipt->FNonFiscalFile->SetPath(original);
    ASSERT_TRUE(receipt->FEditButton->isEnabled());

    QString shownText;
    Dialogs.Then([&](QDialog& dialog) {
        auto* form = qobject_cast<TOperationsForm*>(&dialog);
        auto* editor = form ? dynamic_cast<TNonFiscalEditorView*>(form->CurrentView()) : nullptr;
        if (!editor) {
            ADD_FAILURE() << "the operations window on the editor expected";
            return int(QDialog::Rejected);
        }
        editor->Activate();
        shownText = editor->Paper->GetLines().value(0).Text;
        TPrintoutLine added;
        added.Kind = plkUnderline;
        editor->Paper->SetLines(editor->Paper->GetLines() << added);
        editor->SaveToFileClick();
        return int(UI::Modal::mrOk);
    });
    ChooseFile(edited);
    receipt->FEditButton->click();

    EXPECT_EQ(shownText, QStringLiteral("Dziękujemy"));
    EXPECT_EQ(receipt->FNonFiscalFile->Path(), edited);
    QList<TPrintoutLine> lines;
    int device = -1;
    ASSERT_TRUE(Documents::PrintoutFile::LoadPrintoutFile(edited, lines, device));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].Kind, plkUnderline);
}
