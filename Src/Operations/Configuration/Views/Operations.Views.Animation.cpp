/*
 * Turns the action chosen in the combo box into printer commands and shows the answers in the
 * grid. The combo's current index drives the view: it decides which controls are enabled, whether
 * the animation's name comes from the path or from the grid, and what the two button handlers do.
 * Sending first builds the whole list of commands and then executes them one by one; reading sends
 * one request and writes its answer into the grid. The buttons lying over the current row select
 * an action and then call the same two handlers. They are not part of the grid, so they have to be
 * placed again whenever its selection, scrolling, size or enabled state changes.
 */
#include "Operations.Views.Animation.h"

#include "App.Desktop.h"
#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Frame.PathEdit.h"
#include "Img.Processing.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Graphic.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Animation.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QUrl>

namespace AnimationCommands = Protocol::Commands::Animation;
using App::ExceptionGuard::Slot;

namespace {

// The values are indexes into ActionType, so their order has to match the captions listed in the
// constructor: aReadList is 5 and "Pobierz listę animacji" is the sixth caption. An action
// inserted in one place only would make the combo run a different action from the one it shows.
enum TAction
{
    aUpload = 0,
    aUploadAndActivate = 1,
    aActivateFile = 2,
    aFileCRC = 3,
    aDeleteFile = 4,
    aReadList = 5,
    aActivateListed = 6,
    aListedCRC = 7,
    aDeleteListed = 8,
    aActiveName = 9,
    aStopShowing = 10,
    aDeleteAll = 11,
};

const QString AnimationFileKey = QStringLiteral("Plik");
constexpr int AnimationRowHeight = 26;
constexpr int MinNameWidth = 120;
// One width for each of the five columns. The first is only a starting value that FitNameColumn
// replaces; the last three are the cells the row buttons cover.
constexpr int ColumnWidths[] = { 240, 100, 90, 90, 90 };

TPathEditFrame* AddAnimationPathFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->setObjectName(QStringLiteral("FAnimationFile"));
    frame->SetMode(pemFileOpen);
    frame->SetFilter(Translate(QStringLiteral("Wszystkie pliki (*.*)|*.*")));
    frame->SetDialogTitle(Translate(QStringLiteral("Wskaż plik animacji")));
    frame->resize(TDedicatedViewBase::DesignWidth - 2 * TDedicatedViewBase::Margin, 23);
    return frame;
}

// The button starts hidden and without a position, because PlaceRowButtons decides both. Its
// parent is the view and not the grid, so cell coordinates must be translated before they are used
// for it.
QPushButton* AddRowButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->hide();
    return button;
}

bool IsOneOf(int item, std::initializer_list<int> items)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

