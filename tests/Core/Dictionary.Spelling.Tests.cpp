// The dictionary's English texts spell each word one way: not "-ise" in one
// text and "-ize" in another (nor "-yse" and "-yze"), in any form of the
// word, prefixed or not, and not with a hyphen in one text and without it
// in another.
#include "Translation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// Stems shorter than this are whole words of their own ("size" is no
// "-ise" word), so only a longer one is looked for inside another.
constexpr qsizetype ShortestSharedStem = 5;

// The words, in lower case, that the texts spell in two ways.
QStringList SpeltTwoWays(const QStringList& texts)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+(?:-[A-Za-z]+)*"));
    static const QRegularExpression made(QStringLiteral("^([a-z]+?[iy])([sz])(e|ed|es|ing|er|ers|ation|ations|able)$"));
    QSet<QString> words;
    for (const QString& text : texts)
        for (const QRegularExpressionMatch& match : word.globalMatch(text))
            words.insert(match.captured().toLower());

    QStringList faults;
    // The words made with each stem, by the letter they are made with.
    QMap<QString, QMap<QChar, QStringList>> stems;
    for (const QString& found : words) {
        if (found.contains(QLatin1Char('-')) && words.contains(QString(found).remove(QLatin1Char('-'))))
            faults << found + QStringLiteral(" / ") + QString(found).remove(QLatin1Char('-'));
        const QRegularExpressionMatch match = made.match(found);
        if (match.hasMatch())
            stems[match.captured(1)][match.captured(2).at(0)] << found;
    }
    // A prefixed stem ("unrecogni") is one word with the shortest stem it
    // ends with ("recogni").
    QMap<QString, QMap<QChar, QStringList>> families;
    for (auto stem = stems.cbegin(); stem != stems.cend(); ++stem) {
        QString root = stem.key();
        for (const QString& other : stems.keys())
            if (other.size() >= ShortestSharedStem && other.size() < root.size() && stem.key().endsWith(other))
                root = other;
        for (auto letter = stem->cbegin(); letter != stem->cend(); ++letter)
            families[root][letter.key()] << letter.value();
    }
    for (const QMap<QChar, QStringList>& family : families)
        if (family.size() > 1) {
            QStringList withS = family.value(QLatin1Char('s'));
            QStringList withZ = family.value(QLatin1Char('z'));
            withS.sort();
            withZ.sort();
            faults << withS.join(QStringLiteral(", ")) + QStringLiteral(" / ") + withZ.join(QStringLiteral(", "));
        }
    faults.sort();
    return faults;
}

QStringList EnglishTexts()
{
    QFile file(QStringLiteral(":/Dictionary_TXT"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList texts;
    for (const QString& line : Translation::DictionaryLinesFromBytes(file.readAll()))
        if (line.startsWith(QLatin1String("ENU: \"")))
            texts << line.mid(6, line.size() - 7);
    return texts;
}

TEST(DictionarySpelling, AWordSpeltTwoWaysIsFound)
{
    const struct
    {
        QStringList Texts;
        QStringList Faults;
    } cases[] = {
        { { "Authorisation code", "Authorization code entry" }, { "authorisation / authorization" } },
        { { "The printer is fiscalised", "Fiscalization date", "Refiscalized" },
            { "fiscalised / fiscalization, refiscalized" } },
        { { "Not recognised", "Unrecognized device" }, { "recognised / unrecognized" } },
        { { "Analyse the answer", "Analyzing" }, { "analyse / analyzing" } },
        { { "On-line sale", "Online" }, { "on-line / online" } },
        // One way each; "size" and "advertise" are no pair.
        { { "Authorization code", "Fiscalized", "Size", "Resize", "Advertisement", "Advertise", "Online" }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeltTwoWays(c.Texts), c.Faults) << c.Texts.join(QStringLiteral(" | ")).toStdString();
}

TEST(DictionarySpelling, EachEnglishWordIsSpeltOneWay)
{
    const QStringList texts = EnglishTexts();
    ASSERT_FALSE(texts.isEmpty());
    const QStringList faults = SpeltTwoWays(texts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
