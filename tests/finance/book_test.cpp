// The income and expense book: its menu item, free entries through the two
// dialogs, totals, deletes that give money back, and reprints.
#include "finance/cwszgl.h"
#include "finance/financetest.h"
#include "finance/freeentries.h"
#include "core/docnumbers.h"
#include "ledger/ledgererror.h"
#include "finance/xzsr.h"
#include "finance/xzzc.h"
#include "ledger/settlement.h"
#include "stockin/pdftext.h"
#include "platform/apppaths.h"
#include "support/busysteps.h"
#include "support/databaseholder.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>

namespace {

class BookTest : public FinanceTest {
protected:
    TFormcwszgl* openBook()
    {
        item("N55")->trigger();
        return Formcwszgl;
    }
    // Enters one income (or expense) through the book's dialog;
    // `whileOpen` runs after the save, before the dialog is closed.
    void enter(TFormcwszgl* book, bool income, const QString& zy, const QString& amount, const QString& code,
               const QString& date = QString(), const std::function<void()>& whileOpen = {})
    {
        onDialog([=](QDialog* d) {
            auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
            ASSERT_NE(x, nullptr);
            typeText(x->Edit1, zy);
            typeText(x->Edit2, amount);
            typeText(x->Edit4, code);
            press(x, "BitBtn5");  // the counterparty search fills name and telephone
            if (!date.isEmpty())
                typeText(x->Edit3, date);
            press(x, "BitBtn1");
            if (whileOpen)
                whileOpen();
            press(x, "BitBtn2");
        });
        press(book, income ? "BitBtn2" : "BitBtn12");
    }
    void insertPayment(const char* zddh, const char* qkdh, double hkje, const char* bz, const QString& khmc = "城东便利店")
    {
        sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,khmc,djrq,zy) values(:z,:q,:h,:b,:m,:d,'货款')",
                {{"z", zddh}, {"q", qkdh}, {"h", hkje}, {"b", QString::fromUtf8(bz)}, {"m", khmc}, {"d", daysAgo(0)}});
    }
};

} // namespace

