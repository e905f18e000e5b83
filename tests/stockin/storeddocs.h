#pragma once
#include "masterdata/masterdata.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "stockin/stockin.h"
#include "support/admintest.h"

#include <QComboBox>
#include <QPushButton>

// Stored stock-in documents of three suppliers, some partly or wholly
// returned, with the program's main window, its menu and admin logged in.
//
//   D1  G01 华联批发, 3 days ago,  小王, 总仓, "首批", HT-01, 未打印
//        P1 板蓝根 60 × 12.50 = 750 in 总仓 (10 returned), P2 感冒灵 15 × 30 = 450 in 东店
//   D2  G02 联华超市, 10 days ago, 小李, 李伟, 东店, HT-02, 已审核
//        P2 感冒灵 5 × 30 = 150 in 东店 (all returned)
//   D3  G01 华联批发, 20 days ago, 小王, 总仓, "补货", 已打印
//        P3 维C 4 × 8.625 = 34.50 in 总仓
//   D4  G01 华联批发, 40 days ago: P1 1 × 12.50 in 总仓
class StoredStockInTest : public AdminTest {
protected:
    inline static const QString D1 = QStringLiteral("RK2405010010001");
    inline static const QString D2 = QStringLiteral("RK2405010010002");
    inline static const QString D3 = QStringLiteral("RK2405010010003");
    inline static const QString D4 = QStringLiteral("RK2304010010001");

