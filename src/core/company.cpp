/*
 * Reads and writes the company row through one fixed column list, so the read and the update
 * always cover the same eight columns in the same order.
 */
#include "core/company.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"

const QStringList& CompanyColumns()
{
    static const QStringList columns{QStringLiteral("gsmc"),  QStringLiteral("gsdz"),   QStringLiteral("gsdh"),
                                     QStringLiteral("gscz"),  QStringLiteral("gslxr"),  QStringLiteral("gskhyh"),
                                     QStringLiteral("gszh"),  QStringLiteral("gssh")};
    return columns;
}

QHash<QString, QString> ReadCompanyDetails()
{
    Query q(QStringLiteral("company"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select * from dd_yfgsmcb "));
    QHash<QString, QString> details;
    // With no row, q.isEmpty() gives every column an empty text instead of reading a field.
    for (const QString& c : CompanyColumns())
        details.insert(c, q.isEmpty() ? QString() : q.field(c).asString());
    return details;
}

bool SaveCompanyDetails(const QHash<QString, QString>& details)
{
    // A column missing from details takes value()'s default, an empty string, and so is written
    // empty.
    QVariantMap values;
    for (const QString& c : CompanyColumns())
        values.insert(c, details.value(c));
    // The table ships with its one row; the update has no condition.
    return dbwrites->qup.run(QStringLiteral("update dd_yfgsmcb set gsmc= :gsmc,gsdz= :gsdz,gsdh= :gsdh,gscz= :gscz,gslxr= :gslxr"
                                           ",gskhyh= :gskhyh,gszh= :gszh,gssh= :gssh "),
                            values)
        != 0;
}
