/*
 * Provides the statement window used by stock-out statement queries. The list holds the lines, and
 * BitBtn84Click opens the header query qckhzcx with the same counterparty text and header
 * conditions. Printing empties tb_khb and tb_mxb and copies every listed line into tb_mxb. It then
 * writes one tb_khb head per counterparty, with that party's totals and the amount in words, all
 * in one adobd transaction, before the report template previews them. The header query stays open
 * until the window closes.
 */
#include "stockout/statementform.h"
#include "core/amounts.h"
#include "core/dbhouse.h"
#include "core/documentprinter.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/text/datetext.h"
#include "platform/ui/formkit.h"

#include <QCloseEvent>
#include <QHash>
#include <QLineEdit>

namespace {

void setSql(Query& q, const QString& sql)
{
    // Closing first lets a shared query that was left open be given new text.
    q.close();
    q.sql().clear();
    q.sql().add(sql);
}

QString text(Query& q, const char* column) { return q.field(QLatin1String(column)).asString(); }

// Both a null field and a date that is not valid become a null QVariant, so the inserts write NULL
// instead of a bad date.
QVariant dateOrNull(Query& q, const char* column)
{
    const Field f = q.field(QLatin1String(column));
    if (f.isNull())
        return QVariant();
    const QDate d = f.asDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

// The database compares codes without regard to letter case.
QString partyKey(const QString& code) { return code.toCaseFolded(); }

// One page head: the counterparty's totals over the statement's selection.
struct PageHead {
    QString ddbh, khbh, khmc, khdz, lxr, lxdh, ywy, bzsm, htbh;
    QVariant drq;
};

PageHead headOf(Query& q, const QString& numberColumn, bool fromLine)
{
    PageHead h;
    // The number comes from the spec's column, so the same head serves whichever document kind the
    // statement lists.
    h.ddbh = q.field(numberColumn).asString();
    h.khbh = text(q, "khbh");
    h.khmc = text(q, "khmc");
    h.khdz = text(q, "khdz");
    h.lxr = text(q, "lxr");
    h.lxdh = text(q, "lxdh");
    h.ywy = text(q, "ywy");
    h.htbh = text(q, "htbh");
    // A line's remark is about its goods, not the document.
    h.bzsm = fromLine ? QString() : text(q, "bzsm");
    h.drq = dateOrNull(q, "drq");
    return h;
}

} // namespace

TOutStatementForm::TOutStatementForm(const OutStatementSpec& spec, QWidget* parent)
    : TListForm(spec.list, parent), statement_(spec)
{
    // rmkdst is the report object every print and design call runs through.
    rmkdst.setObjectName(QStringLiteral("rmkdst"));
    BitBtn84 = named(new QPushButton(QStringLiteral("BitBtn84"), this), "BitBtn84");
    // The button stays hidden. The print calls its handler directly.
    BitBtn84->hide();
    connect(BitBtn84, &QPushButton::clicked, this, &TOutStatementForm::BitBtn84Click);
}

TOutStatementForm::~TOutStatementForm() = default;

void TOutStatementForm::addStatementButtons()
{
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    addButton("spSkinButton1", "对帐单打印", &TOutStatementForm::spSkinButton1Click);
    addButton("spSkinButton3", "导出Excel", &TListForm::spSkinButton3Click);
    addButton("spSkinButton2", "对帐单设计", &TOutStatementForm::spSkinButton2Click);
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
}

void TOutStatementForm::BitBtn84Click()
{
    Query& q = dbhouse->qckhzcx;
    setSql(q, statement_.headerSql);
    // Without Edit4 the party text is empty. Each header party parameter receives that text shaped
    // by its own FilterMatch.
    const QString party = Edit4 ? Edit4->text() : QString();
    for (const auto& [param, match] : statement_.headerPartyParams)
        q.param(param) = FilterValue(party, match);
    // The header conditions go after the party parameters and before headerOrder, so the ordering
    // clause stays last.
    appendConditions(q, headerConditions_);
    q.sql().add(statement_.headerOrder);
    q.open();
}

void TOutStatementForm::spSkinButton1Click()
{
    // With no lines, nothing is printed and the header query is not rerun.
    if (!hasRows())
        return;
    // The header list reads the dates first: a date that is no date stops
    // the print before the buffer is touched.
    BitBtn84Click();
    fillPrintBuffer();
    dbhouse->qkhd.close();
    dbhouse->qddd.close();
    // Marks nothing: the statement prints no single document.
    RunReport(rmkdst, statement_.templateName, ReportAction::Preview, false);
}

// Design opens the same template without touching the print buffer.
void TOutStatementForm::spSkinButton2Click() { RunReport(rmkdst, statement_.templateName, ReportAction::Design); }

void TOutStatementForm::fillPrintBuffer()
{
    // One unit: a failure leaves the previous print's buffer whole.
    Transaction unit(dbhouse->adobd);
    Query& up = dbhouse->qupbd;
    setSql(up, QStringLiteral("delete from tb_khb "));
    up.execSQL();
    setSql(up, QStringLiteral("delete from tb_mxb "));
    up.execSQL();

    // The lines in the order the list shows them; the counterparties in the
    // order of their first line, each with that line's row.
    Query& lines = list();
    // The current row is saved because the walk below moves the list cursor.
    const int current = lines.row();
    QStringList parties;
    QHash<QString, int> firstLine;
    Query& ins = dbhouse->qinsbd;
    // The grid does not follow the walk and ends on the row it showed.
    struct Walk {
        Query& q;
        int row;
        ~Walk()
        {
            // The saved row is restored only if it still exists. Controls are re-enabled even when
            // an insert throws.
            if (row >= 0 && row < q.recordCount())
                q.setRow(row);
            q.enableControls();
        }
    } walk{lines, current};
    // With controls disabled, the grid is not refreshed at each step of the walk.
    lines.disableControls();
    for (lines.first(); !lines.eof(); lines.next()) {
        // Counterparties are keyed case-folded, so "k01" and "K01" share one page head. Their
        // order is the order of their first lines.
        const QString key = partyKey(text(lines, "khbh"));
        if (!firstLine.contains(key)) {
            firstLine.insert(key, lines.row());
            parties << key;
        }
        setSql(ins, QStringLiteral("insert into tb_mxb(ddbh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,ddsl,dj,ddje "));
        ins.sql().add(QStringLiteral(" ,czy,yjrq,drq,bzsm,yjsl,wjsl,ddzt,jhdj,zdjh,scrq,qx,qxdw)"));
        ins.sql().add(QStringLiteral(" values(:ddbh,:khbh,:khmc,:khdz,:khpyzjh,:lxr,:lxdh,:ywy,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:ddsl,:dj,:ddje"));
        ins.sql().add(QStringLiteral(",:czy,:yjrq,:drq,:bzsm,:yjsl,:wjsl,:ddzt,:jhdj,:zdjh,:scrq,:qx,:qxdw )"));
        // Whatever the document kind, its number is stored in tb_mxb.ddbh.
        ins.param(QStringLiteral("ddbh")) = lines.field(statement_.numberColumn).asString();
        for (const char* c : {"khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc", "xhgg", "sppyzjh",
                              "dw", "czy", "bzsm", "zdjh", "qxdw"})
            ins.param(QLatin1String(c)) = text(lines, c);
        // The line's sl and je fill the order-shaped columns ddsl and ddje. Columns with no line
        // value (yjrq, yjsl, wjsl, ddzt) get null, zero or empty.
        ins.param(QStringLiteral("ddsl")) = PrintQty(lines.field(QStringLiteral("sl")).asFloat());
        // Statements print prices with two decimals whatever ss_ws says.
        ins.param(QStringLiteral("dj")) = PrintAmount(lines.field(QStringLiteral("dj")).asFloat());
        ins.param(QStringLiteral("ddje")) = PrintAmount(lines.field(QStringLiteral("je")).asFloat());
        ins.param(QStringLiteral("yjrq")) = QVariant();
        ins.param(QStringLiteral("drq")) = dateOrNull(lines, "drq");
        ins.param(QStringLiteral("yjsl")) = 0;
        ins.param(QStringLiteral("wjsl")) = 0;
        ins.param(QStringLiteral("ddzt")) = QString();
        ins.param(QStringLiteral("jhdj")) = lines.field(QStringLiteral("jhdj")).asFloat();
        const QVariant scrq = dateOrNull(lines, "scrq");
        // scrq is written as date text, or null when the line has no valid date.
        ins.param(QStringLiteral("scrq")) = scrq.isNull() ? QVariant() : QVariant(DateText::date(scrq.toDate()));
        ins.param(QStringLiteral("qx")) = QString::number(lines.field(QStringLiteral("qx")).asInteger());
        ins.execSQL();
    }

    // Each listed counterparty's head, from its first document in the
    // header list; those the header list misses, from their first line.
    std::vector<PageHead> heads;
    QHash<QString, size_t> headed;
    Query& headers = dbhouse->qckhzcx;
    // The first document of each counterparty in header order gives its head. Counterparties with
    // no listed lines get no head.
    for (headers.first(); !headers.eof(); headers.next()) {
        const QString key = partyKey(text(headers, "khbh"));
        if (firstLine.contains(key) && !headed.contains(key)) {
            headed.insert(key, heads.size());
            heads.push_back(headOf(headers, statement_.numberColumn, false));
        }
    }
    // Parties with lines but missing from the header list come after, headed from their first
    // line. Example: lines for A then B with only B in the header list give heads in the order B,
    // A.
    for (const QString& key : std::as_const(parties))
        if (!headed.contains(key)) {
            // This moves the list cursor. The Walk guard returns it to the saved row at the end.
            lines.setRow(firstLine.value(key));
            headed.insert(key, heads.size());
            heads.push_back(headOf(lines, statement_.numberColumn, true));
        }

    Query& sums = dbhouse->qsum;
    for (const PageHead& h : heads) {
        // The totals query runs once per head, with that counterparty's code and
        // partyTotalsConditions_, and yields expr1001 quantity and expr1002 amount.
        setSql(sums, statement_.partyTotalsSql);
        sums.param(QStringLiteral("khbh")) = h.khbh;
        appendConditions(sums, partyTotalsConditions_);
        sums.open();
        const double qty = sums.field(QStringLiteral("expr1001")).asFloat();
        const double amount = sums.field(QStringLiteral("expr1002")).asFloat();
        sums.close();
        // The total is rounded once; its figures and its words are one value.
        const QString total = PrintAmount(amount);

        setSql(ins, QStringLiteral("insert into tb_khb(ddbh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,ddsl,ddje,drq,czy,bzsm,htbh,ddzt,zdjh,jedx,gsmc,gsdh,gsdz)"));
        ins.sql().add(QStringLiteral(" values(:ddbh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:ddsl,:ddje,:drq,:czy,:bzsm,:htbh,:ddzt,:zdjh,:jedx,:gsmc,:gsdh,:gsdz)"));
        ins.param(QStringLiteral("ddbh")) = h.ddbh;
        ins.param(QStringLiteral("khbh")) = h.khbh;
        ins.param(QStringLiteral("khmc")) = h.khmc;
        ins.param(QStringLiteral("khdz")) = h.khdz;
        ins.param(QStringLiteral("pyzjh")) = QString();
        ins.param(QStringLiteral("lxr")) = h.lxr;
        ins.param(QStringLiteral("lxdh")) = h.lxdh;
        ins.param(QStringLiteral("ywy")) = h.ywy;
        // The head's quantity goes through PrintAmount, whereas line quantities go through
        // PrintQty.
        ins.param(QStringLiteral("ddsl")) = PrintAmount(qty);
        ins.param(QStringLiteral("ddje")) = total;
        ins.param(QStringLiteral("drq")) = h.drq;
        // The head records the operator who prints, not the one on the documents.
        ins.param(QStringLiteral("czy")) = OperatorName;
        ins.param(QStringLiteral("bzsm")) = h.bzsm;
        ins.param(QStringLiteral("htbh")) = h.htbh;
        ins.param(QStringLiteral("ddzt")) = QString();
        ins.param(QStringLiteral("zdjh")) = QString();
        ins.param(QStringLiteral("jedx")) = MoneyInWords(total);
        ins.param(QStringLiteral("gsmc")) = Global->strgsmc;
        ins.param(QStringLiteral("gsdh")) = Global->strgsdh;
        ins.param(QStringLiteral("gsdz")) = Global->strgsdz;
        ins.execSQL();
    }
    unit.commit();
}

void TOutStatementForm::closeEvent(QCloseEvent* e)
{
    // The base close runs first, then the header query opened by BitBtn84Click is closed.
    TListForm::closeEvent(e);
    dbhouse->qckhzcx.close();
}
