#include "documentcore/docfixture.h"
#include "documentcore/scratchlines.h"
#include "platform/db/dberror.h"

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
