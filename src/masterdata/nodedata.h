#pragma once
#include <QString>

class QTreeWidgetItem;

// The record each category tree node carries: the category id (0 for the
// root) and its caption. It is kept in the node's item data, so it lives
// exactly as long as the node.
struct TNodeData {
    qint32 ID = 0;
    QString Caption;

    static TNodeData of(const QTreeWidgetItem* node);
    static void attach(QTreeWidgetItem* node, const TNodeData& data);
};
