// Every operation of the catalogue, hidden ones too, and every document
// window, opened the way the program opens them, in Polish and in English:
// no text cut off, no two controls on top of each other and no text drawn
// over another at the size the program gives the view (a document window
// at its least size too), Enter in its fields pressing none of its buttons,
// its state kept through the settings file and a snapshot, its primary
// button working against the scripted printer, and a picture of it in
// screenshots/walk beside the test program for a reviewer to page through.
// One test per view and language, so the shards share the walk.
#include "App.ExceptionGuard.h"
#include "App.MainWindow.h"
#include "App.Session.h"
#include "App.Views.h"
#include "App.WindowHooks.h"
#include "AppTestSupport.h"
#include "ButtonRules.h"
#include "Common.Dialogs.MessageBox.h"
#include "Configuration.h"
#include "DesktopLook.h"
#include "DesktopRecorder.h"
#include "Documents.Base.h"
#include "Documents.ReceiptGenerator.h"
#include "Frame.PathEdit.h"
#include "ImageStore.h"
#include "LanguageRules.h"
#include "LayoutRules.h"
#include "ModalAnswerer.h"
#include "Operations.Form.h"
#include "Operations.Registry.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.State.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Screenshot.h"
#include "SessionFixture.h"
#include "TestCertificates.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.GridCellCombo.h"
#include "UI.Modal.h"
#include "UI.RadioGroup.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace {

// A deadlock guard, not a time limit.
constexpr int WalkGuardMs = 5 * 60 * 1000;

// One walked view: an operation, or a document window (OperationId 0).
struct TWalkCase
{
    int OperationId;
    App::WindowHooks::TDocumentKind Document;
    quint8 Language;
};

struct TDocumentCase
{
    const char* Name;
    QAction* TMainWindow::*New;
    const char* Extension;
};

const TDocumentCase Documents[] = {
    { "Receipt", &TMainWindow::actNewReceipt, "par" },
    { "PharmacyReceipt", &TMainWindow::actNewPharmReceipt, "apt" },
    { "Invoice", &TMainWindow::actNewInvoice, "fv" },
    { "ReceiptGenerator", &TMainWindow::actNewReceiptGenerator, "pgr" },
};

// What a user gives a view before its primary button does anything: with
// the inputs it opens with, the button does nothing, as the view's Part
// says (no amount, no line, no test ticked, no file).
enum class TInputKind
{
    Text, // an edit, memo or path: the text
    TestFile, // a path: a file in the test's folder
    Cell, // a grid's cell: the text
    RowKind, // the kind list of a grid's row: the item
    Tick, // a check list's item
};

struct TUserInput
{
    int OperationId;
    TInputKind Kind;
    const char* Control;
    const char* Text = "";
    int Row = 0;
    int Column = 0;
};

const TUserInput UserInputs[] = {
    { 3, TInputKind::TestFile, "FAnimationFile", "animacja.bin" },
    { 8, TInputKind::Cell, "Lines", "Chleb", 1, 0 },
    { 12, TInputKind::Text, "Amount", "10" },
    { 13, TInputKind::Text, "Amount", "10" },
    { 29, TInputKind::RowKind, "Deposits", "", 1, 1 },
    { 46, TInputKind::RowKind, "PaymentForms", "", 1, 1 },
    { 61, TInputKind::Text, "TextFile", "Test" },
    { 86, TInputKind::Text, "Printout", "Test" },
    { 99, TInputKind::Tick, "Tests", "", 0 },
    { 139, TInputKind::Cell, "Lines", "Lek", 1, 0 },
    { 164, TInputKind::RowKind, "Lines", "", 1, 1 },
};

// States beyond the one a view opens in that the walk looks at too: a
// path given a file the test writes, which the view loads.
struct TShownState
{
    int OperationId;
    const char* Control;
    const char* FileName;
    QByteArray (*Content)();
};

const TShownState ShownStates[] = {
    // The size line at its longest, with the count of the file's blocks.
    { 215, "FCertificateFile", "dwa.pem",
        [] {
            return TestCertificates::ToPEM(TestCertificates::MakeCertificate(QStringLiteral("first")))
                + TestCertificates::ToPEM(TestCertificates::MakeCertificate(QStringLiteral("second")));
        } },
};

