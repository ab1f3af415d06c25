#include "Operations.RecordingList.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Dialogs.Theme.h"
#include "Common.Format.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "ImageStore.h"
#include "Operations.Recording.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Registry.h"
#include "Operations.Tree.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Visibility.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.ElidedLabel.h"
#include "UI.FileDialogs.h"
#include "UI.LabelFit.h"
#include "UI.ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

using namespace Configuration::OknoListyNagran;
using Common::Format;

namespace {

constexpr int SequenceColumn = 2;
constexpr int SequenceLimit = 180;

void AssignRecorderIcon(QAction* action, const char* image)
{
    if (TImageStore* store = ImageStore::Store())
        store->RecorderImages().AssignIcon(action, QLatin1String(image));
}

void AssignRecorderIcon(QPushButton* button, const char* image)
{
    if (TImageStore* store = ImageStore::Store())
        store->RecorderImages().AssignIcon(button, QLatin1String(image));
}

void CenterOn(QWidget& form, const QWidget* owner)
{
    const QWidget* window = owner ? owner->window() : nullptr;
    if (window && window->isVisible()) {
        const QRect area = window->frameGeometry();
        form.move(area.left() + (area.width() - form.width()) / 2, area.top() + (area.height() - form.height()) / 2);
    } else {
        UI::Modal::CenterOverMainWindow(form);
    }
}

QPushButton* MakeBottomButton(QWidget* parent, const char* caption, const char* image)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setFixedSize(108, 40);
    AssignRecorderIcon(button, image);
    return button;
}

// The windows' bottom bar: 52 pixels high, 6 pixels of margin.
std::pair<QWidget*, QHBoxLayout*> MakeBottomBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(52);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 6, 6, 6);
    return { bar, layout };
}

// OK and "Anuluj" at the end of a bottom bar.
std::pair<QPushButton*, QPushButton*> AddOkCancel(QWidget* bar, QHBoxLayout* layout)
{
    auto* ok = MakeBottomButton(bar, "OK", "fiscalprinterok");
    auto* cancel = MakeBottomButton(bar, TRANSLATABLE("Anuluj"), "fiscalprintercancel");
    layout->addWidget(ok);
    layout->addWidget(cancel);
    return { ok, cancel };
}

// The default recordings folder, made when missing.
QString DefaultRecordingsFolder()
{
    const QString folder = Configuration::SettingsFolder() + QStringLiteral("Operacje");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

namespace Operations::RecordingList {

void UseRecorderDialogImages()
{
    namespace Theme = Common::Dialogs::Theme;
    if (!ImageStore::Store())
        return;
    Theme::DialogImages = [](const QString& name) {
        TImageStore* store = ImageStore::Store();
        return store ? store->RecorderImages().Pixmap(name) : QPixmap();
    };
    Theme::OkImageName = QStringLiteral("fiscalprinterok");
    Theme::CancelImageName = QStringLiteral("fiscalprintercancel");
    Theme::NoImageName = QStringLiteral("fiscalprinterno");
}

bool AskRepeatCount(int& count)
{
    qint32 value = 0;
    if (!TDialog::InputBox(QString::fromUtf8(TRANSLATABLE("Odtwarzanie w pętli")),
            QString::fromUtf8(TRANSLATABLE("Liczba powtórzeń (0 = bez ograniczenia):")), value, 0, 100000))
        return false;
    count = value;
    return true;
}

QString SequenceText(const TRecordedOperation& op)
{
    QStringList parts;
    for (const TDeviceCommand& command : op.Commands)
        parts << Protocol::SequenceCodec::EncodeSequence(command.Data);
    const QString text = parts.join(QLatin1Char(' '));
    if (text.size() <= SequenceLimit)
        return text;
    return text.left(SequenceLimit)
        + Format(Translate(" … (komend: %d, znaków: %d)"), int(op.Commands.size()), int(text.size()));
}

QString WireSequenceText(const TRecordedOperation& op)
{
    return Protocol::SequenceCodec::EncodeSequence(Operations::Recording::LegacyExport::WireSequence(op));
}

} // namespace Operations::RecordingList

// ---------------------------------------------------------------------------
// Operation picker

TOperationPickerForm::TOperationPickerForm(QWidget* owner)
    : TModalForm(owner)
{
    setWindowTitle(QString::fromUtf8(TRANSLATABLE("Wybór operacji do wstawienia")));
    setSizeGripEnabled(true);
    resize(480, 560);
    setMinimumSize(360, 320);
    if (owner && owner->window())
        setFont(owner->window()->font());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setFixedHeight(34);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 4, 6, 4);
    topLayout->addWidget(new QLabel(QString::fromUtf8(TRANSLATABLE("Szukaj:")), top));
    FSearch = new QLineEdit(top);
    topLayout->addWidget(FSearch, 1);
    auto* clear = new QPushButton(QStringLiteral("×"), top);
    clear->setFixedSize(25, 25);
    topLayout->addWidget(clear);
    layout->addWidget(top);

    FTree = new QTreeWidget(this);
    FTree->setHeaderHidden(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(FTree, 1);

    const auto [bottom, bottomLayout] = MakeBottomBar(this);
    bottomLayout->addStretch(1);
    QPushButton* cancel = nullptr;
    std::tie(FBtnOk, cancel) = AddOkCancel(bottom, bottomLayout);
    layout->addWidget(bottom);
    FBtnOk->setDefault(true);
    SetButtonResult(cancel, UI::Modal::mrCancel, false, true);

    using App::ExceptionGuard::Slot;
    connect(FSearch, &QLineEdit::textChanged, this, Slot([this](const QString& text) { Fill(text); }));
    connect(clear, &QPushButton::clicked, this, Slot([this] {
        FSearch->clear();
        if (FSearch->isEnabled())
            FSearch->setFocus();
    }));
    connect(FTree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current) { FBtnOk->setEnabled(current && current->childCount() == 0); });
    connect(FBtnOk, &QPushButton::clicked, this, Slot([this] { Accept(); }));
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, Slot([this] { Accept(); }));

    Fill(QString());
    CenterOn(*this, owner);
    Translation::UI::TranslateComponent(this);
}

