#pragma once
// Tables as an earlier version of the database had them: the columns added
// since are taken out again, their rows kept. (The database's SQL has no
// drop of a column: the table is made anew from its own definition.)
#include "core/dbhouse.h"
#include "platform/db/editablequery.h"

#include <QRegularExpression>
#include <QStringList>

inline void TakeOutColumns(const QString& table, const QStringList& columns)
{
    EditableQuery q(QStringLiteral("olderschema"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select sql from sqlite_master where type='table' and name= :t"), {{QStringLiteral("t"), table}});
    QString sql = q.field(QStringLiteral("sql")).asString();
    q.close();
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    const QString body = sql.mid(sql.indexOf(QLatin1Char('(')) + 1, sql.lastIndexOf(QLatin1Char(')')) - sql.indexOf(QLatin1Char('(')) - 1);
    QStringList kept, names;
    for (const QString& part : body.split(QLatin1Char(','))) {
        const QString definition = part.trimmed();
        const QString name = definition.section(QLatin1Char(' '), 0, 0);
        if (!columns.contains(name, Qt::CaseInsensitive)) {
            kept << definition;
            names << name;
        }
    }
    const QString old = table + QStringLiteral("_before");
    q.run(QStringLiteral("alter table %1 rename to %2").arg(table, old));
    q.run(QStringLiteral("create table %1 (%2)").arg(table, kept.join(QStringLiteral(", "))));
    q.run(QStringLiteral("insert into %1(%2) select %2 from %3").arg(table, names.join(QLatin1Char(',')), old));
    q.run(QStringLiteral("drop table %1").arg(old));
}
