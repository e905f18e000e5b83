// A shop's ten years against its first day. Builds, with the history
// generator, the same shop twice (goods, parties, warehouses and stock
// alike): once without documents and once with HISTORY_DOCUMENTS documents
// (100,000 by default, ten lines each on average), both with the new 4 KB
// pages, and the history once more with the old 1 KB pages. On each it
// times the first number of a day, a 50-line save of every kind that has
// one, a re-save of a stock-out with the stock check, the check alone, a
// delete, and a year's list of every kind (list, totals, the first
// document's lines) beside the same statements on the bare C API; then the
// stock of every goods item and warehouse from all movements, and the
// start-up (opening the database). The databases take turns over three
// passes. Prints medians, ratios and the pages a save writes. The bare
// writes must leave the document the save left, and a list's bare
// statements as many rows as the layer's; a disagreement ends the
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
#include "barewrites.h"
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
        std::vector<QByteArray> values;
        values.reserve(size_t(params.size()));
        for (auto it = params.begin(); it != params.end(); ++it) {
            const int i = sqlite3_bind_parameter_index(st_.get(), (":" + it.key()).toUtf8().constData());
            if (i > 0) {
                values.push_back(it.value().toString().toUtf8());
                sqlite3_bind_text(st_.get(), i, values.back().constData(), int(values.back().size()), SQLITE_STATIC);
            }
        }
        data_.clear();
        return keepRows(st_.get(), data_);
    }

private:
    Stmt st_;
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

// A kind of document with a save in the program.
struct SavedKind {
    const char* name;
    const DocumentKind& (*store)();
    std::function<QString(const QString& shown, const QString& opened)> save;
    std::function<void(const QString&)> remove;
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

    // 50 lines of goods spread over the catalogue, a fifth in whole boxes.
    void fillScratch(const QString& table, int round)
    {
        sqlite3* h = dbhouse->adobd.handle();
        execOn(h, qPrintable(QStringLiteral("delete from %1").arg(table)));
        execOn(h, qPrintable(QStringLiteral(
                      "insert into %1(spbh,spmc,xhgg,dw,sl,dj,je,jhdj,sfzx,czy,drq,ddzt) "
                      "select g.spbh,g.spmc,g.xhgg,g.dw,1+(n % 3),g.xsdj,0,g.jhdj,(n % 5 = 0),'张三',date('now'),'未打印' "
                      "from (with recursive s(n) as (select 0 union all select n+1 from s where n< %2) select n from s) "
                      "join dd_spmcb g on g.spbh= cast(10000 + (n * 397 + %3 * 7919) % 20000 as text) order by n")
                                   .arg(table)
                                   .arg(Lines - 1)
                                   .arg(round)));
    }

    static DocumentHeader partyHeader(const QString& khbh, const QString& khmc)
    {
        DocumentHeader hd;
        hd.khbh = khbh;
        hd.khmc = khmc;
        hd.ckmc = QStringLiteral("总仓");
        hd.drq = QDate::currentDate();
        return hd;
    }

