#pragma once
#include "core/dbhouse.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <ostream>

// Maps of column values print readably in failed assertions.
inline void PrintTo(const QVariantMap& m, std::ostream* os)
{
    QStringList parts;
    for (auto it = m.begin(); it != m.end(); ++it)
        parts << it.key() + "=" + it.value().toString();
    *os << '{' << parts.join(", ").toStdString() << '}';
}

// What a test reads back from the database after the code under test has
// written it: rows, columns and stock quantities, on the main connection.
class DbReads {
protected:
    // Every column of the first row the select finds; empty when none.
    static QVariantMap row(const QString& sql, const QVariantMap& params = {}) { return firstRow(sql, params, false); }

    // The same with every value as its shown text (numbers in their
    // shortest form, yes/no as True/False).
    static QVariantMap rowText(const QString& sql, const QVariantMap& params = {}) { return firstRow(sql, params, true); }

    // The first column of every row, as text.
    static QStringList column(const QString& sql, const QVariantMap& params = {})
    {
        Query q(QStringLiteral("testcol"), &dbhouse->adoconn);
        open(q, sql, params);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    // Every row as its columns' shown text joined by "/" (numbers in their
    // shortest form, yes/no as True/False).
    static QStringList rows(const QString& sql, const QVariantMap& params = {})
    {
        Query q(QStringLiteral("testrows"), &dbhouse->adoconn);
        open(q, sql, params);
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.field(i).asString();
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

    // The columns of a table, in small letters.
    static QStringList columnsOf(const QString& table)
    {
        QStringList out;
        Query q(QStringLiteral("qcolumns"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("name")).asString().toLower();
        return out;
    }

    // Every name stored beside the party code `khbh` in every table that
    // keeps a party's code and name (khbh and khmc): "table: name", once
    // each, by table.
    static QStringList namesStoredUnder(const QString& khbh)
    {
        QStringList out;
        for (const QString& table : column(QStringLiteral("select name from sqlite_master where type='table' order by name"))) {
            const QStringList columns = columnsOf(table);
            if (!columns.contains(QStringLiteral("khbh")) || !columns.contains(QStringLiteral("khmc")))
                continue;
            for (const QString& name : column(QStringLiteral("select distinct ifnull(khmc,'') from \"%1\" where khbh= :b order by 1")
                                                  .arg(table),
                                              {{"b", khbh}}))
                out << table + QStringLiteral(": ") + name;
        }
        return out;
    }

    // The stock quantity of goods in a warehouse; 0 without a stock row.
    static double kcsl(const QString& spbh, const QString& ckmc = QStringLiteral("总仓"))
    {
        return row(QStringLiteral("select kcsl from dd_kcb where spbh= :b and ckmc= :c"), {{"b", spbh}, {"c", ckmc}})
            .value(QStringLiteral("kcsl"))
            .toDouble();
    }

private:
    static void open(Query& q, const QString& sql, const QVariantMap& params)
    {
        q.sql().add(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.param(it.key()) = it.value();
        q.open();
    }

    static QVariantMap firstRow(const QString& sql, const QVariantMap& params, bool asText)
    {
        Query q(QStringLiteral("testrow"), &dbhouse->adoconn);
        open(q, sql, params);
        QVariantMap out;
        if (!q.isEmpty())
            for (int i = 0; i < q.fieldCount(); ++i)
                out.insert(q.fieldName(i), asText ? QVariant(q.field(i).asString()) : q.field(i).value());
        return out;
    }
};
