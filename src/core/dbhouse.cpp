#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/figures.h"
#include "core/linemath.h"
#include "core/linequantity.h"
#include "core/wholebox.h"
#include "platform/db/dberror.h"

#include <QHash>
#include <QRegularExpression>

Tdbhouse* dbhouse = nullptr;

namespace {

// Saved statement copies made before they kept their credits. A copy's
// lines are known by its side, code and period; its opening line
// ("上期余额(欠款)") and its total line ("总计") show a credit in their
// figures: paid beyond what was owed, with nothing owed. Where they do
// not tell, the credit stays empty.
const QString copyOfTheLine = QStringLiteral(
    "l.dzlx is x_cwmxb_bak.dzlx and l.khbh=x_cwmxb_bak.khbh and l.ksrq=x_cwmxb_bak.ksrq and l.jsrq=x_cwmxb_bak.jsrq");
const QString copyOfTheSummary = QStringLiteral(
    "l.dzlx is x_cwhzb_bak.dzlx and l.khbh=x_cwhzb_bak.khbh and l.ksrq=x_cwhzb_bak.ksrq and l.jsrq=x_cwhzb_bak.jsrq");
const QString openingText = QStringLiteral("上期余额(欠款)");
const QString totalText = QStringLiteral("总计");

// The stored lines a return may be picked from take their own row id as
// their number (hh): what a later save keeps and a return names.
void numberStockInLines(EditableQuery& q) { q.run(QStringLiteral("update dd_rkmxb set hh=iid where hh is null")); }
void numberStockOutLines(EditableQuery& q) { q.run(QStringLiteral("update dd_ckmxb set hh=iid where hh is null")); }

void fillCopyLineCredits(EditableQuery& q)
{
    // The opening credit: the payments before the period beyond the sales.
    q.run(QStringLiteral("update x_cwmxb_bak set ye=coalesce(yfkje,0)-coalesce(je,0) where strdrq= :opening and "
                         "coalesce(qkje,0)=0 and coalesce(yfkje,0)-coalesce(je,0)>=0.005 "),
          {{QStringLiteral("opening"), openingText}});
    // The closing credit: the opening balance (sales less payments before
    // the period) and the period's sales less its payments, when below 0.
    q.run(QStringLiteral("update x_cwmxb_bak set ye=(select coalesce(l.yfkje,0)-coalesce(l.je,0) from x_cwmxb_bak l "
                         "where %1 and l.strdrq= :opening order by l.iid limit 1)+coalesce(yfkje,0)-coalesce(je,0) "
                         "where strdrq= :total and coalesce(qkje,0)=0 ")
              .arg(copyOfTheLine),
          {{QStringLiteral("opening"), openingText}, {QStringLiteral("total"), totalText}});
    q.run(QStringLiteral("update x_cwmxb_bak set ye=null where strdrq= :total and ye<0.005 "),
          {{QStringLiteral("total"), totalText}});
}

// The summary holds the balances as a copy saved now holds them: a debt,
// or a credit (from its lines, else from a negative closing balance) with
// the debt 0.
void fillCopySummaryCredits(EditableQuery& q)
{
    q.run(QStringLiteral("update x_cwhzb_bak set "
                         "sqye=(select l.ye from x_cwmxb_bak l where %1 and l.strdrq= :opening order by l.iid limit 1),"
                         "ye=(select l.ye from x_cwmxb_bak l where %1 and l.strdrq= :total order by l.iid limit 1) ")
              .arg(copyOfTheSummary),
          {{QStringLiteral("opening"), openingText}, {QStringLiteral("total"), totalText}});
    q.run(QStringLiteral("update x_cwhzb_bak set ye=-bqjyje where ye is null and bqjyje<0 "));
    q.run(QStringLiteral("update x_cwhzb_bak set sqje=0 where sqye is not null "));
    q.run(QStringLiteral("update x_cwhzb_bak set bqjyje=0 where ye is not null "));
}

} // namespace

