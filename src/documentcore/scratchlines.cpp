#include "documentcore/scratchlines.h"
#include "core/figures.h"
#include "core/booklimit.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/linemath.h"
#include "core/linequantity.h"
#include "core/money.h"
#include "core/pinyin.h"
#include "core/printbuffer.h"
#include "core/sharedglobals.h"
#include "core/wholebox.h"
#include "documentcore/documentheader.h"
#include "documentcore/documentkind.h"
#include "documentcore/entrycore.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/numbertext.h"

#include <QStringList>

namespace {

// A transfer moves goods at no price: its lines have no amount to keep.
bool priced(const DocumentKind& k) { return k.id != DocKind::Transfer; }

// Values about to be written into a scratch line: a quantity kept to six
// decimals, one that vanishes there refused (QuantityToKeep), before
// anything is written.
QVariantMap keptQuantity(const DocumentKind& k, QVariantMap values)
{
    const auto sl = values.find(k.quantity);
    if (sl != values.end() && !isNullValue(*sl))
        *sl = QuantityToKeep(sl->toDouble());
    return values;
}

// The amounts among values about to be written into a scratch line (an
// amount, a tax, a transfer line's worth) as every amount is written: in
// cents, held to the bound of the books, before anything is written.
QVariantMap keptAmounts(QVariantMap values)
{
    for (const auto& [column, name] : {std::pair{"je", "金额"}, std::pair{"se", "税额"}, std::pair{"dbje", "金额"}}) {
        const auto v = values.find(QLatin1String(column));
        if (v != values.end() && !isNullValue(*v))
            *v = MoneyToWrite(v->toDouble(), QString::fromUtf8(name));
    }
    return values;
}

// A line as it goes into the scratch table: its quantity kept, its amount
// as the save will keep it, in cents, and its tax following, so that the
// grid and its total show what the save stores.
QVariantMap inCents(const DocumentKind& k, const QVariantMap& typed)
{
    QVariantMap row = keptQuantity(k, typed);
    if (!priced(k) || !row.contains(QStringLiteral("sl")))
        return keptAmounts(row);
    const double je = MoneyToWrite(LineMath::keptAmount(row.value(QStringLiteral("sl")).toDouble(),
                                                        row.value(QStringLiteral("dj")).toDouble(),
                                                        row.value(QStringLiteral("je")).toDouble()),
                                   QStringLiteral("金额"));
    row.insert(QStringLiteral("je"), je);
    if (k.lineTax)
        row.insert(QStringLiteral("se"), MoneyToWrite(LineMath::tax(je, row.value(QStringLiteral("slz")).toDouble()), QStringLiteral("税额")));
    return row;
}

void insertLines(const DocumentKind& k, const LineRows& rows)
{
    for (const QVariantMap& row : rows)
        dbwrites->qinsbd.insertRow(k.scratch, inCents(k, row));
}

void deleteAll(const DocumentKind& k) { dbwrites->qupbd.run(QStringLiteral("delete from %1 ").arg(k.scratch)); }

} // namespace

void ReplaceScratchLines(const DocumentKind& k, const LineRows& rows)
{
    Transaction unit(dbhouse->adobd);
    deleteAll(k);
    insertLines(k, rows);
    unit.commit();
}

void AppendScratchLines(const DocumentKind& k, const LineRows& rows, const std::function<void(std::size_t)>& written)
{
    Transaction unit(dbhouse->adobd);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        dbwrites->qinsbd.insertRow(k.scratch, inCents(k, rows[i]));
        if (written)
            written(i);
    }
    unit.commit();
}

void ClearScratchLines(const DocumentKind& k) { deleteAll(k); }

void DeleteScratchLine(const DocumentKind& k, qint64 iid)
{
    dbwrites->qupbd.run(QStringLiteral("delete from %1 where iid= :iid ").arg(k.scratch), {{QStringLiteral("iid"), iid}});
}

namespace {

// Sets `values` on the scratch lines `where` finds (all of them when empty).
void setOnScratchLines(const DocumentKind& k, const QVariantMap& values, const QString& where = QString(),
                       QVariantMap params = {})
{
    // Each column by the schema's name, each value by a parameter of its
    // own: nothing of the values' names goes into the statement.
    QStringList set;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString name = QStringLiteral("v%1").arg(set.size());
        set << QStringLiteral("%1= :%2").arg(StoredColumn(dbhouse->adobd, k.scratch, it.key()), name);
        params.insert(name, it.value());
    }
    dbwrites->qupbd.run(QStringLiteral("update %1 set %2 %3").arg(k.scratch, set.join(QLatin1Char(',')), where), params);
}

} // namespace

