/*
 * Prepares a period statement for printing in two steps. NumberStatementPageGroup stamps every
 * selected line with one page-group number. FillPeriodStatementPrintBuffer then turns each line,
 * read by iid, into a print row and builds one head per group. It fills the print buffer and
 * closes the report datasets. Both take the same StatementPrintSource, so the table, filter and
 * parameters must match between the two calls.
 */
#include "finance/statementprint.h"
#include "core/rounding.h"
#include "core/figures.h"
#include "windowkit/numkeyfilter.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printbuffer.h"
#include "core/sharedglobals.h"
#include "finance/periodstatement.h"
#include "platform/db/connection.h"
#include "platform/db/editablequery.h"
#include "documentcore/entrycore.h"

namespace {

// A number as the statement prints it in a text column: general format (a
// quantity with the decimals it holds), empty when the line has none.
QVariant general(const Field& f) { return f.isNull() ? QVariant(QString()) : QVariant(formatFloatGeneral(f.asFloat())); }
// Quantity column: ShownQuantity's text, or an empty string when the line has none.
QVariant quantity(const Field& f) { return f.isNull() ? QVariant(QString()) : QVariant(ShownQuantity(f.asFloat())); }

// Rounded to two decimals; null stays a null QVariant, so the column prints blank.
QVariant rounded(const Field& f) { return f.isNull() ? QVariant() : QVariant(RoundDec(f.asFloat(), 2)); }

} // namespace

QString NumberStatementPageGroup(const StatementPrintSource& s)
{
    // The table, filter and order are spliced in as text; only the values in params are bound.
    const QString numberGroup = QStringLiteral("update %1 set zdjh= :zdjh where %2").arg(s.table, s.where);
    EditableQuery up(QStringLiteral("qprint"), &dbhouse->adoconn);
    QVariantMap p = s.params;
    // The first pass empties zdjh on every selected line, so a group number left by an earlier
    // print cannot be picked up as the new one.
    p.insert(QStringLiteral("zdjh"), QString());
    up.run(numberGroup, p);
    Query first(QStringLiteral("qprint"), &dbhouse->adoconn);
    QVariantMap fp = s.params;
    // t0 is bound to an empty QString, so only lines whose djh differs from it are candidates for
    // the number.
    fp.insert(QStringLiteral("t0"), QString());
    first.reopen(QStringLiteral("select * from %1 where djh<> :t0 and %2 order by %3 ").arg(s.table, s.where, s.groupOrder),
           fp);
    // If the first candidate's djh is D, the group is D_1; with no candidate it is _1 alone.
    const QString group = (first.isEmpty() ? QString() : first.field(QStringLiteral("djh")).asString()) +
                          QStringLiteral("_1");
    p.insert(QStringLiteral("zdjh"), group);
    // The second pass writes the group number onto every selected line.
    up.run(numberGroup, p);
    return group;
}

int FillPeriodStatementPrintBuffer(const StatementPrintSource& s)
{
    Query lines(QStringLiteral("qprint"), &dbhouse->adoconn);
    lines.reopen(QStringLiteral("select * from %1 where %2 order by iid ").arg(s.table, s.where), s.params);
    // Print rows and heads are all dated with the day of printing, not the lines' own dates.
    const QDate today = QDate::currentDate();
    std::vector<QVariantMap> printed;
    QString firstNo, firstCode, firstName;
    QStringList groups;
    for (lines.first(); !lines.eof(); lines.next()) {
        auto f = [&](const char* name) { return lines.field(QLatin1String(name)); };
        // The first line's number, code and name feed the head.
        if (printed.empty()) {
            firstNo = f("djh").asString();
            firstCode = f("khbh").asString();
            firstName = f("khmc").asString();
        }
        const QString group = f("zdjh").asString();
        // Groups are kept in the order they first appear, without repeats; each one gets a head
        // later.
        if (!groups.contains(group))
            groups << group;
        // A non-zero credit prints rounded to two decimals. The TotalText row prints 0 when its
        // credit is null or zero, and any other line leaves ye null, so it prints blank.
        QVariant ye;
        const double credit = f("ye").asFloat();
        if (!f("ye").isNull() && credit != 0)
            ye = RoundDec(credit, 2);
        else if (f("strdrq").asString() == TotalText)
            ye = 0.0;
        printed.push_back({{QStringLiteral("strdrq"), f("strdrq").asString()},
                           {QStringLiteral("ddbh"), f("djh").asString()},
                           {QStringLiteral("khbh"), f("khbh").asString()},
                           {QStringLiteral("khmc"), f("khmc").asString()},
                           {QStringLiteral("spmc"), f("spmc").asString()},
                           {QStringLiteral("xhgg"), f("xhgg").asString()},
                           {QStringLiteral("dw"), f("dw").asString()},
                           {QStringLiteral("ddsl"), quantity(f("sl"))},
                           {QStringLiteral("dj"), f("dj").isNull() ? QString() : PrintPrice(f("dj").asFloat(), Global->ss_ws)},
                           {QStringLiteral("ddje"), general(f("je"))},
                           {QStringLiteral("drq"), today},
                           {QStringLiteral("bzsm"), f("bzsm").asString()},
                           {QStringLiteral("zdjh"), group},
                           {QStringLiteral("ixh"), int(printed.size()) + 1},
                           {QStringLiteral("yfkje"), rounded(f("yfkje"))},
                           {QStringLiteral("qkje"), rounded(f("qkje"))},
                           {QStringLiteral("ye"), ye}});
    }
    lines.close();

    // One head for each page group, all of the statement's counterparty.
    QVariantMap head{{QStringLiteral("ddbh"), firstNo},
                     {QStringLiteral("khbh"), s.code.isEmpty() ? firstCode : s.code},
                     {QStringLiteral("khmc"), s.code.isEmpty() ? firstName : s.name},
                     {QStringLiteral("lxr"), s.lxr},
                     {QStringLiteral("lxdh"), s.lxdh},
                     {QStringLiteral("drq"), today},
                     {QStringLiteral("czy"), CurrentUserName},
                     {QStringLiteral("bzsm"), QStringLiteral("账期：") + s.period},
                     {QStringLiteral("ddsl"), QStringLiteral("0")},
                     {QStringLiteral("ddje"), QStringLiteral("0")}};
    // These head columns are set to empty text rather than left out of the map.
    for (const char* c : {"khdz", "pyzjh", "ywy", "htbh", "ddzt", "jedx"})
        head.insert(QLatin1String(c), QStringLiteral(""));
    PutOwnCompany(head, ReadOwnCompany());
    std::vector<QVariantMap> heads;
    // The heads are copies of one map that differ only in zdjh. With no lines, groups is empty and
    // no head is written.
    for (const QString& group : groups) {
        head.insert(QStringLiteral("zdjh"), group);
        heads.push_back(head);
    }
    WritePrintBuffer(printed, heads);
    dbhouse->qkhdz.close();
    dbhouse->qdddz.close();
    // Returns the number of print rows, 0 when the filter matched nothing.
    return int(printed.size());
}