// The views whose primary button only reads what the printer sends by
// itself: the printer sends first, and the press must end.
const int ListeningOperations[] = { 57 };

// The views that only show what the program knows (the printer's error
// texts) and have no device action.
const int LocalOperations[] = { 15 };

// The controls a view sets itself whenever its state is loaded, as its
// Part says: a read's result, a watch that never starts by itself.
struct TNotKept
{
    int OperationId;
    const char* Control;
};

const TNotKept NotKept[] = {
    { 162, "PerformAutoPowerOff" },
    { 207, "NextPrintoutState" },
};

bool IsKept(int operationId, const QString& control)
{
    return std::none_of(std::begin(NotKept), std::end(NotKept), [&](const TNotKept& notKept) {
        return notKept.OperationId == operationId && control == QLatin1String(notKept.Control);
    });
}

template <typename TList> bool Holds(const TList& list, int operationId)
{
    return std::find(std::begin(list), std::end(list), operationId) != std::end(list);
}

std::vector<TWalkCase> WalkCases()
{
    std::vector<TWalkCase> cases;
    for (const quint8 language : { Translation::LanguagePolish, Translation::LanguageEnglish }) {
        QList<int> seen;
        for (const TOperationInfo& row : Operations::Registry::OperationCatalogue)
            if (!seen.contains(row.Id)) {
                seen << row.Id;
                cases.push_back({ row.Id, App::WindowHooks::dkReceipt, language });
            }
        for (int kind = 0; kind < int(std::size(Documents)); ++kind)
            cases.push_back({ 0, App::WindowHooks::TDocumentKind(kind), language });
    }
    return cases;
}

QString CaseName(const TWalkCase& walk)
{
    const QString language = walk.Language == Translation::LanguagePolish ? QStringLiteral("PL") : QStringLiteral("EN");
    if (walk.OperationId > 0)
        return QStringLiteral("Operation%1_%2").arg(walk.OperationId, 3, 10, QLatin1Char('0')).arg(language);
    return QStringLiteral("%1_%2").arg(QLatin1String(Documents[walk.Document].Name), language);
}

// Answers every dialog as a cautious user does, with Cancel (the dialog's
// close box), unless the test queued an answer; keeps the title and the
// message of each.
class TCautiousAnswerer
{
public:
    TCautiousAnswerer()
        : FPrevious(UI::Modal::ExecuteModalHook)
    {
        UI::Modal::ExecuteModalHook = [this](QDialog& dialog) {
            QString text = dialog.windowTitle();
            if (const auto* box = qobject_cast<TMessageBoxForm*>(&dialog))
                text += QStringLiteral(": ") + box->MessageLabel->text();
            Shown << text;
            if (!FAnswers.empty()) {
                const TModalAnswerer::TAnswer answer = FAnswers.front();
                FAnswers.pop_front();
                return answer(dialog);
            }
            return qobject_cast<QFileDialog*>(&dialog) ? int(QDialog::Rejected) : int(UI::Modal::mrCancel);
        };
    }
    ~TCautiousAnswerer() { UI::Modal::ExecuteModalHook = FPrevious; }
    TCautiousAnswerer(const TCautiousAnswerer&) = delete;
    TCautiousAnswerer& operator=(const TCautiousAnswerer&) = delete;

    void Then(TModalAnswerer::TAnswer answer) { FAnswers.push_back(std::move(answer)); }
    bool AllUsed() const { return FAnswers.empty(); }

    QStringList Shown;

private:
    UI::Modal::TModalHook FPrevious;
    std::deque<TModalAnswerer::TAnswer> FAnswers;
};

TModalAnswerer::TAnswer ChooseFile(const QString& fileName)
{
    return [fileName](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(UI::Modal::mrCancel);
        files->selectFile(fileName);
        return int(QDialog::Accepted);
    };
}

// The entries directly in the folders a program could write to by a
// relative or program-relative path; the pictures' folder aside, and the
// manuals the manual's test of another shard puts beside the program for a
// moment.
QStringList FolderEntries()
{
    static const QStringList ignored { QStringLiteral("screenshots"), QStringLiteral("Instrukcja Pelmar3.pdf"),
        QStringLiteral("Pelmar3 Manual.pdf") };
    QStringList entries;
    for (const QString& folder : { QDir::currentPath(), QCoreApplication::applicationDirPath() })
        for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!ignored.contains(name))
                entries << folder + QLatin1Char('/') + name;
    entries.removeDuplicates();
    entries.sort();
    return entries;
}

QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows << widget;
    return windows;
}

// Changes, in each control that keeps its state by name, what a user
// changes with one step: the next item of a list, the other state of a
// check box, the next radio button. The handlers run as for the user.
void ChangeInputs(QWidget& root, int operationId = 0)
{
    for (QObject* control : Operations::Views::State::OwnedControls(&root)) {
        if (control->objectName().isEmpty() || !IsKept(operationId, control->objectName()))
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (combo->count() < 2 || !combo->isEnabled())
                continue;
            const int index = (combo->currentIndex() + 1) % combo->count();
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            if (check->isEnabled())
                check->click();
        } else if (auto* group = qobject_cast<TRadioGroup*>(control)) {
            if (group->Count() < 2 || !group->isEnabled())
                continue;
            const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
            buttons.value((group->ItemIndex() + 1) % group->Count())->click();
        }
    }
}

QStringList SectionLines(const QString& section)
{
    QStringList lines;
    for (const auto& [key, value] : Configuration::Config().Ini().ReadSectionValues(section))
        lines << key + QLatin1Char('=') + value;
    return lines;
}

QString Lines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The lines that only one of the two has, marked "-" for the first and
// "+" for the second.
std::string Difference(const QStringList& first, const QStringList& second)
{
    QStringList lines;
    for (const QString& line : first)
        if (!second.contains(line))
            lines << QStringLiteral("- ") + line;
    for (const QString& line : second)
        if (!first.contains(line))
            lines << QStringLiteral("+ ") + line;
    return Lines(lines).toStdString();
}

class ViewWalkTest : public ::testing::TestWithParam<TWalkCase>
{
protected:
    // The buttons' pictures, as the program has them: drawn once for the
    // whole walk, as the program draws them once for its run.
    // What the walk sees is what a desktop shows.
    static void SetUpTestSuite()
    {
        Images = new TImageStore;
        Desktop = new TDesktopLook;
    }
    static void TearDownTestSuite()
    {
        delete Desktop;
        Desktop = nullptr;
        delete Images;
        Images = nullptr;
    }

