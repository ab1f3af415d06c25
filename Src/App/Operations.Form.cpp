/*
 * Runs the window in which the user picks a printer operation from a filtered tree, fills in its
 * view and executes it, and which can record executed operations and play them back. Selecting a
 * leaf destroys the current view and builds the next through the view factory; a placeholder label
 * stands in when there is no view. The busy listener ties the parts together: the start of a run
 * arms a capture on the device session, and its end turns the captured commands into a recorded
 * operation and saves the series. Playback sends such commands through the same session inside one
 * busy run.
 */
#include "Operations.Form.h"

#include "App.ExceptionGuard.h"
#include "App.Session.h"
#include "App.WindowHooks.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.UserFolders.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "Operations.Recording.LegacyApply.h"
#include "Operations.Registry.h"
#include "Operations.Tree.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Visibility.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.LabelFit.h"
#include "UI.ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

using Common::Format;
using namespace Configuration::OknoOperacji;

namespace {

// Both texts are kept untranslated; ShowPlaceholder passes what it gets through Translate, so its
// callers hand over the source text.
const char* const SelectText = TRANSLATABLE("Wybierz operację z drzewa.");
const char* const NotImplementedText = TRANSLATABLE("Operacja jeszcze niezaimplementowana w Pelmar 3.");

// The design size is also the minimum size of the window, and LoadWindowState treats a stored size
// below it as unusable.
constexpr int DesignWidth = 974;
constexpr int DesignHeight = 700;
constexpr int DesignTreeWidth = 283;

// A millisecond tick that never reads 0, which stands for "none".
quint64 NowTick()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so the difference of two
    // ticks is a real duration; the added 1 cancels out in it.
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + 1;
}

// Raw data and the two status kinds count as unframed, so CheckPlayable does not look for the end
// marker in them. A kind added to the enumeration later is treated as framed, and so checked,
// until it is listed here.
bool IsFramedKind(TDeviceCommandKind kind)
{
    return kind != dckRaw && kind != dckStatusByte && kind != dckStatusPacket;
}

