#pragma once
#include <QList>
#include <QString>

class Connection;

// A category tree's table (jf_qyb, jf_qybgys, jf_qybsp) and its columns:
// rows of (id, parent id, caption), the root (id 0) not stored. The tree
// views add, rename and delete categories through the functions below; a
// statement that fails raises DbError and leaves the table as it was.
struct CategoryTable {
    Connection* conn = nullptr;
    QString table, idField, parentField, captionField;
};

// The first id from `candidate` on that no row holds (rows a view does not
// show, under a parent that is gone, may hold some).
int FreeCategoryId(const CategoryTable& t, int candidate);
// A new category; kmh keeps its id as text and kmm its caption.
void AddCategory(const CategoryTable& t, int id, int parentId, const QString& caption);
void RenameCategory(const CategoryTable& t, int id, const QString& caption);
// Deletes the category and every one below it, children before their
// parents, in one unit (a loop in the parents ends the walk).
void DeleteCategories(const CategoryTable& t, int id);
