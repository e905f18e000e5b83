#pragma once
#include "documents/entrywindow.h"

// 入库退货管理: the entry window of a stock-in return (goods sent back to a
// supplier out of one warehouse, as a rule against a stored stock-in
// document, its source). Openers: the return list (新增 clicks ini; 修改
// fills dd_rkmxblsth with the stored lines, clicks ini2 and presets the
// header).
class TFormxzrkth : public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormxzrkth(QWidget* owner = nullptr);

    QPushButton* BitBtn14;  // 直接选择入库单

    void BitBtn10Click() override;  // supplier lookup
    void BitBtn11Click() override;  // stock lookup
    void BitBtn14Click();           // the source document and its lines

protected:
    QString newDocumentNo() override;
    void insertTypedLine(const TypedLine& line) override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;
};

extern TFormxzrkth* Formxzrkth;
