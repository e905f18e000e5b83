#include "stockintest.h"
#include "core/pinyin.h"
#include "core/rounding.h"
#include "masterdata/dcgysmlq.h"
#include "platform/text/datetext.h"
#include "platform/xls/xlsreader.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <cmath>

namespace {

class StockInEntry : public StockInTest {
protected:
    // spbh/sl/dj/je of every scratch line.
    QStringList lines()
    {
        Query q(QStringLiteral("t"), &dbhouse->adoconn);
        q.sql().add(QStringLiteral("select * from dd_rkmxbls order by iid"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringList({q.field("spbh").asString(), q.field("sl").asString(), q.field("dj").asString(), q.field("je").asString()})
                       .join('/');
        return out;
    }
};

} // namespace

TEST_F(StockInEntry, ANewDocumentStartsEmptyWithTodaysNumberAndTheLists)
{
    sqlExec(QStringLiteral("insert into dd_ywyb(xm) values('小李'),('小王')"));
    sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,spbh,sl) values('old','X',1)"));  // left from before
    openNew();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("编辑进货入库单(点保存后，库存自动增加)"));
    EXPECT_EQ(w->size(), QSize(968, 585));
    EXPECT_EQ(w->Edit1->text(), DateText::today());
    EXPECT_EQ(w->Edit2->text(), today(1));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
    EXPECT_EQ(panel(0), QStringLiteral("总数量"));
    EXPECT_EQ(panel(1), "0");
    EXPECT_EQ(panel(2), QStringLiteral("总金额"));
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("总仓"));
    EXPECT_EQ(w->ComboBox5->currentText(), QStringLiteral("现金"));
    EXPECT_EQ(w->ComboBox4->count(), 2);
    EXPECT_EQ(w->ComboBox4->currentText(), QString());
    EXPECT_EQ(w->ComboBox3->count(), 2);
    for (const char* hidden : {"Edit9", "Edit57", "Edit11", "eph", "ini", "ini2", "btnfh", "prt", "comje", "BitBtn10", "BitBtn11"})
        EXPECT_FALSE(w->findChild<QWidget*>(QLatin1String(hidden))->isVisible()) << hidden;
    // A branch that is not a warehouse selects none.
    Global->str_ckmc = QStringLiteral("不存在");
    w->ini->click();
    EXPECT_EQ(w->ComboBox1->currentIndex(), -1);
}

