// The device API certificate against the scripted printer, which decrypts
// the password with libcrypto: installs end to end, the refusals that come
// before any traffic, a key missing or of the wrong size, and the key,
// password and vector kept out of everything but the printer.
#include "Common.Windows1250.h"
#include "DeviceAPITestSupport.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.CertificateFile.h"
#include "Operations.Views.OrvaAPICertificate.h"
#include "Operations.Views.SentSequence.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace DeviceAPITest;

class OrvaAPICertificateViewTest : public DeviceAPIViewTest
{
protected:
    static constexpr int Operation = 202;

    void SetUp() override
    {
        DeviceAPIViewTest::SetUp();
        for (int i = 0; i < 2500; ++i)
            Pfx.append(char((i * 73) ^ (i >> 3)));
        PfxPath = WriteFile(QStringLiteral("server.pfx"), Pfx);
    }

    // The view with the file, password and vector filled, the emulator
    // expecting that password.
    std::unique_ptr<TOrvaAPICertificateView> MakeView(const QString& password, const QString& vector)
    {
        auto view = Make<TOrvaAPICertificateView>(Operation);
        if (!view)
            return view;
        view->FPFXFile->SetPath(PfxPath);
        view->Password->setText(password);
        view->IVVector->setText(vector);
        Api.SetExpectedPassword(Common::Windows1250::Encode(password));
        return view;
    }

    // The fields of the certificate command the printer got.
    QList<QByteArray> CertificateFields() const
    {
        const QByteArray command = Sent().last();
        EXPECT_TRUE(command.startsWith("@NASCP"));
        return command.mid(6).split('\r');
    }

    QByteArray Pfx;
    QString PfxPath;
};

TEST_F(OrvaAPICertificateViewTest, ThePrinterDecryptsThePassword)
{
    const QString password = U("Hasło-zażółć#1");
    // 19 characters, 19 bytes in Windows-1250: only the first 16 count.
    const QString vector = U("wektor-ąęść-12345");
    auto view = MakeView(password, vector);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(view->IVVector->echoMode(), QLineEdit::Password);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().size(), 2);
    EXPECT_EQ(Sent().first(), QByteArray("?NAAK"));
    EXPECT_EQ(Api.CertificateCount(), 1);
    EXPECT_EQ(Api.Certificate(), Pfx);
    const QList<QByteArray> fields = CertificateFields();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], Pfx.toBase64());
    EXPECT_EQ(fields[2], Common::Windows1250::Encode(vector).left(16).toBase64());
    EXPECT_TRUE(fields[3].isEmpty());
    for (const QByteArray& field : fields)
        EXPECT_FALSE(field.contains('\n'));

    // Another password than the printer expects: it refuses the command.
    Api.SetExpectedPassword("inne");
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], EDeviceCommandFailed(TDeviceAPIStore::PasswordError).Message());
    EXPECT_EQ(Api.CertificateCount(), 1);
}

TEST_F(OrvaAPICertificateViewTest, AnEmptyPasswordAndVectorAreStillSent)
{
    auto view = MakeView(QString(), QString());
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Api.CertificateCount(), 1);
    const QList<QByteArray> fields = CertificateFields();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[1].size(), 44);
    EXPECT_EQ(fields[2], QByteArray("AAAAAAAAAAAAAAAAAAAAAA=="));
}

TEST_F(OrvaAPICertificateViewTest, AKeyOfTheWrongSizeOrNoneSendsNoCertificate)
{
    auto view = MakeView(QStringLiteral("pass"), QStringLiteral("iv"));
    Api.SetKey(QByteArray(31, 'k'));
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Klucz AES-256 musi mieć 32 bajty."));
    EXPECT_EQ(Sent(), QList<QByteArray> { "?NAAK" });

    // No key: the box after the run, nothing more sent.
    Api.SetKey(QByteArray());
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Nie powiódł się odczyt klucza AES z urządzenia."));
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Sent(), (QList<QByteArray> { "?NAAK", "?NAAK" }));
    EXPECT_TRUE(view->ButtonSend->isEnabled());

    // An answer without its marker: the handler's message, without the
    // answer.
    Model.Answer("?NAAK", "@NAKc2VjcmV0\r", true);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_EQ(Errors[1], U("Niepoprawna odpowiedź klucza AES OrvaAPI: ***"));
    EXPECT_EQ(Api.CertificateCount(), 0);
}

