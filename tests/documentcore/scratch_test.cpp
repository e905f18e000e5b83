#include "documentcore/docfixture.h"
#include "documentcore/documentheader.h"
#include "documentcore/scratchlines.h"
#include "core/rounding.h"
#include "core/sharedglobals.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QRegularExpression>
#include <tuple>

namespace {

using ScratchLinesTest = DocFixture;

LineRows goodsRows(const DocumentKind& k, const QStringList& codes)
{
    LineRows rows;
    for (const QString& code : codes)
        rows.push_back({{QStringLiteral("spbh"), code}, {k.quantity, 2}});
    return rows;
}

const DocKind kTyped[] = {DocKind::StockIn,  DocKind::StockInReturn, DocKind::StockOut, DocKind::StockOutReturn,
                          DocKind::Purchase, DocKind::Transfer,      DocKind::WriteOff};

} // namespace

// Replacing empties the lines first, appending keeps them; both keep the
// rows' order, in every kind's own scratch table and no other.
TEST_F(ScratchLinesTest, ReplaceAndAppendKeepTheRowsOrder)
{
    struct Case {
        const char* what;
        bool replace;
        QStringList rows;
        QStringList after;
    };
    const Case cases[] = {
        {"replace", true, {"S02", "S01", "S02"}, {"S02", "S01", "S02"}},
        {"replace with nothing", true, {}, {}},
        {"append", false, {"S02", "S01"}, {"OLD1", "OLD2", "S02", "S01"}},
        {"append nothing", false, {}, {"OLD1", "OLD2"}},
    };
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(k.scratch, QLatin1String(c.what)).toStdString());
            for (DocKind other : kTyped)
                sqlExec(QStringLiteral("delete from %1").arg(KindOf(other).scratch));
            sqlExec(QStringLiteral("insert into %1(spbh) values('OLD1'),('OLD2')").arg(k.scratch));
            const DocumentKind& neighbour = k.id == DocKind::StockOut ? StockInKind() : StockOutKind();
            sqlExec(QStringLiteral("insert into %1(spbh) values('ELSE')").arg(neighbour.scratch));
            if (c.replace)
                ReplaceScratchLines(k, goodsRows(k, c.rows));
            else
                AppendScratchLines(k, goodsRows(k, c.rows));
            EXPECT_EQ(scratchGoods(k), c.after);
            EXPECT_EQ(scratchGoods(neighbour), QStringList{"ELSE"});
            EXPECT_EQ(sqlValue(QStringLiteral("select count(*) from %1 where spbh<>'OLD1' and spbh<>'OLD2' and %2<>2")
                                   .arg(k.scratch, k.quantity))
                          .toInt(),
                      0);
        }
    }
}

// A row that cannot be written leaves the lines as they were: nothing of
// the rows before it, and a replace does not empty them.
TEST_F(ScratchLinesTest, ARowThatCannotBeWrittenChangesNothing)
{
    const DocumentKind& k = StockInKind();
    LineRows rows = goodsRows(k, {"S01", "S02"});
    rows.insert(rows.begin() + 1, {{QStringLiteral("spbh"), QStringLiteral("S02")}, {QStringLiteral("nosuch"), 1}});
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replace" : "append");
        sqlExec("delete from dd_rkmxbls");
        sqlExec("insert into dd_rkmxbls(spbh) values('OLD1')");
        EXPECT_THROW(replace ? ReplaceScratchLines(k, rows) : AppendScratchLines(k, rows), DbError);
        EXPECT_EQ(scratchGoods(k), QStringList{"OLD1"});
    }
}

namespace {

// A kind's amount and tax columns, where its lines carry them.
bool priced(const DocumentKind& k) { return k.id != DocKind::Transfer; }

} // namespace