TEST_F(StockInEntry, TypedLinesTakeTheirAmountAsShownAndTheGoodsPrices)
{
    openNew();
    // The amount follows quantity and price while they are typed, in cents
    // as the line will be stored.
    struct Case {
        const char* qty;
        const char* price;
        const char* amount;
    };
    // A half cent goes to the even neighbour by the decimal value: 3 × 0.335
    // is 1.005, 7.5 × 2.57 is 19.275.
    for (const Case& c : {Case{"2", "1.5", "3.00"}, Case{"0", "1.5", "0.00"}, Case{"2", "", "0.00"}, Case{"3", "0.335", "1.00"},
                          Case{"7.5", "2.57", "19.28"}}) {
        typeText(w->Edit12, QString::fromUtf8(c.qty));
        typeText(w->Edit13, QString::fromUtf8(c.price));
        EXPECT_EQ(w->Edit14->text(), QString::fromUtf8(c.amount)) << c.qty << " " << c.price;
    }
    QTest::keyClicks(w->Edit12, "-");  // "7.5-" is no number: the amount stays
    EXPECT_EQ(w->Edit14->text(), "19.28");

    // The checks, in order, before anything is added.
    struct Check {
        const char* field;
        const char* message;
    };
    typeText(w->Edit1, QString());
    for (const Check& c : {Check{"Edit1", "日期不能为空！"}, Check{"Edit21", "供货商编号不能为空！"}, Check{"Edit3", "供货商名称不能为空！"},
                           Check{"Edit6", "商品编号不能为空！"}, Check{"Edit7", "商品名称不能为空！"}}) {
        msgs.clear();
        clickButton(w.get(), "BitBtn1");
        EXPECT_EQ(msgs.texts(), QStringList({QString::fromUtf8(c.message)}));
        typeText(w->findChild<QLineEdit*>(QLatin1String(c.field)),
                 QLatin1String(c.field) == QLatin1String("Edit1") ? DateText::today() : QStringLiteral("可口可乐"));
    }
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);

    msgs.clear();
    typeText(w->Edit6, "SP001");
    typeText(w->Edit12, "4");
    typeText(w->Edit13, "2.5");
    typeText(w->Edit14, "9.99");  // typed over: kept, the price set from it
    typeText(w->Edit15, QStringLiteral("散装"));
    clickButton(w.get(), "BitBtn1");
    EXPECT_TRUE(msgs.shown.empty());
    // A code the goods table lacks is refused, what was typed kept.
    typeText(w->Edit6, "NEW9");
    typeText(w->Edit7, QStringLiteral("新品"));
    clickButton(w.get(), "BitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("商品编号“NEW9”在商品资料中不存在，请选择商品资料！")}));
    EXPECT_EQ(w->Edit6->text(), "NEW9");
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 1);
    // Goods without a tax rate, the quantity left empty: refused, what was
    // typed kept; a typed 0 with the price left empty is a line.
    msgs.clear();
    typeText(w->Edit6, "SP003");
    typeText(w->Edit7, QStringLiteral("矿泉水"));
    clickButton(w.get(), "BitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("数量不能为空！")});
    EXPECT_EQ(w->Edit6->text(), "SP003");
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 1);
    msgs.clear();
    typeText(w->Edit12, "0");
    clickButton(w.get(), "BitBtn1");
    EXPECT_TRUE(msgs.shown.empty());

    const QVariantMap a = row(QStringLiteral("select * from dd_rkmxbls order by iid"));
    EXPECT_EQ(a["spmc"].toString(), QStringLiteral("可口可乐"));
    EXPECT_EQ(a["sppyzjh"].toString(), PinyinInitials(QStringLiteral("可口可乐")));  // of the name, not the code
    EXPECT_NE(a["sppyzjh"].toString(), QStringLiteral("SP001"));
    EXPECT_EQ(a["je"].toDouble(), 9.99);
    EXPECT_EQ(a["dj"].toDouble(), 2.4975);
    EXPECT_EQ(a["jhdj"].toDouble(), 2.1);
    EXPECT_EQ(a["slz"].toDouble(), 13);
    EXPECT_EQ(a["se"].toDouble(), 1.3);  // 1.2987 in cents
    EXPECT_EQ(a["qx"].toInt(), 1);
    EXPECT_EQ(a["qxdw"].toString(), QStringLiteral("天"));
    EXPECT_EQ(a["bzsm"].toString(), QStringLiteral("散装"));
    EXPECT_EQ(a["ddbh"].toString(), today(1));
    EXPECT_EQ(a["drq"].toString(), DateText::today());
    EXPECT_FALSE(a["scrq"].isValid());
    EXPECT_EQ(lines().last(), QStringLiteral("SP003/0/0/0"));
    EXPECT_EQ(row(QStringLiteral("select jhdj,slz,se from dd_rkmxbls where spbh='SP003'")),
              (QVariantMap{{"jhdj", 1.0}, {"slz", 0.0}, {"se", 0.0}}));
    // The editors are cleared, the unit kept, the totals shown.
    EXPECT_EQ(w->Edit6->text(), QString());
    EXPECT_EQ(panel(1), "4");
    EXPECT_EQ(panel(3), "9.99");

    // A quantity that is no number says so and adds nothing.
    msgs.clear();
    typeText(w->Edit6, "SP002");
    typeText(w->Edit7, QStringLiteral("雪碧"));
    typeText(w->Edit12, "1-2");
    clickButton(w.get(), "BitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("数量“1-2”不是有效的数字")}));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 2);
    EXPECT_EQ(w->Edit6->text(), "SP002");  // nothing lost
}

