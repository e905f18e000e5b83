#pragma once
#include "stockcontrol/stockquantitydialog.h"

// The dialogs that correct one quantity of one stock row, filled by the
// stock list from its current row: the warehouse Edit5 is read-only, the
// goods code may be retyped and then addresses that code's row in the
// warehouse. 保存 writes the quantity, says "保存成功" and closes; a code
// that is no goods item or has no row in the warehouse is refused and the
// dialog stays open.
class TStockRowDialog : public TStockQuantityDialog {
    Q_OBJECT
public:
    QLineEdit* Edit5;  // 仓库名称

    void iniClick() override;
    void BitBtn1Click() override;

protected:
    struct Correction {
        const char* objectName;
        const char* caption;
        const char* quantityLabel;
        const char* emptyMessage;  // said when the quantity is empty
        // Writes n and returns the refusal, empty when written.
        QString (*write)(const QString& spbh, const QString& ckmc, double n);
    };
    TStockRowDialog(const Correction& correction, QWidget* owner);
    // The dialog opens in its quantity, selected: what the clerk types
    // replaces it and never lands in the goods code.
    void showEvent(QShowEvent* e) override;

private:
    Correction correction_;
};