void TOperationPickerForm::Fill(const QString& filter)
{
    const QString f = filter.trimmed().toLower();
    FTree->clear();
    TOperationTreeBuilder builder(FTree);
    for (const TOperationInfo& row : Operations::Registry::OperationCatalogue) {
        const QString group = QString::fromUtf8(row.Group);
        const QString name = QString::fromUtf8(row.Name);
        if (!Operations::Views::Factory::HasOperationView(row.Id) || !Operations::Visibility::IsOperationVisible(row.Id)
            || !Operations::Visibility::IsGroupVisible(group))
            continue;
        if (!f.isEmpty() && !name.toLower().contains(f) && !group.toLower().contains(f))
            continue;
        builder.Add(group, Translate(name), row.Id);
    }
    if (!f.isEmpty())
        FTree->expandAll();
    FBtnOk->setEnabled(false);
}

void TOperationPickerForm::Accept()
{
    QTreeWidgetItem* item = FTree->currentItem();
    if (!item || item->childCount() > 0)
        return;
    FResultId = item->data(0, Qt::UserRole).toInt();
    FResultTitle = Operations::Views::Factory::OperationTitle(FResultId);
    done(UI::Modal::mrOk);
}

bool TOperationPickerForm::Pick(QWidget* owner, int& id, QString& title)
{
    TOperationPickerForm form(owner);
    if (UI::Modal::Execute(form) != UI::Modal::mrOk) {
        title.clear();
        return false;
    }
    id = form.ResultId();
    title = form.ResultTitle();
    return true;
}

// ---------------------------------------------------------------------------
// Operation editor

TRecordingEditForm::TRecordingEditForm(
    QWidget* owner, TRecordedOperation* rec, TDeviceSession* session, int viewWidth, int viewHeight)
    : TModalForm(owner)
    , FRec(rec)
    , FSession(session)
{
    setWindowTitle(Translate("Edycja operacji: ") + (rec ? rec->Title : QString()));
    setSizeGripEnabled(true);
    if (owner && owner->window())
        setFont(owner->window()->font());
    const int width = viewWidth > 299 ? viewWidth : 671;
    const int height = viewHeight < 300 ? 608 : viewHeight + 52;
    resize(width, height);
    setMinimumSize(width, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* client = new QWidget(this);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client, 1);

    const auto [bottom, bottomLayout] = MakeBottomBar(this);
    bottomLayout->addStretch(1);
    std::tie(FBtnOk, FBtnCancel) = AddOkCancel(bottom, bottomLayout);
    layout->addWidget(bottom);
    SetButtonResult(FBtnCancel, UI::Modal::mrCancel, false, true);
    connect(FBtnOk, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { OkClick(); }));

    if (rec) {
        FView = Operations::Views::Factory::CreateOperationView(rec->Id, this, session);
        if (FView) {
            FView->setParent(client);
            clientLayout->addWidget(FView);
            FView->ApplySnapshot(rec->State);
        }
    }
    CenterOn(*this, owner);
    Translation::UI::TranslateComponent(this);
    UI::LabelFit::FitLabels(this);
}