// 删除一行 takes the one line, 全部删除 and a new document all lines, of the
// kind's own scratch table and no other.
TEST_F(ScratchLinesTest, DeleteOneLineOrAllOfTheKindsOwn)
{
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        SCOPED_TRACE(k.scratch.toStdString());
        const DocumentKind& neighbour = k.id == DocKind::StockOut ? StockInKind() : StockOutKind();
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        sqlExec(QStringLiteral("delete from %1").arg(neighbour.scratch));
        sqlExec(QStringLiteral("insert into %1(spbh) values('S01'),('S02'),('S01')").arg(k.scratch));
        sqlExec(QStringLiteral("insert into %1(spbh) values('ELSE')").arg(neighbour.scratch));
        const qint64 second = sqlValue(QStringLiteral("select iid from %1 where spbh='S02'").arg(k.scratch)).toLongLong();
        DeleteScratchLine(k, second);
        EXPECT_EQ(scratchGoods(k), (QStringList{"S01", "S01"}));
        DeleteScratchLine(k, second);  // gone already: nothing else goes
        EXPECT_EQ(scratchGoods(k), (QStringList{"S01", "S01"}));
        ClearScratchLines(k);
        EXPECT_EQ(scratchGoods(k), QStringList{});
        EXPECT_EQ(scratchGoods(neighbour), QStringList{"ELSE"});
    }
}

// The line dialogs' 确定 writes the columns given into the one line; its
// other columns and the other lines stay as they were.
TEST_F(ScratchLinesTest, ChangingALineWritesOnlyItsGivenColumns)
{
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        SCOPED_TRACE(k.scratch.toStdString());
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        sqlExec(QStringLiteral("insert into %1(spbh,%2,dw,ph) values('S01',1,'个','P1'),('S02',2,'个','P2')")
                    .arg(k.scratch, k.quantity));
        const qint64 first = sqlValue(QStringLiteral("select iid from %1 where spbh='S01'").arg(k.scratch)).toLongLong();
        ChangeScratchLine(k, first, {{k.quantity, 7.5}, {QStringLiteral("dw"), QStringLiteral("箱")},
                                     {QStringLiteral("yxrq"), QDate(2027, 3, 1)}});
        const auto value = [&](const QString& column, const char* spbh) {
            return sqlValue(QStringLiteral("select %1 from %2 where spbh='%3'").arg(column, k.scratch, QLatin1String(spbh)));
        };
        EXPECT_EQ(value(k.quantity, "S01").toDouble(), 7.5);
        EXPECT_EQ(value(QStringLiteral("dw"), "S01").toString(), QStringLiteral("箱"));
        EXPECT_EQ(value(QStringLiteral("yxrq"), "S01").toString().left(10), QStringLiteral("2027-03-01"));
        EXPECT_EQ(value(QStringLiteral("ph"), "S01").toString(), QStringLiteral("P1"));  // not given: kept
        EXPECT_EQ(value(k.quantity, "S02").toDouble(), 2);
        EXPECT_EQ(value(QStringLiteral("dw"), "S02").toString(), QStringLiteral("个"));
        EXPECT_TRUE(value(QStringLiteral("yxrq"), "S02").isNull());
    }
}

// 前一张/后一张 and 修改 show a stored document's lines as they were stored,
// in their order, in place of what was typed; a transfer's lines take the
// operator at work, every other kind's keep the operator stored. A line
// that numbers itself and was stored without a number (by an earlier
// version) takes its row id.
TEST_F(ScratchLinesTest, CopyStoredToScratchKeepsOrderAndColumns)
{
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        SCOPED_TRACE(k.scratch.toStdString());
        sqlExec(QStringLiteral("delete from %1").arg(k.lines));
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        sqlExec(QStringLiteral("insert into %1(spbh) values('OLD')").arg(k.scratch));
        const QString insert = QStringLiteral("insert into %1(%2,spbh,%3,scrq,ph,czy) values(:no,:b,:q,:d,:ph,'老王')")
                                   .arg(k.lines, k.key, k.quantity);
        sqlExec(insert, {{"no", "N2"}, {"b", "S01"}, {"q", 9}, {"d", "2026-01-09"}, {"ph", "P9"}});
        sqlExec(insert, {{"no", "N1"}, {"b", "S02"}, {"q", 1.5}, {"d", "2026-03-01"}, {"ph", "P1"}});
        sqlExec(insert, {{"no", "N1"}, {"b", "S01"}, {"q", 2}, {"d", QVariant()}, {"ph", ""}});

        CopyStoredToScratch(k, QStringLiteral("N1"), QStringLiteral("小李"));

        const QString columns = k.columnList();
        QString stored = columns;
        if (k.carries("hh"))
            stored.replace(QStringLiteral(",hh"), QStringLiteral(",ifnull(hh,iid)"));
        EXPECT_EQ(rows(QStringLiteral("select %1 from %2 order by iid").arg(columns, k.scratch)),
                  rows(QStringLiteral("select %1 from %2 where %3='N1' order by iid").arg(stored, k.lines, k.key)));
        EXPECT_EQ(scratchGoods(k), (QStringList{"S02", "S01"}));
        EXPECT_EQ(column(QStringLiteral("select %1 from %2 order by iid").arg(k.key, k.scratch)), (QStringList{"N1", "N1"}));
        const QString czy = id == DocKind::Transfer ? QStringLiteral("小李") : QStringLiteral("老王");
        EXPECT_EQ(column(QStringLiteral("select czy from %1 order by iid").arg(k.scratch)), (QStringList{czy, czy}));

        CopyStoredToScratch(k, QStringLiteral("NONE"), QStringLiteral("小李"));
        EXPECT_EQ(scratchGoods(k), QStringList{});
    }
}