void ChangeScratchLine(const DocumentKind& k, qint64 iid, const QVariantMap& values)
{
    if (!values.isEmpty())
        setOnScratchLines(k, keptAmounts(keptQuantity(k, values)), QStringLiteral("where iid= :iid "), {{QStringLiteral("iid"), iid}});
}

namespace {

// What the clerk calls a figure of a line's cell, as the line editors name
// their fields; empty for a column that holds no figure.
QString figureName(const DocumentKind& k, const QString& column)
{
    if (column == k.quantity)
        return QStringLiteral("数量");
    if (priced(k) && column == QLatin1String("dj"))
        return QStringLiteral("单价");
    if (priced(k) && column == QLatin1String("je"))
        return QStringLiteral("金额");
    return QString();
}

} // namespace

void TypeIntoScratchLine(const DocumentKind& k, qint64 iid, const QString& column, const QVariant& value)
{
    const QString sl = k.quantity, dj = QStringLiteral("dj"), je = QStringLiteral("je");
    const QString name = figureName(k, column);
    if (name.isEmpty()) {
        ChangeScratchLine(k, iid, {{column, isNullValue(value) ? QVariant() : QVariant(value.toString())}});
        return;
    }
    // Read as the line editors read their fields; blank is no value, and a
    // quantity is kept (or refused) as the stock keeps it, before anything
    // is written.
    std::optional<double> figure;
    if (!isNullValue(value) && column == sl && !value.toString().trimmed().isEmpty())
        figure = QuantityToKeep(Entry::typedQuantity(value.toString(), name), name);
    else if (!isNullValue(value))
        figure = Entry::figure(value.toString(), name);
    const QVariant typed = figure ? QVariant(*figure) : QVariant();
    Query line(QStringLiteral("qtyped"), &dbhouse->adobd);
    line.reopen(QStringLiteral("select spbh,%1%2 from %3 where iid= :iid ")
                    .arg(priced(k) ? QStringLiteral("sl,dj,je") : sl, k.lineTax ? QStringLiteral(",slz") : QString(), k.scratch),
                {{QStringLiteral("iid"), iid}});
    if (line.isEmpty())
        return;  // deleted meanwhile: nothing to type into
    const QString spbh = line.field(QStringLiteral("spbh")).asString();
    if (!priced(k)) {
        // The quantity's worth is held as the add holds it.
        Entry::checkedLine(k, {spbh, QString(), false, typed.toDouble(), 0, 0, std::nullopt, QString()});
        ChangeScratchLine(k, iid, {{column, typed}});
        return;
    }
    double figures[] = {line.field(sl).asFloat(), line.field(dj).asFloat(), line.field(je).asFloat()};
    double& typedAt = figures[column == sl ? 0 : column == dj ? 1 : 2];
    const bool changed = typed.toDouble() != typedAt;
    typedAt = typed.toDouble();
    const auto [q, p, a] = figures;
    LineMath::PricedLine kept{p, LineMath::keptAmount(q, p, a)};
    if (column == je && changed)
        kept = Entry::typedAmountLine(q, p, a, value.toString());  // in the add's words
    // The line as changed goes through the add's checks; its unit stays.
    const std::optional<double> slz =
        k.lineTax ? std::optional<double>(line.field(QStringLiteral("slz")).asFloat()) : std::nullopt;
    const Entry::CheckedLine checked = Entry::checkedLine(k, {spbh, QString(), false, q, kept.dj, kept.je, slz, QString()});
    QVariantMap values{{column, typed}, {je, checked.je}};
    if (checked.dj != p)
        values.insert(dj, checked.dj);
    if (k.lineTax)
        values.insert(QStringLiteral("se"), checked.se);
    ChangeScratchLine(k, iid, values);
}

