#pragma once
#include "stockout/xzck.h"

// 出库退货管理: the entry window of a stock-out return (goods a customer
// brings back, against one stock-out document). Openers: the return list
// (新增 clicks ini; 修改 fills dd_ckmxblsth with the stored lines, clicks
// ini2 and presets the header). The source document comes from the
// stock-out document picker through 直接选择出库单; lines may also be typed
// through the stock search. Enter in the amount adds the line; Enter
// elsewhere moves nothing.
//
// It looks up customers and stock as the stock-out does, but from the start
// of what was typed, by batch number, and with whole boxes; it checks no
// stock, and its lines carry no batch.
class TFormxzckth : public TFormxzck {
    Q_OBJECT
public:
    explicit TFormxzckth(QWidget* owner = nullptr);

    QPushButton* BitBtn14;  // 直接选择出库单

    void BitBtn11Click() override;  // stock lookup
    void BitBtn14Click();

protected:
    int printKind() const override { return 9; }
    QString newDocumentNo() override;
    bool checkLine() override;
    QVariantMap typedLineColumns(const TypedLine& line) override;
    QVariantMap importedLine(const Entry::ImportedLine& line, const QDate& drq) override;
    void checkImportedLine(const Entry::ImportedLine&) override {}  // a return brings goods back
    bool canEditLine() override;
    bool validateHeader() override;
    SaveOutcome saveDocument() override;
    QString templateName() override;
};

extern TFormxzckth* Formxzckth;
