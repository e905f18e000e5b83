#pragma once
#include "documents/summaryform.h"

class QLabel;
class QProgressBar;

// 进销存报表: per goods item and warehouse of the stock table, the opening
// quantity, what each kind of document moved in the period, the closing
// quantity and its value at the current purchase price. 统计 rebuilds the
// work table dd_jxcb, which keeps the last result between runs; the grid
// shows its rows that are not all zero, with column sums, and can be
// exported and printed.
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
};

extern TFormjxcgl* Formjxcgl;
