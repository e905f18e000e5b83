#pragma once
#include <QList>
#include <QString>

struct MasterKind;

// A master kind's category tree (its treeTable: jf_qyb, jf_qybgys,
// jf_qybsp): rows of (ID, PID, Caption2), the root (id 0) not stored. The
// tree views add, rename and delete categories through the functions below;
// a statement that fails raises DbError and leaves the table as it was.

// The first id from `candidate` on that no row holds (rows a view does not
// show, under a parent that is gone, may hold some).
int FreeCategoryId(const MasterKind& t, int candidate);
// A new category; kmh keeps its id as text and kmm its caption.
void AddCategory(const MasterKind& t, int id, int parentId, const QString& caption);
void RenameCategory(const MasterKind& t, int id, const QString& caption);
// Deletes the category and every one below it, children before their
// parents, in one unit (a loop in the parents ends the walk).
void DeleteCategories(const MasterKind& t, int id);