void TRecordingEditForm::OkClick()
{
    if (!FView || !FSession) {
        done(UI::Modal::mrCancel);
        return;
    }
    QPushButton* primary = FView->PrimaryButton();
    if (!primary) {
        TDialog::ShowInfo(QString::fromUtf8(
            TRANSLATABLE("Ta operacja nie wysyła ani nie odczytuje żadnej komendy — nie można jej nagrać.")));
        done(UI::Modal::mrCancel);
        return;
    }
    QString reason;
    if (!FView->Recordable(reason)) {
        TDialog::ShowInfo(reason);
        done(UI::Modal::mrCancel);
        return;
    }

    // The view's button runs its action through the exception guard; take
    // what it raises here instead of letting the handler show it.
    std::exception_ptr error;
    const App::ExceptionGuard::THandler previous
        = App::ExceptionGuard::InstallHandler([&error](std::exception_ptr raised) {
              if (!error)
                  error = raised;
          });
    FSession->BeginCapture(true);
    try {
        primary->click();
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    const QList<TDeviceCommand> captured = FSession->EndCapture();
    const bool usedRead = FSession->CaptureUsedRead();
    App::ExceptionGuard::InstallHandler(previous);

    if (error && captured.isEmpty())
        std::rethrow_exception(error);
    if (error) {
        // The action stopped part way: what it captured is not the whole
        // operation, so nothing is kept.
        TDialog::ShowWarning(Translate("Operacja nie została zbudowana w całości i nie została zapisana:") + "\r\n"
            + App::ExceptionGuard::Describe(error).Message);
        return;
    }
    if (captured.isEmpty()) {
        TDialog::ShowWarning(
            QString::fromUtf8(TRANSLATABLE("Nie udało się zbudować komendy — sprawdź pola formatki.")));
        return;
    }
    FRec->Commands = captured;
    FRec->UsedRead = usedRead;
    QStringList snapshot;
    FView->CaptureSnapshot(snapshot);
    FRec->State = snapshot;
    done(UI::Modal::mrOk);
}

// ---------------------------------------------------------------------------
// Recording list window

TRecordingListForm::TRecordingListForm(QWidget* owner, IRecordingHost* host, TRecordedOperations* recordings)
    : TModalForm(owner)
    , FHost(host)
    , FRecordings(recordings)
{
    Operations::RecordingList::UseRecorderDialogImages();
    setWindowTitle(QString::fromUtf8(TRANSLATABLE("Zarejestrowane operacje")));
    setSizeGripEnabled(true);
    resize(620, 400);
    setMinimumSize(460, 280);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FToolbar = new QToolBar(this);
    FToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (TImageStore* store = ImageStore::Store())
        FToolbar->setIconSize(store->RecorderImages().Size());
    layout->addWidget(FToolbar);

    FList = new QTreeWidget(this);
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    FList->setColumnCount(5);
    FList->setHeaderLabels({ QString::fromUtf8(TRANSLATABLE("Lp")), QString::fromUtf8(TRANSLATABLE("Operacja")),
        QString::fromUtf8(TRANSLATABLE("Sekwencja")), QString::fromUtf8(TRANSLATABLE("Typ")),
        QString::fromUtf8(TRANSLATABLE("Opóźnienie [ms]")) });
    for (const auto& [column, width] : { std::pair { 0, 40 }, { 1, 180 }, { 2, 260 }, { 3, 70 }, { 4, 110 } })
        FList->setColumnWidth(column, width);
    FList->header()->setStretchLastSection(false);
    FList->installEventFilter(this);
    layout->addWidget(FList, 1);

    const auto [bottom, bottomLayout] = MakeBottomBar(this);
    auto* progressColumn = new QVBoxLayout;
    FPlayProgress = new QProgressBar(bottom);
    FPlayProgress->setMinimum(0);
    FPlayProgress->setTextVisible(false);
    FPlayProgress->hide();
    FPlayStatus = new TElidedLabel(bottom);
    progressColumn->addWidget(FPlayProgress);
    progressColumn->addWidget(FPlayStatus);
    bottomLayout->addLayout(progressColumn, 1);
    std::tie(FBtnOk, FBtnCancel) = AddOkCancel(bottom, bottomLayout);
    layout->addWidget(bottom);
    SetButtonResult(FBtnOk, UI::Modal::mrOk, true, false);
    SetButtonResult(FBtnCancel, UI::Modal::mrCancel, false, true);

    APlay = MakeAction(TRANSLATABLE("Odtwarzaj"), TRANSLATABLE("Odtwórz operacje z listy"), "fiscalprinterplay",
        [this] { DoPlay(1); });
    APlayLoop = MakeAction(TRANSLATABLE("Odtwarzaj w pętli"), TRANSLATABLE("Odtwarzaj operacje z listy w pętli"),
        "fiscalprinterplayloop", [this] {
            int count = 0;
            if (Operations::RecordingList::AskRepeatCount(count))
                DoPlay(count);
        });
    AStop = MakeAction(TRANSLATABLE("Zatrzymaj"), TRANSLATABLE("Zatrzymaj odtwarzanie"), "fiscalprinterstop", [this] {
        if (FHost)
            FHost->StopPlayback();
    });
    AClear = MakeAction(TRANSLATABLE("Usuń wszystkie operacje"), TRANSLATABLE("Usuń wszystkie zarejestrowane operacje"),
        "fiscalprinternew", [this] { ClearClick(); });
    ALoad = MakeAction(TRANSLATABLE("Wczytaj operacje z pliku"), TRANSLATABLE("Wczytaj listę operacji z pliku (.opr)"),
        "fiscalprinteropen", [this] { LoadClick(); });
    ASave = MakeAction(TRANSLATABLE("Zapisz operacje do pliku"), TRANSLATABLE("Zapisz listę operacji do pliku (.opr)"),
        "fiscalprintersave", [this] { SaveClick(); });
    AImport = MakeAction(TRANSLATABLE("Importuj operacje (.opr)…"), TRANSLATABLE("Dołącz operacje z wielu plików .opr"),
        "fiscalprinterimport", [this] { ImportClick(); });
    AInsertBefore = MakeAction(TRANSLATABLE("Wstaw przed"), TRANSLATABLE("Wstaw operację przed zaznaczoną"),
        "fiscalprinterinsertbefore", [this] {
            const int selected = SelectedIndex();
            InsertAt(selected < 0 ? FRecordings->Count() : selected);
        });
    AInsertAfter = MakeAction(
        TRANSLATABLE("Wstaw po"), TRANSLATABLE("Wstaw operację po zaznaczonej"), "fiscalprinterinsertafter", [this] {
            const int selected = SelectedIndex();
            InsertAt(selected < 0 ? FRecordings->Count() : selected + 1);
        });
    ADuplicate = MakeAction(TRANSLATABLE("Duplikuj"), TRANSLATABLE("Wstaw kopię zaznaczonej operacji zaraz po niej"),
        "fiscalprinterclone", [this] { DuplicateClick(); });
    AModify = MakeAction(TRANSLATABLE("Modyfikuj…"), TRANSLATABLE("Modyfikuj (edycja w oknie modalnym)"),
        "fiscalprintermodify", [this] { ModifyClick(); });
    ACopy = MakeAction(TRANSLATABLE("Kopiuj sekwencję"),
        TRANSLATABLE("Kopiuj do schowka sekwencję wysyłaną do urządzenia (z ramką i sumą kontrolną)"),
        "fiscalprintercopy", [this] { CopySequenceClick(); });
    ACopy->setShortcut(QKeySequence::Copy);
    ACopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ACopy);
    ARemove = MakeAction(
        TRANSLATABLE("Usuń"), TRANSLATABLE("Usuń zaznaczone"), "fiscalprinterremove", [this] { RemoveClick(); });
    AMoveUp = MakeAction(TRANSLATABLE("Przesuń w górę"), TRANSLATABLE("Przesuń w górę"), "fiscalprintermoveup",
        [this] { MoveClick(-1); });
    AMoveDown = MakeAction(TRANSLATABLE("Przesuń w dół"), TRANSLATABLE("Przesuń w dół"), "fiscalprintermovedown",
        [this] { MoveClick(1); });
    ASetDelays = MakeAction(TRANSLATABLE("Ustaw opóźnienia [ms]…"),
        TRANSLATABLE("Ustaw opóźnienia [ms] (zaznaczone lub wszystkie)"), "fiscalprintersetdelays",
        [this] { SetDelaysClick(); });
    ASelectAll = MakeAction(
        TRANSLATABLE("Zaznacz wszystko"), TRANSLATABLE("Zaznacz wszystko"), "fiscalprinterselectall", [this] {
            FList->selectAll();
            FList->setFocus();
        });
    ASelectNone = MakeAction(TRANSLATABLE("Odznacz wszystko"), TRANSLATABLE("Odznacz wszystko"),
        "fiscalprinterselectnone", [this] { FList->clearSelection(); });

    const QList<QList<QAction*>> toolGroups = {
        { APlay, APlayLoop, AStop },
        { AClear, ALoad, ASave, AImport },
        { ASelectAll, ASelectNone },
        { ASetDelays },
        { AMoveUp, AMoveDown },
        { ARemove, AModify },
        { ADuplicate, AInsertBefore, AInsertAfter },
    };
    for (int i = 0; i < toolGroups.size(); ++i) {
        if (i > 0)
            FToolbar->addSeparator();
        FToolbar->addActions(toolGroups[i]);
    }

    FPopup = new QMenu(this);
    const QList<QList<QAction*>> menuGroups = {
        { APlay, APlayLoop, AStop },
        { AClear, ALoad, ASave, AImport },
        { AInsertBefore, AInsertAfter, ADuplicate },
        { AModify, ACopy, ARemove },
        { AMoveUp, AMoveDown },
        { ASetDelays },
        { ASelectAll, ASelectNone },
    };
    for (int i = 0; i < menuGroups.size(); ++i) {
        if (i > 0)
            FPopup->addSeparator();
        FPopup->addActions(menuGroups[i]);
    }
    connect(FList, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { FPopup->popup(FList->viewport()->mapToGlobal(pos)); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, App::ExceptionGuard::Slot([this] { ModifyClick(); }));

    RefreshList();
    RestorePlacement();
    Translation::UI::TranslateComponent(this);
    UI::LabelFit::FitLabels(this);
}

QAction* TRecordingListForm::MakeAction(
    const char* caption, const char* hint, const char* image, std::function<void()> handler)
{
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    AssignRecorderIcon(action, image);
    connect(action, &QAction::triggered, this, App::ExceptionGuard::Slot(std::move(handler)));
    FActions.append(action);
    return action;
}

void TRecordingListForm::RefreshList()
{
    FList->clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < FRecordings->Count(); ++i) {
        const TRecordedOperation& op = *FRecordings->Item(i);
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::number(i + 1));
        item->setText(1, op.Title);
        item->setText(2, Operations::RecordingList::SequenceText(op));
        item->setText(3, op.UsedRead ? Translate("odczyt") : Translate("wysyłka"));
        item->setText(4, QString::number(op.Interval));
        items.append(item);
    }
    FList->addTopLevelItems(items);
    FitColumns();
    UpdateActions();
}

