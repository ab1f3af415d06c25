/*
 * Drives three views, which upload, list and delete the certificates a printer trusts, against an
 * emulated printer whose store can be filled and read directly. An upload goes from a file or
 * typed text to the hexadecimal memo, and from there in numbered pieces to the store. The list and
 * delete views read the store into a grid, and the delete view takes a fingerprint from a row or
 * from typing. Tests click the real buttons and then compare the bytes sent, the store, the
 * message boxes and the printer errors. Language and clipboard are shared by the whole process, so
 * tests that change the language reset it.
 */
#include "Frame.PathEdit.h"
#include "LayoutRules.h"
#include "OnlineIdentityTestSupport.h"
#include "Operations.Views.CertificateFile.h"
#include "Operations.Views.EReceiptCertificateDelete.h"
#include "Operations.Views.EReceiptCertificateList.h"
#include "Operations.Views.EReceiptCertificateUpload.h"
#include "Screenshot.h"
#include "TestCertificates.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.CertificateGrid.h"
#include "UI.StringGrid.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace OnlineIdentityTest;

namespace {

// Ids the views are made with. The test that opens the upload view twice uses the same one both
// times, so the second view finds the path saved by the first.
constexpr int UploadId = 215;
constexpr int ListId = 216;
constexpr int DeleteId = 217;

// Two kinds of refusal are kept apart in these tests: what a view refuses itself comes as a
// message box, caught by MessageOf, and what the printer or the link refuses is collected in
// Errors.
class EReceiptCertificatesTest : public OnlineIdentityViewTest
{
protected:
    void SetUp() override
    {
        OnlineIdentityViewTest::SetUp();
        // Every command's result is asked for, so each click ends with the
        // printer's verdict.
        UseErrorMode(ehmQueryResults);
    }

    // Certificates kept by the printer, made by libcrypto.
    QList<QByteArray> Preload(int count)
    {
        QList<QByteArray> kept;
        for (int i = 1; i <= count; ++i) {
            // Names count from 1, so kept[0] is server1 and stands in grid row 1, under the header
            // row.
            kept << TestCertificates::MakeCertificate(QStringLiteral("server%1").arg(i));
            Store.AddTrusted(kept.back());
        }
        return kept;
    }

    // Keeps the order of sending, so a test may look at the first and the last piece or join them
    // all.
    QList<QByteArray> Uploads() const
    {
        QList<QByteArray> uploads;
        for (const QByteArray& payload : Sent())
            if (payload.startsWith("@CERT6/"))
                uploads << payload;
        return uploads;
    }
};

// ---------------------------------------------------------------------------
// Upload

TEST_F(EReceiptCertificatesTest, A2047ByteDERGoesIn19CommandsAnd2048AreRefused)
{
    // 2047 bytes is the largest certificate the view sends.
    const QByteArray der = TestCertificates::MakeCertificateOfSize(QStringLiteral("big"), 2047);
    ASSERT_EQ(der.size(), 2047);
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    // SetPath loads the file at once, so the memo and the size line can be checked right after it.
    view->FCertificateFile->SetPath(WriteFile(QStringLiteral("big.der"), der));
    EXPECT_EQ(view->Data->toPlainText(), QString::fromLatin1(der.toHex().toUpper()));
    // 2047 bytes are 4094 hexadecimal digits. At 224 digits a packet that is 18 full packets and
    // one of 62, so 19.
    EXPECT_EQ(view->SizeInfo->text(), U("Rozmiar: 2047 B (najwyżej 2047), pakietów: 19"));
    // A DER file has no PEM blocks, so the count stays at zero.
    EXPECT_EQ(view->PemBlocks(), 0);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QList<QByteArray> uploads = Uploads();
    ASSERT_EQ(uploads.size(), 19);
    EXPECT_TRUE(uploads.front().startsWith("@CERT6/2047/0/"));
    // Offsets count digits, not bytes: the nineteenth piece starts at 18 * 224 = 4032.
    EXPECT_TRUE(uploads.back().startsWith("@CERT6/2047/4032/"));
    EXPECT_EQ(Store.Trusted(), QList<QByteArray>({ der }));

    // One byte more is refused before anything goes out.
    view->Data->setPlainText(view->Data->toPlainText() + QStringLiteral("00"));
    // 2048 bytes are 4096 digits and still 19 packets, so it is the size in bytes that refuses it,
    // not the number of packets.
    EXPECT_EQ(view->SizeInfo->text(), U("Rozmiar: 2048 B (najwyżej 2047), pakietów: 19"));
    const qsizetype sent = Sent().size();
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }),
        U("Certyfikat ma 2048 bajtów, a urządzenie przyjmuje najwyżej 2047."));
    EXPECT_EQ(Sent().size(), sent);
}

