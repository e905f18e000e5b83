// The finance lists show a change the moment it is stored, whoever stored
// it: the window's own dialog or another window.
#include "finance/cwszgl.h"
#include "finance/financetest.h"
#include "finance/jzddy.h"
#include "finance/loanslips.h"
#include "finance/xzjzd.h"
#include "finance/xzysk.h"
#include "finance/yskgl.h"
#include "finance/incomeexpense.h"

#include <functional>

namespace {

class ListsFollowTest : public FinanceTest {
protected:
    // The receivables window on the document `no`, its records shown.
    TFormyskgl* receivablesOn(const QString& no)
    {
        EXPECT_TRUE(OpenRegisteredWindow("s_yskgl"));
        clickGridRow(Formyskgl->dbgrid3, "xsdh", no, 1);
        return Formyskgl;
    }
    // Saves through the dialog that `button` of `window` opens: `fill`
    // types into it, `save` is pressed, `stored` runs while the dialog is
    // still open, then `close` (if any) is pressed.
    template <class D>
    void throughDialog(QWidget* window, const char* button, const std::function<void(D&)>& fill, const char* save,
                       const std::function<void()>& stored, const char* close = nullptr)
    {
        onDialog([=](QDialog* d) {
            auto* x = qobject_cast<D*>(d);
            ASSERT_NE(x, nullptr);
            fill(*x);
            press(x, save);
            stored();
            if (close)
                press(x, close);
        });
        press(window, button);
    }
    // A receipt for the document through the receivables window's dialog.
    void receiveThroughTheDialog(const QString& no, const QString& amount, const std::function<void()>& stored)
    {
        const auto fill = [this, amount](TFormxzysk& x) {
            typeText(x.Edit9, amount);
            printTo(programDir() + "voucher.pdf");  // the save prints its voucher
        };
        throughDialog<TFormxzysk>(receivablesOn(no), "spSkinButton9", fill, "spSkinButton1", stored);
    }
    static PaymentRow receipt(const QString& no, double hkje)
    {
        PaymentRow r;
        r.zddh = "CW-" + no;
        r.qkdh = no;
        r.bz = kReceivable;
        r.hkje = hkje;
        r.djrq = QDate::currentDate();
        r.khmc = "城东便利店";
        return r;
    }
};

} // namespace

TEST_F(ListsFollowTest, ListsShowWhatIsStoredAtOnce)
{
    for (const char* no : {"CK001", "CK002", "CK003"})
        addStockOut(no, 500);
    auto receivables = [this](const char* no) {
        return [this, no] { return receivablesOn(no)->DBGridEh1; };
    };
    auto book = [] {
        item("N55")->trigger();
        return Formcwszgl->income.grid;
    };
    auto loanSlips = [] {
        EXPECT_TRUE(OpenRegisteredWindow("spSkinButton1"));
        return Formjzddy->DBGrid1;
    };
    const struct {
        const char* what;
        std::function<DbGrid*()> open;  // the list, showing what it lists
        const char* field;
        const char* value;  // what the list shows once the change is stored
        // Stores the change; `stored` runs when the list must show it.
        std::function<void(const std::function<void()>& stored)> work;
    } cases[] = {
        {"a receipt through the receivables dialog", receivables("CK001"), "hkje", "11",
         [&](auto stored) { receiveThroughTheDialog("CK001", "11", stored); }},
        {"a receipt recorded elsewhere, in the receivables", receivables("CK002"), "hkje", "22",
         [&](auto stored) {
             RecordPayment(receipt("CK002", 22));
             stored();
         }},
        {"a receipt in the receivables, in the book", book, "hkje", "33",
         [&](auto stored) { receiveThroughTheDialog("CK003", "33", stored); }},
        {"an income through the book's dialog", book, "hkje", "44",
         [&](auto stored) {
             const auto fill = [](TIncomeExpenseDialog& x) {
                 typeText(x.Edit1, "零星收入");
                 typeText(x.Edit2, "44");
                 typeText(x.Edit4, "K001");
             };
             throughDialog<TIncomeExpenseDialog>(Formcwszgl, "BitBtn2", fill, "BitBtn1", stored, "BitBtn2");
         }},
        {"a loan slip through its dialog", loanSlips, "je", "55",
         [&](auto stored) {
             const auto fill = [](TFormxzjzd& x) {
                 typeText(x.Edit1, "城东便利店");
                 typeText(x.Edit2, "55");
                 x.Edit4->setText("王会计");
                 typeText(x.Edit5, "陈老板");
             };
             throughDialog<TFormxzjzd>(Formjzddy, "BitBtn2", fill, "BitBtn1", stored, "BitBtn2");
         }},
        {"a loan slip changed elsewhere", loanSlips, "je", "66",
         [&](auto stored) {
             ChangeLoanSlip({sqlValue("select djh from x_jzd").toString(), "城东便利店", "王会计", "陈老板", 66});
             stored();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DbGrid* list = c.open();
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(fieldOf(list, c.field).contains(c.value));
        bool checked = false;
        c.work([&] {
            EXPECT_TRUE(fieldOf(list, c.field).contains(c.value)) << fieldOf(list, c.field).join(",").toStdString();
            checked = true;
        });
        EXPECT_TRUE(checked);
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
    }
}
