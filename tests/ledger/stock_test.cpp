/*
 * Exercises the stock service on the dd_kcb stock table and the dd_jyphb batch register. It covers
 * movements that create a missing row from the line or from the goods master, box lines turned
 * into pieces, and the state kept from upper and lower limits. It also covers rounded storage of
 * quantities, refusal of non-numbers and of quantities the books cannot hold, opening and counted
 * quantities, row deletion, batch registration and the expiry query. Tests build rows with plain
 * SQL or the fixture's addGoods and addStock, call the service, and read back with stockRow, kcsl
 * and stockRows. Several wrap calls in a Transaction left without commit, showing that the service
 * writes only inside the caller's unit and that a refusal leaves nothing behind.
 */
#include "core/pinyin.h"
#include "ledger/ledgertest.h"

#include <QDate>
#include <functional>
#include <limits>

namespace {

// The two warehouse names the tests move stock between; stock rows are kept per code and
// warehouse.
const QString W = QStringLiteral("总仓");
const QString W2 = QStringLiteral("分店");

class StockTest : public LedgerTest {};

} // namespace

// On a missing row, the first line supplies name, spec, unit, dates, batch number, approval number
// and origin. The pinyin initials are derived from the name, and price and value start at 0.
TEST_F(StockTest, AMovementOfGoodsWithoutARowCreatesItWithTheLinesValuesFirst)
{
    StockLine first = line(QStringLiteral("A1"), 5);
    first.spmc = QStringLiteral("矿泉水");
    first.xhgg = QStringLiteral("550ml");
    first.dw = QStringLiteral("瓶");
    first.scrq = QDate(2024, 3, 1);
    first.yxrq = QDate(2025, 3, 1);
    first.ph = QStringLiteral("P1");
    first.pzwh = QStringLiteral("卫食证字01");
    first.cd = QStringLiteral("农夫山泉");

    MoveStock(first, W, -5);  // issued before it was ever received

    const QVariantMap r = stockRow(QStringLiteral("A1"), W);
    // Stops the test here if no row was created, since every check below reads it.
    ASSERT_FALSE(r.isEmpty());
    // The new row starts at the movement itself, so a first issue leaves it negative.
    EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), -5);
    EXPECT_EQ(r[QStringLiteral("spmc")].toString(), QStringLiteral("矿泉水"));
    EXPECT_EQ(r[QStringLiteral("xhgg")].toString(), QStringLiteral("550ml"));
    EXPECT_EQ(r[QStringLiteral("dw")].toString(), QStringLiteral("瓶"));
    EXPECT_EQ(r[QStringLiteral("sppyzjh")].toString(), PinyinInitials(QStringLiteral("矿泉水")));
    EXPECT_EQ(r[QStringLiteral("scrq")].toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(r[QStringLiteral("yxrq")].toString(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(r[QStringLiteral("ph")].toString(), QStringLiteral("P1"));
    EXPECT_EQ(r[QStringLiteral("pzwh")].toString(), QStringLiteral("卫食证字01"));
    EXPECT_EQ(r[QStringLiteral("cd")].toString(), QStringLiteral("农夫山泉"));
    EXPECT_EQ(r[QStringLiteral("dj")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("kcje")].toDouble(), 0);
    // The database's defaults for the columns the insert leaves out.
    EXPECT_EQ(r[QStringLiteral("qcsl")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("sx")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("xx")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("sfxz")].toInt(), 0);
    EXPECT_TRUE(r[QStringLiteral("kczt")].isNull());

    // A later line of another batch moves the same row and keeps its batch data.
    StockLine second = first;
    second.ph = QStringLiteral("P2");
    second.scrq = QDate(2024, 6, 1);
    // The second line moves the existing row by 12, from -5 to 7. Its batch P2 and its date are
    // not written over the first line's.
    MoveStock(second, W, 12);
    // Still one row per code and warehouse, whatever the batch.
    EXPECT_EQ(stockRows(QStringLiteral("A1"), W), 1);
    EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 7);
    EXPECT_EQ(stockRow(QStringLiteral("A1"), W)[QStringLiteral("ph")].toString(), QStringLiteral("P1"));
    EXPECT_EQ(stockRow(QStringLiteral("A1"), W)[QStringLiteral("scrq")].toString(), QStringLiteral("2024-03-01"));

    // A line without dates stores empty dates, not a zero date, and stays out
    // of the expiry list.
    MoveStock(line(QStringLiteral("A1"), 3), W2, 3);
    const QVariantMap undated = stockRow(QStringLiteral("A1"), W2);
    EXPECT_TRUE(undated[QStringLiteral("scrq")].isNull());
    EXPECT_TRUE(undated[QStringLiteral("yxrq")].isNull());
    // A NULL yxrq fails the yxrq<= comparison, so the row stays out of the expiry filter even with
    // a far date and stock held.
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("kcsl> 0 and yxrq<= :rq0 and ckmc= :ckmc"),
                       {{QStringLiteral("rq0"), QDate(2099, 1, 1)}, {QStringLiteral("ckmc"), W2}}), 0);
}

// ChangeStock works from a goods code alone, with no line to take values from.
TEST_F(StockTest, ChangeStockByCodeNeverLosesTheMovement)
{
    // addGoods takes code, name, pieces per box, spec and unit; here the unit is 箱.
    addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 12, QStringLiteral("550ml"), QStringLiteral("箱"));
    addStock(QStringLiteral("G1"), W2, 4);

    // Existing row: relative, negative allowed, the other warehouse untouched.
    addStock(QStringLiteral("G1"), W, 3);
    // The change is relative: 3 less 10 leaves -7, and nothing stops it going negative.
    ChangeStock(QStringLiteral("G1"), W, -10);
    EXPECT_EQ(kcsl(QStringLiteral("G1"), W), -7);
    EXPECT_EQ(kcsl(QStringLiteral("G1"), W2), 4);
    // StockOf reads the same stored quantity.
    EXPECT_EQ(StockOf(QStringLiteral("G1"), W), -7);

    // Missing row (a return after the row was deleted, say): created from the
    // goods master, then moved.
    sqlExec(QStringLiteral("delete from dd_kcb where spbh='G1' and ckmc= :w"), {{QStringLiteral("w"), W}});
    // A missing row reads as 0 stock.
    EXPECT_EQ(StockOf(QStringLiteral("G1"), W), 0);
    // With no row, ChangeStock builds one from the goods master's name, spec and unit, then
    // applies the 6. Having no line, it leaves the dates NULL and the batch number empty.
    ChangeStock(QStringLiteral("G1"), W, 6);
    const QVariantMap r = stockRow(QStringLiteral("G1"), W);
    EXPECT_EQ(stockRows(QStringLiteral("G1"), W), 1);
    EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), 6);
    EXPECT_EQ(r[QStringLiteral("spmc")].toString(), QStringLiteral("矿泉水"));
    EXPECT_EQ(r[QStringLiteral("xhgg")].toString(), QStringLiteral("550ml"));
    EXPECT_EQ(r[QStringLiteral("dw")].toString(), QStringLiteral("箱"));
    EXPECT_EQ(r[QStringLiteral("sppyzjh")].toString(), PinyinInitials(QStringLiteral("矿泉水")));
    EXPECT_TRUE(r[QStringLiteral("scrq")].isNull());
    EXPECT_TRUE(r[QStringLiteral("yxrq")].isNull());
    EXPECT_EQ(r[QStringLiteral("ph")].toString(), QString());

    // A code the goods master does not know still keeps its movement.
    ChangeStock(QStringLiteral("X9"), W, -2);
    EXPECT_EQ(kcsl(QStringLiteral("X9"), W), -2);
    // G1 in both warehouses plus X9 makes three rows.
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb")), 3);
}

