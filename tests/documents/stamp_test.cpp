// Every entry window writes its header onto every scratch line before a
// save copies the lines and before a print reads them: which columns each
// kind stamps, with which values, for the save and for the print. A print
// writes what a save does but the operator; a stock-in line keeps the tax
// it was typed with, a purchase line's tax follows its amount.
#include "documentcore/documentkind.h"
#include "purchase/xzcg.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockin/xzrk.h"
#include "stockin/xzrkth.h"
#include "stockout/xzck.h"
#include "stockout/xzckth.h"
#include "core/sharedglobals.h"
#include "support/apptest.h"
#include "support/dbreads.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

// An entry window whose print and save the test runs directly.
class Stamped {
public:
    virtual ~Stamped() = default;
    virtual TEntryWindow& window() = 0;
    virtual void print() = 0;
    virtual void save() = 0;
};

template <class W>
class StampedWindow final : public W, public Stamped {
public:
    TEntryWindow& window() override { return *this; }
    void print() override { this->documentPrint(); }
    void save() override { this->saveDocument(); }
};

template <class W>
std::unique_ptr<Stamped> stampedWindow()
{
    return std::make_unique<StampedWindow<W>>();
}

// The columns a stamp may reach, each with what a line held before.
const std::pair<const char*, const char*> kBefore[] = {
    {"ddbh", "'old'"},   {"xsdh", "'old'"},   {"cgdh", "'old'"},   {"djh", "'old'"},    {"sqdh", "'old'"},
    {"khbh", "'old'"},   {"khmc", "'old'"},   {"khdz", "'old'"},   {"khpyzjh", "'old'"}, {"lxr", "'old'"},
    {"lxdh", "'old'"},   {"ywy", "'old'"},    {"htbh", "'old'"},   {"bzsm", "'old'"},
    // A line handed over names no warehouse: one entered under another
    // warehouse than the header's is refused by the save, not stamped.
    {"ckmc", "NULL"},    {"drckmc", "NULL"},  {"dcckmc", "NULL"},
    {"czy", "'old'"},    {"djlx", "'old'"},   {"skfs", "'old'"},
    {"xslx", "'old'"},   {"drq", "'2000-01-01'"}, {"je", "99.0"}, {"se", "99.0"},
};

class HeaderStamp : public AppTest, protected DbReads {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CurrentUserName = QStringLiteral("小李");
        OperatorName = QStringLiteral("小李");
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('01','总仓','是'),('02','东店','')");
        sqlExec("insert into dd_spmcb(spbh,spmc,jhdj) values('S01','板蓝根',2.5)");
        sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl) values('S01','板蓝根','总仓',100)");
        // The party every header names, on file as a supplier and as a customer.
        sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('K01','百姓药房')");
        sqlExec("insert into dd_khmcb(khbh,khmc) values('K01','百姓药房')");
        // What the returns go back against.
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,ckmc) values('SRC1','K01','百姓药房','总仓')");
        sqlExec("insert into dd_rkmxb(ddbh,spbh,spmc,sl,dj,je,ckmc) values('SRC1','S01','板蓝根',10,2.5,25,'总仓')");
        sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,ckmc,xslx) values('SRC1','K01','百姓药房','总仓','批发')");
        sqlExec("insert into dd_ckmxb(xsdh,spbh,spmc,sl,dj,je,ckmc) values('SRC1','S01','板蓝根',10,2.5,25,'总仓')");
    }

    // One scratch line of 3 at 2.5, every stampable column holding what it
    // held before.
    void oneLine(const DocumentKind& k)
    {
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        const QStringList has = columnsOf(k.scratch);
        QStringList names{"spbh", k.quantity}, values{"'S01'", "3"};
        if (has.contains("dj"))
            names << "dj", values << "2.5";
        if (has.contains("slz"))
            names << "slz", values << "10";
        for (const auto& [c, v] : kBefore)
            if (has.contains(QLatin1String(c)))
                names << c, values << v;
        sqlExec(QStringLiteral("insert into %1(%2) values(%3)").arg(k.scratch, names.join(','), values.join(',')));
    }

    // Each stampable column whose value changed, as column=quoted value.
    QStringList stamped(const DocumentKind& k)
    {
        QStringList out;
        const QStringList has = columnsOf(k.scratch);
        for (const auto& [c, v] : kBefore) {
            if (!has.contains(QLatin1String(c)))
                continue;
            const QString now = sqlValue(QStringLiteral("select quote(%1) from %2").arg(c, k.scratch)).toString();
            if (now != QLatin1String(v))
                out << QStringLiteral("%1=%2").arg(c, now);
        }
        return out;
    }
};

