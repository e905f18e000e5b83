// The manual's pictures. A small shop's first week through the real windows,
// in the order the manual tells it: login, settings, warehouses, goods and
// parties, opening stock, stock-in and stock-out with their returns,
// transfer, write-off, count, the stock list and its limits, money and
// statements, the report and summaries, printing and the designer, backup.
// Each step grabs the window as the clerk sees it into 操作说明/图.
//
// Not a test: after the windows change, build and run
//     cmake --build build --target manualshots
//     MANUALSHOTS_HOME=/home/店主 QT_QPA_PLATFORM=offscreen build/manualshots
// then look at the pictures and commit them with the manual.
// MANUALSHOTS_HOME names a new or empty folder outside the temporary folder,
// so that the paths the windows show (the backup folder) are a shop's: the
// program folder 沐衡仓库管理 is laid there and left for a look; without it
// the folder goes under home/店主 in the run's temporary folder.
// (MANUALSHOTS_DIR=folder writes them elsewhere; MANUALSHOTS_CONTROLS=1
// also lists every picture's captions and the messages shown). The run stops
// with a failure where a window no longer works as the steps below expect;
// a dialog that no step expected is saved as unexpected-<class>.png.
#include "shots.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/treeview.h"
#include "shell/mainmenu.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The work window in front.
QWidget* front()
{
    QMdiSubWindow* s = Formmain->mdiArea()->activeSubWindow();
    return s ? s->widget() : nullptr;
}

// Opens a menu item's window as the clerk does.
QWidget* open(const char* item)
{
    MainMenuHandlers::instance()->item(QString::fromLatin1(item))->trigger();
    processEvents(20);
    QWidget* w = front();
    EXPECT_NE(w, nullptr) << item;
    return w;
}

// Clicks a category in a category window's tree.
void clickNode(QWidget* window, const QString& caption)
{
    auto* tree = window->findChild<TreeView*>(QStringLiteral("tree1"));
    ASSERT_NE(tree, nullptr);
    const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << caption.toStdString();
    for (QTreeWidgetItem* p = found.first()->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
}

QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, QString::fromLatin1(name)); }
void type(QWidget* w, const char* name, const QString& text) { typeText(edit(w, name), text); }
void click(QWidget* w, const char* name) { clickButton(w, QString::fromLatin1(name)); }
// Clicks a button and closes the dialog when the button left it open.
void saveAndClose(QDialog* d, const char* save, const char* close)
{
    click(d, save);
    if (d->isVisible())
        click(d, close);
}

// Fills the fields of a dialog by name: a drop-down is chosen, an edit typed.
void fill(QDialog* d, const std::vector<std::pair<const char*, const char*>>& fields)
{
    for (const auto& [name, text] : fields) {
        if (d->findChild<QComboBox*>(QString::fromLatin1(name)))
            choose(d, name, QString::fromUtf8(text));
        else
            type(d, name, QString::fromUtf8(text));
    }
}

} // namespace

// A new record in a category window: the category clicked, the editor
// filled (and pictured when `picture` is given), saved and closed.
void ManualShots::newRecord(QWidget* window, const char* category, std::initializer_list<std::pair<const char*, const char*>> fields,
                            const QString& picture)
{
    clickNode(window, QString::fromUtf8(category));
    std::vector<std::pair<const char*, const char*>> values(fields);
    onNextDialog([values, picture, this](QDialog* d) {
        fill(d, values);
        if (!picture.isEmpty())
            shot(picture, d);
        saveAndClose(d, "BitBtn1", "BitBtn2");
    });
    click(window, "BitBtn9");
}

// Types the goods of a line and picks them in the goods picker.
void ManualShots::pickGoods(QDialog* d, const Line& l, const QString& picture)
{
    onNextDialog([&, this](QDialog* picker) {
        clickGridRow(child<DbGrid>(picker, "dbgrid3"), "spbh", QString::fromUtf8(l.code), 0);
        if (!picture.isEmpty())
            shot(picture, picker);
        click(picker, "BitBtn5");
    });
    type(d, "Edit6", QString::fromUtf8(l.search));
    pressKey(edit(d, "Edit6"), Qt::Key_Return);
    forgetDialogs();
}

