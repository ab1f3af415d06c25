/*
 * Sends a PFX certificate to the printer together with its password, encrypted under a key that
 * the printer supplies. The click handler checks the path, turns both typed secrets into
 * Windows-1250 bytes and reads the file, and only then starts the device work. That work asks for
 * the key, encrypts the padded password and sends certificate, password and vector in one command.
 * Buffers holding secrets are wiped by scope guards on every way out, and secret scopes cover the
 * exchanges that carry them.
 */
#include "Operations.Views.OrvaAPICertificate.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Crypto.AES.h"
#include "Device.Session.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.CertificateFile.h"
#include "Protocol.Commands.OrvaAPI.h"
#include "Translation.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace OrvaAPI = Protocol::Commands::OrvaAPI;
using App::ExceptionGuard::Slot;
using Crypto::AES::Wipe;

namespace {

// Distance from the top of the label to the top of the path frame: with the label at 24 the frame
// starts at 42 and, being 23 high, ends at 65, above the row placed at 72.
constexpr int PathLabelToFrame = 18;

// Called from the constructor's initialiser list, where the base widget is already built and can
// serve as the parent.
TPathEditFrame* NewPFXFileFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->setObjectName(QStringLiteral("FPFXFile"));
    frame->SetMode(pemFileOpen);
    frame->SetFilter(
        Translate(QStringLiteral(TRANSLATABLE("Pliki certyfikatów PFX (*.pfx)|*.pfx|Wszystkie pliki (*.*)|*.*"))));
    frame->SetDialogTitle(Translate(QStringLiteral(TRANSLATABLE("Wskaż plik certyfikatu PFX"))));
    frame->resize(TDedicatedViewBase::DesignWidth - 2 * TDedicatedViewBase::Margin, 23);
    return frame;
}

// The text's Windows-1250 bytes; false when a character has none there (it
// would go as "?" and make another password).
bool AnsiBytesOf(const QString& text, QByteArray& bytes)
{
    bytes.clear();
    // One byte is appended per QChar, so the space reserved here is enough for the whole text.
    // Without it the array could grow by moving to a new block and leave part of the secret behind
    // in the old one, where Wipe would not reach it.
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        quint8 byte = 0;
        if (!Common::Windows1250::TryFromUnicode(ch.unicode(), byte)) {
            // The characters before the failing one are already converted, so the partial secret
            // is wiped too. "ś" becomes the byte 0x9C, while "Ω" has no place in the code page and
            // ends the conversion here.
            Wipe(bytes);
            return false;
        }
        bytes.append(char(byte));
    }
    return true;
}

// Marks the key query itself: a captured one is then stored as holding a
// secret, so that a recording never replays it outside this view and logs
// the key that answers it.
QByteArray MaskKeyQuery(const QByteArray& data)
{
    // QByteArray::replace changes the array it is called on, hence the copy. Data without the key
    // query comes back unchanged.
    QByteArray masked = data;
    return masked.replace(OrvaAPI::AESKeyQuery, OrvaAPI::AESKeyQuery + QByteArrayLiteral("***"));
}

} // namespace

