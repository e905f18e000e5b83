#include "stockintest.h"
#include "platform/text/datetext.h"

namespace {

class StockInSave : public StockInTest {
protected:
    // A new document of two lines into 总仓: 3 bottles of SP001 typed, 2
    // boxes of SP002 (12 to a box) as the import writes them.
    QString saveTwoLines(const std::function<void()>& header = {})
    {
        openNew();
        if (header)
            header();
        supplier(QStringLiteral("G001"), QStringLiteral("华联供货商"));
        typeLine(QStringLiteral("SP001"), QStringLiteral("可口可乐"), QStringLiteral("3"), QStringLiteral("2.5"));
        scratchBoxLine(QStringLiteral("SP002"), QStringLiteral("雪碧"), 2, 22.5);
        return save();
    }
};

} // namespace

TEST_F(StockInSave, ANewDocumentStoresHeaderAndLinesAndRaisesStockInPieces)
{
    const QString no = saveTwoLines([this] {
        typeText(w->Edit19, QStringLiteral("HT-7"));
        w->ComboBox4->setCurrentText(QStringLiteral("小李"));
        typeText(w->Edit20, QStringLiteral("首批"));
    });
    EXPECT_EQ(no, today(1));
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();

    const QVariantMap h = row(QStringLiteral("select * from dd_rkhzb where ddbh= :d"), {{"d", no}});
    EXPECT_EQ(h["khbh"].toString(), "G001");
    EXPECT_EQ(h["khmc"].toString(), QStringLiteral("华联供货商"));
    EXPECT_EQ(h["sl"].toDouble(), 3 + 2 * 12);  // the boxes in pieces
    EXPECT_EQ(h["je"].toDouble(), 3 * 2.5 + 2 * 22.5);
    EXPECT_EQ(h["drq"].toString(), DateText::today());
    EXPECT_EQ(h["czy"].toString(), QStringLiteral("张三"));
    EXPECT_EQ(h["ckmc"].toString(), QStringLiteral("总仓"));
    EXPECT_EQ(h["skfs"].toString(), QStringLiteral("现金"));
    EXPECT_EQ(h["ddzt"].toString(), QStringLiteral("未打印"));
    EXPECT_EQ(h["htbh"].toString(), "HT-7");
    EXPECT_EQ(h["ywy"].toString(), QStringLiteral("小李"));
    EXPECT_EQ(h["bzsm"].toString(), QStringLiteral("首批"));
    EXPECT_EQ(h["yfkje"].toDouble(), 0);  // no payment rows
    EXPECT_EQ(h["wfkje"].toDouble(), 52.5);

    EXPECT_EQ(column(QStringLiteral("select spbh from dd_rkmxb where ddbh= :d order by iid"), {{"d", no}}),
              QStringList({"SP001", "SP002"}));
    EXPECT_EQ(column(QStringLiteral("select ckmc||'/'||khbh||'/'||skfs||'/'||drq from dd_rkmxb where ddbh= :d"), {{"d", no}}),
              QStringList(2, QStringLiteral("总仓/G001/现金/") + DateText::today()));
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 3);
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 24);  // 2 boxes of 12
    // New stock rows carry the line's names; an empty date stays empty.
    const QVariantMap k = row(QStringLiteral("select * from dd_kcb where spbh='SP002'"));
    EXPECT_EQ(k["spmc"].toString(), QStringLiteral("雪碧"));
    EXPECT_FALSE(k["scrq"].isValid());
    EXPECT_FALSE(k["yxrq"].isValid());
    EXPECT_EQ(sqlCount("dd_jyphb"), 2);

    // The window starts the next document.
    EXPECT_EQ(w->Edit2->text(), today(2));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
    EXPECT_EQ(panel(1), "0");
    EXPECT_EQ(panel(3), "0.00");
}

