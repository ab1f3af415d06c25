/*
 * Checks both directions of the text header view: editor text going out as a command, and a
 * scripted printer answer coming back into the editor. Text is Unicode in the editor and Mazovia
 * bytes in the frames, so the tests state the converted bytes themselves.
 */
#include "Operations.Views.TextHeader.h"

#include "ConfigurationViewsTestSupport.h"
#include "Frame.PrintTextEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace ConfigurationTest;

namespace {

using TextHeaderViewTest = ConfigurationViewTest;

// The session's code pages start as Mazovia: "ł" is 0x92 there.
TEST_F(TextHeaderViewTest, SendsTheEditorTextPerLanguage)
{
    auto* view = Make<TTextHeaderView>(161);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Language->currentIndex(), 3);
    view->FEditor->SetFormattedText(U("\x1b+\x1b|SKLEP\nał"));
    // The expected body starts from what the editor holds, then swaps the UTF-8 pairs of "ą" and
    // "ł" for their single Mazovia bytes. Another Polish letter in the sample text would need its
    // own replacement here.
    const QByteArray body
        = view->FEditor->FormattedText().toUtf8().replace("\xc4\x85", "\x86").replace("\xc5\x82", "\x92");
    view->ButtonSend->click();
    Choose(view->Language, 2);
    view->IsFiscal->setChecked(true);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0$f" + body + '\xFF', "0;0;2;1$f" + body + '\xFF' }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextHeaderViewTest, ReadingReplacesTheEditorText)
{
    auto* view = Make<TTextHeaderView>(161);
    view->FEditor->SetFormattedText(QStringLiteral("OLD"));
    Printer.Reply(TEmulatorReply::Frame("3;0#U\x1b+\x1b|FIRMA\n\x1b>Krak\xA2w \x92"));
    // The reply is queued before the click, and the read is over when click() returns, so no
    // WaitForSent is needed.
    view->ButtonRead->click();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "3;0^u" }));
    EXPECT_EQ(view->FEditor->FormattedText(), U("\x1b+\x1b|FIRMA\n\x1b>Kraków ł"));

    // An answer without "#U" empties the editor.
    Printer.Reply(TEmulatorReply::Frame("3;0^u"));
    view->ButtonRead->click();
    EXPECT_EQ(view->FEditor->FormattedText(), QString());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
