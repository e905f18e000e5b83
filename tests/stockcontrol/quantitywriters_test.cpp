// Every function that writes a quantity (a document line typed, changed,
// copied or saved; a stock row, its opening stock and limits; a count; a
// movement of stock) keeps it to six decimals by the one rule of the books,
// so that a line and the stock it moved read one figure; one given to be
// written that vanishes there (1e-7, half a millionth) is refused in the
// line editors' words with nothing written, while 0 is written. Movements
// and copies of what is stored are kept alike: one that vanishes moves or
// copies 0. A figure so kept that reaches the bound of quantities
// (1,000,000,000, below which six decimals hold exactly; as a count's
// difference from a stock below 0 may) is refused in the line editors'
// words with nothing written. Every quantity
// column of the database is written by a writer of the table below, or
// named with the reason it needs none, so that a table or column added
// later meets the rules here.
#include "core/figures.h"
#include "core/global.h"
#include "core/linequantity.h"
#include "documentcore/kindcases.h"
#include "ledger/stock.h"
#include "stockcontrol/stockrows.h"

#include "platform/db/editablequery.h"

#include <QSet>
#include <cctype>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>

namespace {

class QuantityWriters : public KindFixture {
protected:
    void SetUp() override
    {
        KindFixture::SetUp();
        Global->s_kc = QStringLiteral("否");  // no stock check stands before the rule
    }

public:
    using DbReads::kcsl;
    using DbReads::row;
    using KindFixture::header;
    using KindFixture::nextNumber;
    using KindFixture::typed;

