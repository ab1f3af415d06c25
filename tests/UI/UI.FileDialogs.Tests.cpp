/*
 * Tests the file dialog helpers, from splitting the filter text to complete open and save calls.
 * Filter and preparation checks work on a dialog that is never run. The Select functions wait
 * until their dialog closes, so each test first hands a TModalAnswerer the functions that will
 * inspect or change the dialog and return its result. File names and type indexes go in as the
 * starting choice and come back as the user's, and a cancelled dialog leaves them as they were.
 */
#include "UI.FileDialogs.h"

#include "ModalAnswerer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <stdexcept>

using namespace UI::FileDialogs;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two pairs of name and mask. Type indexes count from 1, so 1 means the text files and 2 all
// files.
const QString TextFilter = u"Pliki tekstu (*.txt;*.rtf)|*.txt;*.rtf|Wszystkie pliki (*.*)|*.*"_s;

// Throws on another kind of dialog, since a reference cannot stand for "none" and the caller uses
// it at once.
QFileDialog& AsFileDialog(QDialog& dialog)
{
    auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
    if (!fileDialog)
        throw std::runtime_error("not a file dialog");
    return *fileDialog;
}

// A temporary folder with a few empty files and a sub-folder.
class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // without its folder and files.
        ASSERT_TRUE(FDir.isValid());
        for (const char* name : { "a.txt", "b.txt", "c.rtf" }) {
            QFile file(Path(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(FDir.path()).mkdir(u"sub"_s));
    }
    QString Path(const QString& name) const { return FDir.path() + u"/"_s + name; }

    QTemporaryDir FDir;
};

TEST(FileDialogsFilter, PairsNamesWithMasks)
{
    const struct
    {
        QString Filter;
        int Count;
    } cases[] = {
        { u""_s, 0 },
        { u"Pliki (*.txt)|*.txt|Zbędny"_s, 1 },
        { TextFilter, 2 },
        { u"Jeden"_s, 0 },
    };
    // Parts are taken in pairs and a name left without a mask is dropped: "Pliki
    // (*.txt)|*.txt|Zbędny" has three parts and gives one type, while "Jeden" has one part and
    // gives none.
    for (const auto& c : cases)
        EXPECT_EQ(ParseFilter(c.Filter).size(), c.Count) << c.Filter.toStdString();

    const QList<TFileType> types = ParseFilter(TextFilter);
    EXPECT_EQ(types.at(0).Name, u"Pliki tekstu (*.txt;*.rtf)"_s);
    EXPECT_EQ(types.at(0).Mask, u"*.txt;*.rtf"_s);
    EXPECT_EQ(types.at(1).Mask, u"*.*"_s);
}

TEST(FileDialogsFilter, MasksBecomeDialogFileTypes)
{
    QFileDialog dialog;
    AddFileTypes(dialog, TextFilter);
    const QStringList nameFilters = dialog.nameFilters();
    ASSERT_EQ(nameFilters.size(), 2);
    // Qt separates patterns by blanks; "*.*" also matches names without a dot.
    EXPECT_TRUE(nameFilters.at(0).endsWith(u"(*.txt *.rtf)"_s)) << nameFilters.at(0).toStdString();
    EXPECT_TRUE(nameFilters.at(1).endsWith(u"(*)"_s)) << nameFilters.at(1).toStdString();

    QFileDialog empty;
    const QStringList before = empty.nameFilters();
    // An empty filter must leave the dialog's own default filters in place, not clear them.
    AddFileTypes(empty, QString());
    EXPECT_EQ(empty.nameFilters(), before);
}

TEST_F(FileDialogsTest, PrepareTakesTheFolderOfTheFileName)
{
    QFileDialog dialog;
    // Qt's own dialog lets the folder, the selection and the type be read back without being
    // shown, where a native one could depend on the platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The default folder is "sub", but the file name brings a folder of its own, and that one
    // wins. The suffix is passed with its dot and has to arrive as "txt".
    PrepareFileDialog(dialog, TextFilter, u".txt"_s, Path(u"sub"_s), u"Tytuł"_s, Path(u"a.txt"_s), 2);
    // Canonical paths resolve links, so a temporary folder reached through one still compares
    // equal.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(FDir.path()).canonicalPath());
    EXPECT_EQ(dialog.selectedFiles().value(0), Path(u"a.txt"_s));
    EXPECT_EQ(dialog.windowTitle(), u"Tytuł"_s);
    EXPECT_EQ(dialog.defaultSuffix(), u"txt"_s);
    EXPECT_EQ(SelectedTypeIndex(dialog), 2);
}

TEST_F(FileDialogsTest, PrepareWithBareNameStartsInTheDefaultFolder)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    PrepareFileDialog(dialog, TextFilter, QString(), Path(u"sub"_s), QString(), u"nowy.txt"_s, 0);
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(Path(u"sub"_s)).canonicalPath());
    // 0 is below the first type, which has the index 1, so the dialog stays on the first one.
    EXPECT_EQ(SelectedTypeIndex(dialog), 1);

    // A missing folder is left to the dialog.
    QFileDialog missing;
    missing.setOption(QFileDialog::DontUseNativeDialog);
    const QString before = missing.directory().path();
    // Both the default folder and the folder of the file name are "none", which was not created,
    // so neither can be the starting folder.
    PrepareFileDialog(missing, QString(), QString(), Path(u"none"_s), QString(), Path(u"none/x.txt"_s), 0);
    EXPECT_EQ(missing.directory().path(), before);
}

