#pragma once
#include "documents/listform.h"
#include "ledger/settlement.h"

class QRadioButton;

// What tells the receivables window from the payables window.
struct SettlementListKind {
    const char* objectName;
    QString caption;
    SettledDocument documents;  // stock-out or stock-in headers
    bool receivable;
    const char *counterpartyLabel, *listGroup, *lowerGroup, *paymentsTab, *linesTab;
    const char *batchCaption, *addCaption, *deleteCaption, *exportCaption, *printCaption, *designCaption;
    const char *listHint, *batchHint, *paymentsHint, *batchQuestion, *nothingTicked;
    const char *dialogCaption, *dialogName, *dialogAmount, *dialogPaid, *dialogDescription;
};

// The receivables and payables windows: the documents of a period with
// their total, paid and outstanding amounts; for the document clicked its
// payment records and lines. One receipt or payment through the dialog, a
// batch that settles every ticked document in full, deleting a payment
// record (its amount goes back to its document), exporting and printing
// its voucher.
class TSettlementListForm : public TListForm {
    Q_OBJECT
public:
    QRadioButton *rbb1, *rbb2, *rbb3;  // 所有, 已付清, 未付清
    QPushButton* spb1;                 // batch
    DbGrid* DBGridEh1;                 // payment records
    QPushButton *spSkinButton9, *spSkinButton10, *spSkinButton11, *spSkinButton14, *spSkinButton1;

    void spb1Click();            // 批量收款 / 批量付款
    void spSkinButton9Click();   // 新增单个收款 / 付款
    void spSkinButton10Click();  // 删除收款 / 付款
    void spSkinButton11Click();  // 导出
    void spSkinButton14Click();  // 收款单 / 付款单打印
    void spSkinButton1Click();   // 报表设计

protected:
    TSettlementListForm(const SettlementListKind& kind, QWidget* parent);
    // The filters after the counterparty and period: remark, contract, ...
    void setFilters(std::vector<ListCondition> filters);
    // Only the tick of the list's columns can be changed.
    void lockColumns();
    // The document lines' columns, after the document number column.
    void addLineColumns(const char* numberField, const char* numberTitle);
    void runQuery() override;
    void showLines() override;

private:
    void loadPayments(const QString& order);
    void reopenAt();
    // The receivables' totals of what the list shows: total, received and
    // outstanding, so that they follow every receipt, batch and delete.
    void showMoneyTotals();
    QString bz() const { return kind_.receivable ? kReceivable : kPayable; }
    SettlementListKind kind_;
    QLineEdit *settled_, *unsettled_;  // hidden: the paid-state filter
};
