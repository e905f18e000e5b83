#include "core/printbuffer.h"
#include "core/rounding.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "platform/text/naturalorder.h"
#include "platform/db/numberformat.h"

#include <QRegularExpression>

#include <algorithm>

int LinesPerGroup(const QString& strdyhs)
{
    bool ok = false;
    const int n = strdyhs.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(ConversionError::notAWholeNumber(strdyhs));
    return n;
}

QString PageGroupKey(const QString& docNo, int lineIndex, int perGroup)
{
    const int group = perGroup > 0 ? lineIndex / perGroup + 1 : lineIndex + 1;
    return docNo + QLatin1Char('_') + QString::number(group);
}

QString PrintQty(double v) { return formatFloatGeneral(v); }

QString PrintPrice(double v, const QString& ss_ws)
{
    const bool two = ss_ws == QLatin1String("2");
    return formatNumber(RoundDec(v, two ? 2 : 3), two ? QStringLiteral("0.00") : QStringLiteral("0.000"));
}

QString PrintAmount(double v) { return formatNumber(RoundDec(v, 2), QStringLiteral("0.00")); }

QString PrintTotalQty(double v) { return PrintAmount(v); }

QString ChooseTemplate(PrintFamily family, const QString& strdyxz, const QString& strdyspbh, const QString& s_qydj)
{
    QString paper;
    if (strdyxz == QLatin1String("3"))
        paper = QString();
    else if (strdyxz == QLatin1String("2") || strdyxz == QLatin1String("1"))
        paper = strdyxz;
    else
        return QString();
    const bool code = strdyspbh == QStringLiteral("是");
    const bool price = s_qydj == QStringLiteral("是");
    switch (family) {
    case PrintFamily::StockIn:
        return QStringLiteral("sdgrk") + paper + (code ? QString() : QStringLiteral("w"));
    case PrintFamily::StockInReturn:
        return QStringLiteral("sdgrk") + paper + (code ? QString() : QStringLiteral("w")) + QLatin1Char('t');
    case PrintFamily::Purchase:
        return QStringLiteral("sdgcg") + paper + (code ? QString() : QStringLiteral("w"));
    case PrintFamily::StockOutReturn:
        return QStringLiteral("sdgck") + paper + (code ? QString() : QStringLiteral("w")) + QLatin1Char('t');
    case PrintFamily::StockOut:
        if (code && price)
            return QStringLiteral("sdgck") + paper;
        if (code)
            return QStringLiteral("sdgck") + paper + QStringLiteral("wdj");
        if (price)
            return QStringLiteral("sdgck") + paper + QStringLiteral("w");
        return QStringLiteral("sdgck") + paper + QStringLiteral("w_dj");
    }
    return QString();
}

QString ChooseTemplate(PrintFamily family)
{
    return ChooseTemplate(family, Global->strdyxz, Global->strdyspbh, Global->s_qydj);
}

QString TemplatePath(const QString& name) { return AppPaths::reportDir() + name + QStringLiteral(".rmf"); }

QStringList TemplateDatasets(const QString& name)
{
    const QString n = name.toLower();
    // The two statements of a period and of counterparties read the buffer
    // through datasets of their own; vouchers and loan slips read their
    // one-row print tables.
    if (n == QLatin1String("sdgck2w_dz") || n == QLatin1String("sdgck2w_dzf"))
        return {QStringLiteral("qkhdzdb_s"), QStringLiteral("qdddzdb_s")};
    if (n == QLatin1String("sdgdz") || n == QLatin1String("sdgdzr"))
        return {QStringLiteral("qkhdbd_s"), QStringLiteral("qddddb_s")};
    if (n == QLatin1String("stpt") || n == QLatin1String("stptf"))
        return {QStringLiteral("qkdst2_s")};
    if (n == QLatin1String("jzd"))
        return {QStringLiteral("qjzd_s")};
    // Every document form: the families' names with their paper and column
    // variants, the transfer and the write-off.
    static const QRegularExpression documentForm(QStringLiteral("^(sdg(rk|ck|cg)[12]?(w|wdj|w_dj)?t?|db|bs)$"));
    if (documentForm.match(n).hasMatch())
        return {QStringLiteral("qkhdb_s"), QStringLiteral("qdddb_s")};
    return {};
}

namespace {

QString text(Query& q, const char* column)
{
    const QString c = QLatin1String(column);
    return q.hasField(c) && !q.isEmpty() ? q.field(c).asString() : QString();
}

// An empty date is bound as NULL.
QDate date(Query& q, const char* column)
{
    const QString c = QLatin1String(column);
    return q.hasField(c) ? q.field(c).asDate() : QDate();
}

} // namespace

void NumberPageGroups(const QString& scratchTable, const QString& docNoColumn, int perGroup)
{
    Transaction tx(dbhouse->adobd);  // one write instead of one per line
    Query& up = dbhouse->qupbd;
    up.run(QStringLiteral("update %1 set zdjh= :zdjh ").arg(scratchTable), {{QStringLiteral("zdjh"), QString()}});

    Query& lines = dbhouse->qsjbd.reopen(QStringLiteral("select * from %1 order by iid ").arg(scratchTable));
    int i = 0;
    for (lines.first(); !lines.eof(); lines.next(), ++i)
        up.run(QStringLiteral("update %1 set zdjh= :zdjh where iid= :iid ").arg(scratchTable),
               {{QStringLiteral("zdjh"), PageGroupKey(lines.field(docNoColumn).asString(), i, perGroup)},
                {QStringLiteral("iid"), lines.field(QStringLiteral("iid")).value()}});
    lines.close();
    tx.commit();
}

