/*
 * Keeps a chosen category as text in four labels: the selected tree node's caption and id, and its
 * parent's caption and id. takeSelection fills them from a TTreeUtils, copyFrom passes them
 * between windows, and choice() reads them back. create must run before any other method, because
 * the label pointers start null.
 */
#include "masterdata/categorylabels.h"
#include "masterdata/treeutils.h"
#include "platform/ui/treeview.h"

#include <QLabel>

void CategoryLabels::create(QWidget* parent, const QString& designText)
{
    auto make = [&](const char* name) {
        auto* l = new QLabel(designText, parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    nodeCaption = make("lblNodeCaption");
    nodeIndex = make("lblNodeIndex");
    parentCaption = make("lblParentCaption");
    parentIndex = make("lblParentIndex");
}

void CategoryLabels::clear()
{
    for (QLabel* l : {nodeCaption, nodeIndex, parentCaption, parentIndex})
        l->clear();
}

void CategoryLabels::copyFrom(const CategoryLabels& other)
{
    nodeCaption->setText(other.nodeCaption->text());
    nodeIndex->setText(other.nodeIndex->text());
    parentCaption->setText(other.parentCaption->text());
    parentIndex->setText(other.parentIndex->text());
}

void CategoryLabels::setVisible(bool visible)
{
    for (QLabel* l : {nodeCaption, nodeIndex, parentCaption, parentIndex})
        l->setVisible(visible);
}

void CategoryLabels::takeSelection(const TTreeUtils& tree)
{
    nodeCaption->setText(tree.GetSelectedCaption());
    // Ids are kept as decimal text, so choice() hands them on as strings.
    nodeIndex->setText(QString::number(tree.GetSelectedID()));
    const QTreeWidgetItem* cur = tree.view()->currentItem();
    // For the root, or when no item is current, GetNodeData is given null, and the parent labels
    // take whatever it returns for null.
    const TNodeData parent = tree.GetNodeData(cur ? cur->parent() : nullptr);
    parentCaption->setText(parent.Caption);
    parentIndex->setText(QString::number(parent.ID));
}

// Only the node caption decides this; the id labels are not checked.
bool CategoryLabels::chosen() const { return !nodeCaption->text().isEmpty(); }

CategoryChoice CategoryLabels::choice() const { return {nodeIndex->text(), nodeCaption->text(), parentIndex->text()}; }