void TRecordingListForm::UpdateActions()
{
    for (QAction* action : FActions)
        action->setEnabled(!FPlaying);
    APlay->setEnabled(!FPlaying && FHost && !FRecordings->IsEmpty());
    APlayLoop->setEnabled(APlay->isEnabled());
    AStop->setEnabled(FPlaying);
    FBtnOk->setEnabled(!FPlaying);
    FBtnCancel->setEnabled(!FPlaying);
}

void TRecordingListForm::FitColumns()
{
    if (FList->columnCount() != 5)
        return;
    int others = 0;
    for (int column = 0; column < 5; ++column)
        if (column != SequenceColumn)
            others += FList->columnWidth(column);
    // The client width of the list, read from the list itself: its viewport
    // is resized only after the list.
    int clientWidth = FList->contentsRect().width();
    if (FList->verticalScrollBar()->isVisible())
        clientWidth -= FList->verticalScrollBar()->width();
    FList->setColumnWidth(SequenceColumn, std::max(120, clientWidth - others - 4));
}

bool TRecordingListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FList && event->type() == QEvent::Resize)
        FitColumns();
    return TModalForm::eventFilter(watched, event);
}

int TRecordingListForm::SelectedIndex() const
{
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> TRecordingListForm::SelectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < FList->topLevelItemCount(); ++i)
        if (FList->topLevelItem(i)->isSelected())
            rows.append(i);
    return rows;
}