// Stock-out lines, each picked from the stock by Enter in 商品编号; the
// first picker is pictured when `picture` is given.
void ManualShots::sellLines(QDialog* d, std::initializer_list<Line> lines, const QString& picture)
{
    bool first = true;
    for (const Line& l : lines) {
        onNextDialog([&, this](QDialog* picker) {
            clickGridRow(child<DbGrid>(picker, "dbgrid1"), "spbh", QString::fromUtf8(l.code), 1);
            if (first && !picture.isEmpty())
                shot(picture, picker);
            click(picker, "BitBtn1");
        });
        type(d, "Edit6", QString::fromUtf8(l.search));
        pressKey(edit(d, "Edit6"), Qt::Key_Return);
        forgetDialogs();
        first = false;
        type(d, "Edit12", QString::fromUtf8(l.qty));
        type(d, "Edit13", QString::fromUtf8(l.price));
        click(d, "BitBtn1");
    }
}

// Changes the quantity of a line in the line-edit dialog.
void ManualShots::changeLine(QDialog* d, const char* code, const char* qty)
{
    clickGridRow(child<DbGrid>(d, "DBGrid1"), "spbh", QString::fromUtf8(code));
    onNextDialog([qty](QDialog* e) {
        type(e, "Edit12", QString::fromUtf8(qty));
        click(e, "BitBtn1");
    });
    click(d, "BitBtn3");
}

// Files the rows of a master table that have no category under the
// category of the row `model` (a category window lists a category's rows
// by these columns).
void ManualShots::fileLike(const char* table, const char* key, const char* model)
{
    QString set;
    for (const char* c : {"fid", "jiid", "fid2", "fid3", "fid4", "fid5", "fid6", "fid7", "fid8", "lb"})
        set += QStringLiteral("%1%2=(select %2 from %3 where %4=:m)")
                   .arg(set.isEmpty() ? QString() : QStringLiteral(","), QLatin1String(c), QLatin1String(table), QLatin1String(key));
    sqlExec(QStringLiteral("update %1 set %2 where %3<>:m and fid is null and jiid is null").arg(QLatin1String(table), set, QLatin1String(key)),
            {{"m", QString::fromLatin1(model)}});
}

