#pragma once
#include <QString>
#include <QStringList>

// What each shipped template prints from: the report datasets, the tables
// behind them and the columns that its print fills.
struct TableUse {
    QString dataset;    // empty: none
    QString table;
    QStringList written;
};

struct TemplateKind {
    TableUse master;
    TableUse detail;
};

// The 45 template files that the prints load.
QStringList templateNames();
// The kind of a template by its file name (documents, transfer, write-off,
// the two kinds of statements, vouchers, loan slips).
const TemplateKind& kindOf(const QString& name);