// LinePieces turns a line's sl into pieces. A single-piece line gives sl itself. A whole-box line
// gives sl times the line's own pieces per box when it keeps one (zxs not 0), and otherwise the
// goods master's. Worked: 2 boxes kept at 10 give 20 although B12 now holds 12 a box, and a kept 0
// falls back to B4's 4, so 2 boxes give 8.
TEST_F(StockTest, WholeBoxLinesMoveTheirBoxesInPieces)
{
    addGoods(QStringLiteral("B12"), QStringLiteral("可乐"), 12);
    addGoods(QStringLiteral("B4"), QStringLiteral("果汁"), 4);
    addGoods(QStringLiteral("B0"), QStringLiteral("散装糖"), 0);
    // A line saved when the goods came packed otherwise keeps its own pieces per box.
    auto kept = [](const char* spbh, double sl, double zxs, bool sfzx = true) {
        // The third argument of line() marks the line as whole boxes.
        StockLine l = line(QString::fromLatin1(spbh), sl, sfzx);
        l.zxs = zxs;
        return l;
    };
    struct Case {
        const char* what;
        StockLine line;
        double pieces;
    };
    const std::vector<Case> cases = {
        {"single pieces", line(QStringLiteral("B12"), 3), 3},
        {"two boxes of twelve", line(QStringLiteral("B12"), 2, true), 24},
        {"a box and a half of four", line(QStringLiteral("B4"), 1.5, true), 6},
        {"single pieces of goods without a goods row", line(QStringLiteral("NOPE"), 5), 5},
        {"two boxes saved at ten a box, the goods now twelve", kept("B12", 2, 10), 20},
        {"boxes saved at six a box, the goods now without any", kept("B0", 3, 6), 18},
        {"a line that keeps none counts the goods'", kept("B4", 2, 0), 8},
        {"single pieces whatever the box held", kept("B12", 3, 10, false), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An exact comparison: 1.5 boxes of 4 must give exactly 6.
        EXPECT_EQ(LinePieces(c.line), c.pieces);
    }

    // Receiving two boxes and issuing or returning those two boxes leaves the
    // stock where it was.
    addStock(QStringLiteral("B12"), W, 5);
    const StockLine boxes = line(QStringLiteral("B12"), 2, true);
    // Two boxes of twelve add 24 pieces, so 5 becomes 29, and the same line moved back returns it
    // to 5.
    MoveStock(boxes, W, LinePieces(boxes));
    EXPECT_EQ(kcsl(QStringLiteral("B12"), W), 29);
    MoveStock(boxes, W, -LinePieces(boxes));
    EXPECT_EQ(kcsl(QStringLiteral("B12"), W), 5);
}

// A stock row holds pieces, so it reads the goods' own unit whatever the
// line that makes it reads: 箱 on a whole-box line, another unit typed.
// Only a code no goods item has keeps the line's unit.
TEST_F(StockTest, ANewStockRowCarriesTheGoodsOwnUnit)
{
    addGoods(QStringLiteral("J12"), QStringLiteral("橙汁饮料"), 12);  // 瓶
    // Each case creates its row in its own warehouse, 仓1 to 仓4, so every writer meets a missing
    // row; make is the writer under test.
    struct Case {
        const char* what;
        const char* spbh;
        const char* dw;
        bool sfzx;
        std::function<void(const StockLine&)> make;
        const char* unit;
    };
    const Case cases[] = {
        {"ten boxes into a warehouse that had none", "J12", "箱", true,
         [](const StockLine& l) { MoveStock(l, l.ckmc, LinePieces(l)); }, "瓶"},
        {"a row made for a movement of nothing", "J12", "箱", true,
         [](const StockLine& l) { MoveStock(l, l.ckmc, 0); }, "瓶"},
        {"a row made at its start quantity", "J12", "件", false,
         [](const StockLine& l) { EnsureStockRow(l, l.ckmc, 4); }, "瓶"},
        {"a code no goods item has", "X9", "盒", false, [](const StockLine& l) { CreateStockRow(l, l.ckmc, 1); },
         "盒"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fourth argument of line() names the warehouse. The unit on the line is then replaced
        // by the case's.
        StockLine l = line(QString::fromLatin1(c.spbh), 10, c.sfzx, QStringLiteral("仓%1").arg(++n));
        l.dw = QString::fromUtf8(c.dw);
        // The row's unit comes from the goods item whenever the code has one, even for a movement
        // of 0 or a row created at a start quantity. Only X9, unknown to the goods master, keeps
        // 盒.
        c.make(l);
        EXPECT_EQ(stockRow(l.spbh, l.ckmc)[QStringLiteral("dw")].toString(), QString::fromUtf8(c.unit));
    }
}

// Pieces per box of 0 or NULL on the goods master both refuse a whole-box line with a LedgerError
// naming the goods. The message uses the line's name with its code in brackets, or the code alone
// when the line has no name and there is no goods row. line() names each line 商品 followed by its
// code, hence 商品Z0（Z0）.
TEST_F(StockTest, AWholeBoxLineOfGoodsWithoutPiecesPerBoxIsRefusedAndTheSaveMovesNothing)
{
    addGoods(QStringLiteral("Z0"), QStringLiteral("散装糖"), 0);
    addGoods(QStringLiteral("ZN"), QStringLiteral("散装盐"), QVariant());
    addGoods(QStringLiteral("OK"), QStringLiteral("可乐"), 12);
    addStock(QStringLiteral("OK"), W, 10);
    struct Case {
        const char* what;
        StockLine line;
        QString message;
    };
    // A whole-box line whose code has no goods row and whose name is cleared.
    StockLine unnamed = line(QStringLiteral("GONE"), 1, true);
    unnamed.spmc.clear();
    const std::vector<Case> cases = {
        {"zero pieces per box", line(QStringLiteral("Z0"), 2, true), QStringLiteral("商品「商品Z0（Z0）」没有设置每箱数量，不能按整箱出入库")},
        {"empty pieces per box", line(QStringLiteral("ZN"), 2, true), QStringLiteral("商品「商品ZN（ZN）」没有设置每箱数量，不能按整箱出入库")},
        {"no goods row, no name on the line", unnamed, QStringLiteral("商品「GONE」没有设置每箱数量，不能按整箱出入库")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown;
        try {
            // A save of two lines: the first moves, the second is refused.
            Transaction tx(dbhouse->adoconn);
            // One box of OK takes 12 pieces out first, which would leave it at -2.
            const StockLine good = line(QStringLiteral("OK"), 1, true);
            MoveStock(good, W, -LinePieces(good));
            // The throw leaves the unit before commit, so OK's movement above is rolled back with
            // it.
            MoveStock(c.line, W, -LinePieces(c.line));
            tx.commit();
        } catch (const LedgerError& e) {
            shown = e.message();
        }
        EXPECT_EQ(shown, c.message);
        // OK is back at 10, and no row exists for the refused code.
        EXPECT_EQ(kcsl(QStringLiteral("OK"), W), 10);
        EXPECT_EQ(stockRows(c.line.spbh, W), 0);
    }
}

// MoveStock, a new row, SetOpeningStock and RegisterFirstBatch all write through the caller's open
// unit. Leaving it without commit undoes each one, while a later committed unit keeps its
// movement.
TEST_F(StockTest, TheServiceWritesInsideTheCallersUnitOfWork)
{
    addStock(QStringLiteral("A1"), W, 10);
    {
        Transaction tx(dbhouse->adoconn);
        MoveStock(line(QStringLiteral("A1"), 3), W, -3);
        MoveStock(line(QStringLiteral("N1"), 2), W, 2);
        SetOpeningStock(line(QStringLiteral("N2"), 0), W, 7);
        RegisterFirstBatch(line(QStringLiteral("N1"), 2));
        // Inside the unit, the movement is already visible: 10 less 3.
        EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 7);
        // Left without commit.
    }
    EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 10);
    // Only A1's row from before the unit remains; the N1 and N2 rows and the batch register entry
    // are gone.
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb")), 1);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_jyphb")), 0);

    {
        Transaction tx(dbhouse->adoconn);
        MoveStock(line(QStringLiteral("A1"), 3), W, -3);
        tx.commit();
    }
    EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 7);
}