// The status bar, the save and the print add the scratch lines: quantity,
// amount and, where the lines carry it, tax; nothing adds to 0.
TEST_F(ScratchLinesTest, TotalsPerKind)
{
    struct Case {
        DocKind kind;
        LineTotals expected;
    };
    const Case cases[] = {
        {DocKind::StockIn, {5.5, 10.25, 1.5}},  {DocKind::StockInReturn, {5.5, 10.25, 0}},
        {DocKind::StockOut, {5.5, 10.25, 0}},   {DocKind::StockOutReturn, {5.5, 10.25, 0}},
        {DocKind::Purchase, {5.5, 10.25, 1.5}}, {DocKind::Transfer, {5.5, 0, 0}},
        {DocKind::WriteOff, {5.5, 10.25, 0}},
    };
    for (const Case& c : cases) {
        const DocumentKind& k = KindOf(c.kind);
        SCOPED_TRACE(k.scratch.toStdString());
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        const LineTotals none = ScratchTotals(k);
        EXPECT_EQ(none.qty, 0);
        EXPECT_EQ(none.amount, 0);
        EXPECT_EQ(none.tax, 0);
        const bool taxed = c.expected.tax != 0;
        const QString insert = QStringLiteral("insert into %1(spbh,%2%3%4) values(:b,:q%5%6)")
                                   .arg(k.scratch, k.quantity, priced(k) ? ",je" : "", taxed ? ",se" : "",
                                        priced(k) ? ",:je" : "", taxed ? ",:se" : "");
        for (const auto& [spbh, sl, je, se] : {std::tuple{"S01", 2.0, 10.0, 1.0}, std::tuple{"S02", 3.5, 0.25, 0.5}}) {
            QVariantMap values{{"b", spbh}, {"q", sl}};
            if (priced(k))
                values.insert("je", je);
            if (taxed)
                values.insert("se", se);
            sqlExec(insert, values);
        }
        const LineTotals t = ScratchTotals(k);
        EXPECT_DOUBLE_EQ(t.qty, c.expected.qty);
        EXPECT_DOUBLE_EQ(t.amount, c.expected.amount);
        EXPECT_DOUBLE_EQ(t.tax, c.expected.tax);

        // Amounts and taxes add in cents: one line near the books' limit
        // and 462 of a cent make ...04.62 added in binary, where the
        // lines make ...04.61.
        if (!priced(k))
            continue;
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        sqlExec(insert, taxed ? QVariantMap{{"b", "S01"}, {"q", 1}, {"je", 499999999999.99}, {"se", 499999999999.99}}
                           : QVariantMap{{"b", "S01"}, {"q", 1}, {"je", 499999999999.99}});
        sqlExec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 462) "
                               "insert into %1(spbh,%2,je%3) select 'S02',1,0.01%4 from n")
                    .arg(k.scratch, k.quantity, taxed ? ",se" : "", taxed ? ",0.01" : ""));
        const LineTotals large = ScratchTotals(k);
        EXPECT_EQ(large.amount, 500000000004.61);
        EXPECT_EQ(large.shownAmount, 500000000004.61);
        if (taxed) {
            EXPECT_EQ(large.tax, 500000000004.61);
        }
    }
}

