#include "ledger/ledgertest.h"

#include <vector>

namespace {

const QString RK = QStringLiteral("RK2405010010001");

const ReturnBooks kBooks{QStringLiteral("dd_rkhzb"),   QStringLiteral("dd_rkmxb"),   QStringLiteral("ddbh"),
                         QStringLiteral("入库单"),     QStringLiteral("dd_rkhzbth"), QStringLiteral("dd_rkmxbth"),
                         QStringLiteral("ddbh"),       QStringLiteral("cgdh")};

// A stock-in document of three goods, A on two lines, B in whole boxes of
// 12, and its returns as the return save stores them.
class ReturnedTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addGoods(QStringLiteral("A"), QStringLiteral("可乐"));
        addGoods(QStringLiteral("B"), QStringLiteral("雪碧"), 12);
        addGoods(QStringLiteral("C"), QStringLiteral("矿泉水"));
        sourceLine(QStringLiteral("A"), 6, false, 2);
        sourceLine(QStringLiteral("B"), 2, true, 20);
        sourceLine(QStringLiteral("A"), 4, false, 2);
        sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,sl,je) values(:d,34,60)"), {{QStringLiteral("d"), RK}});
    }

    void sourceLine(const QString& spbh, double sl, bool sfzx, double dj)
    {
        sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,spbh,spmc,sl,dj,je,sfzx) values(:d,:b,:b,:sl,:dj,:je,:z)"),
                {{QStringLiteral("d"), RK}, {QStringLiteral("b"), spbh}, {QStringLiteral("sl"), sl},
                 {QStringLiteral("dj"), dj}, {QStringLiteral("je"), sl * dj}, {QStringLiteral("z"), sfzx}});
    }

    struct Ret {
        const char* spbh;
        double sl;
        double dj;
        bool sfzx = false;
        double je = 0;  // 0: sl × dj
        int from = 0;   // the source line it was picked from, by its place from 1; 0: typed
    };

    // The number of the source line at `place` (from 1): its row id, as a
    // line stored without a number is known by.
    qint64 numberOf(int place)
    {
        return place == 0 ? 0
                          : sqlValue(QStringLiteral("select iid from dd_rkmxb where ddbh= :d order by iid limit 1 offset :p"),
                                     {{QStringLiteral("d"), RK}, {QStringLiteral("p"), place - 1}})
                                .toLongLong();
    }
    // A stored return of the document with its lines.
    void storeReturn(const QString& jt, const std::vector<Ret>& lines, const QString& source = RK)
    {
        double sl = 0, je = 0;
        for (const Ret& r : lines) {
            const double amount = r.je != 0 ? r.je : r.sl * r.dj;
            sqlExec(QStringLiteral("insert into dd_rkmxbth(ddbh,cgdh,spbh,spmc,sl,dj,je,sfzx,yhh) "
                                   "values(:j,:d,:b,:b,:sl,:dj,:je,:z,nullif(:h,0))"),
                    {{QStringLiteral("j"), jt}, {QStringLiteral("d"), source}, {QStringLiteral("b"), QLatin1String(r.spbh)},
                     {QStringLiteral("sl"), r.sl}, {QStringLiteral("dj"), r.dj}, {QStringLiteral("je"), amount},
                     {QStringLiteral("z"), r.sfzx}, {QStringLiteral("h"), numberOf(r.from)}});
            sl += r.sl;
            je += amount;
        }
        sqlExec(QStringLiteral("insert into dd_rkhzbth(ddbh,cgdh,sl,je) values(:j,:d,:sl,:je)"),
                {{QStringLiteral("j"), jt}, {QStringLiteral("d"), source}, {QStringLiteral("sl"), sl}, {QStringLiteral("je"), je}});
    }

    // The stored returns replaced by return JT1 of `lines` (none: no return
    // left), and the source's returned figures spread anew.
    void replaceReturn(const std::vector<Ret>& lines)
    {
        sqlExec(QStringLiteral("delete from dd_rkhzbth"));
        sqlExec(QStringLiteral("delete from dd_rkmxbth"));
        if (!lines.empty())
            storeReturn(QStringLiteral("JT1"), lines);
        SpreadReturned(kBooks, RK);
    }

    // thsl/thje of the source lines in their stored order, then the header's.
    QStringList returnedFigures()
    {
        QStringList out;
        Query q(QStringLiteral("t"), &dbhouse->adoconn);
        q.sql().add(QStringLiteral("select thsl,thje from dd_rkmxb where ddbh= :d order by iid"));
        q.param(QStringLiteral("d")) = RK;
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + QLatin1Char('/') + q.field(1).asString();
        const QVariantMap h = row(QStringLiteral("select thsl,thje from dd_rkhzb where ddbh= :d"), {{QStringLiteral("d"), RK}});
        out << h.value(QStringLiteral("thsl")).toString() + QLatin1Char('/') + h.value(QStringLiteral("thje")).toString();
        return out;
    }

    std::vector<StockLine> lines(const std::vector<Ret>& rs)
    {
        std::vector<StockLine> out;
        for (const Ret& r : rs) {
            out.push_back(line(QLatin1String(r.spbh), r.sl, r.sfzx));
            out.back().sourceLine = numberOf(r.from);
        }
        return out;
    }
};

} // namespace

