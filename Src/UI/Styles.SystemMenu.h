#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class QWidget;

// One item of the style submenu: the style name in Value1 and the switch to
// run when the item is chosen.
class TMethodInfo
{
public:
    using TProcCallback = std::function<void(const TMethodInfo& info)>;

    QVariant Value1;
    QVariant Value2;
    TProcCallback Method;
};

// Adds the submenu "Wygląd" to a window's system menu: every visual style the
// program can use, the active one checked; choosing one makes it the
// program's style at once. The system menu of a window is its own menu,
// opened by the context-menu request on the window (the right mouse button
// on a free part of it); other code may add its items there too.
class TVclStylesSystemMenu : public QObject
{
    Q_OBJECT
public:
    static constexpr quint64 StylesMenuId = 1690;
    static constexpr quint64 FirstStyleId = 1691;

    // Hooks the form and builds the submenu; owned by the form.
    explicit TVclStylesSystemMenu(QWidget* owner);
    ~TVclStylesSystemMenu() override;

    // The window's system menu, made on first use.
    static QMenu* SystemMenuOf(QWidget* form);

    // Raised after the user picked a style (sender: this object).
    std::function<void(TVclStylesSystemMenu* sender)> OnStyleChanged;

    QMenu* StylesMenu() const { return FVCLStylesMenu; }

    // A system command: the item with this id runs and true is returned;
    // false for an id of no item.
    bool SystemCommand(quint64 commandId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenuStyles();
    void DeleteMenuStyles();

    QPointer<QMenu> FVCLStylesMenu;
    QPointer<QWidget> FForm;
    std::map<quint64, std::unique_ptr<TMethodInfo>> FMethodsDict;
};

namespace Styles::SystemMenu {

// The names of the visual styles the program can use, sorted ignoring case.
QStringList StyleNames();

// The name of the program's current style, as the style list spells it.
QString ActiveStyleName();

// Makes the style of that name (compared ignoring case) the program's style;
// false, changing nothing, when there is none of that name. "Windows" is the
// system look: the style the desktop gave the program at start.
bool ApplyStyle(const QString& name);

} // namespace Styles::SystemMenu