void CopyStoredToScratch(const DocumentKind& k, const QString& number, const QString& operatorName)
{
    // The stored quantities as the books keep them, whatever an older
    // version stored.
    QString columns = k.columnList();
    QStringList copied = k.lineColumns;
    copied.replace(copied.indexOf(k.quantity), KeptQuantitySql(k.quantity));
    // A line keeps its number through the edit (one an earlier version
    // stored without a number takes its row id, as the upgrade gave the
    // others).
    if (const qsizetype hh = copied.indexOf(QLatin1String("hh")); hh >= 0)
        copied.replace(hh, QStringLiteral("ifnull(hh,iid)"));
    QString values = copied.join(QLatin1Char(','));
    QVariantMap params{{QStringLiteral("no"), number}};
    if (!operatorName.isEmpty() && !k.lineColumns.contains(QLatin1String("czy"))) {
        columns += QStringLiteral(",czy");
        values += QStringLiteral(", :operator");
        params.insert(QStringLiteral("operator"), operatorName);
    }
    Transaction unit(dbhouse->adobd);
    deleteAll(k);
    dbwrites->qinsbd.run(QStringLiteral("insert into %1(%2) select %3 from %4 where %5= :no order by iid ")
                            .arg(k.scratch, columns, values, k.lines, k.key),
                        params);
    unit.commit();
}

void RecomputeScratchAmounts(const DocumentKind& k)
{
    if (!priced(k))
        return;
    dbwrites->qsjbd.run(QStringLiteral("update %1 set je=%2 ").arg(k.scratch, LineMath::keptAmountSql()));
    if (k.lineTax)
        dbwrites->qsjbd.run(QStringLiteral("update %1 set se=%2 ").arg(k.scratch, LineMath::taxSql()));
}

std::vector<std::pair<QString, QVariant>> NamedByHeader(const DocumentKind& k, const DocumentHeader& h,
                                                        const QString& initials)
{
    std::vector<std::pair<QString, QVariant>> columns;
    if (!k.source.isEmpty())
        columns.emplace_back(k.source, h.source);
    if (k.carries("khbh"))
        columns.insert(columns.end(), {{QStringLiteral("khbh"), h.khbh},
                                       {QStringLiteral("khmc"), h.khmc},
                                       {QStringLiteral("khdz"), h.khdz},
                                       {initials, PinyinInitials(h.khmc)},
                                       {QStringLiteral("lxr"), h.lxr},
                                       {QStringLiteral("lxdh"), h.lxdh},
                                       {QStringLiteral("ywy"), h.ywy},
                                       {QStringLiteral("htbh"), h.htbh}});
    columns.emplace_back(QStringLiteral("drq"), h.drq);
    if (k.carries("ckmc"))  // a purchase names no warehouse
        columns.emplace_back(QStringLiteral("ckmc"), h.ckmc);
    if (k.carries("dcckmc"))  // a transfer: out of ckmc into drckmc
        columns.insert(columns.end(), {{QStringLiteral("dcckmc"), h.ckmc}, {QStringLiteral("drckmc"), h.drckmc}});
    return columns;
}

void StampScratchLines(const DocumentKind& k, const DocumentHeader& h, StampFor use)
{
    QVariantMap values{{k.key, h.number}};
    for (const auto& [column, value] : NamedByHeader(k, h, QStringLiteral("khpyzjh")))
        values.insert(column, value);
    if (use == StampFor::Save && k.stampsOperator)
        values.insert(QStringLiteral("czy"), CurrentUserName);
    setOnScratchLines(k, values);
    // A line keeps the pieces per box it came with (copied from a stored or
    // source document); the others are packed as the goods are now.
    if (use == StampFor::Save && k.carries("zxs"))
        dbwrites->qupbd.run(QStringLiteral("update %1 set zxs=%2 where ifnull(zxs,0)<=0 ")
                               .arg(k.scratch, WholeBox::goodsPerBoxSql(k.scratch)));
}

LineTotals ScratchTotals(const DocumentKind& k)
{
    Query& sums = dbhouse->qsumbd;
    const QString quantity = k.wholeBoxes ? WholeBox::piecesSql(k.scratch, k.quantity) : k.quantity;
    sums.reopen(QStringLiteral("select sum(%1) as expr1001,%2 as expr1002,%3 as expr1003 from %4 ")
                    .arg(quantity, priced(k) ? ShownAmountSum(QStringLiteral("je")) : QStringLiteral("0"),
                         k.lineTax ? ShownAmountSum(QStringLiteral("se")) : QStringLiteral("0"), k.scratch));
    LineTotals t{sums.field(QStringLiteral("expr1001")).asFloat(), sums.field(QStringLiteral("expr1002")).asFloat(),
                 sums.field(QStringLiteral("expr1003")).asFloat()};
    sums.close();
    PrintLineShape shape;
    shape.qtyColumn = k.quantity;
    shape.priced = priced(k);
    t.shownAmount = ScratchTotals(k.scratch, shape).amount;
    return t;
}

