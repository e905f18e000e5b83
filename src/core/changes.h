#pragma once
#include <QObject>
#include <QString>

class Query;

// What a save, delete or recording changed: the table a window lists (a
// document kind's header table such as dd_rkhzb, dd_hkb, dd_kcb, dd_ckpdb,
// x_jzd) and the document or row, empty when it touched several.
struct Change {
    QString table;
    QString number;
};

// The one way windows hear of stored changes. Every save, delete and
// recording announces what it changed inside its unit of work; `changed`
// fires once that unit has committed, never for one rolled back. A window
// that shows a table refreshes its own query when it hears of it, instead
// of the window that changed the data refreshing it by hand.
class Changes : public QObject {
    Q_OBJECT
public:
    static Changes& hub();
    static void announce(const Change& c);

Q_SIGNALS:
    void changed(const Change& c);
};

// Keeps a window's list current: while `owner` lives, a change of `table`
// runs the list's select again, on the row it stood on, when it is open.
void RefreshOnChange(QObject* owner, const QString& table, Query& list);