TEST_F(EReceiptCertificatesTest, APEMFileGivesItsFirstCertificate)
{
    const QByteArray first = TestCertificates::MakeCertificate(QStringLiteral("first"));
    const QByteArray others = TestCertificates::ToPEM(TestCertificates::MakeCertificate(QStringLiteral("second")))
        + TestCertificates::ToPEM(TestCertificates::MakeCertificate(QStringLiteral("third")));
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    view->FCertificateFile->SetPath(WriteFile(QStringLiteral("three.pem"), TestCertificates::ToPEM(first) + others));
    // All blocks are counted although only the first one is loaded; the size line uses the count
    // to tell the user so.
    EXPECT_EQ(view->PemBlocks(), 3);
    EXPECT_EQ(view->Data->toPlainText(), QString::fromLatin1(first.toHex().toUpper()));
    EXPECT_TRUE(view->SizeInfo->text().endsWith(U(" — plik PEM: 1. z 3 certyfikatów")))
        << view->SizeInfo->text().toStdString();
    view->ButtonSend->click();
    // The other two certificates of the file never reach the store.
    EXPECT_EQ(Store.Trusted(), QList<QByteArray>({ first }));
}

// The size line of a PEM file of two certificates goes to a line of its
// own, the memo under it, where it does not fit beside the data label (at
// the view's design width, where it is wrapped too), and stays on the
// label's line where it does: in either language, whole and never drawn
// over the label.
TEST_F(EReceiptCertificatesTest, TheSizeLineLiesBesideTheDataLabelOrUnderIt)
{
    // 811 bytes are 1622 digits, which makes 8 packets, 7 full ones and a rest of 54. The second
    // certificate is there to add the PEM part to the size line and make it long.
    const QByteArray pem
        = TestCertificates::ToPEM(TestCertificates::MakeCertificateOfSize(QStringLiteral("first"), 811))
        + TestCertificates::ToPEM(TestCertificates::MakeCertificate(QStringLiteral("second")));
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    // The widgets are shown first because the test reads real positions, and hidden widgets may
    // not be laid out yet.
    Owner.show();
    view->show();
    view->FCertificateFile->SetPath(WriteFile(QStringLiteral("dwa.pem"), pem));
    const struct
    {
        int Width;
        // Whether the size line is expected on the label's own line at this width.
        bool Beside;
    } widths[] = {
        { TDedicatedViewBase::DesignWidth, false },
        { 3 * TDedicatedViewBase::DesignWidth, true },
    };
    for (const quint8 language : { Translation::LanguagePolish, Translation::LanguageEnglish }) {
        // The size line is built again in the new language, with another length, so both widths
        // are checked for each language.
        Translation::UI::SetLanguage(language);
        EXPECT_TRUE(view->SizeInfo->text().contains(language == Translation::LanguagePolish
                ? U("Rozmiar: 811 B (najwyżej 2047), pakietów: 8 — plik PEM: 1. z 2 certyfikatów")
                : U("Size: 811 B (at most 2047), packets: 8 — PEM file: 1st of 2 certificates")))
            << view->SizeInfo->text().toStdString();
        for (const auto& width : widths) {
            SCOPED_TRACE(width.Width);
            view->resize(width.Width, TDedicatedViewBase::DesignHeight);
            // Lets the resize and the layout it causes run before the positions are read.
            QCoreApplication::processEvents();
            EXPECT_EQ(AppTest::LayoutRules::OverlappingTexts(*view), QStringList());
            EXPECT_EQ(AppTest::LayoutRules::OverlappingControls(*view), QStringList());
            // An equal top edge means the same line; where the text does not fit, the size line
            // lies lower.
            EXPECT_EQ(view->SizeInfo->y() == view->DataLabel->y(), width.Beside);
            QStringList cut;
            // Adds a complaint to the list if the label's text is cut off, so the list has to stay
            // empty.
            AppTest::LayoutRules::CheckLabel(cut, view->SizeInfo, view.get());
            EXPECT_EQ(cut, QStringList());
            // The memo starts below the size line in both arrangements, and ends at the same right
            // edge.
            EXPECT_GT(view->Data->y(), view->SizeInfo->geometry().bottom());
            EXPECT_EQ(view->Data->geometry().right(), view->SizeInfo->geometry().right());
        }
    }
    // The language belongs to the whole process, so it is put back for the tests that follow.
    Translation::ResetForTesting();
}