// Before a save and a print every line's amount becomes the one it is
// saved with, in cents: quantity × price, blanks counting 0, unless its own
// amount is what quantity × price gives back (an amount typed, its price
// set from it); a taxed line's tax follows in cents. A transfer's lines
// carry no price and keep what they have.
TEST_F(ScratchLinesTest, AmountsAndTaxFollowQuantityAndPrice)
{
    struct Line {
        QVariant sl, dj, je, slz;
        double kept, se;  // expected
    };
    const Line lines[] = {
        {3, 2.5, 99, 13, 7.5, 0.98},  // a tax of 0.975, to the even 0.98
        {1.1, 3, 99, QVariant(), 3.3, 0},
        {7.5, 4.35, 7.5 * 4.35, 13, 32.62, 4.24},
        {3, 3.333333, 10, 13, 10, 1.3},
        {QVariant(), 4, 99, 10, 0, 0},
        {2, QVariant(), 99, 10, 0, 0},
    };
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        SCOPED_TRACE(k.scratch.toStdString());
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        if (!priced(k)) {
            sqlExec("insert into dd_dbbls(spbh,dbsl,dbdj,dbje) values('S01',3,2,99)");
            RecomputeScratchAmounts(k);
            EXPECT_EQ(rows("select dbsl,dbdj,dbje from dd_dbbls"), QStringList{"3/2/99"});
            continue;
        }
        for (const Line& l : lines) {
            if (k.lineTax)
                sqlExec(QStringLiteral("insert into %1(spbh,sl,dj,je,slz,se) values('S01',:sl,:dj,:je,:slz,99)").arg(k.scratch),
                        {{"sl", l.sl}, {"dj", l.dj}, {"je", l.je}, {"slz", l.slz}});
            else
                sqlExec(QStringLiteral("insert into %1(spbh,sl,dj,je) values('S01',:sl,:dj,:je)").arg(k.scratch),
                        {{"sl", l.sl}, {"dj", l.dj}, {"je", l.je}});
        }
        RecomputeScratchAmounts(k);
        Query q(QStringLiteral("qread"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("select * from %1 order by iid").arg(k.scratch));
        for (const Line& l : lines) {
            ASSERT_FALSE(q.eof());
            EXPECT_EQ(q.field(QStringLiteral("je")).asFloat(), l.kept);
            if (k.lineTax) {
                EXPECT_EQ(q.field(QStringLiteral("se")).asFloat(), l.se);
            }
            q.next();
        }
    }
}