// Members are initialised in the order the class declares them. PreviewPanel has to stay declared
// before PreviewImage and MessagePanel, which take it as their parent.
TAnimationView::TAnimationView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie animacji")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , ActionType(AddCombo(QStringLiteral("ActionType"),
          { QStringLiteral(TRANSLATABLE("Zaprogramuj animację wybraną w polu \"Plik\"")),
              QStringLiteral(TRANSLATABLE("Zaprogramuj i uaktywnij animację wybraną w polu \"Plik\"")),
              QStringLiteral(TRANSLATABLE("Uaktywnij animację wybraną w polu \"Plik\"")),
              QStringLiteral(TRANSLATABLE("Pobierz CRC animacji wybranej w polu \"Plik\"")),
              QStringLiteral(TRANSLATABLE("Usuń animację wybraną w polu \"Plik\"")),
              QStringLiteral(TRANSLATABLE("Pobierz listę animacji")),
              QStringLiteral(TRANSLATABLE("Uaktywnij animację wybraną na liście")),
              QStringLiteral(TRANSLATABLE("Pobierz CRC animacji wybranej na liście")),
              QStringLiteral(TRANSLATABLE("Usuń animację wybraną na liście")),
              QStringLiteral(TRANSLATABLE("Pobierz nazwę aktywnej animacji")),
              QStringLiteral(TRANSLATABLE("Wyłącz pokazywanie animacji")),
              QStringLiteral(TRANSLATABLE("Usuń wszystkie animacje")) },
          aUploadAndActivate))
    // Alt+P moves to the path.
    , FileLabel(AddLabel(QStringLiteral("FileLabel"), QStringLiteral(TRANSLATABLE("&Plik"))))
    , FAnimationFile(AddAnimationPathFrame(this))
    , Grid(AddGrid(QStringLiteral("Grid"), 2, 5, 90))
    , RowCRCButton(AddRowButton(this, QStringLiteral("RowCRCButton"), QStringLiteral("CRC")))
    , RowActivateButton(
          AddRowButton(this, QStringLiteral("RowActivateButton"), QStringLiteral(TRANSLATABLE("Uaktywnij"))))
    , RowDeleteButton(AddRowButton(this, QStringLiteral("RowDeleteButton"), QStringLiteral(TRANSLATABLE("Usuń"))))
    , PreviewPanel(new QFrame(this))
    , PreviewImage(new QLabel(PreviewPanel))
    , MessagePanel(new QLabel(PreviewPanel))
    , LinkLabel(new TLinkLabel(
          QStringLiteral(TRANSLATABLE("<a>Pobierz Lumeta Studio - aplikację do programowania grafik i animacji</a>")),
          this))
    , ProgressBar(new QProgressBar(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 420);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int column = 0; column < 5; ++column)
        Grid->setColumnWidth(column, ColumnWidths[column]);
    Grid->verticalHeader()->setDefaultSectionSize(AnimationRowHeight);
    for (int row = 0; row < Grid->RowCount(); ++row)
        Grid->setRowHeight(row, AnimationRowHeight);
    Grid->SetCells(0, 0, QStringLiteral(TRANSLATABLE("Animacja")));
    Grid->SetCells(1, 0, QStringLiteral("CRC"));
    // The columns the row buttons lie over, under one caption.
    Grid->setSpan(0, 2, 1, 3);
    Grid->SetCells(2, 0, QStringLiteral(TRANSLATABLE("Akcje")));
    SelectFirstRow();
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setFrameShape(QFrame::StyledPanel);
    PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
    PreviewImage->setAlignment(Qt::AlignCenter);
    MessagePanel->setObjectName(QStringLiteral("MessagePanel"));
    MessagePanel->setAlignment(Qt::AlignCenter);
    // The message label is created after the picture and so lies above it; the filled background
    // keeps the picture from showing through the text.
    MessagePanel->setAutoFillBackground(true);
    MessagePanel->hide();
    LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
    LinkLabel->setVisible(!Operations::Views::Graphic::DesignToolUrl().isEmpty());
    FileLabel->setBuddy(FAnimationFile);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0 to 1 at value 0 draws an empty bar. A range of 0 to 0 would make Qt show a
    // moving busy indicator.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);

    // The activated signal comes only from the user's choice, not from setCurrentIndex. Code that
    // changes the index therefore has to call ActionTypeChange itself, as RunRowAction and
    // ButtonSendClick do.
    connect(ActionType, &QComboBox::activated, this, Slot([this] { ActionTypeChange(); }));
    connect(FAnimationFile, &TPathEditFrame::OnPathChange, this, Slot([this] { AnimationFileChanged(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(RowCRCButton, &QPushButton::clicked, this, Slot([this] { RunRowAction(aListedCRC, false); }));
    connect(RowActivateButton, &QPushButton::clicked, this, Slot([this] { RunRowAction(aActivateListed, true); }));
    connect(RowDeleteButton, &QPushButton::clicked, this, Slot([this] { RunRowAction(aDeleteListed, true); }));
    // Placed once the selection has settled.
    connect(Grid, &QTableWidget::currentCellChanged, this,
        [this] { QMetaObject::invokeMethod(this, Slot([this] { PlaceRowButtons(); }), Qt::QueuedConnection); });
    // Scrolling moves the cells but not the buttons, which are children of the view, so each
    // scroll bar has to trigger a new placement.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, Slot([this] { PlaceRowButtons(); }));
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, Slot([this] { PlaceRowButtons(); }));
    // The name column fills what the others leave once the grid has its
    // own size, which comes after the view's when the view is first shown.
    OnResized(Grid->viewport(), [this] {
        FitNameColumn();
        PlaceRowButtons();
    });
    connect(LinkLabel, &TLinkLabel::Clicked, this, Slot([] {
        const QString address = Operations::Views::Graphic::DesignToolUrl();
        if (!address.isEmpty())
            App::Desktop::OpenUrl(QUrl(address));
    }));
    // FActionsEnabled is still false here, so both main buttons start disabled and stay so until
    // SetActionsEnabled(true).
    UpdateEnabling();
}

// Derives the enabled state of the controls from the action, the path and FActionsEnabled. Each
// action belongs to either the send button or the read button, so the two are never enabled
// together. It has to run after any change to one of those three inputs.
void TAnimationView::UpdateEnabling()
{
    const int item = ActionType->currentIndex();
    const bool hasPath = !FAnimationFile->Path().isEmpty();
    ButtonSend->setEnabled(FActionsEnabled
        && ((IsOneOf(item, { aUpload, aUploadAndActivate, aActivateFile, aDeleteFile }) && hasPath)
            || IsOneOf(item, { aActivateListed, aDeleteListed, aStopShowing, aDeleteAll })));
    ButtonRead->setEnabled(
        FActionsEnabled && ((item == aFileCRC && hasPath) || IsOneOf(item, { aReadList, aListedCRC, aActiveName })));
    ProgressBar->setEnabled(IsOneOf(item, { aUpload, aUploadAndActivate }));
    const bool fileUsed = IsOneOf(item, { aUpload, aUploadAndActivate, aActivateFile, aFileCRC, aDeleteFile });
    FileLabel->setEnabled(fileUsed);
    FAnimationFile->setEnabled(fileUsed);
    // The file's CRC is among these actions because its answer is shown in the grid. For an action
    // outside the set, such as an upload, the grid is disabled and PlaceRowButtons then hides the
    // row buttons.
    Grid->setEnabled(IsOneOf(item, { aFileCRC, aReadList, aActivateListed, aListedCRC, aDeleteListed, aActiveName }));
    PlaceRowButtons();
}

void TAnimationView::ActionTypeChange()
{
    UpdateEnabling();
}

// The flag is stored first because UpdateEnabling reads it. The row buttons are set separately,
// since UpdateEnabling only shows or hides them.
void TAnimationView::SetActionsEnabled(bool enabled)
{
    FActionsEnabled = enabled;
    UpdateEnabling();
    for (QPushButton* button : { RowCRCButton, RowActivateButton, RowDeleteButton })
        button->setEnabled(enabled);
}

void TAnimationView::AfterLoadState()
{
    UpdateEnabling();
}

void TAnimationView::SaveState()
{
    TDedicatedViewBase::SaveState();
    StateStore().WriteString(StateSection(), AnimationFileKey, FAnimationFile->Path());
}

void TAnimationView::LoadState()
{
    TDedicatedViewBase::LoadState();
    FAnimationFile->SetPath(StateStore().ReadString(StateSection(), AnimationFileKey, QString()));
    UpdateEnabling();
}

// The source depends on the action currently selected, so ActionType must be set before the call.
// A path ending in "anim/logo.gif" gives "logo.gif", and an empty path gives an empty name.
QString TAnimationView::AnimationName() const
{
    const int item = ActionType->currentIndex();
    if (IsOneOf(item, { aActivateListed, aListedCRC, aDeleteListed }))
        return Grid->Cells(0, Grid->currentRow());
    return QFileInfo(FAnimationFile->Path()).fileName();
}

void TAnimationView::AnimationFileChanged()
{
    UpdateEnabling();
    // Cleared before loading, so that a path that is empty, incomplete or not a readable picture
    // leaves the preview blank and not showing the previous file.
    PreviewImage->clear();
    const QString path = FAnimationFile->Path();
    QImage picture;
    if (!path.isEmpty() && QFileInfo(path).isFile() && Img::Processing::LoadPicture(picture, path))
        PreviewImage->setPixmap(
            QPixmap::fromImage(picture).scaled(PreviewImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Takes the untranslated text and translates it here, so callers only mark it as translatable.
void TAnimationView::ShowMessage(const QString& text)
{
    MessagePanel->setText(Translate(text));
    MessagePanel->setGeometry(PreviewPanel->rect());
    MessagePanel->show();
    // The callers go straight on with file or printer work, so the label is painted at once
    // instead of waiting for the event loop.
    MessagePanel->repaint();
}

// Works in three stages: it checks the name and the file, builds the complete command list, then
// executes it. A failed check returns before any command has been sent.
void TAnimationView::ButtonSendClick()
{
    const int item = ActionType->currentIndex();
    const QString name = AnimationName();
    // Stopping the show and deleting everything carry no name, so they skip this check.
    if (IsOneOf(item, { aUpload, aUploadAndActivate, aActivateFile, aDeleteFile, aActivateListed, aDeleteListed })
        && !AnimationCommands::IsValidName(name)) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nazwa animacji zawiera znak sterujący. Zmień nazwę pliku.")));
        return;
    }
    const int codePage = Device().OutputCodePage();
    QList<QByteArray> commands;
    // The panel goes whatever happens, a printer's refusal included.
    const auto hideMessage = qScopeGuard([this] { MessagePanel->hide(); });
    switch (item) {
    case aUpload:
    case aUploadAndActivate: {
        // The file is checked again on the click, because it may have been moved or deleted since
        // the path was entered.
        const QFileInfo info(FAnimationFile->Path());
        if (FAnimationFile->Path().isEmpty() || !info.isFile()) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Najpierw wskaż istniejący plik animacji.")));
            return;
        }
        // The size is checked before reading, so an oversized file is never loaded into memory. A
        // file of exactly 32 MiB (33,554,432 bytes) is still accepted.
        if (info.size() > Operations::Views::Animation::MaxFileSize) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Plik animacji jest większy niż 32 MiB.")));
            return;
        }
        ShowMessage(QStringLiteral(TRANSLATABLE("Przygotowywanie danych...")));
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nie udało się odczytać pliku animacji.")));
            return;
        }
        const QByteArray data = file.readAll();
        // The order matters: stop showing, then the upload commands, then the optional activation,
        // which refers by name to the file the upload has stored. If the upload takes ten
        // commands, uploading with activation sends twelve.
        commands << AnimationCommands::BuildStopShowingCommand();
        commands << AnimationCommands::BuildUploadCommands(data, name, codePage);
        if (item == aUploadAndActivate)
            commands << AnimationCommands::BuildActivateCommand(name, codePage);
        ShowMessage(QStringLiteral(TRANSLATABLE("Wysyłanie danych...")));
        break;
    }
    case aActivateFile:
    case aActivateListed:
        commands << AnimationCommands::BuildActivateCommand(name, codePage);
        break;
    case aDeleteFile:
    case aDeleteListed:
        commands << AnimationCommands::BuildStopShowingCommand()
                 << AnimationCommands::BuildDeleteCommand(name, codePage);
        break;
    case aStopShowing:
        commands << AnimationCommands::BuildStopShowingCommand();
        break;
    case aDeleteAll:
        commands << AnimationCommands::BuildDeleteAllCommand();
        break;
    // The reading actions have nothing to send and leave before the progress bar is touched.
    default:
        return;
    }
    // The bar counts commands, not bytes. The lower bound of 1 keeps an empty list from producing
    // the 0 to 0 range of a busy indicator.
    ProgressBar->setRange(0, qMax(1, int(commands.size())));
    ProgressBar->setValue(0);
    const bool sent = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        int count = 0;
        for (const QByteArray& command : commands) {
            // An exception thrown here leaves the loop: the remaining commands are not sent, and
            // the bar stays at the number completed.
            session.ExecuteChecked(command);
            ProgressBar->setValue(++count);
            ProgressBar->repaint();
        }
    });
    // After a deletion the list is read again, so that the removed animation disappears from the
    // grid. The action has to change first, because ButtonReadClick chooses its request by the
    // current index; the combo then stays on reading the list.
    if (sent && item == aDeleteListed) {
        MessagePanel->hide();
        ActionType->setCurrentIndex(aReadList);
        ActionTypeChange();
        ButtonReadClick();
    }
}

