#pragma once

#include "LayoutRules.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The rule on Enter that every view keeps: Enter in a field presses only the
// button the window's form makes its default, or none; never a button the
// user only passed through. Each broken rule gives one line that names the
// button.
namespace AppTest::ButtonRules {

// The shown push buttons of the root's window that Enter in a field of the
// root would press, the named defaults aside: after each shown button of the
// root has had the focus and given it back to a field, a button that is the
// window's default, or that becomes it on taking the focus (auto-default).
inline QStringList PressedByEnter(QWidget& root, const QList<const QPushButton*>& defaults = {})
{
    QWidget* window = root.window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return { QStringLiteral("the window never became active") };
    QWidget* field = nullptr;
    for (QLineEdit* edit : root.findChildren<QLineEdit*>())
        if (edit->isVisibleTo(window) && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus) {
            field = edit;
            break;
        }
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || !button->isEnabled() || button->focusPolicy() == Qt::NoFocus)
            continue;
        button->setFocus(Qt::TabFocusReason);
        if (field)
            field->setFocus(Qt::TabFocusReason);
    }
    QStringList faults;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || defaults.contains(button))
            continue;
        if (button->isDefault())
            faults << LayoutRules::Describe(button) + QStringLiteral(": pressed by Enter in a field");
        else if (button->autoDefault())
            faults << LayoutRules::Describe(button)
                    + QStringLiteral(": pressed by Enter in a field once it has had the focus");
    }
    return faults;
}

} // namespace AppTest::ButtonRules
