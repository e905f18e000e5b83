#include "documents/statementform.h"
#include "platform/db/nocase.h"
#include "core/rounding.h"
#include "core/dbhouse.h"
#include "windowkit/documentprinter.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/report/report.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "documents/querycolumns.h"

#include <QHash>
#include <QLineEdit>
#include <algorithm>

namespace {

// One counterparty of the statement.
struct Party {
    QString code;          // as its first listed line carries it
    QString firstNo;       // its lowest document number among the lines
    QVariantMap firstLine;  // the line that carries it
    double qty = 0;
    double amount = 0;     // the sum of the printed (rounded) line amounts
};

// Walks a grid's query without moving the grid, and puts it back.
class RowWalk {
public:
    explicit RowWalk(Query& q) : q_(q), row_(q.row()) { q_.disableControls(); }
    ~RowWalk()
    {
        q_.setRow(row_);
        q_.enableControls();
    }

private:
    Query& q_;
    int row_;
};

ListSpec listOf(const StatementSpec& s)
{
    // The documents' lines are what the statement lists, with the
    // counterparty's initials as the lines carry them.
    DocumentListTables lines;
    lines.list = &dbhouse->qckmxcx;
    lines.listSource = &dbhouse->qckmxcx_s;
    lines.headerTable = s.lineTable;
    lines.key = s.numberColumn;
    DocumentColumns columns;
    columns.initialsColumn = QStringLiteral("khpyzjh");
    columns.initials = s.initials;
    ListSpec l = DocumentList(s.objectName, s.caption, lines, columns);
    l.listGridName = "DBGrid2";
    l.panelWidth = 200;
    l.periodDays = 30;
    return l;
}

} // namespace

TStatementForm::TStatementForm(const StatementSpec& statement, QWidget* parent)
    : TListForm(listOf(statement), parent), statement_(statement)
{
    rmkdst = new Report(this);
    rmkdst->setObjectName(QStringLiteral("rmkdst"));
    // A statement line chooses no document.
    disconnect(dbgrid3, &DbGrid::cellClick, this, &TListForm::dbgrid3CellClick);

    const QByteArray code = QByteArray(statement.partyTitle) + "编号", name = QByteArray(statement.partyTitle) + "名称";
    const QByteArray number = statement.numberColumn.toLatin1();
    AddQueryColumns(dbgrid3, {{"khbh", code.constData()},
                              {"khmc", name.constData()},
                              {number.constData(), statement.numberTitle},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"ckmc", "仓库名称"},
                              {"sl", "数量"},
                              {"dj", "单价"},
                              {"je", "金额"},
                              {"drq", "日期"},
                              {"czy", "操作员"},
                              {"bzsm", "备注"}});
}

void TStatementForm::addStatementButtons()
{
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    addButton("spSkinButton1", "对帐单打印", &TStatementForm::spSkinButton1Click);
    addButton("spSkinButton3", "导出Excel", &TListForm::spSkinButton3Click);
    addButton("spSkinButton2", "对帐单设计", &TStatementForm::spSkinButton2Click);
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
}

void TStatementForm::spSkinButton1Click()
{
    if (!hasRows() || !PeriodInOrder(Edit2, Edit3))
        return;
    // A period that is no date stops the print, as it stops 查询, before
    // the buffer is touched.
    for (QLineEdit* e : {Edit2, Edit3})
        if (e && !e->text().isEmpty())
            FilterValue(e->text(), FilterMatch::Date);
    fillPrintBuffer();
    // A statement is no document: its print must not mark the document an
    // earlier print left in PrintKind and PrintDocNo.
    RunReport(*rmkdst, statement_.templateName, ReportAction::Preview, false);
}

void TStatementForm::spSkinButton2Click() { RunReport(*rmkdst, statement_.templateName, ReportAction::Design); }

