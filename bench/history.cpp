// A shop's ten years against its first day. Builds, with the history
// generator, the same shop twice (goods, parties, warehouses and stock
// alike): once without documents and once with HISTORY_DOCUMENTS documents
// (100,000 by default, ten lines each on average), both with the new 4 KB
// pages, and the history once more with the old 1 KB pages. On each it
// times the first number of a day, a 50-line save of every kind that has
// one, a re-save of a stock-out with the stock check, the check alone, a
// delete, and a year's list of every kind (list, totals, the first
// document's lines) beside the same statements on the bare C API; a new
// save also beside the same save done bare by its own SQL and arithmetic
// (bench/baresave.h); then the stock of every goods item and warehouse
// from all movements, and the start-up (opening the database). The
// databases take turns over three passes. Prints medians, ratios and the
// pages a save writes. Before anything is timed the sides must agree: the
// bare save, started from the same books as the program's save (each is
// rolled back after), must leave the books the program's save leaves (the
// document's header and lines, every column; the stock and batch rows of
// its goods; the party's points and last prices), and a list's bare
// statements the rows the layer read, every cell; a disagreement ends the
// benchmark with a line saying so. Not a test: run build/bench_history by
// hand.
//
// For trying a change again and again: HISTORY_DIR=dir keeps the shops in
// dir, HISTORY_KEEP=1 uses the ones already there, HISTORY_NO_1K=1 leaves
// out the 1 KB history, HISTORY_PAGE=1024 builds the other two with 1 KB
// pages, HISTORY_SAVES_ONLY=1 stops after the saves, HISTORY_LISTS_ONLY=1
// leaves them out, HISTORY_KIND=stock-out saves that kind alone, and
// HISTORY_SQL runs its statements on every shop before it is measured (an
// index dropped or made, a pragma).
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "barerows.h"
#include "barestatement.h"
#include "baresave.h"
#include "historyshop.h"
#include "pairedrounds.h"
#include "sidesagree.h"
#include "platform/db/connection.h"
#include "support/data/rawsql.h"
#include "documentcore/documentsave.h"
#include "documentcore/stockindelete.h"
#include "documentcore/stockinreturnsave.h"
#include "documentcore/stockinsave.h"
#include "documentcore/stockoutreturnsave.h"
#include "documentcore/stockcheck.h"
#include "documentcore/stockoutdelete.h"
#include "documentcore/stockoutsave.h"
#include "support/apptest.h"
#include "timing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {
constexpr int Lines = 50;
constexpr int Rounds = 11;

// Pages the handle wrote to the file since the last call.
int pagesWritten(sqlite3* h)
{
    int written = 0, highest = 0;
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1);
    return written;
}

// A select on the bare API prepared once, its named values bound as text
// the way the layer binds them (encoded once, not copied again), its rows
// kept as a program on the bare API would keep them (see bench_querylayer).
class BareSelect {
public:
    BareSelect(sqlite3* h, const QString& sql) : st_(h, sql.toUtf8().constData()) {}
    size_t run(const QVariantMap& params)
    {
        bind(params);
        data_.clear();
        return keepRows(st_.get(), data_);
    }
    // Where the rows the layer's query read differ from this select's.
    std::string differsFrom(const Query& q, const QVariantMap& params)
    {
        bind(params);
        return layerRowsDiffer(q, st_.get());
    }

private:
    void bind(const QVariantMap& params)
    {
        values_.clear();
        values_.reserve(size_t(params.size()));
        for (auto it = params.begin(); it != params.end(); ++it) {
            const int i = sqlite3_bind_parameter_index(st_.get(), (":" + it.key()).toUtf8().constData());
            if (i > 0) {
                values_.push_back(it.value().toString().toUtf8());
                sqlite3_bind_text(st_.get(), i, values_.back().constData(), int(values_.back().size()), SQLITE_STATIC);
            }
        }
    }

    Stmt st_;
    std::vector<QByteArray> values_;
    std::string data_;
};

