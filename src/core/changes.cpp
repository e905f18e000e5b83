/*
 * Delivers change notices only after commit, by deferring the signal to the connection's commit
 * hook.
 */
#include "core/changes.h"
#include "core/dbhouse.h"

Changes& Changes::hub()
{
    static Changes h;
    return h;
}

void Changes::announce(const Change& c)
{
    dbhouse->adoconn.whenCommitted([c] { Q_EMIT hub().changed(c); });
}

void RefreshOnChange(QObject* owner, const QString& table, Query& list)
{
    // The list is captured by reference, so it must live as long as owner.
    QObject::connect(&Changes::hub(), &Changes::changed, owner, [table, &list](const Change& c) {
        if (c.table == table && list.active())
            list.refresh();
    });
}
