#pragma once
#include "documentcore/documentkind.h"
#include "documents/listform.h"
#include "platform/ui/dbgrid.h"

#include <QDialog>
#include <QSet>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// Whom the documents of a source picker are made out to, and so what the
// ">>>" of its counterparty text looks up.
enum class SourceParty { Suppliers, Customers, Branches };

// What tells one source-document picker from another.
struct SourcePickerLayout {
    const char* objectName = "";
    QString caption;
    SourceParty party = SourceParty::Suppliers;
    const char* counterpartyLabel = "";  // 供货商编号或名称
    const char* numberLabel = "";        // 入库单号
    // The documents offered: their header, their lines with the tick column
    // sfxz, the number in both.
    const DocumentKind* kind = nullptr;
    QString numberCondition;             // " and ddbh= :ddbh "
    FilterMatch numberMatch = FilterMatch::Text;
    QString headerGroupCaption;          // 汇总列表
    QString linesGroupCaption;           // 明细列表
    QString amountPanel;                 // 总金额
    std::vector<GridColumn> headerColumns;
    std::vector<GridColumn> lineColumns;  // after the tick column 选择
    bool singleTicks = false;            // a click in the tick column ticks or clears one line
    bool endDateFocusesNumber = false;   // a date picked for 到 moves the focus to the number
    // The header totals in the status bar: quantity expr1001, amount expr1002.
    QString sums = QStringLiteral("sum(sl) as expr1001,") + ShownAmountSum(QStringLiteral("je")) + QStringLiteral(" as expr1002");
    bool counterpartyLookup = true;      // a ">>>" beside the counterparty text
    bool queryOnShow = true;             // showing the picker runs 查询 (else its opener clicks it)
    // Headers of one kind only: the column and the text its value is read
    // from when 查询 runs; empty column: every header.
    QString kindColumn;
    const QString* kindValue = nullptr;
};

// The modal picker of the document a return is made against: headers found
// by counterparty text, period and number in qddhzcx (grid dbgrid3, totals
// in sb1), the lines of the header last clicked in qddmxcx (grid DBGrid2),
// all ticked in the stored tick column sfxz when they are loaded; 全选
// ticks or clears them all. 选择 closes with 6, 取消 with 7.
//
// After 6 the caller takes the document whose lines are shown
// (loadedNumber) and its ticked lines, then calls clearTicks: the ticks
// are a choice of the moment and are not left in stored documents.
class TSourcePicker : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit4;       // counterparty code, name or initials
    QPushButton* BitBtn6;   // its lookup; null where the counterparty is only typed
    QLineEdit* Edit2;       // 日期从
    QPushButton* BitBtn2;
    QLineEdit* Edit3;       // 到
    QPushButton* BitBtn3;
    QLineEdit* Edit6;       // number
    QPushButton* BitBtn1;   // 查询
    QPushButton* BitBtn4;   // 选择: 6
    QPushButton* BitBtn5;   // 取消: 7
    QCheckBox* cb1;         // 全选
    DbGrid* dbgrid3;        // headers
    DbGrid* DBGrid2;        // lines
    QStatusBar* sb1;

    // The document whose lines are shown; empty when none is.
    QString loadedNumber() const { return loaded_; }
    // Takes the ticks off every document this picker ticked.
    void clearTicks();
    QString panelText(int panel) const;

    void FormShow();
    void BitBtn1Click();
    void dbgrid3CellClick();
    void cb1Click();
    void BitBtn6Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    TSourcePicker(const SourcePickerLayout& shape, QWidget* owner);
    void showEvent(QShowEvent* e) override;

private:
    void showLines();
    void tickAll(bool on);

    SourcePickerLayout shape_;
    QString loaded_;
    QSet<QString> ticked_;
    std::vector<QLabel*> panels_;
    bool shown_ = false;
};