// A cell the clerk types into in the entry window's grid: the figure goes
// in as a number, the amount keeps to quantity × price in cents (a tie to
// even, a price stored below its tie), an amount typed over sets the price,
// a taxed line's tax follows, a quantity is kept to six decimals; what
// cannot be kept (no number, beyond the books, a quantity too small for the
// stock, an amount on no quantity, an amount beyond the books from a
// quantity typed) is refused, naming the column as the line editors name
// their fields, with nothing of the line written.
TEST_F(ScratchLinesTest, ACellTypedIntoALineIsWrittenWholeOrNotAtAll)
{
    struct Cell {
        const char* column;
        const char* text;
        const char* line;     // sl/dj/je/bzsm afterwards
        const char* refusal;  // empty: taken
    };
    const Cell cells[] = {
        {"dj", "0.125", "3/0.125/0.38/", ""},
        {"sl", "", "/0.125/0/", ""},
        {"sl", "1", "1/0.125/0.12/", ""},
        {"dj", "2.675", "1/2.675/2.68/", ""},  // half a cent goes to the even neighbour
        {"sl", "7.5", "7.5/2.675/20.06/", ""},
        {"dj", "2.57", "7.5/2.57/19.28/", ""},  // 19.275
        {"sl", "0.0000001", "7.5/2.57/19.28/", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
        {"sl", "1", "1/2.57/2.57/", ""},
        {"je", "10", "1/10/10/", ""},
        {"je", "9.999", "1/10/10/", ""},
        {"je", "abc", "1/10/10/", "金额“abc”不是有效的数字"},
        {"dj", "10元", "1/10/10/", "单价“10元”不是有效的数字"},
        {"sl", "1e12", "1/10/10/", "数量“1000000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"sl", "1.0000004", "1/10/10/", ""},  // kept as the stock keeps it
        {"sl", "999999999.9999996", "1/10/10/", "数量“1000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"dj", "999999999999.99", "1/999999999999.99/999999999999.99/", ""},
        {"sl", "2", "1/999999999999.99/999999999999.99/", "金额“1999999999999.98”超出了账上能记的最大数字（须小于1万亿）"},
        // Said as the line editors say it: the amount typed, then what it comes to in cents.
        {"je", "999999999999.995", "1/999999999999.99/999999999999.99/",
         "金额“999999999999.995”记到分是1000000000000.00，超出了账上能记的最大数字（须小于1万亿）"},
        {"dj", "10", "1/10/10/", ""},
        {"sl", "0", "0/10/0/", ""},
        {"je", "5", "0/10/0/", "数量为0时不能输入金额，请先输入数量！"},
        {"bzsm", "整箱发", "0/10/0/整箱发", ""},
        {"sl", "4", "4/10/40/整箱发", ""},
    };
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        if (!priced(k))
            continue;
        SCOPED_TRACE(k.scratch.toStdString());
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        sqlExec(QStringLiteral("insert into %1(spbh,sl,dj,je) values('S00',1,1,1),('S01',3,2.5,7.5)").arg(k.scratch));
        if (k.lineTax)
            sqlExec(QStringLiteral("update %1 set slz=13").arg(k.scratch));
        const qint64 iid = sqlValue(QStringLiteral("select iid from %1 where spbh='S01'").arg(k.scratch)).toLongLong();
        for (const Cell& c : cells) {
            SCOPED_TRACE(testing::Message() << c.column << " " << c.text);
            QString refusal;
            try {
                TypeIntoScratchLine(k, iid, QLatin1String(c.column), QString::fromUtf8(c.text));
            } catch (const DbError& e) {
                refusal = e.message();
            }
            EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
            EXPECT_EQ(rows(QStringLiteral("select sl,dj,je,bzsm from %1 where iid= :i").arg(k.scratch), {{"i", iid}}),
                      QStringList{QString::fromUtf8(c.line)});
            if (k.lineTax) {
                EXPECT_EQ(sqlValue(QStringLiteral("select se from %1 where iid= :i").arg(k.scratch), {{"i", iid}}).toDouble(),
                          RoundDec(sqlValue(QStringLiteral("select je from %1 where iid= :i").arg(k.scratch), {{"i", iid}}).toDouble() * 0.13, 2));
            }
        }
        EXPECT_EQ(rows(QStringLiteral("select spbh,sl,dj,je from %1 where iid<> :i").arg(k.scratch), {{"i", iid}}),
                  QStringList{"S00/1/1/1"});
    }
}

// Leaving a document asks only when its lines hold work that is not
// stored: lines, and the stored document lacks them or differs in what the
// kind compares.
TEST_F(ScratchLinesTest, UnsavedLinesAreThoseTheStoredDocumentDoesNotHold)
{
    struct Case {
        const char* what;
        QString number;
        std::vector<std::pair<const char*, QVariant>> lines;  // goods and quantity
        const char* change;                                      // applied to the scratch lines
        bool unsaved;
    };
    const std::vector<std::pair<const char*, QVariant>> stored = {{"S02", 1.5}, {"S01", 2}};
    const Case cases[] = {
        {"no lines", "N1", {}, nullptr, false},
        {"as stored", "N1", stored, nullptr, false},
        {"a column not compared", "N1", stored, "czy='小李'", false},
        {"a quantity changed", "N1", {{"S02", 1.5}, {"S01", 3}}, nullptr, true},
        {"a line fewer", "N1", {{"S02", 1.5}}, nullptr, true},
        {"other order", "N1", {{"S01", 2}, {"S02", 1.5}}, nullptr, true},
        {"a batch changed", "N1", stored, "ph='P7'", true},
        {"not stored", "N9", stored, nullptr, true},
    };
    for (DocKind id : kTyped) {
        const DocumentKind& k = KindOf(id);
        sqlExec(QStringLiteral("delete from %1").arg(k.lines));
        for (const auto& [spbh, sl] : stored)
            sqlExec(QStringLiteral("insert into %1(%2,spbh,%3,czy) values('N1',:b,:q,'老王')").arg(k.lines, k.key, k.quantity),
                    {{"b", spbh}, {"q", sl}});
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(k.scratch, QLatin1String(c.what)).toStdString());
            sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
            for (const auto& [spbh, sl] : c.lines)
                sqlExec(QStringLiteral("insert into %1(%2,spbh,%3,czy) values(:no,:b,:q,'老王')").arg(k.scratch, k.key, k.quantity),
                        {{"no", c.number}, {"b", spbh}, {"q", sl}});
            if (c.change)
                sqlExec(QStringLiteral("update %1 set %2").arg(k.scratch, QLatin1String(c.change)));
            EXPECT_EQ(UnsavedLines(k, c.number), c.unsaved);
        }
    }
}