// The tree refuses the user's selection changes while an action runs.
class TOperationsTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    // Asked at each event instead of being stored as a state, so the tree follows the form's flag
    // without being told of changes. An empty function means not locked.
    std::function<bool()> Locked;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Dropping the press before the base class sees it keeps the current item, so no view
        // change is triggered. Only user input is held back: setCurrentItem called from code still
        // works.
        if (Locked && Locked())
            return;
        QTreeWidget::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (Locked && Locked())
            return;
        QTreeWidget::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (Locked && Locked()) {
            // An ignored key event goes on to the parent widget, so keys meant for the window
            // still reach it while the tree is locked.
            event->ignore();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

// The order of the numbered steps matters. The series and the option are loaded before the
// toolbar, which shows them, and the tree is filled and its signal connected before
// LoadWindowState selects the stored operation. The session must not be null and must outlive the
// form, since the destructor puts its status handler back.
TOperationsForm::TOperationsForm(QWidget* owner, TDeviceSession* session)
    : TModalForm(owner)
    , FSession(session)
{
    setWindowTitle(QString::fromUtf8(TRANSLATABLE("Operacje sterujące drukarki fiskalnej")));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(DesignWidth, DesignHeight);
    resize(DesignWidth, DesignHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setHandleWidth(4);
    Splitter->setOpaqueResize(true);
    Splitter->setChildrenCollapsible(false);

    LeftPanel = new QWidget(Splitter);
    LeftPanel->setMinimumWidth(150);
    auto* leftLayout = new QVBoxLayout(LeftPanel);
    leftLayout->setContentsMargins(4, 0, 4, 4);
    leftLayout->setSpacing(0);
    SearchPanel = new QWidget(LeftPanel);
    SearchPanel->setFixedHeight(31);
    auto* searchLayout = new QHBoxLayout(SearchPanel);
    searchLayout->setContentsMargins(0, 4, 0, 4);
    searchLayout->setSpacing(4);
    Search = new QLineEdit(SearchPanel);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setPlaceholderText(QString::fromUtf8(TRANSLATABLE("Filtruj operacje...")));
    SearchButton = new QToolButton(SearchPanel);
    SearchButton->setText(QStringLiteral("×"));
    SearchButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wyczyść filtr")));
    SearchButton->setFixedWidth(25);
    searchLayout->addWidget(Search, 1);
    searchLayout->addWidget(SearchButton);
    leftLayout->addWidget(SearchPanel);
    auto* tree = new TOperationsTree(LeftPanel);
    tree->Locked = [this] { return FBusy; };
    Tree = tree;
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(Tree, 1);

    HostPanel = new QWidget(Splitter);
    auto* hostLayout = new QVBoxLayout(HostPanel);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    Splitter->addWidget(LeftPanel);
    Splitter->addWidget(HostPanel);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({ DesignTreeWidth, DesignWidth - DesignTreeWidth });

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    auto* statusLabel = new QLabel(StatusBar);
    statusLabel->setObjectName(QStringLiteral("StatusText"));
    StatusBar->addWidget(statusLabel, 1);

    // 1. The dialogs' buttons take the recorder's pictures.
    Operations::RecordingList::UseRecorderDialogImages();
    // 2. The series and the option.
    LoadAutoSave();
    FOnlySends = Configuration::Config().ReadBool(
        QLatin1String(Configuration::OknoOperacji::Section), QLatin1String(NagrywajTylkoWysylane), false);
    // 3. Tree and toolbar.
    BuildRecorderToolbar();
    layout->addWidget(FToolbar);
    layout->addWidget(Splitter, 1);
    layout->addWidget(StatusBar);
    BuildTree(QString());

    // 4. Behaviour of the tree and the filter.
    using App::ExceptionGuard::Slot;
    // LoadWindowState and SelectOperation rely on this connection: they only set the current item,
    // and the signal is what creates the view.
    connect(Tree, &QTreeWidget::currentItemChanged, this, Slot([this] { TreeSelectionChanged(); }));
    connect(Search, &QLineEdit::textChanged, this, Slot([this](const QString& text) {
        if (!FBusy)
            BuildTree(text);
    }));
    connect(SearchButton, &QToolButton::clicked, this, Slot([this] {
        Search->clear();
        Search->setFocus();
    }));
    // The filter is installed on the application so that Enter and Escape are seen before the
    // focused widget gets them. It therefore also receives events of other windows, which
    // eventFilter has to tell apart.
    qApp->installEventFilter(this);

    // 5. Placeholder; 6. window state, which may show the last operation.
    ShowPlaceholder(QString::fromUtf8(SelectText));
    LoadWindowState();

    // 7. The status texts of the session's waits go to the status bar.
    FPreviousStatusHandler = FSession->OnStatusChange;
    // This replaces the earlier handler without calling it; the destructor restores it. An empty
    // text gets no indent, so that it leaves the label really empty.
    FSession->OnStatusChange = [this](const QString& text) { SetStatusText(text.isEmpty() ? text : "  " + text); };

    // 8. The busy listener drives the view's buttons and the recorder.
    FBusyListener = Operations::Views::Busy::AddBusyListener(this, [this](bool busy) {
        // The flag is set before the calls below because UpdateRecorderButtons reads it, and
        // because BusyEdge may open a dialog at the end of a run, when the form must no longer
        // count as busy.
        FBusy = busy;
        UpdateActionsEnabled(busy);
        BusyEdge(busy);
        UpdateRecorderButtons();
    });

    // 9. The view's buttons follow a connect or disconnect made elsewhere.
    FConnectionTimer = new QTimer(this);
    FConnectionTimer->setInterval(1000);
    connect(FConnectionTimer, &QTimer::timeout, this,
        Slot([this] { UpdateActionsEnabled(Operations::Views::Busy::IsBusy()); }));
    FConnectionTimer->start();

    // 10.
    Translation::UI::TranslateComponent(this);
}

TOperationsForm::~TOperationsForm()
{
    // The hooks are removed before anything is saved, so that none of them calls into a form that
    // is going away. The view still exists here, as child widgets are deleted only by the base
    // class destructor. The view and the window state are saved in separate guarded calls, so
    // trouble with one does not cost the other, and an exception must not leave a destructor.
    qApp->removeEventFilter(this);
    Operations::Views::Busy::RemoveBusyListener(FBusyListener);
    ImageStore::RemoveIconSizeListener(FIconSizeListener);
    FSession->OnStatusChange = FPreviousStatusHandler;
    App::ExceptionGuard::Run([this] {
        if (FCurrentView)
            FCurrentView->SaveState();
    });
    App::ExceptionGuard::Run([this] {
        SaveWindowState();
        Configuration::Config().WriteBool(
            QLatin1String(Configuration::OknoOperacji::Section), QLatin1String(NagrywajTylkoWysylane), FOnlySends);
    });
    SaveAutoSave();
}

std::unique_ptr<TOperationsForm> TOperationsForm::CreateWithSession(QWidget* owner, TDeviceSession* session)
{
    return std::make_unique<TOperationsForm>(owner, session);
}

QString TOperationsForm::RecordingsFolder()
{
    // The folder is created on demand, so callers can write into it at once. The returned path has
    // no trailing slash; callers add it together with the file name.
    const QString folder = Configuration::SettingsFolder() + QStringLiteral("Operacje");
    QDir().mkpath(folder);
    return folder;
}

QString TOperationsForm::AutoSaveFileName()
{
    return RecordingsFolder() + QStringLiteral("/_autozapis.opr");
}

// ---------------------------------------------------------------------------
// Tree and views

void TOperationsForm::BuildTree(const QString& filter)
{
    // Rows with a hidden operation or group are left out first. With a filter, a row stays when
    // its translated caption or its translated group name contains the text, ignoring case and
    // outer spaces: " Abc " is searched as "abc". Typing a group's name thus lists its visible
    // operations.
    const QString f = filter.trimmed().toLower();
    // Clearing the tree changes its current item. With the signals blocked TreeSelectionChanged
    // does not hear of it, so the shown view and its inputs survive while the user types a filter.
    const QSignalBlocker blocker(Tree);
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    TOperationTreeBuilder builder(Tree);
    for (const TOperationInfo& row : Operations::Registry::OperationCatalogue) {
        const QString group = QString::fromUtf8(row.Group);
        const QString name = QString::fromUtf8(row.Name);
        if (!Operations::Visibility::IsOperationVisible(row.Id) || !Operations::Visibility::IsGroupVisible(group))
            continue;
        const QString caption = Translate(name);
        if (!f.isEmpty() && !caption.toLower().contains(f) && !Translate(group).toLower().contains(f))
            continue;
        builder.Add(group, caption, row.Id);
    }
    if (!f.isEmpty())
        Tree->expandAll();
    Tree->setUpdatesEnabled(true);
}

void TOperationsForm::TreeSelectionChanged()
{
    // An item with children is a group and brings the placeholder; a leaf carries its operation
    // number in Qt::UserRole. Without a current item the view stays as it is.
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item)
        return;
    if (item->childCount() > 0) {
        // The view goes: its inputs are kept as when another operation is chosen.
        if (FCurrentView)
            FCurrentView->SaveState();
        ShowPlaceholder(QString::fromUtf8(SelectText));
    } else
        ShowOperation(item->data(0, Qt::UserRole).toInt());
}

QTreeWidgetItem* TOperationsForm::FindLeaf(int operationId) const
{
    // Only what the tree holds at the moment is searched, so an operation left out by the filter
    // or by its visibility gives null.
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->data(0, Qt::UserRole).toInt() == operationId)
            return *it;
    return nullptr;
}

