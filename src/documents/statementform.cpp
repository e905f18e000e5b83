#include "documents/statementform.h"
#include "core/figures.h"
#include "core/dbhouse.h"
#include "core/printbuffer.h"
#include "core/wholebox.h"
#include "documentcore/documentkind.h"
#include "windowkit/documentprinter.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "documents/querycolumns.h"

#include <QLineEdit>

namespace {

ListLayout listOf(const StatementLayout& s)
{
    // The documents' lines are what the statement lists, with the
    // counterparty's initials as the lines carry them.
    DocumentColumns columns;
    columns.initialsColumn = QStringLiteral("khpyzjh");
    columns.initials = s.initials;
    // Each line in its own unit, the total quantity in pieces.
    const QString& lines = s.kind->lines;
    if (s.kind->wholeBoxes) {
        columns.columns = QStringLiteral("*,") + WholeBox::shownColumnsSql(lines);
        columns.sums = QStringLiteral("sum(%1) as expr1001,%2 as expr1002").arg(WholeBox::piecesSql(lines), ShownAmountSum(QStringLiteral("je")));
    }
    ListLayout l = TableList(s.objectName, s.caption, &dbhouse->qckmxcx, &dbhouse->qckmxcx_s, lines, s.kind->key, columns);
    l.listOfWholeBoxLines = s.kind->wholeBoxes;
    l.listGridName = "DBGrid2";
    l.panelWidth = 200;
    l.periodDays = 30;
    return l;
}

} // namespace

TStatementForm::TStatementForm(const StatementLayout& statement, QWidget* parent)
    : TListForm(listOf(statement), parent), statement_(statement)
{
    rmkdst = new Report(this);
    rmkdst->setObjectName(QStringLiteral("rmkdst"));
    // A statement line chooses no document.
    disconnect(dbgrid3, &DbGrid::cellClick, this, &TListForm::dbgrid3CellClick);

    const QByteArray code = QByteArray(statement.partyTitle) + "编号", name = QByteArray(statement.partyTitle) + "名称";
    const QByteArray number = statement.kind->key.toLatin1();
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
    FillDocumentStatementPrintBuffer(list(), StoredDocumentsOf(statement_.kind->id == DocKind::StockIn ? PrintFamily::StockIn
                                                                                                   : PrintFamily::StockOut));
    // A statement is no document: its print must not mark the document an
    // earlier print left in PrintKind and PrintDocNo. Each counterparty's
    // form numbers its own pages.
    RunReport(*rmkdst, statement_.templateName, ReportAction::Preview, false, QString(), QStringLiteral("khbh"));
}

void TStatementForm::spSkinButton2Click() { RunReport(*rmkdst, statement_.templateName, ReportAction::Design); }