TEST_F(StockInEntry, GridEditsRecomputeTheAmountAndTheTotals)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "2", "1.5");
    typeLine("SP002", QStringLiteral("雪碧"), "1", "0.335");
    editCell(0, "sl", "3");
    editCell(1, "je", "10");  // a typed amount sets the price
    EXPECT_EQ(lines(), QStringList({"SP001/3/1.5/4.5", "SP002/1/10/10"}));
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, w->DBGrid1->columnByField("spbh")));
    EXPECT_EQ(panel(1), "4");
    EXPECT_EQ(panel(3), "14.50");
    // Read-only columns stay as they are.
    EXPECT_FALSE(w->DBGrid1->model()->flags(w->DBGrid1->model()->index(0, w->DBGrid1->columnByField("spmc"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(w->DBGrid1->model()->flags(w->DBGrid1->model()->index(0, w->DBGrid1->columnByField("bzsm"))) & Qt::ItemIsEditable);
}

// Ctrl+V in the quantity and price pastes the number the clipboard's text
// holds, full-width digits as digits, and the amount follows; a text that
// is no number as a whole pastes nothing.
TEST_F(StockInEntry, CtrlVPastesANumberIntoTheLineEditors)
{
    openNew();
    typeText(w->Edit12, QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("１２"));
    QTest::keyClick(w->Edit12, Qt::Key_V, Qt::ControlModifier);
    w->Edit13->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("2.5"));
    QTest::keyClick(w->Edit13, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Edit12->text(), "12");
    EXPECT_EQ(w->Edit13->text(), "2.5");
    EXPECT_EQ(w->Edit14->text(), "30.00");
    QGuiApplication::clipboard()->setText(QStringLiteral("单价 3 元"));
    QTest::keyClick(w->Edit13, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Edit13->text(), "2.5");
    EXPECT_EQ(w->Edit14->text(), "30.00");
}

// Text that is no number (abc, inf, nan) is refused as such, and a number
// beyond what the books keep (1e300, a magnitude of 1e12 or more) as too
// large: typed into 数量, 单价 or 金额, and in a grid edit.
namespace {
struct RangeCase {
    const char* text;
    bool taken;
    bool beyond = false;     // refused as beyond the largest figure
    const char* shown = "";  // how a refusal shows it, when not as typed
};
const RangeCase kRangeCases[] = {
    {"inf", false},  {"-inf", false}, {"nan", false},  {"1e300", false, true},  {"1e12", false, true, "1000000000000"},
    {"-1e12", false, true, "-1000000000000"}, {"abc", false}, {"12.5", true},  {"999999999999.99", true}, {"-3", true},
    {"1000000000000", false, true}, {"-1000000000000", false, true}, {"999999999.999999", true},
    {"-999999999.999999", true},
};
// A quantity is held below 1,000,000,000: those taken as prices and
// amounts above it are refused as quantities.
bool beyondQuantity(const QString& what, const RangeCase& c)
{
    return what == QStringLiteral("数量") && c.taken && std::fabs(QString::fromUtf8(c.text).toDouble()) >= 1e9;
}
bool taken(const QString& what, const RangeCase& c) { return c.taken && !beyondQuantity(what, c); }
QString refusal(const QString& what, const RangeCase& c)
{
    const QString shown = QString::fromUtf8(*c.shown ? c.shown : c.text);
    if (what == QStringLiteral("数量") && (c.beyond || beyondQuantity(what, c)))
        return QStringLiteral("%1“%2”超出了账上能记的最大数量（须小于10亿）").arg(what, shown);
    return c.beyond ? QStringLiteral("%1“%2”超出了账上能记的最大数字（须小于1万亿）").arg(what, shown)
                    : QStringLiteral("%1“%2”不是有效的数字").arg(what, QString::fromUtf8(c.text));
}
} // namespace

TEST_F(StockInEntry, TypedNumbersOutOfRangeAreNoNumbers)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    const std::pair<QLineEdit*, const char*> fields[] = {{w->Edit12, "数量"}, {w->Edit13, "单价"}, {w->Edit14, "金额"}};
    for (const RangeCase& c : kRangeCases) {
        for (const auto& [field, name] : fields) {
            SCOPED_TRACE(testing::Message() << name << " " << c.text);
            typeText(w->Edit6, "SP001");
            typeText(w->Edit7, QStringLiteral("可口可乐"));
            typeText(w->Edit12, "1");
            typeText(w->Edit13, "0.5");
            ASSERT_EQ(w->Edit14->text(), "0.50");
            // Words and exponents have letters, which no key types into
            // the field: they come in pasted; digits are typed.
            const QString text = QString::fromUtf8(c.text);
            if (text.contains(QRegularExpression(QStringLiteral("[^-.0-9]"))))
                pasteText(field, text);
            else
                typeText(field, text);
            if (field != w->Edit14) {
                // The amount follows the typing only while it reads as a
                // number, in cents.
                bool number = false;
                const double shown = w->Edit14->text().toDouble(&number);
                EXPECT_TRUE(number && std::fabs(shown) < 1e12) << w->Edit14->text().toStdString();
                if (taken(QString::fromUtf8(name), c)) {
                    EXPECT_EQ(shown, RoundDec(QString::fromUtf8(c.text).toDouble() * (field == w->Edit12 ? 0.5 : 1), 2));
                }
            }
            const int before = sqlCount("dd_rkmxbls");
            msgs.clear();
            clickButton(w.get(), "BitBtn1");
            if (taken(QString::fromUtf8(name), c)) {
                EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
                EXPECT_EQ(sqlCount("dd_rkmxbls"), before + 1);
                const QString column = field == w->Edit12 ? "sl" : field == w->Edit13 ? "dj" : "je";
                // An amount typed is kept in cents.
                const double typed = QString::fromUtf8(c.text).toDouble();
                EXPECT_EQ(sqlValue("select " + column + " from dd_rkmxbls order by iid desc limit 1").toDouble(),
                          column == "je" ? RoundDec(typed, 2) : typed);
            } else {
                EXPECT_EQ(msgs.texts(), QStringList{refusal(QString::fromUtf8(name), c)});
                EXPECT_EQ(sqlCount("dd_rkmxbls"), before);
                EXPECT_EQ(w->Edit6->text(), "SP001");  // nothing lost
            }
        }
    }
    EXPECT_EQ(sqlCount("dd_rkmxbls", "abs(sl)>=1e9 or abs(dj)>=1e12 or abs(je)>=1e12 or sl is null or dj is null or je is null"), 0);
}

TEST_F(StockInEntry, GridEditsOutOfRangeAreNoNumbers)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    // A line whose amount stays within the limit with any figure taken.
    typeLine("SP001", QStringLiteral("可口可乐"), "0.5", "1");
    for (const RangeCase& c : kRangeCases) {
        for (const char* field : {"sl", "dj"}) {
            SCOPED_TRACE(testing::Message() << field << " " << c.text);
            const QStringList before = lines();
            msgs.clear();
            editCell(0, field, QString::fromUtf8(c.text));
            if (taken(field == QLatin1String("sl") ? QStringLiteral("数量") : QStringLiteral("单价"), c)) {
                EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
                EXPECT_EQ(sqlValue(QStringLiteral("select %1 from dd_rkmxbls").arg(QLatin1String(field))).toDouble(),
                          QString::fromUtf8(c.text).toDouble());
                editCell(0, field, field == QLatin1String("sl") ? "0.5" : "1");
            } else {
                EXPECT_EQ(msgs.texts(), QStringList{refusal(field == QLatin1String("sl") ? QStringLiteral("数量") : QStringLiteral("单价"), c)});
                EXPECT_EQ(lines(), before);
            }
            processEvents();
        }
    }
    EXPECT_EQ(lines(), QStringList{"SP001/0.5/1/0.5"});
}

