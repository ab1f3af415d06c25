/*
 * Ties a clean-up procedure to the destroyed signal of a Qt object.
 */
#include "UI.Listeners.h"

#include <QObject>

namespace UI::Listeners {

void RemoveWhenDestroyed(QObject* owner, std::function<void()> remove)
{
    if (owner)
        QObject::connect(owner, &QObject::destroyed, std::move(remove));
}

} // namespace UI::Listeners
