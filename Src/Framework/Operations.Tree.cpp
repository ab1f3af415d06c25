/*
 * Finds or creates the folders of an operation's group through a map keyed by the whole path, then
 * adds the leaf.
 */
#include "Operations.Tree.h"

#include "Translation.h"

#include <QTreeWidget>

QTreeWidgetItem* TOperationTreeBuilder::Add(const QString& group, const QString& caption, int operationId)
{
    QTreeWidgetItem* parent = nullptr;
    QString path;
    for (const QString& level : group.split(QLatin1Char('|'))) {
        path = path.isEmpty() ? level : path + QLatin1Char('|') + level;
        // A reference into the map, so assigning node stores the folder; "A|B" uses the keys "A"
        // and "A|B".
        QTreeWidgetItem*& node = FFolders[path];
        if (!node) {
            node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
            node->setText(0, Translate(level));
        }
        parent = node;
    }
    auto* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
    leaf->setText(0, caption);
    leaf->setData(0, Qt::UserRole, operationId);
    return leaf;
}
