#pragma once
#include "documents/entrywindow.h"

// 编辑进货入库单: the entry window of a stock-in document (goods received from
// a supplier into one warehouse). Openers: the stock-in list (新增 clicks
// ini; 修改 fills dd_rkmxbls with the stored lines, clicks ini2 and presets
// the header) and the purchase list (an order's lines under a new number,
// ini2, the header from the order).
class TFormxzrk : public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormxzrk(QWidget* owner = nullptr);

    void BitBtn10Click() override;  // supplier lookup
    void BitBtn7Click() override;   // supplier picker with add and change
    void BitBtn11Click() override;  // goods lookup
    void BitBtn15Click() override;  // goods picker with add and change

protected:
    QString newDocumentNo() override;
    void insertTypedLine(const TypedLine& line) override;
    QVariantMap importedLine(const Entry::ImportedLine& line, const QDate& drq) override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;

private:
    // The goods ticked in the picker over qspcx: one fills the line
    // editors, several become lines at once.
    void pickGoods(bool alwaysOpen);
};

extern TFormxzrk* Formxzrk;

// The stock-in window's texts, tables and columns, for windows that start
// from them.
EntryWindowLayout StockInEntryLayout();
