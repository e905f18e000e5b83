#pragma once
#include "pdftext.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "documents/batchform.h"
#include "support/admintest.h"
#include "support/dbreads.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// A batch window opened from its menu item by admin over stored documents
// of one kind; the stock-in and stock-out fixtures say which.
class BatchTest : public AdminTest, public DbReads {
protected:
    struct Kind {
        const char* menuItem;
        QString header, lines, key;  // dd_rkhzb, dd_rkmxb, ddbh
        Query* list;
    };
    virtual Kind kind() const = 0;

    void SetUp() override
    {
        AdminTest::SetUp();
        OperatorName = "系统管理员";
        sqlExec("insert into dd_fzb(bz,nr) values('单据状态','已审核'),('单据状态','已发货'),('付款方式','现金')");
        sqlExec("update dd_yfgsmcb set gsmc='沐衡商贸有限公司', gsdh='0571-88886666', gsdz='杭州市文一路8号'");
    }

    // A stored document with `n` lines: line i sells i pieces of goods Pi at
    // 2.5, a production date on odd lines only.
    void document(const QString& no, const QString& khbh, const QString& khmc, const QString& pyzjh, const QString& drq,
                  int n, const QString& ddzt = "未打印", const QString& czy = "系统管理员", const QString& ckmc = "总仓",
                  const QString& htbh = "")
    {
        const Kind k = kind();
        for (int i = 1; i <= n; ++i)
            sqlExec(QString("insert into %1(%2,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,czy,drq,"
                            "bzsm,jhdj,ddzt,scrq,qx,qxdw,ckmc) values(:no,:khbh,:khmc,'滨江区','x','王经理','138','小王',:spbh,"
                            ":spmc,'500g','sp','袋',:sl,2.5,:je,'李四',:drq,'行备注',2.1,:ddzt,:scrq,12,'月',:ckmc)")
                        .arg(k.lines, k.key),
                    {{"no", no}, {"khbh", khbh}, {"khmc", khmc}, {"spbh", QString("P%1").arg(i)},
                     {"spmc", QString("商品%1号").arg(i)}, {"sl", i}, {"je", i * 2.5}, {"drq", drq}, {"ddzt", ddzt},
                     {"scrq", i % 2 ? QVariant(QDate(2024, 4, i)) : QVariant()}, {"ckmc", ckmc}});
        sqlExec(QString("insert into %1(%2,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,ddzt,ckmc) "
                        "values(:no,:khbh,:khmc,'滨江区',:py,'王经理','138','小王',:sl,:je,:drq,:czy,'备注',:htbh,:ddzt,:ckmc)")
                    .arg(k.header, k.key),
                {{"no", no}, {"khbh", khbh}, {"khmc", khmc}, {"py", pyzjh}, {"sl", n * (n + 1) / 2},
                 {"je", n * (n + 1) / 2 * 2.5}, {"drq", drq}, {"czy", czy}, {"htbh", htbh}, {"ddzt", ddzt},
                 {"ckmc", ckmc}});
    }

    TBatchForm* open()
    {
        item(kind().menuItem)->trigger();
        processEvents();
        auto* w = Formmain->findChild<TBatchForm*>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    QStringList listed() const
    {
        QStringList out;
        Query& q = *kind().list;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex(kind().key));
        return out;
    }

    // A click on the tick cell of the document's row, as a person makes it.
    void tick(TBatchForm* w, const QString& no)
    {
        const int r = listed().indexOf(no);
        ASSERT_GE(r, 0) << no.toStdString();
        QTest::mouseClick(w->dbgrid3->viewport(), Qt::LeftButton, {},
                          w->dbgrid3->visualRect(w->dbgrid3->model()->index(r, 0)).center());
    }

    // The numbers whose header has the tick stored.
    QStringList tickedInTable() { return column(QString("select %1 from %2 where sfxz=1 order by %1").arg(kind().key, kind().header)); }

    // The state of a document's header and the distinct states of its lines.
    QStringList states(const QString& no)
    {
        const Kind k = kind();
        return {sqlValue(QString("select ddzt from %1 where %2= :n").arg(k.header, k.key), {{"n", no}}).toString(),
                sqlValue(QString("select group_concat(distinct ddzt) from %1 where %2= :n").arg(k.lines, k.key), {{"n", no}})
                    .toString()};
    }

    // The page groups of the buffer's header rows, in the order the
    // report's master dataset reads them (one form each).
    static QStringList forms()
    {
        Query& q = dbhouse->qkh;
        q.close();
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field("zdjh").asString();
        q.close();
        return out;
    }
};