// Replaces whatever the grid held with the caption row and one animation. The CRC cell is emptied
// so that an earlier value does not stand beside the new name.
void TAnimationView::ShowSingleRow(const QString& name)
{
    Grid->SetRowCount(2);
    Grid->setRowHeight(1, AnimationRowHeight);
    Grid->SetCells(0, 1, name);
    Grid->SetCells(1, 1, QString());
    SelectFirstRow();
}

// Row 0 holds the captions, so row 1 is the first that can name an animation. It also has to be
// current for AnimationName and PlaceRowButtons to use it.
void TAnimationView::SelectFirstRow()
{
    // A row without an animation is current but not shown selected: a
    // selected empty row is a bar of the highlight's colour, dark while the
    // grid is disabled.
    Grid->setCurrentCell(1, 0,
        Grid->Cells(0, 1).isEmpty() ? QItemSelectionModel::Clear
                                    : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Sends one request for the current action and stores the answer in the grid. Only the two CRC
// actions need a name; the list and the active name are read without one.
void TAnimationView::ButtonReadClick()
{
    const int item = ActionType->currentIndex();
    const QString name = AnimationName();
    if (IsOneOf(item, { aFileCRC, aListedCRC }) && !AnimationCommands::IsValidName(name)) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nazwa animacji zawiera znak sterujący. Zmień nazwę pliku.")));
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        const int outCodePage = session.OutputCodePage();
        const int inCodePage = session.InputCodePage();
        switch (item) {
        case aFileCRC:
        case aListedCRC: {
            // A file chosen by path may have no row in the grid, so one is made and becomes
            // current. For a listed animation the list is kept and the current row is filled in.
            if (item == aFileCRC)
                ShowSingleRow(name);
            // The row is noted before the exchange, so that the answer lands beside the animation
            // it was requested for.
            const int row = Grid->currentRow();
            const QByteArray answer
                = session.SendAndReceive(AnimationCommands::BuildReadCRCRequest(name, outCodePage), true, true);
            Grid->SetCells(1, row, AnimationCommands::ParseFirstField(answer, inCodePage));
            break;
        }
        case aReadList: {
            const QByteArray answer = session.SendAndReceive(AnimationCommands::BuildReadListRequest(), true, true);
            const QStringList names = AnimationCommands::ParseAnimationList(answer, inCodePage);
            // One caption row plus at least one more: three names give four rows, and an empty
            // list gives two, the second of them blank.
            Grid->SetRowCount(1 + qMax(1, int(names.size())));
            for (int row = 1; row < Grid->RowCount(); ++row) {
                Grid->setRowHeight(row, AnimationRowHeight);
                Grid->SetCells(0, row, row - 1 < names.size() ? names[row - 1] : QString());
                // The rows may now stand for other animations, so CRCs read earlier are dropped.
                Grid->SetCells(1, row, QString());
            }
            SelectFirstRow();
            break;
        }
        case aActiveName: {
            const QByteArray answer
                = session.SendAndReceive(AnimationCommands::BuildReadActiveNameRequest(), true, true);
            ShowSingleRow(AnimationCommands::ParseFirstField(answer, inCodePage));
            break;
        }
        default:
            break;
        }
    });
    // A changed row count can show or hide the vertical scroll bar, which changes the width left
    // for the name column and with it the position of the cells under the buttons.
    FitNameColumn();
    PlaceRowButtons();
}

