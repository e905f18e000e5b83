#pragma once
#include "masterdata/data/categories.h"
#include "masterdata/nodedata.h"

#include <QString>
#include <functional>

class Connection;
class QTreeWidgetItem;
class TreeView;

// Keeps a category tree view and its table (jf_qyb, jf_qybgys, jf_qybsp) in
// step: loads the view, adds, renames and deletes categories. Categories
// live at most eight levels below the root, which is not stored and has the
// id 0. Values go into the statements as parameters. A statement that fails
// is shown to the user and leaves table and view as they were; the
// operations then answer false.
struct MasterKind;

class TTreeUtils {
public:
    static constexpr int MaxLevel = 8;

    // The category tree of the master kind (its treeTable, by ID, PID and
    // Caption2, on the data module's connection).
    TTreeUtils(TreeView* view, const MasterKind& kind, const QString& rootCaption);
    TTreeUtils(const TTreeUtils&) = delete;
    TTreeUtils& operator=(const TTreeUtils&) = delete;

    // Fills the view from the table (synchronously; see TTreeFill).
    bool LoadTree();

    // A missing reference node means the selected node, else the root. A
    // reference node at level 8 is refused with "最多只能创建8级目录".
    bool AddSibling(const QString& caption, QTreeWidgetItem* reference = nullptr);
    bool AddChild(const QString& caption, QTreeWidgetItem* reference = nullptr);
    bool RenameNode(const QString& caption, QTreeWidgetItem* node);
    // Deletes the category and all below it in one transaction. The root
    // cannot be deleted: that raises an error "禁止删除根节点！".
    bool DeleteNode(QTreeWidgetItem* node);

    int GetSelectedID() const;           // -1 when nothing is selected
    QString GetSelectedCaption() const;  // empty when nothing is selected
    // The node's record; for a missing node, the root's.
    TNodeData GetNodeData(const QTreeWidgetItem* node) const;
    // The largest id among the nodes now in the view, at least 0.
    int MaxNodeID() const;

    // The last change's outcome: "执行成功！" or the error's text.
    QString lastMessage() const { return lastMessage_; }

    TreeView* view() const { return view_; }

private:
    bool addNode(const QString& caption, QTreeWidgetItem* reference, bool asChild);
    QTreeWidgetItem* resolve(QTreeWidgetItem* reference) const;
    // Runs a change of the table, noting its outcome; false when it failed.
    bool write(const std::function<void()>& change);

    TreeView* view_;
    const MasterKind& kind_;
    Connection* conn_;
    QString table_, idField_, parentField_, captionField_, rootCaption_;
    QString lastMessage_;
};
