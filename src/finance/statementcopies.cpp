/*
 * Saves copies of the period statements that a shown query holds into x_cwmxb_bak (lines) and
 * x_cwhzb_bak (summaries), and serves them back: deleting a copy, opening its lines and editing
 * one line's amounts. SaveStatementCopies first walks the shown rows and groups them by kind, code
 * and period. Then, in one transaction, it clears each group's earlier copy, inserts the group's
 * lines and copies the first matching summary row from the live x_cwhzb. The Keep guard puts the
 * shown query's row back and re-enables its controls on every exit. deleteCopy is the one place
 * both backup tables are cleared, and it is shared by saving and deleting.
 */
#include "finance/statementcopies.h"
#include "core/money.h"
#include "core/dbhouse.h"
#include "platform/db/connection.h"
#include "platform/db/nocase.h"
#include "platform/db/statement.h"

#include <QHash>
#include <vector>

namespace {

// One statement to copy: its key and the row positions in the shown query of its lines, in scan
// order.
struct Copy {
    SavedStatement key;
    std::vector<int> rows;  // rows of the shown query
};

// Clears the lines and summary of one statement in both backup tables. It opens no transaction of
// its own, so each caller wraps it in one.
void deleteCopy(const QString& kind, const SavedStatement& s)
{
    for (const char* table : {"x_cwmxb_bak", "x_cwhzb_bak"}) {
        Statement del(&dbhouse->adoconn,
                      QStringLiteral("delete from %1 where dzlx= ?1 and khbh= ?2 and ksrq= ?3 and jsrq= ?4 ")
                          .arg(QLatin1String(table)));
        del.bind(1, kind).bind(2, s.code).bind(3, s.start).bind(4, s.end);
        del.exec();
    }
}

// A figure copied as money, in cents and within the bound of the books;
// none stays none.
QVariant money(const Field& f) { return f.isNull() ? QVariant() : QVariant(MoneyToWrite(f.asFloat(), QStringLiteral("金额"))); }
// Summary totals use this: a null figure is written as 0.0 rather than null, unlike money().
QVariant moneyOrZero(const Field& f) { return f.isNull() ? QVariant(0.0) : money(f); }

} // namespace

// Reads the key from the query's current row, so the query must be positioned on a row that has
// khbh, ksrq and jsrq.
SavedStatement SavedStatementOf(Query& q)
{
    return {q.field(QStringLiteral("khbh")).asString(), q.field(QStringLiteral("ksrq")).asDate(),
            q.field(QStringLiteral("jsrq")).asDate()};
}

