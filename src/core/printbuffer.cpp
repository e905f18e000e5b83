/*
 * Fills the print buffer that the report templates read: tb_mxb gets the printed lines, and tb_khb
 * gets one head row per page group. It also picks each template's name and datasets. Page groups
 * are numbered first: NumberPageGroups writes zdjh keys of the form docNo_n into a scratch table,
 * and NumberPageGroupsOf writes them into stored lines and headers. Each fill then empties both
 * buffer tables, copies the lines as they print, sorts the distinct zdjh keys naturally and
 * inserts one head per key, all in one transaction on adobd. Footer figures come from PrintTotals.
 */
#include "core/printbuffer.h"
#include "core/figures.h"
#include "core/rounding.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "core/wholebox.h"
#include "platform/apppaths.h"
#include "platform/db/connection.h"
#include "platform/db/nocase.h"
#include "platform/text/datetext.h"
#include "platform/db/dberror.h"
#include "platform/text/naturalorder.h"
#include "platform/db/numberformat.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

// Text that does not read as a whole number once trimmed is refused with a DbError. A 0 or
// negative count is returned as it is, and PageGroupKey then gives each line a group of its own.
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
    // Groups count from 1: with 10 lines per group, line indexes 0 to 9 of document A give "A_1"
    // and index 10 gives "A_2"; a perGroup of 0 or less gives "A_1", "A_2", ... line by line.
    const int group = perGroup > 0 ? lineIndex / perGroup + 1 : lineIndex + 1;
    return docNo + QLatin1Char('_') + QString::number(group);
}

QString PrintQty(double v) { return ShownQuantity(v); }

QString PrintPrice(double v, const QString& ss_ws)
{
    // A setting of "2" prints two decimals, and any other value prints three. The value is first
    // rounded by RoundDec, so the format only pads: 1.2345 prints 1.23 under "2" and 1.234
    // otherwise (a tie, kept even).
    const bool two = ss_ws == QLatin1String("2");
    return formatNumber(RoundDec(v, two ? 2 : 3), two ? QStringLiteral("0.00") : QStringLiteral("0.000"));
}

QString PrintAmount(double v) { return ShownAmount(v); }

QString ChooseTemplate(PrintFamily family, const QString& strdyxz, const QString& strdyspbh, const QString& s_qydj)
{
    // strdyxz picks the paper: "3" adds no paper digit, "1" or "2" adds that digit, and any other
    // value gives no template name. A strdyspbh other than "是" adds "w", and the return families
    // add "t". For example, StockOut on paper "2" with the code shown and no price gives
    // "sdgck2wdj".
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
    // Reached only for a family value outside the enumerators.
    return QString();
}

QString ChooseTemplate(PrintFamily family)
{
    return ChooseTemplate(family, Global->strdyxz, Global->strdyspbh, Global->s_qydj);
}

QString TemplatePath(const QString& name) { return AppPaths::reportDir() + name + QStringLiteral(".rmf"); }

QStringList TemplateDatasets(const QString& name)
{
    // The name is lowered first, so the match ignores case; a name that fits none of the patterns
    // gets no datasets.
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
    // Gives empty text when the query lacks the column or holds no rows, so a field the source
    // does not carry prints blank.
    return q.hasField(c) && !q.isEmpty() ? q.field(c).asString() : QString();
}

// The unit a printed line reads, and the pieces in one of it: what the
// lines' query selected of WholeBox::shownColumnsSql (箱 on a whole-box
// line), else the line's dw and 1.
QString shownUnit(Query& q)
{
    return q.hasField(QLatin1String(WholeBox::kShownUnit)) ? text(q, WholeBox::kShownUnit) : text(q, "dw");
}

double piecesPerUnit(Query& q)
{
    const QString c = QLatin1String(WholeBox::kPiecesPerUnit);
    // Gives 1 when the query did not select WholeBox's pieces column, so a total then counts the
    // line's own units.
    return q.hasField(c) ? q.field(c).asFloat() : 1.0;
}

// An empty date is bound as NULL.
QDate date(Query& q, const char* column)
{
    const QString c = QLatin1String(column);
    // A query without the column gives a null date.
    return q.hasField(c) ? q.field(c).asDate() : QDate();
}