TEST_F(StockInSave, SavingAStoredDocumentAgainReplacesItAndKeepsThePayments)
{
    const QString no = saveTwoLines();
    sqlExec(QStringLiteral("insert into dd_hkb(zddh,qkdh,hkje,bz,khmc) values('CW1',:d,20,'应付款','华联供货商')"), {{"d", no}});

    // Unchanged: the stock stays as it was, one header, two lines.
    openStored(no);
    EXPECT_EQ(w->openedNumber(), no);
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 2);
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 3);
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 24);
    const QVariantMap h = row(QStringLiteral("select * from dd_rkhzb where ddbh= :d"), {{"d", no}});
    EXPECT_EQ(h["yfkje"].toDouble(), 20);
    EXPECT_EQ(h["wfkje"].toDouble(), 32.5);
    EXPECT_EQ(sqlValue(QStringLiteral("select hkje from dd_hkb where zddh='CW1'")).toDouble(), 20);

    // Into another warehouse: the stock moves with it.
    openStored(no);
    w->ComboBox1->setCurrentText(QStringLiteral("分仓"));
    save();
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 0);
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 0);
    EXPECT_EQ(kcsl("SP001", QStringLiteral("分仓")), 3);
    EXPECT_EQ(kcsl("SP002", QStringLiteral("分仓")), 24);
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);

    // A stock row removed meanwhile comes back: the lines still reach it.
    sqlExec(QStringLiteral("delete from dd_kcb where spbh='SP001'"));
    openStored(no);
    save();
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='SP001'"), 1);
    EXPECT_EQ(kcsl("SP001", QStringLiteral("分仓")), 0);
    EXPECT_EQ(kcsl("SP002", QStringLiteral("分仓")), 24);
}

// A paid stock-in saved again for another supplier takes its payments along,
// with the supplier's code, name and telephone as the header holds them.
TEST_F(StockInSave, APaidStockInSavedForAnotherSupplierTakesItsPaymentsAlong)
{
    const QString no = saveTwoLines();
    sqlExec(QStringLiteral("insert into dd_hkb(zddh,qkdh,hkje,bz,khbh,khmc,lxdh) values"
                           "('CW1',:d,20,'应付款','G001','华联供货商','13800001111'),('CW2','RK-OTHER',5,'应付款','G001','华联供货商','')"),
            {{"d", no}});
    openStored(no);
    supplier(QStringLiteral("G002"), QStringLiteral("华润饮料"));
    w->Edit16->setText(QStringLiteral("13900002222"));
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select khbh,khmc,lxdh from dd_rkhzb")), QStringList{"G002/华润饮料/13900002222"});
    EXPECT_EQ(rows(QStringLiteral("select zddh,khbh,khmc,lxdh,hkje from dd_hkb order by zddh")),
              (QStringList{"CW1/G002/华润饮料/13900002222/20", "CW2/G001/华联供货商//5"}));
    EXPECT_EQ(sqlValue(QStringLiteral("select yfkje from dd_rkhzb")).toDouble(), 20);
}

TEST_F(StockInSave, AFailurePartWayLeavesDocumentStockAndLinesAsTheyWere)
{
    const QString no = saveTwoLines();
    openStored(no);
    typeLine(QStringLiteral("SP001"), QStringLiteral("可口可乐"), QStringLiteral("4"), QStringLiteral("2"));
    // Goods without pieces per box cannot come in whole boxes.
    scratchBoxLine(QStringLiteral("SP003"), QStringLiteral("矿泉水"), 1, 20);
    const QStringList before = column(QStringLiteral("select spbh||'/'||sl||'/'||je||'/'||ifnull(khbh,'') from dd_rkmxbls order by iid"));
    ASSERT_EQ(before.size(), 4);

    save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("矿泉水"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("没有设置每箱数量"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("单据没有保存"))) << msgs.last().toStdString();

    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_EQ(column(QStringLiteral("select spbh from dd_rkmxb order by iid")), QStringList({"SP001", "SP002"}));
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 3);
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 24);
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='SP003'"), 0);
    // The window keeps the document and its lines for the next try.
    EXPECT_EQ(column(QStringLiteral("select spbh||'/'||sl||'/'||je||'/'||ifnull(khbh,'') from dd_rkmxbls order by iid")), before);
    EXPECT_EQ(w->Edit2->text(), no);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 4);

    // Without the bad line the same save goes through.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(3, 0));
    msgs.answer(Msg::Yes);
    clickButton(w.get(), QStringLiteral("BitBtn13"));
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 7);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 3);
}

