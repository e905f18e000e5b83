#pragma once
#include <QString>

class Query;

// A master table kept in a category tree (customers, suppliers, goods): its
// key and name columns, the column that keeps a generated code, and the tree
// table of its categories.
// A caller names one of the three below: a kind is made only by
// masterkind.cpp and never copied, so the tables and columns a data
// function reads of it are its own.
struct MasterKind {
    QString table;          // dd_khmcb
    QString codeField;      // khbh
    QString nameField;      // khmc
    QString autoCodeField;  // zdkhbh
    QString treeTable;      // jf_qyb: its categories, rows of (ID, PID, Caption2)

    MasterKind& operator=(const MasterKind&) = delete;

private:
    MasterKind(const char* table, const char* codeField, const char* nameField, const char* autoCodeField,
               const char* treeTable);
    MasterKind(const MasterKind&) = delete;
    friend class MasterKindTable;
};

extern const MasterKind CustomerMaster;
extern const MasterKind SupplierMaster;
extern const MasterKind GoodsMaster;

// Every row of the table in entry order.
QString AllRowsSql(const MasterKind& kind);
// The rows filed under a category or any category below it: the category's
// id in jiid or in any of fid ... fid8 (nine parameters, all the id).
QString CategoryRowsSql(const MasterKind& kind);

// Opens q on the rows of a category node: every row for the caption "所有",
// else the rows under the id.
void OpenCategoryRows(Query& q, const MasterKind& kind, const QString& caption, int id);

// Closes and reopens a query with the statement it holds; a query that
// cannot be reopened is left closed (a refresh never stops a save).
void ReopenQuiet(Query& q);