void Tdbwrites::closeAll()
{
#define DBWRITES_CLOSE(n) n.close();
    DBWRITES_POOL(DBWRITES_CLOSE)
    DBWRITES_POOL_BD(DBWRITES_CLOSE)
#undef DBWRITES_CLOSE
}

Tdbhouse::Tdbhouse(QObject* parent) : QObject(parent), writes_(std::make_unique<Tdbwrites>(*this))
{
    setObjectName(QStringLiteral("dbhouse"));
    // The line, quantity and box rules as SQL functions, on every handle
    // opened from here on.
    LineMath::addSqlFunctions();
    addQuantitySqlFunctions();
    WholeBox::addSqlFunctions();
    resetLayout();
    // The grids over the data module's queries show its figures by their
    // fields' names.
    InstallFieldFormats();
}

Tdbhouse::~Tdbhouse()
{
    if (dbhouse == this)
        dbhouse = nullptr;
}

void Tdbhouse::resetLayout()
{
    qkh.setSql(QStringLiteral("select * from tb_khb"));
    qdd.setSql(QStringLiteral("select * from tb_mxb"));
    qdd.setMaster(&qkh_s, QStringLiteral("zdjh"), QStringLiteral("zdjh"));
    qdd.setIndexFieldNames(QStringLiteral("zdjh;ixh"));
    qkhd.setSql(QStringLiteral("select * from tb_khb"));
    qddd.setSql(QStringLiteral("select * from tb_mxb"));
    qddd.setMaster(&qkhd_s, QStringLiteral("khbh"), QStringLiteral("khbh"));
    qddd.setIndexFieldNames(QStringLiteral("khbh"));
    qkhdz.setSql(QStringLiteral("select * from tb_khb"));
    qdddz.setSql(QStringLiteral("select * from tb_mxb"));
    qdddz.setMaster(&qkhdz_s, QStringLiteral("zdjh"), QStringLiteral("zdjh"));
    qdddz.setIndexFieldNames(QStringLiteral("zdjh;ixh"));
    qkdst2.setSql(QStringLiteral("select * from x_hkdyb"));
    qjzd.setSql(QStringLiteral("select * from x_jzddy"));
    qzy.setSql(QStringLiteral("select * from f_zydjbdy"));
    writes_->qsave3.setSql(QStringLiteral("select * from dd_sptpb"));
    quserk.setSql(QStringLiteral("select * from userk"));
    subfunk.setSql(QStringLiteral("select * from scd"));
    subfunk.setMaster(&funk_s, QStringLiteral("ownerename"), QStringLiteral("ownerename"));
    subfunk.setIndexFieldNames(QStringLiteral("ownerename"));
    qdcsp.setSql(QStringLiteral("select * from sfxmb"));
}

void Tdbhouse::setDatabase(const QString& path, const QString& key)
{
    adoconn.setDatabase(path, key);
    adobd.setDatabase(path, key);
}

