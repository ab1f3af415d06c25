/*
 * Offers the available Qt styles as a checkable submenu in a window's own menu and applies the
 * chosen one to the whole application. Triggering an item calls SystemCommand, which looks up the
 * item's id in FMethodsDict and runs the stored callback, and that calls ApplyStyle. The style
 * change then reaches the form as a StyleChange event, on which the event filter discards the
 * submenu and its map and builds both anew. The functions in Styles::SystemMenu keep two
 * process-wide values: the style key pinned at the first call and a flag for the system look.
 */
#include "Styles.SystemMenu.h"

#include "Translation.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace {

const QString SystemMenuName = QStringLiteral("SystemMenu");

} // namespace

TVclStylesSystemMenu::TVclStylesSystemMenu(QWidget* owner)
    : QObject(owner)
    , FForm(owner)
{
    if (!FForm)
        return;
    FForm->installEventFilter(this);
    CreateMenuStyles();
}

TVclStylesSystemMenu::~TVclStylesSystemMenu()
{
    DeleteMenuStyles();
    if (FForm)
        FForm->removeEventFilter(this);
}

QMenu* TVclStylesSystemMenu::SystemMenuOf(QWidget* form)
{
    if (!form)
        return nullptr;
    // The menu is found again by its object name among the form's direct children, so later calls
    // for the same form get the same menu, with the items already added to it.
    auto* menu = form->findChild<QMenu*>(SystemMenuName, Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new QMenu(form);
        menu->setObjectName(SystemMenuName);
    }
    return menu;
}

void TVclStylesSystemMenu::CreateMenuStyles()
{
    QMenu* systemMenu = SystemMenuOf(FForm);
    // When the submenu is rebuilt, the separator from the previous build may still be the last
    // item; the check keeps a second one from piling up.
    const QList<QAction*> items = systemMenu->actions();
    if (!items.isEmpty() && !items.last()->isSeparator())
        systemMenu->addSeparator();

    FVCLStylesMenu = new QMenu(Translate("Wygląd"), systemMenu);
    FVCLStylesMenu->menuAction()->setData(StylesMenuId);
    systemMenu->addMenu(FVCLStylesMenu);

    // An action group is exclusive by default, so checking one style unchecks the others.
    auto* group = new QActionGroup(FVCLStylesMenu);
    const QString active = Styles::SystemMenu::ActiveStyleName();
    // Ids follow the order of StyleNames: three styles get 1691, 1692 and 1693. They hold for one
    // build of the menu only.
    quint64 commandId = FirstStyleId;
    for (const QString& name : Styles::SystemMenu::StyleNames()) {
        QAction* item = FVCLStylesMenu->addAction(name);
        item->setCheckable(true);
        item->setChecked(name.compare(active, Qt::CaseInsensitive) == 0);
        item->setData(commandId);
        group->addAction(item);

        auto info = std::make_unique<TMethodInfo>();
        info->Value1 = name;
        info->Method = [this](const TMethodInfo& chosen) {
            if (Styles::SystemMenu::ApplyStyle(chosen.Value1.toString()) && OnStyleChanged)
                OnStyleChanged(this);
        };
        FMethodsDict[commandId] = std::move(info);
        connect(item, &QAction::triggered, this, [this, commandId] { SystemCommand(commandId); });
        ++commandId;
    }
}

void TVclStylesSystemMenu::DeleteMenuStyles()
{
    FMethodsDict.clear();
    if (!FVCLStylesMenu)
        return;
    // Deletion is deferred, so the entry has to leave the parent menu now; otherwise the old and
    // the new submenu would both be listed until the event loop runs.
    if (auto* systemMenu = qobject_cast<QMenu*>(FVCLStylesMenu->parent()))
        systemMenu->removeAction(FVCLStylesMenu->menuAction());
    // The submenu may be the one whose item is being handled right now.
    FVCLStylesMenu->deleteLater();
    FVCLStylesMenu = nullptr;
}

bool TVclStylesSystemMenu::SystemCommand(quint64 commandId)
{
    const auto found = FMethodsDict.find(commandId);
    if (found == FMethodsDict.end())
        return false;
    // Switching the style rebuilds the submenu and its map, so the item runs
    // from a copy.
    const TMethodInfo info = *found->second;
    if (info.Method)
        info.Method(info);
    return true;
}

bool TVclStylesSystemMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FForm) {
        if (event->type() == QEvent::ContextMenu) {
            // The popup call returns at once, and the true below keeps the form from handling the
            // request as well.
            SystemMenuOf(FForm)->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // A new style: the submenu is built again so its check mark follows.
        if (event->type() == QEvent::StyleChange) {
            DeleteMenuStyles();
            CreateMenuStyles();
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace Styles::SystemMenu {

namespace {

// "Windows" is the system look: on this desktop, the style Qt picked at start,
// not Qt's own style of that name, which imitates a long gone Windows.
const QLatin1String SystemLook("Windows");

// Gives the factory's own spelling of a style name, so "fusion" yields "Fusion"; an empty string
// means the factory has no such style.
QString FactoryKey(const QString& name)
{
    for (const QString& key : QStyleFactory::keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    return {};
}

// Evaluated once: the style running at the first call counts as the system look for the rest of
// the process. "Fusion" stands in when there is no style or the factory does not know its name.
const QString& SystemStyleKey()
{
    static const QString key = [] {
        const QString found = QApplication::style() ? FactoryKey(QApplication::style()->name()) : QString();
        return found.isEmpty() ? QStringLiteral("Fusion") : found;
    }();
    return key;
}

// Tells "Windows" from the style it stands for. If the system style is "Fusion", choosing
// "Windows" and choosing "Fusion" run the same style, and only this flag shows which name was
// asked for.
bool& SystemLookApplied()
{
    static bool applied = false;
    return applied;
}

bool IsSystemLook(const QString& name)
{
    return name.compare(SystemLook, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList StyleNames()
{
    SystemStyleKey();
    QStringList names = QStyleFactory::keys();
    if (!names.contains(SystemLook, Qt::CaseInsensitive))
        names << SystemLook;
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString ActiveStyleName()
{
    const QString active = QApplication::style() ? QApplication::style()->name() : QString();
    const QString key = FactoryKey(active);
    // Both conditions are needed: the flag alone would still answer "Windows" after other code had
    // set a different style.
    if (SystemLookApplied() && key == SystemStyleKey())
        return SystemLook;
    return key.isEmpty() ? active : key;
}

bool ApplyStyle(const QString& name)
{
    // The result is dropped. The call pins the starting style before setStyle below replaces it,
    // since a style chosen by its own name does not reach SystemStyleKey in the next lines.
    SystemStyleKey();
    const bool systemLook = IsSystemLook(name);
    const QString key = FactoryKey(systemLook ? SystemStyleKey() : name);
    if (key.isEmpty())
        return false;
    QStyle* style = QStyleFactory::create(key);
    if (!style)
        return false;
    // Set first: the style change rebuilds the style menus, which ask for the name.
    SystemLookApplied() = systemLook;
    // The application takes ownership of the style object, so it is not deleted here.
    QApplication::setStyle(style);
    return true;
}

} // namespace Styles::SystemMenu
