/*
 * Stores and reads a TNodeData in column 0 of a tree item under two user roles; a null item reads
 * back as the default record, with ID 0 and an empty caption.
 */
#include "masterdata/nodedata.h"

#include <QTreeWidgetItem>

namespace {
constexpr int kIdRole = Qt::UserRole;
constexpr int kCaptionRole = Qt::UserRole + 1;
}

TNodeData TNodeData::of(const QTreeWidgetItem* node)
{
    if (!node)
        return {};
    return {node->data(0, kIdRole).toInt(), node->data(0, kCaptionRole).toString()};
}

void TNodeData::attach(QTreeWidgetItem* node, const TNodeData& data)
{
    node->setData(0, kIdRole, data.ID);
    node->setData(0, kCaptionRole, data.Caption);
}
