#pragma once
#include "support/admintest.h"
#include "support/dbreads.h"
#include "platform/ui/dbgrid.h"
#include "stockcontrol/kccxr.h"
#include "stockcontrol/stockcontrol.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

// Closes a dialog driven by keys when the test leaves it, so that a failed
// step never leaves its modal loop running.
struct DialogCloser {
    QDialog* d;
    ~DialogCloser()
    {
        if (d->isVisible())
            d->done(2);
    }
};

// The stock list installed, admin logged in over 总仓 and 东店, and a few
// goods on file; each test writes the stock rows it needs.
class StockListTest : public AdminTest, protected DbReads {
protected:
    void installWindows() override { InstallStockListWindows(); }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,pyzjh) values"
                "('A01','圆珠笔','0.5mm','支',2.5,'yzb'),('A02','铅笔','HB','支',1,'qb'),"
                "('B01','笔记本','A5','本',4,'bjb'),('C01','橡皮','','块',0.5,'xp')");
    }

    // A stock row; returns its iid.
    qint64 stockRow(const char* spbh, const char* ckmc, double kcsl, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert("spbh", QString::fromUtf8(spbh));
        values.insert("ckmc", QString::fromUtf8(ckmc));
        values.insert("kcsl", kcsl);
        // The goods' names, as the row's creator copies them.
        const QVariantMap goods = row("select spmc,xhgg,dw from dd_spmcb where spbh= :s", {{"s", QString::fromUtf8(spbh)}});
        for (const char* c : {"spmc", "xhgg", "dw"})
            if (!values.contains(c))
                values.insert(c, goods.value(c, QString::fromUtf8(spbh)));
        QStringList columns, marks;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << ":" + it.key();
        }
        sqlExec(QStringLiteral("insert into dd_kcb(%1) values(%2)").arg(columns.join(','), marks.join(',')), values);
        return sqlValue("select max(iid) from dd_kcb").toLongLong();
    }

    // The stock list from its menu item, on the rows of every warehouse.
    TFormkccxr* openList()
    {
        item("N3")->trigger();
        EXPECT_NE(Formkccxr, nullptr);
        if (Formkccxr) {
            Formkccxr->ComboBox2->setCurrentText("所有");
            query();
        }
        return Formkccxr;
    }
    static void query() { press(Formkccxr, "spSkinButton5"); }
    // Makes the window the active one, as the clerk's keys find it.
    static bool activated(QWidget* window)
    {
        processEvents();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // The list's rows as "code/warehouse".
    static QStringList listed()
    {
        QStringList out;
        Query& q = dbhouse->qkcr;
        if (!q.active())
            return out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex("spbh")) + "/" + q.text(r, q.fieldIndex("ckmc"));
        return out;
    }
    // The totals of the status bar: quantity and value.
    static QStringList totals() { return {Formkccxr->panelText(1), Formkccxr->panelText(3)}; }

    // Puts the list on the row of the goods in the warehouse, as a click does.
    static void clickRow(const QString& spbh, const QString& ckmc)
    {
        Query& q = dbhouse->qkcr;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.text(r, q.fieldIndex("spbh")) == spbh && q.text(r, q.fieldIndex("ckmc")) == ckmc) {
                DbGrid* grid = Formkccxr->dbgrid3;
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(r, 0)).center());
                return;
            }
        ADD_FAILURE() << "no row " << spbh.toStdString() << "/" << ckmc.toStdString();
    }
    static QString currentRow()
    {
        Query& q = dbhouse->qkcr;
        return q.field("spbh").asString() + "/" + q.field("ckmc").asString();
    }

    static double qcsl(const QString& spbh, const QString& ckmc = QStringLiteral("总仓"))
    {
        return row("select qcsl from dd_kcb where spbh= :b and ckmc= :c", {{"b", spbh}, {"c", ckmc}})["qcsl"].toDouble();
    }
};
