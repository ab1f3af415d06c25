#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One node of the command tree: a command, whose Method names the window
// operation it runs, or a group (empty Method).
class TCommand
{
public:
    // "Method|Caption"; without "|" both are the whole text, so "|Basic" is
    // a group captioned "Basic". A second "|" stays in the caption.
    TCommand(const QString& data, TCommand* parent);

    QString Method;
    QString Caption;
    TCommand* Parent; // not owned

    bool IsGroup() const { return Method.isEmpty(); }
};

// How PrepareCommandGroup adds a group.
enum TPrepareMode
{
    pmCreate, // a new top-level group
    pmSubGroup, // a group inside the current one, closed after its commands
    pmContinue // no node: the commands go on in the current group
};

// All nodes in creation order; owns them.
class TCommands
{
public:
    void Add(std::unique_ptr<TCommand> command) { FItems.push_back(std::move(command)); }
    int Count() const { return int(FItems.size()); }
    TCommand* Items(int index) const { return FItems.at(size_t(index)).get(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TCommand>> FItems;
};

// One entry of the tree's data: a group text ("|" and the name), its mode and
// its command texts.
struct TCommandGroup
{
    const char* Group;
    TPrepareMode Mode;
    std::vector<const char*> Commands;
};

namespace Demo::Commands {

// The 24 entries of the tree in tree order: 22 top-level groups and one
// sub-group, 263 commands.
const std::vector<TCommandGroup>& CommandGroups();

// Adds a group and its commands to the list; openGroups is the stack of
// groups still open.
void PrepareCommandGroup(TCommands& commands, std::vector<TCommand*>& openGroups, const QString& group,
    const std::vector<const char*>& commandTexts, TPrepareMode mode);

// The whole list from CommandGroups.
void CreateCommandList(TCommands& commands);

} // namespace Demo::Commands