TEST_F(ManualShots, AShopsFirstWeek)
{
    // ---- First start and login
    onNextDialog([this](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit2"), "1");
        shot("登录", d);
        click(d, "spSkinButton3");
    });
    Formmain->Timer3Timer();
    ASSERT_TRUE(LoginSucceeded);
    shot("主窗口");

    QWidget* w = open("N49");
    shot("操作员管理");
    onNextDialog([this](QDialog* d) {
        shot("密码修改", d);
        d->reject();
    });
    click(w, "spSkinButton6");
    w->close();

    // The settings as a new shop fills them in: the units, the print on
    // save switched off after the picture shows it on, the company's data.
    onNextDialog([this](QDialog* d) {
        for (const char* u : {"瓶", "罐", "箱", "袋"}) {
            choose(d, "ComboBox1", "商品单位");
            type(d, "Edit23", QString::fromUtf8(u));
            click(d, "BitBtn17");
        }
        shot("基础参数设置", d);
        auto* printOnSave = child<QAbstractButton>(d, "cbsavedy");
        if (printOnSave->isChecked())
            QTest::mouseClick(printOnSave, Qt::LeftButton, {}, QPoint(6, printOnSave->height() / 2));
        EXPECT_NE(Global->str_savedy, QStringLiteral("是"));
        auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("pg1"));
        if (tabs) {
            tabs->setCurrentIndex(1);
            fill(d, {{"Edit24", "顺和副食商行"}, {"Edit25", "南门路26号"}, {"Edit26", "0571-88886666"}});
            click(d, "BitBtn20");
            shot("基础参数设置-公司信息", d);
            tabs->setCurrentIndex(2);
            shot("基础参数设置-打印纸张", d);
        }
        d->reject();
    });
    MainMenuHandlers::instance()->item("s_jcsz")->trigger();
    processEvents();

    // ---- Warehouses
    w = open("N24");
    const struct {
        const char *name, *code, *main;
    } warehouses[] = {{"总仓", "01", "是"}, {"城东店", "02", "否"}};
    for (const auto& h : warehouses) {
        type(w, "Edit1", QString::fromUtf8(h.name));
        type(w, "Edit2", QString::fromUtf8(h.code));
        choose(w, "ComboBox1", QString::fromUtf8(h.main));
        click(w, "BitBtn1");
    }
    shot("仓库名称设置");
    w->close();
    // admin as installed has no branch: the entry windows open without a
    // warehouse and the stock lists with an empty warehouse box.
    MainWarehouse = QStringLiteral("总仓");

    // ---- Goods, customers, suppliers, salespersons
    sqlExec("insert into jf_qybsp(ID,PID,Caption2,kmh,kmm) values(1,0,'饮料','1','饮料'),(2,0,'零食','2','零食')");
    sqlExec("insert into jf_qyb(ID,PID,Caption2,kmh,kmm) values(1,0,'零售店','1','零售店'),(2,0,'单位客户','2','单位客户')");
    sqlExec("insert into jf_qybgys(ID,PID,Caption2,kmh,kmm) values(1,0,'饮料批发','1','饮料批发')");

    w = open("s_spsz");
    newRecord(w, "饮料", {{"Edit1", "SP001"}, {"Edit2", "可口可乐"}, {"Edit3", "500ml"}, {"ComboBox1", "瓶"}, {"Edit4", "2.1"}, {"Edit5", "3.5"}},
              "编辑商品");
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,pyzjh) values"
            "('SP002','雪碧','330ml','罐',1.5,2.5,24,'XB'),('SP003','矿泉水','550ml','瓶',1.0,2.0,0,'KQS'),"
            "('SP004','橙汁','1L','瓶',6.0,9.0,0,'CZ')");
    fileLike("dd_spmcb", "spbh", "SP001");
    newRecord(w, "零食", {{"Edit1", "SP005"}, {"Edit2", "薯片"}, {"Edit3", "75g"}, {"ComboBox1", "袋"}, {"Edit4", "3.2"}, {"Edit5", "5"}});
    clickNode(w, "饮料");
    shot("商品资料设置");
    w->close();

    w = open("s_khgl");
    newRecord(w, "零售店",
              {{"Edit1", "K001"}, {"Edit2", "城东便利店"}, {"Edit3", "陈老板"}, {"Edit4", "东大街12号"}, {"Edit5", "13600004444"}}, "编辑客户");
    sqlExec("insert into dd_khmcb(khbh,khmc,khdz,lxr,lxdh,pyzjh) values"
            "('K002','好又多超市','西大街8号','刘经理','13900002222','HYDCS')");
    fileLike("dd_khmcb", "khbh", "K001");
    clickNode(w, "零售店");
    shot("客户管理");
    w->close();

    w = open("s_gysgl");
    newRecord(w, "饮料批发",
              {{"Edit1", "G001"}, {"Edit2", "华联饮料批发"}, {"Edit3", "王经理"}, {"Edit4", "北环路88号"}, {"Edit5", "13800001111"}});
    clickNode(w, "饮料批发");
    shot("供应商管理");
    w->close();

    w = open("s_ywygl");
    onNextDialog([this](QDialog* d) {
        type(d, "Edit1", "张小明");
        shot("编辑业务员", d);
        saveAndClose(d, "BitBtn1", "BitBtn2");
    });
    click(w, "BitBtn2");
    w->close();

    // ---- Opening stock, from 库存管理
    w = open("N3");
    const struct {
        const char *code, *name, *qty;
    } opening[] = {{"SP002", "雪碧", "30"}, {"SP003", "矿泉水", "20"}, {"SP005", "薯片", "15"}};
    bool first = true;
    for (const auto& o : opening) {
        onNextDialog([&, this](QDialog* d) {
            onNextDialog([&, this](QDialog* picker) {
                clickGridRow(child<DbGrid>(picker, "dbgrid3"), "spbh", QString::fromUtf8(o.code), 2);
                if (first)
                    shot("商品资料查询", picker);
                click(picker, "BitBtn5");
            });
            type(d, "Edit1", QString::fromUtf8(o.name));
            click(d, "BitBtn3");
            choose(d, "cbck", "总仓");
            type(d, "Edit6", QString::fromUtf8(o.qty));
            if (first)
                shot("期初数据录入", d);
            saveAndClose(d, "BitBtn1", "BitBtn2");
        });
        click(w, "BitBtn7");
        forgetDialogs();  // a single match needs no picker
        first = false;
    }
    w->close();

    // ---- Stock-in: three lines picked and typed, a fourth being typed
    w = open("N1");
    QString stockInNo;
    onNextDialog([&, this](QDialog* d) {
        stockInNo = edit(d, "Edit2")->text();
        type(d, "Edit21", "G001");
        pressKey(edit(d, "Edit21"), Qt::Key_Return);  // one supplier: taken
        choose(d, "ComboBox1", "总仓");
        bool firstPick = true;
        for (const Line& l : {Line{"可乐", "SP001", "48", ""}, Line{"雪碧", "SP002", "24", ""}, Line{"橙汁", "SP004", "12", ""},
                              Line{"矿泉水", "SP003", "40", "0.9"}}) {
            pickGoods(d, l, firstPick ? "进货选择商品" : "");
            firstPick = false;
            type(d, "Edit12", QString::fromUtf8(l.qty));
            if (*l.price)
                type(d, "Edit13", QString::fromUtf8(l.price));
            if (QLatin1String(l.code) == QLatin1String("SP003"))
                shot("新增入库单", d);
            click(d, "BitBtn1");
        }
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    processEvents(20);
    clickGridRow(child<DbGrid>(w, "dbgrid3"), "ddbh", stockInNo, 1);
    shot("进货入库管理");
    w->close();

    // ---- Stock-out: picked from the stock
    w = open("s_ckdgl");
    QString saleNo;
    onNextDialog([&, this](QDialog* d) {
        saleNo = edit(d, "Edit2")->text();
        type(d, "Edit21", "K001");
        pressKey(edit(d, "Edit21"), Qt::Key_Return);
        choose(d, "ComboBox1", "总仓");
        sellLines(d, {{"SP001", "SP001", "24", "3.5"}, {"SP002", "SP002", "12", "2.5"}, {"SP005", "SP005", "5", "5"}}, "出库选择库存");
        shot("新增出库单", d);
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    processEvents(20);
    clickGridRow(child<DbGrid>(w, "dbgrid3"), "xsdh", saleNo, 1);
    shot("销售出库单管理");
    w->close();

    // A second customer buys too, for the statements and summaries.
    w = open("s_ckdgl");
    onNextDialog([&, this](QDialog* d) {
        type(d, "Edit21", "K002");
        pressKey(edit(d, "Edit21"), Qt::Key_Return);
        choose(d, "ComboBox1", "总仓");
        sellLines(d, {{"SP003", "SP003", "20", "2"}, {"SP004", "SP004", "6", "9"}});
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    w->close();

    // ---- Returns: the customer brings 4 bottles back ...
    w = open("N17");
    onNextDialog([&, this](QDialog* d) {
        onNextDialog([&, this](QDialog* picker) {
            type(picker, "Edit6", saleNo);
            click(picker, "BitBtn1");
            shot("选择出库单", picker);
            click(picker, "BitBtn4");
        });
        click(d, "BitBtn14");
        changeLine(d, "SP001", "4");
        clickGridRow(child<DbGrid>(d, "DBGrid1"), "spbh", "SP002");
        click(d, "BitBtn13");  // 删除一行, answered 是
        clickGridRow(child<DbGrid>(d, "DBGrid1"), "spbh", "SP005");
        click(d, "BitBtn13");
        shot("新增出库退货单", d);
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    shot("出库退货管理");
    w->close();

    // ... and two bottles of orange juice go back to the supplier.
    w = open("N16");
    onNextDialog([&, this](QDialog* d) {
        onNextDialog([&](QDialog* picker) {
            type(picker, "Edit6", stockInNo);
            click(picker, "BitBtn1");
            click(picker, "BitBtn4");
        });
        click(d, "BitBtn14");
        for (const char* gone : {"SP001", "SP002", "SP003"}) {
            clickGridRow(child<DbGrid>(d, "DBGrid1"), "spbh", gone);
            click(d, "BitBtn13");
        }
        changeLine(d, "SP004", "2");
        type(d, "Edit20", "包装破损");
        shot("新增入库退货单", d);
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    w->close();

    // ---- Transfer to the branch
    w = open("N26");
    onNextDialog([&, this](QDialog* d) {
        choose(d, "ComboBox1", "总仓");
        choose(d, "ComboBox2", "城东店");
        for (const Line& l : {Line{"SP001", "SP001", "12", ""}, Line{"SP002", "SP002", "6", ""}}) {
            onNextDialog([&](QDialog* picker) {
                auto* grid = child<DbGrid>(picker, "dbgrid1");
                clickGridRow(grid, "ckmc", "总仓", 1);
                click(picker, "BitBtn1");
            });
            type(d, "Edit6", QString::fromUtf8(l.code));
            click(d, "BitBtn11");
            forgetDialogs();
            type(d, "Edit12", QString::fromUtf8(l.qty));
            click(d, "BitBtn1");
        }
        type(d, "Edit4", "城东店补货");
        shot("新增调拨单", d);
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    shot("调拨管理");
    w->close();

    // ---- Write-off
    w = open("N33");
    onNextDialog([&, this](QDialog* d) {
        choose(d, "ComboBox1", "总仓");
        type(d, "Edit20", "运输压坏");
        onNextDialog([&](QDialog* picker) {
            clickGridRow(child<DbGrid>(picker, "dbgrid1"), "ckmc", "总仓", 1);
            click(picker, "BitBtn1");
        });
        type(d, "Edit6", "SP002");
        click(d, "BitBtn11");
        forgetDialogs();
        type(d, "Edit12", "2");
        click(d, "BitBtn1");
        shot("新增报损单", d);
        click(d, "BitBtn6");
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton2");
    shot("报损管理");
    w->close();

    // ---- Count, from 库存管理
    w = open("N3");
    onNextDialog([&, this](QDialog* counts) {
        onNextDialog([&, this](QDialog* e) {
            onNextDialog([](QDialog* picker) { click(picker, "BitBtn1"); });
            type(e, "Edit1", "SP003");
            click(e, "BitBtn3");
            forgetDialogs();
            type(e, "Edit10", "38");
            type(e, "Edit11", "月底盘点");
            shot("新增盘点", e);
            saveAndClose(e, "BitBtn1", "BitBtn2");
        });
        click(counts, "BitBtn2");
        click(counts, "BitBtn1");
        shot("仓库盘点", counts);
        click(counts, "BitBtn4");
    });
    click(w, "BitBtn2");

    // ---- The stock list and its limits
    sqlExec("update dd_kcb set xx=20, sx=100 where spbh='SP002' and ckmc='总仓'");
    sqlExec("update dd_kcb set xx=0, sx=30 where spbh='SP005' and ckmc='总仓'");
    click(w, "spSkinButton5");
    shot("库存管理");
    onNextDialog([this](QDialog* d) {
        click(d, "BitBtn1");
        shot("库存上下线设置", d);
        click(d, "BitBtn4");
    });
    click(w, "BitBtn6");
    w->close();

    // ---- Money: a payment received, the book, the statements
    w = open("N55");
    onNextDialog([this](QDialog* d) {
        type(d, "Edit4", "K001");
        type(d, "Edit5", "城东便利店");
        type(d, "Edit1", "货款");
        type(d, "Edit2", "50");
        shot("新增收入", d);
        saveAndClose(d, "BitBtn1", "BitBtn2");
    });
    click(w, "BitBtn2");
    click(w, "BitBtn1");
    shot("财务收支管理");
    w->close();

    w = open("N35");
    type(w, "Edit1", "城东便利店");
    type(w, "Edit4", "K001");
    click(w, "BitBtn1");
    shot("财务应收账期管理");
    w->close();

    clickButton(Formmain, "spSkinButton7");
    processEvents(20);
    w = front();
    ASSERT_NE(w, nullptr);
    type(w, "Edit1", "华联饮料批发");
    type(w, "Edit4", "G001");
    click(w, "BitBtn1");
    shot("财务应付款对账");
    w->close();

    w = open("s_xsddgl");
    type(w, "Edit4", "K001");
    click(w, "spSkinButton5");
    shot("出库对帐单管理");
    onNextDialog([this](QDialog* preview) {
        shot("对帐单预览", preview);
        click(preview, "btnClose");
    });
    click(w, "spSkinButton1");
    w->close();

    // ---- The report and the summaries
    w = open("N34");
    type(w, "Edit2", QDate::currentDate().addDays(-QDate::currentDate().day() + 1).toString("yyyy-MM-dd"));
    click(w, "BitBtn1");
    shot("进销存报表");
    w->close();

    w = open("s_sphz");
    click(w, "BitBtn1");
    shot("商品出库汇总");
    w->close();

    w = open("N29");
    click(w, "spSkinButton5");
    shot("出库明细查询");
    w->close();

    w = open("N20");
    clickGridRow(child<DbGrid>(w, "dbgrid3"), "spbh", "SP001", 1);
    shot("单个商品进销存明细");
    w->close();

    w = open("s_ckpl");
    click(w, "spSkinButton5");
    shot("出库单批量操作管理");
    w->close();

    // ---- Printing and the designer, from a stored stock-in
    w = open("N1");
    clickGridRow(child<DbGrid>(w, "dbgrid3"), "ddbh", stockInNo, 1);
    onNextDialog([&, this](QDialog* d) {
        onNextDialog([&, this](QDialog* preview) {
            shot("打印预览", preview);
            onNextDialog([this](QDialog* print) {
                shot("打印", print);
                print->reject();
            });
            click(preview, "btnPrint");
            click(preview, "btnClose");
        });
        click(d, "BitBtn5");
        onNextDialog([this](QDialog* designer) {
            designer->resize(1100, 680);
            shot("报表设计", designer);
            designer->reject();
        });
        click(d, "BitBtn8");
        msgs.answers.clear();
        click(d, "BitBtn9");
    });
    click(w, "spSkinButton6");
    w->close();

    // ---- Backup
    w = open("N14");
    shot("数据备份与恢复");
    w->close();

    if (!qEnvironmentVariableIsEmpty("MANUALSHOTS_CONTROLS"))
        printf("-- messages\n%s\n", qPrintable(msgs.texts().join(QLatin1Char('\n'))));
}