size_t layerSelect(Query& q, const QString& sql, const QVariantMap& params)
{
    q.close();
    q.sql().clear();
    q.sql().add(sql);
    const QStringList names = q.paramNames();
    for (auto it = params.begin(); it != params.end(); ++it)
        if (names.contains(it.key()))
            q.param(it.key()) = it.value();
    q.open();
    const size_t n = size_t(q.recordCount());
    return n;
}

// A kind of document with a save in the program, and its party.
struct SavedKind {
    const char* name;
    const DocumentKind& (*store)();
    std::function<QString(const QString& shown, const QString& opened)> save;
    std::function<void(const QString&)> remove;
    BareKind bare;
    BareHeader header;
};

// A document list as the list windows run it: the headers of a period
// with a party filter, their totals, the lines of the first one.
struct ListKind {
    const char* name;
    QString header, lines, key, sums, party;
};

using Figures = std::map<std::string, double>;

} // namespace

class HistoryBench : public AppTest {
protected:
    QString key;
    QString dir;

    void SetUp() override
    {
        AppTest::SetUp();
        key = Global->dbPassword;
        dir = shopDir(programDir() + QStringLiteral("shops/"));
        OperatorName = CurrentUserName = QStringLiteral("张三");
        CurrentUserId = QStringLiteral("001");
    }

    void use(const QString& file)
    {
        dbhouse->closeAll();
        dbhouse->setDatabase(file, key);
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
    }

    // 50 lines of goods spread over the catalogue, a fifth in whole boxes,
    // as clerks type them: whole and half quantities, one typed with a
    // seventh decimal; prices of the goods, some with a half or a quarter
    // of a cent more; every seventh line's amount typed (a cent above the
    // goods' price) and its price worked out from it. Each line carries the
    // cost of a line copied from an earlier document (a stock-out line of
    // the goods over a year old, in the same unit; without one, a cost below
    // today's): the goods' current cost is not on any line before a save
    // that costs it, so a save that leaves a line's cost as it came differs.
    void fillScratch(const QString& table, int round)
    {
        sqlite3* h = dbhouse->adobd.handle();
        execOn(h, qPrintable(QStringLiteral("delete from %1").arg(table)));
        execOn(h, qPrintable(QStringLiteral(
                      "insert into %1(spbh,spmc,xhgg,dw,sl,dj,je,jhdj,sfzx,czy,drq,ddzt) "
                      "select spbh,spmc,xhgg,dw,sl,"
                      "case when n % 7 = 3 then round((xsdj*3+0.01)/sl,6) "
                      "else xsdj+(case n % 6 when 1 then 0.005 when 5 then 0.0025 else 0 end) end,"
                      "case when n % 7 = 3 then xsdj*3+0.01 else 0 end,"
                      "coalesce((select m.jhdj from dd_ckmxb m where m.spbh=g_spbh and m.sfzx=(n % 5 = 0) "
                      "and m.drq<date('now','-1 year') limit 1),round(jhdj*0.96,2)),(n % 5 = 0),'张三',date('now'),'未打印' "
                      "from (select n,g.spbh,g.spbh as g_spbh,g.spmc,g.xhgg,g.dw,g.xsdj,g.jhdj,"
                      "1+(n % 3)+(case n % 4 when 1 then 0.5 when 2 then 0.0000004 else 0 end) as sl "
                      "from (with recursive s(n) as (select 0 union all select n+1 from s where n< %2) select n from s) "
                      "join dd_spmcb g on g.spbh= cast(10000 + (n * 397 + %3 * 7919) % 20000 as text)) order by n")
                                   .arg(table)
                                   .arg(Lines - 1)
                                   .arg(round)));
    }

    // The header a window holds for the party, today, in the main warehouse.
    static BareHeader partyHeader(const char* khbh, const char* khmc, const char* skfs)
    {
        return {khbh, khmc, "总仓", skfs, "张三", QDate::currentDate()};
    }

    static DocumentHeader windowHeader(const BareHeader& b)
    {
        DocumentHeader hd;
        hd.khbh = QString::fromStdString(b.khbh);
        hd.khmc = QString::fromStdString(b.khmc);
        hd.ckmc = QString::fromStdString(b.ckmc);
        hd.skfs = QString::fromStdString(b.skfs);
        hd.drq = b.drq;
        return hd;
    }

