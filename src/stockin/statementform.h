#pragma once
#include "masterdata/listform.h"

class Report;

// Where a per-counterparty statement reads the document behind its lines.
struct StatementSpec {
    QString headerTable;   // "dd_rkhzb": the documents' headers
    QString numberColumn;  // "ddbh": the document number, in the lines and the header
    QString templateName;  // "sdgdzr": report/<name>.rmf
};

// The per-counterparty statements: the list shape over stored document
// lines (grid DBGrid2, totals in sb1), printed as one statement group per
// counterparty with its lines and totals through the print buffer;
// 查询, 对帐单打印, 导出Excel, 对帐单设计, 返回.
//
// The statement prints exactly the lines the grid holds from the last 查询,
// in the grid's order; each counterparty's totals are the sums of its
// printed lines, and its group head is taken from its lowest-numbered
// document among them. The filter boxes are not read again, so a filter
// changed after 查询 cannot make the totals differ from the lines.
class TStatementForm : public TListForm {
    Q_OBJECT
public:
    Report* rmkdst;

    // These two replace the list's 删除 and 新增, which a statement has not.
    void spSkinButton1Click();  // 对帐单打印: fills the buffer, shows the preview
    void spSkinButton2Click();  // 对帐单设计: the template in the designer

protected:
    TStatementForm(const ListSpec& list, const StatementSpec& statement, QWidget* parent);
    void addStatementButtons();

private:
    // Empties the print buffer and fills it from the listed lines.
    void fillPrintBuffer();

    StatementSpec statement_;
};
