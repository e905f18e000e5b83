#pragma once
#include "documents/listform.h"

// What the lists of the line queries share: "select <columns>" from the
// lines table of `tables`, read into its lines query, where the counterparty
// condition "(khbh like :khbh or khmc like :khmc or lxdh like :lxdh )" finds
// the code from its start and the name or the phone anywhere; the lines
// show in DBGrid2 by document number and line, each in its own unit, and
// their quantities add up in pieces.
ListLayout LineQueryList(const char* objectName, const QString& caption, const DocumentListTables& tables,
                       const QString& columns = QStringLiteral("*"));

// The line queries of stock-in and stock-out: one grid of stored lines
// (DBGrid2) with its footer sums and no line grid below it; 查询, 导出Excel
// through the export dialog (its file types) and 返回. A click on a line
// chooses no document.
class TLineQueryForm : public TListForm {
    Q_OBJECT
protected:
    TLineQueryForm(const ListLayout& shape, QWidget* parent);
    // 查询, 导出Excel (the button named `exportButton`), 返回.
    void addQueryButtons(const char* exportButton);
    void exportList() override;
    void closeEvent(QCloseEvent* e) override;
};
