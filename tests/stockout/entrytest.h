#pragma once
#include "core/docnumbers.h"
#include "masterdata/masterdata.h"
#include "platform/text/datetext.h"
#include "stockin/stockin.h"
#include "stockout/stockouttest.h"
#include "stockout/xzck.h"
#include "support/dbreads.h"
#include "support/entrydriver.h"

#include <memory>

// A shop with goods in stock, members with points, and the stock-out entry
// window opened as the stock-out list opens it.
//
//   P1 板蓝根 per piece bought at 8 (per box 90, 12 to a box), sold at 12.5
//   P2 感冒灵 bought at 20, sold at 30, no pieces per box
//   P3 维生素 bought at 2 (per box 18, 10 to a box), sold at 3
//   stock: P1 100 and P2 6 in 总仓, P1 5 in 东店
//   members: C01 华联超市 20 points, C02 联华商行 0 points; K10 no member
class StockOutEntryTest : public StockOutTest, public EntryDriver<TFormxzck>, public DbReads {
protected:
    StockOutEntryTest() : EntryDriver(Formxzck) {}

    void SetUp() override
    {
        StockOutTest::SetUp();
        InstallMasterDataWindows();
        InstallStockInWindows();
        Global->str_savedy = QStringLiteral("否");
        Global->str_ckmc = QStringLiteral("总仓");
        Global->strjf1 = QStringLiteral("10");
        Global->strjf2 = QStringLiteral("1");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,pyzjh,jhdj,zxjhdj,zxs,xsdj,zxdj,cd,pzwh,qx,qxdw) values"
                "('P1','板蓝根','10g*20','盒','blg',8,90,12,12.5,140,'本地厂','国药准字1',24,'月'),"
                "('P2','感冒灵','12袋','盒','gml',20,0,0,30,0,'乙厂','',12,'月'),"
                "('P3','维生素','100片','瓶','wss',2,18,10,3,28,'','',0,'')");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,ph,scrq,yxrq) values"
                "('P1','总仓','板蓝根','10g*20','盒',100,'B1','2024-01-01','2026-01-01'),"
                "('P2','总仓','感冒灵','12袋','盒',6,'',null,null),"
                "('P1','东店','板蓝根','10g*20','盒',5,'B2',null,null)");
        sqlExec("insert into dd_fyb(khbh,khmc,jf) values('C01','华联超市',20),('C02','联华商行',0)");
        sqlExec("insert into dd_fzb(bz,nr) values('商品单位','盒'),('商品单位','瓶')");
    }

    void TearDown() override
    {
        closeWindow();
        StockOutTest::TearDown();
    }

    // 修改: the stored document opened in a new window.
    TFormxzck* openStored(const QString& no)
    {
        closeWindow();
        w = std::make_unique<TFormxzck>();
        Formxzck = w.get();
        w->openStoredDocument(no);
        showWindow();
        return w.get();
    }

    void customer(const QString& code, const QString& name) { party(code, name); }

    // A scratch line of whole boxes, as a stored document or 转入出库单 brings it.
    void scratchBoxLine(const QString& code, const QString& name, double boxes, double boxPrice)
    {
        sqlExec("insert into dd_ckmxbls(xsdh,spbh,spmc,dw,sl,dj,je,czy,drq,bzsm,jhdj,sfzx,qx,qxdw) "
                "values(:x,:b,:m,'箱',:sl,:dj,:je,'系统管理员',:drq,'',0,1,0,'')",
                {{"x", w->Edit2->text()}, {"b", code}, {"m", name}, {"sl", boxes}, {"dj", boxPrice},
                 {"je", boxes * boxPrice}, {"drq", QDate::currentDate()}});
        w->refreshLines();
    }

    static QString today(int seq) { return numberOfToday(QStringLiteral("CK"), seq); }
};
