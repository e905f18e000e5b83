/*
 * Shapes the line queries. LineQueryList points a ListLayout's list at a kind's lines query and
 * table, filtered by counterparty. TLineQueryForm shows that list with 查询, export and 返回, and with
 * no lines grid below.
 */
#include "documents/linequeryform.h"
#include "core/wholebox.h"
#include "documentcore/documentkind.h"
#include "windowkit/gridexport.h"
#include "platform/ui/dbgrid.h"

ListLayout LineQueryList(const char* objectName, const QString& caption, const DocumentListTables& tables, const QString& columns)
{
    const QString& numberColumn = tables.kind->key;
    ListLayout s;
    s.objectName = objectName;
    s.caption = caption;
    // The lines query is the list itself. s.lines stays null, so the base builds no lines grid and
    // never reads lines.
    s.list = tables.lines;
    s.listSource = tables.linesSource;
    const DocumentKind& k = *tables.kind;
    s.listOfWholeBoxLines = k.wholeBoxes;
    // The whole-box columns are appended right after `columns`, before from.
    s.listSql = QStringLiteral("select %1%3 from %2 where  (khbh like :khbh or khmc like :khmc  or lxdh like :lxdh )")
                    .arg(columns, k.lines, WholeBox::shownColumnsAfterSql(k.lines, k.wholeBoxes));
    s.counterpartyParams = {{QStringLiteral("khbh"), FilterMatch::StartsWith},
                            {QStringLiteral("khmc"), FilterMatch::Contains},
                            {QStringLiteral("lxdh"), FilterMatch::Contains}};
    // Sorted by document number, then iid, so each document's lines stay together in line order.
    s.order = QStringLiteral(" order by %1,iid  ").arg(numberColumn);
    s.keyField = numberColumn;
    s.listGridName = "DBGrid2";
    return s;
}

TLineQueryForm::TLineQueryForm(const ListLayout& shape, QWidget* parent) : TListForm(shape, parent)
{
    // SelectedDocNo belongs to the document lists; a line here is no document.
    disconnect(dbgrid3, &DbGrid::cellClick, this, &TListForm::dbgrid3CellClick);
}

void TLineQueryForm::addQueryButtons(const char* exportButton)
{
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    addButton(exportButton, "导出Excel", &TLineQueryForm::exportList);
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
}

void TLineQueryForm::exportList()
{
    // Unlike the base export, no click is replayed afterwards, since no lines have to follow the
    // row.
    if (hasRows())
        ExportGridEhDialog(dbgrid3);
}

void TLineQueryForm::closeEvent(QCloseEvent* e)
{
    // The sums are not worked out again while the closing list empties.
    dbgrid3->setFooterSums(false);
    TListForm::closeEvent(e);
}