// Makes a row button equal to choosing the action in the combo and pressing the main button. The
// action is set first because AnimationName and the handlers depend on it, and it remains selected
// afterwards.
void TAnimationView::RunRowAction(int item, bool send)
{
    ActionType->setCurrentIndex(item);
    ActionTypeChange();
    if (send)
        ButtonSendClick();
    else
        ButtonReadClick();
}

// Gives column 0 what the other columns and the grid lines leave. With a viewport of 640 and the
// others at 100, 90, 90 and 90, that is 640 - 370 - 6 = 264. At 400 only 24 would remain, so the
// minimum of 120 applies and the grid scrolls sideways.
void TAnimationView::FitNameColumn()
{
    int width = Grid->viewport()->width();
    for (int column = 1; column < Grid->ColCount(); ++column)
        width -= Grid->columnWidth(column);
    width -= (Grid->ColCount() + 1) * (Grid->showGrid() ? 1 : 0);
    Grid->setColumnWidth(0, qMax(MinNameWidth, width));
}

// Lays the three buttons over columns 2 to 4 of the current row, in the order of the array. It may
// be called at any time, since it works everything out afresh from the grid's present state.
void TAnimationView::PlaceRowButtons()
{
    const int row = Grid->currentRow();
    QPushButton* const buttons[] = { RowCRCButton, RowActivateButton, RowDeleteButton };
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = buttons[i];
        // With no current row (-1) or the caption row (0) the rectangle is empty, and its zero
        // height hides the button below.
        const QRect cell = row >= 1 ? Grid->visualRect(Grid->model()->index(row, 2 + i)) : QRect();
        const bool inView = cell.height() > 0 && Grid->viewport()->rect().intersects(cell);
        const bool shown = IsEnabledFlag(Grid) && inView && !Grid->Cells(0, row).isEmpty();
        if (shown) {
            // The cell's rectangle is relative to the viewport, while the button is positioned in
            // the view, so both offsets are added. A grid at (8, 112), its viewport at (1, 1) and
            // a cell at (300, 26) put the button at (310, 140), including the one pixel inset.
            const QPoint origin = Grid->pos() + Grid->viewport()->pos() + cell.topLeft() + QPoint(1, 1);
            button->setGeometry(QRect(origin, cell.size()));
            button->raise();
        }
        button->setVisible(shown);
    }
}

