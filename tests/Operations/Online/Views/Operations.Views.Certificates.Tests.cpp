#include "DateTimeSelector.h"
#include "Frame.PathEdit.h"
#include "OnlineIdentityTestSupport.h"
#include "Operations.Views.Certificates.h"
#include "Operations.Views.SetCertificates.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace OnlineIdentityTest;

namespace {

constexpr int SetCertificatesId = 141;
constexpr int CertificatesId = 157;

const QString PrivateKey = QStringLiteral("-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIKmlsqKP9bz6\n"
                                          "-----END PRIVATE KEY-----");

class CertificateFilesTest : public OnlineIdentityViewTest
{
protected:
    void SetUp() override
    {
        OnlineIdentityViewTest::SetUp();
        UseErrorMode(ehmQueryResults);
    }

    QString Stored(const QString& section, const QString& key) const
    {
        return Configuration::Config().Ini().ReadString(section, key, QStringLiteral("<none>"));
    }

    // What a recording of the click holds.
    QList<TDeviceCommand> Captured(QPushButton* button)
    {
        Session.BeginCapture(true);
        button->click();
        return Session.EndCapture();
    }
};

// ---------------------------------------------------------------------------
// Certificate data

TEST_F(CertificateFilesTest, DataGoAsTheMemoHoldsThem)
{
    auto view = Make<TSetCertificatesView>(SetCertificatesId);
    EXPECT_FALSE(view->SendDateAndTime->isChecked());
    EXPECT_FALSE(view->DateAndTime->isEnabled());
    view->ButtonSend->click();

    // Lines joined by CR LF, edge blanks kept, no line end after the last.
    view->Data->setPlainText(QStringLiteral(" A\nB \n"));
    view->ButtonSend->click();

    view->SendDateAndTime->setChecked(true);
    EXPECT_TRUE(view->DateAndTime->isEnabled());
    view->DateAndTime->SetDateTime(Date(2026, 3, 4, 5, 6, 7));
    view->Data->setPlainText(U("zażółć"));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The link writes Mazovia.
    EXPECT_EQ(
        Sent(), QList<QByteArray>({ "@SCER\r", "@SCER A\r\nB \r\n\r", "26;03;04;05;06;07@SCERXza\xA7\xA2\x92\x8D\r" }));

    view->CopyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), U("zażółć\r\n"));
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_TRUE(view->CopyButton->isEnabled());
    view->ClearButton->click();
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());
}

TEST_F(CertificateFilesTest, TheMemosLinesAreKeptWithoutStaleOnes)
{
    {
        auto view = Make<TSetCertificatesView>(SetCertificatesId);
        view->Data->setPlainText(QStringLiteral("one\ntwo\nthree"));
        view->SaveState();
        view->Data->setPlainText(QStringLiteral("only"));
        view->SendDateAndTime->setChecked(false);
        view->SaveState();
    }
    const QString section = QStringLiteral("Operacja.TSetCertificatesView");
    EXPECT_EQ(Stored(section, QStringLiteral("Dane_Linie")), QStringLiteral("1"));
    EXPECT_EQ(Stored(section, QStringLiteral("Dane_0")), QStringLiteral("only"));
    EXPECT_EQ(Stored(section, QStringLiteral("Dane_1")), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(section, QStringLiteral("Dane_2")), QStringLiteral("<none>"));

    auto view = Make<TSetCertificatesView>(SetCertificatesId);
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("only"));
    EXPECT_FALSE(view->SendDateAndTime->isChecked());
    EXPECT_FALSE(view->DateAndTime->isEnabled());
}