// The saves walk the stored lines in qcx and keep the goods open in qy while moving stock line by
// line. The service must run its own statements without closing or moving either query.
TEST_F(StockTest, MovingLineByLineWhileTheCallerWalksTheSharedQueries)
{
    addGoods(QStringLiteral("A1"), QStringLiteral("可乐"), 6);
    // Three stored lines of RK1 in W, the first in whole boxes of A1 at 6 a box; spmc repeats the
    // code.
    for (const auto& [spbh, sl, sfzx] : {std::tuple{"A1", 2.0, true}, std::tuple{"B1", 3.0, false}, std::tuple{"C1", 4.0, false}})
        sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,spbh,spmc,sl,sfzx,ckmc) values('RK1',:spbh,:spbh,:sl,:sfzx,:ckmc)"),
                {{QStringLiteral("spbh"), QString::fromLatin1(spbh)}, {QStringLiteral("sl"), sl},
                 {QStringLiteral("sfzx"), sfzx}, {QStringLiteral("ckmc"), W}});

    // The stored lines walked in qcx and the goods in qy, as the saves do.
    Query& lines = dbhouse->qcx;
    lines.close();
    lines.sql().clear();
    lines.sql().add(QStringLiteral("select * from dd_rkmxb where ddbh= :ddbh order by iid"));
    lines.param(QStringLiteral("ddbh")) = QStringLiteral("RK1");
    lines.open();
    Query& goods = dbhouse->qy;
    goods.close();
    goods.sql().clear();
    goods.sql().add(QStringLiteral("select * from dd_spmcb"));
    goods.open();
    int walked = 0;
    // Each pass reads the line at qcx's cursor, moves its pieces and registers its batch. It also
    // sets the quantity of a code with no row, which creates nothing.
    for (lines.first(); !lines.eof(); lines.next()) {
        const StockLine l = StockLineOf(lines);
        MoveStock(l, l.ckmc, LinePieces(l));
        RegisterFirstBatch(l);
        SetStockQuantity(QStringLiteral("none"), W, 0);
        ++walked;
    }
    // All three lines were walked, so qcx kept its place through the service's work.
    EXPECT_EQ(walked, 3);
    EXPECT_TRUE(goods.active());
    // qy is still open and still on A1's row.
    EXPECT_EQ(goods.field(QStringLiteral("spbh")).asString(), QStringLiteral("A1"));
    // A1's two boxes of 6 give 12, while B1 and C1 move their single pieces.
    EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 12);
    EXPECT_EQ(kcsl(QStringLiteral("B1"), W), 3);
    EXPECT_EQ(kcsl(QStringLiteral("C1"), W), 4);
    // One register row per code, since each code's first batch is registered.
    EXPECT_EQ(sqlCount(QStringLiteral("dd_jyphb")), 3);
}

