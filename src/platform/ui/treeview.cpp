/*
 * Sets up a one-column, headerless, single-selection tree and offers helpers over its items: node
 * icons built from three standard style icons, a node's depth counted by walking up its parents,
 * and every node listed by an item iterator.
 */
#include "platform/ui/treeview.h"

#include <QHeaderView>
#include <QStyle>

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TreeView::setItemImages(QTreeWidgetItem* item, int imageIndex, int selectedIndex)
{
    auto image = [this](int index) {
        static const QStyle::StandardPixmap kImages[] = {QStyle::SP_DirHomeIcon, QStyle::SP_DirClosedIcon,
                                                         QStyle::SP_DirOpenIcon};
        // Any index outside 0 to 2, such as -1 or 5, falls back to entry 1.
        const int i = index >= 0 && index < 3 ? index : 1;
        return style()->standardIcon(kImages[i]).pixmap(16, 16);
    };
    QIcon icon;
    icon.addPixmap(image(imageIndex), QIcon::Normal);
    icon.addPixmap(image(selectedIndex), QIcon::Selected);
    item->setIcon(0, icon);
}

int TreeView::level(const QTreeWidgetItem* item)
{
    int n = 0;
    // A null item, like a top-level one, gives 0.
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

QList<QTreeWidgetItem*> TreeView::allNodes() const
{
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
        out << *it;
    return out;
}
