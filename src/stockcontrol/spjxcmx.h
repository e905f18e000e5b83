#pragma once
#include "windowkit/mdiform.h"

#include <QDialog>

class DbGrid;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QAction;
class Query;

// 单个商品进货出库明细查询: the goods on file; a click on one lists its
// stock-in and stock-out lines of the period in every warehouse, as the
// lines store them, each list with its total quantity and amount.
class TFormspjxcmx : public MdiForm {
    Q_OBJECT
public:
    explicit TFormspjxcmx(QWidget* parent = nullptr);
    ~TFormspjxcmx() override;

    QLineEdit* Edit1;      // 商品编号或名称
    QLineEdit* Edit2;      // 日期从
    QLineEdit* Edit3;      // 到
    QPushButton* BitBtn1;  // 查询
    QPushButton* BitBtn2;  // 导出进货明细Excel
    QPushButton* BitBtn6;  // 导出出库明细Excel
    QPushButton* BitBtn3;  // 返回
    QPushButton* BitBtn4;  // date picker of Edit2
    QPushButton* BitBtn5;  // date picker of Edit3
    QLabel* Label4;
    QLabel* Label5;
    DbGrid* dbgrid3;       // goods
    QMenu* PopupMenu1;
    QAction* N1;           // 商品信息查询
    QTabWidget* pgg1;
    DbGrid* DBGrid2;       // stock-in lines
    DbGrid* dbgrid5;       // stock-out lines
    QStatusBar* sb1;
    QStatusBar* sb2;

    void FormShow() override;
    void dbgrid3CellClick();
    void BitBtn1Click();
    void N1Click();
    void BitBtn2Click();
    void BitBtn6Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

    // The text of a status bar's panel (0 .. 3).
    static QString panelText(QStatusBar* bar, int panel);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The goods whose code, name, model or pinyin initials hold the text.
    void searchGoods(const QString& text);
    // The lines and totals of the goods list's current row.
    void showLines();
};

// 商品信息查询条件: the goods text of the query's popup search; 确定 closes
// with 6, 取消 with 7.
class TFormspxxcx : public QDialog {
    Q_OBJECT
public:
    explicit TFormspxxcx(QWidget* parent = nullptr);
    QLineEdit* Edit1;
};

extern TFormspjxcmx* Formspjxcmx;
