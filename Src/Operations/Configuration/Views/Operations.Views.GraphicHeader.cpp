/*
 * Uploads a picture file to the printer as its graphic header, or deletes the header stored there.
 * The Operation combo picks the path: OperationChange enables the file and alignment controls only
 * for saving, and ButtonSendClick branches on the same index. An upload reads the file through
 * ReadFileBytes, turns the bytes into a list of commands and executes them one by one on the
 * device session. The chosen path is kept in the view's state store, and loading it ends with
 * OperationChange so the enabled controls match the combo.
 */
#include "Operations.Views.GraphicHeader.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Exception.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.GraphicHeader.h"
#include "Translation.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

const QString HeaderFileKey = QStringLiteral("Plik");
// Must stay the position of "Zapisz" in the Operation combo, because the index is compared with it
// directly.
constexpr int SaveOperation = 0;

// A free function rather than code in the constructor body, since FBitmapFile is a const pointer
// and has to be complete in the initializer list.
TPathEditFrame* NewPathFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->setObjectName(QStringLiteral("FBitmapFile"));
    frame->SetMode(pemFileOpen);
    frame->SetFilter(Translation::Translate(
        QStringLiteral(TRANSLATABLE("Pliki graficzne (*.bmp)|*.bmp|Wszystkie pliki (*.*)|*.*"))));
    frame->SetDialogTitle(Translation::Translate(QStringLiteral(TRANSLATABLE("Wybierz plik graficzny"))));
    return frame;
}

} // namespace

namespace Operations::Views::GraphicHeader {

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            Common::Format(Translation::Translate(QStringLiteral(TRANSLATABLE("Nie można otworzyć pliku %s: %s"))),
                fileName, file.errorString()));
    if (file.size() > MaxFileSize)
        throw EFOpenError(Common::Format(Translation::Translate(QStringLiteral(TRANSLATABLE(
                                             "Plik %s jest zbyt duży na nagłówek graficzny (ponad %d bajtów)."))),
            fileName, int(MaxFileSize)));
    // Asks for one byte more than allowed, so a file that grew after the size check still shows
    // itself: the limit is 4194304 bytes, and a result of 4194305 is refused instead of being cut
    // off unnoticed.
    QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        throw EFOpenError(Common::Format(Translation::Translate(QStringLiteral(TRANSLATABLE(
                                             "Plik %s jest zbyt duży na nagłówek graficzny (ponad %d bajtów)."))),
            fileName, int(MaxFileSize)));
    return data;
}

} // namespace Operations::Views::GraphicHeader

TGraphicHeaderView::TGraphicHeaderView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Obsługa nagłówka graficznego")))
    , OperationLabel(AddLabel(QStringLiteral("OperationLabel"), QStringLiteral(TRANSLATABLE("Operacja"))))
    , Operation(AddCombo(QStringLiteral("Operation"),
          { QStringLiteral(TRANSLATABLE("Zapisz")), QStringLiteral(TRANSLATABLE("Usuń")) }, SaveOperation))
    , BitmapFileLabel(AddLabel(QStringLiteral("BitmapFileLabel"), QStringLiteral(TRANSLATABLE("Plik graficzny"))))
    , FBitmapFile(NewPathFrame(this))
    , AlignmentLabel(AddLabel(QStringLiteral("AlignmentLabel"), QStringLiteral(TRANSLATABLE("Wyrównanie"))))
    , Alignment(AddCombo(QStringLiteral("Alignment"),
          { QStringLiteral(TRANSLATABLE("Do środka")), QStringLiteral(TRANSLATABLE("Do lewej")),
              QStringLiteral(TRANSLATABLE("Do prawej")) },
          0))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    resize(DesignWidth, 200);
    Operations::Views::FitDropDownCount(Operation);
    Operations::Views::FitDropDownCount(Alignment);
    // QComboBox::activated fires only on the user's choice, not on setCurrentIndex, hence the
    // direct OperationChange calls here and after loading state.
    connect(Operation, &QComboBox::activated, this, Slot([this] { OperationChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    OperationChange();
}

void TGraphicHeaderView::SetActionsEnabled(bool enabled)
{
    TDedicatedViewBase::SetActionsEnabled(enabled);
    ButtonSend->setEnabled(enabled);
}

void TGraphicHeaderView::OperationChange()
{
    const bool save = Operation->currentIndex() == SaveOperation;
    for (QWidget* control : std::initializer_list<QWidget*> { BitmapFileLabel, FBitmapFile, AlignmentLabel, Alignment })
        control->setEnabled(save);
}

void TGraphicHeaderView::SaveState()
{
    TDedicatedViewBase::SaveState();
    StateStore().WriteString(StateSection(), HeaderFileKey, FBitmapFile->Path());
}

void TGraphicHeaderView::LoadState()
{
    TDedicatedViewBase::LoadState();
    FBitmapFile->SetPath(StateStore().ReadString(StateSection(), HeaderFileKey, QString()));
    OperationChange();
}

void TGraphicHeaderView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    OperationChange();
}

void TGraphicHeaderView::ButtonSendClick()
{
    TDeviceSession& session = Device();
    namespace Commands = Protocol::Commands::GraphicHeader;
    if (Operation->currentIndex() != SaveOperation) {
        Operations::Views::Busy::RunBusyDisabling(
            ButtonSend, [&] { session.ExecuteChecked(Commands::BuildHeaderDeleteCommand()); });
        return;
    }
    const QString path = FBitmapFile->Path();
    // isFile is false for a folder as well as for a missing path, so both end in the message
    // before the device is used.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        TDialog::ShowInfo(
            Common::Format(Translation::Translate(QStringLiteral(TRANSLATABLE("Nie odnaleziono pliku %s"))), path));
        return;
    }
    // The combo's order is the number handed to the command builder: 0 centre, 1 left, 2 right.
    // Reordering the items would change what is sent.
    const int alignment = Alignment->currentIndex();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        // Every chunk is built before the first goes out; the first refused
        // one ends the series.
        const QList<QByteArray> commands
            = Commands::BuildHeaderUploadCommands(alignment, Operations::Views::GraphicHeader::ReadFileBytes(path));
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TGraphicHeaderView::ArrangeControls()
{
    const int top = Title->geometry().bottom() + 8;
    LayOutRow(top, { Operation, Alignment }, { OperationLabel, AlignmentLabel });
    const int fileTop = Operation->geometry().bottom() + 8;
    // The path frame takes the x and width of the Alignment column, with its label 18 pixels
    // higher: if Operation ends at 80, the label goes to 88 and the frame to 106.
    FBitmapFile->setGeometry(Alignment->x(), fileTop + 18, Alignment->width(), 23);
    BitmapFileLabel->move(FBitmapFile->x(), fileTop);
    LayOutButtons({ ButtonSend });
}