TEST_F(StockInEntry, DeletingALineOrAllAsksFirstAndShowsTheNewTotals)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "2", "1.5");
    typeLine("SP002", QStringLiteral("雪碧"), "1", "4");
    typeLine("SP003", QStringLiteral("矿泉水"), "5", "1");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));

    msgs.answer(Msg::No);
    clickButton(w.get(), "BitBtn13");
    EXPECT_EQ(msgs.last(), QStringLiteral("您确定要删除你选择的这条记录吗"));
    EXPECT_EQ(msgs.shown.back().caption, QStringLiteral("询问"));
    EXPECT_EQ(lines().size(), 3);
    // Enter on the real questions answers No: they open on 否.
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(w.get(), "BitBtn13"); }),
              QStringList{QStringLiteral("您确定要删除你选择的这条记录吗")});
    EXPECT_EQ(enterOnEveryBox([&] { w->N4->trigger(); }), QStringList{QStringLiteral("您确定要全部删除吗？")});
    EXPECT_EQ(lines().size(), 3);
    msgs.answer(Msg::Yes);
    clickButton(w.get(), "BitBtn13");
    EXPECT_EQ(lines(), QStringList({"SP001/2/1.5/3", "SP003/5/1/5"}));
    EXPECT_EQ(panel(3), "8.00");

    msgs.answer(Msg::No);
    w->N4->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("您确定要全部删除吗？"));
    EXPECT_EQ(lines().size(), 2);
    msgs.answer(Msg::Yes);
    w->N4->trigger();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(panel(1), "0");
    EXPECT_EQ(panel(3), "0.00");
    // Nothing to delete: no question.
    msgs.clear();
    clickButton(w.get(), "BitBtn13");
    w->N4->trigger();
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(StockInEntry, PreviousAndNextWalkTodaysDocumentsAndAskBeforeDroppingLines)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "1", "2");
    save();
    supplier("G002", QStringLiteral("华润饮料"));
    typeText(w->Edit19, "HT-2");
    typeLine("SP002", QStringLiteral("雪碧"), "2", "3");
    w->ComboBox1->setCurrentText(QStringLiteral("分仓"));
    save();
    sqlExec(QStringLiteral("insert into dd_hkb(zddh,qkdh,hkje) values('CW2',:d,6),('CW1',:d,4)"), {{"d", today(2)}});
    ASSERT_EQ(w->Edit2->text(), today(3));

    // An empty new document walks without a question.
    clickButton(w.get(), "BitBtn16");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(w->Edit2->text(), today(2));
    EXPECT_EQ(w->Edit21->text(), "G002");
    EXPECT_EQ(w->Edit19->text(), "HT-2");
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("分仓"));
    EXPECT_EQ(w->Edit57->text(), "4");  // the first payment by its number
    EXPECT_EQ(lines(), QStringList({"SP002/2/3/6"}));
    EXPECT_EQ(panel(3), "6.00");
    EXPECT_EQ(w->openedNumber(), today(2));

    // A stored document walked away from unchanged: no question.
    clickButton(w.get(), "BitBtn16");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(w->Edit2->text(), today(1));
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("已经是今天第一张了！")}));
    EXPECT_EQ(w->Edit2->text(), today(1));
    EXPECT_EQ(lines(), QStringList({"SP001/1/2/2"}));

    // Changed lines: the question decides.
    msgs.clear();
    typeLine("SP003", QStringLiteral("矿泉水"), "1", "1");
    msgs.answer(Msg::No);
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(msgs.last(), QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？"));
    EXPECT_EQ(w->Edit2->text(), today(1));
    EXPECT_EQ(lines().size(), 2);
    msgs.answer(Msg::Yes);
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(w->Edit2->text(), today(2));
    EXPECT_EQ(lines(), QStringList({"SP002/2/3/6"}));

    // Past the last stored number: a new document with the next number.
    msgs.clear();
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("已经是今天最后一张了！")}));
    EXPECT_EQ(w->Edit2->text(), today(3));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(w->Edit21->text(), QString());
    EXPECT_EQ(w->openedNumber(), QString());
    // Unsaved lines on a new document are asked about too.
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "1", "2");
    msgs.clear();
    msgs.answer(Msg::No);
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？")}));
    EXPECT_EQ(w->Edit2->text(), today(3));
}