    static void exec(const QString& sql, const QVariantMap& params = {})
    {
        EditableQuery q(QStringLiteral("testexec"), &dbhouse->adoconn);
        q.sql().add(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.param(it.key()) = it.value();
        q.execSQL();
    }
    static void stockRow(const char* spbh, const QString& ckmc, double kcsl)
    {
        exec(QStringLiteral("insert into dd_kcb(spbh,spmc,ckmc,kcsl,qcsl) values(:b,:b,:c,:k,:k)"),
                      {{"b", QString::fromUtf8(spbh)}, {"c", ckmc}, {"k", kcsl}});
    }
    // The first column of the first row; NAN without one.
    static QVariant first(const QString& sql, const QVariantMap& params = {})
    {
        const QVariantMap r = row(sql, params);
        return r.isEmpty() ? QVariant() : r.first();
    }
    static double value(const QString& sql, const QVariantMap& params = {})
    {
        const QVariant v = first(sql, params);
        return v.isValid() ? v.toDouble() : NAN;
    }
    static double scratchQuantity(const DocumentKind& k)
    {
        return value(QStringLiteral("select %1 from %2 order by iid limit 1").arg(k.quantity, k.scratch));
    }
    static qint64 firstScratchLine(const DocumentKind& k)
    {
        return first(QStringLiteral("select iid from %1 order by iid limit 1").arg(k.scratch)).toLongLong();
    }
    // One line of 2 pieces of S02 typed into the kind's scratch table.
    static void typeOneLine(const DocumentKind& k) { ReplaceScratchLines(k, typed(k, {{"S02", 2, false, 3}})); }
    // A stored document of the kind with that one line; its number.
    static QString saveOneLine(const KindCase& c)
    {
        typeOneLine(c.docKind());
        return c.save(header(c, nextNumber(c)), QString()).number;
    }

    // The quantity columns of the database, "table.column": every REAL
    // column whose name ends in sl (sl, dbsl, kcsl, qcsl, pdsl, yksl ...).
    static QStringList quantityColumns()
    {
        QStringList out;
        for (const QString& t : column(QStringLiteral("select name from sqlite_master where type='table' order by name"))) {
            Query q(QStringLiteral("testcolumns"), &dbhouse->adoconn);
            q.sql().add(QStringLiteral("select * from \"%1\" where 0").arg(t));
            q.open();
            for (int i = 0; i < q.fieldCount(); ++i)
                if (q.fieldKind(i) == FieldKind::Float && q.fieldName(i).endsWith(QLatin1String("sl"), Qt::CaseInsensitive))
                    out << t + QLatin1Char('.') + q.fieldName(i);
        }
        return out;
    }
    // How many values of each quantity column (and of the stock limits)
    // hold: `where` over the column %1.
    static std::map<QString, int> counted(const QString& where)
    {
        std::map<QString, int> out;
        const QStringList columns = quantityColumns() << QStringLiteral("dd_kcb.sx") << QStringLiteral("dd_kcb.xx");
        for (const QString& c : columns) {
            const QStringList tc = c.split(QLatin1Char('.'));
            out[c] = int(value(QStringLiteral("select count(*) from %1 where %2").arg(tc[0], where.arg(tc[1]))));
        }
        return out;
    }
    // Values not kept to six decimals.
    static std::map<QString, int> unkept()
    {
        return counted(QStringLiteral("typeof(%1)='real' and %1<>") + KeptQuantitySql(QStringLiteral("%1")));
    }
    // Values at or beyond the bound of quantities.
    static std::map<QString, int> beyondBound() { return counted(QStringLiteral("abs(%1)>=1000000000")); }
};

// A function that writes a quantity, as a case of the table.
struct Writer {
    QString name;
    QStringList columns;  // the quantity columns it writes, "table.column"
    // Given a quantity to write: one that vanishes is refused. Otherwise (a
    // movement, a copy of what is stored) it is kept as 0.
    bool refuses;
    // The books it writes over, given the quantity (a stored figure an
    // older version left); none: as the fixture has them.
    std::function<void(double)> before;
    std::function<void(double)> write;   // writes the quantity
    std::function<double()> read;        // what was written, in the writer's own terms
    // What read() gives for the quantity kept; none: the kept quantity.
    std::function<double(double)> expected = {};
    // It copies a stored figure as it stands (an older version's), beyond
    // the bound too: the save of what it copied refuses that.
    bool copies = false;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name.toStdString(); }

const QString W = kMain;

std::vector<Writer> stockWriters()
{
    using F = QuantityWriters;
    const auto s02 = [] {
        StockLine l;
        l.spbh = QStringLiteral("S02");
        l.spmc = QStringLiteral("感冒灵");
        return l;
    };
    const auto base = [](double) { F::stockRow("S02", W, 0.000001); };
    const auto kept = [] { return F::kcsl(QStringLiteral("S02"), W); };
    const auto moved = [](double q) { return KeptQuantity(0.000001 + q); };
    const auto qcsl = [] { return F::value(QStringLiteral("select qcsl from dd_kcb where spbh='S02'")); };
    const auto sx = [] { return F::value(QStringLiteral("select sx from dd_kcb where spbh='S02'")); };
    const auto iid = [] { return qint64(F::value(QStringLiteral("select iid from dd_kcb where spbh='S02'"))); };
    const auto shop = [] { return F::kcsl(QStringLiteral("S02"), kShop); };
    const GoodsItem goods{QStringLiteral("S02"), QStringLiteral("感冒灵"), QString(), QStringLiteral("瓶")};
    return {
        {"ChangeStock", {"dd_kcb.kcsl"}, false, base, [](double q) { ChangeStock(QStringLiteral("S02"), W, q); }, kept, moved},
        {"MoveStock onto a row", {"dd_kcb.kcsl"}, false, base, [=](double q) { MoveStock(s02(), W, q); }, kept, moved},
        {"MoveStock making a row", {"dd_kcb.kcsl"}, false, {}, [=](double q) { MoveStock(s02(), kShop, q); }, shop},
        {"CreateStockRow", {"dd_kcb.kcsl"}, true, {}, [=](double q) { CreateStockRow(s02(), kShop, q); }, shop},
        {"EnsureStockRow", {"dd_kcb.kcsl"}, true, {}, [=](double q) { EnsureStockRow(s02(), kShop, q); }, shop},
        {"SetStockQuantity", {"dd_kcb.kcsl"}, true, base, [](double q) { SetStockQuantity(QStringLiteral("S02"), W, q); }, kept},
        {"SetOpeningStock on a row", {"dd_kcb.kcsl", "dd_kcb.qcsl"}, true, base, [=](double q) { SetOpeningStock(s02(), W, q); }, qcsl},
        {"SetOpeningStock making a row", {"dd_kcb.kcsl", "dd_kcb.qcsl"}, true, {}, [=](double q) { SetOpeningStock(s02(), W, q); }, kept},
        {"SetOpeningQuantity", {"dd_kcb.qcsl"}, true, base, [](double q) { SetOpeningQuantity(QStringLiteral("S02"), W, q); }, qcsl},
        {"SetStockLimits", {"dd_kcb.sx", "dd_kcb.xx"}, true, base, [=](double q) { SetStockLimits(iid(), q, q, 0); }, sx},
        // The stock dialogs' data functions.
        {"EnterOpeningStock", {"dd_kcb.kcsl", "dd_kcb.qcsl"}, true, base, [=](double q) { EnterOpeningStock(goods, W, q); }, qcsl},
        {"ChangeOpeningQuantity", {"dd_kcb.qcsl"}, true, base,
         [](double q) { EXPECT_EQ(ChangeOpeningQuantity(QStringLiteral("S02"), W, q), QString()); }, qcsl},
        {"ChangeStockQuantity", {"dd_kcb.kcsl"}, true, base,
         [](double q) { EXPECT_EQ(ChangeStockQuantity(QStringLiteral("S02"), W, q), QString()); }, kept},
        {"SetRowLimits", {"dd_kcb.sx", "dd_kcb.xx"}, true, base, [=](double q) { SetRowLimits({{iid(), 0.000001}}, q, q); }, sx},
        // The difference of a count from a stock below 0 is more than the
        // count found.
        {"RecordStockCount below 0", {"dd_ckpdb.kcsl", "dd_ckpdb.pdsl", "dd_ckpdb.yksl", "dd_kcb.kcsl"}, true,
         [](double) { F::stockRow("S02", W, -38); }, [=](double q) { RecordStockCount(goods, W, q, QString()); },
         [] { return F::value(QStringLiteral("select yksl from dd_ckpdb")); }, [](double q) { return KeptQuantity(q + 38); }},
        {"RecordStockCount", {"dd_ckpdb.kcsl", "dd_ckpdb.pdsl", "dd_ckpdb.yksl", "dd_kcb.kcsl"}, true, base,
         [=](double q) { RecordStockCount(goods, W, q, QString()); },
         [] {
             // The count found, the difference it booked and the stock it set agree.
             const double pdsl = F::value(QStringLiteral("select pdsl from dd_ckpdb"));
             EXPECT_EQ(F::value(QStringLiteral("select yksl from dd_ckpdb")), KeptQuantity(pdsl - 0.000001));
             EXPECT_EQ(F::kcsl(QStringLiteral("S02"), W), pdsl);
             return pdsl;
         }},
        {"DeleteStockCount", {"dd_kcb.kcsl"}, false,
         [](double q) {
             // A count an older version stored with the difference as it came.
             F::stockRow("S02", W, 5);
             F::exec(QStringLiteral("insert into dd_ckpdb(spbh,ckmc,kcsl,pdsl,yksl) values('S02',:w,4,5,:q)"), {{"w", W}, {"q", q}});
         },
         [](double) { DeleteStockCount(F::first(QStringLiteral("select iid from dd_ckpdb")).toLongLong()); },
         kept, [](double q) { return KeptQuantity(5 - q); }},
    };
}

// The writers of each kind's lines: its scratch lines typed, changed in a
// dialog or a grid cell, copied from a stored document, and its save.
std::vector<Writer> lineWriters(const KindCase& c)
{
    using F = QuantityWriters;
    const KindCase* kc = &c;
    const DocumentKind* k = &c.docKind();
    const QString scratch = k->scratch + QLatin1Char('.') + k->quantity;
    const QString name = QString::fromUtf8(c.name) + QLatin1Char(' ');
    const auto typedLine = [k](double q) {
        LineRows rows = F::typed(*k, {{"S02", 2, false, 3}});
        rows.front().insert(k->quantity, q);
        return rows;
    };
    const auto read = [k] { return F::scratchQuantity(*k); };
    const auto typeOne = [k](double) { F::typeOneLine(*k); };
    std::vector<Writer> out = {
        {name + "ReplaceScratchLines", {scratch}, true, {}, [k, typedLine](double q) { ReplaceScratchLines(*k, typedLine(q)); }, read},
        {name + "AppendScratchLines", {scratch}, true, {}, [k, typedLine](double q) { AppendScratchLines(*k, typedLine(q)); }, read},
        {name + "ChangeScratchLine", {scratch}, true, typeOne,
         [k](double q) { ChangeScratchLine(*k, F::firstScratchLine(*k), {{k->quantity, q}}); }, read},
        {name + "TypeIntoScratchLine", {scratch}, true, typeOne,
         [k](double q) { TypeIntoScratchLine(*k, F::firstScratchLine(*k), k->quantity, QString::number(q, 'g', 15)); }, read},
        {name + "CopyStoredToScratch", {scratch}, false,
         [kc, k](double q) {
             // A stored line as an older version may have written it.
             F::saveOneLine(*kc);
             F::exec(QStringLiteral("update %1 set %2=:q").arg(k->lines, k->quantity), {{"q", q}});
             ClearScratchLines(*k);
         },
         [k](double) { CopyStoredToScratch(*k, F::first(QStringLiteral("select %1 from %2").arg(k->key, k->header)).toString()); },
         read, {}, true},
    };
    // The save: lines put in by hand (as an older version or another way
    // may leave them), one of pieces and one of whole boxes, are stored as
    // the books keep them, the document's total with them, and the stock
    // moves by those figures (a box by its 10 pieces where the kind counts
    // whole boxes).
    QStringList saved{scratch, k->lines + QLatin1Char('.') + k->quantity, k->header + QLatin1Char('.') + k->quantity};
    if (k->movesStock)
        saved << QStringLiteral("dd_kcb.kcsl");
    out.push_back({name + "save", saved, true,
                   [k](double q) {
                       ReplaceScratchLines(*k, F::typed(*k, {{"S02", 2, false, 3}, {"S01", 1, true, 25}}));
                       F::exec(QStringLiteral("update %1 set %2=:q").arg(k->scratch, k->quantity), {{"q", q}});
                   },
                   [kc](double) { kc->save(F::header(*kc, F::nextNumber(*kc)), QString()); },
                   [k] {
                       const auto stored = [k](const char* spbh) {
                           return F::value(QStringLiteral("select %1 from %2 where spbh='%3'").arg(k->quantity, k->lines, QLatin1String(spbh)));
                       };
                       const double pieces = stored("S02"), boxes = stored("S01"), perBox = k->wholeBoxes ? 10 : 1;
                       EXPECT_EQ(F::value(QStringLiteral("select %1 from %2").arg(k->quantity, k->header)),
                                 KeptQuantity(pieces + boxes * perBox));
                       EXPECT_EQ(std::fabs(F::kcsl(QStringLiteral("S02"), W)), k->movesStock ? pieces : 0.0);
                       EXPECT_EQ(std::fabs(F::kcsl(QStringLiteral("S01"), W)), k->movesStock ? KeptQuantity(boxes * perBox) : 0.0);
                       EXPECT_EQ(boxes, pieces);
                       return pieces;
                   }});
    return out;
}

std::vector<Writer> everyWriter()
{
    std::vector<Writer> all = stockWriters();
    for (const KindCase* c : kEveryKind) {
        const std::vector<Writer> lines = lineWriters(*c);
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

// Quantity columns no writer above writes, and why none needs the rule.
const std::map<QString, const char*>& unwritten()
{
    static const std::map<QString, const char*> reasons = [] {
        std::map<QString, const char*> r;
        const char* returned = "returned quantities: the kept return lines spread over the source's lines in their own unit";
        for (const char* t : {"dd_rkhzb", "dd_rkmxb", "dd_ckhzb", "dd_ckmxb"})
            r[QString::fromUtf8(t) + ".thsl"] = returned;
        r["dd_mxb.yjsl"] = "delivered quantities: the kept stock-out lines of an order in the order line's unit";
        r["dd_hzb.ddsl"] = r["dd_mxb.ddsl"] = "sales orders: no window of the program enters them";
        for (const char* c : {"qcsl", "jhsl", "jhthsl", "dbrksl", "cksl", "ckthsl", "dbcksl", "bscksl", "kcsl"})
            r["dd_jxcb." + QString::fromUtf8(c)] = "the stock report's work table: sums of kept lines";
        r["x_cwmxb.sl"] = r["x_cwmxb_bak.sl"] = "the period statement's work table: copies of kept lines";
        r["tb_mxb.yjsl"] = r["tb_mxb.wjsl"] = "the print buffer: copies of kept lines";
        return r;
    }();
    return reasons;
}

class QuantityWriter : public QuantityWriters, public ::testing::WithParamInterface<Writer> {};

} // namespace

// Each writer, for figures of seven decimals (kept to six, a half to the
// even neighbour), figures that vanish at six, and 0: the figure written is
// the kept one, no quantity column gains a figure that is not kept, and a
// refusal leaves every table as it was.
TEST_P(QuantityWriter, KeepsSixDecimalsAndRefusesWhatVanishes)
{
    const Writer& w = GetParam();
    const QString tooSmall = QStringLiteral("数量“%1”太小：库存只记到小数点后六位，数量最小是0.000001！");
    for (const double q : {1.0000004, 0.0000015, 1e-7, 0.0000005, 0.0}) {
        SCOPED_TRACE(q);
        Transaction books(dbhouse->adoconn);  // never committed: each figure starts from the fixture
        if (w.before)
            w.before(q);
        const Snapshot before = everyTable();
        const std::map<QString, int> unkeptBefore = unkept();
        const QString failure = failureOf([&] { w.write(q); });
        if (w.refuses && QuantityVanishes(q)) {
            EXPECT_EQ(failure, tooSmall.arg(QString::number(q, 'f', 7)));  // as a clerk writes it
            EXPECT_EQ(changedSince(before), QStringList());
            continue;
        }
        ASSERT_EQ(failure, QString());
        const double kept = KeptQuantity(q);
        EXPECT_EQ(w.read(), w.expected ? w.expected(kept) : kept);
        const std::map<QString, int> unkeptAfter = unkept();
        for (const auto& [column, n] : unkeptAfter) {
            EXPECT_LE(n, unkeptBefore.at(column)) << column.toStdString();
        }
    }
}

// Each writer at the bound of quantities, for the largest figure of six
// decimals below it (kept whole, as typed), for one that reaches it once
// kept and for the bound itself, up and down: a writer refuses, in the
// line editors' words and with nothing written, whatever figure it would
// write that reaches the bound once kept (the quantity given, a count's
// difference from a stock below 0, a document's total in pieces), and one
// it writes there refuses; no quantity column ever gains a figure at the
// bound.
TEST_P(QuantityWriter, RefusesWhatReachesTheBoundOnceKept)
{
    const Writer& w = GetParam();
    for (const double q : {999999999.999999, -999999999.999999, 999999999.9999996, 1e9, -1e9}) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << q);
        Transaction books(dbhouse->adoconn);  // never committed: each figure starts from the fixture
        if (w.before)
            w.before(q);
        const Snapshot before = everyTable();
        const std::map<QString, int> beyondBefore = beyondBound();
        const QString failure = failureOf([&] { w.write(q); });
        const double kept = KeptQuantity(q), written = w.expected ? w.expected(kept) : kept;
        if (std::fabs(written) >= 1e9 && !w.copies) {
            EXPECT_FALSE(failure.isEmpty()) << "written: " << w.read();
        }
        if (!failure.isEmpty()) {
            EXPECT_TRUE(failure.endsWith(QStringLiteral("超出了账上能记的最大数量（须小于10亿）"))) << failure.toStdString();
            EXPECT_EQ(changedSince(before), QStringList());
            continue;
        }
        EXPECT_EQ(w.read(), written);
        // Below the bound a quantity shows as it is kept, to its sixth decimal.
        EXPECT_EQ(ShownQuantity(w.read()).toDouble(), w.read()) << ShownQuantity(w.read()).toStdString();
        if (w.copies)
            continue;
        for (const auto& [column, n] : beyondBound()) {
            EXPECT_LE(n, beyondBefore.at(column)) << column.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, QuantityWriter, ::testing::ValuesIn(everyWriter()), [](const auto& info) {
    std::string n;
    for (const char ch : info.param.name.toStdString())
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// Every quantity column of the database is written by a writer of the
// table, or has a reason it needs none: a new table or column of
// quantities fails here until its writer keeps the rule.
TEST_F(QuantityWriters, EveryQuantityColumnHasItsWriter)
{
    QSet<QString> written;
    for (const Writer& w : everyWriter())
        for (const QString& c : w.columns)
            written.insert(c);
    const QStringList columns = quantityColumns();
    for (const QString& c : columns) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_TRUE(written.contains(c) || unwritten().count(c)) << "no writer of the table writes it";
        EXPECT_FALSE(written.contains(c) && unwritten().count(c)) << "written, and named as needing no writer";
    }
    for (const auto& [c, reason] : unwritten()) {
        EXPECT_TRUE(columns.contains(c)) << c.toStdString() << " is no quantity column";
    }
}