TEST_F(CertificateFilesTest, DataWithAPrivateKeyStayOutOfLogsRecordingsAndSettings)
{
    auto view = Make<TSetCertificatesView>(SetCertificatesId);
    view->Data->setPlainText(QStringLiteral("cert\n") + PrivateKey);
    ASSERT_TRUE(view->DataIsSecret());
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_EQ(Sent().size(), 1);
    EXPECT_TRUE(Sent()[0].contains("MC4CAQAwBQYDK2VwBCIEIKmlsqKP9bz6"));
    const QString secretLine = QStringLiteral("MC4CAQAwBQYDK2VwBCIEIKmlsqKP9bz6");
    EXPECT_FALSE(LogLines.join('\n').contains(secretLine));
    EXPECT_FALSE(LogText().contains(secretLine));
    EXPECT_TRUE(Logged("***"));
    EXPECT_FALSE(Session.LastSentSequence().contains(secretLine.toLatin1()));

    const QList<TDeviceCommand> captured = Captured(view->ButtonSend);
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured[0].HasSecret);
    EXPECT_THROW(Session.ReplayCommand(captured[0]), ESecretCommandReplay);

    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    EXPECT_FALSE(snapshot.join('\n').contains(secretLine));
    EXPECT_FALSE(snapshot.join('\n').contains(QStringLiteral("Data_")));
    // Applying it leaves the memo alone.
    view->ApplySnapshot(snapshot);
    EXPECT_TRUE(view->Data->toPlainText().contains(secretLine));

    view->SaveState();
    const QString section = view->StateSection();
    EXPECT_EQ(Stored(section, QStringLiteral("Dane_Linie")), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(section, QStringLiteral("Dane_0")), QStringLiteral("<none>"));

    // Data without a key are kept in both.
    view->Data->setPlainText(QStringLiteral("-----BEGIN CERTIFICATE-----"));
    view->CaptureSnapshot(snapshot);
    EXPECT_TRUE(snapshot.contains(QStringLiteral("Dane_0=-----BEGIN CERTIFICATE-----")));
    EXPECT_TRUE(snapshot.contains(QStringLiteral("Data_0=-----BEGIN CERTIFICATE-----")));
}

// ---------------------------------------------------------------------------
// Certificate files

TEST_F(CertificateFilesTest, AFileGoesUpInChunksAndComesBack)
{
    QByteArray bytes;
    for (int i = 0; i < 600; ++i)
        bytes += char(i * 7);
    auto view = Make<TCertificatesView>(CertificatesId);
    ASSERT_EQ(view->CertificateType->count(), 5);
    EXPECT_EQ(view->CertificateType->itemText(2), QStringLiteral("client3_key.pem"));
    view->FCertificateFile->SetPath(WriteFile(QStringLiteral("file.bin"), bytes));
    const QString hex = QString::fromLatin1(bytes.toHex().toUpper());
    EXPECT_EQ(view->Data->toPlainText(), hex);

    AppTest::Choose(view->CertificateType, 3);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "@CERT4/600/0/" + hex.left(1024).toLatin1() + "\r",
            "@CERT4/600/1024/" + hex.mid(1024).toLatin1() + "\r" }));
    EXPECT_EQ(Store.File(4), hex.toLatin1());

    view->Data->setPlainText(QStringLiteral("stale"));
    view->ButtonRead->click();
    EXPECT_EQ(Sent().last(), "?CERT4/");
    EXPECT_EQ(view->Data->toPlainText(), hex);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(CertificateFilesTest, WhatCannotBeSentIsRefusedBeforeTheFirstChunk)
{
    auto view = Make<TCertificatesView>(CertificatesId);
    view->Data->setPlainText(QStringLiteral(" \n\t "));
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Brak danych certyfikatu — wskaż plik."));
    // A frame end in the second chunk: nothing goes out.
    view->Data->setPlainText(QString(1030, QLatin1Char('A')) + QStringLiteral("\x1b\\"));
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Sent().isEmpty());

    // A refused chunk ends the upload.
    Model.Fail("/1024/", 1110);
    view->Data->setPlainText(QString(3000, QLatin1Char('B')));
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_EQ(Sent().size(), 2);
}