TEST_F(OrvaAPICertificateViewTest, RefusalsComeBeforeAnyTraffic)
{
    auto view = MakeView(QStringLiteral("pass"), QStringLiteral("iv"));
    const auto nothingSent = [&] { return Printer.Requests().empty(); };

    const QString missing = Folder.filePath(QStringLiteral("none.pfx"));
    view->FPFXFile->SetPath(missing);
    EXPECT_EQ(
        MessageOf([&] { view->ButtonSend->click(); }), U("Nie znaleziono pliku ") + missing + QStringLiteral("."));
    view->FPFXFile->SetPath(Folder.path());
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }),
        U("Nie znaleziono pliku ") + Folder.path() + QStringLiteral("."));
    EXPECT_TRUE(nothingSent());

    // A character the code page lacks would go as "?".
    view->FPFXFile->SetPath(PfxPath);
    const QString outside = U("Hasło lub wektor IV zawiera znak spoza strony kodowej Windows-1250.");
    view->Password->setText(U("pass日"));
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), outside);
    view->Password->setText(QStringLiteral("pass"));
    view->IVVector->setText(U("iv😀"));
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), outside);
    EXPECT_TRUE(nothingSent());

    // A file too large for a certificate is not read.
    view->IVVector->setText(QStringLiteral("iv"));
    const qint64 size = Operations::Views::CertificateFile::MaxFileSize + 1;
    const QString large = WriteFile(QStringLiteral("large.pfx"), QByteArray(size, 'x'));
    view->FPFXFile->SetPath(large);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Plik ") + large + U(" jest za duży (") + QString::number(size) + U(" bajtów)."));
    EXPECT_TRUE(nothingSent());
    EXPECT_TRUE(view->ButtonSend->isEnabled());
}

TEST_F(OrvaAPICertificateViewTest, KeyPasswordAndVectorReachThePrinterOnly)
{
    const QString password = QStringLiteral("Tajne-Haslo-5521");
    const QString vector = QStringLiteral("IV-wektor-998877");
    auto view = MakeView(password, vector);
    view->ButtonSend->click();
    ASSERT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    const QList<QByteArray> fields = CertificateFields();
    ASSERT_EQ(fields.size(), 4);
    const QByteArray keyText = Api.Key().toBase64();
    // The PFX holds the server's private key: its body, and any piece of it
    // a shortened log line would show, go nowhere but to the printer.
    const QList<QByteArray> secrets
        = { keyText, fields[0], fields[0].left(48), fields[1], fields[2], password.toLatin1(), vector.toLatin1() };
    const auto revealsNothing = [&](const QString& where, const QString& text) {
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(text.contains(QString::fromLatin1(secret)))
                << where.toStdString() << " shows " << secret.left(32).constData();
    };
    revealsNothing(QStringLiteral("log lines"), LogLines.join('\n'));
    revealsNothing(QStringLiteral("log file"), LogText());
    revealsNothing(QStringLiteral("last sent"), QString::fromLatin1(Session.LastSentSequence()));
    EXPECT_TRUE(Session.LastSentSequence().contains("***"));
    // The log still tells that the key was asked for.
    EXPECT_TRUE(Logged(QStringLiteral("?NAAK")));

    // A refusal of the certificate shows none of it.
    Model.Fail("@NASCP", 5);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    revealsNothing(QStringLiteral("error"), Errors[0]);
    revealsNothing(QStringLiteral("last received"), QString::fromLatin1(Session.LastReceivedSequence()));

    // Captured while sent: both commands stored masked, neither replayable.
    Session.BeginCapture(false);
    view->ButtonSend->click();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 2);
    for (const TDeviceCommand& command : captured) {
        EXPECT_TRUE(command.HasSecret) << command.Data.constData();
        revealsNothing(QStringLiteral("capture"), QString::fromLatin1(command.Data));
        EXPECT_THROW(Session.ReplayCommand(command), ESecretCommandReplay);
    }
    EXPECT_TRUE(captured[1].Data.startsWith("@NASCP"));
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    revealsNothing(QStringLiteral("snapshot"), snapshot.join('\n'));
    // Without the result query the certificate command is the last one
    // sent: the sent-sequence view opens on it and keeps it in its state
    // keys.
    UseErrorMode(ehmDisplayOnPrinter);
    view->ButtonSend->click();
    ASSERT_TRUE(Session.LastSentSequence().contains("@NASCP")) << Session.LastSentSequence().constData();
    auto sentSequence = Make<TSentSequenceView>(47);
    ASSERT_NE(sentSequence, nullptr);
    sentSequence->Activate();
    EXPECT_TRUE(sentSequence->Sequence->toPlainText().contains(QStringLiteral("@NASCP***")))
        << sentSequence->Sequence->toPlainText().toStdString();
    snapshot.clear();
    sentSequence->CaptureSnapshot(snapshot);
    revealsNothing(QStringLiteral("sent sequence"), snapshot.join('\n'));

    revealsNothing(QStringLiteral("log lines"), LogLines.join('\n'));
    revealsNothing(QStringLiteral("log file"), LogText());

    // Nothing of the form comes back, the path neither.
    view = Reopen(std::move(view), Operation);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Password->text().isEmpty());
    EXPECT_TRUE(view->IVVector->text().isEmpty());
    EXPECT_TRUE(view->FPFXFile->Path().isEmpty());
    const QString settings = QString::fromUtf8(SettingsFile());
    revealsNothing(QStringLiteral("settings file"), settings);
    EXPECT_FALSE(settings.contains(QStringLiteral("server.pfx")));
}

TEST_F(OrvaAPICertificateViewTest, ARecordingCapturesTheKeyQueryAlone)
{
    auto view = MakeView(QStringLiteral("pass"), QStringLiteral("iv"));
    Session.BeginCapture(true);
    view->ButtonSend->click();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured[0].Data.startsWith("?NAAK"));
    EXPECT_TRUE(captured[0].HasSecret);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź klucza AES OrvaAPI: ***"));
    EXPECT_TRUE(Printer.Requests().empty());
}
