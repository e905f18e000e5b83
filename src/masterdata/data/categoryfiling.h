#pragma once
#include <QString>
#include <array>

class Query;

// The category a window has chosen, as its labels show it: the node's id
// (as text) and caption and its parent's id (see masterdata/categorylabels.h).
struct CategoryChoice {
    QString nodeIndex;
    QString nodeCaption;
    QString parentIndex;
};

// Where a new master row is filed: the category's caption at filing time
// (lb), its id (jiid) and its ancestors, parent first, 0 once the chain has
// reached the root (fid, fid2 ... fid7). fid8 is never written.
struct CategoryFiling {
    QString lb;
    int jiid = 0;
    std::array<int, 7> fid{};

    // The chosen category; a category id that is no whole number (an
    // editor opened from a picker's 修改) files the row under the root.
    static CategoryFiling of(const CategoryChoice& chosen, const QString& treeTable);
    // The columns and the matching parameters for an insert.
    static QString columns();     // "lb,jiid,fid,fid2,...,fid7"
    static QString parameters();  // ":lb,:jiid,:fid,:fid2,...,:fid7"
    void bind(Query& q) const;
};

// The parent of a category in its tree table, 0 for an id that has no row.
int CategoryParent(const QString& treeTable, int id);