TEST_F(StockInEntry, AStoredDocumentOfAnotherDayWalksIntoTodaysNumbers)
{
    sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,khbh,khmc,ckmc,drq) values('RK2001010010005','G001','华联','总仓','2020-01-01')"));
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "1", "2");
    save();
    openStored(QStringLiteral("RK2001010010005"));
    EXPECT_EQ(w->openedNumber(), QStringLiteral("RK2001010010005"));
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), today(4));  // today's stem, the neighbouring sequence
    EXPECT_EQ(w->Edit21->text(), QString());  // no such document: an empty one under the number
    EXPECT_EQ(w->Edit1->text(), QString());
    EXPECT_EQ(w->openedNumber(), QString());
}

TEST_F(StockInEntry, SupplierLookupTakesOneMatchAndOffersSeveral)
{
    struct Case {
        const char* typed;
        const char* code;      // taken
        const char* focus;     // where the focus goes
        bool picker;
    };
    const Case cases[] = {
        {"G001", "G001", "Edit19", false},
        {"HL", "G001", "Edit19", false},        // initials, from their start
        {"ZZ", "ZZ", "Edit3", false},           // no match: typed by hand
        {"G", "G002", "Edit19", true},          // two matches: the picker chooses
    };
    openNew();
    for (const Case& c : cases) {
        w->Edit3->clear();
        typeText(w->Edit21, QLatin1String(c.typed));
        EXPECT_TRUE(w->BitBtn10->isVisible()) << c.typed;
        if (c.picker)
            onDialog([](QDialog* d) {
                EXPECT_EQ(d->objectName(), "Formdcgysmlq");
                EXPECT_EQ(Formdcgysmlq, d);
                auto* grid = d->findChild<DbGrid*>("dbgrid3");
                EXPECT_EQ(grid->model()->rowCount(), 2);  // ordered by name: 华润饮料, 华联供货商
                grid->setCurrentIndex(grid->model()->index(0, 1));
                clickButton(d, "BitBtn1");
            });
        QTest::keyClick(w->Edit21, Qt::Key_Return);
        EXPECT_EQ(w->Edit21->text(), QLatin1String(c.code)) << c.typed;
        processEvents();
        ASSERT_NE(w->focusWidget(), nullptr);
        EXPECT_EQ(w->focusWidget()->objectName(), QLatin1String(c.focus)) << c.typed;
        EXPECT_FALSE(w->BitBtn10->isVisible()) << c.typed;
    }
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("华润饮料"));
    EXPECT_EQ(w->Edit4->text(), QStringLiteral("李经理"));
    EXPECT_EQ(w->Edit16->text(), "13900002222");
    EXPECT_EQ(w->Edit5->text(), QStringLiteral("杭州市西湖区"));

    // 先添加供货商 lists every supplier with 新增 and 修改.
    onDialog([](QDialog* d) {
        EXPECT_TRUE(d->findChild<QPushButton*>("BitBtn4")->isVisible());
        EXPECT_TRUE(d->findChild<QPushButton*>("BitBtn5")->isVisible());
        auto* grid = d->findChild<DbGrid*>("dbgrid3");
        EXPECT_EQ(grid->model()->rowCount(), 3);
        grid->setCurrentIndex(grid->model()->index(1, 1));  // 华润饮料, 华联供货商, 恒大食品
        clickButton(d, "BitBtn1");
    });
    clickButton(w.get(), "BitBtn7");
    EXPECT_EQ(w->Edit21->text(), "G001");
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("华联供货商"));
}