// The upper controls and the grid have fixed positions, the buttons and the link are measured from
// the bottom, and the preview takes the space between. The buttons must be laid out first because
// the link, progress bar and preview are computed from their position.
void TAnimationView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(22, { ActionType }, { ActionLabel });
    FileLabel->move(Margin, 66);
    FAnimationFile->setGeometry(Margin, 66 + 16, qMax(0, width() - 2 * Margin), 23);
    const int buttonsTop = ButtonSend->y();
    const int linkTop = buttonsTop - 8 - LinkLabel->sizeHint().height();
    const int linkWidth = LinkLabel->sizeHint().width();
    const int linkLeft = (width() - linkWidth) / 2;
    // The link is centred unless that would leave 7 pixels or less on the left: a width of 600 and
    // a link of 400 give 100, but a width of 410 gives 5, so the margin is used.
    LinkLabel->setGeometry(linkLeft <= 7 ? Margin : linkLeft, linkTop, linkWidth, LinkLabel->sizeHint().height());
    const int progressLeft = Margin;
    // Measured to whichever button is further left, so the bar does not depend on their order.
    const int progressRight = qMin(ButtonRead->x(), ButtonSend->x()) - Margin;
    ProgressBar->setGeometry(
        progressLeft, buttonsTop + (ButtonSend->height() - 20) / 2, qMax(10, progressRight - progressLeft), 20);
    const int gridTop = 112;
    const int gridBottom = gridTop + 140;
    Grid->setGeometry(Margin, gridTop, qMax(0, width() - 2 * Margin), gridBottom - gridTop);
    // isHidden reports only an explicit hide, so it is right even before the view is shown, when
    // isVisible would still be false. Without the link the preview reaches down to 8 pixels above
    // the buttons.
    const int previewBottom = (!LinkLabel->isHidden() ? linkTop : buttonsTop) - 8;
    PreviewPanel->setGeometry(
        Margin, gridBottom + 4, qMax(0, width() - 2 * Margin), qMax(20, previewBottom - gridBottom - 4));
    PreviewImage->setGeometry(PreviewPanel->rect());
    MessagePanel->setGeometry(PreviewPanel->rect());
    // The name column comes first, because its width shifts the cells the buttons are placed over.
    FitNameColumn();
    PlaceRowButtons();
}
