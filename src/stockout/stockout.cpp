#include "stockout/stockout.h"
#include "windowkit/windows.h"
#include "platform/text/datetext.h"
#include "platform/ui/msg.h"
#include "stockin/stockin.h"
#include "stockout/ckddgl.h"
#include "stockout/ckgl.h"
#include "stockout/ckkhhzcx.h"
#include "stockout/ckdztcx.h"
#include "stockout/ckmxcx.h"
#include "stockout/ckqkcx.h"
#include "stockout/ckqkmxcx.h"
#include "stockout/ckthgl.h"
#include "stockout/ckthmxcx.h"
#include "stockout/khsphz.h"
#include "stockout/skfstj.h"
#include "stockout/sphzcx.h"
#include "stockout/xzck.h"
#include "stockout/ywytj.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// The stock-in list's 转入出库单: the stock-in lines are in dd_ckmxbls
// under the new number; the window opens on them for a customer to be
// chosen.
void openFromStockIn(QWidget* owner, const StockOutFromStockIn& preset)
{
    std::unique_ptr<TFormxzck> window(new TFormxzck(owner));
    struct Release {
        ~Release() { Formxzck = nullptr; }
    } release;
    Formxzck = window.get();  // before anything else: 前一张/后一张 read it
    TFormxzck& w = *window;
    w.ini2Click();
    w.Edit9->setText(preset.stockInNo);
    w.Edit1->setText(DateText::today());
    w.Edit2->setText(preset.stockOutNo);
    for (QLineEdit* e : {w.Edit21, w.Edit3, w.Edit4, w.Edit16, w.Edit5, w.Edit19})
        e->clear();
    w.Edit20->setText(preset.note);
    w.ComboBox4->setCurrentText(preset.salesperson);
    w.refreshLines();
    Msg::exec(w);
}

} // namespace

void InstallStockOutWindows()
{
    RegisterWorkWindow(QStringLiteral("s_ckdgl"), Formckgl);
    RegisterWorkWindow(QStringLiteral("s_xsddgl"), Formckddgl);
    RegisterWorkWindow(QStringLiteral("N19"), Formckqkcx);
    RegisterWorkWindow(QStringLiteral("N29"), Formckmxcx);
    RegisterWorkWindow(QStringLiteral("N38"), Formckqkmxcx);
    RegisterWorkWindow(QStringLiteral("N41"), Formckthmxcx);
    RegisterWorkWindow(QStringLiteral("s_khhz"), Formckkhhzcx);
    RegisterWorkWindow(QStringLiteral("s_sphz"), Formsphzcx);
    RegisterWorkWindow(QStringLiteral("s_ywyhz"), Formywytj);
    RegisterWorkWindow(QStringLiteral("s_khjsphz"), Formkhsphz);
    RegisterWorkWindow(QStringLiteral("N99"), Formskfstj);
    RegisterWorkWindow(QStringLiteral("s_ckpl"), Formckdztcx);
    SetStockOutEntryOpener(openFromStockIn);
    RegisterWorkWindow(QStringLiteral("N17"), Formckthgl);
}