    void installWindows() override
    {
        InstallMasterDataWindows();
        InstallStockInWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_fzb(bz,nr) values('单据状态','已审核'),('单据状态','已打印')");
        sqlExec("insert into dd_ywyb(xm) values('小王'),('小李')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh,lxdh) values('G01','华联批发','hlpf','0571-1111'),"
                "('G02','联华超市','lhcs','0571-2222'),('H01','北方药业','bfyy','0571-3333')");
        // The goods the documents name are on file.
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw) values('P1','板蓝根','10g*20','盒'),('P2','感冒灵','12袋','盒'),"
                "('P3','维C','100片','瓶')");
    }

    struct Line {
        const char* spbh;
        const char* spmc;
        const char* xhgg;
        double sl;
        double dj;
        const char* ckmc;
        const char* bzsm = "";
        const char* scrq = nullptr;  // production date
    };
    struct Doc {
        QString ddbh;
        const char* khbh;
        int daysAgo;
        const char* czy;
        const char* ywy;
        const char* ckmc;
        const char* bzsm;
        const char* htbh;
        const char* ddzt;
        std::vector<Line> lines;
    };

    // A document as the stock-in save stores it: the supplier's data copied
    // onto the header and every line, each line in its goods' unit.
    void store(const Doc& d)
    {
        static const QMap<QString, QStringList> suppliers{{"G01", {"华联批发", "hlpf", "0571-1111", "杭州湖墅路1号", "王经理"}},
                                                          {"G02", {"联华超市", "lhcs", "0571-2222", "杭州文三路2号", "钱经理"}},
                                                          {"H01", {"北方药业", "bfyy", "0571-3333", "宁波中山路3号", "赵经理"}}};
        const QStringList s = suppliers.value(QString::fromUtf8(d.khbh));
        const QVariantMap common{{"ddbh", d.ddbh}, {"khbh", QString::fromUtf8(d.khbh)}, {"khmc", s[0]}, {"py", s[1]},
                                 {"lxdh", s[2]}, {"khdz", s[3]}, {"lxr", s[4]}, {"drq", daysAgo(d.daysAgo)},
                                 {"czy", QString::fromUtf8(d.czy)}, {"ywy", QString::fromUtf8(d.ywy)},
                                 {"htbh", QString::fromUtf8(d.htbh)}, {"ddzt", QString::fromUtf8(d.ddzt)}};
        double sl = 0, je = 0;
        for (const Line& l : d.lines) {
            QVariantMap v = common;
            v.insert({{"spbh", l.spbh}, {"spmc", QString::fromUtf8(l.spmc)}, {"xhgg", QString::fromUtf8(l.xhgg)},
                      {"sl", l.sl}, {"dj", l.dj}, {"je", l.sl * l.dj}, {"ckmc", QString::fromUtf8(l.ckmc)},
                      {"bzsm", QString::fromUtf8(l.bzsm)}, {"scrq", l.scrq ? QVariant(QString(l.scrq)) : QVariant()}});
            sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,khpyzjh,lxdh,khdz,lxr,drq,czy,ywy,htbh,ddzt,spbh,spmc,xhgg,dw,sl,dj,je,"
                    "jhdj,ckmc,bzsm,scrq,qx,qxdw) values(:ddbh,:khbh,:khmc,:py,:lxdh,:khdz,:lxr,:drq,:czy,:ywy,:htbh,:ddzt,:spbh,"
                    ":spmc,:xhgg,(select g.dw from dd_spmcb g where g.spbh= :spbh),:sl,:dj,:je,:dj,:ckmc,:bzsm,:scrq,24,'月')",
                    v);
            sl += l.sl;
            je += l.sl * l.dj;
        }
        QVariantMap h = common;
        h.insert({{"sl", sl}, {"je", je}, {"ckmc", QString::fromUtf8(d.ckmc)}, {"bzsm", QString::fromUtf8(d.bzsm)}});
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,pyzjh,lxdh,khdz,lxr,drq,czy,ywy,htbh,ddzt,sl,je,ckmc,bzsm) "
                "values(:ddbh,:khbh,:khmc,:py,:lxdh,:khdz,:lxr,:drq,:czy,:ywy,:htbh,:ddzt,:sl,:je,:ckmc,:bzsm)",
                h);
    }

    // A stock-in return of `qty` of a document's goods, as the return save
    // records it: the return's rows, and the returned quantity and amount on
    // the source line and header.
    void returned(const QString& ddbh, const char* spbh, double qty)
    {
        const QString jt = QStringLiteral("JT") + ddbh.mid(2);
        const QVariantMap v{{"d", ddbh}, {"b", spbh}, {"q", qty}, {"jt", jt}};
        if (!sqlCount("dd_rkhzbth", "ddbh=:jt", {{"jt", jt}}))
            sqlExec("insert into dd_rkhzbth(ddbh,cgdh,khbh,khmc,sl,je) select :jt,ddbh,khbh,khmc,0,0 from dd_rkhzb where ddbh=:d",
                    {{"jt", jt}, {"d", ddbh}});
        sqlExec("insert into dd_rkmxbth(ddbh,cgdh,khbh,spbh,spmc,sl,dj,je,ckmc) "
                "select :jt,ddbh,khbh,spbh,spmc,:q,dj,:q*dj,ckmc from dd_rkmxb where ddbh=:d and spbh=:b", v);
        sqlExec("update dd_rkhzbth set sl=sl+:q, je=je+:q*(select dj from dd_rkmxb where ddbh=:d and spbh=:b) where ddbh=:jt", v);
        sqlExec("update dd_rkmxb set thsl=thsl+:q, thje=thje+:q*dj where ddbh=:d and spbh=:b", {{"d", ddbh}, {"b", spbh}, {"q", qty}});
        sqlExec("update dd_rkhzb set thsl=(select sum(thsl) from dd_rkmxb where ddbh=:d), "
                "thje=(select sum(thje) from dd_rkmxb where ddbh=:d) where ddbh=:d", {{"d", ddbh}});
    }

    void storeDocuments()
    {
        store({D1, "G01", 3, "系统管理员", "小王", "总仓", "首批", "HT-01", "未打印",
               {{"P1", "板蓝根", "10g*20", 60, 12.5, "总仓", "冷藏", "2024-01-15"}, {"P2", "感冒灵", "12袋", 15, 30, "东店"}}});
        store({D2, "G02", 10, "李伟", "小李", "东店", "", "HT-02", "已审核", {{"P2", "感冒灵", "12袋", 5, 30, "东店"}}});
        store({D3, "G01", 20, "系统管理员", "小王", "总仓", "补货", "", "已打印", {{"P3", "维C", "100片", 4, 8.625, "总仓"}}});
        store({D4, "G01", 40, "系统管理员", "小王", "总仓", "", "", "未打印", {{"P1", "板蓝根", "10g*20", 1, 12.5, "总仓"}}});
        returned(D1, "P1", 10);
        returned(D2, "P2", 5);
    }

    // The loaded rows of a query, each as its fields joined by "/".
    static QStringList rows(Query& q, const QStringList& fields)
    {
        QStringList out;
        for (int r = 0; q.active() && r < q.recordCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields)
                cells << q.text(r, q.fieldIndex(f));
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

    // Sets a filter as a person does: types into an edit, or a box's text.
    static void setFilter(QWidget* window, const char* name, const QString& text)
    {
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            typeText(edit, text);
        else
            static_cast<QComboBox*>(control)->setEditText(text);
    }
};
