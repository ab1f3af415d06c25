/*
 * Keeps callables in a hash keyed by lowercased name, so registering and finding ignore letter
 * case, while each entry holds the original spelling for listing.
 */
#include "Demo.CommandRegistry.h"

#include <algorithm>

void TCommandRegistry::Register(const QString& name, TCommandMethod method)
{
    FMethods.insert(name.toLower(), TEntry { name, std::move(method) });
}

TCommandMethod TCommandRegistry::Find(const QString& name) const
{
    const auto found = FMethods.constFind(name.toLower());
    return found == FMethods.cend() ? TCommandMethod() : found->Method;
}

QStringList TCommandRegistry::Names() const
{
    QStringList names;
    for (const TEntry& entry : FMethods)
        names << entry.Name;
    // QHash iterates in no fixed order, so this sort makes the list repeatable.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}
