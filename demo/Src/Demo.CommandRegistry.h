#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// A window operation without arguments; every demonstration command is one.
using TCommandMethod = std::function<void()>;

// The window's commands by name, found without regard to letter case. The
// window's Call and the test runner look commands up here.
class TCommandRegistry
{
public:
    // A later registration of the same name replaces the earlier one.
    void Register(const QString& name, TCommandMethod method);
    // Null when there is no command of that name.
    TCommandMethod Find(const QString& name) const;
    bool Contains(const QString& name) const { return FMethods.contains(name.toLower()); }
    // The names as registered, sorted ignoring case.
    QStringList Names() const;

private:
    struct TEntry
    {
        QString Name;
        TCommandMethod Method;
    };
    QHash<QString, TEntry> FMethods;
};