void TStatementForm::fillPrintBuffer()
{
    const QString no = statement_.numberColumn;
    std::vector<QVariantMap> printed;
    std::vector<Party> parties;
    QHash<QString, size_t> partyOf;  // by the code case-folded, as the database compares codes
    {
        Query& lines = list();
        RowWalk walk(lines);
        for (lines.first(); !lines.eof(); lines.next()) {
            auto text = [&](const char* column) { return lines.field(QLatin1String(column)).asString(); };
            QVariantMap line;
            line.insert(QStringLiteral("ddbh"), lines.field(no).asString());
            for (const char* c : {"khbh", "khmc", "khdz", "khpyzjh", "lxr", "lxdh", "ywy", "spbh", "spmc", "xhgg",
                                  "sppyzjh", "dw", "czy", "bzsm", "qxdw", "zdjh"})
                line.insert(QLatin1String(c), text(c));
            const double sl = lines.field(QStringLiteral("sl")).asFloat();
            const double je = lines.field(QStringLiteral("je")).asFloat();
            line.insert(QStringLiteral("ddsl"), PrintQty(sl));
            line.insert(QStringLiteral("dj"), PrintPrice(lines.field(QStringLiteral("dj")).asFloat(), QStringLiteral("2")));
            line.insert(QStringLiteral("ddje"), PrintAmount(je));
            line.insert(QStringLiteral("yjrq"), QVariant());
            line.insert(QStringLiteral("drq"), lines.field(QStringLiteral("drq")).asDate());
            line.insert(QStringLiteral("yjsl"), 0);
            line.insert(QStringLiteral("wjsl"), 0);
            line.insert(QStringLiteral("ddzt"), QString());
            line.insert(QStringLiteral("jhdj"), lines.field(QStringLiteral("jhdj")).asFloat());
            const QDate scrq = lines.field(QStringLiteral("scrq")).asDate();
            line.insert(QStringLiteral("scrq"), scrq.isValid() ? QVariant(DateText::date(scrq)) : QVariant());
            line.insert(QStringLiteral("qx"), QString::number(lines.field(QStringLiteral("qx")).asInteger()));
            // Also the header's stand-in when a document's header is gone.
            line.insert(QStringLiteral("htbh"), text("htbh"));

            const QString code = line.value(QStringLiteral("khbh")).toString();
            auto it = partyOf.find(NocaseKey(code));
            if (it == partyOf.end()) {
                it = partyOf.insert(NocaseKey(code), parties.size());
                parties.push_back(Party{code, line.value(QStringLiteral("ddbh")).toString(), line});
            }
            Party& p = parties[*it];
            const QString ddbh = line.value(QStringLiteral("ddbh")).toString();
            if (ddbh < p.firstNo) {
                p.firstNo = ddbh;
                p.firstLine = line;
            }
            p.qty += sl;
            p.amount += RoundDec(je, 2);
            printed.push_back(std::move(line));
        }
    }
    // The groups in the order of their first documents, as the documents are numbered.
    std::stable_sort(parties.begin(), parties.end(), [](const Party& a, const Party& b) {
        return a.firstNo != b.firstNo ? a.firstNo < b.firstNo : a.code < b.code;
    });

    // Each group's head: its first document's header, or that document's
    // first listed line where the header is missing.
    std::vector<QVariantMap> heads;
    Query& h = dbhouse->qckhzcx;
    for (const Party& p : parties) {
        QVariantMap head;
        h.reopen(QStringLiteral("select * from %1 where %2= :ddbh ").arg(statement_.headerTable, no),
                 {{QStringLiteral("ddbh"), p.firstNo}});
        if (!h.isEmpty()) {
            head.insert(QStringLiteral("ddbh"), h.field(no).asString());
            for (const char* c : {"khmc", "khdz", "lxr", "lxdh", "ywy", "bzsm", "htbh"})
                head.insert(QLatin1String(c), h.field(QLatin1String(c)).asString());
            head.insert(QStringLiteral("drq"), h.field(QStringLiteral("drq")).asDate());
        } else {
            for (const char* c : {"ddbh", "khmc", "khdz", "lxr", "lxdh", "ywy", "htbh", "drq"})
                head.insert(QLatin1String(c), p.firstLine.value(QLatin1String(c)));
            // A line's remark is about its goods, not the document.
            head.insert(QStringLiteral("bzsm"), QString());
        }
        h.close();
        // The group's key is the code its lines carry, so they print under it.
        head.insert(QStringLiteral("khbh"), p.code);
        const QString amount = PrintAmount(p.amount);
        head.insert(QStringLiteral("ddsl"), PrintTotalQty(p.qty));
        head.insert(QStringLiteral("ddje"), amount);
        head.insert(QStringLiteral("jedx"), MoneyInWords(amount));
        head.insert(QStringLiteral("czy"), OperatorName);
        for (const char* c : {"pyzjh", "ddzt", "zdjh"})
            head.insert(QLatin1String(c), QString());
        head.insert(QStringLiteral("gsmc"), Global->strgsmc);
        head.insert(QStringLiteral("gsdh"), Global->strgsdh);
        head.insert(QStringLiteral("gsdz"), Global->strgsdz);
        heads.push_back(std::move(head));
    }

    // One unit: a failure leaves the previous print's buffer whole.
    Transaction unit(dbhouse->adobd);
    Query& up = dbhouse->qupbd;
    up.run(QStringLiteral("delete from tb_khb "));
    up.run(QStringLiteral("delete from tb_mxb "));
    Query& ins = dbhouse->qinsbd;
    for (QVariantMap line : printed) {
        line.remove(QStringLiteral("htbh"));  // kept for the header's stand-in only
        ins.insertRow(QStringLiteral("tb_mxb"), line);
    }
    for (const QVariantMap& head : heads)
        ins.insertRow(QStringLiteral("tb_khb"), head);
    unit.commit();
    // The report reads the buffer anew when it prepares.
    dbhouse->qkhd.close();
    dbhouse->qddd.close();
}
