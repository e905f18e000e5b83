#pragma once
#include "masterdata/listform.h"
#include "platform/report/report.h"

// What tells one per-counterparty statement from another: the customer
// statement reads the stock-out tables, its supplier twin the stock-in
// tables; the rest is one shape.
struct OutStatementSpec {
    ListSpec list;          // the lines listed (their grid, totals, order)
    QString numberColumn;   // the document number of a line and a header ("xsdh")
    // The header list that gives each counterparty's page head: its
    // statement up to and including the counterparty condition, with the
    // parameters bound from Edit4 as given, and its order.
    QString headerSql;
    std::vector<std::pair<QString, FilterMatch>> headerPartyParams;
    QString headerOrder;
    // The counterparty's totals: a sums statement (expr1001, expr1002) over
    // the line table with :khbh, followed by the totals conditions.
    QString partyTotalsSql;
    QString templateName;   // report/<name>.rmf
};

// A per-counterparty statement: the lines of the period listed with their
// totals, and printed as one form per counterparty (its page head in
// tb_khb with its totals, also in capitals, and the own company's data;
// its lines in tb_mxb, linked by khbh). The print sets no PrintKind and
// marks nothing printed.
//
// Every counterparty that has a listed line gets its page head, so no
// lines print without one, and only those counterparties get one. The
// head comes from the counterparty's first document in the header list,
// or, when the header list holds none, from its first listed line.
class TOutStatementForm : public TListForm {
    Q_OBJECT
public:
    ~TOutStatementForm() override;

    QPushButton* BitBtn84;  // hidden: the header list
    Report rmkdst;

    void BitBtn84Click();       // the header list
    void spSkinButton1Click();  // 对帐单打印
    void spSkinButton2Click();  // 对帐单设计

protected:
    TOutStatementForm(const OutStatementSpec& spec, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

    // 查询, 对帐单打印, 导出Excel, 对帐单设计, 返回.
    void addStatementButtons();
    // The conditions of the header list and of a counterparty's totals, in
    // their order (the list's own are set with setConditions).
    void setHeaderConditions(std::vector<ListCondition> c) { headerConditions_ = std::move(c); }
    void setPartyTotalsConditions(std::vector<ListCondition> c) { partyTotalsConditions_ = std::move(c); }

private:
    void fillPrintBuffer();

    OutStatementSpec statement_;
    std::vector<ListCondition> headerConditions_;
    std::vector<ListCondition> partyTotalsConditions_;
};