TEST_F(BookTest, EntriesTotalsAndTheirDeletes)
{
    // The book is the one finance window on the menu; the others stay hidden.
    EXPECT_TRUE(item("N55")->isVisible());
    for (const char* hidden : {"s_yskgl", "s_yfkgl", "s_yskcx", "s_yfkcx"})
        EXPECT_FALSE(item(hidden)->isVisible()) << hidden;
    TFormcwszgl* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pgg1->tabText(0), "收入管理");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(book->income.from->text(), DateText::date(QDate(today.year(), today.month(), 1)));

    msgs.clear();
    enter(book, true, "货款", "1000", "K001");
    enter(book, true, "零星收入", "0.5", "K002");
    enter(book, false, "运费", "250", "G001");
    EXPECT_EQ(boxes().count("数据保存成功！"), 3);
    const QVariantMap r = rowText("select * from dd_hkb where hkje=1000");
    EXPECT_EQ(r["qkdh"], "");
    EXPECT_EQ(r["khmc"], "城东便利店");
    EXPECT_EQ(r["lxdh"], "13600004444");
    EXPECT_EQ(r["czy"], "admin");
    EXPECT_EQ(r["bz"], "应收款");
    EXPECT_EQ(rowText("select * from dd_hkb where hkje=250")["khmc"], "华联供货商");
    // Consecutive payment numbers, the second drawn after the first save.
    const QStringList numbers = column("select zddh from dd_hkb order by iid");
    EXPECT_EQ(numbers[1].right(5).toInt(), numbers[0].right(5).toInt() + 1);
    // Descriptions are learned once.
    EXPECT_EQ(column("select zymc from x_zyb order by zymc"), QStringList({"货款", "运费", "零星收入"}));

    press(book, "BitBtn1");
    EXPECT_EQ(fieldOf(book->income.grid, "hkje"), QStringList({"1000", "0.5"}));
    EXPECT_EQ(book->panelText(1), "1000.50");
    EXPECT_EQ(book->panelText(3), "250.00");
    EXPECT_EQ(book->panelText(5), "750.50");

    // The name box filters its own kind; the other total keeps the period.
    typeText(book->income.name, "城西");
    press(book, "BitBtn1");
    EXPECT_EQ(book->panelText(1), "0.50");
    EXPECT_EQ(book->panelText(3), "250.00");
    typeText(book->income.name, "K001");  // codes are not names
    press(book, "BitBtn1");
    EXPECT_TRUE(fieldOf(book->income.grid, "hkje").isEmpty());

    // The expense page: its own list and dates.
    book->pgg1->setCurrentIndex(1);
    EXPECT_EQ(fieldOf(book->expense.grid, "hkje"), QStringList({"250"}));
    EXPECT_FALSE(dbhouse->qsrcx.active());
    EXPECT_EQ(book->panelText(1), "1000.50");
    book->expense.from->setText(DateText::date(today.addDays(1)));
    press(book, "BitBtn11");
    EXPECT_EQ(book->panelText(1), "0.00");
    EXPECT_EQ(book->panelText(3), "0.00");
    book->expense.from->setText("2024-13-45");
    msgs.clear();
    press(book, "BitBtn11");
    EXPECT_EQ(msgs.last(), "开始日期“2024-13-45”不是有效的日期");

    // A free row is deleted without touching any document.
    book->expense.from->clear();
    book->expense.to->clear();
    press(book, "BitBtn11");
    // Enter on the real question answers No: the row stays.
    const int rows = sqlCount("dd_hkb", "bz='应付款'");
    ASSERT_GT(rows, 0);
    EXPECT_EQ(enterOnEveryBox([&] { press(book, "BitBtn14"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount("dd_hkb", "bz='应付款'"), rows);
    msgs.answer(Msg::Yes);
    press(book, "BitBtn14");
    EXPECT_EQ(sqlCount("dd_hkb", "bz='应付款'"), 0);
    EXPECT_EQ(book->panelText(3), "0.00");
}

// The totals describe the rows listed at every moment: money stored
// through the book's dialog (which stays open for the next entry), changed
// or deleted anywhere shows in them at once, and a date refused empties
// the list and its totals together.
TEST_F(BookTest, TheTotalsDescribeTheRowsListed)
{
    TFormcwszgl* book = openBook();
    ASSERT_NE(book, nullptr);
    auto totals = [book] { return QStringList{book->panelText(1), book->panelText(3), book->panelText(5)}; };
    const PurchaseDepositParty party{"G001", "华联供货商", "13800001111", QDate::currentDate()};
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList totals;  // income, expense, balance
        QStringList listed;  // the income page's amounts
    } steps[] = {
        {"an income through the dialog, still open",
         [&] {
             enter(book, true, "零星收入", "44", "K001", QString(),
                   [&] { EXPECT_EQ(totals(), QStringList({"44.00", "0.00", "44.00"})); });
         },
         {"44.00", "0.00", "44.00"}, {"44"}},
        {"a purchase's deposit recorded", [&] { KeepPurchaseDeposit("CG001", 80, party); }, {"44.00", "80.00", "-36.00"}, {"44"}},
        {"the deposit changed", [&] { KeepPurchaseDeposit("CG001", 30, party); }, {"44.00", "30.00", "14.00"}, {"44"}},
        {"the income deleted elsewhere",
         [&] { ReversePayment(sqlValue("select zddh from dd_hkb where hkje=44").toString(), kReceivable); },
         {"0.00", "30.00", "-30.00"}, {}},
        {"a date refused",
         [&] {
             book->income.from->setText("2026-02-30");
             press(book, "BitBtn1");
         },
         {"0.00", "0.00", "0.00"}, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(totals(), s.totals);
        EXPECT_EQ(fieldOf(book->income.grid, "hkje"), s.listed);
    }
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
}

// Amounts typed with more than cents are stored in cents (half a cent to
// the even neighbour), so the totals, which add the amounts as shown, are
// what the file holds: two incomes of 12.345 are 12.34 each and 24.68
// together, on the screen and in the file.
TEST_F(BookTest, TheTotalsAddTheAmountsAsTheyShow)
{
    TFormcwszgl* book = openBook();
    ASSERT_NE(book, nullptr);
    enter(book, true, "零星收入", "12.345", "K001");
    enter(book, true, "零星收入", "12.345", "K002");
    enter(book, false, "运费", "0.125", "G001");
    press(book, "BitBtn1");
    auto shown = [](DbGrid* grid) {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString().endsWith("金额"))
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    out << grid->cellText(r, c);
        return out;
    };
    EXPECT_EQ(shown(book->income.grid), QStringList({"12.34", "12.34"}));
    EXPECT_EQ(book->panelText(1), "24.68");
    EXPECT_EQ(book->panelText(3), "0.12");
    EXPECT_EQ(book->panelText(5), "24.56");
    EXPECT_EQ(column("select hkje from dd_hkb order by iid"), QStringList({"12.34", "12.34", "0.12"}));
    EXPECT_EQ(sqlValue("select sum(hkje) from dd_hkb where bz='应收款'").toDouble(), 24.68);
}

// The largest income a clerk can type is stored, and the period that holds
// it with others, its total beyond any one figure typed, still lists.
TEST_F(BookTest, APeriodWhoseTotalIsBeyondAnyTypedFigureStillLists)
{
    TFormcwszgl* book = openBook();
    enter(book, true, "货款", "512842.44", "K001");
    enter(book, true, "货款", "999999999999.99", "K001");
    enter(book, false, "运费", "0.01", "G001");
    msgs.clear();
    press(book, "BitBtn1");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(fieldOf(book->income.grid, "hkje"), QStringList({"512842.44", "999999999999.99"}));
    EXPECT_EQ(book->panelText(1), "1000000512842.43");
    EXPECT_EQ(book->panelText(3), "0.01");
    EXPECT_EQ(book->panelText(5), "1000000512842.42");
}

// Deleting a row from the book gives its money back to the document it
// was recorded against: a sale, a stock-in or a purchase deposit.
TEST_F(BookTest, DeletingARowSettlesItsDocumentAgain)
{
    addStockOut("CK001", 500);
    addStockIn("RK001", 400);
    sqlExec("insert into dd_cghzb(cgdh,khbh,khmc,je,yfkje,wfkje,drq) values('CG001','G001','华联供货商',900,100,800,:d)",
            {{"d", daysAgo(0)}});
    insertPayment("CW1", "CK001", 300, "应收款");
    insertPayment("CW2", "CK001", 50, "应收款");
    insertPayment("CW3", "RK001", 400, "应付款", "华联供货商");
    insertPayment("CW4", "CG001", 100, "应付款", "华联供货商");
    sqlExec("update dd_ckhzb set yfkje=350,wfkje=150");
    sqlExec("update dd_rkhzb set yfkje=400,wfkje=0");
    TFormcwszgl* book = openBook();

    clickGridRow(book->income.grid, "zddh", "CW1");
    msgs.answer(Msg::Yes);
    press(book, "BitBtn4");
    EXPECT_EQ(stockOut("CK001")["yfkje"].toDouble(), 50);
    EXPECT_EQ(stockOut("CK001")["wfkje"].toDouble(), 450);

    book->pgg1->setCurrentIndex(1);
    struct Case {
        const char* zddh;
        const char* table;
        const char* key;
        const char* no;
        double paid, outstanding;
    } cases[] = {{"CW4", "dd_cghzb", "cgdh", "CG001", 0, 900}, {"CW3", "dd_rkhzb", "ddbh", "RK001", 0, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zddh);
        clickGridRow(book->expense.grid, "zddh", c.zddh);
        msgs.answer(Msg::Yes);
        press(book, "BitBtn14");
        const QVariantMap h = header(c.table, c.key, c.no);
        EXPECT_EQ(h["yfkje"].toDouble(), c.paid);
        EXPECT_EQ(h["wfkje"].toDouble(), c.outstanding);
    }
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
}

TEST_F(BookTest, ReprintShowsTheStoredVoucher)
{
    insertPayment("CW00001", "", 1234.5, "应收款");
    TFormcwszgl* book = openBook();
    closePreview();
    press(book, "BitBtn17");
    const QVariantMap v = rowText("select * from x_hkdyb");
    EXPECT_EQ(v["djh"], "CW00001");
    EXPECT_EQ(v["je"], "1234.5");
    EXPECT_EQ(v["jedx"], "壹仟贰佰叁拾肆元伍角");
    EXPECT_EQ(v["dwmc"], "城东便利店");
    EXPECT_EQ(v["czy"], OperatorName);
    EXPECT_EQ(v["drq"], daysAgo(0));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// The dialogs refuse an entry they cannot store, and keep the form.
TEST_F(BookTest, EntryRefusals)
{
    TFormcwszgl* book = openBook();
    struct Case {
        const char* what;
        bool income;
        const char *zy, *amount, *date, *code;
        const char* message;
        const char* backTo;  // the field the clerk is sent back to
    } cases[] = {
        {"no description", true, "", "1", "2026-01-01", "K001", "摘要不能为空！", "Edit1"},
        {"no date", true, "货款", "1", "", "K001", "登记日期不能为空！", "Edit3"},
        // The expense's field is 日期, and its message names it so.
        {"no expense date", false, "货款", "1", "", "G001", "日期不能为空！", "Edit3"},
        {"no customer", true, "货款", "1", "2026-01-01", "", "客户编号不能为空！", "Edit4"},
        {"no supplier", false, "货款", "1", "2026-01-01", "", "供应商编号不能为空！", "Edit4"},
        {"no income", true, "货款", "", "2026-01-01", "K001", "收入金额不能为空！", "Edit2"},
        {"no expense", false, "货款", "", "2026-01-01", "G001", "支出金额不能为空！", "Edit2"},
        {"no date at all", false, "货款", "5", "2026-02-30", "G001", "日期“2026-02-30”不是有效的日期", "Edit3"},
        {"an impossible income date", true, "货款", "5", "2026-13-01", "K001", "登记日期“2026-13-01”不是有效的日期", "Edit3"},
        {"an income that is no number", true, "货款", "1.2.3", "2026-01-01", "K001", "收入金额“1.2.3”不是有效的数字", "Edit2"},
        {"an expense of 1e20", false, "货款", "1e20", "2026-01-01", "G001", "支出金额“100000000000000000000”超出了账上能记的最大数字（须小于1万亿）", "Edit2"},
        {"an expense of inf", false, "货款", "inf", "2026-01-01", "G001", "支出金额“inf”不是有效的数字", "Edit2"},
        // Below the bound as typed, at it once in cents.
        {"an income of 999999999999.995", true, "货款", "999999999999.995", "2026-01-01", "K001",
         "收入金额“1000000000000”超出了账上能记的最大数字（须小于1万亿）", "Edit2"},
        {"an expense of 999999999999.995", false, "货款", "999999999999.995", "2026-01-01", "G001",
         "支出金额“1000000000000”超出了账上能记的最大数字（须小于1万亿）", "Edit2"},
        // What comes to 0.00 at the cent records no money: 0 as no amount,
        // a figure that rounds to it saying so.
        {"an income of 0", true, "货款", "0", "2026-01-01", "K001", "收入金额不能为空！", "Edit2"},
        {"an income of 0.004", true, "货款", "0.004", "2026-01-01", "K001", "收入金额“0.004”记到分是0.00，收入金额至少是0.01！", "Edit2"},
        {"an income of half a cent", true, "货款", "0.005", "2026-01-01", "K001", "收入金额“0.005”记到分是0.00，收入金额至少是0.01！", "Edit2"},
        {"an income of 1e-7", true, "货款", "1e-7", "2026-01-01", "K001", "收入金额“0.0000001”记到分是0.00，收入金额至少是0.01！", "Edit2"},
        {"an expense of full-width 1e-7", false, "货款", "１ｅ－７", "2026-01-01", "G001", "支出金额“0.0000001”记到分是0.00，支出金额至少是0.01！", "Edit2"},
        {"an expense of -0.001", false, "货款", "-0.001", "2026-01-01", "G001", "支出金额“-0.001”记到分是0.00，支出金额至少是0.01！", "Edit2"},
        // Money under a party on no file would belong to no statement.
        {"a customer not on file", true, "货款", "169.79", "2026-01-01", "ZZ99", "客户编号“ZZ99”在客户资料中不存在，请选择客户！", "Edit4"},
        {"a supplier's code as a customer", true, "货款", "5", "2026-01-01", "G001", "客户编号“G001”在客户资料中不存在，请选择客户！", "Edit4"},
        {"a supplier not on file", false, "货款", "5", "2026-01-01", "螺丝", "供货商编号“螺丝”在供货商资料中不存在，请选择供货商！", "Edit4"},
        {"a customer's code as a supplier", false, "货款", "5", "2026-01-01", "K001", "供货商编号“K001”在供货商资料中不存在，请选择供货商！", "Edit4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs.clear();
        onDialog([&](QDialog* d) {
            auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
            activate(d);
            x->Edit1->setText(QString::fromUtf8(c.zy));
            x->Edit2->setText(QString::fromUtf8(c.amount));
            x->Edit3->setText(QString::fromUtf8(c.date));
            x->Edit4->setText(QString::fromUtf8(c.code));
            x->Edit5->setText("手填名称");
            press(x, "BitBtn1");
            EXPECT_EQ(x->Edit1->text(), QString::fromUtf8(c.zy));
            EXPECT_EQ(x->Edit2->text(), QString::fromUtf8(c.amount));
            EXPECT_EQ(x->Edit4->text(), QString::fromUtf8(c.code));
            EXPECT_EQ(x->Edit5->text(), "手填名称");
            EXPECT_EQ(focused(), c.backTo);
            if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                EXPECT_EQ(field->selectedText(), field->text());  // to be typed over
            }
            press(x, "BitBtn2");
        });
        press(book, c.income ? "BitBtn2" : "BitBtn12");
        EXPECT_EQ(boxes().value(0), QString::fromUtf8(c.message));
        EXPECT_EQ(sqlCount("dd_hkb"), 0);
    }
    // A code found nowhere is refused with what was typed kept; under a
    // code on file the entry is saved with the name the file gives it,
    // whatever was typed by hand.
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
        x->Edit1->setText("押金");
        x->Edit2->setText("20");
        x->Edit4->setText("X99");
        press(x, "BitBtn5");
        EXPECT_TRUE(x->Edit5->hasFocus() || !x->isActiveWindow());
        x->Edit5->setText("路人甲");
        x->Edit3->setText("2026-01-05");
        msgs.clear();
        press(x, "BitBtn1");
        EXPECT_EQ(msgs.texts(), QStringList{"客户编号“X99”在客户资料中不存在，请选择客户！"});
        EXPECT_EQ(sqlCount("dd_hkb"), 0);
        EXPECT_EQ(x->Edit5->text(), "路人甲");
        x->Edit4->setText("K002");
        press(x, "BitBtn1");
        EXPECT_TRUE(x->Edit1->text().isEmpty());
        EXPECT_EQ(x->Edit3->text(), DateText::today());
        press(x, "BitBtn2");
    });
    press(book, "BitBtn2");
    const QVariantMap r = rowText("select * from dd_hkb");
    EXPECT_EQ(r["khbh"], "K002");
    EXPECT_EQ(r["khmc"], "城西超市");
    EXPECT_EQ(r["djrq"], "2026-01-05");
}

