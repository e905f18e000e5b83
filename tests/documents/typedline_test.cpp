// A line in the line editors and not yet added, typed or picked, is never
// lost to the next goods item: looking up or picking another asks first,
// and only the clerk's 否 drops it.
#include "entrycases.h"
#include "platform/ui/msg.h"

#include <QApplication>

namespace {

class TypedLineKept : public EntryWindowsTest {
protected:
    // The quantities of the window's scratch lines in their order.
    QStringList quantities(const EntryCase& c)
    {
        return column(QStringLiteral("select %1 from %2 order by iid").arg(c.quantityColumn, w->shape().kind->scratch));
    }
};

} // namespace

// In every entry window SP001 is picked (数量 1) and 5 typed over its
// quantity, with a price of 6.525 where the window has prices; the line is
// not added. Looking up the next goods item asks about that line: 是 adds
// it and the pick goes on, 否 drops it and the pick goes on, 取消 leaves the
// line as it was and picks nothing. A picked line nothing was typed into is
// a line as well: the next pick asks about it the same way.
TEST_F(TypedLineKept, AnotherGoodsItemAddsTheTypedLineOrAsksFirst)
{
    Global->s_kc = QStringLiteral("否");
    const struct {
        const char* what;
        bool typed;
        int answer;         // to the question, when it is asked
        QStringList lines;  // the scratch lines' quantities afterwards
        bool picked;        // the next goods item was picked
    } cases[] = {
        {"是", true, Msg::Yes, {QStringLiteral("5")}, true},
        {"否", true, Msg::No, {}, true},
        {"取消", true, Msg::Cancel, {}, false},
        {"picked, nothing typed: 是", false, Msg::Yes, {QStringLiteral("1")}, true},
        {"picked, nothing typed: 否", false, Msg::No, {}, true},
    };
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& k : cases) {
            SCOPED_TRACE(k.what);
            open(c);
            pickGoods();
            ASSERT_EQ(w->Edit12->text(), QStringLiteral("1"));
            if (k.typed) {
                typeText(w->Edit12, QStringLiteral("5"));
                if (c.quantityColumn == QLatin1String("sl"))
                    typeText(w->Edit13, QStringLiteral("6.525"));
            }
            msgs.clear();
            msgs.answer(k.answer);
            pickGoods();
            EXPECT_EQ(msgs.texts().value(0),
                      QStringLiteral("输入的这一行（商品“SP001 可口可乐”，%1%2）还没有添加到明细中。\n"
                                     "要先添加这一行吗？点“否”放弃这一行，点“取消”回到这一行。")
                          .arg(w->shape().quantityLabel, k.typed ? QStringLiteral("5") : QStringLiteral("1")));
            EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();
            EXPECT_EQ(quantities(c), k.lines) << msgs.texts().join(QLatin1Char('|')).toStdString();
            // The line editors hold the goods picked, or the line as it was typed.
            EXPECT_EQ(w->Edit6->text(), QStringLiteral("SP001"));
            EXPECT_EQ(w->Edit12->text(), k.picked ? QStringLiteral("1") : QStringLiteral("5"));
            if (k.typed && !k.lines.isEmpty() && c.quantityColumn == QLatin1String("sl")) {
                EXPECT_EQ(sqlValue(QStringLiteral("select je from %1").arg(w->shape().kind->scratch)).toDouble(), 32.62);
            }
            EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
            w.reset();
        }
    }
}