// StockLineOf maps whichever line table the query holds onto a StockLine. From dd_rkmxbls, the
// bzsm column becomes cd; from dd_dbbls, dbsl becomes sl and sccj becomes cd.
TEST_F(StockTest, ALineIsReadFromAnyLineTable)
{
    // Stored with yxrq NULL and sfzx 1.
    sqlExec(QStringLiteral("insert into dd_rkmxbls(spbh,spmc,xhgg,dw,sl,sfzx,scrq,yxrq,ph,pzwh,bzsm,ckmc) "
                           "values('A1','可乐','330ml','罐',2,1,'2024-03-01',null,'P1','批文','可口可乐公司',:ckmc)"),
            {{QStringLiteral("ckmc"), W}});
    // The transfer's scrq is stored as empty text, and the table has drckmc and dcckmc but no ckmc
    // column.
    sqlExec(QStringLiteral("insert into dd_dbbls(spbh,spmc,dbsl,sccj,drckmc,dcckmc,scrq) values('B1','果汁',7,'汇源',:w2,:w,'')"),
            {{QStringLiteral("w"), W}, {QStringLiteral("w2"), W2}});

    Query q(QStringLiteral("lines"), &dbhouse->adobd);
    q.sql().add(QStringLiteral("select * from dd_rkmxbls"));
    q.open();
    // Reads the line at the query's current row, its first here.
    const StockLine in = StockLineOf(q);
    EXPECT_EQ(in.spbh, QStringLiteral("A1"));
    EXPECT_EQ(in.spmc, QStringLiteral("可乐"));
    EXPECT_EQ(in.xhgg, QStringLiteral("330ml"));
    EXPECT_EQ(in.dw, QStringLiteral("罐"));
    EXPECT_EQ(in.sl, 2);
    EXPECT_TRUE(in.sfzx);
    EXPECT_EQ(in.scrq, QDate(2024, 3, 1));
    // A NULL yxrq reads as an invalid date.
    EXPECT_FALSE(in.yxrq.isValid());
    EXPECT_EQ(in.ph, QStringLiteral("P1"));
    EXPECT_EQ(in.pzwh, QStringLiteral("批文"));
    EXPECT_EQ(in.cd, QStringLiteral("可口可乐公司"));
    EXPECT_EQ(in.ckmc, W);

    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_dbbls"));
    q.open();
    const StockLine transfer = StockLineOf(q);
    EXPECT_EQ(transfer.sl, 7);
    EXPECT_EQ(transfer.cd, QStringLiteral("汇源"));
    EXPECT_FALSE(transfer.scrq.isValid());  // stored as empty text
    // With no ckmc column the warehouse reads as empty, so the caller names the warehouse when
    // moving.
    EXPECT_TRUE(transfer.ckmc.isEmpty());

    // The transfer's in-warehouse row takes the manufacturer and no dates.
    MoveStock(transfer, W2, transfer.sl);
    // The new row in W2 copies the transfer's origin and has NULL dates, since the empty scrq text
    // counts as no date.
    EXPECT_EQ(stockRow(QStringLiteral("B1"), W2)[QStringLiteral("cd")].toString(), QStringLiteral("汇源"));
    EXPECT_TRUE(stockRow(QStringLiteral("B1"), W2)[QStringLiteral("scrq")].isNull());
}

// StockState checks the upper limit first: above sx is 过量, then at or below xx is 不足, and anything
// else is 正常. Worked: 7 with sx 5 and xx 10 is above 5, so 过量. 3 is not above 5 but at most 10, so
// 不足. With both limits 0, 0 is 不足 and 5 is 过量.
TEST_F(StockTest, StockStateOfQuantityAndLimits)
{
    struct Case {
        double kcsl, sx, xx;
        const char* state;
    };
    const std::vector<Case> cases = {
        {100, 100, 10, "正常"},   // the upper bound is still normal
        {100.5, 100, 10, "过量"},
        {10, 100, 10, "不足"},    // the lower bound is short
        {11, 100, 10, "正常"},
        {5, 0, 0, "过量"},
        {0, 0, 0, "不足"},
        {-3, 0, 0, "不足"},
        {7, 5, 10, "过量"},       // limits the wrong way round are not checked
        {3, 5, 10, "不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kcsl << " in " << c.xx << ".." << c.sx);
        EXPECT_EQ(StockState(c.kcsl, c.sx, c.xx), QString::fromUtf8(c.state));
    }
}

// SetStockLimits writes the limits of one row by id and stores the state for the quantity it is
// given. Other rows of the same code keep a NULL state.
TEST_F(StockTest, LimitsStoreTheStateOfTheirMomentOnTheirRowOnly)
{
    addStock(QStringLiteral("A1"), W, 50);
    addStock(QStringLiteral("A1"), W2, 50);
    const qint64 iid = stockRow(QStringLiteral("A1"), W)[QStringLiteral("iid")].toLongLong();
    const qint64 other = stockRow(QStringLiteral("A1"), W2)[QStringLiteral("iid")].toLongLong();

    // A quantity of 50 is above 10 and not above 100, so 正常.
    SetStockLimits(iid, 100, 10, 50);
    QVariantMap r = stockRow(QStringLiteral("A1"), W);
    EXPECT_EQ(r[QStringLiteral("sx")].toDouble(), 100);
    EXPECT_EQ(r[QStringLiteral("xx")].toDouble(), 10);
    EXPECT_EQ(r[QStringLiteral("kczt")].toString(), QStringLiteral("正常"));
    EXPECT_TRUE(stockRow(QStringLiteral("A1"), W2)[QStringLiteral("kczt")].isNull());

    // The stock list's recomputation with the box limits.
    SetStockState(iid, 5, 0, 0);
    // Stores the state of 5 against limits of 0 and 0, that is 过量, on this row only.
    EXPECT_EQ(stockRow(QStringLiteral("A1"), W)[QStringLiteral("kczt")].toString(), QStringLiteral("过量"));
    EXPECT_TRUE(stockRow(QStringLiteral("A1"), W2)[QStringLiteral("kczt")].isNull());

    // Ticks are the sfxz flag per row; ClearStockTicks clears it on every row.
    SetStockTick(iid, true);
    SetStockTick(other, true);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("sfxz=1")), 2);
    ClearStockTicks();
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("sfxz=1")), 0);
}

