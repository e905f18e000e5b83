#pragma once
#include "masterdata/data/masterkind.h"

#include <QObject>
#include <memory>

class CategoryLabels;
class Query;
class QTimer;
class TTreeUtils;
class TreeView;

// The category tree of the master windows and pickers: the view tree1 over
// the kind's tree table, the chosen-category labels kept in step with its
// selection, the category filter of a click into the grid's query, expand
// and collapse, and the one-shot expansion 300 ms after the window shows.
class CategoryTree : public QObject {
    Q_OBJECT
public:
    CategoryTree(QWidget* owner, const MasterKind& kind, Query& query, CategoryLabels& labels,
                 const char* timerName);
    ~CategoryTree() override;

    TreeView* view() const { return view_; }
    TTreeUtils* utils() const { return utils_.get(); }
    const MasterKind& kind() const { return kind_; }

    // The show step: empties the labels, loads the tree (a failure leaves
    // what the view holds) and starts the delayed expansion, which calls
    // `expand` (the window's 树型展开 button).
    void load(std::function<void()> expand);
    // The selection moved: the labels follow it (errors ignored).
    void selectionChanged();
    // The click filter: the grid's query gets the selected node's rows.
    // False, after "请先选择一个区域!", when no node is selected.
    bool filterBySelection();
    // The same filter without the message (delete-category check).
    void openSelectedRows();
    void expandAll();
    void collapseAll();

private:
    QWidget* owner_;
    const MasterKind& kind_;
    Query& query_;
    CategoryLabels& labels_;
    TreeView* view_;
    QTimer* timer_;
    std::unique_ptr<TTreeUtils> utils_;
};
