// The query layer against the bare SQLCipher C API on the same database in
// the same process: opening 100,000 rows into memory, 1,000 line inserts
// through execSQL, and the same lines through append/post. The bare side is
// the tightest floor: its statement is prepared once, its texts are encoded
// once into one buffer and bound without a copy, as the layer binds them,
// and each date is written into that buffer digit by digit; the two sides
// alternate round by round in rotating order, each insert round is
// committed with the commit not timed, and the ratios are medians of
// per-round ratios. Before the rounds each side's inserts are made once and
// must leave the same rows, and the layer must read every row and cell the
// bare select gives; a disagreement ends the benchmark with a line saying
// what differs. Prints
// both times, their ratio and the heap each read keeps. Not a test: run
// build/bench_querylayer by hand.
#include "core/dbhouse.h"
#include "platform/db/connection.h"
#include "platform/db/editablequery.h"
#include "support/data/rawsql.h"
#include "support/apptest.h"
#include "barerows.h"
#include "memory.h"
#include "pairedrounds.h"
#include "tothepaint.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int Rows = 100000;
constexpr int Lines = 1000;
constexpr int ReadRounds = 7;
constexpr int InsertRounds = 31;

// What a program on the bare API keeps of a result: each row as a run of
// cells, a type byte followed by 8 bytes for a number or a length and the
// bytes for text and blobs, in one buffer.
struct BareRows {
    std::string data;
    std::vector<quint32> start;
};

void put(std::string& d, const void* p, size_t n) { d.append(static_cast<const char*>(p), n); }

BareRows bareRead(sqlite3* h, const char* sql)
{
    BareRows out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h));
    const int nc = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        out.start.push_back(quint32(out.data.size()));
        for (int i = 0; i < nc; ++i) {
            const char t = char(sqlite3_column_type(st, i));
            out.data.push_back(t);
            if (t == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(st, i);
                put(out.data, &v, 8);
            } else if (t == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(st, i);
                put(out.data, &v, 8);
            } else if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
                const void* p = t == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i))
                                                 : sqlite3_column_blob(st, i);
                const quint32 n = quint32(sqlite3_column_bytes(st, i));
                put(out.data, &n, 4);
                put(out.data, p, n);
            }
        }
    }
    sqlite3_finalize(st);
    out.data.shrink_to_fit();
    out.start.shrink_to_fit();
    return out;
}

struct Line {
    QString ddbh, spbh, spmc, xhgg, dw, ckmc;
    double sl, dj, je;
    QDate drq;
};

std::vector<Line> makeLines()
{
    std::vector<Line> out;
    for (int i = 0; i < Lines; ++i)
        out.push_back({QStringLiteral("RK2405010010001"), QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0')),
                       QStringLiteral("商品名称%1").arg(i % 97), QStringLiteral("规格%1").arg(i % 13),
                       QStringLiteral("个"), QStringLiteral("一号库"), double(i % 50 + 1), (i % 1000) / 10.0,
                       (i % 50 + 1) * ((i % 1000) / 10.0), QDate(2024, 5, 1).addDays(i % 30)});
    return out;
}

const char* const InsertSql =
    "insert into dd_rkmxbls(ddbh,spbh,spmc,xhgg,dw,sl,dj,je,drq,ckmc) "
    "values(:ddbh,:spbh,:spmc,:xhgg,:dw,:sl,:dj,:je,:drq,:ckmc)";

// Texts encoded straight into one buffer that lives until the step, and
// bound in place: no copy by Qt or SQLite.
class TextBinder {
public:
    explicit TextBinder(sqlite3_stmt* st) : st_(st) { buffer_.resize(4096); }
    void start() { at_ = buffer_.data(); }
    void bind(int i, const QString& s)
    {
        char* end = utf8_.appendToBuffer(at_, s);
        sqlite3_bind_text(st_, i, at_, int(end - at_), SQLITE_STATIC);
        at_ = end;
    }
    // A date as stored, yyyy-MM-dd.
    void bind(int i, const QDate& d)
    {
        const int y = d.year(), m = d.month(), day = d.day();
        const char text[10] = {char('0' + y / 1000),     char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                               char('0' + y % 10),       '-',                      char('0' + m / 10),
                               char('0' + m % 10),       '-',                      char('0' + day / 10),
                               char('0' + day % 10)};
        std::memcpy(at_, text, sizeof text);
        sqlite3_bind_text(st_, i, at_, int(sizeof text), SQLITE_STATIC);
        at_ += sizeof text;
    }

private:
    sqlite3_stmt* st_;
    std::string buffer_;
    char* at_ = nullptr;
    QStringEncoder utf8_{QStringEncoder::Utf8};
};

