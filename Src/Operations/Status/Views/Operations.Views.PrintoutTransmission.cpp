/*
 * Sends the lines of a printout to the printer, one command per line, for the operation chosen in
 * the list. The text may be typed into the memo or loaded from a file; either way the memo is the
 * only source for sending, so edits made after loading count. ButtonSendClick builds and checks
 * all the commands before the first one goes out.
 */
#include "Operations.Views.PrintoutTransmission.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.PrintoutTransmission.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.CaptionButton.h"
#include "UI.FileDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
using namespace Protocol::Commands;

// The first two characters of each operation entry are sent as its code, so a translated entry
// must keep them in front.
TPrintoutTransmissionView::TPrintoutTransmissionView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Transmisja danych wydruku")))
    , OperationLabel(AddLabel(QStringLiteral("OperationLabel"), QStringLiteral(TRANSLATABLE("Operacja")), 4, 24))
    , Operation(AddList(QStringLiteral("Operation"),
          { QStringLiteral(TRANSLATABLE("10 - Wysłanie linii do weryfikacji nr kontrolnego")),
              QStringLiteral(TRANSLATABLE("20 - Wysłanie linii do wydruku kopii na drukarce")),
              QStringLiteral(TRANSLATABLE("90 - Wysłanie danych wydruku do usunięcia z drukarki")) },
          QRect(4, 41, 435, 23)))
    , PrintoutLabel(AddLabel(QStringLiteral("PrintoutLabel"), QStringLiteral(TRANSLATABLE("Dane wydruku")), 4, 70))
    , Printout(AddMemo(QStringLiteral("Printout"), QRect(4, 87, 435, 133)))
    , OpenButton(AddButton(
          QStringLiteral("OpenButton"), QStringLiteral(TRANSLATABLE("Wczytaj z pliku...")), QString(), ButtonLeft2))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    // Wider than the image buttons for its longer caption; it keeps its right
    // edge.
    OpenButton->resize(qMax(OpenButton->width(), UI::CaptionButton::RoomyWidth(*OpenButton)), OpenButton->height());
    // Has to follow the resize above, because the place of OpenButton depends on its final width.
    Arrange();
    Printout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Printout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetMemoButton(Printout, ButtonSend);
    connect(OpenButton, &QPushButton::clicked, this, Slot([this] { OpenButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// OpenButton stays usable, since loading a file does not involve the device.
void TPrintoutTransmissionView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPrintoutTransmissionView::OpenButtonClick()
{
    QString fileName;
    // If no file is selected, the memo keeps its text.
    if (UI::FileDialogs::SelectOpenFile(Translate("Pliki wydruków (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"), fileName,
            QStringLiteral("txt"), QString(), QString()))
        LoadFile(fileName);
}

// The file is read completely before the memo is touched, so an exception while reading leaves the
// old text in place.
void TPrintoutTransmissionView::LoadFile(const QString& fileName)
{
    Operations::Views::State::SetMemoLines(Printout, PrintoutTransmission::ReadPrintoutFile(fileName));
}

void TPrintoutTransmissionView::ButtonSendClick()
{
    // "20 - Wysłanie linii ..." sends 20.
    const QString operation = Operation->currentText().left(2).trimmed();
    const QStringList lines = Operations::Views::State::MemoLines(Printout);
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QList<QByteArray> commands
            = PrintoutTransmission::BuildLineCommands(operation, lines, session.OutputCodePage());
        // The whole batch is checked before anything is sent. Checking line by line would let a
        // bad line near the end stop the transmission with part of the printout already at the
        // printer.
        Protocol::FrameCheck::CheckAllFramable(commands);
        // The commands go out in the order of the lines. An exception from one of them ends the
        // loop; the lines before it have been sent and are not taken back.
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}