    void SetUp() override
    {
        AppTest::ResetSettings();
        ASSERT_TRUE(FLogs.isValid());
        ASSERT_TRUE(FFiles.isValid());
        AppTest::SetSetting(Configuration::Logowanie::Section, Configuration::Logowanie::Folder, FLogs.path());
        Translation::UI::SetLanguage(GetParam().Language);
        App::Views::RegisterViews();
        TReceiptGeneratorDocument::PauseHook = [](int) {};
        // A printer that passes the self-test the walk ticks, rather than
        // one the tests view waits a minute on.
        FModel.Answer("1$t", "#T1");
        FPrinter.SetResponder(FModel.Responder());
        App::Session::WriteChannelConfig(
            QStringLiteral("PC"), EmulatorConfig::Client(FPrinter.Listen(), ReadTimeoutMs));
        FWindow = std::make_unique<TMainWindow>();
        AppTest::UseShortTimings(App::Session::Session());
        FWindow->show();
        // The start-up tasks: the last receipt's window.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        FWindow->actConnect->trigger();
        ASSERT_TRUE(App::Session::Session().IsConnected());
        // What the program's handler shows is counted as a message; an
        // exception that is none of the program's own is a fault.
        FPreviousHandler = App::ExceptionGuard::InstallHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const Exception&) {
            } catch (...) {
                FForeignErrors << App::ExceptionGuard::Describe(error).Message;
            }
            if (FPreviousHandler)
                FPreviousHandler(error);
        });
    }

    void TearDown() override
    {
        App::ExceptionGuard::InstallHandler(FPreviousHandler);
        FWindow.reset();
        App::WindowHooks::DocumentWindows = {};
        TReceiptGeneratorDocument::PauseHook = nullptr;
        Translation::ResetForTesting();
        AppTest::ResetSettings();
    }

    QString Name() const { return CaseName(GetParam()); }

    // Lets queued work run (a view's Activate, say) and the layouts settle,
    // then waits for any device action that started to end.
    static void Settle(QWidget& root)
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            for (QLayout* layout : root.findChildren<QLayout*>())
                layout->activate();
        }
        EXPECT_TRUE(AppTest::WaitFor([] { return !Operations::Views::Busy::IsBusy(); })) << "an action never ended";
        QCoreApplication::processEvents();
    }

    // No two controls on top of each other, and no two texts drawn over
    // each other.
    static void CheckOverlaps(const QWidget& root, const std::string& where)
    {
        for (const QStringList& overlapping :
            { AppTest::LayoutRules::OverlappingControls(root), AppTest::LayoutRules::OverlappingTexts(root) })
            EXPECT_TRUE(overlapping.isEmpty()) << where << ":\n  " << overlapping.join("\n  ").toStdString();
    }

    // The rules on what the root shows now, and a picture of it.
    void CheckShown(QWidget& root, const QString& page)
    {
        const std::string where = (page.isEmpty() ? Name() : Name() + QStringLiteral(", page ") + page).toStdString();
        if (qEnvironmentVariableIsSet("WALK_DEBUG"))
            for (QWidget* w : root.findChildren<QWidget*>())
                qDebug() << w->metaObject()->className() << w->objectName() << w->geometry() << w->isVisibleTo(&root);
        const QStringList clipped = AppTest::LayoutRules::ClippedTexts(root);
        EXPECT_TRUE(clipped.isEmpty()) << where << ":\n  " << clipped.join("\n  ").toStdString();
        CheckOverlaps(root, where);

        const QImage image = root.grab().toImage();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/walk");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + Name() + (page.isEmpty() ? QString() : QLatin1Char('_') + page)
            + QStringLiteral(".png");
        EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        EXPECT_GT(AppTest::DistinctColours(image, image.rect()), 3) << where << ": one flat colour";
    }

    // The view as it opens, then every other page of each of its page
    // controls in turn, and so on for the page controls on each page.
    void CheckLook(QWidget& root)
    {
        CheckShown(root, QString());
        CheckPages(root, root, QString());
    }

    void CheckPages(QWidget& root, QWidget& within, const QString& shownAs)
    {
        for (QTabWidget* pages : within.findChildren<QTabWidget*>()) {
            if (!pages->isVisibleTo(&root))
                continue;
            // One on a page of another is visited from that page.
            bool nested = false;
            for (QWidget* up = pages->parentWidget(); up && up != &within && !nested; up = up->parentWidget())
                nested = qobject_cast<QTabWidget*>(up) != nullptr;
            if (nested)
                continue;
            const int opened = pages->currentIndex();
            for (int page = 0; page < pages->count(); ++page) {
                if (!pages->isTabVisible(page) || !pages->isTabEnabled(page))
                    continue;
                const QString name = shownAs
                    + (pages->objectName().isEmpty() ? QString::number(page)
                                                     : pages->objectName() + QString::number(page));
                if (page != opened) {
                    pages->setCurrentIndex(page);
                    Settle(root);
                    CheckShown(root, name);
                }
                CheckPages(root, *pages->widget(page), name + QLatin1Char('_'));
            }
            pages->setCurrentIndex(opened);
            Settle(root);
        }
    }

    // Switched to the other language while it is open, and back: every
    // text in the language switched to, and the look's rules kept.
    void CheckLiveSwitch(QWidget& root)
    {
        const quint8 opened = GetParam().Language;
        const quint8 other
            = opened == Translation::LanguagePolish ? Translation::LanguageEnglish : Translation::LanguagePolish;
        for (const quint8 language : { opened, other, opened }) {
            const std::string where
                = Name().toStdString() + (language == opened ? ", in its language" : ", switched while open");
            if (language != Translation::GetLanguage()) {
                Translation::UI::SetLanguage(language);
                Settle(root);
                const QStringList clipped = AppTest::LayoutRules::ClippedTexts(root);
                EXPECT_TRUE(clipped.isEmpty()) << where << ":\n  " << clipped.join("\n  ").toStdString();
                CheckOverlaps(root, where);
            }
            const QStringList behind = AppTest::LanguageRules::TextsLeftBehind(root, language);
            EXPECT_TRUE(behind.isEmpty()) << where << ":\n  " << behind.join("\n  ").toStdString();
        }
    }

    // A window bound to a file, switched to the other language and back:
    // its title, which names the file, follows too.
    void CheckBoundSwitch(QWidget& window)
    {
        const quint8 opened = GetParam().Language;
        const quint8 other
            = opened == Translation::LanguagePolish ? Translation::LanguageEnglish : Translation::LanguagePolish;
        for (const quint8 language : { other, opened }) {
            Translation::UI::SetLanguage(language);
            Settle(window);
            const QStringList behind = AppTest::LanguageRules::TextsLeftBehind(window, language);
            EXPECT_TRUE(behind.isEmpty())
                << Name().toStdString() << ", bound to a file:\n  " << behind.join("\n  ").toStdString();
        }
    }

    void GiveInputs(QWidget& view, int operationId)
    {
        for (const TUserInput& input : UserInputs) {
            if (input.OperationId != operationId)
                continue;
            const QString name = QLatin1String(input.Control);
            const QString text = QString::fromUtf8(input.Text);
            QObject* control = view.findChild<QObject*>(name);
            ASSERT_NE(control, nullptr) << Name().toStdString() << ": no control " << input.Control;
            switch (input.Kind) {
            case TInputKind::Text:
            case TInputKind::TestFile: {
                const QString value = input.Kind == TInputKind::TestFile ? FFiles.filePath(text) : text;
                if (auto* edit = qobject_cast<QLineEdit*>(control))
                    edit->setText(value);
                else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
                    memo->setPlainText(value);
                else if (auto* path = qobject_cast<TPathEditFrame*>(control))
                    path->SetPath(value);
                else
                    FAIL() << input.Control << " takes no text";
                break;
            }
            case TInputKind::Cell:
                qobject_cast<TStringGrid*>(control)->SetCells(input.Column, input.Row, text);
                break;
            case TInputKind::RowKind: {
                TGridCellCombo* kinds = nullptr;
                for (TGridCellCombo* list : view.findChildren<TGridCellCombo*>())
                    if (list->Grid() == control)
                        kinds = list;
                ASSERT_NE(kinds, nullptr) << input.Control << " has no kind list";
                kinds->SetItemIndex(input.Row, input.Column);
                break;
            }
            case TInputKind::Tick:
                qobject_cast<QListWidget*>(control)->item(input.Row)->setCheckState(Qt::Checked);
                break;
            }
        }
    }

    // The primary button, or where it is disabled by what the view is set
    // to do (a read rather than a write), the first enabled button that
    // reads from or writes to the printer.
    static QPushButton* EnabledDeviceButton(const TOperationView& view)
    {
        if (QPushButton* primary = view.PrimaryButton(); primary && primary->isEnabled())
            return primary;
        for (QObject* control : Operations::Views::State::OwnedControls(&view))
            if (auto* button = qobject_cast<QPushButton*>(control))
                if (button->isEnabled()
                    && (TOperationView::ButtonImageName(button) == QLatin1String("fiscalprinterwrite")
                        || TOperationView::ButtonImageName(button) == QLatin1String("fiscalprinterread")))
                    return button;
        return nullptr;
    }

    // Presses the primary button: the printer gets something or a message
    // is shown (a listening view need only end), nothing escapes, no dialog
    // stays open and no file appears outside the test's folders.
    void Press(const std::function<void()>& press, bool listens = false)
    {
        const qsizetype received = FPrinter.Received().size();
        const qsizetype shown = FDialogs.Shown.size();
        const QStringList entries = FolderEntries();
        const QList<QWidget*> windows = VisibleWindows();
        try {
            press();
        } catch (...) {
            ADD_FAILURE() << Name().toStdString() << ": "
                          << App::ExceptionGuard::Describe(std::current_exception()).Message.toStdString()
                          << " escaped the primary button";
        }
        EXPECT_TRUE(AppTest::WaitFor(
            [&] {
                return (listens || FPrinter.Received().size() > received || FDialogs.Shown.size() > shown)
                    && !Operations::Views::Busy::IsBusy();
            },
            WalkGuardMs))
            << Name().toStdString() << ": the primary button neither sent anything nor showed a message";
        QCoreApplication::processEvents();
        EXPECT_TRUE(FForeignErrors.isEmpty()) << Name().toStdString() << ": " << Lines(FForeignErrors).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << Name().toStdString() << ": a dialog stayed open";
        for (QWidget* window : VisibleWindows())
            EXPECT_TRUE(windows.contains(window))
                << Name().toStdString() << ": a window stayed open: " << window->windowTitle().toStdString();
        EXPECT_EQ(FolderEntries(), entries) << Name().toStdString() << ": something was written outside the test";
    }

    void WalkOperation(int operationId)
    {
        // The README names no operation without a view (its own test keeps
        // it so): none shows the placeholder.
        ASSERT_TRUE(Operations::Views::Factory::HasOperationView(operationId))
            << Name().toStdString() << ": no view, the placeholder";
        TOperationsForm form(FWindow.get(), &App::Session::Session());
        form.show();
        form.ShowOperation(operationId);
        TOperationView* view = form.CurrentView();
        ASSERT_NE(view, nullptr) << Name().toStdString() << ": the factory made no view";
        Settle(form);
        ASSERT_EQ(view->parentWidget(), form.HostPanel);
        EXPECT_EQ(view->size(), form.HostPanel->size());
        CheckLook(*view);
        for (const TShownState& state : ShownStates)
            if (state.OperationId == operationId) {
                auto* path = view->findChild<TPathEditFrame*>(QLatin1String(state.Control));
                ASSERT_NE(path, nullptr) << Name().toStdString() << ": no control " << state.Control;
                QFile file(FFiles.filePath(QLatin1String(state.FileName)));
                const QByteArray content = state.Content();
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(content), content.size());
                file.close();
                path->SetPath(file.fileName());
                Settle(form);
                CheckShown(*view, QString::fromLatin1(state.FileName).section(QLatin1Char('.'), 0, 0));
            }
        CheckLiveSwitch(*view);
        // The window makes no button its default.
        const QStringList pressed = AppTest::ButtonRules::PressedByEnter(*view);
        EXPECT_TRUE(pressed.isEmpty()) << Name().toStdString() << ":\n  " << pressed.join("\n  ").toStdString();

        QPushButton* primary = view->PrimaryButton();
        if (Holds(LocalOperations, operationId)) {
            EXPECT_EQ(primary, nullptr) << Name().toStdString() << ": a device action in a local view";
        } else {
            ASSERT_NE(primary, nullptr) << Name().toStdString() << ": no primary button";
            EXPECT_TRUE(primary->isVisibleTo(view)) << Name().toStdString() << ": the primary button is hidden";
            GiveInputs(*view, operationId);
            if (Holds(ListeningOperations, operationId))
                FPrinter.Send("Walk");
            QPushButton* pressed = EnabledDeviceButton(*view);
            ASSERT_NE(pressed, nullptr) << Name().toStdString() << ": every device button is disabled";
            Press([pressed] { pressed->click(); }, Holds(ListeningOperations, operationId));
        }

        // Saved to the settings file and loaded into a new view, and as a
        // snapshot applied to another, the state a user gives a view comes
        // back the same. A view opened as the window opens it and not
        // pressed: what a read shows is no state a view keeps.
        namespace Factory = Operations::Views::Factory;
        const std::unique_ptr<TOperationView> source(
            Factory::CreateOperationView(operationId, &form, &App::Session::Session()));
        ASSERT_NE(source, nullptr);
        source->CaptureDefaults();
        source->LoadState();
        ChangeInputs(*source, operationId);
        QStringList snapshot;
        source->CaptureSnapshot(snapshot);
        source->SaveState();
        const QString section = source->StateSection();
        const QStringList saved = SectionLines(section);
        const std::unique_ptr<TOperationView> loaded(
            Factory::CreateOperationView(operationId, &form, &App::Session::Session()));
        ASSERT_NE(loaded, nullptr);
        loaded->LoadState();
        loaded->SaveState();
        const QStringList reloaded = SectionLines(section);
        EXPECT_EQ(reloaded, saved) << Name().toStdString() << ": the settings came back otherwise:\n"
                                   << Difference(saved, reloaded);
        const std::unique_ptr<TOperationView> applied(
            Factory::CreateOperationView(operationId, &form, &App::Session::Session()));
        applied->ApplySnapshot(snapshot);
        QStringList again;
        applied->CaptureSnapshot(again);
        // The order of a snapshot's lines carries nothing.
        snapshot.sort();
        again.sort();
        EXPECT_EQ(again, snapshot) << Name().toStdString() << ": the snapshot came back otherwise:\n"
                                   << Difference(snapshot, again);
        EXPECT_TRUE(AppTest::WaitFor([&] { return !view->ActionRunning(); }));
    }

    void WalkDocument(App::WindowHooks::TDocumentKind kind)
    {
        const TDocumentCase& document = Documents[kind];
        // The generator's window is built but its action kept off the menus.
        QAction* create = FWindow.get()->*document.New;
        create->setEnabled(true);
        QWidget* before = FWindow->ActiveDocument();
        create->trigger();
        QWidget* window = FWindow->ActiveDocument();
        ASSERT_NE(window, nullptr) << Name().toStdString() << ": no window";
        ASSERT_NE(window, before) << Name().toStdString() << ": no new window";
        Settle(*FWindow);
        CheckLook(*window);
        CheckLiveSwitch(*window);
        // At its least size too, nothing lies over another.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            const QSize opened = frame->size();
            frame->resize(frame->minimumSizeHint());
            Settle(*FWindow);
            CheckOverlaps(*window, Name().toStdString() + ", at its least size");
            frame->resize(opened);
            Settle(*FWindow);
        }
        Press([this] { FWindow->actSend->trigger(); });

        // Saved to a file and opened in a new window, the document saves
        // to the same bytes.
        ChangeInputs(*window);
        const QString first = FFiles.filePath(QStringLiteral("first.") + QLatin1String(document.Extension));
        const QString second = FFiles.filePath(QStringLiteral("second.") + QLatin1String(document.Extension));
        FDialogs.Then(ChooseFile(first));
        qobject_cast<IDocumentWindow*>(window)->DocSaveAs();
        CheckBoundSwitch(*window);
        create->trigger();
        QWidget* reopened = FWindow->ActiveDocument();
        ASSERT_NE(reopened, window);
        // The window opened at start and these two, cascaded and tiled as
        // the window menu does: each where the user reaches all of it, its
        // title bar showing.
        EXPECT_GE(FWindow->DocumentWindowList().size(), 3);
        for (QAction* arrange :
            { FWindow->actWindowCascade, FWindow->actWindowTileHorizontal, FWindow->actWindowTileVertical }) {
            arrange->trigger();
            Settle(*FWindow);
            const std::string where = Name().toStdString() + ", " + arrange->objectName().toStdString();
            for (const QStringList& faults :
                { AppTest::LayoutRules::WindowsOutOfReach(*FWindow), AppTest::LayoutRules::HiddenTitleBars(*FWindow) })
                EXPECT_TRUE(faults.isEmpty()) << where << ":\n  " << faults.join("\n  ").toStdString();
        }
        qobject_cast<IDocumentWindow*>(reopened)->DocOpenFile(first);
        FDialogs.Then(ChooseFile(second));
        qobject_cast<IDocumentWindow*>(reopened)->DocSaveAs();
        EXPECT_TRUE(FDialogs.AllUsed());
        QFile firstFile(first);
        QFile secondFile(second);
        ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly)) << first.toStdString();
        ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly)) << second.toStdString();
        const QStringList firstLines = QString::fromLatin1(firstFile.readAll()).split(QStringLiteral("\r\n"));
        const QStringList secondLines = QString::fromLatin1(secondFile.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(secondLines, firstLines) << Name().toStdString() << ": the document came back otherwise:\n"
                                           << Difference(firstLines, secondLines);
    }

    TCautiousAnswerer FDialogs;
    TDesktopRecorder FDesktop;
    static inline TImageStore* Images = nullptr;
    static inline TDesktopLook* Desktop = nullptr;
    TPrinterEmulator FPrinter;
    TPrinterModel FModel;
    QTemporaryDir FLogs;
    QTemporaryDir FFiles;
    std::unique_ptr<TMainWindow> FWindow;
    App::ExceptionGuard::THandler FPreviousHandler;
    QStringList FForeignErrors;
};

TEST_P(ViewWalkTest, OpensWholeKeepsItsStateAndWorks)
{
    const TWalkCase& walk = GetParam();
    if (walk.OperationId > 0)
        WalkOperation(walk.OperationId);
    else
        WalkDocument(walk.Document);
}

INSTANTIATE_TEST_SUITE_P(Views, ViewWalkTest, ::testing::ValuesIn(WalkCases()),
    [](const ::testing::TestParamInfo<TWalkCase>& info) { return CaseName(info.param).toStdString(); });

} // namespace
