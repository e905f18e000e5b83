#pragma once
#include "documents/listform.h"

class Report;
struct DocumentKind;

// What tells one per-counterparty statement from the other.
struct StatementLayout {
    const char* objectName;
    QString caption;
    const DocumentKind* kind;   // whose stored lines are listed, with its headers and number
    FilterMatch initials;       // how Edit4 matches the lines' khpyzjh
    QString templateName;       // report/<name>.rmf: "sdgdzr", "sdgdz"
    const char* partyTitle;     // the grid's counterparty columns: "供货商" (编号, 名称)
    const char* numberTitle;    // the grid's document number: "入库单号"
};

// The per-counterparty statements (suppliers of stock-in, customers of
// stock-out): the list shape over stored document lines of the last thirty
// days by counterparty code (from its start), name or initials (grid
// DBGrid2 by document number, totals in sb1), printed as one statement group per counterparty with its
// lines and totals (each group numbering its own pages) through the print buffer (heads in tb_khb, with the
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
    // The window adds its band and its conditions (setConditions).
    TStatementForm(const StatementLayout& statement, QWidget* parent);
    void addStatementButtons();

private:
    StatementLayout statement_;
};