void TRecordingListForm::SelectRow(int row)
{
    FList->clearSelection();
    if (QTreeWidgetItem* item = FList->topLevelItem(row)) {
        item->setSelected(true);
        FList->setCurrentItem(item);
        FList->scrollToItem(item);
    }
}

void TRecordingListForm::InsertAt(int position)
{
    if (!FHost)
        return;
    int id = 0;
    QString title;
    if (!TOperationPickerForm::Pick(this, id, title))
        return;
    if (position < 0 || position > FRecordings->Count())
        position = FRecordings->Count();
    auto op = std::make_unique<TRecordedOperation>();
    op->Id = id;
    op->Title = title;
    if (!FHost->EditRecording(op.get()))
        return;
    FRecordings->Insert(position, std::move(op));
    RefreshList();
    SelectRow(position);
}

void TRecordingListForm::DuplicateClick()
{
    const int selected = SelectedIndex();
    if (selected < 0)
        return;
    FRecordings->Insert(selected + 1, FRecordings->Item(selected)->Clone());
    RefreshList();
    SelectRow(selected + 1);
}

void TRecordingListForm::ModifyClick()
{
    const int selected = SelectedIndex();
    if (FPlaying || selected < 0 || !FHost)
        return;
    FHost->EditRecording(FRecordings->Item(selected));
    RefreshList();
    SelectRow(selected);
}

