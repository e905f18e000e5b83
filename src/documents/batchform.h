#pragma once
#include "core/printbuffer.h"
#include "documents/listform.h"

#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

class QCheckBox;
class Report;

// What tells the stock-in and stock-out batch windows apart.
struct BatchLayout {
    const char* objectName = "";
    QString caption;
    DocumentListTables tables;           // the headers listed, the lines of the row clicked
    CounterpartyLookup::Kind counterparty = CounterpartyLookup::Suppliers;
    const char* counterpartyLabel = "";
    const char* numberLabel = nullptr;  // Edit1 filters the number; none when null
    // Header grid columns after the tick column, and the line grid's.
    std::vector<std::pair<const char*, const char*>> headerColumns, lineColumns;
    PrintFamily family = PrintFamily::StockIn;
    int printKind = 0;               // whose marking statements mark the printed documents
};

// The shape of the batch windows: the document list with its filters and a
// tick column sfxz stored in the header table, 全选, and the batch actions
// over the ticked documents of the list: 批量变更状态 through the state
// dialog, 批量打印 of all of them in one preview, page groups numbered on
// the stored lines (the hidden BitBtn5). Every query clears the ticks of
// the period it lists; the actions act on the ticked rows of the list.
class TBatchForm : public TListForm {
    Q_OBJECT
public:
    ~TBatchForm() override;

    QLineEdit* Edit6;      // 合同号
    QLineEdit* Edit1 = nullptr;  // the document number, where the window filters it
    QComboBox* ComboBox1;  // 单据状态
    QComboBox* ComboBox2;  // 操作员
    QComboBox* cbck;       // 仓库名
    QCheckBox* cb1;        // 全选
    QPushButton* BitBtn5;  // hidden: page groups of the ticked documents
    Report* rmkdst;

    void cb1Click();            // 全选: ticks or unticks every listed row
    void spSkinButton2Click();  // 批量变更状态
    void spSkinButton1Click();  // 批量打印
    void BitBtn5Click();        // page groups

    // The numbers of the ticked rows of the list, in list order.
    QStringList tickedDocuments() const;

protected:
    TBatchForm(const BatchLayout& shape, QWidget* parent);

    // The tick reset over the list's period, then the list.
    void runQuery() override;
    // The first steps of every batch action on a list with rows: a tick
    // just clicked is stored, and the ticked rows are returned; none: says
    // "至少要钩选一条记录！" and returns none.
    std::vector<int> checkTicked();
    // The list opened again with its statement, on its first row.
    void reopenList();
    const BatchLayout& batch() const { return batch_; }

private:
    std::vector<int> tickedRows() const;
    QString keyAt(int row) const;
    QStringList numbersAt(const std::vector<int>& rows) const;
    const StoredDocuments& stored() const;

    BatchLayout batch_;
};
