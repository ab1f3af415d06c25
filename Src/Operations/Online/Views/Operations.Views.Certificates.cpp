/*
 * Moves certificate data between a file, a memo of hexadecimal text and the printer. Choosing a
 * path fills the memo, sending turns its text into a series of commands for the target picked in
 * the list, and receiving replaces it with the printer's answer. DataIsSecret decides on masking
 * what is sent and on dropping the memo from a snapshot. Receiving goes by the target alone, since
 * the content is not known before the answer comes.
 */
#include "Operations.Views.Certificates.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.CertificateFile.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Protocol.Encoding.h"
#include "Protocol.FrameCheck.h"
#include "Protocol.SecretAnswer.h"
#include "Translation.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
using namespace Protocol::Commands;

namespace {

TPathEditFrame* NewCertificateFileFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->setObjectName(QStringLiteral("FCertificateFile"));
    frame->SetMode(pemFileOpen);
    frame->SetFilter(Translate(QStringLiteral(TRANSLATABLE("Wszystkie pliki (*.*)|*.*"))));
    frame->SetDialogTitle(Translate(QStringLiteral(TRANSLATABLE("Wskaż plik certyfikatu"))));
    frame->resize(TDedicatedViewBase::DesignWidth - 2 * TDedicatedViewBase::Margin, 23);
    return frame;
}

} // namespace

// The entries of the target list must keep their order, because the list position goes into the
// commands as it is. "client3_key.pem" stands at position 2, which is the value of
// ClientKeyTarget, so moving it would also break the choice of what is masked.
TCertificatesView::TCertificatesView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie certyfikatu odczytanego z pliku")))
    , CertificateFileLabel(
          AddLabel(QStringLiteral("CertificateFileLabel"), QStringLiteral(TRANSLATABLE("Plik certyfikatu"))))
    , FCertificateFile(NewCertificateFileFrame(this))
    , CertificateTypeLabel(AddLabel(
          QStringLiteral("CertificateTypeLabel"), QStringLiteral(TRANSLATABLE("Typ certyfikatu (plik docelowy)"))))
    , CertificateType(AddCombo(QStringLiteral("CertificateType"),
          { QStringLiteral("cacert.pem"), QStringLiteral("client3_cert.pem"), QStringLiteral("client3_key.pem"),
              QStringLiteral("trevalo.pem"), QStringLiteral("eparagon1.pem") },
          0))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Dane certyfikatu (hex)"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    Data->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(FCertificateFile, &TPathEditFrame::OnPathChange, this, Slot([this] { CertificateFileChanged(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

bool TCertificatesView::DataIsSecret() const
{
    // The client key target is enough by itself, whatever the memo holds. For the other targets
    // the content decides, so a private key put under the wrong target is still masked.
    if (CertificateType->currentIndex() == ClientKeyTarget)
        return true;
    return Online::HexHoldsPrivateKey(Fields::Trim(Data->toPlainText()));
}

void TCertificatesView::SaveState()
{
    TDedicatedViewBase::SaveState();
    // Comes after the base class has saved, so that lines it stored for the memo do not stay in
    // the snapshot.
    if (InSnapshot() && DataIsSecret())
        Operations::Views::State::ForgetLines(
            StateStore(), StateSection(), Operations::Views::State::ComponentKey(this, Data));
}

void TCertificatesView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TCertificatesView::CertificateFileChanged()
{
    const QString path = FCertificateFile->Path();
    // An empty or half-typed path names no file, so the memo keeps its text while the user is
    // still typing.
    if (!QFileInfo(path).isFile())
        return;
    Data->setPlainText(Online::BytesToHex(Operations::Views::CertificateFile::ReadCertificateFile(path)));
}

void TCertificatesView::ButtonSendClick()
{
    const QString text = Fields::Trim(Data->toPlainText());
    if (text.isEmpty()) {
        TDialog::ShowWarning(QStringLiteral(TRANSLATABLE("Brak danych certyfikatu — wskaż plik.")));
        return;
    }
    // Target and secrecy are read once, before the exchange, so the commands and the masking rest
    // on the same values throughout.
    const int target = CertificateType->currentIndex();
    const bool secret = DataIsSecret();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QList<QByteArray> commands = Online::BuildCertificateCommands(target, text, session.OutputCodePage());
        // The check covers the whole list before the first command goes out, so a refusal comes
        // before the printer has received part of a certificate.
        Protocol::FrameCheck::CheckAllFramable(commands);
        // The chunks' data, as they go out, is what the log must not show.
        QList<QByteArray> secrets;
        // The text is cut in steps of the default chunk length so that the pieces match those in
        // the commands. A text of two and a half lengths gives three secrets, the last one half as
        // long.
        if (secret)
            for (qsizetype at = 0; at < text.size(); at += Online::DefaultCertificateChunkLength)
                secrets << Protocol::Encoding::EncodeForPrinter(
                    text.mid(at, Online::DefaultCertificateChunkLength), session.OutputCodePage());
        // Lives until the end of the action and so covers every command of the loop below. It has
        // to exist before the first one is sent.
        const TDeviceSession::TSecretScope scope(session, secrets);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TCertificatesView::ButtonReadClick()
{
    const int target = CertificateType->currentIndex();
    QString certificate;
    const bool read = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        // The client key read back is no more for the log than sent.
        const bool secret = target == ClientKeyTarget;
        // The list of texts to mask is empty because the key is not known before the answer
        // arrives. The flag marks the exchange as secret instead.
        const TDeviceSession::TSecretScope scope(session, QStringList(), secret);
        const QByteArray answer = session.SendAndReceive(Online::BuildCertificateQuery(target), true, false);
        certificate = Protocol::SecretAnswer::Parse<EOnlineInvalid>(answer, session.InputCodePage(), secret,
            [&] { return Online::ParseCertificate(answer, session.InputCodePage()); });
    });
    // The memo changes only after a completed run, so a failed read leaves the earlier data in
    // place.
    if (read)
        Data->setPlainText(certificate);
}

void TCertificatesView::ArrangeControls()
{
    // The buttons are placed first, because the memo at the end is stretched down to the position
    // of ButtonSend.
    LayOutButtons({ ButtonSend, ButtonRead });
    CertificateFileLabel->move(Margin, 24);
    FCertificateFile->setGeometry(Margin, CertificateFileLabel->y() + 18, qMax(0, width() - 2 * Margin), 23);
    LayOutRow(72, { CertificateType }, { CertificateTypeLabel });
    DataLabel->move(Margin, 118);
    WidenToText(DataLabel);
    StretchDownTo(Data, 135, ButtonSend->y());
}