void TRecordingListForm::CopySequenceClick()
{
    QStringList lines;
    for (const int row : SelectedRows())
        lines << Operations::RecordingList::WireSequenceText(*FRecordings->Item(row));
    const QString text = lines.join(QStringLiteral("\r\n"));
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TRecordingListForm::RemoveClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    if (!TDialog::Confirmed(Format(Translate("Usunąć zaznaczone operacje (%d)?"), int(rows.size())), true))
        return;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        FRecordings->Delete(*it);
    RefreshList();
}

void TRecordingListForm::ClearClick()
{
    if (FRecordings->IsEmpty())
        return;
    if (!TDialog::Confirmed(QString::fromUtf8(TRANSLATABLE("Usunąć wszystkie zarejestrowane operacje?")), true))
        return;
    FRecordings->Clear();
    RefreshList();
}

void TRecordingListForm::MoveClick(int step)
{
    const int selected = SelectedIndex();
    const int target = selected + step;
    if (selected < 0 || target < 0 || target >= FRecordings->Count())
        return;
    FRecordings->Move(selected, target);
    RefreshList();
    SelectRow(target);
}

void TRecordingListForm::SetDelaysClick()
{
    if (FRecordings->IsEmpty())
        return;
    QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        if (!TDialog::Confirmed(
                QString::fromUtf8(TRANSLATABLE("Brak zaznaczenia — ustawić opóźnienie dla wszystkich operacji?")),
                true))
            return;
        for (int i = 0; i < FRecordings->Count(); ++i)
            rows.append(i);
    }
    qint32 delay = 1000;
    if (!TDialog::InputBox(QString::fromUtf8(TRANSLATABLE("Opóźnienie przed wykonaniem")),
            QString::fromUtf8(TRANSLATABLE("Opóźnienie [ms]:")), delay, 0, 600000))
        return;
    for (const int row : rows)
        FRecordings->Item(row)->Interval = delay;
    RefreshList();
}

