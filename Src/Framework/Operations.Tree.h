#pragma once

#include <QMap>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Fills a tree of catalogue operations, as the operations window and the
// operation picker show them: each level of an operation's group ("A|B") is
// a folder, made when first needed and captioned in the current language;
// the operation is a leaf under the last one and carries its id in
// Qt::UserRole.
class TOperationTreeBuilder
{
public:
    explicit TOperationTreeBuilder(QTreeWidget* tree)
        : FTree(tree)
    {
    }

    QTreeWidgetItem* Add(const QString& group, const QString& caption, int operationId);

private:
    QTreeWidget* FTree;
    QMap<QString, QTreeWidgetItem*> FFolders;
};