void RefuseFiguresBeyondLimit(const DocumentKind& k, const LineTotals& totals)
{
    // Each figure of a line with its name and the bound it is held to.
    struct Figure {
        QString column, name;
        double bound;
    };
    std::vector<Figure> figures{{k.quantity, QStringLiteral("数量"), QuantityLimit}};
    if (priced(k))
        figures.insert(figures.end(), {{QStringLiteral("dj"), QStringLiteral("单价"), NumberText::Limit},
                                       {QStringLiteral("je"), QStringLiteral("金额"), NumberText::Limit}});
    if (k.lineTax)
        figures.push_back({QStringLiteral("se"), QStringLiteral("税额"), NumberText::Limit});
    QStringList columns, beyond;
    for (const Figure& f : figures) {
        columns << f.column;
        beyond << QStringLiteral("abs(ifnull(%1,0))>=%2").arg(f.column, QString::number(f.bound, 'f', 0));
    }
    // Only a line beyond the limit is read: the first, in the lines' order.
    Query q(QStringLiteral("qlimit"), &dbhouse->adobd);
    q.reopen(QStringLiteral("select %1 from %2 where %3 order by iid limit 1")
                 .arg(columns.join(QLatin1Char(',')), k.scratch, beyond.join(QStringLiteral(" or "))));
    if (!q.isEmpty())
        for (const Figure& f : figures) {
            if (f.bound == QuantityLimit)
                WithinQuantityLimit(q.field(f.column).asFloat(), f.name);
            else
                WithinLimit(q.field(f.column).asFloat(), f.name);
        }
    WithinQuantityLimit(totals.qty, QStringLiteral("总数量"));
    WithinLimit(totals.amount, QStringLiteral("总金额"));
    WithinLimit(totals.tax, QStringLiteral("总税额"));
}

void KeepScratchQuantities(const DocumentKind& k)
{
    // Only lines near 0 are read, the first of them that vanishes refused.
    Query q(QStringLiteral("qlimit"), &dbhouse->adobd);
    q.reopen(QStringLiteral("select %1 from %2 where %1<>0 and abs(%1)<0.000001 order by iid").arg(k.quantity, k.scratch));
    for (q.first(); !q.eof(); q.next())
        QuantityToKeep(q.field(k.quantity).asFloat());
    q.close();
    const QString kept = KeptQuantitySql(k.quantity);
    dbwrites->qupbd.run(QStringLiteral("update %1 set %2=%3 where %2<>%3 ").arg(k.scratch, k.quantity, kept));
}

bool UnsavedLines(const DocumentKind& k, const QString& number)
{
    Query scratch(QStringLiteral("qentry"), &dbhouse->adobd);
    scratch.reopen(QStringLiteral("select * from %1 order by iid ").arg(k.scratch));
    if (scratch.isEmpty())
        return false;
    Query kept(QStringLiteral("qentry"), &dbhouse->adoconn);
    kept.reopen(QStringLiteral("select * from %1 where %2= :no order by iid ").arg(k.lines, k.key),
                {{QStringLiteral("no"), number}});
    if (kept.recordCount() != scratch.recordCount())
        return true;
    for (scratch.first(), kept.first(); !scratch.eof(); scratch.next(), kept.next()) {
        for (const QString& c : k.compareColumns) {
            const Field a = scratch.field(c), b = kept.field(c);
            const bool numeric = a.kind() == FieldKind::Float || a.kind() == FieldKind::Integer;
            if (numeric ? a.asFloat() != b.asFloat() : a.asString() != b.asString())
                return true;
        }
    }
    return false;
}

GoodsPrices GoodsPricesOf(const QString& spbh)
{
    Query q(QStringLiteral("qgoods"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select * from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), spbh}});
    GoodsPrices g;
    if (q.isEmpty())
        return g;
    g.found = true;
    g.jhdj = q.field(QStringLiteral("jhdj")).asFloat();
    g.zxjhdj = q.field(QStringLiteral("zxjhdj")).asFloat();
    g.xsdj = q.field(QStringLiteral("xsdj")).asFloat();
    g.slz = q.field(QStringLiteral("slz")).asFloat();
    g.cd = q.field(QStringLiteral("cd")).asString();
    return g;
}
