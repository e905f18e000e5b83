#pragma once
#include "documents/summaryform.h"
#include "stockcontrol/stockreport.h"

#include <optional>

class QLabel;
class QProgressBar;

// 进销存报表: per goods item and warehouse of the stock table, the opening
// quantity, what each kind of document moved in the period, the closing
// quantity and its value at the current purchase price. 统计 rebuilds the
// work table dd_jxcb, which keeps the last result between runs; the grid
// shows its rows that are not all zero, with column sums, and can be
// exported and printed. 打印 prints the report of the goods and period in
// the fields under that period: when the grid shows another one (or one
// built before the window opened), the report is built first, and a period
// that 统计 refuses is refused.
class TFormjxcgl : public TSummaryForm {
    Q_OBJECT
public:
    explicit TFormjxcgl(QWidget* parent = nullptr);
    ~TFormjxcgl() override;

    QLineEdit* Edit1;       // 商编号或名称
    QPushButton* BitBtn9;   // 打印
    QLabel* Label4;
    QLabel* Label5;
    QProgressBar* pg1;

    void FormShow() override;
    void BitBtn1Click() override;  // 统计
    void BitBtn2Click() override;  // the export in five formats
    void BitBtn9Click();           // 打印

protected:
    void prepareConditions() override;

private:
    // The work table's rows as the grid shows them, footer sums on.
    void showWorkTable();
    // Builds the report of the fields and shows it; false when the period
    // is refused (a text that is no date raises the conversion error).
    bool buildReport();
    // Whether the grid shows the report of the goods and period in the fields.
    bool showsTheFields() const;

    std::optional<StockReportRequest> shown_;  // what the grid shows, once built here
};

extern TFormjxcgl* Formjxcgl;