    std::vector<SavedKind> savedKinds()
    {
        // A new document is saved under the number its window drew and shows.
        return {
            {"stock-in", StockInKind,
             [](const QString& shown, const QString& opened) {
                 auto hd = partyHeader(QStringLiteral("G00001"), QStringLiteral("供应商1号"));
                 hd.number = shown.isEmpty() ? NewStockInNo() : shown;
                 hd.skfs = QStringLiteral("现金");
                 return SaveStockIn(hd, opened).number;
             },
             DeleteStockInDocument},
            {"stock-in return", StockInReturnKind,
             [](const QString& shown, const QString& opened) {
                 auto hd = partyHeader(QStringLiteral("G00001"), QStringLiteral("供应商1号"));
                 hd.number = shown.isEmpty() ? NewStockInReturnNo() : shown;
                 return SaveStockInReturn(hd, opened).number;
             },
             DeleteStockInReturn},
            {"stock-out", StockOutKind,
             [](const QString& shown, const QString& opened) {
                 auto hd = partyHeader(QStringLiteral("K00001"), QStringLiteral("客户1号"));
                 hd.number = shown.isEmpty() ? NewStockOutNo() : shown;
                 hd.skfs = QStringLiteral("现金");
                 return SaveStockOut(hd, opened).number;
             },
             DeleteStockOutDocument},
            {"stock-out return", StockOutReturnKind,
             [](const QString& shown, const QString& opened) {
                 auto hd = partyHeader(QStringLiteral("K00001"), QStringLiteral("客户1号"));
                 hd.number = shown.isEmpty() ? NewStockOutReturnNo() : shown;
                 hd.skfs = QStringLiteral("现金");
                 return SaveStockOutReturn(hd, opened).number;
             },
             DeleteStockOutReturn},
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

    // Rows of a document as text, without their row keys: what a save left.
    QStringList documentRows(const SavedKind& k, const QString& no)
    {
        QStringList out;
        for (const QString& table : {k.store().header, k.store().lines}) {
            Query q(QStringLiteral("rows"), &dbhouse->adoconn);
            q.reopen(QStringLiteral("select * from %1 where %2= :no order by rowid").arg(table, k.store().key),
                     {{QStringLiteral("no"), no}});
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (int c = 0; c < q.fieldCount(); ++c)
                    if (q.fieldName(c) != QLatin1String("iid"))
                        cells << q.field(c).asString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    // A 50-line save against the same writes done bare on the same
    // database: the rows the save inserted, changed and deleted, each
    // written once in the state the save left it (bench/barewrites.h). The
    // writes of each round's save are recorded first (after a save of the
    // same lines, so that the goods' batch rows exist as they will), the
    // save undone, then the two take turns.
    void saveAgainstItsWrites(const SavedKind& k, Figures& f)
    {
        sqlite3* h = dbhouse->adoconn.handle();
        const QString scratch = k.store().scratch;
        auto firstScratchRow = [&] { return sqlValue(QStringLiteral("select min(iid) from %1").arg(scratch)).toLongLong(); };
        auto undo = [&](const QString& no) { k.remove(no); };  // the delete owns its unit of work
        struct Recorded {
            std::unique_ptr<BareWrites> writes;
            QString no;
            qint64 firstScratchRow = 0;
        };
        std::vector<Recorded> recorded(Rounds);
        for (int r = 0; r < Rounds; ++r) {
            fillScratch(scratch, r);
            undo(k.save(QString(), QString()));
            fillScratch(scratch, r);
            Recorded& rec = recorded[size_t(r)];
            rec.writes = std::make_unique<BareWrites>(h);
            rec.firstScratchRow = firstScratchRow();
            rec.writes->record([&] { rec.no = k.save(QString(), QString()); });
            const QStringList saved = documentRows(k, rec.no);
            undo(rec.no);
            fillScratch(scratch, r);
            // The work table is filled again with new row keys: its rows are
            // found by their place.
            const qint64 now = firstScratchRow();
            rec.writes->prepare([&](const std::string& table, sqlite3_int64 rowid) {
                return QString::fromStdString(table).compare(scratch, Qt::CaseInsensitive) == 0 ? rowid - rec.firstScratchRow + now
                                                                                              : rowid;
            });
            if (r == 0) {
                rec.writes->replay([&](const std::string& table, sqlite3_int64 rowid) {
                    return QString::fromStdString(table).compare(scratch, Qt::CaseInsensitive) == 0 ? rowid - rec.firstScratchRow + now
                                                                                                  : rowid;
                });
                if (!sidesAgree(std::string(k.name) + ": the document the bare writes leave", documentRows(k, rec.no), saved))
                    throw std::runtime_error("the two sides disagree");
                undo(rec.no);
            }
        }
        int layerRound = 0, bareRound = 0;
        PairedRounds rounds({[&] {
                                 const Recorded& rec = recorded[size_t(bareRound)];
                                 fillScratch(scratch, bareRound++);
                                 const qint64 now = firstScratchRow();
                                 const double ms = msOf([&] {
                                     rec.writes->replay([&](const std::string& table, sqlite3_int64 rowid) {
                                         return QString::fromStdString(table).compare(scratch, Qt::CaseInsensitive) == 0
                                                    ? rowid - rec.firstScratchRow + now
                                                    : rowid;
                                     });
                                 });
                                 undo(rec.no);
                                 return ms;
                             },
                             [&] {
                                 fillScratch(scratch, layerRound++);
                                 QString no;
                                 const double ms = msOf([&] { no = k.save(QString(), QString()); });
                                 undo(no);
                                 return ms;
                             }});
        rounds.run(Rounds);
        f[std::string("save 50 lines, its writes bare: ") + k.name] = rounds.median(0);
        f[std::string("save 50 lines, beside its writes: ") + k.name] = rounds.median(1);
        f[std::string("save against its writes bare, ratio: ") + k.name] = rounds.ratio(1, 0);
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
            if (qEnvironmentVariableIsSet("HISTORY_LISTS_ONLY"))
                break;
            if (qEnvironmentVariableIsSet("HISTORY_KIND") && qgetenv("HISTORY_KIND") != k.name)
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
            saveAgainstItsWrites(k, f);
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
            size_t rows = 0, layerRows = 0;
            rows = bareList.run(period);
            layerRows = layerSelect(q, list, period);
            q.close();
            if (!sidesAgree(std::string("rows of the year's list: ") + k.name, layerRows, rows))
                throw std::runtime_error("the two sides disagree");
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
            || work.find("beside its writes") != std::string::npos)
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
    std::printf("\na 50-line save against the same writes done bare on the same database (median of per-round ratios):\n");
    each("save against its writes bare, ratio: ", [&](const std::string& name, double ratio) {
        std::printf("  %-20s empty: save %6.2f  bare %6.2f  ratio %5.2fx   history: save %6.2f  bare %6.2f  ratio %5.2fx\n",
                    name.c_str(), e.at("save 50 lines, beside its writes: " + name),
                    e.at("save 50 lines, its writes bare: " + name), e.at("save against its writes bare, ratio: " + name),
                    hs.at("save 50 lines, beside its writes: " + name), hs.at("save 50 lines, its writes bare: " + name), ratio);
    });
    std::printf("\nlists against their bare statements (history, 4 KB):\n");
    each("year's list: ", [&](const std::string& name, double ms) {
        std::printf("  %-20s %6.0f rows  layer %8.2f  bare %8.2f  ratio %5.2fx\n", name.c_str(),
                    hs.at("rows of the year's list: " + name), ms, hs.at("year's list, bare: " + name),
                    hs.at("year's list, ratio: " + name));
    });
    std::fflush(stdout);
}
