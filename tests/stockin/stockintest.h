/*
 * Sets up the shared stock-in fixture: each test starts on a fresh database holding two
 * warehouses, four goods, three suppliers, two units and two payment methods, with 张三 as operator
 * and 总仓 as the default warehouse. The entry window lives in w, owned by the fixture while the
 * global Formxzrk points at it. openStored replaces that window with one over a stored document,
 * and TearDown closes it before the base fixture tears down. scratchBoxLine writes straight into
 * the scratch line table under the window's current number, then has the window reload its lines.
 */
#pragma once
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/ui/dbgrid.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "support/apptest.h"
#include "support/dbreads.h"
#include "support/entrydriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// A fresh database with two warehouses, a few goods and suppliers, and the
// stock-in entry window opened as the list's 新增 and 修改 open it.
class StockInTest : public AppTest, public EntryDriver<TFormxzrk>, public DbReads {
protected:
    // EntryDriver is given the global Formxzrk, the same pointer openStored sets.
    StockInTest() : EntryDriver(Formxzrk) {}

    void SetUp() override
    {
        AppTest::SetUp();
        OperatorName = QStringLiteral("张三");
        CurrentUserName = QStringLiteral("张三");
        CurrentUserId = QStringLiteral("001");
        // 否 and 总仓 give every test the same save setting and default warehouse.
        Global->str_savedy = QStringLiteral("否");
        Global->str_ckmc = QStringLiteral("总仓");
        for (const char* w : {"总仓", "分仓"})
            sqlExec(QStringLiteral("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('',:c,'')"), {{"c", QString::fromUtf8(w)}});
        // code, name, model, unit, purchase price, per-box purchase price, pieces per box, tax rate
        addGoods("SP001", "可口可乐", "500ml", "瓶", 2.1, 48, 24, 13);
        addGoods("SP002", "雪碧", "330ml*12", "箱", 2.0, 22, 12, 0);
        // SP003 has 0 pieces per box, so a whole-box line of it cannot be saved, as the save tests
        // check.
        addGoods("SP003", "矿泉水", "550ml", "瓶", 1.0, 20, 0, 0);
        addGoods("SP005", "红茶", "500ml*15", "箱", 3.0, 40, 15, 0);
        sqlExec(QStringLiteral("insert into dd_gysmcb(gysbh,gysmc,gysdz,lxr,lxdh,pyzjh) values"
                               "('G001','华联供货商','杭州市滨江区','王经理','13800001111','HLGHS'),"
                               "('G002','华润饮料','杭州市西湖区','李经理','13900002222','HRYL'),"
                               "('H100','恒大食品','宁波市','赵经理','13700003333','HDSP')"));
        for (const char* u : {"瓶", "箱"})
            sqlExec(QStringLiteral("insert into dd_fzb(bz,nr) values('商品单位',:n)"), {{"n", QString::fromUtf8(u)}});
        for (const char* m : {"现金", "转账"})
            sqlExec(QStringLiteral("insert into dd_fzb(bz,nr) values('付款方式',:n)"), {{"n", QString::fromUtf8(m)}});
    }

    void TearDown() override
    {
        // The window goes before AppTest::TearDown, the reverse of SetUp's order.
        closeWindow();
        AppTest::TearDown();
    }

    void addGoods(const char* spbh, const char* spmc, const char* xhgg, const char* dw, double jhdj, double zxjhdj,
                  int zxs, double slz)
    {
        sqlExec(QStringLiteral("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxjhdj,zxs,slz,cd,pzwh,qx,qxdw) "
                               "values(:b,:m,:x,:d,:j,:zj,:z,:s,'本地厂','批1',12,'月')"),
                {{"b", QString::fromUtf8(spbh)}, {"m", QString::fromUtf8(spmc)}, {"x", QString::fromUtf8(xhgg)},
                 {"d", QString::fromUtf8(dw)}, {"j", jhdj}, {"zj", zxjhdj}, {"z", zxs}, {"s", slz}});
    }

    // 修改: the stored document opened in a new window.
    TFormxzrk* openStored(const QString& no)
    {
        closeWindow();
        // The new window replaces the one closed above; w owns it and Formxzrk only points at it.
        w = std::make_unique<TFormxzrk>();
        Formxzrk = w.get();
        w->openStoredDocument(no);
        showWindow();
        return w.get();
    }

    void supplier(const QString& code, const QString& name) { party(code, name); }

    // A scratch line as the workbook import writes a whole-box line.
    void scratchBoxLine(const QString& code, const QString& name, double boxes, double boxPrice)
    {
        // sfzx is 1 and the amount is boxes times the box price, e.g. 2 boxes at 22.5 give je 45;
        // ddbh is the number the window shows, so the line belongs to the open document.
        sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,spbh,spmc,dw,sl,dj,je,czy,drq,bzsm,jhdj,sfzx,qx,qxdw) "
                               "values(:d,:b,:m,'箱',:sl,:dj,:je,'张三',:drq,'',0,1,6,'月')"),
                {{"d", w->Edit2->text()}, {"b", code}, {"m", name}, {"sl", boxes}, {"dj", boxPrice},
                 {"je", boxes * boxPrice}, {"drq", QDate::currentDate()}});
        // The window reloads its lines so the row written behind it shows in the grid before the
        // next step.
        w->refreshLines();
    }

    // today(1) is the day's first RK number, the one a first new document takes.
    static QString today(int seq) { return numberOfToday(QStringLiteral("RK"), seq); }
};
