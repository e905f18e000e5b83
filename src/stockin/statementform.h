#pragma once
#include "masterdata/listform.h"

class Report;

// Where a per-counterparty statement reads the documents behind its lines.
struct StatementSpec {
    QString headerTable;   // the documents' headers: "dd_rkhzb", "dd_ckhzb"
    QString numberColumn;  // the document number, in the lines and the header: "ddbh", "xsdh"
    QString templateName;  // report/<name>.rmf: "sdgdzr", "sdgdz"
};

// The per-counterparty statements (suppliers of stock-in, customers of
// stock-out): the list shape over stored document lines (grid DBGrid2,
// totals in sb1), printed as one statement group per counterparty with its
// lines and totals through the print buffer (heads in tb_khb, with the
// totals also in capitals and the own company's data; lines in tb_mxb,
// linked by khbh); 查询, 对帐单打印, 导出Excel, 对帐单设计, 返回.
//
// The statement prints exactly the lines the grid holds from the last 查询,
// in the grid's order. Every counterparty among them gets its group head,
// and only those: its totals are the sums of its printed lines, and the
// head comes from its lowest-numbered document among them (that
// document's header, or its first listed line when the header is gone).
// The filter boxes are not read again, so a filter changed after 查询
// cannot make the totals differ from the lines; a period that is no date
// still stops the print before the buffer is touched. The buffer is filled
// in one unit, and the print sets no PrintKind and marks nothing printed.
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