// The line editors' Enter chain (the header's is walked with every entry
// window's in the layout tests).
TEST_F(StockInEntry, EnterMovesAlongTheLineFields)
{
    openNew();
    const char* chain[][2] = {{"Edit7", "Edit8"},   {"Edit8", "ComboBox3"}, {"Edit12", "Edit13"}, {"Edit13", "Edit14"},
                              {"Edit14", "Edit15"}, {"Edit15", "BitBtn1"}};
    for (const auto& step : chain) {
        auto* from = w->findChild<QLineEdit*>(QLatin1String(step[0]));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        const QString name = qobject_cast<QComboBox*>(now->parentWidget()) ? now->parentWidget()->objectName() : now->objectName();
        EXPECT_EQ(name, QLatin1String(step[1])) << step[0];
    }
    w->ComboBox3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Edit12);

    // ">>>" beside the goods code only while it has the focus.
    w->Edit6->setFocus();
    EXPECT_TRUE(w->BitBtn11->isVisible());
    w->Edit7->setFocus();
    EXPECT_FALSE(w->BitBtn11->isVisible());
}

TEST_F(StockInEntry, DatePickerFillsTheDateAndMovesOn)
{
    openNew();
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "BrDateForm");
        d->done(1);
    });
    clickButton(w.get(), "BitBtn12");
    EXPECT_EQ(w->Edit1->text(), DateText::today());
    EXPECT_EQ(w->focusWidget(), w->Edit21);
}

TEST_F(StockInEntry, ExportWritesTheGridColumns)
{
    openNew();
    w->Excel1->trigger();  // nothing to export: no dialog
    EXPECT_TRUE(msgs.shown.empty());
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "2", "1.5");
    const QString file = programDir() + QStringLiteral("lines.xls");
    msgs.answerText(file);
    w->Excel1->trigger();
    XlsReader xls;
    xls.open(file);
    QStringList heading, first;
    for (int c = 0; c < 8; ++c) {
        heading << xls.text(0, c);
        first << xls.text(1, c);
    }
    EXPECT_EQ(heading, QString("商品编号 商品名称 型号规格 单位 数量 单价 金额 备注").split(' '));
    EXPECT_EQ(first.mid(0, 2), QStringList({"SP001", QStringLiteral("可口可乐")}));
    EXPECT_EQ(first.mid(4, 3), QStringList({"2", "1.5", "3"}));
}

TEST_F(StockInEntry, ReturnClosesWithoutSavingAndKeepsTheScratchLines)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "2", "1.5");
    clickButton(w.get(), "BitBtn9");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 1);
}

// Esc asks before unsaved lines are dropped, and the box's default keeps
// them: Enter on the question leaves the document as it was.
TEST_F(StockInEntry, EscapeAsksAndEnterKeepsTheUnsavedLines)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "2", "1.5");
    QWidget* focused = w->focusWidget() ? w->focusWidget() : w.get();
    EXPECT_EQ(enterOnEveryBox([&] { QTest::keyClick(focused, Qt::Key_Escape); }),
              QStringList{QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 1);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
}

namespace {
// Ticks goods in the goods picker by clicking their tick cells, then 选择.
void tickAndChoose(QDialog* d, const QStringList& codes)
{
    auto* grid = d->findChild<DbGrid*>("dbgrid3");
    ASSERT_NE(grid, nullptr);
    Query* q = grid->query();
    for (const QString& code : codes) {
        int row = -1;
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->text(r, q->fieldIndex("spbh")) == code)
                row = r;
        ASSERT_GE(row, 0) << code.toStdString();
        const QModelIndex idx = grid->model()->index(row, 0);
        grid->scrollTo(idx);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    }
    clickButton(d, "BitBtn5");
}
} // namespace

