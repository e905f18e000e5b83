#pragma once
// Sales typed as a clerk types them: 出库单管理, 新增, the customer looked
// up by code, the goods SP001 picked from the stock, quantity and price,
// the line confirmed and the document saved.
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "shell/mainmenu.h"
#include "stockout/ckgl.h"
#include "stockout/xzck.h"
#include "support/apptest.h"

#include <QDate>

template <class Base>
class SalesThroughTheWindow : public Base {
protected:
    // Returns the sale's number; `day` empty keeps the window's date (today).
    QString sellThroughTheWindow(const QString& customer, const QString& qty, const QString& price,
                                 const QDate& day = QDate())
    {
        MainMenuHandlers::instance()->item(QStringLiteral("s_ckdgl"))->trigger();
        EXPECT_NE(Formckgl, nullptr);
        QString no;
        this->onDialog([&](QDialog* d) {
            auto* e = qobject_cast<TFormxzck*>(d);
            ASSERT_NE(e, nullptr);
            no = e->Edit2->text();
            if (day.isValid())
                typeText(e->Edit1, DateText::date(day));
            typeText(e->Edit21, customer);
            pressKey(e->Edit21, Qt::Key_Return);
            this->onDialog([](QDialog* picker) {
                clickGridRow(child<DbGrid>(picker, "dbgrid1"), "spbh", "SP001", 1);
                clickButton(picker, "BitBtn1");
            });
            typeText(e->Edit6, "SP001");
            pressKey(e->Edit6, Qt::Key_Return);
            typeText(e->Edit12, qty);
            typeText(e->Edit13, price);
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn6");
            clickButton(e, "BitBtn9");
        });
        clickButton(Formckgl, "spSkinButton2");
        Formckgl->close();
        processEvents();
        return no;
    }
};