int SaveStatementCopies(StatementSide side, Query& shown, const StatementProgress& progress)
{
    // Only rows whose dzlx equals this side's kind are copied, and the copy is written with the
    // same kind.
    const QString kind = SideTables(side).kind;
    // The statements among the shown lines, in the order of their first line.
    std::vector<Copy> copies;
    // Maps a statement's id to its index in copies. It stores an index because push_back may move
    // the vector's elements.
    QHash<QString, size_t> copyOf;
    // The destructor restores the user's row and re-enables controls, including when an insert
    // throws partway.
    struct Keep {
        Query& q;
        int row;
        ~Keep()
        {
            q.setRow(row);
            q.enableControls();
        }
    } keep{shown, shown.row()};
    shown.disableControls();
    for (shown.first(); !shown.eof(); shown.next()) {
        if (shown.field(QStringLiteral("dzlx")).asString() != kind)
            continue;  // another side's build, left in a shared grid
        const SavedStatement key = SavedStatementOf(shown);
        // The id joins the NocaseKey form of the code and both ISO dates with newlines. Rows whose
        // codes give the same NocaseKey and share a period therefore fall into one copy, e.g.
        // key\nYYYY-MM-DD\nYYYY-MM-DD.
        const QString id = NocaseKey(key.code) + QLatin1Char('\n') + key.start.toString(Qt::ISODate) +
                           QLatin1Char('\n') + key.end.toString(Qt::ISODate);
        auto it = copyOf.find(id);
        if (it == copyOf.end()) {
            // The first sighting of a statement appends it, so copies are kept in the order of
            // each statement's first line.
            it = copyOf.insert(id, copies.size());
            copies.push_back({key, {}});
        }
        // Lines of two statements may be interleaved in the grid; recording row positions lets
        // each statement's lines be written together.
        copies[*it].rows.push_back(shown.row());
    }

    // Every delete and insert below is committed together at the end of the save.
    Transaction unit(dbhouse->adoconn);
    // Prepared once and rebound for every line; zdjh is written as an empty literal.
    Statement line(&dbhouse->adoconn,
                   QStringLiteral("insert into x_cwmxb_bak(dzlx,khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,yfkje,qkje,"
                                  "bzsm,ksrq,jsrq,zdjh,ye) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,'',"
                                  "?18)"));
    int saved = 0;
    // total counts every shown row, other sides' rows included, so the last progress call may
    // report saved below total.
    const int total = shown.recordCount();
    for (const Copy& c : copies) {
        // Clearing first makes a repeated save replace the earlier copy instead of adding to it.
        deleteCopy(kind, c.key);
        for (int r : c.rows) {
            shown.setRow(r);
            auto f = [&](const char* name) { return shown.field(QLatin1String(name)); };
            line.bind(1, kind).bind(2, f("khbh").asString()).bind(3, f("khmc").asString()).bind(4, f("drq").value());
            line.bind(5, f("strdrq").asString()).bind(6, f("djh").asString()).bind(7, f("spmc").asString());
            line.bind(8, f("xhgg").asString()).bind(9, f("dw").asString()).bind(10, f("sl").value());
            line.bind(11, f("dj").value()).bind(12, money(f("je"))).bind(13, money(f("yfkje")));
            // The period columns come from the key, which was read from these same rows.
            line.bind(14, money(f("qkje"))).bind(15, f("bzsm").asString()).bind(16, c.key.start).bind(17, c.key.end);
            line.bind(18, money(f("ye")));
            line.exec();
            ++saved;
            if (progress)
                progress(0, total, saved);
        }
        // The statement's own summary, the first one the build wrote for it.
        Query sum(QStringLiteral("qcwhzb"), &dbhouse->adoconn);
        sum.reopen(QStringLiteral("select * from x_cwhzb where dzlx= :dzlx and khbh= :khbh and ksrq= :ksrq and "
                                  "jsrq= :jsrq order by iid "),
                   {{QStringLiteral("dzlx"), kind},
                    {QStringLiteral("khbh"), c.key.code},
                    {QStringLiteral("ksrq"), c.key.start},
                    {QStringLiteral("jsrq"), c.key.end}});
        // With no summary, the lines stay saved without one; the delete above has already removed
        // any older summary.
        if (sum.isEmpty())
            continue;
        Statement head(&dbhouse->adoconn,
                       QStringLiteral("insert into x_cwhzb_bak(dzlx,khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,bqxsje,bqfkje,"
                                      "bqjyje,dzrq,zdr,zdjh,bzsm,sqye,ye) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,"
                                      "?14,'',?15,?16,?17)"));
        auto s = [&](const char* name) { return sum.field(QLatin1String(name)); };
        head.bind(1, kind).bind(2, s("khbh").asString()).bind(3, s("khmc").asString()).bind(4, s("lxr").asString());
        head.bind(5, s("lxdh").asString()).bind(6, s("czhm").asString()).bind(7, s("ksrq").asDate());
        // Period totals go through moneyOrZero, so a missing total is saved as 0.
        head.bind(8, s("jsrq").asDate()).bind(9, moneyOrZero(s("sqje"))).bind(10, moneyOrZero(s("bqxsje")));
        head.bind(11, moneyOrZero(s("bqfkje"))).bind(12, moneyOrZero(s("bqjyje"))).bind(13, s("dzrq").asDate());
        head.bind(14, s("zdr").asString()).bind(15, s("bzsm").asString());
        // The credits as the statement showed them: none stays none.
        head.bind(16, money(s("sqye"))).bind(17, money(s("ye")));
        head.exec();
    }
    unit.commit();
    return saved;
}

// Deletion runs in its own transaction so both tables are cleared together.
void DeleteSavedStatement(StatementSide side, const SavedStatement& saved)
{
    Transaction unit(dbhouse->adoconn);
    deleteCopy(SideTables(side).kind, saved);
    unit.commit();
}

// Ordering by iid gives the lines back in the order the save inserted them.
void OpenSavedLines(Query& lines, StatementSide side, const SavedStatement& saved)
{
    lines.reopen(QStringLiteral("select * from x_cwmxb_bak where dzlx= :dzlx and khbh= :khbh and ksrq= :rq0 and "
                                "jsrq= :rq1 order by iid "),
                 {{QStringLiteral("dzlx"), SideTables(side).kind},
                  {QStringLiteral("khbh"), saved.code},
                  {QStringLiteral("rq0"), saved.start},
                  {QStringLiteral("rq1"), saved.end}});
}

// table is spliced into the SQL text, so callers pass one of the statement line tables by name.
// Each amount goes through MoneyToWrite with its own caption.
bool UpdateStatementLine(const QString& table, qint64 iid, double je, double yfkje, double qkje, const QString& bzsm)
{
    Statement up(&dbhouse->adoconn,
                 QStringLiteral("update %1 set je= ?1,yfkje= ?2,qkje= ?3,bzsm= ?4 where iid= ?5 ").arg(table));
    up.bind(1, MoneyToWrite(je, QStringLiteral("销售金额")))
        .bind(2, MoneyToWrite(yfkje, QStringLiteral("已收款金额")))
        .bind(3, MoneyToWrite(qkje, QStringLiteral("余额（欠款）")))
        .bind(4, bzsm)
        .bind(5, iid);
    // True only when exec reports at least one affected row.
    return up.exec() > 0;
}