// A row whose limits were set shows the state of the quantity it holds
// after every change of the quantity, whichever writer made it; a row
// without limits gets no state from a movement.
TEST_F(StockTest, TheStateFollowsTheQuantityOfARowWithLimits)
{
    // Limits of 200 and 100 are set on W's row at 150. Each case commits one change through a
    // different writer, then checks the quantity, the stored state and that the limits stay.
    // Worked: 150 + 60 = 210 is 过量. Less 14 gives 196, which is 正常. Less 96 gives 100, equal to
    // the lower limit, so 不足.
    addStock(QStringLiteral("A1"), W, 150);
    const qint64 iid = stockRow(QStringLiteral("A1"), W)[QStringLiteral("iid")].toLongLong();
    SetStockLimits(iid, 200, 100, 150);
    addStock(QStringLiteral("A1"), W2, 150);  // the same goods elsewhere, without limits
    struct Case {
        const char* what;
        std::function<void()> change;
        double kcsl;
        const char* state;
    };
    // A line of quantity 0: MoveStock and SetOpeningStock take the amount as a separate argument.
    const StockLine a1 = line(QStringLiteral("A1"), 0);
    const std::vector<Case> cases = {
        {"received past the upper limit", [&] { MoveStock(a1, W, 60); }, 210, "过量"},
        {"sold back under it", [&] { ChangeStock(QStringLiteral("A1"), W, -14); }, 196, "正常"},
        {"sold down to the lower limit", [&] { MoveStock(a1, W, -96); }, 100, "不足"},
        {"a return above it", [&] { ChangeStock(QStringLiteral("A1"), W, 0.5); }, 100.5, "正常"},
        {"counted over", [&] { SetStockQuantity(QStringLiteral("A1"), W, 250); }, 250, "过量"},
        {"opening stock entered", [&] { SetOpeningStock(a1, W, 30); }, 30, "不足"},
        {"a movement of nothing", [&] { MoveStock(a1, W, 0); }, 30, "不足"},
        {"at the upper limit", [&] { ChangeStock(QStringLiteral("A1"), W, 170); }, 200, "正常"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each change commits in its own unit before the row is read.
            Transaction tx(dbhouse->adoconn);
            c.change();
            tx.commit();
        }
        const QVariantMap r = stockRow(QStringLiteral("A1"), W);
        EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), c.kcsl);
        EXPECT_EQ(r[QStringLiteral("kczt")].toString(), QString::fromUtf8(c.state));
        // No writer changes the limits.
        EXPECT_EQ(r[QStringLiteral("sx")].toDouble(), 200);
        EXPECT_EQ(r[QStringLiteral("xx")].toDouble(), 100);
        // W2's row, which has no limits, never gains a state.
        EXPECT_TRUE(stockRow(QStringLiteral("A1"), W2)[QStringLiteral("kczt")].isNull());
    }

    // Rows without limits stay without a state, however they move.
    ChangeStock(QStringLiteral("A1"), W2, -150);
    SetStockQuantity(QStringLiteral("A1"), W2, 5);
    // SetOpeningStock overwrites the quantity but, on a row without limits, still writes no state.
    SetOpeningStock(a1, W2, 7);
    // B1 has no row, so this movement creates one without limits.
    MoveStock(line(QStringLiteral("B1"), 3), W, 3);
    EXPECT_TRUE(stockRow(QStringLiteral("A1"), W2)[QStringLiteral("kczt")].isNull());
    EXPECT_TRUE(stockRow(QStringLiteral("B1"), W)[QStringLiteral("kczt")].isNull());
}

// Quantities typed with decimals add up in binary with a remainder: the
// table holds them as a shop counts them, so stock that is gone is 0, shows
// as 0 and drops out of every kcsl>0 filter.
TEST_F(StockTest, StoredQuantitiesCarryNoBinaryNoise)
{
    // Each movement stores the summed quantity rounded. So 0.1 + 0.2 - 0.3, which leaves about
    // 5.6e-17 in doubles, stores exactly 0. The first move of each case creates the row.
    struct Case {
        const char* what;
        std::vector<double> moves;  // the first one creates the row
        double kcsl;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"0.1 and 0.2 in, 0.3 out", {0.1, 0.2, -0.3}, 0, "0"},
        {"0.3 in, 0.1 and 0.2 out", {0.3, -0.1, -0.2}, 0, "0"},
        {"below zero and back", {-0.1, -0.2, 0.3}, 0, "0"},
        {"1.1 and 2.2 in", {1.1, 2.2}, 3.3, "3.3"},
        {"0.7 and 0.1 in", {0.7, 0.1}, 0.8, "0.8"},
        {"whole pieces", {12, -5}, 7, "7"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString spbh = QStringLiteral("N%1").arg(++n);
        for (double m : c.moves)
            MoveStock(line(spbh, m), W, m);
        // kcsl compares the double exactly, so 1.1 + 2.2, which is 3.3000000000000003 as a double,
        // must be stored as the literal 3.3.
        EXPECT_EQ(kcsl(spbh, W), c.kcsl);
        EXPECT_EQ(StockOf(spbh, W), c.kcsl);
        // The same check in SQL: no row of the code differs from the expected value bound as a
        // parameter.
        EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("spbh= :b and kcsl<> :k"),
                           {{QStringLiteral("b"), spbh}, {QStringLiteral("k"), c.kcsl}}), 0);
        // The stored value also reads back as the plain text a shop would type.
        EXPECT_EQ(rows(QStringLiteral("select kcsl from dd_kcb where spbh= :b"), {{QStringLiteral("b"), spbh}}),
                  QStringList{QString::fromLatin1(c.shown)});
    }
    // Across all rows, no tiny positive remainder survives to pass kcsl>0, and nothing fell below
    // zero.
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("kcsl>0 and kcsl<0.001")), 0);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("kcsl<0")), 0);

    // A save's movements summed per row before the row is created, and the
    // quantities set outright, are stored the same way.
    CreateStockRow(line(QStringLiteral("S1"), 0), W, 0.1 + 0.2);
    // CreateStockRow stores 0.1 + 0.2 as 0.3.
    EXPECT_EQ(kcsl(QStringLiteral("S1"), W), 0.3);
    // SetOpeningStock sets both kcsl and qcsl, each stored rounded.
    SetOpeningStock(line(QStringLiteral("S2"), 0), W, 0.1 + 0.2);
    EXPECT_EQ(kcsl(QStringLiteral("S2"), W), 0.3);
    EXPECT_EQ(stockRow(QStringLiteral("S2"), W)[QStringLiteral("qcsl")].toDouble(), 0.3);
    // The outright setters round too: 0.7 + 0.1 is 0.7999999999999999 as a double and is stored as
    // 0.8.
    SetStockQuantity(QStringLiteral("S2"), W, 0.7 + 0.1);
    SetOpeningQuantity(QStringLiteral("S2"), W, 0.7 + 0.1);
    EXPECT_EQ(kcsl(QStringLiteral("S2"), W), 0.8);
    EXPECT_EQ(stockRow(QStringLiteral("S2"), W)[QStringLiteral("qcsl")].toDouble(), 0.8);
}