// The save of free income and expense refuses a code on no file of its
// side as the documents' saves do, before anything is written; a code on
// file is recorded.
TEST_F(BookTest, AFreeEntryIsRecordedOnlyUnderAPartyOnFile)
{
    struct Case {
        const QString& bz;
        const char* code;
        const char* refusal;  // empty: recorded
    };
    const Case cases[] = {
        {kReceivable, "ZZ99", "客户编号“ZZ99”在客户资料中不存在，请选择客户！"},
        {kReceivable, "G001", "客户编号“G001”在客户资料中不存在，请选择客户！"},
        {kPayable, "螺丝", "供货商编号“螺丝”在供货商资料中不存在，请选择供货商！"},
        {kReceivable, "K001", ""},
        {kPayable, "G001", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PaymentRow row;
        row.zddh = NewFinanceNo();
        row.zy = QStringLiteral("货款");
        row.hkje = 169.79;
        row.djrq = QDate(2026, 1, 1);
        row.khbh = QString::fromUtf8(c.code);
        row.bz = c.bz;
        const int before = sqlCount("dd_hkb");
        QString failure;
        try {
            RecordFreeEntry(row);
        } catch (const LedgerError& e) {
            failure = e.message();
        }
        EXPECT_EQ(failure, QString::fromUtf8(c.refusal));
        EXPECT_EQ(sqlCount("dd_hkb"), before + (failure.isEmpty() ? 1 : 0));
    }
}

// Two incomes typed with keys only: Tab from field to field, the customer
// looked up by Enter on its ">>>", the entry saved by Enter on 保存; the
// dialog then waits on 摘要 for the next one.
TEST_F(BookTest, IncomesAreTypedWithTheKeyboardOnly)
{
    TFormcwszgl* book = openBook();
    onDialog([&](QDialog* d) {
        CloseOnExit close{d};
        activate(d);
        for (const char* zy : {"tip", "deposit"}) {
            SCOPED_TRACE(zy);
            ASSERT_EQ(focused(), "Edit1");
            typeKeys(QString::fromLatin1(zy));
            key(Qt::Key_Tab, 2);
            ASSERT_EQ(focused(), "Edit2");
            typeKeys("12.5");
            key(Qt::Key_Tab, 4);
            ASSERT_EQ(focused(), "Edit6");
            typeKeys("S-1");
            key(Qt::Key_Tab);
            typeKeys("K002");
            key(Qt::Key_Tab);
            ASSERT_EQ(focused(), "BitBtn5");
            key(Qt::Key_Return);  // one customer found: name and telephone filled
            ASSERT_EQ(focused(), "Edit7");
            // The telephone is selected whole: what is typed replaces it.
            EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(), "13600005555");
            key(Qt::Key_Tab);
            ASSERT_EQ(focused(), "BitBtn1");
            key(Qt::Key_Return);
        }
        press(d, "BitBtn2");
    });
    press(book, "BitBtn2");
    EXPECT_EQ(boxes(), QStringList({"数据保存成功！", "数据保存成功！"}));
    EXPECT_EQ(column("select zy||':'||hkje||':'||khmc||':'||sgdh||':'||bz from dd_hkb order by zddh"),
              QStringList({"tip:12.5:城西超市:S-1:应收款", "deposit:12.5:城西超市:S-1:应收款"}));
}

