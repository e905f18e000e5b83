#pragma once
#include "finance/finance.h"
#include "finance/focuskeys.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/dbgrid.h"
#include "support/admintest.h"
#include "support/dbreads.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// The finance windows installed, admin logged in, a customer and a
// supplier on file; each test writes the documents it settles.
class FinanceTest : public AdminTest, protected DbReads, protected FocusKeys {
protected:
    void installWindows() override { InstallFinanceWindows(); }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_khmcb(khbh,khmc,lxdh,pyzjh) values('K001','城东便利店','13600004444','CDBLD'),"
                "('K002','城西超市','13600005555','CXCS')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,lxdh,pyzjh) values('G001','华联供货商','13800001111','HLGHS')");
        sqlExec("insert into dd_fzb(bz,nr) values('付款方式','现金'),('付款方式','转帐')");
    }

    // A stock-out header (a sale) of today unless dated otherwise.
    void addStockOut(const QString& xsdh, double je, const QString& khbh = "K001", const QString& khmc = "城东便利店",
                     const QString& drq = QString(), const QString& czy = "admin名")
    {
        sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,lxdh,pyzjh,sl,je,yfkje,wfkje,drq,czy,htbh,sfxz) "
                "values(:n,:k,:m,'13600004444','CDBLD',1,:je,0,:je,:d,:c,:h,0)",
                {{"n", xsdh}, {"k", khbh}, {"m", khmc}, {"je", je}, {"d", drq.isEmpty() ? daysAgo(0) : drq},
                 {"c", czy}, {"h", "HT-" + xsdh}});
    }
    // A stock-in header (goods received from the supplier).
    void addStockIn(const QString& ddbh, double je, const QString& drq = QString())
    {
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,lxdh,pyzjh,sl,je,yfkje,wfkje,drq,czy,htbh,sfxz) "
                "values(:n,'G001','华联供货商','13800001111','HLGHS',1,:je,0,:je,:d,'admin名','',0)",
                {{"n", ddbh}, {"je", je}, {"d", drq.isEmpty() ? daysAgo(0) : drq}});
    }
    QVariantMap header(const char* table, const char* key, const QString& no)
    {
        return row(QStringLiteral("select * from %1 where %2= :n").arg(QLatin1String(table), QLatin1String(key)), {{"n", no}});
    }
    double stock(const char* spbh, const char* ckmc = "总仓")
    {
        return sqlValue("select kcsl from dd_kcb where spbh=:s and ckmc=:c", {{"s", QString::fromUtf8(spbh)}, {"c", QString::fromUtf8(ckmc)}}).toDouble();
    }
    QVariantMap stockOut(const QString& no) { return header("dd_ckhzb", "xsdh", no); }
    QVariantMap stockIn(const QString& no) { return header("dd_rkhzb", "ddbh", no); }

    // Closes the next preview without printing.
    void closePreview()
    {
        onDialog([](QDialog* d) { d->reject(); });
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
    // The controls Tab visits, by key events, from the one with the focus
    // until the walk comes back to it or stays in a control that keeps the
    // key for itself (a grid moves from cell to cell); at most 40.
    static QStringList tabWalk(QWidget* window)
    {
        QStringList visited;
        QWidget* first = window->focusWidget();
        for (QWidget* at = first; at && visited.size() < 40;) {
            visited << at->objectName();
            QTest::keyClick(at, Qt::Key_Tab);
            QWidget* next = window->focusWidget();
            if (next == first || next == at)
                break;
            at = next;
        }
        return visited;
    }
    // A dialog as it comes up in front of the clerk: active, its focus where
    // it put it.
    static void activate(QWidget* dialog)
    {
        processEvents();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // Closes a dialog when a failed step leaves it open, so the test goes on.
    struct CloseOnExit {
        QDialog* d;
        ~CloseOnExit()
        {
            if (d->isVisible())
                d->reject();
        }
    };
    // Every value of a field of a grid's query, in order.
    static QStringList fieldOf(DbGrid* grid, const char* field)
    {
        QStringList out;
        Query* q = grid->query();
        if (!q || !q->active())
            return out;
        const int f = q->fieldIndex(QString::fromLatin1(field));
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->text(r, f);
        return out;
    }
};