TOperationView* TOperationsForm::SelectOperation(int operationId)
{
    // Outside a busy run, clearing the text rebuilds the full tree at once through textChanged, so
    // that FindLeaf also finds an operation the filter had left out.
    if (!Search->text().isEmpty())
        Search->clear();
    QTreeWidgetItem* leaf = FindLeaf(operationId);
    if (!leaf)
        return nullptr;
    Tree->setCurrentItem(leaf);
    Tree->scrollToItem(leaf);
    // The view was created, if at all, by the signal raised in setCurrentItem. The number is
    // compared because ShowOperation may have refused during a busy run or shown the placeholder
    // for an operation without a view; the caller then gets null.
    return FCurrentView && FCurrentView->OperationId() == operationId ? FCurrentView.data() : nullptr;
}

void TOperationsForm::ShowOperation(int operationId)
{
    // The running action may belong to the current view, which must not be deleted under it.
    if (Operations::Views::Busy::IsBusy())
        return;
    if (FCurrentView) {
        // The inputs live in the view's controls, so they have to be saved before the delete. The
        // guarded pointer then reads null by itself, and ShowPlaceholder finds nothing more to
        // delete.
        FCurrentView->SaveState();
        delete FCurrentView.data();
    }
    TOperationView* view = Operations::Views::Factory::CreateOperationView(operationId, this, FSession);
    if (!view) {
        ShowPlaceholder(QString::fromUtf8(NotImplementedText));
        return;
    }
    delete FPlaceholder;
    FPlaceholder = nullptr;
    FCurrentView = view;
    // The view starts as a child of the form and stays hidden until its state is loaded, so the
    // user does not watch it being filled.
    view->hide();
    // A failing step leaves the view shown, as far as it got.
    try {
        // The defaults must be captured before LoadState puts the stored inputs over them; in the
        // other order, restoring the defaults would bring back the last used values.
        view->CaptureDefaults();
        view->LoadState();
        view->setParent(HostPanel);
        HostPanel->layout()->addWidget(view);
        UpdateActionsEnabled(Operations::Views::Busy::IsBusy());
    } catch (...) {
        // The exception may come from before or after the move into the host panel, and the parent
        // tells which. Showing the view and refreshing the buttons are repeated here because the
        // rethrow skips the lines below.
        if (view->parentWidget() != HostPanel) {
            view->setParent(HostPanel);
            HostPanel->layout()->addWidget(view);
        }
        view->show();
        UpdateRecorderButtons();
        throw;
    }
    view->show();
    UI::LabelFit::FitLabels(view);
    UpdateRecorderButtons();
    // Activate waits for the next pass of the event loop, after this method has shown the view.
    // Another selection may delete the view before that, in which case the guarded pointer is null
    // and nothing happens.
    QPointer<TOperationView> guarded = view;
    QTimer::singleShot(0, this, [guarded] {
        if (guarded)
            App::ExceptionGuard::Run([&] { guarded->Activate(); });
    });
}

void TOperationsForm::ShowPlaceholder(const QString& text)
{
    // The view is deleted without saving its inputs; a caller that wants them kept calls SaveState
    // first. The label is created when needed, reused while it exists, and deleted by
    // ShowOperation once a view takes the host panel.
    delete FCurrentView.data();
    FCurrentView = nullptr;
    if (!FPlaceholder) {
        FPlaceholder = new QLabel(HostPanel);
        FPlaceholder->setObjectName(QStringLiteral("Placeholder"));
        FPlaceholder->setAlignment(Qt::AlignCenter);
        HostPanel->layout()->addWidget(FPlaceholder);
    }
    FPlaceholder->setText(Translate(text));
    UpdateRecorderButtons();
}

void TOperationsForm::UpdateActionsEnabled(bool busy)
{
    if (FCurrentView)
        FCurrentView->SetActionsEnabled(FSession->IsOpen() && !busy);
}

// ---------------------------------------------------------------------------
// Toolbar

