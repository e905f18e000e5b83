#pragma once
#include <QString>

class Connection;
class TreeView;

// Fills a category tree view from its table: the root with the root
// caption, then every category under its parent in the order the table
// returns them; all nodes expanded, the root collapsed again when it has
// children. The load runs at once on the calling (main) thread, so the tree
// is complete before the window's delayed expansion. A database error ends
// the load quietly with what was read so far.
class TTreeFill {
public:
    TTreeFill(TreeView* view, Connection* conn, const QString& table, const QString& rootCaption,
              const QString& idField, const QString& parentField, const QString& captionField);
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};