// The lines through one statement prepared once, bound by position.
struct BareInsert {
    sqlite3* h;
    sqlite3_stmt* st = nullptr;
    explicit BareInsert(sqlite3* handle) : h(handle) { sqlite3_prepare_v2(h, InsertSql, -1, &st, nullptr); }
    ~BareInsert() { sqlite3_finalize(st); }
    void run(const std::vector<Line>& lines)
    {
        TextBinder text(st);
        for (const Line& l : lines) {
            text.start();
            text.bind(1, l.ddbh);
            text.bind(2, l.spbh);
            text.bind(3, l.spmc);
            text.bind(4, l.xhgg);
            text.bind(5, l.dw);
            sqlite3_bind_double(st, 6, l.sl);
            sqlite3_bind_double(st, 7, l.dj);
            sqlite3_bind_double(st, 8, l.je);
            text.bind(9, l.drq);
            text.bind(10, l.ckmc);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(h));
            sqlite3_reset(st);
        }
    }
};

// As a save writes its lines: the shared query's text set again for each line.
void layerExecInserts(EditableQuery& q, const std::vector<Line>& lines)
{
    for (const Line& l : lines) {
        q.close();
        q.sql().clear();
        q.sql().add(QString::fromLatin1(InsertSql));
        q.param(QStringLiteral("ddbh")) = l.ddbh;
        q.param(QStringLiteral("spbh")) = l.spbh;
        q.param(QStringLiteral("spmc")) = l.spmc;
        q.param(QStringLiteral("xhgg")) = l.xhgg;
        q.param(QStringLiteral("dw")) = l.dw;
        q.param(QStringLiteral("sl")) = l.sl;
        q.param(QStringLiteral("dj")) = l.dj;
        q.param(QStringLiteral("je")) = l.je;
        q.param(QStringLiteral("drq")) = l.drq;
        q.param(QStringLiteral("ckmc")) = l.ckmc;
        q.execSQL();
    }
}

// As a data function adds lines through the write-back of a typed row.
void layerAppendPost(EditableQuery& q, const std::vector<Line>& lines)
{
    for (const Line& l : lines) {
        q.append();
        q.field(QStringLiteral("ddbh")) = l.ddbh;
        q.field(QStringLiteral("spbh")) = l.spbh;
        q.field(QStringLiteral("spmc")) = l.spmc;
        q.field(QStringLiteral("xhgg")) = l.xhgg;
        q.field(QStringLiteral("dw")) = l.dw;
        q.field(QStringLiteral("sl")) = l.sl;
        q.field(QStringLiteral("dj")) = l.dj;
        q.field(QStringLiteral("je")) = l.je;
        q.field(QStringLiteral("drq")) = l.drq;
        q.field(QStringLiteral("ckmc")) = l.ckmc;
        q.post();
    }
}

// The lines the inserts left, every column they wrote, in their order.
std::vector<std::string> insertedLines(sqlite3* h)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "select ddbh,spbh,spmc,xhgg,dw,sl,dj,je,drq,ckmc,typeof(drq),typeof(sl) from dd_rkmxbls "
                          "where ddbh is not null order by iid", -1, &st, nullptr);
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row += (t ? t : "NULL");
            row += '|';
        }
        out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
}

// Milliseconds of one run of work in a transaction, its commit not timed
// (what the layer adds is the work, not the file's commit); the lines are
// deleted afterwards, untimed, so that every round starts from the same
// table.
template <class F>
double uncommitted(Connection& c, F work)
{
    double ms = 0;
    {
        Transaction t(c);
        ms = msOf(work);
        t.commit();
    }
    RawExec(c, QStringLiteral("delete from dd_rkmxbls where ddbh is not null"));
    return ms;
}
} // namespace

class QueryLayerBench : public AppTest {};

