#pragma once
#include "core/dbhouse.h"
#include "support/apptest.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/dbgrid.h"
#include "support/dbreads.h"

#include <QComboBox>
#include <QVariantMap>

// A small trading history for the period statements: documents with their
// lines, returns and payments of one or more counterparties, written
// straight into the tables the statement reads.
template <class Fixture>
class StatementHistoryOf : public Fixture, public DbReads {
public:
    void customer(const QString& code, const QString& name, const QString& lxr = QString(), const QString& lxdh = QString())
    {
        this->sqlExec("insert into dd_khmcb(khbh,khmc,lxr,lxdh) values(:b,:m,:r,:d)",
                      {{"b", code}, {"m", name}, {"r", lxr}, {"d", lxdh}});
    }
    void supplier(const QString& code, const QString& name, const QString& lxr = QString(), const QString& lxdh = QString())
    {
        this->sqlExec("insert into dd_gysmcb(gysbh,gysmc,lxr,lxdh) values(:b,:m,:r,:d)",
                      {{"b", code}, {"m", name}, {"r", lxr}, {"d", lxdh}});
    }
    // A stock-out (or, for a supplier, stock-in) document of one line.
    void sale(const QString& code, const QString& no, const QString& date, double sl, double dj, bool stockIn = false,
              const QString& goods = QStringLiteral("可口可乐"))
    {
        const QString header = stockIn ? "dd_rkhzb" : "dd_ckhzb", lines = stockIn ? "dd_rkmxb" : "dd_ckmxb",
                      key = stockIn ? "ddbh" : "xsdh";
        const QVariantMap p{{"no", no}, {"b", code}, {"d", date}, {"sl", sl}, {"dj", dj}, {"je", sl * dj}, {"g", goods}};
        if (sqlCount(header, key + "= :no", {{"no", no}}) == 0)
            this->sqlExec(QStringLiteral("insert into %1(%2,khbh,drq,je) values(:no,:b,:d,0)").arg(header, key),
                          {{"no", no}, {"b", code}, {"d", date}});
        this->sqlExec(QStringLiteral("update %1 set je=je+:je where %2= :no").arg(header, key), {{"no", no}, {"je", sl * dj}});
        this->sqlExec(QStringLiteral("insert into %1(%2,khbh,spmc,xhgg,dw,sl,dj,je,drq) values(:no,:b,:g,'500ml','瓶',:sl,"
                                     ":dj,:je,:d)")
                          .arg(lines, key),
                      p);
    }
    // A return (stored positive) of one line.
    void giveBack(const QString& code, const QString& no, const QString& date, double sl, double dj, bool stockIn = false)
    {
        const QString header = stockIn ? "dd_rkhzbth" : "dd_ckhzbth", lines = stockIn ? "dd_rkmxbth" : "dd_ckmxbth",
                      key = stockIn ? "ddbh" : "xsdh";
        const QVariantMap p{{"no", no}, {"b", code}, {"d", date}, {"sl", sl}, {"dj", dj}, {"je", sl * dj}};
        this->sqlExec(QStringLiteral("insert into %1(%2,khbh,drq,je) values(:no,:b,:d,:je)").arg(header, key),
                      {{"no", no}, {"b", code}, {"d", date}, {"je", sl * dj}});
        this->sqlExec(QStringLiteral("insert into %1(%2,khbh,spmc,xhgg,dw,sl,dj,je,drq) values(:no,:b,'可口可乐','500ml',"
                                     "'瓶',:sl,:dj,:je,:d)")
                          .arg(lines, key),
                      p);
    }
    // A payments row: received from a customer ("应收款") or paid to a supplier ("应付款").
    void pay(const QString& code, const QString& no, const QString& date, double amount, const QString& zy = "货款",
             const QString& kind = "应收款")
    {
        this->sqlExec("insert into dd_hkb(zddh,khbh,djrq,hkje,zy,bz,czy) values(:no,:b,:d,:j,:zy,:bz,'张会计')",
                      {{"no", no}, {"b", code}, {"d", date}, {"j", amount}, {"zy", zy}, {"bz", kind}});
    }
    int sqlCount(const QString& table, const QString& where, const QVariantMap& params)
    {
        return this->AppTest::sqlCount(table, where, params);
    }

    // The statement as the single tab's grid lists it: date text, number,
    // goods or payment label, amount, money, debt, credit, note.
    static QStringList statement(const QString& where = QStringLiteral("1=1"), const QVariantMap& params = {})
    {
        return rows(QStringLiteral("select strdrq,djh,spmc,je,yfkje,qkje,ye,bzsm from x_cwmxb where %1 order by pxdrq,iid")
                        .arg(where),
                    params);
    }

    // The texts a grid shows in a column, row by row.
    static QStringList shown(DbGrid* g, const char* field)
    {
        QStringList out;
        const int col = g->columnByField(QString::fromUtf8(field));
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->cellText(r, col);
        return out;
    }

    // Clicks a print button of a window: the preview prints to the PDF and closes.
    void printToPdf(QWidget* w, const char* button, const QString& pdf)
    {
        this->onDialog([this, pdf](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "ReportPreview");
            this->printTo(pdf);
            clickButton(preview, "btnPrint");
            clickButton(preview, "btnClose");
        });
        clickButton(w, button);
        EXPECT_TRUE(this->unexpectedDialogs.isEmpty()) << this->unexpectedDialogs.join(' ').toStdString();
    }
};
