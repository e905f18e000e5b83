#pragma once
#include "documents/entrywindow.h"

// 编辑报损出库管理: the entry window of a write-off (goods taken off the
// stock of one warehouse, ComboBox1). Openers: the write-off list (新增
// clicks ini; 修改 opens the stored write-off with openStoredDocument).
// Goods come from the stock picker at their sale price; the line-edit
// dialog changes a line. There is no Enter chain. With str_savedy "是" the
// save prints the write-off.
class TFormxzbs : public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormxzbs(QWidget* owner = nullptr);

    void BitBtn11Click() override;  // stock search through the stock picker

protected:
    QString newDocumentNo() override;
    void insertTypedLine(const TypedLine& line) override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    DocumentHeader typedHeader() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;
    void showEvent(QShowEvent* e) override;
};

extern TFormxzbs* Formxzbs;
