#pragma once
#include "stockin/entrywindow.h"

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

protected:
    QString newDocumentNo() override;
    bool loadStoredHeader(const QString& number) override;
    bool checkLine() override;
    void insertTypedLine(const TypedLine& line) override;
    void insertImportedLine(const Entry::ImportedLine& line, const QDate& drq) override;
    bool canEditLine() override;
    LineEditCall lineEditCall() override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;

private:
    void takeCustomer(Query& row);
    bool warehouseChosen();
    bool checksStock() const;
};

extern TFormxzck* Formxzck;