TEST_F(CertificateFilesTest, AFileTooLargeOrMissingLeavesTheMemo)
{
    auto view = Make<TCertificatesView>(CertificatesId);
    view->Data->setPlainText(QStringLiteral("kept"));
    const QString big = WriteFile(QStringLiteral("big.bin"), QByteArray(1024 * 1024 + 1, 'x'));
    view->FCertificateFile->SetPath(big);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], QStringLiteral("Plik %1 jest za duży (1048577 bajtów).").arg(big));
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("kept"));
    view->FCertificateFile->SetPath(Folder.filePath(QStringLiteral("none.bin")));
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("kept"));
}

TEST_F(CertificateFilesTest, TheClientKeyIsASecret)
{
    const QByteArray key = "-----BEGIN EC PRIVATE KEY-----\nkeybody\n-----END EC PRIVATE KEY-----\n";
    const QByteArray keyHex = key.toHex().toUpper();
    auto view = Make<TCertificatesView>(CertificatesId);
    view->FCertificateFile->SetPath(WriteFile(QStringLiteral("client3_key.pem"), key));
    AppTest::Choose(view->CertificateType, TCertificatesView::ClientKeyTarget);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Store.File(3), keyHex);
    EXPECT_FALSE(LogText().contains(QString::fromLatin1(keyHex)));
    EXPECT_FALSE(LogLines.join('\n').contains(QString::fromLatin1(keyHex)));
    EXPECT_TRUE(Logged("@CERT3/"));
    EXPECT_TRUE(Logged("***"));

    const QList<TDeviceCommand> captured = Captured(view->ButtonSend);
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured[0].HasSecret);
    EXPECT_FALSE(captured[0].Data.contains(keyHex));
    EXPECT_THROW(Session.ReplayCommand(captured[0]), ESecretCommandReplay);

    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    EXPECT_FALSE(snapshot.join('\n').contains(QString::fromLatin1(keyHex)));
    EXPECT_TRUE(snapshot.contains(QStringLiteral("CertificateType=2")));

    // Read back, the key is shown but not logged.
    LogLines.clear();
    view->Data->clear();
    view->ButtonRead->click();
    EXPECT_EQ(view->Data->toPlainText(), QString::fromLatin1(keyHex));
    EXPECT_FALSE(LogLines.join('\n').contains(QString::fromLatin1(keyHex)));

    // The same key bound for another file is a secret too.
    AppTest::Choose(view->CertificateType, 0);
    EXPECT_TRUE(view->DataIsSecret());
    view->Data->setPlainText(QStringLiteral("00FF"));
    EXPECT_FALSE(view->DataIsSecret());
}

// The printer's answers scripted, with no certificate store behind them.
class CertificateReadTest : public OnlineTest::TOnlineViewTest
{
};

// A client key read whose answer lacks its marker fails naming what was
// wrong, but its message (the error box, the log) quotes "***", never the
// answer; an answer that is no secret is quoted as it came.
TEST_F(CertificateReadTest, AFailedClientKeyReadQuotesNoKey)
{
    const QByteArray keyHex
        = QByteArray("-----BEGIN EC PRIVATE KEY-----\nkeybody\n-----END EC PRIVATE KEY-----\n").toHex().toUpper();
    Model.Answer("?CERT3/", "CERT3" + keyHex + "\r");
    Model.Answer("?CERT1/", "?CERX" + keyHex.left(10) + "\r");
    auto view = Make<TCertificatesView>(CertificatesId);
    ASSERT_NE(view, nullptr);
    view->Data->setPlainText(QStringLiteral("kept"));
    AppTest::Choose(view->CertificateType, TCertificatesView::ClientKeyTarget);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź odczytu certyfikatu: ***"));
    EXPECT_EQ(view->Data->toPlainText(), QStringLiteral("kept"));
    for (const QString& text : { Errors.join('\n'), LogLines.join('\n'), LogText() })
        EXPECT_FALSE(text.contains(QString::fromLatin1(keyHex.left(16)))) << text.toStdString();

    AppTest::Choose(view->CertificateType, 0);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_EQ(Errors[1],
        U("Niepoprawna odpowiedź odczytu certyfikatu: ?CERX") + QString::fromLatin1(keyHex.left(10))
            + QStringLiteral("\r"));
}

} // namespace
