#include "documentcore/docfixture.h"
#include "documentcore/documentsave.h"
#include "core/dbwrites.h"

#include <QDate>

namespace {

class CopyScratchLinesTest : public DocFixture {
protected:
    // A scratch line with a value in every line column of the kind: numbers
    // 2.5 (a shelf life of 12), dates, whole boxes, text naming its column.
    QVariantMap typedLine(const DocumentKind& k)
    {
        QVariantMap line;
        for (const QString& c : k.lineColumns) {
            if (CopyValueExpression(c).startsWith(QLatin1String("ifnull(") + c))
                line.insert(c, 2.5);
            else if (c == QLatin1String("qx"))
                line.insert(c, QStringLiteral("12"));
            else if (c == QLatin1String("sfzx"))
                line.insert(c, true);
            else if (c == QLatin1String("scrq") || c == QLatin1String("yxrq") || c == QLatin1String("drq"))
                line.insert(c, QDate(2025, 12, 1));
            else
                line.insert(c, QStringLiteral("v") + c);
        }
        return line;
    }

    QVariantMap stored(const DocumentKind& k, const QString& table)
    {
        return rowText(QStringLiteral("select %1 from %2").arg(k.columnList(), table));
    }
};

const DocKind kCopied[] = {DocKind::StockIn,  DocKind::StockInReturn, DocKind::StockOut, DocKind::StockOutReturn,
                           DocKind::Purchase, DocKind::Transfer,      DocKind::WriteOff};

} // namespace

// A save copies every line column its kind names from the scratch line to
// the stored one as it stands, but the header's date, which every line
// takes, and the unit of a whole-box line where the kind counts whole boxes
// (箱; the line's goods keep none on file); a column the save binds takes
// its value on every line.
TEST_F(CopyScratchLinesTest, EveryLineColumnOfTheKindIsStored)
{
    const QDate drq(2026, 3, 5);
    for (DocKind id : kCopied) {
        const DocumentKind& k = KindOf(id);
        SCOPED_TRACE(k.lines.toStdString());
        dbwrites->qin.insertRow(k.scratch, typedLine(k));
        const QVariantMap typed = stored(k, k.scratch);
        CopyScratchLines(k, drq, {{k.key, QStringLiteral("NO1")}});
        const QVariantMap kept = stored(k, k.lines);
        ASSERT_FALSE(kept.isEmpty());
        for (const QString& c : k.lineColumns) {
            SCOPED_TRACE(c.toStdString());
            if (c == QLatin1String("drq"))
                EXPECT_EQ(QDate::fromString(kept[c].toString().left(10), Qt::ISODate), drq);
            else if (c == k.key)
                EXPECT_EQ(kept[c].toString(), "NO1");
            else if (c == QLatin1String("dw") && k.wholeBoxes)
                EXPECT_EQ(kept[c].toString(), QStringLiteral("箱"));
            else
                EXPECT_EQ(kept[c], typed[c]);
        }
    }
}

// Numbers a clerk left empty are stored as 0, the shelf life as a whole
// number; empty text and dates stay empty; a bound column the kind's lines
// do not share is written too.
TEST_F(CopyScratchLinesTest, EmptyNumbersCountNothing)
{
    const DocumentKind& k = StockInKind();
    sqlExec("insert into dd_rkmxbls(spbh,qx) values('S01',null),('S02','7.9')");
    CopyScratchLines(k, QDate(2026, 3, 5), {{QStringLiteral("skfs"), QStringLiteral("现金")}});
    EXPECT_EQ(rows("select spbh,sl,dj,je,jhdj,slz,se,qx,ifnull(ph,'-'),ifnull(scrq,'-'),skfs from dd_rkmxb order by iid"),
              (QStringList{"S01/0/0/0/0/0/0/0/-/-/现金", "S02/0/0/0/0/0/0/7/-/-/现金"}));
}