// StockState compares quantities as they would be stored. So 0.1 + 0.2 against an upper limit of
// 0.3 is at the limit, not above it, while a difference in the sixth decimal, 0.300001 against
// 0.3, still counts.
TEST_F(StockTest, LimitsAreComparedOnTheStoredQuantities)
{
    struct Case {
        double kcsl, sx, xx;
        const char* state;
    };
    const std::vector<Case> cases = {
        {0.1 + 0.2, 0.3, 0, "正常"},        // at the upper limit
        {0.3, 0.1 + 0.2, 0, "正常"},
        {0.1 + 0.2, 1, 0.3, "不足"},        // at the lower limit
        {0.300001, 0.3, 0, "过量"},         // a difference a shop can type still counts
        {0.3, 1, 0.299999, "正常"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kcsl << " in " << c.xx << ".." << c.sx);
        EXPECT_EQ(StockState(c.kcsl, c.sx, c.xx), QString::fromUtf8(c.state));
    }

    // A stock reached by movements against a limit typed as it stands.
    MoveStock(line(QStringLiteral("A1"), 0.1), W, 0.1);
    MoveStock(line(QStringLiteral("A1"), 0.2), W, 0.2);
    const qint64 iid = stockRow(QStringLiteral("A1"), W)[QStringLiteral("iid")].toLongLong();
    // Two movements stored 0.3. StockOf passes that stored value to SetStockLimits with an upper
    // limit of 0.3, so the row shows 正常.
    SetStockLimits(iid, 0.3, 0, StockOf(QStringLiteral("A1"), W));
    EXPECT_EQ(stockRow(QStringLiteral("A1"), W)[QStringLiteral("kczt")].toString(), QStringLiteral("正常"));
}

// A row that an older program left holding no number (inf from a quantity
// typed as "inf", NULL after inf was taken back out) counts as no stock and
// takes the next movement from 0; a movement that is no number is refused
// before anything changes.
TEST_F(StockTest, ARowWithoutANumberDoesNotSpoilLaterMovements)
{
    struct Case {
        const char* what;
        const char* stored;  // SQL literal
    };
    // Each stored value is written as a SQL literal; 9e999 is too large for a double, and SQLite
    // reads it as infinity.
    const Case cases[] = {{"infinite", "9e999"}, {"minus infinite", "-9e999"}, {"NULL", "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec(QStringLiteral("delete from dd_kcb"));
        sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('A1',:w,'可乐',%1)").arg(QLatin1String(c.stored)),
                {{QStringLiteral("w"), W}});
        // Infinity and NULL alike read as no stock.
        EXPECT_EQ(StockOf(QStringLiteral("A1"), W), 0);
        // The movement starts from 0: 0 + 5 = 5, then less 2 leaves 3.
        MoveStock(line(QStringLiteral("A1"), 5), W, 5);
        EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 5);
        ChangeStock(QStringLiteral("A1"), W, -2);
        EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 3);
    }

    // Movements and quantities that are no number each throw LedgerError, whether the row exists
    // or would be created.
    const double notNumbers[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
    for (double n : notNumbers) {
        SCOPED_TRACE(n);
        {
            // The unit is left without commit; the checks after it show A1 still at 3 and no NEW
            // row.
            Transaction tx(dbhouse->adoconn);
            EXPECT_THROW(MoveStock(line(QStringLiteral("A1"), n), W, n), LedgerError);
            EXPECT_THROW(MoveStock(line(QStringLiteral("NEW"), n), W, n), LedgerError);
            EXPECT_THROW(SetStockQuantity(QStringLiteral("A1"), W, n), LedgerError);
            EXPECT_THROW(SetOpeningStock(line(QStringLiteral("NEW"), 0), W, n), LedgerError);
        }
        EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 3);
        EXPECT_EQ(stockRows(QStringLiteral("NEW"), W), 0);
    }
}

// A stock of 1,000,000,000 or more, either way, is refused in the line
// editors' words, naming the goods, whichever way it would be reached, and
// nothing changes; up to the limit it is stored, to its sixth decimal.
TEST_F(StockTest, AStockTheBooksCannotHoldIsRefused)
{
    // Just under the limit of 1,000,000,000, to the sixth decimal.
    constexpr double largest = 999999999.999999;
    // A1 at 6 and A2 at -6, so one more near-limit movement pushes each past the limit, one in
    // each direction.
    addStock(QStringLiteral("A1"), W, 6);
    addStock(QStringLiteral("A2"), W, -6);
    struct Case {
        const char* what;
        std::function<void()> move;
        const char* refusal;
    };
    // Worked: 6 + 999999999.999999 is 1000000005.999999, shown in the message as 1000000006. A new
    // row or a set quantity of exactly 1e9 or -1e9 is already refused, since the limit lies
    // strictly below.
    const Case cases[] = {
        {"a movement into stock", [] { MoveStock(line(QStringLiteral("A1"), largest), W, largest); },
         "商品「A1」的库存数量“1000000006”超出了账上能记的最大数量（须小于10亿）"},
        {"a movement out of stock", [] { ChangeStock(QStringLiteral("A2"), W, -largest); },
         "商品「A2」的库存数量“-1000000006”超出了账上能记的最大数量（须小于10亿）"},
        {"a new row", [] { MoveStock(line(QStringLiteral("NEW"), 1e9), W, 1e9); },
         "商品「NEW」的库存数量“1000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"a counted quantity", [] { SetStockQuantity(QStringLiteral("A1"), W, -1e9); },
         "商品「A1」的库存数量“-1000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"an opening stock", [] { SetOpeningStock(line(QStringLiteral("NEW"), 0), W, 2e9); },
         "商品「NEW」的库存数量“2000000000”超出了账上能记的最大数量（须小于10亿）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString failure;
        {
            // Committed only when no refusal is thrown; a refusal leaves the unit uncommitted.
            Transaction tx(dbhouse->adoconn);
            try {
                c.move();
                tx.commit();
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        }
        // An empty failure would mean the change went through; every case here must be refused
        // with its own message.
        EXPECT_EQ(failure, QString::fromUtf8(c.refusal));
        EXPECT_EQ(kcsl(QStringLiteral("A1"), W), 6);
        EXPECT_EQ(kcsl(QStringLiteral("A2"), W), -6);
        EXPECT_EQ(stockRows(QStringLiteral("NEW"), W), 0);
    }
    // Brings A1 from 6 to exactly the largest quantity, which is stored without loss.
    MoveStock(line(QStringLiteral("A1"), largest - 6), W, largest - 6);
    EXPECT_EQ(kcsl(QStringLiteral("A1"), W), largest);
}

// SetOpeningStock returns true when it created the row and false when it overwrote one.
TEST_F(StockTest, OpeningStockAndQuantitiesSetOutright)
{
    StockLine goods = line(QStringLiteral("A1"), 0);
    goods.spmc = QStringLiteral("矿泉水");
    goods.xhgg = QStringLiteral("550ml");
    goods.dw = QStringLiteral("瓶");
    goods.scrq = QDate(2024, 1, 1);  // the opening entry takes no batch data
    goods.ph = QStringLiteral("P1");

    // Missing row: created with both quantities.
    EXPECT_TRUE(SetOpeningStock(goods, W, 20));
    // Created with stock and opening quantity both at 20, the name and its pinyin, and no dates,
    // although the line has a production date.
    QVariantMap r = stockRow(QStringLiteral("A1"), W);
    EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), 20);
    EXPECT_EQ(r[QStringLiteral("qcsl")].toDouble(), 20);
    EXPECT_EQ(r[QStringLiteral("spmc")].toString(), QStringLiteral("矿泉水"));
    EXPECT_EQ(r[QStringLiteral("sppyzjh")].toString(), PinyinInitials(QStringLiteral("矿泉水")));
    EXPECT_TRUE(r[QStringLiteral("scrq")].isNull());
    EXPECT_TRUE(r[QStringLiteral("yxrq")].isNull());
    // The batch number, approval number and origin are stored as empty text, not NULL, although
    // the line carries P1.
    for (const char* text : {"ph", "pzwh", "cd"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(r[QString::fromLatin1(text)].isNull());
        EXPECT_EQ(r[QString::fromLatin1(text)].toString(), QString());
    }

    // Existing row at 37 after movements: both overwritten, nothing else.
    ChangeStock(QStringLiteral("A1"), W, 17);
    // The batch number is changed directly, to show that the overwrite below keeps it.
    sqlExec(QStringLiteral("update dd_kcb set ph='P7'"));
    // The row at 37 (20 + 17) is set to 50 in both quantities; the call returns false because the
    // row existed.
    EXPECT_FALSE(SetOpeningStock(goods, W, 50));
    r = stockRow(QStringLiteral("A1"), W);
    EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), 50);
    EXPECT_EQ(r[QStringLiteral("qcsl")].toDouble(), 50);
    EXPECT_EQ(r[QStringLiteral("ph")].toString(), QStringLiteral("P7"));
    EXPECT_EQ(stockRows(QStringLiteral("A1"), W), 1);

    // The opening change leaves kcsl, the quantity change leaves qcsl.
    SetOpeningQuantity(QStringLiteral("A1"), W, -5);
    // Each setter writes one column only: qcsl stays -5 after the stock is set to 8.
    SetStockQuantity(QStringLiteral("A1"), W, 8);
    r = stockRow(QStringLiteral("A1"), W);
    EXPECT_EQ(r[QStringLiteral("qcsl")].toDouble(), -5);
    EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), 8);

    // Neither creates a missing row.
    SetOpeningQuantity(QStringLiteral("A1"), W2, 1);
    SetStockQuantity(QStringLiteral("A1"), W2, 1);
    // There is still no row for A1 in W2 after either setter.
    EXPECT_EQ(stockRows(QStringLiteral("A1"), W2), 0);

    // The count creates with the counted quantity, or sets it.
    StockLine counted = line(QStringLiteral("C1"), 0);
    // EnsureStockRow returns true when it creates the row at the quantity given, 9.
    EXPECT_TRUE(EnsureStockRow(counted, W, 9));
    // On the existing row it returns false, and the quantity stays 9, not 4.
    EXPECT_FALSE(EnsureStockRow(counted, W, 4));
    EXPECT_EQ(kcsl(QStringLiteral("C1"), W), 9);
}