// A typed or imported line takes its prices and origin from the goods,
// found by the code as the database compares codes.
TEST_F(ScratchLinesTest, GoodsPricesOfACode)
{
    sqlExec("update dd_spmcb set zxjhdj=24,xsdj=3.2,slz=13,cd='广州' where spbh='S01'");
    struct Case {
        const char* spbh;
        bool found;
        double jhdj, zxjhdj, xsdj, slz;
        const char* cd;
    };
    const Case cases[] = {
        {"S01", true, 2.5, 24, 3.2, 13, "广州"},
        {"s01", true, 2.5, 24, 3.2, 13, "广州"},
        {"S02", true, 3, 0, 0, 0, ""},
        {"S99", false, 0, 0, 0, 0, ""},
        {"", false, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spbh);
        const GoodsPrices g = GoodsPricesOf(QString::fromUtf8(c.spbh));
        EXPECT_EQ(g.found, c.found);
        EXPECT_DOUBLE_EQ(g.jhdj, c.jhdj);
        EXPECT_DOUBLE_EQ(g.zxjhdj, c.zxjhdj);
        EXPECT_DOUBLE_EQ(g.xsdj, c.xsdj);
        EXPECT_DOUBLE_EQ(g.slz, c.slz);
        EXPECT_EQ(g.cd, QString::fromUtf8(c.cd));
    }
}

// The header reaches every line, for a save and for a print alike; only a
// save writes the operator signed in, and only where the kind's lines take
// it. The number is the one given, as a renumbered save gives it.
TEST_F(ScratchLinesTest, StampingWritesTheHeaderOnEveryLine)
{
    CurrentUserName = QStringLiteral("小李");
    DocumentHeader h;
    h.number = QStringLiteral("NO-2");
    h.source = QStringLiteral("SRC1");
    h.khbh = QStringLiteral("K01");
    h.khmc = QStringLiteral("百姓药房");
    h.ckmc = QStringLiteral("总仓");
    h.drckmc = QStringLiteral("东店");
    h.drq = QDate(2026, 5, 6);
    struct Case {
        DocKind kind;
        bool operatorOnSave;
        const char* stamped;  // beyond number and date, as "column=value,..."
    };
    const Case cases[] = {
        {DocKind::StockIn, true, "cgdh=SRC1,khbh=K01,khmc=百姓药房,khpyzjh=bxyf,ckmc=总仓"},
        {DocKind::StockInReturn, true, "cgdh=SRC1,khbh=K01,khmc=百姓药房,khpyzjh=bxyf,ckmc=总仓"},
        {DocKind::StockOut, true, "ddbh=SRC1,khbh=K01,khmc=百姓药房,khpyzjh=bxyf,ckmc=总仓"},
        {DocKind::StockOutReturn, false, "ddbh=SRC1,khbh=K01,khmc=百姓药房,khpyzjh=bxyf,ckmc=总仓"},
        {DocKind::Purchase, true, "ddbh=SRC1,khbh=K01,khmc=百姓药房,khpyzjh=bxyf"},
        {DocKind::Transfer, false, "sqdh=SRC1,dcckmc=总仓,drckmc=东店"},
        {DocKind::WriteOff, true, "ddbh=SRC1,khbh=K01,khmc=百姓药房,khpyzjh=bxyf,ckmc=总仓"},
    };
    for (const Case& c : cases) {
        const DocumentKind& k = KindOf(c.kind);
        for (const StampFor use : {StampFor::Print, StampFor::Save}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.scratch, use == StampFor::Save ? "save" : "print").toStdString());
            sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
            sqlExec(QStringLiteral("insert into %1(spbh,czy,%2) values('S01','老王','NO-1'),('S02','老王','NO-1')")
                        .arg(k.scratch, k.key));
            StampScratchLines(k, h, use);
            QStringList expected = QString::fromUtf8(c.stamped).split(',');
            expected << QStringLiteral("%1=NO-2").arg(k.key) << QStringLiteral("drq=2026-05-06")
                     << QStringLiteral("czy=%1").arg(use == StampFor::Save && c.operatorOnSave ? "小李" : "老王");
            QStringList columns;
            for (const QString& e : expected)
                columns << e.section('=', 0, 0);
            const QString joined = expected.join('/').replace(QRegularExpression("[a-z]+="), "");
            EXPECT_EQ(rows(QStringLiteral("select %1 from %2 order by iid").arg(columns.join(','), k.scratch)),
                      (QStringList{joined, joined}));
        }
    }
}
