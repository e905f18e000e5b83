#pragma once
#include <QString>
#include <QStringList>

class Query;

// A search of a master table by one typed text: the statement, and which of
// its parameters match from the start (text + "%") and which anywhere
// ("%" + text + "%"). The text goes in as typed, so "%" and "_" act as
// wildcards and an empty text matches every row.
struct SearchColumns {
    QString sql;
    QStringList fromStart;
    QStringList anywhere;

    void run(Query& q, const QString& text) const;
};