// Writes each line's page group key into zdjh of `table` (by iid), walking
// `lines` from the first; `docNo` gives the document number of the line
// the walk is on. Returns the last key written (empty without lines).
template <class DocNo>
QString writeGroupKeys(Query& lines, EditableQuery& up, const QString& table, int perGroup, DocNo docNo)
{
    QString key;
    // The index counts lines from the first row of this walk, in the query's order, so the group
    // boundaries follow that order.
    int i = 0;
    for (lines.first(); !lines.eof(); lines.next(), ++i) {
        key = PageGroupKey(docNo(), i, perGroup);
        up.run(QStringLiteral("update %1 set zdjh= :zdjh where iid= :iid ").arg(table),
               {{QStringLiteral("zdjh"), key}, {QStringLiteral("iid"), lines.field(QStringLiteral("iid")).value()}});
    }
    return key;
}

// The page groups of a print, in the order of their numbers (_2 before
// _10): the templates print one form per header row, in the order of the
// rows.
QStringList groupsInOrder(Query& groups)
{
    QStringList keys;
    for (groups.first(); !groups.eof(); groups.next())
        keys << groups.field(QStringLiteral("zdjh")).asString();
    groups.close();
    // Sorted here rather than by SQL, whose text order puts "_10" before "_2"; the sort is stable,
    // so equal keys keep the order in which they were read.
    std::stable_sort(keys.begin(), keys.end(), naturalLess);
    return keys;
}

// One tb_khb row per page group: `head` with the group's key.
void insertGroupHeads(QVariantMap head, const QStringList& groups)
{
    for (const QString& group : groups) {
        // head is a copy taken by value, so each inserted row differs from the next only in zdjh.
        head.insert(QStringLiteral("zdjh"), group);
        dbwrites->qinsbd.insertRow(QStringLiteral("tb_khb"), head);
    }
}

// Walks a grid's query without moving the grid, and puts it back.
class RowWalk {
public:
    // Keeps the current row and stops the grid's controls from following the walk; the destructor
    // puts both back, also when the walk throws.
    explicit RowWalk(Query& q) : q_(q), row_(q.row()) { q_.disableControls(); }
    ~RowWalk()
    {
        q_.setRow(row_);
        q_.enableControls();
    }

private:
    Query& q_;
    int row_;
};

// One counterparty of a statement.
struct Party {
    QString code;           // as its first listed line carries it
    QString firstNo;        // its lowest document number among the lines
    QVariantMap firstLine;  // the line that carries it
    PrintTotals sums;       // of its printed lines
};

// Empties both buffer tables, inside the caller's unit.
void emptyBuffer()
{
    // Both tables are emptied inside the caller's transaction, so the old buffer goes only if the
    // new one is committed.
    dbwrites->qupbd.run(QStringLiteral("delete from tb_khb "));
    dbwrites->qupbd.run(QStringLiteral("delete from tb_mxb "));
}

} // namespace

void NumberPageGroups(const QString& scratchTable, const QString& docNoColumn, int perGroup)
{
    Transaction tx(dbhouse->adobd);  // one write instead of one per line
    dbwrites->qupbd.run(QStringLiteral("update %1 set zdjh= :zdjh ").arg(scratchTable), {{QStringLiteral("zdjh"), QString()}});
    Query& lines = dbwrites->qsjbd.reopen(QStringLiteral("select * from %1 order by iid ").arg(scratchTable));
    // The lambda reads docNoColumn from the row the walk is on, while the group index counts from
    // the table's first row: with 2 lines per group, rows of A, A and B get A_1, A_1 and B_2.
    writeGroupKeys(lines, dbwrites->qupbd, scratchTable, perGroup, [&] { return lines.field(docNoColumn).asString(); });
    lines.close();
    tx.commit();
}

StoredDocuments::StoredDocuments(const char* header, const char* lines, const char* key, bool wholeBoxes)
    : headerTable(QString::fromLatin1(header)), linesTable(QString::fromLatin1(lines)), key(QString::fromLatin1(key)), wholeBoxes(wholeBoxes)
{
}

