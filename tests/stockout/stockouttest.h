/*
 * A test fixture for the stock-out windows. Its set-up runs the admin base set-up, then seeds
 * salespersons, document-status and payment-method lookups, and the customers from customers().
 * store() writes one saved document: a detail row in dd_ckmxb for each line, then a dd_ckhzb
 * header whose totals are summed from those lines. The static helpers read grid columns and
 * footers, look up names and reach child widgets by object name.
 */
#pragma once
#include "support/admintest.h"
#include "platform/ui/dbgrid.h"
#include "stockout/stockout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <vector>

// The stock-out windows installed, admin logged in, and a few customers,
// goods, warehouses, salespersons and lookup entries; stored stock-out
// documents and returns are written as rows by the tests.
class StockOutTest : public AdminTest {
protected:
    void installWindows() override { InstallStockOutWindows(); }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_ywyb(xm) values('小王'),('小李')");
        sqlExec("insert into dd_fzb(bz,nr) values('单据状态','已审核'),('单据状态','已打印'),('付款方式','现金'),"
                "('付款方式','转账'),('付款方式','月结')");
        // Seeds the same list customer() searches, so store() copies each seeded customer's
        // address, pinyin code and contacts onto its rows.
        for (const Customer& c : customers())
            sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh,khdz,lxr,lxdh) values(:b,:m,:p,:d,:r,:h)",
                    {{"b", c.khbh}, {"m", c.khmc}, {"p", c.pyzjh}, {"d", c.khdz}, {"r", c.lxr}, {"h", c.lxdh}});
    }

    struct Customer {
        QString khbh, khmc, pyzjh, khdz, lxr, lxdh;
    };
    static std::vector<Customer> customers()
    {
        return {{"C01", "华联超市", "hlcs", "杭州市文二路1号", "王经理", "13800001111"},
                {"C02", "联华商行", "lhsh", "杭州市西湖区", "李经理", "13900002222"},
                {"K10", "北方药店", "bfyd", "宁波市", "赵经理", "0574-5550000"}};
    }
    static Customer customer(const QString& khbh)
    {
        for (const Customer& c : customers())
            if (c.khbh == khbh)
                return c;
        // An unseeded code falls back to a customer named by its own code, with the other fields
        // empty. For example, "X9" gives the name "X9".
        return {khbh, khbh, "", "", "", ""};
    }

    // A line: goods, quantity, price, purchase price, warehouse, returned quantity.
    struct Line {
        const char* spbh;
        double sl;
        double dj;
        // Defaults to 0, so with no purchase price a line's whole amount counts as profit.
        double jhdj = 0;
        const char* ckmc = "总仓";
        // Returned quantity; the returned amount uses the line's own price.
        double thsl = 0;
        QVariant scrq = QVariant();
    };
    struct Doc {
        QString xsdh;
        QString khbh;
        QString drq;
        std::vector<Line> lines;
        QString ywy = "小王";
        QString czy = "系统管理员";
        QString skfs = "现金";
        QString htbh = "";
        QString bzsm = "";
        QString ddzt = "未打印";
        QString ddbh = "";
        double thllje = 0;  // returned profit stored on the header
        // Overrides only the stored name; the address and contacts still come from the seeded
        // customer.
        QString khmc = "";  // empty: the customer's name
        double llje = -1;   // the profit stored on the header; below 0: from the lines
    };

    // A saved stock-out document: lines with their returned parts, and the
    // header with the lines' totals, the stored profit and the returned
    // totals, as the save and a return leave them.
    void store(const Doc& d)
    {
        Customer c = customer(d.khbh);
        if (!d.khmc.isEmpty())
            c.khmc = d.khmc;
        // Header totals, summed over every line; with no lines they all stay 0.
        double sl = 0, je = 0, llje = 0, thsl = 0, thje = 0;
        for (const Line& l : d.lines) {
            // The sold amount and the returned amount both use the line price. For {"P1", 4, 2.5,
            // 2, "总仓", 1}: je 10, thje 2.5.
            const double lje = l.sl * l.dj, lthje = l.thsl * l.dj;
            sqlExec("insert into dd_ckmxb(xsdh,ddbh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,dw,sl,dj,je,jhdj,"
                    "czy,drq,bzsm,htbh,ddzt,ckmc,skfs,xslx,thsl,thje,scrq,qx,qxdw) "
                    "values(:xsdh,:ddbh,:khbh,:khmc,:khdz,:py,:lxr,:lxdh,:ywy,:spbh,:spmc,'500g','盒',:sl,:dj,:je,:jhdj,"
                    ":czy,:drq,:bz,:htbh,:ddzt,:ckmc,:skfs,'批发',:thsl,:thje,:scrq,12,'月')",
                    {{"xsdh", d.xsdh}, {"ddbh", d.ddbh}, {"khbh", d.khbh}, {"khmc", c.khmc}, {"khdz", c.khdz},
                     {"py", c.pyzjh}, {"lxr", c.lxr}, {"lxdh", c.lxdh}, {"ywy", d.ywy}, {"spbh", l.spbh},
                     {"spmc", goodsName(l.spbh)}, {"sl", l.sl}, {"dj", l.dj}, {"je", lje}, {"jhdj", l.jhdj},
                     {"czy", d.czy}, {"drq", d.drq}, {"bz", QString("行") + l.spbh}, {"htbh", d.htbh},
                     {"ddzt", d.ddzt}, {"ckmc", l.ckmc}, {"skfs", d.skfs}, {"thsl", l.thsl}, {"thje", lthje},
                     {"scrq", l.scrq}});
            sl += l.sl;
            je += lje;
            // Profit is reckoned on the full quantity, not net of returns. For the same line: (2.5
            // − 2) × 4 = 2.
            llje += (l.dj - l.jhdj) * l.sl;
            thsl += l.thsl;
            thje += lthje;
        }
        // The stored profit is the lines' sum unless llje is 0 or more. The header takes the first
        // line's warehouse, or 总仓 when there are no lines. thllje is stored as given, not derived
        // from the lines.
        sqlExec("insert into dd_ckhzb(xsdh,ddbh,khbh,khmc,khdz,lxr,lxdh,pyzjh,ywy,sl,je,drq,czy,bzsm,htbh,llje,ddzt,skfs,"
                "xslx,ckmc,thsl,thje,thllje) "
                "values(:xsdh,:ddbh,:khbh,:khmc,:khdz,:lxr,:lxdh,:py,:ywy,:sl,:je,:drq,:czy,:bz,:htbh,:llje,:ddzt,:skfs,"
                "'批发',:ckmc,:thsl,:thje,:thllje)",
                {{"xsdh", d.xsdh}, {"ddbh", d.ddbh}, {"khbh", d.khbh}, {"khmc", c.khmc}, {"khdz", c.khdz},
                 {"lxr", c.lxr}, {"lxdh", c.lxdh}, {"py", c.pyzjh}, {"ywy", d.ywy}, {"sl", sl}, {"je", je},
                 {"drq", d.drq}, {"czy", d.czy}, {"bz", d.bzsm}, {"htbh", d.htbh}, {"llje", d.llje < 0 ? llje : d.llje}, {"ddzt", d.ddzt},
                 {"skfs", d.skfs}, {"ckmc", d.lines.empty() ? "总仓" : d.lines.front().ckmc}, {"thsl", thsl},
                 {"thje", thje}, {"thllje", d.thllje}});
    }
    static QString goodsName(const QString& spbh)
    {
        if (spbh == "P1")
            return "板蓝根";
        if (spbh == "P2")
            return "感冒灵";
        // Any other code gets a generated name, e.g. P3 gives 维生素P3.
        return "维生素" + spbh;
    }

    // A member's points.
    double points(const QString& khbh) { return sqlValue("select jf from dd_fyb where khbh= :k", {{"k", khbh}}).toDouble(); }

    // The text of every row of a grid's column, by field.
    static QStringList columnText(DbGrid* grid, const char* field)
    {
        QStringList out;
        const int col = grid->columnByField(QLatin1String(field));
        // An unknown field gives a negative column, so the loop never runs and the list comes back
        // empty.
        for (int r = 0; col >= 0 && r < grid->model()->rowCount(); ++r)
            out << grid->cellText(r, col);
        return out;
    }
    static QString footer(DbGrid* grid, const char* field)
    {
        // The footer text of the field's column, as the grid's footer shows it.
        return grid->footerValue(grid->columnByField(QLatin1String(field)));
    }
    static void setBox(QWidget* w, const char* name, const QString& text)
    {
        child<QComboBox>(w, name)->setEditText(text);
    }
    static QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
};