TEST_F(EReceiptCertificatesTest, TypedHexLosesItsBlanksAndGoesUpperCase)
{
    const QByteArray der = TestCertificates::MakeCertificate(QStringLiteral("typed"));
    const QString hex = QString::fromLatin1(der.toHex());
    QString typed;
    // Breaks the digits into groups of 32, followed in turn by a blank with a tab and by a line
    // break, so each kind of white space occurs.
    for (qsizetype at = 0; at < hex.size(); at += 32)
        typed += hex.mid(at, 32) + (at % 64 == 0 ? QStringLiteral(" \t") : QStringLiteral("\r\n"));
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    view->Data->setPlainText(typed);
    // Only digits count for the size. Adding 223 before dividing by 224 rounds up: 224 digits give
    // 1 packet, 225 give 2.
    EXPECT_EQ(view->SizeInfo->text(),
        U("Rozmiar: %1 B (najwyżej 2047), pakietów: %2").arg(der.size()).arg((hex.size() + 223) / 224));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    QByteArray sent;
    // The data of each piece is what follows the last slash, less the one character that ends the
    // command. Joined in order, the pieces have to give the whole certificate.
    for (const QByteArray& upload : Uploads())
        sent += upload.mid(upload.lastIndexOf('/') + 1).chopped(1);
    EXPECT_EQ(sent, der.toHex().toUpper());
    EXPECT_EQ(Store.Trusted(), QList<QByteArray>({ der }));
}

TEST_F(EReceiptCertificatesTest, AFileThatCannotBeLoadedEmptiesTheMemoWithAWarning)
{
    QByteArray junk = TestCertificates::ToPEM(TestCertificates::MakeCertificate(QStringLiteral("x")));
    // Position 40 is past the BEGIN line, so the markers stay whole and only the encoded text
    // between them is spoiled.
    junk.insert(40, '*');
    const QString junkPath = WriteFile(QStringLiteral("junk.pem"), junk);
    // One byte over the limit of 1 MiB, which gives the 1048577 in the message.
    const QString bigPath = WriteFile(QStringLiteral("big.der"), QByteArray(1024 * 1024 + 1, 'x'));
    // Exactly 1048576 bytes. It is read without a view, as only the size limit matters here and
    // the content is no certificate.
    const QString fitPath = WriteFile(QStringLiteral("fit.der"), QByteArray(1024 * 1024, '\x30'));
    const struct
    {
        QString Path;
        QString Reason;
    } cases[] = {
        { junkPath, U("Plik PEM nie zawiera danych certyfikatu.") },
        { bigPath, QStringLiteral("Plik %1 jest za duży (1048577 bajtów).").arg(bigPath) },
    };
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    for (const auto& c : cases) {
        // Something has to be in the memo first, or finding it empty afterwards would prove
        // nothing.
        view->Data->setPlainText(QStringLiteral("AA"));
        // The message names the path and then the reason, so both cases share the first part.
        EXPECT_EQ(MessageOf([&] { view->FCertificateFile->SetPath(c.Path); }),
            U("Nie udało się wczytać certyfikatu z pliku:\r\n") + c.Path + QStringLiteral("\r\n\r\n") + c.Reason);
        EXPECT_TRUE(view->Data->toPlainText().isEmpty());
        EXPECT_EQ(view->SizeInfo->text(), U("Rozmiar: —"));
    }
    // At the limit a file is still read.
    EXPECT_EQ(Operations::Views::CertificateFile::ReadCertificateFile(fitPath).size(), 1024 * 1024);
}

// A key or anything else but certificates, picked by mistake (the filter
// offers "*.pem") or typed as hexadecimal text, is refused by name: it
// reaches neither the printer, nor the log, nor the memo's snapshot.
TEST_F(EReceiptCertificatesTest, NothingButCertificatesIsSentLoggedOrKept)
{
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    const QString picked = Folder.filePath(QStringLiteral("picked.pem"));
    for (const TestCertificates::TNotACertificate& c : TestCertificates::NotCertificates()) {
        SCOPED_TRACE(c.Name);
        const QString typed = QString::fromLatin1(c.Bytes.toHex());
        // Takes a fresh snapshot and keeps only the memo's entries, so that each case sees what
        // would be saved at that moment.
        const auto memoInSnapshot = [&] {
            QStringList snapshot;
            view->CaptureSnapshot(snapshot);
            return snapshot.filter(QRegularExpression(QStringLiteral("^Data_"))).join(QLatin1Char(' '));
        };

        // A good certificate in the memo first, to show that the refused file also removes what
        // was there before it.
        view->Data->setPlainText(QString::fromLatin1(TestCertificates::MakeCertificate(QStringLiteral("x")).toHex()));
        // The same file is written anew for each case, with the case's bytes in it.
        WriteFile(QStringLiteral("picked.pem"), c.Bytes);
        EXPECT_EQ(MessageOf([&] { view->FCertificateFile->SetPath(picked); }),
            U("Nie udało się wczytać certyfikatu z pliku:\r\n") + picked + QStringLiteral("\r\n\r\n") + c.Refusal);
        EXPECT_TRUE(view->Data->toPlainText().isEmpty());
        EXPECT_EQ(view->SizeInfo->text(), U("Rozmiar: —"));
        // After the refused load the memo is empty, so Send has nothing to refuse by name and only
        // asks for a file.
        EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Brak danych certyfikatu — wskaż plik."));

        view->Data->setPlainText(typed);
        // Typed bytes never went through the file check, so the send has to check them itself and
        // gives the same refusal.
        EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), c.Refusal);
        // The memo still shows the typed text, but the snapshot keeps it as having no lines.
        EXPECT_EQ(memoInSnapshot(), QStringLiteral("Data_Linie=0"));
        // Empties the path so that the next case, which uses the same file name, sets a changed
        // path again.
        view->FCertificateFile->SetPath(QString());
    }
    EXPECT_TRUE(Sent().isEmpty()) << Sent().join(' ').toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    const QString log = LogText();
    // Looks for 16 bytes from the middle of each input, as hexadecimal digits in either case. The
    // middle tells the inputs apart better than their first bytes, which may be common to many.
    for (const TestCertificates::TNotACertificate& c : TestCertificates::NotCertificates())
        EXPECT_FALSE(
            log.contains(QString::fromLatin1(c.Bytes.mid(c.Bytes.size() / 2, 16).toHex()), Qt::CaseInsensitive))
            << c.Name;
}