    std::vector<SavedKind> savedKinds()
    {
        const BareHeader supplier = partyHeader("G00001", "供应商1号", "现金"),
                         supplierReturn = partyHeader("G00001", "供应商1号", ""),
                         customer = partyHeader("K00001", "客户1号", "现金");
        // A new document is saved under the number its window drew and shows.
        return {
            {"stock-in", StockInKind,
             [supplier](const QString& shown, const QString& opened) {
                 DocumentHeader hd = windowHeader(supplier);
                 hd.number = shown.isEmpty() ? NewStockInNo() : shown;
                 return SaveStockIn(hd, opened).number;
             },
             DeleteStockInDocument, BareKind::StockIn, supplier},
            {"stock-in return", StockInReturnKind,
             [supplierReturn](const QString& shown, const QString& opened) {
                 DocumentHeader hd = windowHeader(supplierReturn);
                 hd.number = shown.isEmpty() ? NewStockInReturnNo() : shown;
                 return SaveStockInReturn(hd, opened).number;
             },
             DeleteStockInReturn, BareKind::StockInReturn, supplierReturn},
            {"stock-out", StockOutKind,
             [customer](const QString& shown, const QString& opened) {
                 DocumentHeader hd = windowHeader(customer);
                 hd.number = shown.isEmpty() ? NewStockOutNo() : shown;
                 return SaveStockOut(hd, opened).number;
             },
             DeleteStockOutDocument, BareKind::StockOut, customer},
            {"stock-out return", StockOutReturnKind,
             [customer](const QString& shown, const QString& opened) {
                 DocumentHeader hd = windowHeader(customer);
                 hd.number = shown.isEmpty() ? NewStockOutReturnNo() : shown;
                 return SaveStockOutReturn(hd, opened).number;
             },
             DeleteStockOutReturn, BareKind::StockOutReturn, customer},
        };
    }

    static std::vector<ListKind> listKinds()
    {
        const QString party = QStringLiteral("(khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh )");
        return {
            {"stock-in", "dd_rkhzb", "dd_rkmxb", "ddbh", "sum(sl),sum(je)", party},
            {"stock-in return", "dd_rkhzbth", "dd_rkmxbth", "ddbh", "sum(sl),sum(je)", party},
            {"stock-out", "dd_ckhzb", "dd_ckmxb", "xsdh", "sum(sl),sum(je),sum(llje)", party},
            {"stock-out return", "dd_ckhzbth", "dd_ckmxbth", "xsdh", "sum(sl),sum(je)", party},
            {"purchase", "dd_cghzb", "dd_cgmxb", "cgdh", "sum(sl),sum(je)", party},
            {"transfer", "dd_dbhzb", "dd_dbmxb", "djh", "sum(dbsl)", QStringLiteral("1=1")},
            {"write-off", "dd_bshzb", "dd_bsmxb", "xsdh", "sum(sl),sum(je)", QStringLiteral("1=1")},
        };
    }