const StoredDocuments& StoredDocumentsOf(PrintFamily family)
{
    // Built once, on the first call. Each entry names a family's header table, its lines table and
    // its document number column, and every family is marked for whole boxes.
    static const StoredDocuments stockIn("dd_rkhzb", "dd_rkmxb", "ddbh", true);
    static const StoredDocuments stockInReturn("dd_rkhzbth", "dd_rkmxbth", "ddbh", true);
    static const StoredDocuments purchase("dd_cghzb", "dd_cgmxb", "cgdh", true);
    static const StoredDocuments stockOut("dd_ckhzb", "dd_ckmxb", "xsdh", true);
    static const StoredDocuments stockOutReturn("dd_ckhzbth", "dd_ckmxbth", "xsdh", true);
    switch (family) {
    case PrintFamily::StockIn:
        return stockIn;
    case PrintFamily::StockInReturn:
        return stockInReturn;
    case PrintFamily::Purchase:
        return purchase;
    case PrintFamily::StockOut:
        return stockOut;
    case PrintFamily::StockOutReturn:
        return stockOutReturn;
    }
    // Reached only for a family value outside the enumerators.
    throw DbError(QStringLiteral("没有这种单据"));
}

void NumberPageGroupsOf(const StoredDocuments& docs, const QStringList& numbers, int perGroup)
{
    const QString& key = docs.key;
    // Every document's keys go into one transaction on the main connection, committed after the
    // last document.
    Transaction unit(dbhouse->adoconn);
    for (const QString& no : numbers) {
        Query& lines = dbhouse->qz.reopen(QStringLiteral("select * from %1 where %2= :%2 order by iid ").arg(docs.linesTable, key),
                                          {{key, no}});
        // writeGroupKeys counts from 0 for each document: with 3 lines per group, 7 lines of X get
        // X_1 three times, X_2 three times and X_3, and the header then takes X_3.
        const QString last = writeGroupKeys(lines, dbwrites->qup, docs.linesTable, perGroup, [&] { return no; });
        lines.close();
        // The header keeps the document's last group (empty without lines).
        dbwrites->qup.run(QStringLiteral("update %1 set zdjh= :zdjh where %2= :%2  ").arg(docs.headerTable, key),
                         {{QStringLiteral("zdjh"), last}, {key, no}});
    }
    unit.commit();
}

OwnCompany ReadOwnCompany()
{
    Query& q = dbhouse->qdyy.reopen(QStringLiteral("select * from dd_yfgsmcb "));
    // The company details come from the table's first row, or are empty texts when the table has
    // no rows.
    const OwnCompany company{text(q, "gsmc"), text(q, "gsdh"), text(q, "gsdz")};
    q.close();
    return company;
}

void PutOwnCompany(QVariantMap& head, const OwnCompany& company)
{
    head.insert(QStringLiteral("gsmc"), company.name);
    head.insert(QStringLiteral("gsdh"), company.phone);
    head.insert(QStringLiteral("gsdz"), company.address);
}

void InsertPrintLine(const QVariantMap& values) { dbwrites->qinsbd.insertRow(QStringLiteral("tb_mxb"), values); }

void WritePrintBuffer(const std::vector<QVariantMap>& lines, const std::vector<QVariantMap>& heads)
{
    Transaction unit(dbhouse->adobd);
    emptyBuffer();
    for (const QVariantMap& line : lines)
        InsertPrintLine(line);
    for (const QVariantMap& head : heads)
        dbwrites->qinsbd.insertRow(QStringLiteral("tb_khb"), head);
    unit.commit();
}

void PrintTotals::add(double lineQty, double lineAmount, double piecesPerUnit)
{
    // The quantity is added as it prints, through shownValue in the quantity format, times the
    // pieces per unit, so the footer matches the printed lines turned into pieces: 2 boxes of 12
    // add 24. The amount accumulates through cents, and amount holds the running value.
    qty += shownValue(lineQty, QLatin1String(kQuantityFormat)) * piecesPerUnit;
    cents.add(lineAmount);
    amount = cents.value();
}

PrintTotals ScratchTotals(const QString& scratchTable, const PrintLineShape& shape)
{
    Statement lines(&dbhouse->adobd, QStringLiteral("select %1,%2,%3 from %4 ")
                                         .arg(shape.qtyColumn, shape.priced ? QStringLiteral("je") : QStringLiteral("0"),
                                              shape.wholeBoxes ? WholeBox::perUnitSql(scratchTable) : QStringLiteral("1"),
                                              scratchTable));
    PrintTotals t;
    while (lines.next())
        t.add(lines.asFloat(0), lines.asFloat(1), lines.asFloat(2));
    return t;
}