// DeleteStockRow removes the row by id. The next movement creates a new row from the line, so the
// opening quantity, the limits and the old batch number do not return.
TEST_F(StockTest, ADeletedRowComesBackFreshWithTheNextMovement)
{
    addStock(QStringLiteral("A1"), W, 30);
    // An opening quantity of 30, limits of 100 and 5, and batch OLD, all to be forgotten.
    sqlExec(QStringLiteral("update dd_kcb set qcsl=30, sx=100, xx=5, ph='OLD'"));
    DeleteStockRow(stockRow(QStringLiteral("A1"), W)[QStringLiteral("iid")].toLongLong());
    EXPECT_EQ(stockRows(QStringLiteral("A1"), W), 0);

    StockLine fresh = line(QStringLiteral("A1"), 4);
    fresh.ph = QStringLiteral("NEW");
    MoveStock(fresh, W, 4);
    const QVariantMap r = stockRow(QStringLiteral("A1"), W);
    EXPECT_EQ(r[QStringLiteral("kcsl")].toDouble(), 4);
    // The new row's qcsl, sx and xx are the database defaults of 0.
    EXPECT_EQ(r[QStringLiteral("qcsl")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("sx")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("xx")].toDouble(), 0);
    EXPECT_EQ(r[QStringLiteral("ph")].toString(), QStringLiteral("NEW"));
}

// A goods item that is deleted takes its empty stock rows along; stock
// that is held stays, and other goods are not touched.
TEST_F(StockTest, DeletingAGoodsItemsEmptyStockRows)
{
    // Each case gives A1 the same stored quantity in both warehouses. DeleteEmptyStockRows removes
    // the code's rows holding 0 or NULL and returns how many it removed.
    struct Case {
        const char* what;
        QVariant kcsl;  // the row's stored quantity
        bool deleted;
    };
    // Only exactly 0 and NULL count as empty; a millionth or a negative stock is kept.
    const std::vector<Case> cases = {
        {"zero", 0.0, true},
        {"NULL", QVariant(), true},
        {"some stock", 3.0, false},
        {"owed stock", -2.0, false},
        {"a millionth", 0.000001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec(QStringLiteral("delete from dd_kcb"));
        for (const QString& ckmc : {W, W2})
            sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,kcsl) values('A1',:c,:n)"),
                    {{QStringLiteral("c"), ckmc}, {QStringLiteral("n"), c.kcsl}});
        // a1x begins with A1's letters in another case, and B1 is another code; both hold 0 and
        // must survive.
        addStock(QStringLiteral("a1x"), W, 0);  // another goods item
        addStock(QStringLiteral("B1"), W, 0);
        // Both warehouses' rows go together: 2 are removed, or 0 when stock is held.
        EXPECT_EQ(DeleteEmptyStockRows(QStringLiteral("A1")), c.deleted ? 2 : 0);
        EXPECT_EQ(stockRows(QStringLiteral("A1"), W) + stockRows(QStringLiteral("A1"), W2), c.deleted ? 0 : 2);
        EXPECT_EQ(stockRows(QStringLiteral("B1"), W), 1);
        EXPECT_EQ(stockRows(QStringLiteral("a1x"), W), 1);
    }
    // Codes compare without case, as everywhere.
    addStock(QStringLiteral("C1"), W, 0);
    // c1 matches the row stored as C1.
    EXPECT_EQ(DeleteEmptyStockRows(QStringLiteral("c1")), 1);
    // An unknown code removes nothing and returns 0.
    EXPECT_EQ(DeleteEmptyStockRows(QStringLiteral("NONE")), 0);
}

