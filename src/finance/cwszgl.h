#pragma once
#include "windowkit/mdiform.h"

#include <QVariant>
#include <optional>

class DbGrid;
class Query;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

// 财务收支管理: the income and expense book. One page lists money received
// (应收款), the other money paid (应付款), each filtered by counterparty
// name and period; the status bar shows both totals and the balance. New
// entries through 新增收入/新增支出, deletes give the money back to its
// document.
class TFormcwszgl : public MdiForm {
    Q_OBJECT
public:
    explicit TFormcwszgl(QWidget* parent = nullptr);
    ~TFormcwszgl() override;

    // The controls of one page.
    struct Page {
        bool income;
        QLineEdit *name, *from, *to;
        QRadioButton *byMonth, *byYear;
        QPushButton *query, *add, *change, *remove, *exportXls, *back, *reprint, *design;
        QPushButton *fromPicker, *toPicker;
        DbGrid* grid;
    };
    QTabWidget* pgg1;
    Page income, expense;
    QStatusBar* sb1;
    QString panelText(int panel) const;

    void FormShow() override;
    void runQuery(Page& p);   // 查询统计
    void addEntry(Page& p);   // 新增收入 / 新增支出
    void deleteRow(Page& p);  // 删除收入 / 删除支出
    void reprint(Page& p);    // 重打印
    void setPeriod(Page& p, bool wholeYear);  // 按月 / 按年

private:
    QWidget* buildPage(Page& p);
    Query& listOf(const Page& p) const;
    // The totals of what the list shows, read again from the books.
    void showTotals();
    QLabel* panels_[6] = {};
    // The conditions of the rows listed; none while no list is open.
    struct Listed {
        bool income;
        QVariant name, from, to;
    };
    std::optional<Listed> listed_;
};

extern TFormcwszgl* Formcwszgl;