void FillPrintBuffer(const QString& scratchTable, const QString& lineDocNoColumn, const PrintHeader& h,
                     const PrintTotals& totals, const PrintLineShape& shape)
{
    // One unit: a failure leaves the previous print's buffer whole.
    Transaction tx(dbhouse->adobd);
    emptyBuffer();

    // The lines are read in iid order, the order in which NumberPageGroups numbered them.
    // WholeBox's shown columns are appended when the shape has whole boxes.
    Query& lines = dbhouse->qcxbd.reopen(
        QStringLiteral("select *%2 from %1 order by iid ").arg(scratchTable, WholeBox::shownColumnsAfterSql(scratchTable, shape.wholeBoxes)));
    int ixh = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        ++ixh;
        // An unpriced shape writes 0 for dj and ddje; jhdj needs both a priced shape and the
        // column. yjrq, yjsl and wjsl are always blank or 0 here.
        QVariantMap line{
            {QStringLiteral("ddbh"), lineDocNoColumn.isEmpty() ? QString() : lines.field(lineDocNoColumn).asString()},
            {QStringLiteral("bzsm"), text(lines, shape.noteColumn.toLatin1().constData())},
            {QStringLiteral("ddsl"), PrintQty(lines.field(shape.qtyColumn).asFloat())},
            {QStringLiteral("dj"), shape.priced ? QVariant(PrintPrice(lines.field(QStringLiteral("dj")).asFloat(), Global->ss_ws)) : QVariant(0)},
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
        // text() gives blanks for the columns a scratch table lacks.
        for (const char* c : {"khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc", "xhgg", "sppyzjh",
                              "czy", "zdjh", "qxdw", "ph", "pzwh"})
            line.insert(QLatin1String(c), text(lines, c));
        line.insert(QStringLiteral("dw"), shownUnit(lines));
        InsertPrintLine(line);
    }
    lines.close();

    // groupsInOrder closes this query. An empty scratch table gives no keys, so no head row is
    // written.
    const QStringList keys = groupsInOrder(dbhouse->qzbd.reopen(QStringLiteral("select distinct zdjh from %1 ").arg(scratchTable)));
    // The total is rounded once; its figures and its words are the same value.
    const QString amount = PrintAmount(totals.amount);
    // The head starts from h.extra, and the fields inserted next replace any extra entry of the
    // same name.
    QVariantMap head = h.extra;
    head.insert({{QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("pyzjh"), QString()},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("ddsl"), PrintQty(totals.qty)},
                 {QStringLiteral("ddje"), shape.priced ? QVariant(amount) : QVariant(0)},
                 {QStringLiteral("drq"), h.drq},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), h.bzsm},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("ddzt"), QString()},
                 {QStringLiteral("jedx"), shape.priced ? MoneyInWords(amount) : QString()}});
    PutOwnCompany(head, ReadOwnCompany());
    // One head per page group, alike except for zdjh; the own-company fields are read afresh for
    // each fill.
    insertGroupHeads(head, keys);
    tx.commit();
    // Closed after the commit, so the report opens them again on the new buffer.
    dbhouse->qkh.close();
    dbhouse->qdd.close();
}