void TOperationsForm::BuildRecorderToolbar()
{
    FToolbar = new QWidget(this);
    FToolbar->setObjectName(QStringLiteral("RecorderToolbar"));
    auto button = [this](const char* image, const char* hint, std::function<void()> handler) {
        auto* tool = new QToolButton(FToolbar);
        tool->setAutoRaise(true);
        tool->setToolTip(QString::fromUtf8(hint));
        tool->setProperty("imageName", QLatin1String(image));
        if (TImageStore* store = ImageStore::Store())
            store->RecorderImages().AssignIcon(tool, QLatin1String(image));
        connect(tool, &QToolButton::clicked, this, App::ExceptionGuard::Slot(std::move(handler)));
        return tool;
    };
    FTbSettings = button("fiscalprinteroptions", TRANSLATABLE("Ustawienia"), [this] { SettingsClick(); });
    FTbRestoreDefaults = button("fiscalprintersetdefaults", TRANSLATABLE("Przywróć ustawienia domyślne formularza"),
        [this] { RestoreDefaultsClick(); });
    FTbRecord = button("fiscalprinterrecord", TRANSLATABLE("Rejestruj operacje"), [this] { RecordClick(); });
    FTbRecord->setCheckable(true);
    FTbPlay = button("fiscalprinterplay", TRANSLATABLE("Odtwarzaj"), [this] { PlayClick(); });
    FTbPlayLoop = button("fiscalprinterplayloop", TRANSLATABLE("Odtwarzaj w pętli"), [this] { PlayLoopClick(); });
    FTbStop = button("fiscalprinterstop", TRANSLATABLE("Zakończ rejestrowanie / odtwarzanie"), [this] { StopClick(); });
    FTbShowList
        = button("fiscalprinterpreview", TRANSLATABLE("Pokaż zarejestrowane operacje"), [this] { ShowListClick(); });

    FOnlySendsCheck = new QCheckBox(QString::fromUtf8(TRANSLATABLE("Rejestruj tylko operacje wysyłane")), FToolbar);
    FOnlySendsCheck->setToolTip(QString::fromUtf8(TRANSLATABLE("Pomijaj operacje odczytu podczas nagrywania")));
    FOnlySendsCheck->setChecked(FOnlySends);
    connect(FOnlySendsCheck, &QCheckBox::clicked, this, [this](bool checked) { FOnlySends = checked; });

    // The buttons have no layout manager; their geometry is computed from the picture width, so a
    // change of the icon size has to run LayoutToolbar again.
    FIconSizeListener = ImageStore::AddIconSizeListener(this, [this] { LayoutToolbar(); });
    // Both calls use the buttons and the check box without testing them, so they must follow the
    // creation of the last one.
    LayoutToolbar();
    UpdateRecorderButtons();
}

void TOperationsForm::LayoutToolbar()
{
    if (!FToolbar)
        return;
    // Without the image store the buttons keep a fixed size and show no
    // picture.
    TImageStore* store = ImageStore::Store();
    // Without a store s is 24 + 2 = 26: the toolbar is 30 high, the first two buttons stand at x =
    // 2 and 30, x moves on to 58, and the check box starts at 58 + 16 = 74.
    const int s = (store ? store->RecorderImages().Width() : 24) + 2;
    FToolbar->setFixedHeight(s + 4);
    int x = 2;
    for (QToolButton* tool : { FTbSettings, FTbRestoreDefaults }) {
        tool->setGeometry(x, 2, s, s);
        x += s + 2;
    }
    const int checkWidth = QFontMetrics(FOnlySendsCheck->font()).horizontalAdvance(FOnlySendsCheck->text()) + 26;
    const int checkHeight = FOnlySendsCheck->sizeHint().height();
    FOnlySendsCheck->setGeometry(x + 16, (s + 4 - checkHeight) / 2, checkWidth, checkHeight);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge and
    // then 6 for the gap.
    x = FOnlySendsCheck->geometry().right() + 1 + 6;
    for (QToolButton* tool : { FTbRecord, FTbPlay, FTbPlayLoop, FTbStop }) {
        tool->setGeometry(x, 2, s, s);
        x += s + 2;
    }
    FTbShowList->setGeometry(x + 12, 2, s, s);
}

void TOperationsForm::UpdateRecorderButtons()
{
    if (!FToolbar)
        return;
    // The state of the buttons is derived here from the flags and the series, so code that changes
    // one of those calls this method afterwards. During playback only Stop stays enabled. While
    // recording, Stop and the list are available, and the settings too as long as no action runs.
    FTbSettings->setEnabled(!FPlaying && !FBusy);
    FTbRecord->setEnabled(!FPlaying && !FRecording);
    FTbRecord->setChecked(FRecording);
    FTbPlay->setEnabled(!FRecordings.IsEmpty() && !FPlaying && !FRecording);
    FTbPlayLoop->setEnabled(FTbPlay->isEnabled());
    FTbStop->setEnabled(FRecording || FPlaying);
    FTbShowList->setEnabled(!FPlaying);
    FTbRestoreDefaults->setEnabled(!FPlaying && !FRecording && FCurrentView && FCurrentView->HasDefaults());
}

void TOperationsForm::SettingsClick()
{
    // New options and loggers must not reach the session in the middle of an action.
    if (FBusy)
        return;
    if (!App::WindowHooks::SettingsDialog || !App::WindowHooks::SettingsDialog(this))
        return;
    // Options and loggers are renewed before the session is opened, so that the opening already
    // uses them. It goes through RunBusy, which keeps the tree locked and the view's actions off
    // meanwhile.
    App::Session::ApplySessionOptions();
    App::Session::RefreshLoggers();
    Operations::Views::Busy::RunBusy([] { App::Session::OpenSession(); });
}

void TOperationsForm::RestoreDefaultsClick()
{
    if (!FCurrentView || !FCurrentView->HasDefaults())
        return;
    if (Operations::Views::ConfirmOperation(QString::fromUtf8(
            TRANSLATABLE("Przywrócić ustawienia domyślne tego formularza? Bieżące wartości zostaną zastąpione."))))
        FCurrentView->RestoreDefaults();
}

// ---------------------------------------------------------------------------
// Recording