TOrvaAPICertificateView::TOrvaAPICertificateView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie certyfikatu serwera OrvaAPI")))
    , PFXFileLabel(AddLabel(QStringLiteral("PFXFileLabel"), QStringLiteral(TRANSLATABLE("Plik certyfikatu PFX"))))
    , FPFXFile(NewPFXFileFrame(this))
    , PasswordLabel(AddLabel(QStringLiteral("PasswordLabel"), QStringLiteral(TRANSLATABLE("Hasło certyfikatu PFX"))))
    , Password(AddEdit(QStringLiteral("Password"), QString()))
    , IVVectorLabel(AddLabel(QStringLiteral("IVVectorLabel"),
          QStringLiteral(TRANSLATABLE("Wektor IV używany podczas szyfrowania hasła certyfikatu PFX"))))
    , IVVector(AddEdit(QStringLiteral("IVVector"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    for (QLineEdit* secret : { Password, IVVector }) {
        // The echo mode only hides the characters on screen, so both fields are also marked as
        // secret for the base.
        secret->setEchoMode(QLineEdit::Password);
        MarkSecret(secret);
    }
    for (QLabel* label : { PFXFileLabel, PasswordLabel, IVVectorLabel })
        label->resize(DesignWidth - 2 * Margin, label->height());
    // Slot wraps the handler because an exception must not travel from a slot into Qt's event
    // loop.
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ArrangeControls();
}

void TOrvaAPICertificateView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TOrvaAPICertificateView::ButtonSendClick()
{
    const QString path = FPFXFile->Path();
    // An empty path and a folder fail this test as well, since isFile() is true only for an
    // existing file or a link to one.
    if (!QFileInfo(path).isFile()) {
        TDialog::ShowWarning(Common::Format(Translate("Nie znaleziono pliku %s."), path));
        return;
    }
    QByteArray password;
    QByteArray ivBytes;
    // Set up before the conversions, so that the early return below, a failed file read and an
    // exception from the device work all wipe what was converted.
    const auto wipe = qScopeGuard([&] {
        Wipe(password);
        Wipe(ivBytes);
    });
    if (!AnsiBytesOf(Password->text(), password) || !AnsiBytesOf(IVVector->text(), ivBytes)) {
        TDialog::ShowWarning(Translate("Hasło lub wektor IV zawiera znak spoza strony kodowej Windows-1250."));
        return;
    }
    const QByteArray pfx = Operations::Views::CertificateFile::ReadCertificateFile(path);
    // Starts as false so that the error box appears only after Install has returned false. If
    // Install throws, the assignment never happens and the exception is the only report.
    bool noKey = false;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { noKey = !Install(Device(), pfx, password, ivBytes); });
    if (noKey)
        TDialog::ShowError(Translate("Nie powiódł się odczyt klucza AES z urządzenia."));
}

bool TOrvaAPICertificateView::Install(
    TDeviceSession& session, const QByteArray& pfx, const QByteArray& password, const QByteArray& ivBytes)
{
    QByteArray reply;
    QByteArray key;
    QByteArray padded;
    QByteArray iv;
    // Declared after the four buffers and so destroyed before them, while they still exist. It
    // captures them by reference and wipes what they hold at the end, although they are empty at
    // this point.
    const auto wipe = qScopeGuard([&] {
        Wipe(reply);
        Wipe(key);
        Wipe(padded);
        Wipe(iv);
    });
    {
        // The braces end both scopes as soon as the reply is in: one masks the query, the other
        // covers the answer with the key.
        const TDeviceSession::TSecretScope query(session, MaskKeyQuery);
        const TDeviceSession::TSecretScope answer(session, QStringList(), true);
        reply = session.SendAndReceive(OrvaAPI::AESKeyQuery, true);
    }
    key = OrvaAPI::ParseAESKeyReply(reply);
    if (key.isEmpty())
        return false;
    // This normalized vector is used for the encryption and also sent. Sending the typed bytes
    // instead could give the printer another vector, and in CBC that garbles the first 16 bytes of
    // the decrypted password.
    iv = OrvaAPI::NormalizeIV(ivBytes);
    const QByteArray certificate = OrvaAPI::EncodeBase64SingleLine(pfx);
    // AES in CBC mode works on whole 16-byte blocks, so the password is padded before it is
    // encrypted.
    padded = OrvaAPI::PadPassword(password);
    const QByteArray encrypted = OrvaAPI::EncodeBase64SingleLine(Crypto::AES::EncryptCBC(padded, key, iv));
    // Base64 turns every 3 bytes into 4 characters, so a 16-byte vector becomes 24 characters,
    // padding included.
    const QByteArray ivText = OrvaAPI::EncodeBase64SingleLine(iv);
    // Encrypted password and vector together give the password away to
    // whoever has seen the key, and the PFX carries the server's private
    // key (with an empty password, to anyone who reads it).
    const TDeviceSession::TSecretScope secret(session, QList<QByteArray> { certificate, encrypted, ivText });
    session.ExecuteChecked(OrvaAPI::BuildServerCertificateCommand(certificate, encrypted, ivText));
    return true;
}

void TOrvaAPICertificateView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    const int width = qMax(0, this->width() - 2 * Margin);
    PFXFileLabel->setGeometry(Margin, 24, width, PFXFileLabel->height());
    // The label's left edge serves as the margin on both sides, which keeps the frame as wide as
    // the label. qMax stops a very narrow view from giving a negative width.
    FPFXFile->setGeometry(
        PFXFileLabel->x(), PFXFileLabel->y() + PathLabelToFrame, qMax(0, this->width() - 2 * PFXFileLabel->x()), 23);
    LayOutRow(72, { Password }, { PasswordLabel });
    LayOutRow(118, { IVVector }, { IVVectorLabel });
}