QStringList FillBatchPrintBuffer(const StoredDocuments& docs, const QStringList& numbers)
{
    const QString& key = docs.key;
    QStringList printed;

    // One unit: a failure leaves the previous print's buffer whole.
    Transaction unit(dbhouse->adobd);
    emptyBuffer();
    // The company is read once for the whole batch, and one header query on the main connection is
    // reused for every document.
    const OwnCompany company = ReadOwnCompany();
    Query header(QStringLiteral("qprintheader"), &dbhouse->adoconn);
    for (const QString& no : numbers) {
        // Each document keeps its own sums and its own ixh count starting from 1.
        PrintTotals sums;
        Query& lines = dbhouse->qmlq.reopen(QStringLiteral("select *%3 from %1 where %2= :%2  order by iid ")
                                                .arg(docs.linesTable, key, WholeBox::shownColumnsAfterSql(docs.linesTable, docs.wholeBoxes)),
                                            {{key, no}});
        int ixh = 0;
        for (lines.first(); !lines.eof(); lines.next()) {
            // Adds each line as it is read, with its pieces per unit, so the document's footer is
            // the sum of its printed lines.
            sums.add(lines.field(QStringLiteral("sl")).asFloat(), lines.field(QStringLiteral("je")).asFloat(), piecesPerUnit(lines));
            QVariantMap line{{QStringLiteral("ddbh"), lines.field(key).asString()},
                             {QStringLiteral("ddsl"), PrintQty(lines.field(QStringLiteral("sl")).asFloat())},
                             {QStringLiteral("dj"), PrintPrice(lines.field(QStringLiteral("dj")).asFloat(), Global->ss_ws)},
                             {QStringLiteral("ddje"), PrintAmount(lines.field(QStringLiteral("je")).asFloat())},
                             {QStringLiteral("drq"), lines.field(QStringLiteral("drq")).value()},
                             {QStringLiteral("wjsl"), 0},
                             {QStringLiteral("ddzt"), QString()},
                             {QStringLiteral("jhdj"), lines.field(QStringLiteral("jhdj")).asFloat()},
                             {QStringLiteral("ixh"), ++ixh},
                             {QStringLiteral("scrq"), lines.field(QStringLiteral("scrq")).asDate()},
                             {QStringLiteral("qx"), QString::number(lines.field(QStringLiteral("qx")).asInteger())}};
            for (const char* c : {"khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc", "xhgg", "sppyzjh",
                                  "czy", "bzsm", "zdjh", "qxdw"})
                line.insert(QLatin1String(c), lines.field(QLatin1String(c)).asString());
            line.insert(QStringLiteral("dw"), shownUnit(lines));
            InsertPrintLine(line);
        }
        lines.close();
        if (ixh == 0)
            continue;  // nothing to print: no form, and not marked printed
        printed << no;

        // One form per page group, as the lines were numbered.
        const QStringList groups = groupsInOrder(
            dbhouse->qz.reopen(QStringLiteral("select distinct zdjh from %1 where %2= :%2  order by zdjh ").arg(docs.linesTable, key),
                               {{key, no}}));
        header.reopen(QStringLiteral("select * from %1 where %2= :%2 ").arg(docs.headerTable, key), {{key, no}});
        // The total is rounded once; its figures and its words are one value.
        const QString total = PrintAmount(sums.amount);
        QVariantMap head{{QStringLiteral("ddbh"), no},
                         {QStringLiteral("pyzjh"), QString()},
                         {QStringLiteral("ddsl"), PrintQty(sums.qty)},
                         {QStringLiteral("ddje"), total},
                         {QStringLiteral("drq"), header.isEmpty() ? QVariant() : header.field(QStringLiteral("drq")).value()},
                         {QStringLiteral("ddzt"), QString()},
                         {QStringLiteral("jedx"), MoneyInWords(total)}};
        PutOwnCompany(head, company);
        for (const char* c : {"khbh", "khmc", "khdz", "lxr", "lxdh", "ywy", "czy", "bzsm", "htbh"})
            head.insert(QLatin1String(c), text(header, c));
        header.close();
        insertGroupHeads(head, groups);
    }
    unit.commit();
    // The report reads the buffer afresh.
    dbhouse->qkh.close();
    dbhouse->qdd.close();
    // Only the documents that had lines are returned.
    return printed;
}