PrintTotals ScratchTotals(const QString& scratchTable, const PrintLineShape& shape)
{
    Query& q = dbhouse->qsumbd.reopen(QStringLiteral("select sum(%1) as expr1001,%2 as expr1002 from %3 ")
                                          .arg(shape.qtyColumn, shape.priced ? QStringLiteral("sum(je)") : QStringLiteral("0"), scratchTable));
    PrintTotals t;
    t.qty = q.field(QStringLiteral("expr1001")).asFloat();
    t.amount = q.field(QStringLiteral("expr1002")).asFloat();
    q.close();
    return t;
}

void FillPrintBuffer(const QString& scratchTable, const QString& lineDocNoColumn, const PrintHeader& h,
                     const PrintTotals& totals, const PrintLineShape& shape)
{
    const QString decimals = h.twoDecimalPrices     ? QStringLiteral("2")
                             : shape.priceDecimals.isEmpty() ? Global->ss_ws
                                                             : shape.priceDecimals;
    // One unit: a failure leaves the previous print's buffer whole.
    Transaction tx(dbhouse->adobd);
    Query& up = dbhouse->qupbd;
    up.run(QStringLiteral("delete from tb_khb "));
    up.run(QStringLiteral("delete from tb_mxb "));

    Query& ins = dbhouse->qinsbd;
    Query& lines = dbhouse->qcxbd.reopen(QStringLiteral("select * from %1 order by iid ").arg(scratchTable));
    int ixh = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        ++ixh;
        QVariantMap line{
            {QStringLiteral("ddbh"), lineDocNoColumn.isEmpty() ? QString() : lines.field(lineDocNoColumn).asString()},
            {QStringLiteral("bzsm"), text(lines, shape.noteColumn.toLatin1().constData())},
            {QStringLiteral("ddsl"), PrintQty(lines.field(shape.qtyColumn).asFloat())},
            {QStringLiteral("dj"), shape.priced ? QVariant(PrintPrice(lines.field(QStringLiteral("dj")).asFloat(), decimals)) : QVariant(0)},
            {QStringLiteral("ddje"), shape.priced ? QVariant(PrintAmount(lines.field(QStringLiteral("je")).asFloat())) : QVariant(0)},
            {QStringLiteral("yjrq"), QVariant()},
            {QStringLiteral("drq"), h.drq},
            {QStringLiteral("yjsl"), 0},
            {QStringLiteral("wjsl"), 0},
            {QStringLiteral("ddzt"), QString()},
            {QStringLiteral("jhdj"), shape.priced && lines.hasField(QStringLiteral("jhdj")) ? lines.field(QStringLiteral("jhdj")).asFloat() : 0.0},
            {QStringLiteral("ixh"), ixh},
            {QStringLiteral("scrq"), date(lines, "scrq")},
            {QStringLiteral("qx"), lines.hasField(QStringLiteral("qx")) ? QString::number(lines.field(QStringLiteral("qx")).asInteger()) : QString()},
            {QStringLiteral("yxrq"), date(lines, "yxrq")}};
        for (const char* c : {"khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc", "xhgg", "sppyzjh",
                              "dw", "czy", "zdjh", "qxdw", "ph", "pzwh"})
            line.insert(QLatin1String(c), text(lines, c));
        ins.insertRow(QStringLiteral("tb_mxb"), line);
    }
    lines.close();

    Query& company = dbhouse->qdyy.reopen(QStringLiteral("select * from dd_yfgsmcb "));
    // The page groups in the order of their numbers (_2 before _10): the
    // templates print one form per header row, in the order of the rows.
    Query& groups = dbhouse->qzbd.reopen(QStringLiteral("select distinct zdjh from %1 ").arg(scratchTable));
    QStringList keys;
    for (groups.first(); !groups.eof(); groups.next())
        keys << groups.field(QStringLiteral("zdjh")).asString();
    groups.close();
    std::stable_sort(keys.begin(), keys.end(), naturalLess);
    // The total is rounded once; its figures and its words are the same value.
    const QString amount = PrintAmount(totals.amount);
    QVariantMap head = h.extra;
    head.insert({{QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("pyzjh"), QString()},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("ddsl"), PrintTotalQty(totals.qty)},
                 {QStringLiteral("ddje"), shape.priced ? QVariant(amount) : QVariant(0)},
                 {QStringLiteral("drq"), h.drq},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), h.bzsm},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("ddzt"), QString()},
                 {QStringLiteral("jedx"), shape.priced ? MoneyInWords(amount) : QString()},
                 {QStringLiteral("gsmc"), h.companyFromSettings ? Global->strgsmc : text(company, "gsmc")},
                 {QStringLiteral("gsdh"), h.companyFromSettings ? Global->strgsdh : text(company, "gsdh")},
                 {QStringLiteral("gsdz"), h.companyFromSettings ? Global->strgsdz : text(company, "gsdz")}});
    for (const QString& key : std::as_const(keys)) {
        head.insert(QStringLiteral("zdjh"), key);
        ins.insertRow(QStringLiteral("tb_khb"), head);
    }
    company.close();
    tx.commit();
    dbhouse->qkh.close();
    dbhouse->qdd.close();
}
