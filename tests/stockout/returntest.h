#pragma once
#include "stockouttest.h"
#include "stockout/dcckxx.h"
#include "stockout/xzckth.h"
#include "support/dbreads.h"
#include "support/entrydriver.h"

#include <memory>

// A stock-out document CK01 of 华联超市 (a member with 100 points) selling
// two lines of 板蓝根 and one of 感冒灵 from stock, and the return window
// opened as the return list's 新增 opens it.
class ReturnTest : public StockOutTest, public EntryDriver<TFormxzckth>, public DbReads {
protected:
    ReturnTest() : EntryDriver(Formxzckth) {}

    void SetUp() override
    {
        StockOutTest::SetUp();
        Global->str_savedy = "否";
        Global->strjf1 = "10";
        Global->strjf2 = "1";
        // code, name, purchase price, per box, sale price, per box, pieces per box
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,pyzjh,jhdj,zxjhdj,xsdj,zxdj,zxs,cd,pzwh) values"
                "('P1','板蓝根','500g','盒','blg',6,58,10,95,10,'甲厂','国药1'),"
                "('P2','感冒灵','500g','盒','gml',5,0,8,0,0,'乙厂',''),"
                "('P3','维生素P3','500g','瓶','wss',2,0,4,0,0,'丙厂','')");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl,ph) values('P1','总仓','板蓝根',100,'B1'),('P2','总仓','感冒灵',50,'')");
        sqlExec("insert into dd_fyb(khbh,khmc,jf) values('C01','华联超市',100),('C02','联华商行',40)");
        store({"CK01", "C01", daysAgo(1), {{"P1", 5, 10, 6}, {"P2", 2, 8, 5}, {"P1", 3, 10, 6}}, "小王", "系统管理员", "转账", "HT-9"});
    }
    void TearDown() override
    {
        closeWindow();
        StockOutTest::TearDown();
    }

    static QString ct(int seq) { return numberOfToday("CT", seq, CurrentUserId); }

    // 直接选择出库单: searches `number` in the picker, unticks the lines
    // at the given rows and chooses.
    void pickSource(const QString& number, std::vector<int> untick = {})
    {
        onDialog([number, untick](QDialog* d) {
            auto* picker = static_cast<TFormdcckxx*>(d);
            EXPECT_EQ(Formdcckxx, picker);
            typeText(picker->Edit6, number);
            clickButton(picker, "BitBtn1");
            for (int r : untick)
                QTest::mouseClick(picker->DBGrid2->viewport(), Qt::LeftButton, {},
                                  picker->DBGrid2->visualRect(picker->DBGrid2->model()->index(r, 0)).center());
            clickButton(picker, "BitBtn4");
        });
        clickButton(w.get(), "BitBtn14");
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
    }

    // spbh/sl/dj of the scratch lines.
    QStringList scratch() { return rows("select spbh,sl,dj from dd_ckmxblsth order by iid"); }
    void setQuantity(int row, double sl)
    {
        sqlExec("update dd_ckmxblsth set sl= :sl where iid=(select iid from dd_ckmxblsth order by iid limit 1 offset :r)",
                {{"sl", sl}, {"r", row}});
        w->refreshLines();
    }

    // thsl/thje of the stock-out lines in their order, and of the header with thllje.
    QStringList returned(const QString& xsdh = "CK01")
    {
        return rows("select thsl,thje from dd_ckmxb where xsdh= :x order by iid", {{"x", xsdh}})
               + rows("select thsl,thje,thllje from dd_ckhzb where xsdh= :x", {{"x", xsdh}});
    }
};