// The header every window is given: the date, the counterparty, the
// source document, the warehouse(s).
void typeHeader(TEntryWindow& w)
{
    w.Edit1->setText("2026-05-06");
    w.Edit9->setText("SRC1");
    w.Edit21->setText("K01");
    w.Edit3->setText("百姓药房");
    w.Edit4->setText("张三");
    w.Edit16->setText("555");
    w.Edit5->setText("东街1号");
    w.ComboBox4->setCurrentText("李四");
    w.Edit19->setText("HT-1");
    w.Edit20->setText("备注");
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findText("总仓"));
    if (auto* in = w.findChild<QComboBox*>("ComboBox2")) {  // a transfer's in-warehouse and request
        in->setCurrentIndex(in->findText("东店"));
        w.Edit3->setText("SQ1");
    }
    if (auto* kind = w.findChild<QLineEdit*>("edjlx"))  // a purchase's 采购单 or 申请单
        kind->setText("采购单");
}

} // namespace

TEST_F(HeaderStamp, EveryKindStampsItsColumnsForTheSaveAndForThePrint)
{
    // #no is the number shown.
    const QString party = "khbh='K01',khmc='百姓药房',khdz='东街1号',khpyzjh='bxyf',lxr='张三',lxdh='555',ywy='李四',htbh='HT-1'";
    struct Case {
        const char* kind;
        std::function<std::unique_ptr<Stamped>()> make;
        const DocumentKind& k;
        QString save, print;
    };
    // A stock-in and its return stamp the same columns; the stock-in's tax
    // follows its amount.
    const QString inSave = "ddbh=#no,cgdh='SRC1'," + party + ",ckmc='总仓',czy='小李',drq='2026-05-06',je=7.5";
    const QString inPrint = "ddbh=#no,cgdh='SRC1'," + party + ",ckmc='总仓',drq='2026-05-06',je=7.5";
    const Case cases[] = {
        {"stock-in", stampedWindow<TFormxzrk>, StockInKind(), inSave + ",se=0.75", inPrint + ",se=0.75"},
        {"stock-in return", stampedWindow<TFormxzrkth>, StockInReturnKind(), inSave, inPrint},
        {"stock-out", stampedWindow<TFormxzck>, StockOutKind(),
         "ddbh='SRC1',xsdh=#no," + party + ",ckmc='总仓',czy='小李',drq='2026-05-06',je=7.5",
         "ddbh='SRC1',xsdh=#no," + party + ",ckmc='总仓',drq='2026-05-06',je=7.5"},
        {"stock-out return", stampedWindow<TFormxzckth>, StockOutReturnKind(),
         "ddbh='SRC1',xsdh=#no," + party + ",ckmc='总仓',drq='2026-05-06',je=7.5",
         "ddbh='SRC1',xsdh=#no," + party + ",ckmc='总仓',drq='2026-05-06',je=7.5"},
        // The purchase's type reaches its stored lines with the copy.
        {"purchase", stampedWindow<TFormxzcg>, PurchaseKind(),
         "ddbh='SRC1',cgdh=#no," + party + ",czy='小李',drq='2026-05-06',je=7.5,se=0.75",
         "ddbh='SRC1',cgdh=#no," + party + ",drq='2026-05-06',je=7.5,se=0.75"},
        {"transfer", stampedWindow<TFormxzdb>, TransferKind(),
         "djh=#no,sqdh='SQ1',drckmc='东店',dcckmc='总仓',drq='2026-05-06'",
         "djh=#no,sqdh='SQ1',drckmc='东店',dcckmc='总仓',drq='2026-05-06'"},
        {"write-off", stampedWindow<TFormxzbs>, WriteOffKind(),
         "ddbh='',xsdh=#no,khbh='',khmc='',khdz='',khpyzjh='',lxr='',lxdh='',ywy='',htbh='',"
         "ckmc='总仓',czy='小李',drq='2026-05-06',je=7.5",
         "ddbh='',xsdh=#no,khbh='',khmc='',khdz='',khpyzjh='',lxr='',lxdh='',ywy='',htbh='',"
         "ckmc='总仓',drq='2026-05-06',je=7.5"},
    };
    for (const Case& c : cases) {
        for (const bool save : {false, true}) {
            SCOPED_TRACE(std::string(c.kind) + (save ? " save" : " print"));
            std::unique_ptr<Stamped> s = c.make();
            TEntryWindow& w = s->window();
            w.ini->click();
            typeHeader(w);
            const QString no = w.Edit2->text();
            oneLine(c.k);
            save ? s->save() : s->print();
            EXPECT_EQ(stamped(c.k).join(','), QString(save ? c.save : c.print).replace("#no", "'" + no + "'"));
            EXPECT_EQ(msgs.texts(), QStringList{});
        }
    }
}
