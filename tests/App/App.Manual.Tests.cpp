/*
 * Checks the PDF manuals of the program: their names and resources, the rendering, the copy kept
 * in the settings folder, and the HTML they are made from. Most tests walk one table of languages,
 * so a new row there extends them at once. The last test instead collects the marked program texts
 * from both HTML resources and compares the two sets by way of the built-in dictionary. Renderings
 * go to temporary folders, except in the reuse test, which works in the settings folder and
 * removes its files before and after.
 */
#include "App.Manual.h"

#include "Configuration.h"
#include "ManualPdf.h"
#include "Translation.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// An unreadable resource gives an empty string, not a failure, so callers must check that they
// found something, as the picture test does with its count.
QString ResourceText(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every text of the program that a manual names is marked as
// <span class="ui">...</span>.
QSet<QString> ProgramTexts(const QString& html)
{
    // The text may hold no tag of its own: a span with nested markup does not match and is left
    // out of the set. Entities stay as the HTML spells them.
    static const QRegularExpression marked(QStringLiteral("<span class=\"ui\">([^<]*)</span>"));
    QSet<QString> texts;
    for (auto it = marked.globalMatch(html); it.hasNext();)
        texts.insert(it.next().captured(1));
    return texts;
}

// The built-in dictionary, Polish to English, both without accelerators.
QHash<QString, QSet<QString>> Dictionary()
{
    // EXPECT, because ASSERT returns without a value and so cannot stand in a function that has a
    // result.
    QFile file(QStringLiteral(":/Dictionary_TXT"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = Translation::DictionaryLinesFromBytes(file.readAll());
    // Cuts the six characters before the text and the closing quote: PLK: "Plik" has 11
    // characters, so mid(6, 4) gives Plik.
    const auto quoted = [](const QString& line) { return line.mid(6, line.size() - 7); };
    QHash<QString, QSet<QString>> result;
    // Only an ENU line directly after its PLK line makes a pair. The same Polish text may come up
    // again with another translation, hence a set for each key.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("PLK: \"")) && lines.at(i + 1).startsWith(QLatin1String("ENU: \"")))
            result[Translation::StripAccelerators(quoted(lines.at(i)))].insert(
                Translation::StripAccelerators(quoted(lines.at(i + 1))));
    return result;
}

struct TManualLanguage
{
    quint8 Language;
    const char* FileName;
    const char* Resource;
};

const TManualLanguage ManualLanguages[] = {
    { Translation::LanguagePolish, "Instrukcja Pelmar3.pdf", ":/Manual_PL" },
    { Translation::LanguageEnglish, "Pelmar3 Manual.pdf", ":/Manual_EN" },
};

TEST(Manual, NamesAndResourcesPerLanguage)
{
    for (const TManualLanguage& c : ManualLanguages) {
        EXPECT_EQ(App::Manual::FileName(c.Language), c.FileName);
        EXPECT_EQ(App::Manual::ResourceName(c.Language), c.Resource);
        // The ":/" prefix points into the resources built into the program, so this shows that the
        // manual was really linked in.
        EXPECT_TRUE(QFileInfo::exists(c.Resource)) << c.Resource;
    }
}

TEST(Manual, RendersEachLanguageAsAPdfOfSeveralPages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const TManualLanguage& c : ManualLanguages) {
        const QString path = folder.filePath(QString::fromUtf8(c.FileName));
        ASSERT_TRUE(App::Manual::RenderPdf(QString::fromUtf8(c.Resource), path)) << c.FileName;
        const ManualPdf::TInfo pdf = ManualPdf::Inspect(path);
        EXPECT_TRUE(pdf.Valid) << c.FileName;
        // Eleven chapters with tables do not fit on a few pages.
        EXPECT_GE(pdf.Pages, 8) << c.FileName;
    }
}

TEST(Manual, AFailedRenderingWritesNothingAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // Three failures follow: an unknown resource, a target in a folder that does not exist, and a
    // target name taken by a folder.
    const QString missingResource = folder.filePath(QStringLiteral("a.pdf"));
    EXPECT_FALSE(App::Manual::RenderPdf(QStringLiteral(":/Manual_XX"), missingResource));
    EXPECT_FALSE(QFileInfo::exists(missingResource));

    EXPECT_FALSE(
        App::Manual::RenderPdf(QStringLiteral(":/Manual_PL"), folder.filePath(QStringLiteral("no/such/b.pdf"))));

    // A folder where the file should go cannot be replaced.
    const QString blocked = folder.filePath(QStringLiteral("c.pdf"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(App::Manual::RenderPdf(QStringLiteral(":/Manual_PL"), blocked));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Laying the manual out takes a while: the copy in the settings folder is
// made once per language and program version and reused after that.
TEST(Manual, IsRenderedOncePerLanguageAndVersionAndReused)
{
    for (const TManualLanguage& c : ManualLanguages) {
        SCOPED_TRACE(c.FileName);
        // The name is appended without a separator, which relies on SettingsFolder() ending with
        // one.
        const QString copy = Configuration::SettingsFolder() + QString::fromUtf8(c.FileName);
        const QString stamp = App::Manual::StampFileName(copy);
        // A copy and stamp left by an earlier run could be reused, and the first rendering would
        // go untested.
        QFile::remove(copy);
        QFile::remove(stamp);

        ASSERT_EQ(App::Manual::PrepareManual(c.Language, "3.0.0.0X (64bit Release)"), copy);
        EXPECT_TRUE(ManualPdf::Inspect(copy).Valid);
        // Marked, so that a second rendering would show.
        {
            // The block closes the file, so the added line is on disk before FileBytes reads it. A
            // line starting with % is a comment in PDF.
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("\n% reused\n");
        }
        const QByteArray marked = FileBytes(copy);
        EXPECT_EQ(App::Manual::PrepareManual(c.Language, "3.0.0.0X (64bit Release)"), copy);
        EXPECT_EQ(FileBytes(copy), marked) << "rendered again";

        // Another version, or no stamp, renders it anew.
        EXPECT_EQ(App::Manual::PrepareManual(c.Language, "3.0.0.1X (64bit Release)"), copy);
        EXPECT_NE(FileBytes(copy), marked);
        // The version stays the same as in the last call, so only the missing stamp can cause the
        // new rendering. The copy is overwritten with text that is no PDF, and a valid PDF
        // afterwards proves that it was replaced.
        QFile::remove(stamp);
        {
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("stale");
        }
        App::Manual::PrepareManual(c.Language, "3.0.0.1X (64bit Release)");
        EXPECT_TRUE(ManualPdf::Inspect(copy).Valid);
        EXPECT_TRUE(QFileInfo::exists(stamp));
        QFile::remove(copy);
        QFile::remove(stamp);
    }
}

TEST(Manual, EveryPictureItShowsIsAnIconOfTheProgram)
{
    static const QRegularExpression picture(QStringLiteral("<img src=\"icon:([a-z0-9]+)\""));
    for (const TManualLanguage& c : ManualLanguages) {
        int count = 0;
        for (auto it = picture.globalMatch(ResourceText(QString::fromUtf8(c.Resource))); it.hasNext(); ++count) {
            const QString name = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(QStringLiteral(":/icons/full/%1.svg").arg(name)))
                << c.Resource << " " << name.toStdString();
        }
        // Without a match the loop checks nothing and would pass.
        EXPECT_GT(count, 0) << c.Resource;
    }
}

// The Polish manual names the program's texts as the program shows them,
// the English one their dictionary translations.
TEST(Manual, NamesTheProgramsOwnTextsInBothLanguages)
{
    const QHash<QString, QSet<QString>> dictionary = Dictionary();
    const QSet<QString> polish = ProgramTexts(ResourceText(QStringLiteral(":/Manual_PL")));
    const QSet<QString> english = ProgramTexts(ResourceText(QStringLiteral(":/Manual_EN")));
    ASSERT_FALSE(polish.isEmpty());

    QSet<QString> expectedEnglish;
    for (const QString& text : polish) {
        const auto found = dictionary.constFind(text);
        if (found == dictionary.constEnd()) {
            ADD_FAILURE() << "not a text of the program: " << text.toStdString();
            continue;
        }
        // Where one Polish text has several translations, any of them will do.
        QString translation = *found->constBegin();
        for (const QString& candidate : *found)
            if (english.contains(candidate))
                translation = candidate;
        expectedEnglish.insert(translation);
    }
    // Compared in both directions, so neither manual can name a text that the other leaves out.
    for (const QString& text : expectedEnglish)
        EXPECT_TRUE(english.contains(text)) << "the English manual lacks: " << text.toStdString();
    for (const QString& text : english)
        EXPECT_TRUE(expectedEnglish.contains(text)) << "not in the Polish manual: " << text.toStdString();
}

} // namespace
