#pragma once
#include "windowkit/mdiform.h"

class DbGrid;
class DataSource;
class Query;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// The outstanding amounts of the document headers summed per counterparty
// (what customers owe, what is owed to suppliers). Empty until 统计.
struct DebtStatisticsKind {
    const char* objectName;
    QString caption;
    const char* table;  // dd_ckhzb or dd_rkhzb
    const char *filterLabel, *codeTitle, *nameTitle, *amountTitle, *totalCaption;
    Query* list;
    DataSource* source;
};

class TDebtStatisticsForm : public MdiForm {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;  // 统计, 导出Excel, 返回
    DbGrid* dbgrid3;
    QStatusBar* sb1;
    QString totalText() const;

    void BitBtn1Click();

protected:
    TDebtStatisticsForm(const DebtStatisticsKind& kind, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    DebtStatisticsKind kind_;
    QLabel* total_;
};

// The payment records of one kind in a period for a counterparty.
struct PaymentHistoryKind {
    const char* objectName;
    QString caption;
    const char* bz;
    const char *nameLabel, *fromLabel;
    const char *codeTitle, *nameTitle, *amountTitle, *totalCaption;
    Query* list;
    DataSource* source;
};

class TPaymentHistoryForm : public MdiForm {
    Q_OBJECT
public:
    QLineEdit *Edit59, *Edit60, *Edit61;  // name, from, to
    QPushButton *BitBtn61, *BitBtn62, *BitBtn1, *BitBtn63, *BitBtn64;
    DbGrid* DBGridEh1;
    QStatusBar* sb1;
    QString totalText() const;

    void FormShow() override;
    void BitBtn61Click();  // 查询

protected:
    TPaymentHistoryForm(const PaymentHistoryKind& kind, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    PaymentHistoryKind kind_;
    QLabel* total_;
};
