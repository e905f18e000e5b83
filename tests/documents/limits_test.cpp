// No line of a document being entered holds a figure the books cannot
// take: a cell of the lines grid typed over with a quantity or price whose
// amount would be 1,000,000,000,000 or more is refused as the line editors
// refuse that amount, and the line keeps its figures.
#include "entrycases.h"
#include "support/entrydriver.h"

namespace {

class GridBeyondLimit : public EntryWindowsTest {
protected:
    QString line()
    {
        return sqlValue(QStringLiteral("select sl||'/'||dj||'/'||je from %1").arg(w->shape().kind->scratch)).toString();
    }
};

} // namespace

TEST_F(GridBeyondLimit, ACellWhoseAmountWouldBeBeyondTheLimitIsRefused)
{
    Global->s_kc = QStringLiteral("否");
    struct Cell {
        const char* field;
        const char* text;
        const char* refusal;  // empty: taken
    };
    const Cell cells[] = {
        {"sl", "999999999999.99", "数量“999999999999.99”超出了账上能记的最大数量（须小于10亿）"},
        {"sl", "1e9", "数量“1000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"dj", "999999999999.99", "金额“1999999999999.98”超出了账上能记的最大数字（须小于1万亿）"},
        {"sl", "399999999.999999", ""},  // a quantity just below its bound, kept whole
    };
    for (const EntryCase& c : entryCases()) {
        if (!c.editsGrid)
            continue;
        SCOPED_TRACE(c.name);
        open(c);
        typeText(w->Edit6, QStringLiteral("SP001"));
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        typeText(w->Edit12, QStringLiteral("2"));
        typeText(w->Edit13, QStringLiteral("2.5"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(line(), "2.0/2.5/5.0");
        const QStringList before = books();
        for (const Cell& cell : cells) {
            SCOPED_TRACE(testing::Message() << cell.field << " " << cell.text);
            msgs.clear();
            editGridCell(w->DBGrid1, 0, cell.field, QString::fromUtf8(cell.text));
            if (*cell.refusal) {
                EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(cell.refusal)});
                EXPECT_EQ(line(), "2.0/2.5/5.0");
            } else {
                EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
                EXPECT_EQ(sqlValue(QStringLiteral("select sl from %1").arg(w->shape().kind->scratch)).toDouble(), 399999999.999999);
                EXPECT_LT(sqlValue(QStringLiteral("select je from %1").arg(w->shape().kind->scratch)).toDouble(), 1e12);
            }
            EXPECT_EQ(books(), before);
        }
        w.reset();
    }
}
