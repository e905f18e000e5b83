#pragma once
#include "masterdata/picker.h"

class QLabel;
class QLineEdit;
class QStatusBar;

// 出库信息查询: the stock-out document a return gives back. It searches the
// stock-out headers by customer, period and number into qddhzcx and shows
// the lines of the current header in qddmxcx, every line ticked (sfxz,
// stored at once); single lines may be unticked and 全选 ticks or unticks
// them all. 选择 closes with 6, 取消 with 7; the caller reads the current
// header of qddhzcx and the ticked rows of qddmxcx, which always belong to
// that header.
class TFormdcckxx : public TPickerDialog {
    Q_OBJECT
public:
    explicit TFormdcckxx(QWidget* owner = nullptr);

    QLineEdit* Edit4;      // 客户编号或名称
    QPushButton* BitBtn6;  // its lookup
    QLineEdit* Edit2;      // 日期从
    QPushButton* BitBtn2;
    QLineEdit* Edit3;      // 到
    QPushButton* BitBtn3;
    QLineEdit* Edit6;      // 出库单号
    QPushButton* BitBtn1;  // 查询
    QStatusBar* StatusBar1;
    DbGrid* DBGrid2;       // the lines
    QCheckBox* cb1;        // 全选

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn6Click();
    void dbgrid3CellClick();
    void cb1Click();
    QString panelText(int panel) const;

protected:
    void FormShow() override;

private:
    // Loads the lines of the current header and ticks them all.
    void loadLines();
    void onHeaderMoved();

    QLabel* panels_[4] = {};
    QString linesOf_;  // the header whose lines are shown
    bool loading_ = false;
};

extern TFormdcckxx* Formdcckxx;