TEST_F(StockInSave, ANewDocumentNeverReplacesOneStoredMeanwhile)
{
    openNew();
    const QString drawn = w->Edit2->text();
    // Another workstation stores a document under the same number.
    sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,khbh,khmc,sl,je,ckmc) values(:d,'G002','华润饮料',1,9,'总仓')"), {{"d", drawn}});
    sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,spbh,spmc,sl,dj,je,ckmc,sfzx) values(:d,'SP005','红茶',1,9,9,'总仓',0)"), {{"d", drawn}});
    sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('SP005','总仓','红茶',1)"));

    supplier(QStringLiteral("G001"), QStringLiteral("华联供货商"));
    typeLine(QStringLiteral("SP001"), QStringLiteral("可口可乐"), QStringLiteral("3"), QStringLiteral("2.5"));
    save();
    const QString used = today(2);
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("单号%1已被其他单据使用，本单已保存为%2。").arg(drawn, used)}));
    EXPECT_EQ(sqlValue(QStringLiteral("select khbh from dd_rkhzb where ddbh= :d"), {{"d", drawn}}).toString(), "G002");
    EXPECT_EQ(column(QStringLiteral("select spbh from dd_rkmxb where ddbh= :d"), {{"d", drawn}}), QStringList({"SP005"}));
    EXPECT_EQ(kcsl("SP005", QStringLiteral("总仓")), 1);
    EXPECT_EQ(column(QStringLiteral("select spbh||'/'||ddbh from dd_rkmxb where ddbh= :d"), {{"d", used}}),
              QStringList({QStringLiteral("SP001/") + used}));
    EXPECT_EQ(sqlValue(QStringLiteral("select khbh from dd_rkhzb where ddbh= :d"), {{"d", used}}).toString(), "G001");
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 3);
    EXPECT_EQ(w->Edit2->text(), today(3));
}

// The database tells codes apart by the case of letters other than ASCII
// ones (full-width letters typed in full-width mode): those are different
// goods, each with its own stock and batch row, while ASCII case variants
// are one goods item.
TEST_F(StockInSave, CodesDifferingInTheCaseOfNonAsciiLettersAreDifferentGoods)
{
    openNew();
    supplier(QStringLiteral("G001"), QStringLiteral("华联供货商"));
    const struct {
        const char* code;
        double qty;
    } lines[] = {{"ＡＢ1", 2}, {"ａｂ1", 5}, {"SP001", 3}, {"sp001", 4}};
    sqlExec(QStringLiteral("insert into dd_spmcb(spbh,spmc) values('ＡＢ1','饮料'),('ａｂ1','饮料')"));
    for (const auto& l : lines)
        sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,spbh,spmc,dw,sl,dj,je,czy,drq,sfzx) "
                               "values(:d,:b,'饮料','瓶',:sl,1,:sl,'张三',:drq,0)"),
                {{"d", w->Edit2->text()}, {"b", QString::fromUtf8(l.code)}, {"sl", l.qty}, {"drq", QDate::currentDate()}});
    w->refreshLines();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();

    EXPECT_EQ(column(QStringLiteral("select spbh||'/'||kcsl from dd_kcb order by iid")),
              QStringList({QStringLiteral("ＡＢ1/2.0"), QStringLiteral("ａｂ1/5.0"), QStringLiteral("SP001/7.0")}));
    EXPECT_EQ(column(QStringLiteral("select spbh from dd_jyphb order by iid")),
              QStringList({QStringLiteral("ＡＢ1"), QStringLiteral("ａｂ1"), QStringLiteral("SP001")}));
}

