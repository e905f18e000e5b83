#pragma once
#include "documents/entrywindow.h"

// 编辑出库单: the entry window of a stock-out document (goods sold to a
// customer out of one warehouse). Openers: the stock-out list (新增 clicks
// ini; 修改 opens the stored document with openStoredDocument) and the
// stock-in list's 转入出库单 (the stock-in lines in dd_ckmxbls under a new
// number, ini2, the header preset).
//
// With the setting s_kc "是" no line may take more of a goods item out of
// the warehouse than it holds, counting every line of the goods in the
// document; the save checks the whole document once more.
class TFormxzck : public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormxzck(QWidget* owner = nullptr);

    void BitBtn10Click() override;  // customer lookup
    void BitBtn7Click() override;   // customer picker with add and change
    void BitBtn11Click() override;  // stock lookup through the stock picker
    void BitBtn18Click();           // batch of the goods through the batch picker
    void BitBtn14Click();           // 直接选择订单: a sales order's lines and header

    QPushButton* BitBtn14 = nullptr;  // 直接选择订单, hidden: nothing shows it

protected:
    // For windows of the same family over their own scratch table (the
    // stock-out return): the customer and stock lookups, the batch picker,
    // the lines, the header checks and the print; no Enter chain is
    // installed.
    TFormxzck(const EntryWindowLayout& shape, QWidget* owner);
    // Enter moves along the line editors as a person types a stock-out line
    // (the header's walk is the entry window's).
    void installEnterChain();
    virtual int printKind() const { return 5; }

    // How the lookups read what was typed and what the stock picker chose.
    struct Lookups {
        // Customer names and initials, goods names and models match the
        // text anywhere; otherwise from their start, as the codes do.
        bool matchAnywhere = true;
        // The stock search matches batch numbers instead of initials.
        bool stockByBatch = false;
        // The stock picker's whole-box choice carries into the line: its
        // price, and esfzx "是".
        bool wholeBoxes = false;
        // The document takes its lines out of its warehouse: the stock
        // search lists that warehouse's stock (takeWarehouseOf).
        bool ownWarehouse = true;
    };
    Lookups lookups_;
    // The stock search of BitBtn11 over the typed goods text; false when
    // no stock row matched (the focus is then on the goods name; a line
    // still needs a code of the goods master).
    bool searchStock();

    // The goods row of a code; empty when the code has none.
    using Goods = GoodsPrices;
    static Goods goodsOf(const QString& spbh) { return GoodsPricesOf(spbh); }
    // The goods of an imported line (the import has refused a code the
    // goods master lacks); a whole box of goods without pieces per box
    // refuses the line.
    static Goods importedGoods(const Entry::ImportedLine& line);
    // The columns of a typed line, of an imported one.
    virtual QVariantMap typedLineColumns(const TypedLine& line);
    QVariantMap importedLineColumns(const Entry::ImportedLine& line, const QDate& drq, const Goods& goods);

    QString newDocumentNo() override;
    bool checkLine() override;
    void insertTypedLine(const TypedLine& line) override;
    QVariantMap importedLine(const Entry::ImportedLine& line, const QDate& drq) override;
    void checkImportedLine(const Entry::ImportedLine& line) override;
    bool canEditLine() override;
    LineEditCall lineEditCall() override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;

private:
    void takeCustomer(Query& row);
    // The text as a like pattern for names: anywhere or from the start.
    QString namePattern(const QString& text) const;
    bool warehouseChosen();
    bool checksStock() const;
};

extern TFormxzck* Formxzck;

// The stock-out window's texts, tables and columns, for windows that start
// from them.
EntryWindowLayout StockOutEntryLayout();
