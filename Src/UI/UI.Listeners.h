#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

class QObject;

// Lists of procedures that a module calls when something changed (the icon
// size, the language, the busy state), each registration known by its id.
namespace UI::Listeners {

using TListenerId = quint64;

enum class TCallOrder
{
    FirstAddedFirst,
    LastAddedFirst,
};

// Runs remove when the owner is destroyed; nothing for a null owner.
void RemoveWhenDestroyed(QObject* owner, std::function<void()> remove);

template <typename... TArgs> class TListenerList
{
public:
    using TListener = std::function<void(TArgs...)>;

    TListenerId Add(TListener listener)
    {
        const TListenerId id = FNextId++;
        FEntries.push_back({ id, std::move(listener) });
        return id;
    }

    // The listener goes when the owner is destroyed; the list must outlive
    // the owner.
    TListenerId Add(QObject* owner, TListener listener)
    {
        const TListenerId id = Add(std::move(listener));
        RemoveWhenDestroyed(owner, [this, id] { Remove(id); });
        return id;
    }

    void Remove(TListenerId id)
    {
        std::erase_if(FEntries, [id](const TEntry& entry) { return entry.Id == id; });
    }

    // A listener may add or remove listeners (itself included) while they
    // are called: the call walks the list as it was, skipping the ones
    // removed meanwhile.
    void Call(TCallOrder order, TArgs... args) const
    {
        const std::vector<TEntry> snapshot = FEntries;
        const auto callRegistered = [&](const TEntry& entry) {
            if (std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Id == entry.Id; }))
                entry.Listener(args...);
        };
        if (order == TCallOrder::FirstAddedFirst)
            std::for_each(snapshot.begin(), snapshot.end(), callRegistered);
        else
            std::for_each(snapshot.rbegin(), snapshot.rend(), callRegistered);
    }

private:
    struct TEntry
    {
        TListenerId Id;
        TListener Listener;
    };

    TListenerId FNextId = 1;
    std::vector<TEntry> FEntries;
};

} // namespace UI::Listeners
