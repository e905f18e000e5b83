#pragma once
#include "windowkit/mdiform.h"
#include "finance/periodstatement.h"

#include <QDate>
#include <optional>

class DbGrid;
class Query;
class Report;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
struct StatementPrintSource;

// The texts by which the supplier window differs from the customer window.
struct StatementWindowTexts {
    const char* objectName;
    const char* caption;
    const char* singleTab;
    const char* batchTab;
    const char* nameLabel, *codeLabel;
    const char* hintMoney;  // the end of the red hint: "最后一行总的收款金额"
    const char* slTitle, *jeTitle, *yfkjeTitle;
    const char* batchCodeTitle, *batchNameTitle, *batchAmountTitle, *batchMoneyTitle;
};

// The period statement window of one side, with three tabs: the statement
// of one counterparty (built, shown in the order of the statement,
// exported, printed, emptied and, through the hidden 保存对账数据, saved),
// the hidden history of saved statements, and the statements of every
// counterparty at once. What it shows lives in the work tables and the
// saved copies; a window shows only its own side's rows.
class TPeriodStatementForm : public MdiForm {
    Q_OBJECT
public:
    ~TPeriodStatementForm() override;

    QTabWidget* pgc;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3;

    // The single tab.
    QLineEdit *Edit1, *Edit4, *Edit2, *Edit3;
    QPushButton *BitBtn9, *BitBtn7, *BitBtn8;
    QProgressBar* pgg1;
    QPushButton *BitBtn1, *BitBtn5, *BitBtn17, *BitBtn2, *BitBtn4, *BitBtn6, *BitBtn3, *btnfh;
    QLabel *Label9, *Label8;
    DbGrid* DBGridEh2;

    // The history tab.
    QLineEdit *Edit5, *Edit6, *Edit7;
    QPushButton *BitBtn16, *BitBtn14, *BitBtn15;
    QPushButton *BitBtn10, *BitBtn11, *BitBtn13, *BitBtn21, *BitBtn12, *btnfh2;
    DbGrid *DBGridEh1, *DBGridEh3;

    // The batch tab.
    QLineEdit *Edit8, *Edit9;
    QPushButton *BitBtn23, *BitBtn24;
    QRadioButton *rbb1, *rbb2, *rbb3;
    QPushButton *BitBtn18, *BitBtn22, *BitBtn25, *BitBtn19, *BitBtn26, *BitBtn29, *BitBtn20, *btnfh3;
    QProgressBar* pgg2;
    DbGrid *DBGridEh4, *DBGridEh5;

    QMenu* PopupMenu1;
    QAction* N1;
    Report* RMsdg;

    StatementSide side() const { return side_; }

    void FormShow() override;
    void pgcChange(int index);
    // The single tab.
    void BitBtn9Click();   // counterparty search
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn1Click();   // 查询统计
    void BitBtn5Click();   // 导出Excel
    void BitBtn17Click();  // 打印
    void btnfhClick();     // page group of the printed lines
    void BitBtn2Click();   // 报表设计
    void BitBtn4Click();   // 删除当前对账数据
    void BitBtn3Click();   // 保存对账数据
    // The history tab.
    void BitBtn10Click();  // 查询历史记录
    void DBGridEh1CellClick();
    void DBGridEh3CellClick();
    void BitBtn11Click();  // 导出明细到Excel
    void BitBtn13Click();  // 打印
    void btnfh2Click();
    void BitBtn21Click();  // 删除对账数据
    void BitBtn16Click();  // name search
    void BitBtn14Click();
    void BitBtn15Click();
    // The batch tab.
    void BitBtn18Click();  // 查询统计
    void rbbClick();       // the summary filter
    void DBGridEh4CellClick();
    void BitBtn25Click();  // 导出对账汇总Excel
    void BitBtn19Click();  // 导出对账明细Excel
    void BitBtn22Click();  // 打印
    void btnfh3Click();
    void BitBtn26Click();  // 报表设计
    void BitBtn29Click();  // 删除当前对账数据
    void BitBtn23Click();
    void BitBtn24Click();
    // 修改一行记录 on the grid whose menu was opened (the saved lines or the batch lines).
    void N1Click();

protected:
    TPeriodStatementForm(StatementSide side, const StatementWindowTexts& texts, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void buildSingleTab(const StatementWindowTexts& t);
    void buildHistoryTab();
    void buildBatchTab(const StatementWindowTexts& t);
    // The statement the single tab's fields ask for.
    struct SingleStatement {
        QString code;
        QDate start, end;
    };
    std::optional<SingleStatement> wantedStatement();
    void buildStatement(const SingleStatement& wanted);
    void openStatement(const QString& order);
    void showHistoryLines();
    void reloadBatch();
    void showBatchLines();
    StatementPrintSource singleSource(const SingleStatement& printed) const;
    StatementPrintSource historySource() const;
    StatementPrintSource batchSource() const;
    void print(const StatementPrintSource& source);
    void editLine(DbGrid* grid);

    StatementSide side_;
    DbGrid* popupGrid_ = nullptr;
    std::optional<SingleStatement> printed_;  // what 打印 on the single tab prints
};
