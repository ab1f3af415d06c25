/*
 * Checks the about form in two ways: shown modally, with a queued answer reading its labels while
 * it is open, and filled through FillAbout without being shown. The expected checksum is worked
 * out here from the same program file, so it stays right when the program is rebuilt. Language and
 * settings outlive a single test, so the test that changes them puts them back.
 */
#include "About.Form.h"

#include "AppTestSupport.h"
#include "ModalAnswerer.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <zlib.h>

namespace {

// The program file's checksum, read whole and summed by zlib in one go.
QString WholeFileCRC(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const uLong crc = crc32_z(0L, reinterpret_cast<const Bytef*>(bytes.constData()), size_t(bytes.size()));
    // Padded to eight digits, so a sum of 0x1A2B reads 00001A2B.
    return QStringLiteral("%1").arg(quint32(crc), 8, 16, QLatin1Char('0')).toUpper();
}

TEST(AboutForm, ShowsTheVersionAndTheChecksumOfTheProgramFile)
{
    QString version;
    QString checksum;
    QString title;
    TModalAnswerer dialogs;
    // Runs inside ShowAbout, so the texts are copied out while the form is open.
    dialogs.Then([&](QDialog& dialog) {
        auto* form = qobject_cast<TAboutForm*>(&dialog);
        // EXPECT and not ASSERT: ASSERT returns without a value, and this lambda must return an
        // int.
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(UI::Modal::mrCancel);
        version = form->VersionLabel->text();
        checksum = form->CRC32Label->text();
        title = form->windowTitle();
        EXPECT_TRUE(form->OK->isDefault());
        EXPECT_TRUE(form->License->isReadOnly());
        EXPECT_EQ(form->size(), QSize(560, 430));
        return int(UI::Modal::mrOk);
    });
    About::Form::ShowAbout();
    EXPECT_EQ(title, "O programie");
    EXPECT_EQ(version, "Wersja 3.0.0.0X (64bit Release)");
    EXPECT_EQ(checksum, "Suma kontrolna " + WholeFileCRC(QCoreApplication::applicationFilePath()));
}

TEST(AboutForm, AnUnreadableProgramFileShowsZeros)
{
    // A new temporary directory is empty, so the path below names a file that cannot be opened.
    QTemporaryDir dir;
    TAboutForm form;
    About::Form::FillAbout(form, dir.filePath(QStringLiteral("brak")));
    EXPECT_EQ(form.CRC32Label->text(), "Suma kontrolna 00000000");
    EXPECT_EQ(form.VersionLabel->text(), "Wersja ");
}

TEST(AboutForm, InEnglishEveryLicenceLineIsTranslated)
{
    AppTest::ResetSettings();
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    TAboutForm form;
    About::Form::FillAbout(form, QCoreApplication::applicationFilePath());
    EXPECT_EQ(form.VersionLabel->text(), "Version 3.0.0.0X (64bit Release)");
    EXPECT_EQ(form.windowTitle(), "About");
    const QStringList lines = form.License->toPlainText().split('\n');
    EXPECT_EQ(lines.first(), "Licence terms");
    EXPECT_FALSE(form.License->toPlainText().contains(QStringLiteral("ą")));
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    AppTest::ResetSettings();
}

} // namespace
