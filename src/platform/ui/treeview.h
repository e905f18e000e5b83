#pragma once
#include <QTreeWidget>

// The tree control of the category windows and pickers: one column, no
// header, and a small fixed image list (0 the root, 1 a closed folder, 2 an
// open folder) from which each node takes its image and its image while
// selected.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    void setItemImages(QTreeWidgetItem* item, int imageIndex, int selectedIndex);
    QTreeWidgetItem* firstNode() const { return topLevelItem(0); }
    // Depth of a node: 0 for a top-level node.
    static int level(const QTreeWidgetItem* item);
    // Every node of the view, depth first.
    QList<QTreeWidgetItem*> allNodes() const;
};
