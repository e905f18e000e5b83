// A database file held by another program while a document is saved.
#include "support/admintest.h"
#include "support/databaseholder.h"
#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/db/sqliteerror.h"
#include "purchase/purchase.h"
#include "purchase/xzcg.h"
#include "stockcontrol/stockcontrol.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace {

class BusyDatabase : public AdminTest {
protected:
    void installWindows() override
    {
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallPurchaseWindows();
        InstallStockListWindows();
        InstallTransferWindows();
    }
    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,pyzjh) values('SP001','可口可乐','500ml','瓶',2,3,'kkkl')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G001','华联供货商','hlghs')");
        sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K001','东方客户','dfkh')");
        sqlExec("insert into dd_kcb(spbh,spmc,xhgg,dw,ckmc,kcsl) values('SP001','可口可乐','500ml','瓶','总仓',10)");
        Global->str_savedy = QStringLiteral("否");
        BusyWait::setMilliseconds(300);
    }
    void TearDown() override
    {
        BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds);
        AdminTest::TearDown();
    }
    static void choose(QComboBox* box, const char* text) { box->setCurrentIndex(box->findText(QString::fromUtf8(text))); }
    // A counterparty typed into the header, the goods from 总仓.
    static void header(TEntryWindow* w, const char* code, const char* name)
    {
        typeText(w->Edit21, QString::fromLatin1(code));
        typeText(w->Edit3, QString::fromUtf8(name));
        choose(w->ComboBox1, "总仓");
    }
    // A line of 2 × SP001 typed into the editors and added, at 1.5 where
    // the window has prices.
    static void line(TEntryWindow* w, bool priced = true)
    {
        typeText(w->Edit6, "SP001");
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        typeText(w->Edit12, "2");
        if (priced)
            typeText(w->Edit13, "1.5");
        clickButton(w, "BitBtn1");
    }
};

// An entry window of one kind, opened as 新增 opens it and filled with a
// document of one line.
struct BusyCase {
    const char* name;
    const char* headerTable;
    const char* scratchTable;
    std::function<std::unique_ptr<TEntryWindow>()> open;
};

template <class W>
std::unique_ptr<TEntryWindow> opened(W*& global)
{
    auto w = std::make_unique<W>();
    global = w.get();
    w->ini->click();
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}

} // namespace

// A save waits once for the database (the rereads after it do not wait
// again), then says that the database is busy, naming its file, and that
// the document was not saved; nothing is stored, the typed lines stay, and
// once the other program lets go the same document saves.
TEST_F(BusyDatabase, ASaveWaitsOnceAndSaysTheDocumentWasNotSaved)
{
    const BusyCase cases[] = {
        {"stock-in", "dd_rkhzb", "dd_rkmxbls",
         [] {
             auto w = opened(Formxzrk);
             header(w.get(), "G001", "华联供货商");
             line(w.get());
             return w;
         }},
        {"stock-out", "dd_ckhzb", "dd_ckmxbls",
         [] {
             auto w = opened(Formxzck);
             header(w.get(), "K001", "东方客户");
             line(w.get());
             return w;
         }},
        {"purchase", "dd_cghzb", "dd_cgmxbls",
         [] {
             auto w = opened(Formxzcg);
             Formxzcg->edjlx->setText(QStringLiteral("采购单"));
             typeText(w->Edit21, "G001");
             clickButton(w.get(), "BitBtn10");  // the supplier looked up
             line(w.get());
             return w;
         }},
        {"transfer", "dd_dbhzb", "dd_dbbls",
         [] {
             auto w = opened(Formxzdb);
             choose(w->ComboBox1, "总仓");
             choose(Formxzdb->ComboBox2, "东店");
             line(w.get(), false);
             return w;
         }},
        {"write-off", "dd_bshzb", "dd_bsmxbls",
         [] {
             auto w = opened(Formxzbs);
             choose(w->ComboBox1, "总仓");
             line(w.get());
             return w;
         }},
    };
    const QString file = QDir::toNativeSeparators(QFileInfo(AppPaths::databaseFile()).canonicalFilePath());
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TEntryWindow> w = c.open();
        ASSERT_EQ(sqlCount(c.scratchTable), 1) << msgs.texts().join('\n').toStdString();
        msgs.clear();
        const auto stock = [this] { return sqlValue("select group_concat(ckmc||kcsl) from dd_kcb where spbh='SP001'").toString(); };
        const QString stockBefore = stock();
        {
            DatabaseHolder other(AppPaths::databaseFile(), Global->dbPassword);
            ASSERT_TRUE(other.held());
            const int waitsBefore = BusyWait::runOut();
            clickButton(w.get(), "BitBtn6");
            EXPECT_EQ(BusyWait::runOut() - waitsBefore, 1);
            EXPECT_EQ(msgs.last(), QString(QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.3秒仍没有让出来，"
                                                               "请稍后再试。\n单据没有保存，库存和明细都没有改变。")
                                           .arg(file)));
        }
        processEvents();
        EXPECT_EQ(sqlCount(c.headerTable), 0);
        EXPECT_EQ(sqlCount(c.scratchTable), 1);
        EXPECT_EQ(stock(), stockBefore);
        msgs.clear();
        clickButton(w.get(), "BitBtn6");
        EXPECT_EQ(sqlCount(c.headerTable), 1) << msgs.texts().join('\n').toStdString();
        EXPECT_EQ(sqlCount(c.scratchTable), 0);
        w->close();
        sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(c.headerTable)));
    }
}