TEST_F(StockInEntry, GoodsLookupFillsTheEditorsForOneTickAndAddsLinesForSeveral)
{
    openNew();
    // No match: the name is typed by hand.
    typeText(w->Edit6, "ZZZ");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->Edit7);
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    // One match still opens the picker; one tick fills the editors.
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdcspmlq");
        EXPECT_FALSE(d->findChild<DbGrid*>("dbgrid3")->column(7).visible);  // 单个销售价
        EXPECT_FALSE(d->findChild<QPushButton*>("BitBtn4")->isVisible());
        tickAndChoose(d, {"SP001"});
    });
    typeText(w->Edit6, QStringLiteral("可口"));
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(w->Edit6->text(), "SP001");
    EXPECT_EQ(w->Edit7->text(), QStringLiteral("可口可乐"));
    EXPECT_EQ(w->Edit8->text(), "500ml");
    EXPECT_EQ(w->ComboBox3->currentText(), QStringLiteral("瓶"));
    EXPECT_EQ(w->Edit12->text(), "1");
    EXPECT_EQ(w->Edit13->text(), "2.1");
    EXPECT_EQ(w->Edit14->text(), "2.10");
    EXPECT_EQ(w->Edit15->text(), QStringLiteral("本地厂"));
    EXPECT_EQ(w->epzwh->text(), QStringLiteral("批1"));
    EXPECT_EQ(w->focusWidget(), w->Edit12);
    EXPECT_FALSE(w->BitBtn11->isVisible());
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);

    // The goods picked are a line in the editors: the next lookup asks
    // about it first, and 否 drops it. Nothing ticked then: the message,
    // nothing added.
    msgs.clear();
    msgs.answer(Msg::No);
    onDialog([](QDialog* d) { tickAndChoose(d, {}); });
    typeText(w->Edit6, "SP");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    EXPECT_TRUE(msgs.texts().value(0).startsWith(QStringLiteral("输入的这一行（商品“SP001 可口可乐”，数量1）还没有添加到明细中。")))
        << msgs.texts().join('|').toStdString();
    EXPECT_EQ(msgs.last(), QStringLiteral("至少要钩先一条记录！"));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);

    // Two ticks: two lines at once, one each at the purchase price.
    onDialog([](QDialog* d) { tickAndChoose(d, {"SP002", "SP005"}); });
    typeText(w->Edit6, "SP");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList({"SP002/1/2/2", "SP005/1/3/3"}));
    const QVariantMap l = row(QStringLiteral("select * from dd_rkmxbls where spbh='SP002'"));
    EXPECT_EQ(l["sppyzjh"].toString(), PinyinInitials(QStringLiteral("雪碧")));
    EXPECT_EQ(l["bzsm"].toString(), QStringLiteral("本地厂"));
    EXPECT_EQ(l["qx"].toInt(), 12);
    EXPECT_EQ(l["qxdw"].toString(), QStringLiteral("月"));
    EXPECT_EQ(l["pzwh"].toString(), QStringLiteral("批1"));
    EXPECT_EQ(l["ddbh"].toString(), today(1));
    EXPECT_FALSE(l["sfzx"].toBool());
    EXPECT_EQ(panel(3), "5.00");

    // 先添加商品 lists every goods item with 新增 and 修改.
    onDialog([](QDialog* d) {
        EXPECT_TRUE(d->findChild<QPushButton*>("BitBtn4")->isVisible());
        EXPECT_TRUE(d->findChild<QPushButton*>("BitBtn1")->isVisible());
        EXPECT_EQ(d->findChild<DbGrid*>("dbgrid3")->model()->rowCount(), 4);
        clickButton(d, "BitBtn6");
    });
    clickButton(w.get(), "BitBtn15");
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 2);
}