void FillDocumentStatementPrintBuffer(Query& listed, const StoredDocuments& docs)
{
    const QString& no = docs.key;
    std::vector<QVariantMap> printed;
    std::vector<Party> parties;
    QHash<QString, size_t> partyOf;  // by the code case-folded, as the database compares codes
    {
        // The walk's scope ends before the header reads begin, so the grid's row is back in place
        // by then.
        RowWalk walk(listed);
        for (listed.first(); !listed.eof(); listed.next()) {
            // Reads the column straight from the listed row, with no check that the column exists.
            auto text = [&](const char* column) { return listed.field(QLatin1String(column)).asString(); };
            QVariantMap line;
            line.insert(QStringLiteral("ddbh"), listed.field(no).asString());
            for (const char* c : {"khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc", "xhgg",
                                  "sppyzjh", "czy", "bzsm", "qxdw", "zdjh"})
                line.insert(QLatin1String(c), text(c));
            line.insert(QStringLiteral("dw"), shownUnit(listed));
            const double sl = listed.field(QStringLiteral("sl")).asFloat();
            const double je = listed.field(QStringLiteral("je")).asFloat();
            line.insert(QStringLiteral("ddsl"), PrintQty(sl));
            line.insert(QStringLiteral("dj"), PrintPrice(listed.field(QStringLiteral("dj")).asFloat(), Global->ss_ws));
            line.insert(QStringLiteral("ddje"), PrintAmount(je));
            line.insert(QStringLiteral("yjrq"), QVariant());
            line.insert(QStringLiteral("drq"), listed.field(QStringLiteral("drq")).asDate());
            line.insert(QStringLiteral("yjsl"), 0);
            line.insert(QStringLiteral("wjsl"), 0);
            line.insert(QStringLiteral("ddzt"), QString());
            line.insert(QStringLiteral("jhdj"), listed.field(QStringLiteral("jhdj")).asFloat());
            const QDate scrq = listed.field(QStringLiteral("scrq")).asDate();
            // A valid production date is written as date text, and an invalid one as NULL.
            line.insert(QStringLiteral("scrq"), scrq.isValid() ? QVariant(DateText::date(scrq)) : QVariant());
            line.insert(QStringLiteral("qx"), QString::number(listed.field(QStringLiteral("qx")).asInteger()));
            // Also the header's stand-in when a document's header is gone.
            line.insert(QStringLiteral("htbh"), text("htbh"));

            const QString code = line.value(QStringLiteral("khbh")).toString();
            auto it = partyOf.find(NocaseKey(code));
            if (it == partyOf.end()) {
                // The first line of a new code opens its party; its number and its line are the
                // first candidates for firstNo and firstLine.
                it = partyOf.insert(NocaseKey(code), parties.size());
                parties.push_back(Party{code, line.value(QStringLiteral("ddbh")).toString(), line, {}});
            }
            Party& p = parties[*it];
            const QString ddbh = line.value(QStringLiteral("ddbh")).toString();
            if (ddbh < p.firstNo) {
                p.firstNo = ddbh;
                p.firstLine = line;
            }
            // The sums take every listed line of the party, whichever document it belongs to.
            p.sums.add(sl, je, piecesPerUnit(listed));
            printed.push_back(std::move(line));
        }
    }
    // The groups in the order of their first documents, as the documents are numbered.
    std::stable_sort(parties.begin(), parties.end(), [](const Party& a, const Party& b) {
        // Parties with the same first number fall back to their codes, compared as text.
        return a.firstNo != b.firstNo ? a.firstNo < b.firstNo : a.code < b.code;
    });

    // Each group's head: its first document's header, or that document's
    // first listed line where the header is missing.
    std::vector<QVariantMap> heads;
    const OwnCompany company = ReadOwnCompany();
    Query& h = dbhouse->qckhzcx;
    for (const Party& p : parties) {
        QVariantMap head;
        // The header is looked up by the party's first number only; the other documents of the
        // party add only their lines and sums.
        h.reopen(QStringLiteral("select * from %1 where %2= :ddbh ").arg(docs.headerTable, no), {{QStringLiteral("ddbh"), p.firstNo}});
        if (!h.isEmpty()) {
            head.insert(QStringLiteral("ddbh"), h.field(no).asString());
            for (const char* c : {"khmc", "khdz", "lxr", "lxdh", "ywy", "bzsm", "htbh"})
                head.insert(QLatin1String(c), h.field(QLatin1String(c)).asString());
            head.insert(QStringLiteral("drq"), h.field(QStringLiteral("drq")).asDate());
        } else {
            for (const char* c : {"ddbh", "khmc", "khdz", "lxr", "lxdh", "ywy", "htbh", "drq"})
                head.insert(QLatin1String(c), p.firstLine.value(QLatin1String(c)));
            // A line's remark is about its goods, not the document.
            head.insert(QStringLiteral("bzsm"), QString());
        }
        h.close();
        // The group's key is the code its lines carry, so they print under it.
        head.insert(QStringLiteral("khbh"), p.code);
        const QString amount = PrintAmount(p.sums.amount);
        head.insert(QStringLiteral("ddsl"), PrintQty(p.sums.qty));
        head.insert(QStringLiteral("ddje"), amount);
        head.insert(QStringLiteral("jedx"), MoneyInWords(amount));
        head.insert(QStringLiteral("czy"), OperatorName);
        // pyzjh, ddzt and zdjh are blank in every head.
        for (const char* c : {"pyzjh", "ddzt", "zdjh"})
            head.insert(QLatin1String(c), QString());
        PutOwnCompany(head, company);
        heads.push_back(std::move(head));
    }

    for (QVariantMap& line : printed)
        line.remove(QStringLiteral("htbh"));  // kept for the header's stand-in only
    // Empties the buffer and writes the lines and heads in one transaction on adobd.
    WritePrintBuffer(printed, heads);
    // The report reads the buffer anew when it prepares.
    dbhouse->qkhd.close();
    dbhouse->qddd.close();
}