namespace {

// Columns that databases made earlier lack: the side of the period
// statements, and the credits of saved statements, which the rows already
// there take from their other figures; and those listed below. Fixed names only; nothing typed by
// a user reaches the statements below.
const struct {
    const char* table;
    const char* column;
    const char* type;
    void (*fill)(EditableQuery&);  // gives the rows already there their value
} kAddedColumns[] = {
    {"x_cwmxb", "dzlx", "TEXT COLLATE NOCASE", nullptr},
    {"x_cwhzb", "dzlx", "TEXT COLLATE NOCASE", nullptr},
    {"x_cwmxb_bak", "dzlx", "TEXT COLLATE NOCASE", nullptr},
    {"x_cwhzb_bak", "dzlx", "TEXT COLLATE NOCASE", nullptr},
    {"x_cwmxb_bak", "ye", "REAL", fillCopyLineCredits},
    {"x_cwhzb_bak", "sqye", "REAL", nullptr},
    {"x_cwhzb_bak", "ye", "REAL", fillCopySummaryCredits},  // after the lines' and sqye
    // The pieces per box a whole-box line was saved with; the data step
    // below gives the lines already there theirs.
    {"dd_rkmxb", "zxs", "INTEGER", nullptr},
    {"dd_rkmxbls", "zxs", "INTEGER", nullptr},
    {"dd_rkmxbth", "zxs", "INTEGER", nullptr},
    {"dd_rkmxblsth", "zxs", "INTEGER", nullptr},
    {"dd_ckmxb", "zxs", "INTEGER", nullptr},
    {"dd_ckmxbls", "zxs", "INTEGER", nullptr},
    {"dd_ckmxbth", "zxs", "INTEGER", nullptr},
    {"dd_ckmxblsth", "zxs", "INTEGER", nullptr},
    {"dd_cgmxb", "zxs", "INTEGER", nullptr},
    {"dd_cgmxbls", "zxs", "INTEGER", nullptr},
    {"dd_mxb", "zxs", "INTEGER", nullptr},
    // A stock-in's and a stock-out's line numbers, and the number a return
    // line names of the line it was picked from (none on the lines already
    // there: their returns spread by goods, as they always did).
    {"dd_rkmxb", "hh", "INTEGER", numberStockInLines},
    {"dd_rkmxbls", "hh", "INTEGER", nullptr},
    {"dd_ckmxb", "hh", "INTEGER", numberStockOutLines},
    {"dd_ckmxbls", "hh", "INTEGER", nullptr},
    {"dd_rkmxbth", "yhh", "INTEGER", nullptr},
    {"dd_rkmxblsth", "yhh", "INTEGER", nullptr},
    {"dd_ckmxbth", "yhh", "INTEGER", nullptr},
    {"dd_ckmxblsth", "yhh", "INTEGER", nullptr},
    // The own company on the print rows of vouchers and loan slips, which
    // every print writes anew.
    {"x_hkdyb", "gsmc", "TEXT COLLATE NOCASE", nullptr},
    {"x_hkdyb", "gsdz", "TEXT COLLATE NOCASE", nullptr},
    {"x_hkdyb", "gsdh", "TEXT COLLATE NOCASE", nullptr},
    {"x_jzddy", "gsmc", "TEXT COLLATE NOCASE", nullptr},
    {"x_jzddy", "gsdz", "TEXT COLLATE NOCASE", nullptr},
    {"x_jzddy", "gsdh", "TEXT COLLATE NOCASE", nullptr},
};

// Indexes that only cost writes. A save wrote every line into two
// goods-led indexes of its line table: the single-goods query reads the
// report's movement index instead. The stock report's work table is
// rewritten by every run and read whole. A period statement reads a
// customer's lines by counterparty and date, not by counterparty alone, and
// its payments by counterparty, side and date (kPaymentIndex).
const char* const kDroppedIndexes[] = {
    "ix_dd_rkmxb_spbh_drq", "ix_dd_ckmxb_spbh_drq", "ix_dd_jxcb_spbh_ckmc", "ix_dd_ckmxb_khbh",
    "ix_dd_ckmxbth_khbh",   "ix_dd_rkmxb_khbh",     "ix_dd_rkmxbth_khbh",   "ix_dd_hkb_khbh_djrq",
};

// The line tables a period statement reads by counterparty and date, and
// adds up before its period from the index alone (it holds the amounts).
const char* const kStatementLineTables[] = {"dd_ckmxb", "dd_ckmxbth", "dd_rkmxb", "dd_rkmxbth"};

// The payments a period statement reads by counterparty, side and date,
// and adds up before its period from the index alone.
const char kPaymentIndex[] = "ix_dd_hkb_khbh_bz_djrq";
const char kPaymentIndexSql[] = "create index ix_dd_hkb_khbh_bz_djrq on dd_hkb (khbh, bz, djrq, hkje)";

// The stock report reads every stock row's names and opening, and every
// goods item's purchase price, in row order: from the first two it reads
// about a half and a fifth of the pages the tables take, and a report's
// first run in a window reads each page from the file. A short period's
// returns, transfers and write-offs it reads by date from the others
// rather than along their whole movement indexes (stock-ins and stock-outs
// have their date indexes).
const struct {
    const char* name;
    const char* sql;
} kReportIndexes[] = {
    {"ix_dd_kcb_report", "create index if not exists ix_dd_kcb_report on dd_kcb (iid, spbh, ckmc, spmc, xhgg, dw, qcsl)"},
    {"ix_dd_spmcb_price", "create index if not exists ix_dd_spmcb_price on dd_spmcb (iid, spbh, jhdj)"},
    {"ix_dd_rkmxbth_period",
     "create index if not exists ix_dd_rkmxbth_period on dd_rkmxbth (drq, spbh, ckmc, sfzx, sl, zxs)"},
    {"ix_dd_ckmxbth_period",
     "create index if not exists ix_dd_ckmxbth_period on dd_ckmxbth (drq, spbh, ckmc, sfzx, sl, zxs)"},
    {"ix_dd_bsmxb_period", "create index if not exists ix_dd_bsmxb_period on dd_bsmxb (drq, spbh, ckmc, sl)"},
    {"ix_dd_dbmxb_period", "create index if not exists ix_dd_dbmxb_period on dd_dbmxb (drq, spbh, drckmc, dcckmc, dbsl)"},
};

bool hasReportIndexes(const QHash<QString, QString>& found)
{
    for (const auto& index : kReportIndexes)
        if (!found.contains(QLatin1String(index.name)))
            return false;
    return true;
}

bool hasColumn(Query& q, const char* table, const char* column)
{
    q.reopen(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
    bool present = false;
    for (q.first(); !q.eof() && !present; q.next())
        present = q.field(QStringLiteral("name")).asString().compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
    q.close();
    return present;
}

// The statement of every index, by name.
QHash<QString, QString> indexes(Query& q)
{
    QHash<QString, QString> found;
    q.reopen(QStringLiteral("select name, sql from sqlite_master where type='index'"));
    for (q.first(); !q.eof(); q.next())
        found.insert(q.field(0).asString().toLower(), q.field(1).asString());
    q.close();
    return found;
}

// Only the stock-out lines that name a sales order are kept by order: the
// full index took every line under an empty key.
bool orderIndexIsPartial(const QHash<QString, QString>& found)
{
    return found.value(QStringLiteral("ix_dd_ckmxb_ddbh_spbh")).contains(QLatin1String("where"), Qt::CaseInsensitive);
}

QString statementIndex(const char* table) { return QStringLiteral("ix_%1_khbh_drq").arg(QLatin1String(table)); }

// Earlier versions kept the counterparty and date alone: the amounts, which
// a statement adds up before its period, were read from the lines.
bool statementIndexesCarryAmounts(const QHash<QString, QString>& found)
{
    static const QRegularExpression amounts(QStringLiteral("\\(\\s*khbh\\s*,\\s*drq\\s*,\\s*je\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const char* table : kStatementLineTables)
        if (!amounts.match(found.value(statementIndex(table))).hasMatch())
            return false;
    return true;
}

// The stock report reads what each line moved from the movement index
// alone: a whole-box line's pieces per box is in it.
const char* const kMovementTables[] = {"dd_rkmxb", "dd_rkmxbth", "dd_ckmxb", "dd_ckmxbth"};

QString movementIndex(const char* table) { return QStringLiteral("ix_%1_movement").arg(QLatin1String(table)); }

bool movementIndexesCarryPiecesPerBox(const QHash<QString, QString>& found)
{
    for (const char* table : kMovementTables)
        if (!found.value(movementIndex(table)).contains(QLatin1String("zxs"), Qt::CaseInsensitive))
            return false;
    return true;
}

// What the data of a database has been brought to, kept in its version
// mark (user_version); db/schema.sql gives a new database the latest.
//   1: document headers count a whole-box line in pieces.
//   2: every stored line keeps the pieces per box it was saved with, and
//      stock rows carry the goods' own unit.
constexpr int kDataVersion = 2;

int dataVersion(Query& q)
{
    q.reopen(QStringLiteral("PRAGMA user_version"));
    const int version = q.field(0).asInteger();
    q.close();
    return version;
}

// The kinds whose headers add their lines' quantities, a whole-box line in
// pieces: header, lines, the number joining them, whether the header keeps
// the quantity returned against it, and for a return, the kind it returns
// against (by its place here) and the column of its lines naming it.
struct WholeBoxHeader {
    const char* header;
    const char* lines;
    const char* key;
    bool returned;
    int returnsAgainst;
    const char* source;
};
const WholeBoxHeader kWholeBoxHeaders[] = {
    {"dd_rkhzb", "dd_rkmxb", "ddbh", true, -1, nullptr},  {"dd_rkhzbth", "dd_rkmxbth", "ddbh", false, 0, "cgdh"},
    {"dd_ckhzb", "dd_ckmxb", "xsdh", true, -1, nullptr},  {"dd_ckhzbth", "dd_ckmxbth", "xsdh", false, 2, "ddbh"},
    {"dd_cghzb", "dd_cgmxb", "cgdh", false, -1, nullptr},
};

// Every line an earlier version wrote lacks its pieces per box (zxs is
// NULL; this version writes 0 where the goods have none), and such lines
// are found through an index of them alone (`found` holds it once made):
// empty once they are filled, so a start that finds none looks no further.
QString unmarkedIndex(const char* lines) { return QStringLiteral("ix_%1_nozxs").arg(QLatin1String(lines)); }

bool anyUnmarkedLines(Query& q, const QHash<QString, QString>& found)
{
    for (const auto& k : kWholeBoxHeaders) {
        const QString index = unmarkedIndex(k.lines);
        q.reopen(QStringLiteral("select 1 from %1 %2 where zxs is null limit 1")
                     .arg(QLatin1String(k.lines),
                          found.contains(index) ? QStringLiteral("indexed by ") + index : QString()));
        const bool unmarked = !q.isEmpty();
        q.close();
        if (unmarked)
            return true;
    }
    return false;
}

// Counts again, as a return's save does, what was returned against the
// documents of `source` whose numbers `documents` selects: every return
// line naming one (through its header) counts its own pieces (boxes × the
// pieces per box of the return line), and these go per goods item to the
// document's lines in their order, each taking what is left up to what it
// received. A line keeps its part in its own unit (boxes on a whole-box
// line), the header the sum in pieces.
void recountReturned(EditableQuery& q, const WholeBoxHeader& source, const WholeBoxHeader& returns, const QString& documents)
{
    const QString lines = QLatin1String(source.lines), key = QLatin1String(source.key);
    q.run(QStringLiteral("create temp table returned_spread(iid integer primary key, doc, goods, sl, sfzx, room, "
                         "before, back, taken)"));
    q.run(QStringLiteral("insert into temp.returned_spread(iid,doc,goods,sl,sfzx,room) select l.iid,l.%1,lower(l.spbh),"
                         "l.sl,ifnull(l.sfzx,0),%2 from %3 l where l.%1 in (%4)")
              .arg(key, WholeBox::piecesSql(QStringLiteral("l")), lines, documents));
    q.run(QStringLiteral("create index temp.ix_returned_spread on returned_spread(doc, goods, iid)"));
    q.run(QStringLiteral("update temp.returned_spread set "
                         "before=(select ifnull(sum(p.room),0) from temp.returned_spread p where p.doc=returned_spread.doc "
                         "and p.goods=returned_spread.goods and p.iid<returned_spread.iid),"
                         "back=(select ifnull(sum(%1),0) from %2 r where lower(r.spbh)=returned_spread.goods and r.%3 in "
                         "(select h.%3 from %4 h where h.%5=returned_spread.doc))")
              .arg(WholeBox::piecesSql(QStringLiteral("r")), QLatin1String(returns.lines), QLatin1String(returns.key),
                   QLatin1String(returns.header), QLatin1String(returns.source)));
    q.run(QStringLiteral("update temp.returned_spread set taken=max(0,min(room,back-before))"));
    q.run(QStringLiteral("update %1 set thsl=(select case when s.sfzx=0 then s.taken when s.room>0 then s.sl*s.taken/s.room "
                         "else 0 end from temp.returned_spread s where s.iid=%1.iid) "
                         "where iid in (select iid from temp.returned_spread)")
              .arg(lines));
    q.run(QStringLiteral("update %1 set thsl=(select ifnull(sum(s.taken),0) from temp.returned_spread s where s.doc=%1.%2) "
                         "where %2 in (%3)")
              .arg(QLatin1String(source.header), key, documents));
    q.run(QStringLiteral("drop table temp.returned_spread"));
}

// Brings the lines an earlier version wrote to what this one writes. That
// version may have added a whole-box line's boxes to its header (as the
// versions before whole boxes counted in pieces did) or counted them with
// the goods' pieces per box of that day, whatever that was (0 or none for
// goods without one). The headers of its documents with whole boxes are
// counted again from their lines in pieces, each box of goods without
// pieces per box as one piece, as every list and report counts it, and so
// is the quantity returned against them and against the documents its
// returns name (recountReturned); then its whole-box lines keep the pieces
// per box they were so counted with (the goods', else 1), and its other
// lines the goods', and stock rows it labelled 箱 take the goods' own unit.
void markEarlierLines(EditableQuery& q)
{
    const QString line = QStringLiteral("l");
    const QString unmarkedBoxes = QStringLiteral("l.zxs is null and ifnull(l.sfzx,0)<>0");
    for (const auto& k : kWholeBoxHeaders) {
        const QString header = QLatin1String(k.header), lines = QLatin1String(k.lines), key = QLatin1String(k.key);
        QString documents = QStringLiteral("select l.%1 from %2 l where %3").arg(key, lines, unmarkedBoxes);
        for (const auto& r : kWholeBoxHeaders)
            if (r.returnsAgainst >= 0 && &kWholeBoxHeaders[r.returnsAgainst] == &k)
                documents += QStringLiteral(" union select l.%1 from %2 l where %3")
                                 .arg(QLatin1String(r.source), QLatin1String(r.lines), unmarkedBoxes);
        q.run(QStringLiteral("update %1 set sl=(select sum(%2) from %3 l where l.%4=%1.%4) where %4 in (%5)")
                  .arg(header, WholeBox::piecesSql(line), lines, key, documents));
        if (k.returned)
            for (const auto& r : kWholeBoxHeaders)
                if (r.returnsAgainst >= 0 && &kWholeBoxHeaders[r.returnsAgainst] == &k)
                    recountReturned(q, k, r, documents);
    }
    for (const auto& k : kWholeBoxHeaders) {
        const QString lines = QLatin1String(k.lines);
        q.run(QStringLiteral("update %1 set zxs=(case when ifnull(sfzx,0)<>0 then %2 else %3 end) where zxs is null")
                  .arg(lines, WholeBox::perUnitSql(lines), WholeBox::goodsPerBoxSql(lines)));
    }
    const QString goodsUnit = QStringLiteral("(select g.dw from dd_spmcb g where g.spbh=dd_kcb.spbh order by g.iid limit 1)");
    q.run(QStringLiteral("update dd_kcb set dw=%1 where dw= :box and ifnull(%1,'') not in ('', :box)").arg(goodsUnit),
          {{QStringLiteral("box"), WholeBox::unit()}});
}

// The supplier statement, which only its navigation button opens, takes a
// right of its own, listed under 仓库管理 beside the customer statement: an
// older catalogue gains it once, and each operator who holds the customer
// statement's right (N35) holds the supplier statement's too, as before.
bool catalogueHasSupplierStatement(Query& q)
{
    q.reopen(QStringLiteral("select count(*) from scd where funcename='spSkinButton7' collate binary"));
    const bool has = q.field(0).asInteger() > 0;
    q.close();
    return has;
}

void addSupplierStatementRight(EditableQuery& q)
{
    q.run(QStringLiteral("insert into scd(ownerename,funcename,funccname) values('m_ddgl','spSkinButton7','财务应付款对账')"));
    q.run(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) select distinct loginuser,'spSkinButton7','财务应付款对账' "
                         "from yhqxb where funcename='N35' collate binary and loginuser not in "
                         "(select loginuser from yhqxb where funcename='spSkinButton7' collate binary)"));
}

} // namespace

bool Tdbhouse::schemaUpToDate()
{
    Query q(QStringLiteral("qschema"), &adoconn);
    for (const auto& added : kAddedColumns)
        if (!hasColumn(q, added.table, added.column))
            return false;
    const QHash<QString, QString> found = indexes(q);
    for (const char* dropped : kDroppedIndexes)
        if (found.contains(QLatin1String(dropped)))
            return false;
    if (!statementIndexesCarryAmounts(found) || !found.contains(QLatin1String(kPaymentIndex)) || !hasReportIndexes(found))
        return false;
    for (const auto& k : kWholeBoxHeaders)
        if (!found.contains(unmarkedIndex(k.lines)))
            return false;
    return orderIndexIsPartial(found) && movementIndexesCarryPiecesPerBox(found) && dataVersion(q) >= kDataVersion
           && !anyUnmarkedLines(q, found) && catalogueHasSupplierStatement(q);
}

namespace {

// The whole upgrade is one unit: one that does not finish (another
// program holds the file, the disk is full) leaves the file as it was, and
// the next start does it again. The steps are units of their own inside it.
void bringUpToDate(Connection& c)
{
    Transaction whole(c);
    EditableQuery q(QStringLiteral("qschema"), &c);
    for (const auto& added : kAddedColumns) {
        if (hasColumn(q, added.table, added.column))
            continue;
        Transaction unit(c);
        q.run(QStringLiteral("alter table %1 add column %2 %3")
                  .arg(QLatin1String(added.table), QLatin1String(added.column), QLatin1String(added.type)));
        if (added.fill)
            added.fill(q);
        unit.commit();
    }

    // The indexes change in one unit: a start cut off halfway leaves them
    // as they were. The supplier lines, which had no counterparty index,
    // gain theirs once.
    Transaction unit(c);
    for (const char* dropped : kDroppedIndexes)
        q.run(QStringLiteral("drop index if exists %1").arg(QLatin1String(dropped)));
    const QHash<QString, QString> found = indexes(q);
    if (!orderIndexIsPartial(found)) {
        q.run(QStringLiteral("drop index if exists ix_dd_ckmxb_ddbh_spbh"));
        q.run(QStringLiteral("create index ix_dd_ckmxb_ddbh_spbh on dd_ckmxb (ddbh, spbh) where ddbh <> ''"));
    }
    if (!statementIndexesCarryAmounts(found))
        for (const char* table : kStatementLineTables) {
            q.run(QStringLiteral("drop index if exists %1").arg(statementIndex(table)));
            q.run(QStringLiteral("create index %1 on %2 (khbh, drq, je)").arg(statementIndex(table), QLatin1String(table)));
        }
    if (!found.contains(QLatin1String(kPaymentIndex)))
        q.run(QLatin1String(kPaymentIndexSql));
    if (!movementIndexesCarryPiecesPerBox(found))
        for (const char* table : kMovementTables) {
            q.run(QStringLiteral("drop index if exists %1").arg(movementIndex(table)));
            q.run(QStringLiteral("create index %1 on %2 (spbh, ckmc, drq, sfzx, sl, zxs)")
                      .arg(movementIndex(table), QLatin1String(table)));
        }
    for (const auto& index : kReportIndexes)
        q.run(QLatin1String(index.sql));
    unit.commit();

    // The data in one unit with its mark: a start cut off halfway leaves it
    // as it was, and the next start does it again. Lines an earlier version
    // wrote since (a database taken back to it and then brought here again)
    // are found by the start after and brought up likewise.
    const int version = dataVersion(q);
    if (version < kDataVersion || anyUnmarkedLines(q, indexes(q))) {
        Transaction data(c);
        markEarlierLines(q);
        if (version < 2)
            q.run(QStringLiteral("update dd_mxb set zxs=%1 where zxs is null").arg(WholeBox::goodsPerBoxSql(QStringLiteral("dd_mxb"))));
        if (version < kDataVersion)
            q.run(QStringLiteral("PRAGMA user_version=%1").arg(kDataVersion));
        data.commit();
    }

    // Made once the lines hold their pieces per box, so they start empty.
    Transaction marks(c);
    for (const auto& k : kWholeBoxHeaders)
        q.run(QStringLiteral("create index if not exists %1 on %2 (%3) where zxs is null")
                  .arg(unmarkedIndex(k.lines), QLatin1String(k.lines), QLatin1String(k.key)));
    marks.commit();

    if (!catalogueHasSupplierStatement(q)) {
        Transaction rights(c);
        addSupplierStatementRight(q);
        rights.commit();
    }
    whole.commit();
}

} // namespace

void Tdbhouse::bringSchemaUpToDate() { bringUpToDate(adoconn); }

void Tdbhouse::bringFileUpToDate(const QString& path, const QString& key)
{
    Connection own(QStringLiteral("upgrade"));
    own.setDatabase(path, key);
    own.setOwnHandle(true);
    own.open();
    bringUpToDate(own);
}

void Tdbhouse::closeAll()
{
#define DBHOUSE_CLOSE(n) n.close();
    DBHOUSE_POOL(DBHOUSE_CLOSE)
    DBHOUSE_POOL_BD(DBHOUSE_CLOSE)
    DBHOUSE_SOURCED_BD(DBHOUSE_CLOSE)
    DBHOUSE_SOURCED(DBHOUSE_CLOSE)
#undef DBHOUSE_CLOSE
    writes_->closeAll();
    adoconn.close();
    adobd.close();
}

Query* Tdbhouse::query(const QString& name) const
{
    auto* self = const_cast<Tdbhouse*>(this);
#define DBHOUSE_FIND(n) if (name.compare(QLatin1String(#n), Qt::CaseInsensitive) == 0) return &self->n;
    DBHOUSE_POOL(DBHOUSE_FIND)
    DBHOUSE_POOL_BD(DBHOUSE_FIND)
    DBHOUSE_SOURCED_BD(DBHOUSE_FIND)
    DBHOUSE_SOURCED(DBHOUSE_FIND)
#undef DBHOUSE_FIND
    return nullptr;
}

DataSource* Tdbhouse::source(const QString& name) const
{
    auto* self = const_cast<Tdbhouse*>(this);
#define DBHOUSE_FIND_S(n) if (name.compare(QLatin1String(#n "_s"), Qt::CaseInsensitive) == 0) return &self->n##_s;
    DBHOUSE_SOURCED_BD(DBHOUSE_FIND_S)
    DBHOUSE_SOURCED(DBHOUSE_FIND_S)
#undef DBHOUSE_FIND_S
    return nullptr;
}

QStringList Tdbhouse::reportDatasetNames() const
{
    return {QStringLiteral("qkhdb_s"), QStringLiteral("qdddb_s"), QStringLiteral("qkhdbd_s"),
            QStringLiteral("qddddb_s"), QStringLiteral("qkhdzdb_s"), QStringLiteral("qdddzdb_s"),
            QStringLiteral("qkdst2_s"), QStringLiteral("qjzd_s"), QStringLiteral("qzy_s")};
}

Query* Tdbhouse::reportDataset(const QString& name) const
{
    auto* self = const_cast<Tdbhouse*>(this);
    const QString n = name.toLower();
    if (n == QLatin1String("qkhdb_s")) return &self->qkh;
    if (n == QLatin1String("qdddb_s")) return &self->qdd;
    if (n == QLatin1String("qkhdbd_s")) return &self->qkhd;
    if (n == QLatin1String("qddddb_s")) return &self->qddd;
    if (n == QLatin1String("qkhdzdb_s")) return &self->qkhdz;
    if (n == QLatin1String("qdddzdb_s")) return &self->qdddz;
    if (n == QLatin1String("qkdst2_s")) return &self->qkdst2;
    if (n == QLatin1String("qjzd_s")) return &self->qjzd;
    if (n == QLatin1String("qzy_s")) return &self->qzy;
    return nullptr;
}