void TOperationsForm::RecordClick()
{
    // The click has already toggled the checkable button, so a way out that does not start
    // recording must call UpdateRecorderButtons to set it back from FRecording.
    if (FPlaying || FRecording) {
        UpdateRecorderButtons();
        return;
    }
    if (!FRecordings.IsEmpty()) {
        const int choice = TDialog::SelectIndex(QString::fromUtf8(TRANSLATABLE("Potwierdź")),
            QString::fromUtf8(TRANSLATABLE("Co zrobić z nowo rejestrowanymi operacjami?")),
            { QString::fromUtf8(TRANSLATABLE("Zastąp dotychczasowe")),
                QString::fromUtf8(TRANSLATABLE("Dopisz na końcu")) },
            0, 2);
        // Choosing replacement empties the series and removes its saved file at once, before
        // anything new is recorded. An answer other than 0 or 1 starts no recording and leaves the
        // series alone.
        if (choice == 0) {
            FRecordings.Clear();
            SaveAutoSave();
        } else if (choice != 1) {
            UpdateRecorderButtons();
            return;
        }
    }
    FRecording = true;
    // Zero means there is no earlier operation to measure from, so the first operation of this
    // recording gets no pause, even when it is appended to an older series. Emptying the list of
    // told operations lets the notices appear once more.
    FLastRecordTick = 0;
    FToldLeftOut.clear();
    SetStatusText("  " + Translate("● Nagrywanie operacji — wykonuj operacje na formatkach."));
    UpdateRecorderButtons();
}

void TOperationsForm::StopClick()
{
    // The flag ends a playback at its next check, while recording ends right here. A capture
    // already armed is still stored when its run finishes, because BusyEdge then looks only at
    // FCaptureArmed. RunPlayback resets the flag, so a leftover value does not stop the next
    // playback.
    FStopRequested = true;
    if (FRecording) {
        FRecording = false;
        SetStatusText(QString());
    }
    UpdateRecorderButtons();
}

void TOperationsForm::BusyEdge(bool busy)
{
    // Playback is a busy run too. FPlaying is set before that run starts and cleared after it
    // ends, so both edges are skipped and replayed commands are not recorded a second time.
    if (FPlaying)
        return;
    if (busy) {
        // Runs started elsewhere (the main window's timer, the settings, a
        // detection) are not the user's operations and are never stored.
        if (FRecording && FCurrentView && Operations::Views::Busy::IsRunningWithin(FCurrentView)
            && !FSession->Capturing()) {
            // What the recording editor refuses to record is not captured
            // live either: played back, it would run with no question asked
            // (a key generation, say).
            QString reason;
            if (!FCurrentView->Recordable(reason)) {
                // The reason is kept until the run ends, when it is shown; a dialog here would
                // hold up the action that is just starting.
                FLeftOutReason = reason;
                return;
            }
            FSession->BeginCapture(false);
            // The end of the run calls EndCapture only when this flag is set, which keeps begin
            // and end paired even if the user stops recording in between.
            FCaptureArmed = true;
            FOpStartTick = NowTick();
        }
    } else if (FCaptureArmed) {
        FCaptureArmed = false;
        StoreCapturedOperation();
    } else if (!FLeftOutReason.isEmpty()) {
        // The field is emptied before the dialog opens, so that a busy run ending while the dialog
        // is up does not report the same reason again.
        TellLeftOut(std::exchange(FLeftOutReason, QString()));
    }
}

void TOperationsForm::TellLeftOut(const QString& reason)
{
    // The user is told once per operation and recording, not at each repetition of the action.
    if (!FCurrentView || FToldLeftOut.contains(FCurrentView->OperationId()))
        return;
    FToldLeftOut << FCurrentView->OperationId();
    TDialog::ShowInfo(Common::Format(Translate("Operacja „%s\" nie została nagrana.\r\n\r\n%s"),
        Operations::Views::Factory::OperationTitle(FCurrentView->OperationId()), reason));
}

void TOperationsForm::StoreCapturedOperation()
{
    // EndCapture runs before the tests, so the session stops capturing even when the result is
    // dropped. With the option to record only sent operations, a run that used a read is dropped
    // whole, not just its reading commands.
    const QList<TDeviceCommand> captured = FSession->EndCapture();
    const bool usedRead = FSession->CaptureUsedRead();
    if (captured.isEmpty() || !FCurrentView || (FOnlySends && usedRead))
        return;
    auto op = std::make_unique<TRecordedOperation>();
    op->Id = FCurrentView->OperationId();
    op->Title = Operations::Views::Factory::OperationTitle(op->Id);
    op->UsedRead = usedRead;
    op->Commands = captured;
    // The interval runs from the end of the last stored operation to the start of this one: with
    // ticks 5000 and 8500 playback will wait 3500 ms. It is capped at INT_MAX so that a very long
    // pause still fits an int.
    if (FLastRecordTick != 0 && FLastRecordTick < FOpStartTick)
        op->Interval = int(std::min<quint64>(FOpStartTick - FLastRecordTick, INT_MAX));
    // Taken after the run, so that the next interval does not include the time this operation
    // took.
    FLastRecordTick = NowTick();
    FCurrentView->CaptureSnapshot(op->State);
    FRecordings.Add(std::move(op));
    SaveAutoSave();
    UpdateRecorderButtons();
}

// ---------------------------------------------------------------------------
// Playback

void TOperationsForm::PlayClick()
{
    if (FRecording)
        return;
    RunPlayback(FRecordings, 1, nullptr);
}

void TOperationsForm::PlayLoopClick()
{
    if (FRecording)
        return;
    int count = 0;
    if (Operations::RecordingList::AskRepeatCount(count))
        RunPlayback(FRecordings, count, nullptr);
}