TEST_F(StockInSave, HeaderChecksStopBeforeAnythingIsWritten)
{
    const HeaderCase cases[] = {
        {"", "G001", "华联", "总仓", "日期不能为空！"},
        {"2024-05-01", "", "华联", "总仓", "供货商编号不能为空！"},
        {"2024-05-01", "G001", "", "总仓", "供货商名称不能为空！"},
        {"2024-05-01", "G001", "华联", "", "仓库名称不能为空！"},
        {"2024-13-01", "G001", "华联", "总仓", "日期“2024-13-01”不是有效的日期\n单据没有保存，库存和明细都没有改变。"},
    };
    openNew();
    typeLine(QStringLiteral("SP001"), QStringLiteral("可口可乐"), QStringLiteral("3"), QStringLiteral("2"));
    msgs.clear();  // the line itself wants a supplier first
    supplier(QStringLiteral("G001"), QStringLiteral("华联"));
    typeLine(QStringLiteral("SP001"), QStringLiteral("可口可乐"), QStringLiteral("3"), QStringLiteral("2"));
    ASSERT_EQ(sqlCount("dd_rkmxbls"), 1);
    for (const HeaderCase& c : cases) {
        msgs.clear();
        typeHeader(c);
        save();
        EXPECT_EQ(msgs.texts(), QStringList({QString::fromUtf8(c.message)})) << c.message;
        EXPECT_EQ(sqlCount("dd_rkhzb"), 0) << c.message;
        EXPECT_EQ(sqlCount("dd_kcb"), 0) << c.message;
        EXPECT_EQ(sqlCount("dd_rkmxbls", "je=6 and ifnull(khbh,'')=''"), 1) << c.message;
    }
    // An empty list saves nothing and says nothing.
    msgs.answer(Msg::Yes);
    w->N4->trigger();
    msgs.clear();
    typeText(w->Edit1, DateText::today());
    save();
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);
}

// A line's tax follows its amount, in cents, wherever the amount is set: an
// amount typed over (10 on 3 × 2.5, the price set to 3.333333) and saved, a
// grid edit of the quantity and 修改信息 (SP001 is taxed at 13 %).
TEST_F(StockInSave, ALinesTaxFollowsItsAmount)
{
    const auto stored = [this](const QString& no) {
        return rows(QStringLiteral("select je,se from dd_rkmxb where ddbh= :d"), {{"d", no}});
    };
    const auto scratch = [this] { return rows(QStringLiteral("select je,se from dd_rkmxbls")); };
    openNew();
    supplier(QStringLiteral("G001"), QStringLiteral("华联供货商"));
    typeText(w->Edit6, QStringLiteral("SP001"));
    typeText(w->Edit7, QStringLiteral("可口可乐"));
    typeText(w->Edit12, QStringLiteral("3"));
    typeText(w->Edit13, QStringLiteral("2.5"));
    typeText(w->Edit14, QStringLiteral("10"));
    clickButton(w.get(), QStringLiteral("BitBtn1"));
    const QString no = save();
    EXPECT_EQ(stored(no), QStringList{"10/1.3"});

    openStored(no);
    editCell(0, "sl", QStringLiteral("4"));
    EXPECT_EQ(scratch(), QStringList{"13.33/1.73"});

    onDialog([](QDialog* d) {
        auto* quantity = d->findChild<QLineEdit*>(QStringLiteral("Edit12"));
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("2"));
        clickButton(d, QStringLiteral("BitBtn1"));
        if (d->isVisible())
            d->done(7);
    });
    clickButton(w.get(), QStringLiteral("BitBtn3"));
    EXPECT_EQ(scratch(), QStringList{"6.67/0.87"});
    save();
    EXPECT_EQ(stored(no), QStringList{"6.67/0.87"});
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
}

// A failure while registering the batches keeps the document (the register
// only feeds the batch pickers), and the window says what was not done.
TEST_F(StockInSave, ABatchRegisterThatRefusesKeepsTheDocumentAndTheWindowSaysSo)
{
    sqlExec(QStringLiteral("create trigger refuse_batch before insert on dd_jyphb begin select raise(abort,'磁盘已满'); end"));
    const QString no = saveTwoLines();
    ASSERT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(msgs.shown.front().icon, Msg::Warning);
    EXPECT_EQ(msgs.last(), QStringLiteral("单据%1已保存，但其中商品的批号没有登记，选择批号时不会列出这些批号。").arg(no));
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 2);
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 3);
    EXPECT_EQ(sqlCount("dd_jyphb"), 0);
}