TEST_F(EReceiptCertificatesTest, ASixthCertificateIsRefusedByThePrinter)
{
    // Five is the most the printer keeps, the same number that the list view shows after the
    // count.
    Preload(5);
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    view->Data->setPlainText(QString::fromLatin1(TestCertificates::MakeCertificate(QStringLiteral("sixth")).toHex()));
    view->ButtonSend->click();
    // The view does not count certificates: the upload goes out and the printer's verdict comes
    // back as an error.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Store.Trusted().size(), 5);
}

TEST_F(EReceiptCertificatesTest, TheFilePathIsKeptAndASnapshotBringsItsOwnMemo)
{
    const QByteArray der = TestCertificates::MakeCertificate(QStringLiteral("kept"));
    const QString path = WriteFile(QStringLiteral("kept.der"), der);
    {
        // The first view is gone at the end of this block, so the second one can know the path
        // only from the saved state.
        auto view = Make<TEReceiptCertificateUploadView>(UploadId);
        view->FCertificateFile->SetPath(path);
        view->SaveState();
    }
    // Reopened: the saved path loads the file again.
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    EXPECT_EQ(view->FCertificateFile->Path(), path);
    // The content comes from the file again, in the upper case that loading a file gives.
    EXPECT_EQ(view->Data->toPlainText(), QString::fromLatin1(der.toHex().toUpper()));

    QStringList snapshot;
    const QByteArray typed = TestCertificates::MakeCertificate(QStringLiteral("typed"));
    view->Data->setPlainText(QString::fromLatin1(typed.toHex()));
    view->CaptureSnapshot(snapshot);
    EXPECT_TRUE(snapshot.contains(QStringLiteral("CertificateFile=") + path));
    // Applying it sets the path without loading the file over the memo.
    view->Data->clear();
    view->FCertificateFile->SetPath(QString());
    view->ApplySnapshot(snapshot);
    EXPECT_EQ(view->FCertificateFile->Path(), path);
    // The restored text is still in lower case, as it was typed. A load from the file would have
    // put the other certificate here.
    EXPECT_EQ(view->Data->toPlainText(), QString::fromLatin1(typed.toHex()));
    EXPECT_EQ(view->SizeInfo->text(),
        U("Rozmiar: %1 B (najwyżej 2047), pakietów: %2").arg(typed.size()).arg((typed.size() * 2 + 223) / 224));
    // The memo restored stands for the path: leaving the path's edit loads
    // nothing over it, and it is what goes out.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event goes straight to the edit, so the test does not depend on which window has the
    // focus.
    QCoreApplication::sendEvent(view->FCertificateFile->PathEdit, &out);
    view->ButtonSend->click();
    EXPECT_EQ(Store.Trusted(), QList<QByteArray>({ typed }));

    // A snapshot of a memo the send refuses keeps it empty, so applying it
    // leaves nothing of the memo before either.
    view->Data->setPlainText(QStringLiteral("0011"));
    view->CaptureSnapshot(snapshot);
    // A valid certificate goes in between, so that an empty memo after applying shows it was
    // really cleared.
    view->Data->setPlainText(QString::fromLatin1(der.toHex()));
    view->ApplySnapshot(snapshot);
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());
    EXPECT_EQ(view->SizeInfo->text(), U("Rozmiar: —"));
}