// A row clicked in the goods picker and Enter take that goods item into the
// line editors.
TEST_F(StockInEntry, EnterInTheGoodsPickerTakesTheRowClicked)
{
    openNew();
    onDialog([](QDialog* d) {
        auto* grid = d->findChild<DbGrid*>("dbgrid3");
        ASSERT_NE(grid, nullptr);
        clickGridRow(grid, "spbh", "SP002", 3);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    typeText(w->Edit6, "SP");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(w->Edit6->text(), "SP002");
    EXPECT_EQ(w->Edit7->text(), QStringLiteral("雪碧"));
    EXPECT_EQ(w->focusWidget(), w->Edit12);
}

// A clerk enters a line by keys alone: the quantity "1" that the goods pick
// leaves, and every field the Enter key moves into, are typed over; Enter on
// 输入完一行确定, where the chain ends, adds the line, and the button shows
// that it has the focus.
TEST_F(StockInEntry, AClerkTypesOverThePickedAndEnteredFieldsAndEnterAddsTheLine)
{
    openNew();
    supplier(QStringLiteral("G001"), QStringLiteral("华联供货商"));
    const QImage unfocused = w->BitBtn1->grab().toImage();
    onDialog([](QDialog* d) { tickAndChoose(d, {"SP001"}); });
    typeText(w->Edit6, "SP001");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    w->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    struct Step {
        QLineEdit* field;  // where the focus is
        const char* typed;
        const char* text;  // what the field then holds
        const char* amount;
    };
    const Step steps[] = {
        {w->Edit12, "30", "30", "63.00"},        // the picked "1" is replaced, the amount follows
        {w->Edit13, "2.5", "2.5", "75.00"},      // the purchase price 2.1
        {w->Edit14, "70", "70", "70"},        // the amount typed over
        {w->Edit15, "ok", "ok", "70"},        // the manufacturer the pick put there
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.field->objectName().toStdString());
        ASSERT_EQ(QApplication::focusWidget(), s.field);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(s.typed));
        EXPECT_EQ(s.field->text(), QString::fromUtf8(s.text));
        EXPECT_EQ(w->Edit14->text(), QString::fromUtf8(s.amount));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), w->BitBtn1);
    EXPECT_TRUE(w->BitBtn1->grab().toImage() != unfocused) << "the focused button looks as when it has no focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList({"SP001/30/2.333333/70"}));  // the amount typed sets the price
    EXPECT_EQ(row(QStringLiteral("select bzsm from dd_rkmxbls"))["bzsm"].toString(), "ok");
    EXPECT_EQ(QApplication::focusWidget(), w->Edit6);  // ready for the next line
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
}

// A document of three days ago typed from its date to its last line and
// saved without the mouse: each Enter goes on to the next field, the
// supplier and goods lookups run on Enter, the warehouse is chosen with the
// arrow keys, and Shift+Tab reaches 保存.
TEST_F(StockInEntry, ABackDatedDocumentIsTypedAndSavedWithTheKeysAlone)
{
    openNew();
    const QString date = DateText::date(QDate::currentDate().addDays(-3));
    auto at = [] {
        QWidget* f = QApplication::focusWidget();
        if (f && qobject_cast<QComboBox*>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    };
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    struct Step {
        const char* field;  // where the focus is
        QString typed;
        Qt::Key key;
    };
    const Step header[] = {
        {"Edit1", date, Qt::Key_Return},       // today's date typed over
        {"Edit21", "G001", Qt::Key_Return},    // one supplier found: on to the contract
        {"Edit19", "HT-7", Qt::Key_Return},
        {"ComboBox4", "", Qt::Key_Return},
        {"ComboBox1", "", Qt::Key_Up},         // 总仓 -> 分仓
        {"ComboBox1", "", Qt::Key_Return},
        {"Edit20", "back", Qt::Key_Return},
        {"Edit6", "SP001", Qt::Key_Return},    // the goods picker
    };
    onDialog([](QDialog* d) {
        processEvents();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the row found, chosen
    });
    for (const Step& s : header) {
        SCOPED_TRACE(s.field);
        ASSERT_EQ(at(), QLatin1String(s.field));
        typeInto(QApplication::focusWidget(), s.typed);
        key(s.key);
    }
    w->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const Step line[] = {{"Edit12", "30", Qt::Key_Return}, {"Edit13", "2.5", Qt::Key_Return}, {"Edit14", "", Qt::Key_Return},
                         {"Edit15", "", Qt::Key_Return},   {"BitBtn1", "", Qt::Key_Return}};
    for (const Step& s : line) {
        SCOPED_TRACE(s.field);
        ASSERT_EQ(at(), QLatin1String(s.field));
        typeInto(QApplication::focusWidget(), s.typed);
        key(s.key);
    }
    ASSERT_EQ(at(), "Edit6");  // ready for the next line
    // The grid keeps Tab for its cells: Shift+Tab goes round the other way.
    for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != w->BitBtn6; ++tabs)
        key(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), w->BitBtn6);
    const QString no = w->Edit2->text();
    key(Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(rowText(QStringLiteral("select drq,khbh,khmc,htbh,ckmc,bzsm from dd_rkhzb where ddbh= :n"), {{"n", no}}),
              (QVariantMap{{"drq", date}, {"khbh", "G001"}, {"khmc", QStringLiteral("华联供货商")}, {"htbh", "HT-7"},
                           {"ckmc", QStringLiteral("分仓")}, {"bzsm", "back"}}));
    EXPECT_EQ(rowText(QStringLiteral("select spbh,sl,dj,je from dd_rkmxb where ddbh= :n"), {{"n", no}}),
              (QVariantMap{{"spbh", "SP001"}, {"sl", "30"}, {"dj", "2.5"}, {"je", "75"}}));
    EXPECT_EQ(kcsl("SP001", QStringLiteral("分仓")), 30);
}