QString TRecordingListForm::StartFolder() const
{
    const TConfiguration& config = Configuration::Config();
    QString folder = config.ReadString(
        QLatin1String(Configuration::OknoListyNagran::Section), QLatin1String(FolderOperacji), QString());
    if (folder.isEmpty())
        folder = config.ReadString(
            QLatin1String(Configuration::OknoListyNagran::Section), QLatin1String(FolderImportuOpr), QString());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = DefaultRecordingsFolder();
    return folder;
}

void TRecordingListForm::RememberFolder(const QString& fileName)
{
    Configuration::Config().WriteString(QLatin1String(Configuration::OknoListyNagran::Section),
        QLatin1String(FolderOperacji), QFileInfo(fileName).absolutePath());
}

void TRecordingListForm::LoadClick()
{
    if (!FRecordings->IsEmpty()
        && !TDialog::Confirmed(
            QString::fromUtf8(TRANSLATABLE("Wczytanie pliku zastąpi bieżącą listę operacji. Kontynuować?")), true))
        return;
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(
            Translate("Lista operacji (*.opr)|*.opr|Dawny format Pelmar 3 (*.wop)|*.wop|Wszystkie pliki (*.*)|*.*"),
            fileName, QStringLiteral("opr"), StartFolder(), QString()))
        return;
    RememberFolder(fileName);
    // Read into a list of its own: a damaged file leaves the current list
    // as it was.
    TRecordedOperations loaded;
    try {
        if (Operations::Recording::LegacyImport::IsOprFile(fileName))
            Operations::Recording::LegacyImport::ReadOprFile(fileName, loaded, ImportedControlsHandler());
        else
            loaded.LoadFromFile(fileName);
    } catch (...) {
        RefreshList();
        throw;
    }
    FRecordings->Assign(loaded);
    RefreshList();
}

void TRecordingListForm::SaveClick()
{
    if (FRecordings->IsEmpty()) {
        TDialog::ShowInfo(QString::fromUtf8(TRANSLATABLE("Lista jest pusta — brak operacji do zapisania.")));
        return;
    }
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(
            Translate("Lista operacji (*.opr)|*.opr|Dawny format Pelmar 3 (*.wop)|*.wop|Wszystkie pliki (*.*)|*.*"),
            fileName, QStringLiteral("opr"), StartFolder(), QString()))
        return;
    RememberFolder(fileName);
    FRecordings->SaveToFile(fileName);
}

void TRecordingListForm::ImportClick()
{
    QStringList files;
    if (!UI::FileDialogs::SelectOpenFiles(Translate("Operacje starego Pelmara (*.opr)|*.opr|Wszystkie pliki (*.*)|*.*"),
            files, QStringLiteral("opr"), StartFolder(), QString())
        || files.isEmpty())
        return;
    RememberFolder(files.first());

    bool replace = false;
    if (!FRecordings->IsEmpty()) {
        const int choice = TDialog::SelectIndex(QString::fromUtf8(TRANSLATABLE("Potwierdź")),
            QString::fromUtf8(TRANSLATABLE("Co zrobić z zaimportowanymi operacjami?")),
            { QString::fromUtf8(TRANSLATABLE("Zastąp dotychczasowe")),
                QString::fromUtf8(TRANSLATABLE("Dopisz na końcu")) },
            0, 2);
        if (choice != 0 && choice != 1)
            return;
        replace = choice == 0;
    }

    TRecordedOperations collected;
    QStringList skipped;
    for (const QString& file : files) {
        TRecordedOperations single;
        try {
            Operations::Recording::LegacyImport::ReadOprFile(file, single, ImportedControlsHandler());
        } catch (const Exception& e) {
            skipped << QFileInfo(file).fileName() + QStringLiteral(" — ") + e.Message();
            continue;
        }
        while (!single.IsEmpty())
            collected.Add(single.Extract(0));
    }

    QString skippedLines;
    for (const QString& line : skipped)
        skippedLines += line + QStringLiteral("\r\n");
    if (!collected.IsEmpty()) {
        if (replace)
            FRecordings->Clear();
        for (const auto& op : collected)
            FRecordings->Add(op->Clone());
        RefreshList();
        if (!skipped.isEmpty())
            TDialog::ShowWarning(Translate("Zaimportowano operacji: ") + QString::number(collected.Count())
                + QStringLiteral(".\r\n") + Translate("Pominięto plików (nie są nagraniami .opr): ")
                + QString::number(skipped.size()) + QStringLiteral("\r\n\r\n") + skippedLines);
        return;
    }
    if (skipped.isEmpty())
        TDialog::ShowInfo(QString::fromUtf8(TRANSLATABLE("Nie znaleziono operacji w wybranym pliku.")));
    else
        TDialog::ShowError(Translate("Nie zaimportowano żadnej operacji. Pominięto plików: ")
            + QString::number(skipped.size()) + Translate(" (nie są nagraniami .opr):") + QStringLiteral("\r\n\r\n")
            + skippedLines);
}