// The file is loaded when its path is chosen or confirmed, not per
// keystroke; a path to no file empties the memo and says so; a send with a
// path typed but not confirmed loads it first, so nothing stale goes out.
TEST_F(EReceiptCertificatesTest, ThePathLoadsWhenChosenOrConfirmedAndAMissingFileLeavesNothingToSend)
{
    const QByteArray first = TestCertificates::MakeCertificate(QStringLiteral("first"));
    const QByteArray second = TestCertificates::MakeCertificate(QStringLiteral("second"));
    const QString firstPath = WriteFile(QStringLiteral("first.der"), first);
    // The second file is PEM, so the block count can tell it from the first one, which is DER.
    const QString secondPath = WriteFile(QStringLiteral("second.pem"), TestCertificates::ToPEM(second));
    const QString missing = Folder.filePath(QStringLiteral("missing.der"));
    const QString missingMessage
        = U("Nie udało się wczytać certyfikatu z pliku:\r\n") + missing + U("\r\n\r\nPod tą ścieżką nie ma pliku.");
    const auto hexOf = [](const QByteArray& der) { return QString::fromLatin1(der.toHex().toUpper()); };
    auto view = Make<TEReceiptCertificateUploadView>(UploadId);
    QLineEdit* edit = view->FCertificateFile->PathEdit;
    // Stands for leaving the edit with Tab, one of the ways in which a typed path is confirmed.
    const auto leave = [&] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    };

    {
        // Typed key by key: each partial path ("/", a folder) would warn.
        TModalAnswerer noBox;
        QTest::keyClicks(edit, firstPath);
        EXPECT_TRUE(view->Data->toPlainText().isEmpty());
        // Return confirms the path, and only now is the file read.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(view->Data->toPlainText(), hexOf(first));
        // Left for another control: a changed path loads.
        edit->setText(secondPath);
        EXPECT_EQ(view->Data->toPlainText(), hexOf(first));
        leave();
        EXPECT_EQ(view->Data->toPlainText(), hexOf(second));
        EXPECT_EQ(view->PemBlocks(), 1);
    }

    // Chosen in the browse dialog.
    {
        // The answer is prepared before the click, because the dialog runs inside click() and
        // would hold the test there.
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            // The cast relies on Browse opening a QFileDialog, whose selectFile then stands for
            // the user's choice.
            static_cast<QFileDialog&>(dialog).selectFile(firstPath);
            return int(QDialog::Accepted);
        });
        view->FCertificateFile->BrowseButton->click();
    }
    EXPECT_EQ(view->Data->toPlainText(), hexOf(first));

    // Missing: what was loaded goes, the user is told, nothing is sent.
    edit->setText(missing);
    // The memo still holds the first certificate here, so the checks that follow show that a
    // missing file takes it away.
    EXPECT_EQ(MessageOf([&] { QTest::keyClick(edit, Qt::Key_Return); }), missingMessage);
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());
    EXPECT_EQ(view->SizeInfo->text(), U("Rozmiar: —"));
    EXPECT_EQ(view->PemBlocks(), 0);
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Brak danych certyfikatu — wskaż plik."));

    // A path typed and sent without leaving the edit: the send loads it
    // first, tells once and sends nothing of the file before.
    view->FCertificateFile->SetPath(firstPath);
    EXPECT_EQ(view->Data->toPlainText(), hexOf(first));
    edit->setText(missing);
    // The message is the one about the missing file, not the one about an empty memo: the send
    // stops after the failed load.
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), missingMessage);
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());
    edit->setText(secondPath);
    // The same click loads the second file and then sends it, without the edit being left in
    // between.
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Store.Trusted(), QList<QByteArray>({ second }));
    // Each piece carries the total size of its certificate, so pieces of another certificate would
    // show here.
    for (const QByteArray& upload : Uploads())
        EXPECT_TRUE(upload.startsWith("@CERT6/" + QByteArray::number(second.size()) + "/")) << upload.constData();
}

// ---------------------------------------------------------------------------
// List

