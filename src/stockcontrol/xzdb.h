#pragma once
#include "documents/entrywindow.h"

// 调拨单管理: the entry window of a transfer (goods moved from the
// out-warehouse ComboBox1 to the in-warehouse ComboBox2). A transfer
// carries quantities only. Openers: the transfer list (新增 clicks ini;
// 修改 opens the stored transfer with openStoredDocument). The hidden
// 直接选择申请单 (BitBtn14) takes the ticked lines of a branch request; the
// save then marks that request "已调拨".
//
// The Down-arrow key adds the typed line while the focus is in one of the
// line editors; there is no Enter chain.
class TFormxzdb : public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormxzdb(QWidget* owner = nullptr);

    QComboBox* ComboBox2;  // 调入仓库
    QLabel* Label3;        // 申请单号, hidden with Edit3
    QPushButton* BitBtn14; // 直接选择申请单 (hidden)

    void BitBtn11Click() override;  // stock search through the stock picker
    void BitBtn14Click();
    // Date, number, request, note and the two warehouses; a header without
    // a date leaves the date shown (taking a request keeps it).
    void showHeader(const DocumentHeader& h) override;

protected:
    void documentStarted() override;
    QComboBox* inWarehouseBox() override { return ComboBox2; }
    QString newDocumentNo() override;
    void insertTypedLine(const TypedLine& line) override;
    void editCurrentLine() override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    DocumentHeader typedHeader() override;
    bool validatePrint() override;
    DocumentPrint documentPrint() override;
    QString templateName() override;
    void showEvent(QShowEvent* e) override;

private:
    void selectIn(QComboBox* box, const QString& name);
};

extern TFormxzdb* Formxzdb;