// Two registration rules over dd_jyphb. RegisterFirstBatch writes a batch only while the code has
// none, dated or not. RegisterBatch writes each new pair of code and batch number, but only when
// both dates are set.
TEST_F(StockTest, TheBatchRegister)
{
    const QDate made(2024, 3, 1), expires(2025, 3, 1);
    // A one-piece line of the given code and batch number with spec 规格, dated 2024-03-01 to
    // 2025-03-01 when dated.
    auto batch = [&](const char* spbh, const char* ph, bool dated) {
        StockLine l = line(QString::fromLatin1(spbh), 1);
        l.ph = QString::fromLatin1(ph);
        l.xhgg = QStringLiteral("规格");
        if (dated) {
            l.scrq = made;
            l.yxrq = expires;
        }
        return l;
    };
    // The count of register rows of one code.
    auto rows = [&](const char* spbh) {
        return sqlCount(QStringLiteral("dd_jyphb"), QStringLiteral("spbh= :s"), {{QStringLiteral("s"), QString::fromLatin1(spbh)}});
    };

    // Stock-in and stock-out: a goods item's first batch only.
    RegisterFirstBatch(batch("A1", "P1", true));
    // A1 already has P1, so P2 is not registered.
    RegisterFirstBatch(batch("A1", "P2", true));
    // U1 is registered although it has no batch number and no dates.
    RegisterFirstBatch(batch("U1", "", false));
    EXPECT_EQ(rows("A1"), 1);
    const QVariantMap a1 = row(QStringLiteral("select * from dd_jyphb where spbh='A1'"));
    EXPECT_EQ(a1[QStringLiteral("ph")].toString(), QStringLiteral("P1"));
    // The name is the one line() gives the line.
    EXPECT_EQ(a1[QStringLiteral("spmc")].toString(), QStringLiteral("商品A1"));
    EXPECT_EQ(a1[QStringLiteral("xhgg")].toString(), QStringLiteral("规格"));
    EXPECT_EQ(a1[QStringLiteral("scrq")].toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(a1[QStringLiteral("yxrq")].toString(), QStringLiteral("2025-03-01"));
    // drq is the day of registering.
    EXPECT_EQ(a1[QStringLiteral("drq")].toString(), QDate::currentDate().toString(Qt::ISODate));
    const QVariantMap u1 = row(QStringLiteral("select * from dd_jyphb where spbh='U1'"));
    EXPECT_TRUE(u1[QStringLiteral("scrq")].isNull());
    EXPECT_TRUE(u1[QStringLiteral("yxrq")].isNull());

    // Purchase: every new combination, only with both dates.
    struct Case {
        const char* what;
        StockLine line;
        int rowsAfter;
    };
    // A production date but no expiry date.
    StockLine halfDated = batch("B1", "P9", true);
    halfDated.yxrq = QDate();
    // An empty batch number is a combination like any other and is registered once. A half-dated
    // or undated line registers nothing.
    const std::vector<Case> cases = {
        {"a new combination", batch("B1", "P1", true), 1},
        {"the same again", batch("B1", "P1", true), 1},
        {"another batch number", batch("B1", "P2", true), 2},
        {"an empty batch number", batch("B1", "", true), 3},
        {"the empty batch number again", batch("B1", "", true), 3},
        {"no expiry date", halfDated, 3},
        {"no dates", batch("B1", "P5", false), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterBatch(c.line);
        EXPECT_EQ(rows("B1"), c.rowsAfter);
    }
    // What the first-batch rule registered counts as known.
    RegisterBatch(batch("A1", "P1", true));
    // A1's P1 from the first-batch rule is already known, so only P2 adds a row.
    EXPECT_EQ(rows("A1"), 1);
    RegisterBatch(batch("A1", "P2", true));
    EXPECT_EQ(rows("A1"), 2);

    // DeleteBatch removes the register row by id, here A1's P1.
    DeleteBatch(a1[QStringLiteral("iid")].toLongLong());
    EXPECT_EQ(rows("A1"), 1);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_jyphb"), QStringLiteral("spbh='A1' and ph='P1'")), 0);
}

// The expiry reminder and the expiring-stock query list the rows that hold
// stock and expire by the day asked, of one warehouse or of all; a row
// without an expiry date never expires.
TEST_F(StockTest, ExpiringStockIsWhatHoldsStockAndExpiresByTheDay)
{
    // Six stock rows against the day 2026-12-10. E1 has stock and expires before it; E2 expires
    // after it; E3 holds none; E4 has empty text and E5 NULL for its date; E6 is in the other
    // warehouse.
    const struct {
        const char* spbh;
        const char* ckmc;
        double kcsl;
        const char* yxrq;  // nullptr: none stored
    } rows[] = {
        {"E1", "总仓", 5, "2026-12-01"}, {"E2", "总仓", 5, "2026-12-20"}, {"E3", "总仓", 0, "2026-12-01"},
        {"E4", "总仓", 5, ""},           {"E5", "总仓", 5, nullptr},      {"E6", "分库", 5, "2026-12-01"},
    };
    for (const auto& r : rows)
        sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,kcsl,yxrq) values(:spbh,:ckmc,:kcsl,:yxrq)"),
                {{QStringLiteral("spbh"), QString::fromUtf8(r.spbh)},
                 {QStringLiteral("ckmc"), QString::fromUtf8(r.ckmc)},
                 {QStringLiteral("kcsl"), r.kcsl},
                 {QStringLiteral("yxrq"), r.yxrq ? QVariant(QString::fromUtf8(r.yxrq)) : QVariant()}});
    // Opens the expiring-stock query for 2026-12-10 on one warehouse, or on all when none is
    // given. It returns the listed codes sorted, so row order does not matter.
    const auto listed = [](const std::optional<QString>& ckmc) {
        Query q(QStringLiteral("q"), &dbhouse->adoconn);
        OpenExpiringStock(q, QDate(2026, 12, 10), ckmc);
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.field(QStringLiteral("spbh")).asString();
        codes.sort();
        return codes;
    };
    // Only E1 is listed in 总仓; with no warehouse given, E6 joins it.
    EXPECT_EQ(listed(QStringLiteral("总仓")), QStringList{QStringLiteral("E1")});
    EXPECT_EQ(listed(std::nullopt), (QStringList{QStringLiteral("E1"), QStringLiteral("E6")}));
}
