/*
 * Drives QLineEdit widgets through typing, pasting and inserting, and checks the text, maximum
 * length and caret that a filter from AttachCharFilter leaves. TypeChar sends key events, and
 * TKeySpyEdit records the ones that get past the filter. Paste and insert bring no key events, so
 * they exercise the correction of text that has already entered the edit.
 */
#include "UI.InputFilters.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace Protocol::CharSets;
using namespace UI::InputFilters;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sends one typed character the way the keyboard does.
void TypeChar(QLineEdit& edit, const QString& text, Qt::Key key = Qt::Key_unknown)
{
    // sendEvent runs the edit's event filters and handlers before it returns, so a test can check
    // the text straight after.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &release);
}

// Records the key presses that reach the edit's own key handler.
class TKeySpyEdit : public QLineEdit
{
public:
    QStringList Seen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Recorded before the base class acts, so a key counts as seen even if the edit inserts
        // nothing for it.
        Seen << event->text();
        QLineEdit::keyPressEvent(event);
    }
};

TEST(InputFilters, AttachWithoutEditGivesNothing)
{
    EXPECT_EQ(AttachCharFilter(nullptr, DigitsRule(0)), nullptr);
}

TEST(InputFilters, AttachingAgainReusesTheFilterAndShortens)
{
    QLineEdit edit;
    // Longer than the rule and set before the filter exists, so attaching must itself shorten the
    // text.
    edit.setText(QString(300, QChar('x')));
    TEditCharFilter* first = AttachCharFilter(&edit, PrintableRule(271));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(edit.text().size(), 271);
    EXPECT_EQ(edit.maxLength(), 271);

    TEditCharFilter* second = AttachCharFilter(&edit, PrintableRule(106));
    EXPECT_EQ(second, first);
    EXPECT_EQ(edit.findChildren<TEditCharFilter*>().size(), 1);
    EXPECT_EQ(edit.text().size(), 106);
    EXPECT_EQ(edit.maxLength(), 106);
    EXPECT_EQ(second->Rule().MaxLength, 106);
}

TEST(InputFilters, UnlimitedRuleKeepsTheEditsMaximum)
{
    QLineEdit edit;
    edit.setMaxLength(20);
    AttachCharFilter(&edit, DigitsRule(0));
    EXPECT_EQ(edit.maxLength(), 20);
}

TEST(InputFilters, TypedKeysAreFilteredBeforeTheEditSeesThem)
{
    TKeySpyEdit edit;
    AttachCharFilter(&edit, MakeCharRule(u"ABCŁ"_s, true, 0, true));

    // The rule holds capitals only: ł becomes Ł, ą becomes A and b becomes B.
    TypeChar(edit, u"ł"_s);
    TypeChar(edit, u"ą"_s);
    TypeChar(edit, u"x"_s); // dropped: never reaches the edit
    TypeChar(edit, u"b"_s);
    EXPECT_EQ(edit.text(), u"ŁAB"_s);
    EXPECT_FALSE(edit.Seen.contains(u"x"_s));

    // Backspace carries character 8 as its text, which is not in the rule's set, yet it must pass
    // or nothing could be deleted.
    TypeChar(edit, QString(QChar(8)), Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), u"ŁA"_s);
    EXPECT_EQ(edit.Seen.last(), QString(QChar(8)));
}

TEST(InputFilters, PasteIsReplacedByItsPlainFormAtOnce)
{
    QLineEdit edit;
    edit.show();
    AttachCharFilter(&edit, PrintableRule(106));
    edit.setText(u"[]"_s);
    edit.setCursorPosition(1);
    QApplication::clipboard()->setText(u"Zażółć gęślą jaźń"_s);
    edit.paste();
    EXPECT_EQ(edit.text(), u"[Zazolc gesla jazn]"_s);
    // Caret 1 plus the 17 pasted characters.
    EXPECT_EQ(edit.cursorPosition(), 18); // after the pasted part
}

TEST(InputFilters, LongPasteIsCutToTheLimit)
{
    QLineEdit edit;
    AttachCharFilter(&edit, PrintableRule(106));
    QString pasted;
    while (pasted.size() < 150)
        pasted += u"żółw "_s;
    QApplication::clipboard()->setText(pasted);
    edit.paste();
    EXPECT_EQ(edit.text(), FilterText(PrintableRule(106), pasted));
    EXPECT_EQ(edit.text().size(), 106);
    EXPECT_TRUE(edit.text().startsWith(u"zolw zolw"_s));
}

TEST(InputFilters, CaretStaysBehindTheSameCharacters)
{
    QLineEdit edit;
    AttachCharFilter(&edit, DigitsRule(0));
    edit.setText(u"1"_s);
    edit.setCursorPosition(1);
    edit.insert(u"a2b"_s); // caret after "1a2b", before nothing
    EXPECT_EQ(edit.text(), u"12"_s);
    EXPECT_EQ(edit.cursorPosition(), 2);

    edit.setCursorPosition(1);
    // The edit briefly holds "1x92" with the caret at 3; dropping the x before it moves it to 2.
    edit.insert(u"x9"_s);
    EXPECT_EQ(edit.text(), u"192"_s);
    EXPECT_EQ(edit.cursorPosition(), 2);
}

} // namespace