TLegacyControlsHandler TRecordingListForm::ImportedControlsHandler()
{
    IRecordingHost* host = FHost;
    return [host](TRecordedOperation& op, const TLegacyControls& controls) {
        if (host)
            host->PrepareImportedOperation(op, controls);
    };
}

void TRecordingListForm::DoPlay(int repeatCount)
{
    if (FPlaying || !FHost || FRecordings->IsEmpty())
        return;
    FPlaying = true;
    UpdateActions();
    const QString caption = windowTitle();
    SetPlayStatus(Translate("Odtwarzanie… (Zatrzymaj lub Esc przerywa)"));
    FPlayProgress->setMaximum(FRecordings->Count());
    FPlayProgress->setValue(0);
    FPlayProgress->show();
    auto finish = [&] {
        FPlaying = false;
        FPlayProgress->hide();
        FPlayProgress->setValue(0);
        FPlayStatus->SetWholeText(QString());
        setWindowTitle(caption);
        UpdateActions();
    };
    try {
        FHost->PlayRecordings(*FRecordings, repeatCount, [this](int index, int count, const QString& title) {
            if (FPlayProgress->maximum() != count)
                FPlayProgress->setMaximum(count);
            FPlayProgress->setValue(index);
            SetPlayStatus(Format(Translate("Odtwarzanie %d/%d: %s"), index, count, title));
            FPlayProgress->repaint();
            FPlayStatus->repaint();
            if (index > 0 && index <= FList->topLevelItemCount())
                FList->scrollToItem(FList->topLevelItem(index - 1));
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TRecordingListForm::SetPlayStatus(const QString& text)
{
    FPlayStatus->SetWholeText(text);
}

void TRecordingListForm::keyPressEvent(QKeyEvent* event)
{
    if (FPlaying && event->key() == Qt::Key_Escape) {
        if (FHost)
            FHost->StopPlayback();
        event->accept();
        return;
    }
    TModalForm::keyPressEvent(event);
}

void TRecordingListForm::closeEvent(QCloseEvent* event)
{
    if (FPlaying) {
        event->ignore();
        return;
    }
    SavePlacement();
    TModalForm::closeEvent(event);
}

void TRecordingListForm::done(int result)
{
    if (FPlaying)
        return;
    SavePlacement();
    TModalForm::done(result);
}

void TRecordingListForm::RestorePlacement()
{
    const TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Configuration::OknoListyNagran::Section);
    const int width = config.ReadInteger(section, QLatin1String(Szerokosc), 0);
    const int height = config.ReadInteger(section, QLatin1String(Wysokosc), 0);
    if (width < minimumWidth() || height < minimumHeight()) {
        CenterOn(*this, parentWidget());
        return;
    }
    const int storedLeft = config.ReadInteger(section, QLatin1String(Lewy), x());
    const int storedTop = config.ReadInteger(section, QLatin1String(Gorny), y());
    resize(width, height);
    if (!UI::ScreenFit::IsOnAnyScreen(QRect(storedLeft, storedTop, width, height))) {
        CenterOn(*this, parentWidget());
        return;
    }
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    const int left
        = std::clamp(storedLeft, desktop.left(), std::max(desktop.left(), desktop.left() + desktop.width() - 100));
    const int top
        = std::clamp(storedTop, desktop.top(), std::max(desktop.top(), desktop.top() + desktop.height() - 100));
    move(left, top);
}

void TRecordingListForm::SavePlacement()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Configuration::OknoListyNagran::Section);
    config.WriteInteger(section, QLatin1String(Lewy), x());
    config.WriteInteger(section, QLatin1String(Gorny), y());
    config.WriteInteger(section, QLatin1String(Szerokosc), width());
    config.WriteInteger(section, QLatin1String(Wysokosc), height());
    config.Flush();
}
