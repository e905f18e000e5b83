#include "stockin/stockintest.h"
#include "documentcore/documentkind.h"

#include <QApplication>

namespace {

// Types over the whole text, as a person does after selecting it.
void retype(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

class LineEdit : public StockInTest {
protected:
    // One line with shelf life, dates and batch, current in the grid.
    void SetUp() override
    {
        StockInTest::SetUp();
        openNew();
        sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,spbh,spmc,xhgg,dw,sl,dj,je,bzsm,scrq,yxrq,ph,qx,qxdw,sfzx) "
                               "values(:d,'SP001','可口可乐','500ml','瓶',2,1.5,3,'本地厂','2024-03-01','2025-03-01','B7',12,'月',0)"),
                {{"d", w->Edit2->text()}});
        w->refreshLines();
    }

    QVariantMap line() { return row(QStringLiteral("select * from dd_rkmxbls")); }

    // Opens 修改 and works it from the keys: `keys` runs once the dialog is
    // in front and active. The result the dialog closed with; a dialog the
    // keys left open is closed with 2.
    int byKeys(const std::function<void(TFormrkxg*)>& keys)
    {
        int result = -1;
        onDialog([&](QDialog* d) {
            struct Close {  // a failed step must not leave the dialog open
                QDialog* d;
                ~Close()
                {
                    if (d->isVisible())
                        d->done(2);
                }
            } close{d};
            auto* e = qobject_cast<TFormrkxg*>(d);
            ASSERT_NE(e, nullptr);
            processEvents();
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            ASSERT_EQ(QApplication::activeWindow(), d);
            keys(e);
            EXPECT_FALSE(d->isVisible());
            result = d->result();
        });
        clickButton(w.get(), "BitBtn3");
        return result;
    }

    // Opens 修改 and hands the dialog to `drive`, which must close it.
    void modify(const std::function<void(TFormrkxg*)>& drive)
    {
        onDialog([drive](QDialog* d) {
            auto* dialog = qobject_cast<TFormrkxg*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(Formrkxg, dialog);
            drive(dialog);
            if (dialog->isVisible())
                dialog->done(7);
        });
        clickButton(w.get(), "BitBtn3");
    }
};

} // namespace

TEST_F(LineEdit, ShowsTheLineAndStoresTheNewQuantityKeepingShelfLifeAndBatch)
{
    modify([](TFormrkxg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("修改信息"));
        EXPECT_EQ(d->size(), QSize(899, 281));
        EXPECT_EQ(d->Edit6->text(), "SP001");
        EXPECT_EQ(d->Edit7->text(), QStringLiteral("可口可乐"));
        EXPECT_TRUE(d->Edit7->isReadOnly());
        EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("瓶"));
        EXPECT_EQ(d->ComboBox1->count(), 2);
        EXPECT_EQ(d->Edit12->text(), "2");
        EXPECT_EQ(d->Edit13->text(), "1.5");
        EXPECT_EQ(d->Edit14->text(), "3");
        EXPECT_FALSE(d->Edit2->isVisible());
        retype(d->Edit12, "3");
        EXPECT_EQ(d->Edit14->text(), "4.5");  // at once
        clickButton(d, "BitBtn1");
    });
    const QVariantMap l = line();
    EXPECT_EQ(l["sl"].toDouble(), 3);
    EXPECT_EQ(l["dj"].toDouble(), 1.5);
    EXPECT_EQ(l["je"].toDouble(), 4.5);
    EXPECT_EQ(l["dw"].toString(), QStringLiteral("瓶"));
    EXPECT_EQ(l["qx"].toInt(), 12);  // the shelf life stays
    EXPECT_EQ(l["qxdw"].toString(), QStringLiteral("月"));
    EXPECT_EQ(l["scrq"].toString(), "2024-03-01");
    EXPECT_EQ(l["yxrq"].toString(), "2025-03-01");
    EXPECT_EQ(l["ph"].toString(), "B7");
    EXPECT_EQ(l["bzsm"].toString(), QStringLiteral("本地厂"));
    EXPECT_EQ(panel(1), "3");
    EXPECT_EQ(panel(3), "4.50");
}