TEST_F(EReceiptCertificatesTest, TheListShowsWhatThePrinterKeepsAndCopiesIt)
{
    const QList<QByteArray> kept = Preload(2);
    auto view = Make<TEReceiptCertificateListView>(ListId);
    // A dash, not a zero, stands for a list that has not been read yet.
    EXPECT_EQ(view->CountInfo->text(), U("Liczba certyfikatów: —"));
    // A known text on the clipboard shows that a refused copy does not overwrite it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_EQ(MessageOf([&] { view->CopyButton->click(); }), U("Lista jest pusta — najpierw Odbierz."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Reading takes a single command, and the copy refused before it sent nothing.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "?CERTL" }));
    EXPECT_EQ(view->CountInfo->text(), U("Liczba certyfikatów: 2 z 5"));
    // Row 0 is the header, so two certificates make three rows.
    ASSERT_EQ(view->Certificates->RowCount(), 3);
    // Cells takes the column first and then the row: column 1 holds the fingerprint, 2 the
    // subject, 3 and 4 the two dates.
    EXPECT_EQ(view->Certificates->Cells(1, 2), QString::fromLatin1(TestCertificates::Fingerprint(kept[1])));
    EXPECT_EQ(view->Certificates->Cells(2, 1), QStringLiteral("O=Test,CN=server1"));
    EXPECT_EQ(view->Certificates->Cells(3, 1), QStringLiteral("01-01-2026 00:00"));
    EXPECT_EQ(view->Certificates->Cells(4, 1), QStringLiteral("01-01-2036 00:00"));

    view->CopyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view->FGrid->AsText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        U("Skrót SHA-256: ") + QString::fromLatin1(TestCertificates::Fingerprint(kept[0])) + "\r\n"));

    // Copying needs no printer.
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    EXPECT_TRUE(view->CopyButton->isEnabled());
}

// The count and the size hold numbers, so they are built again in the
// language switched to, both ways.
TEST_F(EReceiptCertificatesTest, TheCountAndTheSizeFollowALanguageSwitch)
{
    Preload(2);
    auto list = Make<TEReceiptCertificateListView>(ListId);
    list->ButtonRead->click();
    auto upload = Make<TEReceiptCertificateUploadView>(UploadId);
    // Ten digits are 5 bytes and fit in one packet. No send follows, so it does not matter that
    // they are no certificate.
    upload->Data->setPlainText(QStringLiteral("0102030405"));
    const struct
    {
        quint8 Language;
        const char* Count;
        const char* Size;
    } languages[] = {
        { Translation::LanguageEnglish, "Number of certificates: 2 of 5", "Size: 5 B (at most 2047), packets: 1" },
        { Translation::LanguagePolish, "Liczba certyfikatów: 2 z 5", "Rozmiar: 5 B (najwyżej 2047), pakietów: 1" },
    };
    // English comes first because the views start in Polish, so both rounds are real switches.
    // Neither view is read or filled again in between.
    for (const auto& language : languages) {
        Translation::UI::SetLanguage(language.Language);
        EXPECT_EQ(list->CountInfo->text(), U(language.Count));
        EXPECT_EQ(upload->SizeInfo->text(), U(language.Size));
    }
    Translation::ResetForTesting();
}

TEST_F(EReceiptCertificatesTest, AListAnswerWithoutItsMarkerLeavesTheListAsItWas)
{
    Preload(1);
    auto view = Make<TEReceiptCertificateListView>(ListId);
    view->ButtonRead->click();
    // The next answer lacks the marker that a list answer has to begin with.
    Printer.Reply(TEmulatorReply::Frame("#X1/"));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź listy certyfikatów: #X1/"));
    // The count and the rows are still those of the good read: a refused answer changes neither.
    EXPECT_EQ(view->CountInfo->text(), U("Liczba certyfikatów: 1 z 5"));
    EXPECT_EQ(view->FGrid->Certificates().size(), 1);
}

// A key read whose answer is secret gives up, and the key comes only once
// the list is asked for: the list read, whose parser would refuse it and
// quote it, never gets it. With the list's own answer after it the list is
// shown; without, the read fails saying why. No text quotes the key: not
// the error, the log, the last received sequence or the view.
TEST_F(EReceiptCertificatesTest, ALateSecretKeyIsNeverTakenForTheList)
{
    const QByteArray key = "0123SECRETKEY4567";
    Preload(1);
    auto view = Make<TEReceiptCertificateListView>(ListId);
    // The outcome has to be the same in all three error modes, each tried with and without the
    // list's own answer.
    for (const TErrorHandlingMode mode : { ehmDisplayOnPrinter, ehmQueryResults, ehmAutoSendIfNoAnswer })
        for (const bool listAnswers : { true, false }) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << (listAnswers ? ", the list answers" : ""));
            // A link opened again owes nothing of the case before.
            Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
            UseErrorMode(mode);
            // The view and the error list live through all the cases, so the errors of the case
            // before are dropped here.
            Errors.clear();
            Model.Answer("#k", "#k" + key);
            // The key's answer is kept back until another request arrives, which will be the list
            // read.
            Model.HoldReplyUntilNextRequest("#k");
            {
                // The scope marks the exchange as secret and ends with this block, so the key
                // arrives after it has closed, when it could be taken for an ordinary answer.
                const TDeviceSession::TSecretScope secret(Session, QList<QByteArray> {}, true);
                EXPECT_THROW(Session.SendAndReceive("#k", false), EDeviceReadTimeout);
            }
            // The printer stays silent for one request, so the late key is all that the list read
            // receives.
            if (!listAnswers)
                Model.SetSilent(1);
            view->ButtonRead->click();
            if (listAnswers) {
                EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
                EXPECT_EQ(view->FGrid->Certificates().size(), 1);
            } else {
                ASSERT_EQ(Errors.size(), 1);
                // The error says that the answer may have been a late one, without quoting it.
                EXPECT_TRUE(Errors[0].contains(U("mogła być spóźnioną odpowiedzią"))) << Errors[0].toStdString();
            }
            // Nine characters from index 4 give SECRETKEY, so a text that quotes only part of the
            // key around its middle is caught too.
            const QString quoted = QString::fromLatin1(key.mid(4, 9));
            // LogLines and the log also hold the cases already run, so each round checks those
            // again.
            for (const QString& text : Errors + LogLines
                    + QStringList { LogText(), QString::fromLatin1(Session.LastReceivedSequence()),
                        view->CountInfo->text(), view->FGrid->AsText() })
                EXPECT_FALSE(text.contains(quoted)) << text.toStdString();
        }
}