// Per goods item the return lines are spread over the source lines of that
// goods in their stored order, each up to its own quantity, each return
// line's amount going with its pieces, in cents; a line's returned quantity is in its
// own unit (boxes on a box line), the header holds the return's totals in
// pieces.
TEST_F(ReturnedTest, SpreadsWhatTheReturnHoldsOverTheSourceLines)
{
    struct Case {
        const char* what;
        std::vector<Ret> returned;
        QStringList figures;  // A line 1, B line, A line 2, header
    };
    const Case cases[] = {
        {"more than the first line of A", {{"A", 8, 2.5}}, {"6/15", "0/0", "2/5", "8/20"}},
        {"two return lines of A add up", {{"A", 3, 2}, {"A", 2, 2}}, {"5/10", "0/0", "0/0", "5/10"}},
        {"all of A", {{"A", 10, 2}}, {"6/12", "0/0", "4/8", "10/20"}},
        {"each return line with its own price", {{"A", 5, 2}, {"A", 3, 3}}, {"6/13", "0/0", "2/6", "8/19"}},
        {"a box of B", {{"B", 1, 20, true}}, {"0/0", "1/20", "0/0", "12/20"}},
        {"pieces of B on a box line", {{"B", 6, 2}}, {"0/0", "0.5/12", "0/0", "6/12"}},
        {"a box of B as pieces, and pieces of A", {{"B", 12, 2}, {"A", 2, 2}}, {"2/4", "1/24", "0/0", "14/28"}},
        // 10 typed on 7 pieces: 6 of them take their part in cents, the last
        // piece what is left.
        {"an amount split in cents", {{"A", 7, 1.428571, false, 10}}, {"6/8.57", "0/0", "1/1.43", "7/10"}},
        // A return line picked from a source line goes onto that line; what
        // it holds no room for, and lines typed into the return, go to the
        // goods' lines in their order.
        {"picked from the second line of A", {{"A", 3, 2, false, 0, 3}}, {"0/0", "0/0", "3/6", "3/6"}},
        {"picked from each line of A", {{"A", 4, 2, false, 0, 3}, {"A", 1, 3, false, 0, 1}}, {"1/3", "0/0", "4/8", "5/11"}},
        {"more than the line it was picked from", {{"A", 6, 2, false, 0, 3}}, {"2/4", "0/0", "4/8", "6/12"}},
        {"picked and typed", {{"A", 5, 2}, {"A", 4, 3, false, 0, 3}}, {"5/10", "0/0", "4/12", "9/22"}},
        {"pieces picked from the box line", {{"B", 3, 2, false, 0, 2}}, {"0/0", "0.25/6", "0/0", "3/6"}},
        {"a line of A naming B's line counts as A's", {{"A", 2, 2, false, 0, 2}}, {"2/4", "0/0", "0/0", "2/4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replaceReturn(c.returned);
        EXPECT_EQ(returnedFigures(), c.figures);
    }

    // Returned amounts are money in cents, whatever the binary sum of their
    // cents: 0.1 and 0.2 returned are 0.3, on the line and on the header.
    replaceReturn({{"A", 1, 0.1}, {"A", 1, 0.2}});
    EXPECT_EQ(sqlValue("select thje from dd_rkmxb where ddbh= :d order by iid limit 1", {{"d", RK}}).toDouble(), 0.3);
    EXPECT_EQ(sqlValue("select thje from dd_rkhzb where ddbh= :d", {{"d", RK}}).toDouble(), 0.3);

    // A goods item gone from the return goes back to 0; with no return
    // left every figure is 0.
    replaceReturn({{"A", 7, 1}});
    EXPECT_EQ(returnedFigures(), (QStringList{"6/6", "0/0", "1/1", "7/7"}));
    replaceReturn({});
    EXPECT_EQ(returnedFigures(), (QStringList{"0/0", "0/0", "0/0", "0/0"}));
}

// A return may take back of each goods item what the source received (in
// pieces) less what other returns of it took; the refusal names the goods.
TEST_F(ReturnedTest, LimitsAReturnToWhatTheSourceReceived)
{
    storeReturn(QStringLiteral("JT-other"), {{"A", 4, 2}});
    struct Case {
        const char* what;
        QString returnNo;
        std::vector<Ret> returned;
        QString refusal;
    };
    const Case cases[] = {
        {"what is left of A", "JT1", {{"A", 6, 2}}, ""},
        {"more of A than is left", "JT1", {{"A", 5, 2}, {"A", 1.5, 2}},
         "商品「商品A（A）」退货6.5，超过入库单RK2405010010001的可退数量6，不能保存！"},
        {"the other return replaced by itself", "JT-other", {{"A", 10, 2}}, ""},
        {"a box and pieces of B", "JT1", {{"B", 1, 20, true}, {"B", 12, 2}}, ""},
        {"a piece of B too many", "JT1", {{"B", 1, 20, true}, {"B", 13, 2}},
         "商品「商品B（B）」退货25，超过入库单RK2405010010001的可退数量24，不能保存！"},
        {"goods the source never received", "JT1", {{"A", 1, 2}, {"C", 1, 1}},
         "商品「商品C（C）」退货1，超过入库单RK2405010010001的可退数量0，不能保存！"},
        // A line picked from a source line takes no more than that line
        // received, however much the goods have left elsewhere.
        {"all a line received", "JT1", {{"A", 4, 2, false, 0, 3}}, ""},
        {"more than the line it was picked from", "JT1", {{"A", 5, 2, false, 0, 3}},
         "商品「商品A（A）」退货5，超过入库单RK2405010010001第3行的可退数量4，不能保存！"},
        {"two lines picked from one", "JT1", {{"A", 3, 2, false, 0, 3}, {"A", 2, 2, false, 0, 3}},
         "商品「商品A（A）」退货5，超过入库单RK2405010010001第3行的可退数量4，不能保存！"},
        {"a line naming another goods' line counts by its goods", "JT1", {{"A", 5, 2, false, 0, 2}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReturnLimitRefusal(kBooks, RK, c.returnNo, lines(c.returned)), c.refusal);
    }
    // What another return picked from a line is no longer there to pick.
    storeReturn(QStringLiteral("JT-picked"), {{"A", 3, 2, false, 0, 3}});
    EXPECT_EQ(ReturnLimitRefusal(kBooks, RK, QStringLiteral("JT1"), lines({{"A", 2, 2, false, 0, 3}})),
              QStringLiteral("商品「商品A（A）」退货2，超过入库单RK2405010010001第3行的可退数量1，不能保存！"));
    EXPECT_EQ(ReturnLimitRefusal(kBooks, RK, QStringLiteral("JT1"), lines({{"A", 1, 2, false, 0, 3}, {"A", 2, 2, false, 0, 1}})),
              QString());
    // Without a source there is nothing to stay within.
    EXPECT_EQ(ReturnLimitRefusal(kBooks, QString(), QStringLiteral("JT1"), lines({{"C", 100, 1}})), QString());
    // Whole boxes of goods without pieces per box cannot be counted.
    EXPECT_THROW(ReturnLimitRefusal(kBooks, RK, QStringLiteral("JT1"), lines({{"C", 1, 1, true}})), LedgerError);
}

// A whole-box line of goods whose pieces per box is gone stops only a
// return of those goods: a return of other goods is limited, spread and
// taken back as before, and the line it does not touch shows nothing
// returned.
TEST_F(ReturnedTest, ABoxLineWithoutPiecesPerBoxStopsOnlyAReturnOfItsGoods)
{
    storeReturn(QStringLiteral("JT1"), {{"A", 7, 1}});
    sqlExec(QStringLiteral("update dd_spmcb set zxs=0 where spbh='B'"));

    EXPECT_EQ(ReturnLimitRefusal(kBooks, RK, QStringLiteral("JT1"), lines({{"A", 8, 1}})), QString());
    EXPECT_EQ(ReturnLimitRefusal(kBooks, RK, QStringLiteral("JT2"), lines({{"A", 4, 1}})),
              QStringLiteral("商品「商品A（A）」退货4，超过入库单RK2405010010001的可退数量3，不能保存！"));
    SpreadReturned(kBooks, RK);
    EXPECT_EQ(returnedFigures(), (QStringList{"6/6", "0/0", "1/1", "7/7"}));
    // The return deleted: everything back to 0.
    replaceReturn({});
    EXPECT_EQ(returnedFigures(), (QStringList{"0/0", "0/0", "0/0", "0/0"}));

    // A return of B itself cannot count the box line, and says so.
    try {
        ReturnLimitRefusal(kBooks, RK, QStringLiteral("JT1"), lines({{"B", 1, 2}}));
        ADD_FAILURE() << "counted";
    } catch (const LedgerError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("（B）")) && e.message().contains(QStringLiteral("没有设置每箱数量")))
            << e.message().toStdString();
    }
}

// The source saved again keeps, per goods item, what its returns took back,
// and each line goods were picked from keeps what was picked from it, as a
// line of those goods; the refusal names the line by its place.
TEST_F(ReturnedTest, ASourceSavedAgainKeepsWhatWasPickedFromEachLine)
{
    storeReturn(QStringLiteral("JT1"), {{"A", 3, 2, false, 0, 3}, {"A", 1, 2}});
    struct Line {
        const char* spbh;
        double sl;
        bool sfzx;
        int from;  // the stored line it was, by its place from 1; 0: new
    };
    const struct {
        const char* what;
        std::vector<Line> lines;
        const char* refusal;
    } cases[] = {
        {"as stored", {{"A", 6, false, 1}, {"B", 2, true, 2}, {"A", 4, false, 3}}, ""},
        {"the line picked from cut to what was picked", {{"A", 1, false, 1}, {"B", 2, true, 2}, {"A", 3, false, 3}}, ""},
        {"the line picked from cut below it", {{"A", 6, false, 1}, {"B", 2, true, 2}, {"A", 2, false, 3}},
         "入库单RK2405010010001第3行的商品「商品A（A）」已退货3，这一行的数量2不能少于已退数量，不能保存！"},
        {"moved up a place", {{"B", 2, true, 2}, {"A", 1, false, 3}, {"A", 6, false, 1}},
         "入库单RK2405010010001第2行的商品「商品A（A）」已退货3，这一行的数量1不能少于已退数量，不能保存！"},
        {"deleted, its goods on a new line", {{"A", 6, false, 1}, {"B", 2, true, 2}, {"A", 4, false, 0}},
         "入库单RK2405010010001原来第3行的商品「A（A）」已退货3，这一行不能删除，也不能换成别的商品，不能保存！"},
        {"its goods changed", {{"A", 6, false, 1}, {"B", 2, true, 2}, {"C", 4, false, 3}, {"A", 4, false, 0}},
         "入库单RK2405010010001原来第3行的商品「A（A）」已退货3，这一行不能删除，也不能换成别的商品，不能保存！"},
        {"the goods short of all their returns", {{"A", 2, false, 1}, {"B", 2, true, 2}, {"A", 1, false, 3}},
         "商品「A（A）」已退货4，入库单RK2405010010001中的数量3不能少于已退数量，不能保存！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec(QStringLiteral("delete from dd_rkmxbls"));
        for (const Line& l : c.lines)
            sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,spbh,spmc,sl,sfzx,hh) values(:d,:b,:m,:sl,:z,nullif(:h,0))"),
                    {{QStringLiteral("d"), RK}, {QStringLiteral("b"), QLatin1String(l.spbh)},
                     {QStringLiteral("m"), QStringLiteral("商品") + QLatin1String(l.spbh)}, {QStringLiteral("sl"), l.sl},
                     {QStringLiteral("z"), l.sfzx}, {QStringLiteral("h"), numberOf(l.from)}});
        QString refusal;
        try {
            RefuseReturnedShortfall(kBooks, RK, QStringLiteral("dd_rkmxbls"));
        } catch (const LedgerError& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
    }
}

// Codes differing in the case of a letter outside ASCII are different goods
// to the database, and so to the spread: a return of "é1" fills only the
// "é1" line.
TEST_F(ReturnedTest, CodesDifferingInTheCaseOfNonAsciiLettersAreDifferentGoods)
{
    addGoods(QStringLiteral("É1"), QStringLiteral("大写"));
    addGoods(QStringLiteral("é1"), QStringLiteral("小写"));
    sourceLine(QStringLiteral("É1"), 3, false, 1);
    sourceLine(QStringLiteral("é1"), 3, false, 1);
    sqlExec(QStringLiteral("insert into dd_rkmxbth(ddbh,cgdh,spbh,spmc,sl,dj,je) values('JT1',:d,'é1','小写',2,1,2)"),
            {{QStringLiteral("d"), RK}});
    sqlExec(QStringLiteral("insert into dd_rkhzbth(ddbh,cgdh,sl,je) values('JT1',:d,2,2)"), {{QStringLiteral("d"), RK}});
    SpreadReturned(kBooks, RK);
    EXPECT_EQ(returnedFigures(), (QStringList{"0/0", "0/0", "0/0", "0/0", "2/2", "2/2"}));
}