// An amount typed over sets the price (amount ÷ quantity, six decimals)
// and is kept as typed, on a large quantity too, in cents, also by the save; an amount emptied is
// none typed; on a quantity of 0 an amount is refused with the dialog open,
// nothing typed lost and the line as it was.
TEST_F(LineEdit, AnAmountTypedOverSetsThePrice)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> typed;  // field, text, in order
        const char* refusal;                                     // empty: stored
        const char* line;                                        // quantity/price/amount afterwards
    };
    const Case cases[] = {
        {"price, then amount", {{"Edit13", "2"}, {"Edit14", "3.99"}}, "", "2/1.995/3.99"},
        {"quantity, then amount", {{"Edit12", "3"}, {"Edit14", "10"}}, "", "3/3.333333/10"},
        {"an amount to a fraction of a cent", {{"Edit14", "5.004"}}, "", "3/1.666667/5"},
        {"the amount emptied", {{"Edit12", "4"}, {"Edit14", ""}}, "", "4/1.666667/6.67"},
        {"an amount on no quantity", {{"Edit12", "0"}, {"Edit14", "5"}}, "数量为0时不能输入金额，请先输入数量！",
         "4/1.666667/6.67"},
        {"7.5 × 2.57, the amount emptied: 19.275 to the even cent",
         {{"Edit12", "7.5"}, {"Edit13", "2.57"}, {"Edit14", ""}}, "", "7.5/2.57/19.28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs.clear();
        modify([&c](TFormrkxg* d) {
            for (const auto& [field, text] : c.typed) {
                auto* e = d->findChild<QLineEdit*>(QLatin1String(field));
                retype(e, QString::fromUtf8(text));
                if (!*text)
                    QTest::keyClick(e, Qt::Key_Backspace);  // the selected text deleted
            }
            clickButton(d, "BitBtn1");
            EXPECT_EQ(d->isVisible(), *c.refusal != 0);
            if (*c.refusal) {
                EXPECT_EQ(d->Edit14->text(), QString::fromUtf8(c.typed.back().second));
            }
        });
        EXPECT_EQ(msgs.texts(), *c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
        EXPECT_EQ(rows("select sl,dj,je from dd_rkmxbls"), QStringList{QString::fromUtf8(c.line)});
    }
    // On 30000 the price of six decimals gives 9999.99 back: the typed
    // 10000 still stands, in the window and through the save.
    modify([](TFormrkxg* d) {
        retype(d->Edit12, "30000");
        retype(d->Edit14, "10000");
        clickButton(d, "BitBtn1");
    });
    EXPECT_EQ(panel(3), "10000.00");
    supplier("G001", QStringLiteral("华联供货商"));
    const QString no = save();
    EXPECT_EQ(rows("select sl,dj,je from dd_rkmxb where ddbh= :no", {{"no", no}}), QStringList{"30000/0.333333/10000"});
    EXPECT_EQ(row("select je,wfkje from dd_rkhzb where ddbh= :no", {{"no", no}}),
              (QVariantMap{{"je", 10000.0}, {"wfkje", 10000.0}}));
}

// Keys alone: Tab on from the quantity to 确定, whose Enter stores the line
// as a click does (取消 likewise closes without writing).
TEST_F(LineEdit, EnterOnTheFocusedButtonClicksIt)
{
    struct Case {
        const char* qty;
        int tabs;  // from the quantity to the button
        int result;
        double stored;
    };
    for (const Case& c : {Case{"3", 3, 6, 3}, Case{"4", 4, 7, 3}}) {
        SCOPED_TRACE(c.qty);
        const int result = byKeys([&c](TFormrkxg* e) {
            retype(e->Edit12, QLatin1String(c.qty));
            for (int i = 0; i < c.tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), c.result == 6 ? e->BitBtn1 : e->BitBtn2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(line()["sl"].toDouble(), c.stored);
    }
}

// A clerk opens 修改 to change the quantity: the keys typed at once go over
// it, the price and amount follow, and 确定 stores what was typed.
TEST_F(LineEdit, TypingAtOnceReplacesTheQuantity)
{
    onDialog([](QDialog* d) {
        auto* e = qobject_cast<TFormrkxg*>(d);
        ASSERT_NE(e, nullptr);
        processEvents();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QWidget* typedInto = QApplication::focusWidget();
        ASSERT_NE(typedInto, nullptr);
        QTest::keyClicks(typedInto, "5");
        EXPECT_EQ(e->Edit12->text(), "5");
        EXPECT_EQ(e->Edit14->text(), "7.5");
        clickButton(d, "BitBtn1");
        if (d->isVisible())
            d->done(7);
    });
    clickButton(w.get(), "BitBtn3");
    EXPECT_EQ(line()["sl"].toDouble(), 5);
    EXPECT_EQ(line()["je"].toDouble(), 7.5);
}

// Enter goes on from the quantity to the price and the amount, and in the
// amount it is 确定: the line is stored as typed.
TEST_F(LineEdit, EnterGoesOnFieldByFieldAndConfirmsInTheLast)
{
    const int result = byKeys([](TFormrkxg* e) {
        for (auto [field, typed] : {std::pair{e->Edit12, "4"}, std::pair{e->Edit13, "2"}, std::pair{e->Edit14, ""}}) {
            SCOPED_TRACE(field->objectName().toStdString());
            ASSERT_EQ(QApplication::focusWidget(), field);
            QTest::keyClicks(field, QLatin1String(typed));
            QTest::keyClick(field, Qt::Key_Return);
        }
    });
    EXPECT_EQ(result, 6);
    EXPECT_EQ(line()["sl"].toDouble(), 4);
    EXPECT_EQ(line()["dj"].toDouble(), 2);
    EXPECT_EQ(line()["je"].toDouble(), 8);
}

// A quantity cleared with the keys stays empty for the new one, counted as
// 0 meanwhile: a clerk can type a negative quantity (a sign first), and the
// amount follows.
TEST_F(LineEdit, AClearedQuantityTakesANegativeOne)
{
    modify([](TFormrkxg* d) {
        d->Edit12->setFocus();
        QTest::keyClick(d->Edit12, Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d->Edit12, Qt::Key_Backspace);
        EXPECT_EQ(d->Edit12->text(), QString());
        EXPECT_EQ(d->Edit14->text(), "0");
        QTest::keyClicks(d->Edit12, "-1");
        EXPECT_EQ(d->Edit12->text(), "-1");
        EXPECT_EQ(d->Edit14->text(), "-1.5");
        clickButton(d, "BitBtn1");
    });
    EXPECT_EQ(line()["sl"].toDouble(), -1);
    EXPECT_EQ(line()["je"].toDouble(), -1.5);
}

TEST_F(LineEdit, InputThatDoesNotConvertIsSaidAndLosesNothing)
{
    struct Case {
        const char* field;
        const char* text;
        const char* message;
        bool pasted;  // no key types a letter into a number field
    };
    for (const Case& c : {Case{"Edit12", "3x", "数量“3x”不是有效的数字", true}, Case{"Edit14", "..", "金额“..”不是有效的数字", false},
                          Case{"Edit12", "0.0000001", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！", false}}) {
        msgs.clear();
        modify([&](TFormrkxg* d) {
            auto* field = d->findChild<QLineEdit*>(QLatin1String(c.field));
            if (c.pasted)
                pasteText(field, QLatin1String(c.text));
            else
                retype(field, QLatin1String(c.text));
            clickButton(d, "BitBtn1");
            EXPECT_TRUE(d->isVisible());  // still open, the typing kept
            EXPECT_EQ(d->findChild<QLineEdit*>(QLatin1String(c.field))->text(), QLatin1String(c.text));
            clickButton(d, "BitBtn2");
        });
        EXPECT_EQ(msgs.texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(line()["sl"].toDouble(), 2);
    }
    // Nothing to change: no dialog.
    msgs.answer(Msg::Yes);
    w->N4->trigger();
    clickButton(w.get(), "BitBtn3");
}

TEST_F(LineEdit, CallersAddTheirColumnsAndMayRefuse)
{
    // What a return (shelf life 1 天) or the stock-out (a stock check) pass.
    LineEditCall call;
    call.kind = &StockInKind();
    call.extraColumns = [](const LineEditValues& v) {
        return QVariantMap{{"qx", 1}, {"qxdw", QStringLiteral("天")}, {"se", v.je * 0.1}};
    };
    bool allow = false;
    call.accept = [&allow](const LineEditValues& v) { return allow && v.sl <= 5; };
    auto run = [&](const QString& qty) {
        onDialog([qty](QDialog* d) {
            retype(d->findChild<QLineEdit*>("Edit12"), qty);
            clickButton(d, "BitBtn1");
        });
        return EditScratchLine(w.get(), dbhouse->qrkbd, call);
    };
    EXPECT_FALSE(run("4"));
    EXPECT_EQ(line()["sl"].toDouble(), 2);
    allow = true;
    EXPECT_FALSE(run("6"));
    EXPECT_TRUE(run("4"));
    const QVariantMap l = line();
    EXPECT_EQ(l["sl"].toDouble(), 4);
    EXPECT_EQ(l["qx"].toInt(), 1);
    EXPECT_EQ(l["qxdw"].toString(), QStringLiteral("天"));
    EXPECT_DOUBLE_EQ(l["se"].toDouble(), 0.6);
}
