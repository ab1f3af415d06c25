#include "UI.MonospacedFont.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetricsF>

using namespace Qt::Literals::StringLiterals;

namespace {

// The advances of the characters a column layout depends on, measured here
// rather than through the helper under test.
QList<qreal> ProbeAdvances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    QList<qreal> advances;
    for (const QChar c : u"0iWŁ"_s)
        advances << metrics.horizontalAdvance(c);
    return advances;
}

bool AllEqual(const QList<qreal>& advances)
{
    return std::all_of(advances.begin(), advances.end(), [&](qreal a) { return a == advances.first(); });
}

} // namespace

TEST(MonospacedFont, EveryPreferenceEndsInAFontWhoseCharactersAdvanceAlike)
{
    // A proportional family ("DejaVu Sans", installed with the build's
    // packages) is passed over like a family the machine lacks.
    for (const QString& family :
        { u"Courier New"_s, u"Consolas"_s, u"Lucida Console"_s, u"DejaVu Sans"_s, u"No Such Family"_s }) {
        SCOPED_TRACE(family.toStdString());
        for (const int pointSize : { 1, 10, 24, 48 }) {
            QFont font = UI::MonospacedFont::Font(family);
            font.setPointSize(pointSize);
            const QList<qreal> advances = ProbeAdvances(font);
            EXPECT_TRUE(AllEqual(advances))
                << QFontInfo(font).family().toStdString() << " at " << pointSize << " pt: 0 i W Ł advance "
                << advances.at(0) << ' ' << advances.at(1) << ' ' << advances.at(2) << ' ' << advances.at(3);
        }
    }
}

TEST(MonospacedFont, TellsAProportionalFontFromAMonospacedOne)
{
    EXPECT_FALSE(UI::MonospacedFont::HasEqualAdvances(QFont(u"DejaVu Sans"_s)));
    EXPECT_TRUE(UI::MonospacedFont::HasEqualAdvances(QFont(u"DejaVu Sans Mono"_s)));
    EXPECT_NE(UI::MonospacedFont::Font(u"DejaVu Sans"_s).family(), u"DejaVu Sans"_s);
}
