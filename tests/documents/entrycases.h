#pragma once
// Every document entry window as its list opens it, and a fixture that
// opens them one after another over goods with stock in two warehouses.
#include "core/global.h"
#include "core/sharedglobals.h"
#include "purchase/xzcg.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockin/xzrk.h"
#include "stockin/xzrkth.h"
#include "stockout/xzck.h"
#include "stockout/xzckth.h"
#include "support/apptest.h"
#include "support/dbreads.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>


// One entry window as its list opens it, with what its save needs in the
// header besides its lines.
struct EntryCase {
    const char* name;
    std::function<std::unique_ptr<TEntryWindow>()> open;
    bool counterparty;  // its lines need a supplier or customer first
    bool imports;       // its grid menu imports lines from a workbook
    bool editsGrid;     // its grid's quantity and price cells are typed into
    QString quantityColumn = QStringLiteral("sl");
    std::function<void(TEntryWindow&)> header = {};  // beyond date, party and warehouse
};

template <class W>
std::function<std::unique_ptr<TEntryWindow>()> opener(W*& global)
{
    return [&global] {
        auto w = std::make_unique<W>();
        global = w.get();
        w->ini->click();
        return std::unique_ptr<TEntryWindow>(std::move(w));
    };
}

inline const std::vector<EntryCase>& entryCases()
{
    static const std::vector<EntryCase> cases = {
        {"stock-in", opener(Formxzrk), true, true, true},
        {"stock-in return", opener(Formxzrkth), true, false, false},
        {"stock-out", opener(Formxzck), true, true, true},
        {"stock-out return", opener(Formxzckth), true, true, true},
        {"purchase", opener(Formxzcg), true, true, true},
        {"transfer", opener(Formxzdb), false, false, false, QStringLiteral("dbsl"),
         [](TEntryWindow& w) {
             auto* in = static_cast<TFormxzdb&>(w).ComboBox2;
             in->setCurrentIndex(in->findText(QStringLiteral("东店")));
         }},
        {"write-off", opener(Formxzbs), false, false, false},
    };
    return cases;
}

class EntryWindowsTest : public AppTest, public DbReads {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        OperatorName = QStringLiteral("张三");
        CurrentUserName = QStringLiteral("张三");
        CurrentUserId = QStringLiteral("001");
        MainWarehouse = QStringLiteral("总仓");
        PurchaseDocKind = QStringLiteral("采购单");
        Global->str_savedy = QStringLiteral("否");
        Global->str_ckmc = QStringLiteral("总仓");
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是'),('2','东店','否')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxs) values('SP001','可口可乐','500ml','瓶',2.1,24)");
        sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl) values('SP001','可口可乐','总仓',50),('SP001','可口可乐','东店',5)");
        // The party open() types, on file as a supplier and as a customer.
        sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('K001','城东便利店')");
        sqlExec("insert into dd_khmcb(khbh,khmc) values('K001','城东便利店')");
    }
    void TearDown() override
    {
        w.reset();
        AppTest::TearDown();
    }

    void open(const EntryCase& c)
    {
        bringUp(c);
        fillHeader(c);
    }
    // The window as it opens, in front, so that focus moves as for a person.
    void bringUp(const EntryCase& c)
    {
        w = c.open();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // What the window's save needs in the header besides the date.
    void fillHeader(const EntryCase& c)
    {
        if (c.counterparty) {
            typeText(w->Edit21, QStringLiteral("K001"));
            typeText(w->Edit3, QStringLiteral("城东便利店"));
        }
        if (c.header)
            c.header(*w);
    }
    // A goods item typed by hand into the line editors, not added: its code,
    // its name, the quantity and, where one is given, the price.
    void typeGoodsLine(const QString& sl, const QString& dj = QString(), const QString& spbh = QStringLiteral("SP001"),
                       const QString& spmc = QStringLiteral("可口可乐"))
    {
        typeText(w->Edit6, spbh);
        typeText(w->Edit7, spmc);
        typeText(w->Edit12, sl);
        if (!dj.isNull())
            typeText(w->Edit13, dj);
    }
    // SP001 picked as a clerk picks it: its code, Enter, and the row of 总仓
    // taken in the picker when the window shows one.
    void pickGoods()
    {
        bool shown = false;
        onDialog([&shown](QDialog* d) {
            shown = true;
            auto* grid = d->findChild<DbGrid*>();
            ASSERT_NE(grid, nullptr) << d->objectName().toStdString();
            Query* q = grid->query();
            for (int r = 0; r < q->recordCount(); ++r)
                if (q->text(r, q->fieldIndex("spbh")) == QLatin1String("SP001")
                    && (!q->hasField("ckmc") || q->text(r, q->fieldIndex("ckmc")) == QStringLiteral("总仓")))
                    grid->setCurrentIndex(grid->model()->index(r, 1));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return);
        });
        typeText(w->Edit6, QStringLiteral("SP001"));
        QTest::keyClick(w->Edit6, Qt::Key_Return);
        processEvents();
        if (!shown)
            forgetDialogHandlers();
    }
    // Every window that imports lines, opened in turn, its header filled.
    void forEachImportingWindow(const std::function<void(const EntryCase&)>& work)
    {
        for (const EntryCase& c : entryCases()) {
            if (!c.imports)
                continue;
            SCOPED_TRACE(c.name);
            open(c);
            work(c);
            w.reset();
        }
    }
    int scratchLines() { return sqlCount(w->shape().kind->scratch); }
    // What the stock table and the documents hold, to see that a refusal changed nothing.
    QStringList books()
    {
        return column("select spbh||'/'||ckmc||'/'||kcsl from dd_kcb order by iid")
               << QString::number(sqlCount(w->shape().kind->header)) << QString::number(sqlCount(w->shape().kind->lines));
    }

    std::unique_ptr<TEntryWindow> w;
};