// Five rows in a light and a dark palette, drawn by the grid's delegate:
// pictures for a look by eye, and the row colours read back.
TEST_F(EReceiptCertificatesTest, TheListInALightAndADarkPalette)
{
    Preload(5);
    const struct
    {
        const char* Name;
        AppTest::TGridLook Look;
    } looks[] = {
        { "EReceiptCertificateListLight", AppTest::LightGridLook },
        { "EReceiptCertificateListDark", AppTest::DarkGridLook },
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        auto view = Make<TEReceiptCertificateListView>(ListId);
        AppTest::ApplyGridLook(*view, look);
        Owner.resize(700, 360);
        view->resize(700, 360);
        Owner.show();
        view->show();
        view->ButtonRead->click();
        TStringGrid* grid = view->Certificates;
        // Row 3 becomes current. It is an odd row, so its colour shows that the selection wins
        // over the striping.
        grid->setCurrentCell(3, 0);
        ASSERT_EQ(grid->RowCount(), 6);
        AppTest::CheckScreenshot(*view, QString::fromLatin1(name), { grid, view->CountInfo, view->ButtonRead });

        const QImage image = grid->viewport()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        // Reads a point close to the row's top left corner, away from the text. The ratio turns
        // the widget's coordinates into the image's pixels, which differ on a scaled display.
        const auto pixel
            = [&](int row) { return QColor(image.pixel(QPoint(1, grid->rowViewportPosition(row) + 2) * ratio)); };
        // Row 0 is the header and has the button colour. Below it odd rows have a shade derived
        // from the base colour and even rows the base colour itself.
        EXPECT_EQ(pixel(0), look.Button);
        EXPECT_EQ(pixel(1), UI::StringGrid::OddRowBackground(look.Base));
        EXPECT_EQ(pixel(2), look.Base);
        EXPECT_EQ(pixel(3), look.Highlight);
        EXPECT_EQ(pixel(5), UI::StringGrid::OddRowBackground(look.Base));
        // The free width goes to the fingerprint and the subject.
        EXPECT_GT(grid->columnWidth(1), grid->columnWidth(3));
        // The last column is taken to be as wide as column 3, as both hold dates. The columns
        // together have to fill the viewport, give or take one pixel.
        EXPECT_GE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2) + 2 * grid->columnWidth(3),
            grid->viewport()->width() - 1);
        Owner.hide();
    }
}

// ---------------------------------------------------------------------------
// Delete

TEST_F(EReceiptCertificatesTest, ARowsFingerprintIsDeletedAndLeavesTheList)
{
    const QList<QByteArray> kept = Preload(3);
    const QString second = QString::fromLatin1(TestCertificates::Fingerprint(kept[1]));
    auto view = Make<TEReceiptCertificateDeleteView>(DeleteId);
    // The main button of this view is the delete, not the read that fills its grid.
    EXPECT_EQ(view->PrimaryButton(), view->ButtonSend);
    view->ButtonRead->click();
    ASSERT_EQ(view->FGrid->Certificates().size(), 3);
    EXPECT_TRUE(view->Fingerprint->text().isEmpty()) << "filling copies nothing";

    // Qt's own calls take the row first: row 2 is the second certificate, and column 3 shows that
    // any cell of the row will do, not just the fingerprint's.
    view->Certificates->setCurrentCell(2, 3);
    // Setting the current cell sends no click, so the signal a mouse click would give is emitted
    // by hand.
    Q_EMIT view->Certificates->cellClicked(2, 3);
    EXPECT_EQ(view->Fingerprint->text(), second);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent().last(), "@CERTD" + second.toLatin1() + "\r");
    EXPECT_EQ(Store.Trusted(), QList<QByteArray>({ kept[0], kept[2] }));
    // After a successful delete the field is emptied, so a second click cannot repeat the command
    // for a certificate that is gone.
    EXPECT_TRUE(view->Fingerprint->text().isEmpty());
    ASSERT_EQ(view->FGrid->Certificates().size(), 2);
    // The third certificate has moved up to row 2.
    EXPECT_EQ(view->Certificates->Cells(1, 2), QString::fromLatin1(TestCertificates::Fingerprint(kept[2])));
    // The list is not asked for again.
    EXPECT_EQ(Sent().count("?CERTL"), 1);
}

