#pragma once
#include "support/admintest.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "support/dbreads.h"
#include "support/entrydriver.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/dbgrid.h"
#include "purchase/cggl.h"
#include "purchase/purchase.h"
#include "purchase/xzcg.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockout/stockout.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLabel>

// The purchase windows installed (with the stock-in and stock-out ones they
// open), admin logged in over 总仓 and 东店, two suppliers and three goods
// on file (SP003 with a tax rate of 13%).
class PurchaseTest : public AdminTest, protected EntryDriver<TFormxzcg>, protected DbReads {
protected:
    PurchaseTest() : EntryDriver<TFormxzcg>(Formxzcg) {}

    void installWindows() override
    {
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallPurchaseWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,gysdz,lxr,lxdh,pyzjh) values"
                "('G001','华联供货商','杭州市滨江区','王经理','13800001111','HLGHS'),"
                "('G002','东方批发','宁波市','李经理','13900002222','DFPF')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxjhdj,xsdj,zxs,slz,cd,pzwh,qx,qxdw) values"
                "('SP001','可口可乐','500ml','瓶',2.1,48,3.5,24,0,'本地厂','',12,'月'),"
                "('SP002','雪碧','330ml','罐',1.5,34,2.5,24,0,'本地厂','',12,'月'),"
                "('SP003','矿泉水','550ml','瓶',1.0,20,2.0,24,13,'山泉厂','卫食123',6,'月')");
        sqlExec("insert into dd_ywyb(xm) values('小王')");
        Global->str_savedy = QStringLiteral("否");  // tests that print say so
    }
    void TearDown() override
    {
        closeWindow();
        AdminTest::TearDown();
    }

    // 新增 as the list opens it, for an order (采购单) or a request.
    TFormxzcg* openKind(const QString& kind)
    {
        openNew();
        w->edjlx->setText(kind);
        return w.get();
    }
    // A purchase order to G001 with the lines typed, deposit `deposit`.
    void supplier()
    {
        typeText(w->Edit21, "G001");
        clickButton(w.get(), "BitBtn10");
    }
    QString today(int seq) const { return numberOfToday(QStringLiteral("CG"), seq); }
    // 修改: the stored document opened in a new window.
    void openStored(const QString& no)
    {
        closeWindow();
        w = std::make_unique<TFormxzcg>();
        Formxzcg = w.get();
        w->openStoredDocument(no);
        showWindow();
    }

    double value(const QString& sql, const QVariantMap& params = {}) { return sqlValue(sql, params).toDouble(); }

    // Closes a picker when a dialog handler ends, so that a failed step
    // does not leave it open.
    struct ClosesOnExit {
        QDialog* d;
        ~ClosesOnExit()
        {
            if (d->isVisible())
                d->done(7);
        }
    };
    // A dialog in front and active, as for a person, so that keys reach its
    // focused control.
    static bool bringToFront(QDialog* d)
    {
        processEvents();
        d->activateWindow();
        return QTest::qWaitForWindowActive(d) && QApplication::activeWindow() == d;
    }

    // The message boxes shown (file dialogs aside).
    QStringList boxes() const
    {
        QStringList out;
        for (const Msg::Request& r : msgs.shown)
            if (r.kind == Msg::Request::Box)
                out << r.text;
        return out;
    }
};
