#pragma once
#include "documents/entrywindow.h"

// 编辑采购单/申请单: the entry window of a purchase order to a supplier or a
// branch request to a warehouse, one document type told apart by the kind
// edjlx ("采购单" an order; any other text, as a rule "申请单", a request).
// It moves no stock. Openers (the purchase list) create it into Formxzcg:
// 新增 clicks ini and sets edjlx; 修改 opens the stored document with
// openStoredDocument. Previous/next and the order pick write the kind and
// the header of the instance held there.
class TFormxzcg : public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormxzcg(QWidget* owner = nullptr);

    QLineEdit* edjlx;       // 单据类型, read-only
    QPushButton* BitBtn14;  // 直接选择订单

    // An order names a supplier; any other kind is a request to a branch.
    bool isPurchaseOrder() const;

    void BitBtn10Click() override;  // supplier lookup, or the branch picker
    void BitBtn7Click() override;   // supplier picker with add and change
    void BitBtn11Click() override;  // goods lookup
    void BitBtn15Click() override;  // goods picker with add and change
    void BitBtn18Click();           // batch of the goods, or a date
    void BitBtn14Click();           // the lines of a sales order
    // The header and, of a stored document, its kind (a header without a
    // kind keeps the kind being entered).
    void showHeader(const DocumentHeader& h) override;

protected:
    QString newDocumentNo() override;
    void showPaidAmount(const QString& number) override;
    void insertTypedLine(const TypedLine& line) override;
    QVariantMap importedLine(const Entry::ImportedLine& line, const QDate& drq) override;
    LineEditCall lineEditCall() override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    DocumentHeader typedHeader() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;

private:
    void relabel();
    void layOutBatchEditors();
    // A goods row (of qspcx) into the line editors, in whole boxes when the
    // row's whole-box tick says so: quantity 1, the focus on it.
    void takeGoods(Query& row);
    void pickGoods(bool alwaysOpen);
};

extern TFormxzcg* Formxzcg;

// The purchase window's texts, tables and columns.
EntryWindowLayout PurchaseEntryLayout();
