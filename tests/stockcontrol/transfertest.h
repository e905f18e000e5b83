#pragma once
#include "stockcontrol/stocklisttest.h"
#include "stockcontrol/stockcontrol.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "support/entrydriver.h"
#include "masterdata/dckcxx.h"

#include <QLabel>
#include <QStatusBar>

// The transfer and write-off windows installed beside the stock list,
// admin logged in over 总仓 (the main warehouse) and 东店, a third
// warehouse 西店 and the goods of the stock list's fixture.
class TransferTest : public StockListTest {
protected:
    void installWindows() override
    {
        StockListTest::installWindows();
        InstallTransferWindows();
    }

    void SetUp() override
    {
        StockListTest::SetUp();
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('3','西店','否')");
        MainWarehouse = QStringLiteral("总仓");
        sqlExec("insert into dd_fzb(bz,nr) values('商品单位','支'),('商品单位','本')");
    }

    double stock(const char* spbh, const char* ckmc)
    {
        return sqlValue("select kcsl from dd_kcb where spbh= :s and ckmc= :c",
                        {{"s", QString::fromUtf8(spbh)}, {"c", QString::fromUtf8(ckmc)}})
            .toDouble();
    }
    bool hasRow(const char* spbh, const char* ckmc)
    {
        return sqlCount("dd_kcb", "spbh= :s and ckmc= :c", {{"s", QString::fromUtf8(spbh)}, {"c", QString::fromUtf8(ckmc)}}) > 0;
    }
    static QString today() { return DateText::today(); }
    // Adds `n` lines of one goods item to a scratch table as its window keeps them.
    void addScratchLines(const char* table, const char* columns, const char* values, int n)
    {
        sqlExec(QStringLiteral("insert into %1(%2) select %3 from "
                               "(with recursive n(i) as (select 1 union all select i+1 from n where i< :n) select i from n)")
                    .arg(QLatin1String(table), QLatin1String(columns), QString::fromUtf8(values)),
                {{"n", n}});
    }
    // What the stock picker showed: the warehouses of its rows as loaded,
    // its warehouse box and whether it could be changed, and the rows'
    // warehouses after its own 查询.
    struct PickerSeen {
        QStringList listed, searched;
        QString box;
        bool boxFree = true;
    };
    // Types `spbh` into the goods code `code` of an entry window, searches
    // the stock with Enter and chooses the row of `spbh` in warehouse `ckmc`.
    PickerSeen pickStock(QLineEdit* code, const char* spbh, const char* ckmc)
    {
        PickerSeen seen;
        onDialog([&seen, spbh, ckmc](QDialog* d) {
            auto* picker = static_cast<TFormdckcxx*>(d);
            Query* q = picker->dbgrid3->query();
            auto warehouses = [q] {
                QStringList out;
                for (int r = 0; r < q->recordCount(); ++r)
                    out << q->text(r, q->fieldIndex("ckmc"));
                return out;
            };
            seen.listed = warehouses();
            seen.box = picker->ComboBox1->currentText();
            seen.boxFree = picker->ComboBox1->isEnabled();
            clickButton(picker, "BitBtn3");
            seen.searched = warehouses();
            for (int r = 0; r < q->recordCount(); ++r)
                if (q->text(r, q->fieldIndex("spbh")) == QString::fromUtf8(spbh)
                    && q->text(r, q->fieldIndex("ckmc")) == QString::fromUtf8(ckmc))
                    picker->dbgrid3->setCurrentIndex(picker->dbgrid3->model()->index(r, 1));
            clickButton(picker, "BitBtn1");
        });
        typeText(code, QString::fromUtf8(spbh));
        QTest::keyClick(code, Qt::Key_Return);  // Enter in the goods code searches the stock
        return seen;
    }

    // The picker showed the rows of `listed` and, after its own 查询,
    // `searched`: kept to `warehouse`, its box fixed there, when the
    // document had one ("": every warehouse, "所有" and free).
    static void expectSeen(const PickerSeen& seen, const char* warehouse, const QStringList& listed,
                           const QStringList& searched)
    {
        EXPECT_EQ(seen.listed, listed);
        EXPECT_EQ(seen.searched, searched);
        EXPECT_EQ(seen.box, *warehouse ? QString::fromUtf8(warehouse) : QStringLiteral("所有"));
        EXPECT_EQ(seen.boxFree, !*warehouse);
    }

    // Clicks a print button; the class of the dialog it showed (closed unseen).
    QString dialogOf(QWidget* window, const char* button)
    {
        QString shown;
        onDialog([&shown](QDialog* d) {
            shown = d->metaObject()->className();
            d->reject();
        });
        clickButton(window, QString::fromLatin1(button));
        return shown;
    }
};

// Works the transfer entry window as a person does.
class TransferWindowTest : public TransferTest, protected EntryDriver<TFormxzdb> {
protected:
    TransferWindowTest() : EntryDriver<TFormxzdb>(Formxzdb) {}
    void TearDown() override
    {
        closeWindow();
        TransferTest::TearDown();
    }
    void chooseWarehouses(const char* out, const char* in)
    {
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(out)));
        w->ComboBox2->setCurrentIndex(w->ComboBox2->findText(QString::fromUtf8(in)));
    }
    // A line typed into the editors and added.
    void typeTransferLine(const char* code, const char* name, const char* qty)
    {
        typeText(w->Edit6, QString::fromUtf8(code));
        typeText(w->Edit7, QString::fromUtf8(name));
        typeText(w->Edit12, QString::fromUtf8(qty));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
    }
};

// Works the write-off entry window as a person does.
class WriteOffWindowTest : public TransferTest, protected EntryDriver<TFormxzbs> {
protected:
    WriteOffWindowTest() : EntryDriver<TFormxzbs>(Formxzbs) {}
    void SetUp() override
    {
        TransferTest::SetUp();
        Global->str_savedy = QStringLiteral("否");  // tests that print say so
    }
    void TearDown() override
    {
        closeWindow();
        TransferTest::TearDown();
    }
    void chooseWarehouse(const char* name)
    {
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(name)));
    }
};
