#pragma once
#include "platform/report/reporttemplate.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// Paper, orientation and margins of a report (the preview's 打印边距设置,
// and the designer's page settings).
class ReportPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPageSetupDialog(const ReportPage& page, QWidget* parent = nullptr);
    ReportPage page() const;

    QComboBox* cbPaper;
    QDoubleSpinBox* edWidth;
    QDoubleSpinBox* edHeight;
    QComboBox* cbOrientation;
    QDoubleSpinBox* edLeft;
    QDoubleSpinBox* edTop;
    QDoubleSpinBox* edRight;
    QDoubleSpinBox* edBottom;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void accept() override;

private:
    void paperChanged();
};