TEST_F(FileDialogsTest, OpenFilesReturnsExactlyTheChosenFiles)
{
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        QFileDialog& fileDialog = AsFileDialog(dialog);
        EXPECT_EQ(fileDialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(fileDialog.acceptMode(), QFileDialog::AcceptOpen);
        // Several names go in as one text, each in quotes, the form in which the dialog's name
        // field takes more than one file.
        fileDialog.selectFile(u"\"a.txt\" \"b.txt\" \"c.rtf\""_s);
        return int(QDialog::Accepted);
    });
    // The earlier content must be replaced, not added to, so "stary.txt" may not appear in the
    // result.
    QStringList files { u"stary.txt"_s };
    ASSERT_TRUE(SelectOpenFiles(TextFilter, files, QString(), FDir.path(), u"Wybierz"_s));
    EXPECT_EQ(files, (QStringList { Path(u"a.txt"_s), Path(u"b.txt"_s), Path(u"c.rtf"_s) }));
    EXPECT_EQ(answerer.Titles, QStringList { u"Wybierz"_s });
}

TEST_F(FileDialogsTest, CancelChangesNothing)
{
    TModalAnswerer answerer;
    const auto cancel = [](QDialog& dialog) {
        // Picks another file before rejecting, so a function that copied the selection without
        // looking at the result would be caught.
        AsFileDialog(dialog).selectFile(u"b.txt"_s);
        return int(QDialog::Rejected);
    };
    // One answer for each of the three calls below, used up in turn.
    answerer.Then(cancel).Then(cancel).Then(cancel);
    QString fileName = Path(u"a.txt"_s);
    int typeIndex = 2;
    EXPECT_FALSE(SelectOpenFileTyped(TextFilter, fileName, typeIndex, QString(), QString(), QString()));
    EXPECT_FALSE(SelectSaveFile(TextFilter, fileName, QString(), QString(), QString()));
    EXPECT_EQ(fileName, Path(u"a.txt"_s));
    EXPECT_EQ(typeIndex, 2);
    QStringList files { u"x"_s };
    EXPECT_FALSE(SelectOpenFiles(TextFilter, files, QString(), QString(), QString()));
    EXPECT_EQ(files, QStringList { u"x"_s });
}

// A dialog without a title carries the system dialog's own in the
// program's language, never an empty one (which shows the program's name);
// a title given is shown as it is.
TEST_F(FileDialogsTest, WithoutATitleTheSystemDialogsOwnInTheProgramsLanguage)
{
    QString fileName = Path(u"a.txt"_s);
    QStringList files;
    TModalAnswerer answerer;
    // One title for each language, Polish before English. A title passed by the caller is not
    // translated, so the last check expects the same text twice.
    const QStringList open { u"Otwórz"_s, u"Open"_s };
    EXPECT_EQ(DialogTitlesInEachLanguage(
                  answerer, [&] { SelectOpenFile(TextFilter, fileName, QString(), QString(), QString()); }),
        open);
    EXPECT_EQ(DialogTitlesInEachLanguage(
                  answerer, [&] { SelectOpenFiles(TextFilter, files, QString(), QString(), QString()); }),
        open);
    EXPECT_EQ(DialogTitlesInEachLanguage(
                  answerer, [&] { SelectSaveFile(TextFilter, fileName, QString(), QString(), QString()); }),
        (QStringList { u"Zapisz jako"_s, u"Save As"_s }));
    EXPECT_EQ(DialogTitlesInEachLanguage(
                  answerer, [&] { SelectSaveFile(TextFilter, fileName, QString(), QString(), u"Zapisz raport"_s); }),
        (QStringList { u"Zapisz raport"_s, u"Zapisz raport"_s }));
}

TEST_F(FileDialogsTest, SaveTypedReturnsTheNameAndTheChosenType)
{
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        QFileDialog& fileDialog = AsFileDialog(dialog);
        EXPECT_EQ(fileDialog.acceptMode(), QFileDialog::AcceptSave);
        // The question before overwriting an existing file has to stay switched on.
        EXPECT_FALSE(fileDialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(SelectedTypeIndex(fileDialog), 1);
        // The filter list counts from 0 and the type index from 1, so at(1) is the type that comes
        // back as 2.
        fileDialog.selectNameFilter(fileDialog.nameFilters().at(1));
        fileDialog.selectFile(u"raport"_s);
        return int(QDialog::Accepted);
    });
    QString fileName = Path(u"sub/stary.txt"_s);
    int typeIndex = 1;
    ASSERT_TRUE(SelectSaveFileTyped(TextFilter, fileName, typeIndex, u"txt"_s, QString(), QString()));
    // The folder comes from the old name, "sub/stary.txt", and the ending from the default suffix
    // "txt", as "raport" was entered without one. Choosing the "*.*" type does not stop the suffix
    // from being added.
    EXPECT_EQ(fileName, Path(u"sub/raport.txt"_s));
    EXPECT_EQ(typeIndex, 2);
}

TEST_F(FileDialogsTest, OpenFileChecksThatTheFileExists)
{
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        QFileDialog& fileDialog = AsFileDialog(dialog);
        EXPECT_EQ(fileDialog.fileMode(), QFileDialog::ExistingFile);
        // The name passed in is already selected, so accepting without touching anything gives the
        // same path back.
        EXPECT_EQ(fileDialog.selectedFiles().value(0), Path(u"b.txt"_s));
        return int(QDialog::Accepted);
    });
    QString fileName = Path(u"b.txt"_s);
    ASSERT_TRUE(SelectOpenFile(TextFilter, fileName, QString(), QString(), QString()));
    EXPECT_EQ(fileName, Path(u"b.txt"_s));
}

} // namespace