TEST_F(EReceiptCertificatesTest, RefillingTheGridDoesNotCopyTheRowItLandsOn)
{
    const QList<QByteArray> kept = Preload(4);
    auto view = Make<TEReceiptCertificateDeleteView>(DeleteId);
    view->ButtonRead->click();
    // Moving to a row is enough to copy its fingerprint, with no click. This is what refilling the
    // grid must not set off.
    view->Certificates->setCurrentCell(4, 0);
    EXPECT_EQ(view->Fingerprint->text(), QString::fromLatin1(TestCertificates::Fingerprint(kept[3])));
    view->Fingerprint->clear();
    // Fewer rows: the current row moves up while the grid is filled.
    for (int i = 1; i < 4; ++i)
        Session.ExecuteChecked("@CERTD" + TestCertificates::Fingerprint(kept[i]) + "\r");
    QList<int> moves;
    // Records whether the current cell really moved during the refill. Without a move the empty
    // fingerprint below would prove nothing.
    QObject::connect(
        view->Certificates, &QTableWidget::currentCellChanged, [&](int row, int, int, int) { moves << row; });
    view->ButtonRead->click();
    EXPECT_FALSE(moves.isEmpty());
    EXPECT_TRUE(view->Fingerprint->text().isEmpty());
}

TEST_F(EReceiptCertificatesTest, TypedFingerprintsAreCheckedAndNormalised)
{
    const QList<QByteArray> kept = Preload(1);
    const QByteArray fingerprint = TestCertificates::Fingerprint(kept[0]);
    auto view = Make<TEReceiptCertificateDeleteView>(DeleteId);

    // Typing: lower case goes up, other characters are dropped.
    view->Fingerprint->setFocus();
    // Traced through: a and b go up to A and B, the colon, the dash, 9 and the blank stay, and x,
    // z and g are dropped as no hexadecimal digits.
    QTest::keyClicks(view->Fingerprint, QStringLiteral("ab:x-9z g"));
    EXPECT_EQ(view->Fingerprint->text(), QStringLiteral("AB:-9 "));

    view->Fingerprint->setText(QStringLiteral("AB:CD"));
    // The colon is not counted, so AB:CD has 4 digits.
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Skrót SHA-256 ma 64 znaki szesnastkowe, podano 4."));
    view->Fingerprint->clear();
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }),
        U("Podaj skrót SHA-256 certyfikatu — odczytasz go z listy certyfikatów zaufanych (Odbierz)."));
    // Both refusals came from the view, before any command.
    EXPECT_TRUE(Sent().isEmpty());

    // 32 lower-case pairs with ":" go out as 64 upper-case digits.
    QStringList pairs;
    // Cuts the 64 digits into 32 pairs, the form in which fingerprints are often written.
    for (int i = 0; i < 64; i += 2)
        pairs << QString::fromLatin1(fingerprint.mid(i, 2).toLower());
    view->Fingerprint->setText(pairs.join(QLatin1Char(':')));
    view->ButtonSend->click();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "@CERTD" + fingerprint + "\r" }));
    // An empty store shows that the printer knew the certificate by the digits sent.
    EXPECT_TRUE(Store.Trusted().isEmpty());
}

TEST_F(EReceiptCertificatesTest, AFailedDeleteKeepsTheRowAndTheFingerprint)
{
    Preload(1);
    auto view = Make<TEReceiptCertificateDeleteView>(DeleteId);
    view->ButtonRead->click();
    const QString listed = view->Certificates->Cells(1, 1);
    // The printer loses it meanwhile.
    Session.ExecuteChecked("@CERTD" + listed.toLatin1() + "\r");
    view->Fingerprint->setText(listed);
    view->ButtonSend->click();
    // The printer knows no such certificate any more and refuses the command.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(view->Fingerprint->text(), listed);
    // A row leaves the grid only after the printer has accepted the delete, so the refused one is
    // still listed.
    EXPECT_EQ(view->FGrid->Certificates().size(), 1);
}

} // namespace