    // What a save leaves in the books, as text, without row keys: the
    // document's header and lines, the stock rows of its goods, their batch
    // rows, the party's points and the last prices kept for it.
    QStringList booksRows(const SavedKind& k, const QString& no, const QStringList& goods)
    {
        const QString codes = QLatin1Char('\'') + goods.join(QStringLiteral("','")) + QLatin1Char('\'');
        const QString party = QString::fromStdString(k.header.khbh);
        const std::pair<QString, QVariantMap> selects[] = {
            {QStringLiteral("select * from %1 where %2= :no order by rowid").arg(k.store().header, k.store().key), {{"no", no}}},
            {QStringLiteral("select * from %1 where %2= :no order by rowid").arg(k.store().lines, k.store().key), {{"no", no}}},
            {QStringLiteral("select * from dd_kcb where spbh in (%1) order by spbh,ckmc,iid").arg(codes), {}},
            {QStringLiteral("select * from dd_jyphb where spbh in (%1) order by spbh,iid").arg(codes), {}},
            {QStringLiteral("select * from dd_fyb where khbh= :party order by rowid"), {{"party", party}}},
            {QStringLiteral("select * from j_ckb where khbh= :party order by spbh,rowid"), {{"party", party}}},
        };
        QStringList out;
        for (const auto& [sql, params] : selects) {
            Query q(QStringLiteral("rows"), &dbhouse->adoconn);
            q.reopen(sql, params);
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells{sql.section(QLatin1Char(' '), 3, 3)};
                // A line's number is compared as what it is to the line's
                // row id, which the two sides draw each in their turn.
                for (int c = 0; c < q.fieldCount(); ++c)
                    if (q.fieldName(c) == QLatin1String("hh") && !q.field(c).isNull())
                        cells << (q.field(c).asString() == q.field(QStringLiteral("iid")).asString() ? QStringLiteral("hh=iid")
                                                                                                   : QStringLiteral("hh<>iid"));
                    else if (q.fieldName(c) != QLatin1String("iid"))
                        cells << q.fieldName(c) + QLatin1Char('=') + (q.field(c).isNull() ? QStringLiteral("NULL") : q.field(c).asString());
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    // The bare save of the scratch lines under the kind's header, with the
    // points and last-price settings the program's save reads; its number.
    static QString bareSaved(BareDocumentSave& bare, const SavedKind& k)
    {
        return QString::fromStdString(bare.save(k.header, CurrentUserId.toStdString(), Global->strjf1.toStdString(),
                                                Global->strjf2.toStdString(), Global->strdcjg == QStringLiteral("是")));
    }

    // Whether this run measures the saves of kind k (HISTORY_LISTS_ONLY,
    // HISTORY_KIND).
    static bool measured(const SavedKind& k)
    {
        return !qEnvironmentVariableIsSet("HISTORY_LISTS_ONLY")
               && (!qEnvironmentVariableIsSet("HISTORY_KIND") || qgetenv("HISTORY_KIND") == k.name);
    }

    // The program's save and the bare save (bench/baresave.h) of the same
    // 50 lines, each from the same books, must leave the same books. Each
    // runs inside a unit of work opened here and never committed (the
    // program's unit becomes a savepoint of it, and so does the bare save's
    // transaction), which puts the books back as they were, so that the
    // second side starts from the rows the first found: a stock row the
    // program's save moves wrongly differs from the bare save's. (Undone by
    // the program's own delete instead, a wrong movement would stay in the
    // books the bare side starts from, and both would end alike.)
    void savesAgree(const SavedKind& k)
    {
        const QString scratch = k.store().scratch;
        BareDocumentSave bare(dbhouse->adoconn.handle(), k.bare);
        fillScratch(scratch, 0);
        QStringList codes;
        {
            Query q(QStringLiteral("goods"), &dbhouse->adobd);
            q.reopen(QStringLiteral("select distinct spbh from %1 order by spbh").arg(scratch));
            for (q.first(); !q.eof(); q.next())
                codes << q.field(0).asString();
        }
        auto fromTheBooks = [&](const std::function<QString()>& save, QStringList& rows) {
            Transaction books(dbhouse->adoconn);  // left without commit: rolled back
            const QString no = save();
            rows = booksRows(k, no, codes);
            return no;
        };
        QStringList saved, bareRows;
        const QString no = fromTheBooks([&] { return k.save(QString(), QString()); }, saved);
        const QString bareNo = fromTheBooks([&] { return bareSaved(bare, k); }, bareRows);
        const std::string what = std::string(k.name) + ": the books a save leaves";
        if (!sidesAgree(what + ", the number", no, bareNo) || !sidesAgree(what + ", rows", saved.size(), bareRows.size()))
            throw std::runtime_error("the two sides disagree");
        for (qsizetype i = 0; i < saved.size(); ++i)
            if (!sidesAgree(what + ", row " + std::to_string(i), saved[i], bareRows[i]))
                throw std::runtime_error("the two sides disagree");
    }

    // A 50-line save against the same save done bare, by its own SQL and
    // arithmetic (bench/baresave.h), on the same database, once savesAgree
    // found that they leave the same books: the two take turns, each save
    // undone by the program's delete.
    void saveAgainstBare(const SavedKind& k, Figures& f)
    {
        const QString scratch = k.store().scratch;
        BareDocumentSave bare(dbhouse->adoconn.handle(), k.bare);
        auto bareSave = [&] { return bareSaved(bare, k); };
        auto undo = [&](const QString& no) { k.remove(no); };  // the delete owns its unit of work

        int layerRound = 0, bareRound = 0;
        PairedRounds rounds({[&] {
                                 fillScratch(scratch, bareRound++);
                                 QString saved;
                                 const double ms = msOf([&] { saved = bareSave(); });
                                 undo(saved);
                                 return ms;
                             },
                             [&] {
                                 fillScratch(scratch, layerRound++);
                                 QString saved;
                                 const double ms = msOf([&] { saved = k.save(QString(), QString()); });
                                 undo(saved);
                                 return ms;
                             }});
        rounds.run(Rounds);
        f[std::string("save 50 lines, bare: ") + k.name] = rounds.median(0);
        f[std::string("save 50 lines, beside the bare save: ") + k.name] = rounds.median(1);
        f[std::string("save against the bare save, ratio: ") + k.name] = rounds.ratio(1, 0);
    }

    // Every figure of one database, in milliseconds.
    Figures measure(const QString& file)
    {
        Figures f;
        use(file);
        if (qEnvironmentVariableIsSet("HISTORY_SQL"))
            execOn(dbhouse->adoconn.handle(), qgetenv("HISTORY_SQL").constData());
        Global->s_kc = QStringLiteral("是");
        const QDate today = QDate::currentDate();
        // Before anything is timed: each save beside its bare side.
        for (const SavedKind& k : savedKinds())
            if (measured(k))
                savesAgree(k);

        // The first number of today, and of the busiest day's stem.
        {
            std::vector<double> ms;
            for (int r = 0; r < 200; ++r)
                ms.push_back(msOf([&] { NextDocumentNo(DocNumbers::StockOut, today, QStringLiteral("001")); }));
            f["number: first of today"] = median(ms);
            ms.clear();
            for (int r = 0; r < 200; ++r)
                ms.push_back(msOf([&] { NextDocumentNo(DocNumbers::StockOut, today.addDays(-1), QStringLiteral("001")); }));
            f["number: next of yesterday"] = median(ms);
        }

        // Saves, a re-save with the stock check, the check alone, deletes.
        for (const SavedKind& k : savedKinds()) {
            if (!measured(k))
                continue;
            const QString scratch = k.store().scratch;
            std::vector<double> save, resave, check, remove, pages;
            for (int r = 0; r < Rounds; ++r) {
                fillScratch(scratch, r);
                QString no;
                pagesWritten(dbhouse->adoconn.handle());
                save.push_back(msOf([&] { no = k.save(QString(), QString()); }));

                pages.push_back(pagesWritten(dbhouse->adoconn.handle()));
                fillScratch(scratch, r);
                if (k.store().header == QLatin1String("dd_ckhzb"))
                    check.push_back(msOf([&] { ScratchStockShortage(QStringLiteral("总仓"), no); }));
                resave.push_back(msOf([&] { no = k.save(no, no); }));

                // As a list window deletes: the delete owns its unit of work.
                remove.push_back(msOf([&] { k.remove(no); }));
            }
            f[std::string("save 50 lines: ") + k.name] = median(save);
            f[std::string("re-save: ") + k.name + (check.empty() ? "" : " (stock check)")] = median(resave);
            if (!check.empty())
                f[std::string("stock check of 50 lines: ") + k.name] = median(check);
            f[std::string("delete: ") + k.name] = median(remove);
            f[std::string("pages written by a save: ") + k.name] = median(pages);
            saveAgainstBare(k, f);
        }

        if (qEnvironmentVariableIsSet("HISTORY_SAVES_ONLY"))
            return f;
        // A year's list of each kind, the layer and the bare statements
        // taking turns.
        Query q(QStringLiteral("bench"), &dbhouse->adoconn);
        sqlite3* h = dbhouse->adoconn.handle();
        const QVariantMap period{{QStringLiteral("khbh"), QStringLiteral("%")},
                                 {QStringLiteral("khmc"), QStringLiteral("%")},
                                 {QStringLiteral("pyzjh"), QStringLiteral("%")},
                                 {QStringLiteral("rq0"), today.addYears(-1).toString(Qt::ISODate)},
                                 {QStringLiteral("rq1"), today.toString(Qt::ISODate)}};
        for (const ListKind& k : listKinds()) {
            const QString where = QStringLiteral(" where %1 and drq>= :rq0 and drq<= :rq1 ").arg(k.party);
            const QString list = QStringLiteral("select * from %1%2 order by %3 ").arg(k.header, where, k.key);
            const QString totals = QStringLiteral("select %1 from %2%3").arg(k.sums, k.header, where);
            const QString lines = QStringLiteral("select * from %1 where %2= :no order by iid ").arg(k.lines, k.key);
            QVariantMap first{{QStringLiteral("no"), sqlValue(QStringLiteral("select min(%1) from %2 where drq>= :rq0")
                                                                   .arg(k.key, k.header),
                                                               {{QStringLiteral("rq0"), period.value("rq0")}})}};
            BareSelect bareList(h, list), bareTotals(h, totals), bareLines(h, lines);
            size_t rows = bareList.run(period);
            // The layer's rows of the list, its totals and the first
            // document's lines against the same statements stepped bare.
            for (const auto& [sql, params] : {std::pair{list, period}, std::pair{totals, period}, std::pair{lines, first}}) {
                layerSelect(q, sql, params);
                BareSelect check(h, sql);
                const std::string differs = check.differsFrom(q, params);
                q.close();
                if (!sidesAgree(std::string("the year's list: ") + k.name, differs))
                    throw std::runtime_error("the two sides disagree");
            }
            PairedRounds rounds({[&] {
                                     return msOf([&] {
                                         rows = bareList.run(period);
                                         bareTotals.run(period);
                                         bareLines.run(first);
                                     });
                                 },
                                 [&] {
                                     const double ms = msOf([&] {
                                         layerSelect(q, list, period);
                                         layerSelect(q, totals, period);
                                         layerSelect(q, lines, first);
                                     });
                                     q.close();
                                     return ms;
                                 }});
            rounds.run(Rounds);
            f[std::string("year's list: ") + k.name] = rounds.median(1);
            f[std::string("rows of the year's list: ") + k.name] = double(rows);
            f[std::string("year's list, bare: ") + k.name] = rounds.median(0);
            f[std::string("year's list, ratio: ") + k.name] = rounds.ratio(1, 0);
        }

        // The stock of every goods item and warehouse from all movements.
        {
            const QString sql = QStringLiteral(
                "select spbh,ckmc,sum(n) from ("
                " select spbh,ckmc,sl as n from dd_rkmxb union all select spbh,ckmc,-sl from dd_rkmxbth"
                " union all select spbh,ckmc,-sl from dd_ckmxb union all select spbh,ckmc,sl from dd_ckmxbth"
                " union all select spbh,ckmc,-sl from dd_bsmxb union all select spbh,drckmc,dbsl from dd_dbmxb"
                " union all select spbh,dcckmc,-dbsl from dd_dbmxb) group by spbh,ckmc");
            std::vector<double> ms;
            for (int r = 0; r < 3; ++r)
                ms.push_back(msOf([&] { BareSelect(h, sql).run({}); }));
            f["stock from all movements, bare"] = median(ms);
        }
        q.close();
        dbhouse->closeAll();

        // Start-up: the database opened and its first statement run.
        {
            std::vector<double> ms;
            for (int r = 0; r < 15; ++r)
                ms.push_back(msOf([&] {
                    Connection c(QStringLiteral("startup"));
                    c.setDatabase(file, key);
                    c.open();
                    RawExec(c, QStringLiteral("select count(*) from userk"));
                }));
            f["start-up (open, first statement)"] = median(ms);
        }
        return f;
    }
};

TEST_F(HistoryBench, TenYearsAgainstTheFirstDay)
{
    const int documents = historyDocuments();
    const QString empty = dir + QStringLiteral("empty.mdb");
    const QString history = dir + QStringLiteral("history.mdb");
    const QString history1k = dir + QStringLiteral("history-1k.mdb");
    const int page = qEnvironmentVariableIsSet("HISTORY_PAGE") ? qEnvironmentVariableIntValue("HISTORY_PAGE") : Connection::NewPageSize;
    MakeShop(empty, page, 0, key);
    MakeShop(history, page, documents, key);
    if (!qEnvironmentVariableIsSet("HISTORY_NO_1K"))
        MakeShop(history1k, Connection::OldPageSize, documents, key);

    // The databases take turns, three passes each, so that a machine
    // getting busier or quieter meanwhile weighs on them alike; each figure
    // is the median of its passes.
    const bool with1k = !qEnvironmentVariableIsSet("HISTORY_NO_1K");
    std::vector<Figures> passes[3];
    for (int pass = 0; pass < 3; ++pass) {
        passes[0].push_back(measure(empty));
        passes[1].push_back(measure(history));
        if (with1k)
            passes[2].push_back(measure(history1k));
    }
    auto medianOf = [](const std::vector<Figures>& runs) {
        Figures f;
        for (const auto& [work, ms] : runs.front()) {
            std::vector<double> v;
            for (const Figures& r : runs)
                v.push_back(r.at(work));
            f[work] = median(v);
        }
        return f;
    };
    const Figures e = medianOf(passes[0]);
    const Figures hs = medianOf(passes[1]);
    const Figures h1 = with1k ? medianOf(passes[2]) : hs;

    std::printf("\n%-52s %10s %10s %10s %8s %8s\n", "work (median ms)", "empty", "history", "hist 1KB", "h/empty",
                "1KB/4KB");
    for (const auto& [work, ms] : hs) {
        if (work.rfind("rows of", 0) == 0 || work.rfind("pages", 0) == 0 || work.find("ratio") != std::string::npos
            || work.find("beside the bare save") != std::string::npos)
            continue;
        const double base = e.at(work);
        const double old = h1.at(work);
        std::printf("%-52s %10.2f %10.2f %10.2f %7.2fx %7.2fx\n", work.c_str(), base, ms, old, ms / base, old / ms);
    }
    std::printf("\npages a 50-line save writes (empty / history / history 1 KB):\n");
    for (const auto& [work, n] : hs)
        if (work.rfind("pages", 0) == 0)
            std::printf("  %-44s %6.0f %6.0f %6.0f\n", work.c_str(), e.at(work), n, h1.at(work));
    // Each kind measured under a prefix, by the name that follows it.
    auto each = [&hs](const std::string& prefix, const std::function<void(const std::string&, double)>& show) {
        for (const auto& [work, value] : hs)
            if (work.rfind(prefix, 0) == 0)
                show(work.substr(prefix.size()), value);
    };
    std::printf("\na 50-line save against the same save done bare on the same database (median of per-round ratios):\n");
    each("save against the bare save, ratio: ", [&](const std::string& name, double ratio) {
        std::printf("  %-20s empty: save %6.2f  bare %6.2f  ratio %5.2fx   history: save %6.2f  bare %6.2f  ratio %5.2fx\n",
                    name.c_str(), e.at("save 50 lines, beside the bare save: " + name),
                    e.at("save 50 lines, bare: " + name), e.at("save against the bare save, ratio: " + name),
                    hs.at("save 50 lines, beside the bare save: " + name), hs.at("save 50 lines, bare: " + name), ratio);
    });
    std::printf("\nlists against their bare statements (history, 4 KB):\n");
    each("year's list: ", [&](const std::string& name, double ms) {
        std::printf("  %-20s %6.0f rows  layer %8.2f  bare %8.2f  ratio %5.2fx\n", name.c_str(),
                    hs.at("rows of the year's list: " + name), ms, hs.at("year's list, bare: " + name),
                    hs.at("year's list, ratio: " + name));
    });
    std::fflush(stdout);
}