// Every command is checked before the first one goes out, so that a command
// that cannot be replayed never leaves a series half played.
void TOperationsForm::CheckPlayable(const TRecordedOperations& recordings) const
{
    for (const auto& op : recordings) {
        for (const TDeviceCommand& command : op->Commands) {
            if (command.HasSecret)
                throw ESecretCommandReplay(Format(
                    Translate("Operacja „%s\" zawiera dane poufne (hasło, klucz), których nagranie nie przechowuje. "
                              "Odtwarzanie nie zostało rozpoczęte — wykonaj tę operację z jej formatki."),
                    op->Title));
            // ESC followed by a backslash ends a frame. Inside a framed command these bytes would
            // end it early and leave the rest outside the frame.
            if (IsFramedKind(command.Kind) && command.Data.contains("\x1b\\"))
                throw EUnsafeCommand(
                    Format(Translate("Operacja „%s\" zawiera komendę ze znacznikiem końca ramki. Odtwarzanie nie "
                                     "zostało rozpoczęte."),
                        op->Title));
        }
    }
}

void TOperationsForm::RunPlayback(TRecordedOperations& recordings, int repeatCount, const TPlaybackProgress& onProgress)
{
    // An empty series must not get past this point: with unlimited repetition the loop below would
    // turn without sending anything. The test of FPlaying prevents a nested playback, since events
    // are processed while one runs.
    if (recordings.IsEmpty() || FPlaying)
        return;
    // Checked before FPlaying is set, so an exception leaves the form as it was.
    CheckPlayable(recordings);
    FStopRequested = false;
    FPlaying = true;
    UpdateRecorderButtons();
    // Needed on the normal and the failing way out alike; if FPlaying stayed set, only Stop would
    // remain enabled and no further playback could start.
    auto finish = [this] {
        FPlaying = false;
        SetStatusText(QString());
        UpdateRecorderButtons();
    };
    try {
        Operations::Views::Busy::RunBusy([&] {
            // A repeatCount of 0 or less repeats until a stop. With a count of 2 and three
            // operations, the test after the first pass is 1 >= 2 and goes on, after the second 2
            // >= 2 and ends: six replays.
            for (int repetition = 1;; ++repetition) {
                // The count is fixed for the progress text, while the loop also asks the live
                // Count(), because the series may shrink while events are processed. Positions run
                // from 1, hence Item(j - 1).
                const int count = recordings.Count();
                for (int j = 1; j <= count && !FStopRequested && j <= recordings.Count(); ++j) {
                    TRecordedOperation& op = *recordings.Item(j - 1);
                    SetStatusText(Format(Translate("  Odtwarzanie %d/%d: %s"), j, count, op.Title));
                    if (onProgress)
                        onProgress(j, count, op.Title);
                    if (op.Interval > 0) {
                        QElapsedTimer waited;
                        waited.start();
                        // The wait processes events so that a click on Stop or the Escape key can
                        // set the flag. The short sleep keeps the loop from using the processor
                        // all the time.
                        while (waited.elapsed() < op.Interval && !FStopRequested) {
                            QCoreApplication::processEvents(QEventLoop::AllEvents);
                            QThread::msleep(10);
                        }
                    }
                    // A stop during the wait has to take effect before this operation is sent.
                    if (FStopRequested)
                        break;
                    ReplayOperation(op);
                    // Lets a stop requested during the replay be noticed even when the next
                    // operation has no interval of its own.
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                }
                if (FStopRequested || (repeatCount > 0 && repetition >= repeatCount))
                    break;
            }
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TOperationsForm::ReplayOperation(TRecordedOperation& op)
{
    for (;;) {
        try {
            // Each attempt starts with the first command, so a retry also sends again the commands
            // that had gone through before the failing one.
            for (const TDeviceCommand& command : op.Commands)
                FSession->ReplayCommand(command);
            return;
        } catch (const ECommunicationAborted&) {
            // Aborted communication ends the whole playback without asking; the flag tells the
            // loop in RunPlayback.
            FStopRequested = true;
            return;
        } catch (const ESecretCommandReplay&) {
            // Asking for a retry would not help, as the secret would be lacking again. The
            // exception passes through RunPlayback, which resets its state and throws it on.
            throw;
        } catch (const EDeviceSession& e) {
            const int choice = TDialog::SelectIndex(QString::fromUtf8(TRANSLATABLE("Błąd odtwarzania")),
                Format(Translate("Operacja „%s\" nie powiodła się:\r\n%s"), op.Title, e.Message()),
                { QString::fromUtf8(TRANSLATABLE("Ponów")), QString::fromUtf8(TRANSLATABLE("Pomiń")),
                    QString::fromUtf8(TRANSLATABLE("Przerwij")) },
                0, 3);
            if (choice == 0)
                continue;
            // Skip returns with the flag unset, so playback goes on with the next operation. Any
            // answer other than retry and skip ends it.
            if (choice != 1)
                FStopRequested = true;
            return;
        }
    }
}

void TOperationsForm::ShowListClick()
{
    // The list window edits a copy, so leaving it without OK changes neither the series nor its
    // saved file.
    TRecordedOperations copy;
    copy.Assign(FRecordings);
    TRecordingListForm form(this, this, &copy);
    if (UI::Modal::Execute(form) == UI::Modal::mrOk) {
        FRecordings.Assign(copy);
        SaveAutoSave();
    }
    UpdateRecorderButtons();
}

// ---------------------------------------------------------------------------
// IRecordingHost

bool TOperationsForm::EditRecording(TRecordedOperation* rec)
{
    if (FPlaying || !rec)
        return false;
    TRecordingEditForm form(this, rec, FSession, HostPanel->width(), HostPanel->height());
    // An operation left without commands counts as not edited even after OK, since there would be
    // nothing to play.
    return UI::Modal::Execute(form) == UI::Modal::mrOk && !rec->Commands.isEmpty();
}

void TOperationsForm::PlayRecordings(
    TRecordedOperations& recordings, int repeatCount, const TPlaybackProgress& onProgress)
{
    RunPlayback(recordings, repeatCount, onProgress);
}

void TOperationsForm::StopPlayback()
{
    // Unlike StopClick this leaves a recording in progress alone.
    FStopRequested = true;
    UpdateRecorderButtons();
}

void TOperationsForm::PrepareImportedOperation(TRecordedOperation& op, const TLegacyControls& controls)
{
    try {
        Operations::Recording::LegacyApply::ApplyLegacyControls(op, controls, FSession);
    } catch (...) {
        // The operation keeps what it was read with.
    }
}

// ---------------------------------------------------------------------------
// Auto-save

void TOperationsForm::SaveAutoSave()
{
    // Set when an unreadable file could not be moved aside. Saving would then overwrite or remove
    // the only copy of the user's operations, so it stays off for the life of this form.
    if (FAutoSaveBlocked)
        return;
    try {
        const QString fileName = AutoSaveFileName();
        // An empty series is represented by the absence of the file, so the next window has
        // nothing to load.
        if (FRecordings.IsEmpty()) {
            if (QFileInfo::exists(fileName))
                QFile::remove(fileName);
        } else {
            FRecordings.SaveToFile(fileName);
        }
    } catch (...) {
        // The next change saves again.
    }
}

void TOperationsForm::LoadAutoSave()
{
    const QString oprFile = AutoSaveFileName();
    const QString wopFile = RecordingsFolder() + QStringLiteral("/_autozapis.wop");
    // The .opr file decides whenever it exists, even if it turns out to be unreadable; the .wop
    // file is looked at only when there is none.
    if (QFileInfo::exists(oprFile)) {
        // Only a file that reads whole is taken; anything else is set aside
        // under another name, never deleted or saved over.
        try {
            // A list of the earlier form under this name still holds the
            // user's operations.
            if (Operations::Recording::LegacyImport::IsOprFile(oprFile))
                FRecordings.LoadFromFile(oprFile);
            else if (Operations::Recording::IsWopFile(oprFile))
                FRecordings.LoadFromWopFile(oprFile);
            else
                throw EOprImportError(Translate("Plik nie jest nagraniem operacji (.opr)."));
        } catch (...) {
            // A load that fails midway may already have added operations. They are dropped, so
            // that part of a file is not taken for the whole series.
            FRecordings.Clear();
            SetAutoSaveAside(oprFile, App::ExceptionGuard::Describe(std::current_exception()).Message);
        }
        return;
    }
    if (!QFileInfo::exists(wopFile))
        return;
    try {
        FRecordings.LoadFromWopFile(wopFile);
    } catch (...) {
        FRecordings.Clear();
        SetAutoSaveAside(wopFile, App::ExceptionGuard::Describe(std::current_exception()).Message);
        return;
    }
    // SaveAutoSave reports no failure, so the test below looks for the new file. If it is not
    // there, the .wop file keeps its name and is read again next time.
    SaveAutoSave();
    // Converted once: the older file moves aside, so that emptying the series
    // later does not bring its operations back.
    if (QFileInfo::exists(oprFile)) {
        const QString done = wopFile + QStringLiteral(".bak");
        // QFile::rename does not overwrite an existing file, so an earlier .bak has to go first.
        QFile::remove(done);
        QFile::rename(wopFile, done);
    }
}

void TOperationsForm::SetAutoSaveAside(const QString& fileName, const QString& reason)
{
    const QString target = Common::UserFolders::SetAsideName(fileName);
    if (QFile::rename(fileName, target)) {
        TDialog::ShowWarning(
            Format(Translate("Nie można odczytać pliku automatycznego zapisu operacji %s:\r\n%s\r\n\r\n"
                             "Plik przeniesiono jako %s. Lista operacji jest pusta."),
                fileName, reason, QFileInfo(target).fileName()));
        return;
    }
    FAutoSaveBlocked = true;
    TDialog::ShowWarning(Format(Translate("Nie można odczytać pliku automatycznego zapisu operacji %s:\r\n%s\r\n\r\n"
                                          "Nie można też przenieść pliku, więc pozostawiono go bez zmian. Lista "
                                          "operacji jest pusta, a automatyczny zapis jest wyłączony do zamknięcia "
                                          "okna."),
        fileName, reason));
}

// ---------------------------------------------------------------------------
// Window state and closing

void TOperationsForm::LoadWindowState()
{
    const TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Configuration::OknoOperacji::Section);
    const int width = config.ReadInteger(section, QLatin1String(Szerokosc), 0);
    const int height = config.ReadInteger(section, QLatin1String(Wysokosc), 0);
    const int storedLeft = config.ReadInteger(section, QLatin1String(Lewy), x());
    const int storedTop = config.ReadInteger(section, QLatin1String(Gorny), y());
    // A missing size reads as 0 and ends up here as well. A stored 900 x 720 is also rejected,
    // because 900 is below 974; the window then keeps its design size and is centred.
    if (width < DesignWidth || height < DesignHeight) {
        UI::Modal::CenterOverMainWindow(*this);
    } else if (!UI::ScreenFit::IsOnAnyScreen(QRect(storedLeft, storedTop, width, height))) {
        // Stored while another screen was attached.
        resize(width, height);
        UI::ScreenFit::CentreOnScreen(*this);
    } else {
        QRect desktop(0, 0, 1024, 768);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            desktop = screen->virtualGeometry();
        // The top left corner is kept at least 100 pixels inside the right and bottom edges of the
        // desktop. If the desktop spans 0 to 1919, a stored left of 1900 becomes 1819. The inner
        // std::max is there because std::clamp needs an upper bound that is not below the lower
        // one.
        move(std::clamp(storedLeft, desktop.left(), std::max(desktop.left(), desktop.right() - 100)),
            std::clamp(storedTop, desktop.top(), std::max(desktop.top(), desktop.bottom() - 100)));
        resize(width, height);
    }
    if (config.ReadBool(section, QLatin1String(Zmaksymalizowane), false))
        setWindowState(windowState() | Qt::WindowMaximized);
    // Both panes keep at least 150 pixels: in a window 974 wide the tree may take 150 to 824. With
    // the default 283 and a handle of 4, the host panel gets 974 - 283 - 4 = 687.
    const int treeWidth = std::clamp(config.ReadInteger(section, QLatin1String(SzerokoscDrzewa), DesignTreeWidth), 150,
        std::max(150, this->width() - 150));
    Splitter->setSizes({ treeWidth, std::max(1, this->width() - treeWidth - Splitter->handleWidth()) });
    const int selected = config.ReadInteger(section, QLatin1String(WybranaOperacja), 0);
    if (selected > 0)
        if (QTreeWidgetItem* leaf = FindLeaf(selected)) {
            // Making the leaf current raises the signal that shows its view. If the stored
            // operation is no longer in the tree, the placeholder set before remains.
            Tree->setCurrentItem(leaf);
            Tree->scrollToItem(leaf);
        }
}

void TOperationsForm::SaveWindowState()
{
    TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Configuration::OknoOperacji::Section);
    const bool maximized = windowState() & Qt::WindowMaximized;
    // Position and size are written only for a normal window. After closing it maximized, the last
    // normal geometry is still in the configuration and is restored underneath the maximized
    // state.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        config.WriteInteger(section, QLatin1String(Lewy), x());
        config.WriteInteger(section, QLatin1String(Gorny), y());
        config.WriteInteger(section, QLatin1String(Szerokosc), width());
        config.WriteInteger(section, QLatin1String(Wysokosc), height());
    }
    config.WriteBool(section, QLatin1String(Zmaksymalizowane), maximized);
    config.WriteInteger(section, QLatin1String(SzerokoscDrzewa), Splitter->sizes().value(0, LeftPanel->width()));
    // With a group or nothing selected, the operation stored earlier is left as it is.
    if (QTreeWidgetItem* item = Tree->currentItem(); item && item->childCount() == 0)
        config.WriteInteger(section, QLatin1String(WybranaOperacja), item->data(0, Qt::UserRole).toInt());
    config.Flush();
}

void TOperationsForm::done(int result)
{
    // accept() and reject() end in done(), so a running action keeps the dialog open whichever of
    // them is called; closeEvent does the same for the window frame.
    if (FBusy)
        return;
    TModalForm::done(result);
}

void TOperationsForm::closeEvent(QCloseEvent* event)
{
    if (FBusy) {
        event->ignore();
        return;
    }
    TModalForm::closeEvent(event);
}

bool TOperationsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TModalForm::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter is consumed in the search field, as it would otherwise travel on to the dialog, which
    // may react to it.
    if (watched == Search && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Escape stops playback instead of closing the dialog. The window test leaves the key to other
    // windows, such as the question ReplayOperation asks after an error.
    if (FPlaying && key->key() == Qt::Key_Escape && widget && widget->window() == this) {
        FStopRequested = true;
        UpdateRecorderButtons();
        return true;
    }
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Status

void TOperationsForm::SetStatusText(const QString& text)
{
    auto* label = StatusBar->findChild<QLabel*>(QStringLiteral("StatusText"));
    label->setText(text);
    // Drawn at once, because a running action may keep the thread away from the event loop until
    // the text is out of date.
    label->repaint();
}

QString TOperationsForm::StatusText() const
{
    return StatusBar->findChild<QLabel*>(QStringLiteral("StatusText"))->text();
}

namespace Operations::Form {

QString ShowOperationsWindow(QWidget* owner, TDeviceSession& session, int operationId, const QString& printoutFile)
{
    // The pointer destroys the form only when this function returns, so after the modal loop the
    // view can still be asked for its file. dynamic_cast gives null for a missing view and for one
    // that is no printout editor; the file is then not opened, or the result is empty.
    const std::unique_ptr<TOperationsForm> form = TOperationsForm::CreateWithSession(owner, &session);
    if (operationId > 0)
        if (auto* editor = dynamic_cast<INonFiscalEditorView*>(form->SelectOperation(operationId)))
            editor->OpenPrintoutFile(printoutFile);
    UI::Modal::Execute(*form);
    if (auto* editor = dynamic_cast<INonFiscalEditorView*>(form->CurrentView()))
        return editor->PrintoutFile();
    return QString();
}

void InstallWindowHook()
{
    // This has to run before anything opens the window through the hook.
    App::WindowHooks::OperationsWindow = &ShowOperationsWindow;
}

} // namespace Operations::Form
