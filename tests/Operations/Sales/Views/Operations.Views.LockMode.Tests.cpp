/*
 * Tests how the lock mode view sends its two memos and keeps them between runs. On the wire the
 * lines of a memo are parted by line feeds and each memo ends with a carriage return, while the
 * stored form must fit on one line of the configuration. Both paths have to keep blank lines and
 * trailing breaks.
 */
#include "Configuration.h"
#include "Operations.Views.LockMode.h"
#include "SalesViewsTestSupport.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using LockModeViewTest = SalesViewTest;

TEST_F(LockModeViewTest, TheMemosGoOutLineByLine)
{
    std::unique_ptr<TLockModeView> view(Make<TLockModeView>(205));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Action->currentIndex(), 1);
    view->MainText->setPlainText(U("Łódź\ndruga"));
    view->InfoText->setPlainText(QStringLiteral("info\n"));
    // The helper joins lines with CR LF, though the frame below holds only LF between them, since
    // CR ends the whole text there.
    EXPECT_EQ(Operations::Views::LockMode::MemoLinesText(view->MainText), U("Łódź\r\ndruga"));
    view->ButtonSend->click();
    Choose(view->Action, 0);
    view->MainText->clear();
    view->InfoText->clear();
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "1!l\x9C\xA2"
                            "d\xA6\ndruga\rinfo\n\r",
            "0!l\r\r" }));
}

TEST_F(LockModeViewTest, BothTextsComeBackWholeAfterARestart)
{
    // The text mixes outer spaces, a blank line and pieces that look like escape codes, so an
    // encoding that trims or fails to escape its own marks would change it.
    const QString main = U("  wcięty\n<CR> i < oraz <#$20>\n\nostatni  ");
    const QString info = QStringLiteral("\n jedna \n");
    {
        std::unique_ptr<TLockModeView> view(Make<TLockModeView>(205));
        Choose(view->Action, 0);
        view->MainText->setPlainText(main);
        view->InfoText->setPlainText(info);
        view->SaveState();
    }
    const QString stored = Configuration::Config().ReadString(
        QStringLiteral("Operacja.TLockModeView"), QStringLiteral("TekstGlowny"), QString());
    EXPECT_FALSE(stored.contains(QLatin1Char('\n')));
    EXPECT_FALSE(stored.contains(QLatin1Char('\r')));
    // Flushing and then freeing the configuration makes the new view read what was really written,
    // not values still held in memory.
    Configuration::Config().Flush();
    Configuration::FreeConfig();
    std::unique_ptr<TLockModeView> view(Make<TLockModeView>(205));
    EXPECT_EQ(view->Action->currentIndex(), 0);
    EXPECT_EQ(view->MainText->toPlainText(), main);
    EXPECT_EQ(view->InfoText->toPlainText(), info);
}

TEST_F(LockModeViewTest, AMissingKeyEmptiesTheMemo)
{
    std::unique_ptr<TLockModeView> view(Make<TLockModeView>(205));
    view->MainText->setPlainText(QStringLiteral("x"));
    // A missing key counts as empty text; it does not leave what was typed before.
    view->LoadState();
    EXPECT_EQ(view->MainText->toPlainText(), QString());
}

} // namespace
