#pragma once
#include "shell/coretest.h"
#include "pdftext.h"
#include "platform/report/reportprintdialog.h"

#include <QComboBox>
#include <QDialog>

// What the supplier and the customer statement tests share, over the
// fixture of their subsystem.
template <class Fixture>
class StatementTestOf : public Fixture {
protected:
    // 对帐单打印 as a person uses it: the preview is shown and, given a
    // file, printed from it to that PDF; then it is closed.
    void printStatement(QWidget* window, const QString& pdf = QString())
    {
        this->onDialog([this, pdf](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "ReportPreview");
            if (!pdf.isEmpty()) {
                this->printTo(pdf);
                clickButton(preview, "btnPrint");
            }
            clickButton(preview, "btnClose");
        });
        clickButton(window, "spSkinButton1");
        EXPECT_TRUE(this->unexpectedDialogs.isEmpty()) << this->unexpectedDialogs.join(' ').toStdString();
    }
};