// In the book, the loan-slip list and the payment histories Tab goes from a
// date to its ">>>", and Enter there opens the date picker.
TEST_F(BookTest, TabReachesEachDatePicker)
{
    struct Case {
        const char* menu;
        const char *from, *fromPicker, *to, *toPicker;
    } cases[] = {
        {"N55", "Edit2", "BitBtn7", "Edit3", "BitBtn8"},
        {"spSkinButton1", "Edit2", "BitBtn7", "Edit3", "BitBtn8"},
        {"s_khqkcx", "Edit60", "BitBtn63", "Edit61", "BitBtn64"},
        {"s_qgyscx", "Edit60", "BitBtn63", "Edit61", "BitBtn64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(OpenRegisteredWindow(c.menu));
        activate(Formmain);
        QLineEdit* from = nullptr;
        for (QLineEdit* e : Formmain->findChildren<QLineEdit*>(c.from))
            if (e->isVisible())
                from = e;
        ASSERT_NE(from, nullptr);
        from->setFocus();
        QStringList walk;
        for (int i = 0; i < 4; ++i) {
            walk << focused();
            key(Qt::Key_Tab);
        }
        EXPECT_EQ(walk, QStringList({c.from, c.fromPicker, c.to, c.toPicker}));
        from->setFocus();
        key(Qt::Key_Tab);
        bool picked = false;
        onDialog([&](QDialog* d) {
            picked = true;
            d->reject();
        });
        key(Qt::Key_Return);
        EXPECT_TRUE(picked);
        Formmain->findChild<QMdiArea*>()->closeAllSubWindows();
        processEvents();
    }
}

// A period date that is no date stops a list's query with a message naming
// it, and the clerk is sent back to the field, its text selected.
TEST_F(BookTest, ListsRefuseADateThatIsNone)
{
    struct Case {
        const char* menu;
        const char* field;
        const char* query;
        const char* text;
        const char* message;
    } cases[] = {
        {"N55", "Edit3", "BitBtn1", "2026-02-30", "结束日期“2026-02-30”不是有效的日期"},
        {"s_yskgl", "Edit2", "spSkinButton5", "昨天", "开始日期“昨天”不是有效的日期"},
        {"s_yfkgl", "Edit3", "spSkinButton5", "", "结束日期不能为空！"},
        {"spSkinButton1", "Edit2", "BitBtn1", "2026-13-01", "开始日期“2026-13-01”不是有效的日期"},
        {"s_khqkcx", "Edit60", "BitBtn61", "1.1", "开始日期“1.1”不是有效的日期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(OpenRegisteredWindow(c.menu));
        activate(Formmain);
        QLineEdit* field = nullptr;
        for (QLineEdit* e : Formmain->findChildren<QLineEdit*>(c.field))
            if (e->isVisible())
                field = e;
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromUtf8(c.text));
        msgs.clear();
        QPushButton* query = nullptr;
        for (QPushButton* b : Formmain->findChildren<QPushButton*>(c.query))
            if (b->isVisible())
                query = b;
        ASSERT_NE(query, nullptr);
        QTest::mouseClick(query, Qt::LeftButton);
        EXPECT_EQ(boxes(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
        Formmain->findChild<QMdiArea*>()->closeAllSubWindows();
        processEvents();
    }
}

// Every grid of payment records shows a payment number and a document
// number whole: the clerk reads them to find, delete and reprint a record.
TEST_F(BookTest, PaymentGridsShowNumbersWhole)
{
    struct Case {
        const char* menu;
        const char* grid;
    } cases[] = {{"N55", "DBGridEh2"}, {"N55", "DBGridEh1"}, {"s_yskgl", "DBGridEh1"},
                 {"s_khqkcx", "DBGridEh1"}, {"s_qgyscx", "DBGridEh1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.grid);
        ASSERT_TRUE(OpenRegisteredWindow(c.menu));
        auto* grid = Formmain->findChild<DbGrid*>(c.grid);
        ASSERT_NE(grid, nullptr);
        for (const auto& [field, number] : {std::pair{"zddh", "CW26121300100001"}, std::pair{"qkdh", "CK2612130010001"}}) {
            int col = -1;
            for (int i = 0; i < grid->columnCountDefined(); ++i)
                if (grid->column(i).fieldName == QLatin1String(field))
                    col = i;
            ASSERT_GE(col, 0) << field;
            // the text, the cell's margins on both sides and the grid line
            EXPECT_GE(grid->columnWidth(col), grid->fontMetrics().horizontalAdvance(QString::fromLatin1(number)) + 10) << field;
        }
        Formmain->findChild<QMdiArea*>()->closeAllSubWindows();
        processEvents();
    }
}

// The description picker: prefix search in the receipt dialog, anywhere in
// the entries, and its own search and delete.
TEST_F(BookTest, DescriptionPicker)
{
    sqlExec("insert into x_zyb(zymc) values('货款'),('批量还款'),('运费')");
    TFormcwszgl* book = openBook();
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
        x->Edit1->setText("运");
        press(x, "BitBtn4");  // one match: taken without the picker
        EXPECT_EQ(x->Edit1->text(), "运费");
        x->Edit1->setText("款");
        onDialog([this](QDialog* p) {  // two match anywhere: the picker lists them
            auto* grid = child<DbGrid>(p, "DBGrid1");
            EXPECT_EQ(fieldOf(grid, "zymc"), QStringList({"批量还款", "货款"}));
            typeText(child<QLineEdit>(p, "Edit1"), "");
            press(p, "spSkinButton1");
            EXPECT_EQ(fieldOf(grid, "zymc").size(), 3);
            clickGridRow(grid, "zymc", "运费");
            EXPECT_EQ(enterOnEveryBox([&] { press(p, "BitBtn3"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
            EXPECT_EQ(fieldOf(grid, "zymc").size(), 3);
            msgs.answer(Msg::Yes);
            press(p, "BitBtn3");
            EXPECT_EQ(fieldOf(grid, "zymc"), QStringList({"批量还款", "货款"}));
            clickGridRow(grid, "zymc", "货款");
            press(p, "BitBtn1");
        });
        press(x, "BitBtn4");
        EXPECT_EQ(x->Edit1->text(), "货款");
        press(x, "BitBtn2");
    });
    press(book, "BitBtn2");
    EXPECT_EQ(column("select zymc from x_zyb order by zymc"), QStringList({"批量还款", "货款"}));
}

// Another program holding the database: each step of an income waits for
// the file once and says so once; the form opens dated today though its
// number could not be taken, keeps what was typed, and saves once the file
// is free.
TEST_F(BookTest, ABusyDatabaseIsToldOnceForEachStepAndTheFormKeepsWhatWasTyped)
{
    TFormcwszgl* book = openBook();
    BusySteps busy(msgs);
    busy.hold();
    busy.start();
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TIncomeExpenseDialog*>(d);
        ASSERT_NE(x, nullptr);
        busy.toldOnce("新增收入");
        EXPECT_EQ(x->Edit3->text(), daysAgo(0));
        typeText(x->Edit1, "tip");
        typeText(x->Edit2, "12.5");
        typeText(x->Edit4, "K001");
        typeText(x->Edit5, "城东便利店");
        busy.start();
        press(x, "BitBtn1");
        busy.toldOnce("保存");
        EXPECT_EQ((QStringList{x->Edit1->text(), x->Edit2->text(), x->Edit3->text(), x->Edit4->text(), x->Edit5->text()}),
                  (QStringList{"tip", "12.5", daysAgo(0), "K001", "城东便利店"}));
        busy.free();
        busy.start();
        press(x, "BitBtn1");
        EXPECT_EQ(msgs.last(), "数据保存成功！");
        busy.hold();
        busy.start();
        press(x, "BitBtn2");
    });
    press(book, "BitBtn2");
    busy.toldOnce("返回");  // the book reads its list again
    busy.free();
    EXPECT_EQ(column("select zy||':'||hkje||':'||khbh||':'||(length(zddh)>0) from dd_hkb"), QStringList{"tip:12.5:K001:1"});
}
