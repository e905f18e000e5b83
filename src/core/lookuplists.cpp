/*
 * Reads and writes the dd_fzb lookup rows. LookupEntries collects one list's nr values in text
 * order, and the two OpenLookupRows forms reopen a query the caller owns for the settings grid.
 * The add, learn and remove functions write through the shared dbwrites queries, matched by bz and
 * nr or by iid.
 */
#include "core/lookuplists.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"

QStringList LookupEntries(const QString& list)
{
    Query q(QStringLiteral("lookupentries"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select nr from dd_fzb where bz= :bz order by nr "), {{QStringLiteral("bz"), list}});
    QStringList entries;
    for (q.first(); !q.eof(); q.next())
        entries << q.field(0).asString();
    return entries;
}

void OpenLookupRows(Query& q, bool byList)
{
    q.reopen(byList ? QStringLiteral("select * from dd_fzb order by bz,nr ") : QStringLiteral("select * from dd_fzb  order by nr "));
}

void OpenLookupRows(Query& q, const QString& list)
{
    q.reopen(QStringLiteral("select * from dd_fzb where bz= :bz order by nr "), {{QStringLiteral("bz"), list}});
}

void AddLookupEntry(const QString& list, const QString& entry)
{
    dbwrites->qin.run(QStringLiteral("insert into dd_fzb(bz,nr)  values(:bz,:nr)"),
                     {{QStringLiteral("bz"), list}, {QStringLiteral("nr"), entry}});
}

// The delete and the insert share one transaction, committed only after the insert: any copies of
// the entry are dropped first, so the list ends up holding the entry once however many copies it
// had before.
void LearnLookupEntry(const QString& list, const QString& entry)
{
    const QVariantMap row{{QStringLiteral("bz"), list}, {QStringLiteral("nr"), entry}};
    Transaction t(dbhouse->adoconn);
    dbwrites->qup.run(QStringLiteral("delete from dd_fzb where bz= :bz and nr= :nr "), row);
    dbwrites->qin.run(QStringLiteral("insert into dd_fzb(bz,nr)  values(:bz,:nr)"), row);
    t.commit();
}

void RemoveLookupEntry(qint64 iid)
{
    dbwrites->qdel.run(QStringLiteral("delete from dd_fzb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}