TEST_F(QueryLayerBench, AgainstTheBareCApi)
{
    // Freed memory stays with the process for both sides alike: otherwise
    // glibc's moving mmap threshold gives one side fresh pages to fault in
    // and the other reused ones, depending on which ran before. The first
    // round of each side still starts cold (the maximum in the spread).
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    sqlExec("insert into dd_rkmxbls(spbh,spmc,xhgg,dw,sl,dj,je,drq,bzsm,sfzx,qx) "
            "with recursive n(i) as (select 1 union all select i+1 from n where i< :n) "
            "select 'SP'||substr('00000'||i,-6), '商品名称'||(i % 997), '规格'||(i % 13), '个', i % 97, "
            "(i % 1000) / 10.0, (i % 97) * ((i % 1000) / 10.0), date('2024-01-01', '+'||(i % 365)||' days'), "
            "'备注说明文字'||i, i % 2, i % 400 from n",
            {{"n", Rows}});
    sqlite3* h = dbhouse->adobd.handle();
    const char* const selectSql = "select * from dd_rkmxbls order by iid";
    EditableQuery q(QStringLiteral("bench"), &dbhouse->adobd);
    bareRead(h, selectSql);  // warms the page cache for both sides

    {
        // The layer reads every row and cell the bare select gives.
        q.close();
        q.sql().clear();
        q.sql().add(QString::fromLatin1(selectSql));
        q.open();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, selectSql, -1, &st, nullptr);
        const std::string differs = layerRowsDiffer(q, st);
        sqlite3_finalize(st);
        q.close();
        ASSERT_TRUE(sidesAgree("the rows read", differs));
    }
    qint64 layerBytes = 0, bareBytes = 0;
    PairedRounds reads({[&] {
                            const qint64 before = heapInUse();
                            BareRows rows;
                            const double ms = msOf([&] { rows = bareRead(h, selectSql); });
                            bareBytes = heapInUse() - before;
                            EXPECT_EQ(int(rows.start.size()), Rows);
                            return ms;
                        },
                        [&] {
                            const qint64 before = heapInUse();
                            const double ms = msOf([&] {
                                q.close();
                                q.sql().clear();
                                q.sql().add(QString::fromLatin1(selectSql));
                                q.open();
                            });
                            layerBytes = heapInUse() - before;
                            EXPECT_EQ(q.recordCount(), Rows);
                            q.close();
                            return ms;
                        }});
    reads.run(ReadRounds);
    reads.print("open 100,000 rows into memory");
    std::printf("%-40s layer %.1f MB, bare %.1f MB, ratio %.2fx\n", "  memory kept", layerBytes / 1048576.0,
                bareBytes / 1048576.0, double(layerBytes) / double(bareBytes));

    const std::vector<Line> lines = makeLines();
    BareInsert bareInsert(h);
    {
        // Each way of inserting leaves the rows the bare inserts leave.
        auto leaves = [&](const std::function<void()>& work) {
            Transaction t(dbhouse->adobd);
            work();
            t.commit();
            const std::vector<std::string> rows = insertedLines(h);
            RawExec(dbhouse->adobd, QStringLiteral("delete from dd_rkmxbls where ddbh is not null"));
            return rows;
        };
        const std::vector<std::string> bareRows = leaves([&] { bareInsert.run(lines); });
        ASSERT_TRUE(sidesAgree("lines written, count", bareRows.size(), size_t(Lines)));
        const std::vector<std::string> execRows = leaves([&] { layerExecInserts(q, lines); });
        const std::vector<std::string> postRows = leaves([&] {
            q.close();
            q.sql().clear();
            q.sql().add(QStringLiteral("select * from dd_rkmxbls where iid < 0"));
            q.open();
            layerAppendPost(q, lines);
        });
        for (const auto& [way, rows] : {std::pair{"execSQL", &execRows}, std::pair{"append/post", &postRows}}) {
            ASSERT_TRUE(sidesAgree(std::string("lines written by ") + way + ", count", rows->size(), bareRows.size()));
            for (size_t i = 0; i < rows->size(); ++i)
                ASSERT_TRUE(sidesAgree(std::string("lines written by ") + way + ", line " + std::to_string(i), (*rows)[i],
                                       bareRows[i]));
        }
    }
    PairedRounds exec({[&] { return uncommitted(dbhouse->adobd, [&] { bareInsert.run(lines); }); },
                       [&] { return uncommitted(dbhouse->adobd, [&] { layerExecInserts(q, lines); }); }});
    exec.run(InsertRounds);
    exec.print("1,000 line inserts, execSQL");

    PairedRounds append({[&] { return uncommitted(dbhouse->adobd, [&] { bareInsert.run(lines); }); },
                         [&] {
                             q.close();
                             q.sql().clear();
                             q.sql().add(QStringLiteral("select * from dd_rkmxbls where iid < 0"));
                             q.open();
                             const double ms = uncommitted(dbhouse->adobd, [&] { layerAppendPost(q, lines); });
                             EXPECT_EQ(q.recordCount(), Lines);
                             return ms;
                         }});
    append.run(InsertRounds);
    q.close();
    append.print("1,000 line inserts, append/post");
    EXPECT_EQ(sqlCount("dd_rkmxbls"), Rows);
}
