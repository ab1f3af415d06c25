/*
 * Checks the submenu that offers the application's styles in a window's system menu, and the
 * functions that apply a style by name. An item can be picked by triggering its action or by
 * passing its command number to SystemCommand, and both lead to the same switch. The active style
 * belongs to the whole application, so the tests put the old one back: the fixture in TearDown,
 * the plain tests by hand.
 */
#include "Styles.SystemMenu.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

using Styles::SystemMenu::ActiveStyleName;

namespace {

class StyleMenuTest : public ::testing::Test
{
protected:
    // Starting from Fusion makes the expected check mark independent of the style the program came
    // up with.
    void SetUp() override { Styles::SystemMenu::ApplyStyle("Fusion"); }
    void TearDown() override { Styles::SystemMenu::ApplyStyle(FSaved); }

    std::unique_ptr<QMainWindow> Form = std::make_unique<QMainWindow>();

    // Gives null when no item has this text. The callers use the result at once, so they must ask
    // for a name that is in the menu.
    static QAction* Item(QMenu* menu, const QString& name)
    {
        for (QAction* action : menu->actions())
            if (action->text() == name)
                return action;
        return nullptr;
    }

    static QStringList Texts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

private:
    // Read while the fixture is constructed, which GoogleTest does before SetUp, so it holds the
    // style from before the switch to Fusion.
    QString FSaved = ActiveStyleName();
};

TEST_F(StyleMenuTest, ListsEveryStyleSortedWithTheActiveOneChecked)
{
    auto* styles = new TVclStylesSystemMenu(Form.get());
    QMenu* menu = styles->StylesMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Wygląd");
    EXPECT_EQ(menu->menuAction()->data().toULongLong(), 1690u);

    const QStringList names = Styles::SystemMenu::StyleNames();
    EXPECT_TRUE(names.contains("Fusion"));
    EXPECT_EQ(names.size(), QStyleFactory::keys().size());
    EXPECT_EQ(Texts(menu), names);
    for (int i = 0; i < names.size(); ++i) {
        QAction* item = menu->actions().at(i);
        // The submenu itself carries 1690 and its items follow on from 1691, so the third style,
        // at i = 2, has 1693.
        EXPECT_EQ(item->data().toULongLong(), 1691u + i);
        EXPECT_EQ(item->isChecked(), names.at(i) == "Fusion") << names.at(i).toStdString();
        if (i > 0) {
            // Strictly less, so two names that differ only in case would fail as well.
            EXPECT_LT(names.at(i - 1).compare(names.at(i), Qt::CaseInsensitive), 0);
        }
    }
}

TEST_F(StyleMenuTest, PickingAStyleSwitchesAtOnceAndMovesTheCheckMark)
{
    const QStringList names = Styles::SystemMenu::StyleNames();
    const auto other = std::find_if(names.begin(), names.end(), [](const QString& n) { return n != "Fusion"; });
    if (other == names.end())
        GTEST_SKIP() << "only one style is available";

    auto* styles = new TVclStylesSystemMenu(Form.get());
    int changes = 0;
    styles->OnStyleChanged = [&](TVclStylesSystemMenu* sender) {
        EXPECT_EQ(sender, styles);
        ++changes;
    };
    Item(styles->StylesMenu(), *other)->trigger();

    EXPECT_EQ(ActiveStyleName(), *other);
    EXPECT_EQ(changes, 1);
    // Fetched again after the switch, because the submenu is rebuilt and the earlier pointer no
    // longer stands for it.
    QMenu* rebuilt = styles->StylesMenu();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(Item(rebuilt, *other)->isChecked());
    EXPECT_FALSE(Item(rebuilt, "Fusion")->isChecked());
    EXPECT_EQ(Texts(TVclStylesSystemMenu::SystemMenuOf(Form.get())), QStringList({ "Wygląd" }))
        << "the rebuilt submenu replaces the old one";

    EXPECT_TRUE(styles->SystemCommand(1691 + names.indexOf("Fusion")));
    EXPECT_EQ(ActiveStyleName(), "Fusion");
    EXPECT_EQ(changes, 2);
    // 1690 is the submenu, not a style, and 1691 + names.size() is the first number past the last
    // style. Both are refused with false.
    EXPECT_FALSE(styles->SystemCommand(1690));
    EXPECT_FALSE(styles->SystemCommand(1691 + names.size()));
}

TEST_F(StyleMenuTest, OneSeparatorBeforeTheSubmenu)
{
    const struct
    {
        const char* Case;
        QStringList Before;
        QStringList After;
    } cases[] = {
        { "empty menu", {}, { "Wygląd" } },
        { "ends with an item", { "Przywróć" }, { "Przywróć", "-", "Wygląd" } },
        { "ends with a separator", { "Przywróć", "-" }, { "Przywróć", "-", "Wygląd" } },
    };
    // Each case gets its own form and so its own menu. A separator is added only when the menu has
    // items and does not already end with one.
    for (const auto& c : cases) {
        QWidget form;
        QMenu* systemMenu = TVclStylesSystemMenu::SystemMenuOf(&form);
        for (const QString& text : c.Before)
            text == "-" ? systemMenu->addSeparator() : systemMenu->addAction(text);
        auto* styles = new TVclStylesSystemMenu(&form);
        EXPECT_EQ(Texts(systemMenu), c.After) << c.Case;
        delete styles;
        EXPECT_FALSE(Texts(systemMenu).contains("Wygląd")) << c.Case << ": freeing the object removes the submenu";
    }
}

TEST_F(StyleMenuTest, TheWindowsContextMenuRequestOpensTheSystemMenu)
{
    new TVclStylesSystemMenu(Form.get());
    Form->show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), Form->mapToGlobal(QPoint(10, 10)));
    // sendEvent returns only when the handler is done, so the handler has to open the menu without
    // waiting for a choice; otherwise the check below would not be reached while it is open.
    QApplication::sendEvent(Form.get(), &event);
    QMenu* systemMenu = TVclStylesSystemMenu::SystemMenuOf(Form.get());
    EXPECT_TRUE(systemMenu->isVisible());
    systemMenu->hide();
}

TEST(StyleNames, UnknownStylesChangeNothing)
{
    const QString before = ActiveStyleName();
    EXPECT_FALSE(Styles::SystemMenu::ApplyStyle("NoSuchStyle"));
    EXPECT_EQ(ActiveStyleName(), before);
    // Case is ignored on the way in, and the active name is then reported in the usual spelling.
    EXPECT_TRUE(Styles::SystemMenu::ApplyStyle("fUsIoN"));
    EXPECT_EQ(ActiveStyleName(), "Fusion");
    Styles::SystemMenu::ApplyStyle(before);
}

TEST(StyleNames, WindowsIsTheSystemLookNotQtsOldStyle)
{
    const QString before = ActiveStyleName();
    EXPECT_TRUE(Styles::SystemMenu::StyleNames().contains("Windows"));
    ASSERT_TRUE(Styles::SystemMenu::ApplyStyle("windows"));
    // The reported name and the style object can differ: here the name is "Windows" while the
    // object is Fusion. The name therefore cannot be told from QApplication::style() alone, and
    // applying "Fusion" next must still change it.
    EXPECT_EQ(ActiveStyleName(), "Windows");
    // The offscreen desktop starts the program in Fusion.
    EXPECT_EQ(QApplication::style()->name().compare("Fusion", Qt::CaseInsensitive), 0);
    ASSERT_TRUE(Styles::SystemMenu::ApplyStyle("Fusion"));
    EXPECT_EQ(ActiveStyleName(), "Fusion");
    Styles::SystemMenu::ApplyStyle(before);
}

} // namespace
