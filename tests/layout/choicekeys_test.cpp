// The keys of drop-downs and number fields, window by window: the arrows
// choose in every drop-down, Down adds the typed line where an entry window
// takes it so, and a number field shows only what it takes.
#include "support/admintest.h"
#include "subsystemwindows.h"
#include "support/dbreads.h"
#include "documents/rkxg.h"
#include "finance/finance.h"
#include "finance/xgcwdz.h"
#include "finance/xzjzd.h"
#include "finance/xzsr.h"
#include "masterdata/masterdata.h"
#include "masterdata/tpbj.h"
#include "masterdata/xzsp.h"
#include "platform/ui/focusbutton.h"
#include "purchase/purchase.h"
#include "purchase/xzcg.h"
#include "stockcontrol/dbxg.h"
#include "stockcontrol/kjts.h"
#include "stockcontrol/qckcgl.h"
#include "stockcontrol/srqcsj.h"
#include "stockcontrol/stockcontrol.h"
#include "stockcontrol/xgkcsl.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockcontrol/xzpd.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockin/xzrkth.h"
#include "masterdata/ckmcgl.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"
#include "stockout/xzckth.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace {

// A window of its own, shown and in front, as a clerk finds it.
template <class W>
std::unique_ptr<QWidget> shown(std::unique_ptr<W> w)
{
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}
template <class W>
std::unique_ptr<QWidget> shownNew()
{
    return shown(std::make_unique<W>());
}
// An entry window on a new document.
template <class W>
std::unique_ptr<QWidget> newEntry()
{
    auto w = std::make_unique<W>();
    w->ini->click();
    return shown(std::move(w));
}

class ChoiceKeys : public AdminTest, protected DbReads {
protected:
    void installWindows() override
    {
        InstallSubsystemWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        Global->str_ckmc = QStringLiteral("总仓");
        sqlExec("insert into dd_ywyb(xm) values('小王')");
        sqlExec("insert into dd_spmcb(spbh,spmc,dw,jhdj) values('A01','圆珠笔','支',2)");
        sqlExec("insert into dd_fzb(bz,nr) values('商品单位','盒'),('商品单位','支'),('付款方式','月结'),"
                "('付款方式','现金'),('付款方式','转账')");
    }

};

// The entry windows that start a new document with ini, by name.
const struct {
    const char* window;
    std::unique_ptr<QWidget> (*open)();
} kEntryWindows[] = {
    {"stock-in", &newEntry<TFormxzrk>},      {"stock-in return", &newEntry<TFormxzrkth>},
    {"stock-out", &newEntry<TFormxzck>},     {"stock-out return", &newEntry<TFormxzckth>},
    {"purchase", &newEntry<TFormxzcg>},      {"transfer", &newEntry<TFormxzdb>},
    {"write-off", &newEntry<TFormxzbs>},
};

} // namespace

// Down in a box takes the entry after the one its text shows (the first
// when the text shows none), Up the one before, whatever set the text: the
// window's defaults, a stored document, the clerk's typing.
TEST_F(ChoiceKeys, TheArrowsChooseInEveryDropDown)
{
    for (const auto& c : kEntryWindows) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.open();
        int boxes = 0;
        for (QComboBox* box : w->findChildren<QComboBox*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->count() == 0)
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            ++boxes;
            for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
                FocusField(box);
                const QString before = box->currentText();
                const int shownEntry = box->findText(before, Qt::MatchExactly);
                QString expected = before;  // Up from no entry stays
                if (shownEntry >= 0 || k == Qt::Key_Down)
                    expected = box->itemText(std::clamp(shownEntry + (k == Qt::Key_Down ? 1 : -1), 0, box->count() - 1));
                QTest::keyClick(box, Qt::Key(k));
                EXPECT_EQ(box->currentText(), expected) << "from \"" << before.toStdString() << "\"";
            }
        }
        EXPECT_GT(boxes, 0);
    }
}

// The write-off, as the transfer and the purchase: Down in a field of the
// line adds the typed line; in the unit box it chooses the unit and adds
// nothing.
TEST_F(ChoiceKeys, DownInTheLineAddsItAndChoosesInItsUnitBox)
{
    const struct {
        const char* window;
        std::unique_ptr<QWidget> (*open)();
        const char* scratch;
    } cases[] = {
        {"write-off", &newEntry<TFormxzbs>, "dd_bsmxbls"},
        {"transfer", &newEntry<TFormxzdb>, "dd_dbbls"},
        {"purchase", &newEntry<TFormxzcg>, "dd_cgmxbls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.open();
        if (auto* to = w->findChild<QComboBox*>("ComboBox2"); to && to->isVisible())
            to->setCurrentIndex(to->findText("东店"));
        if (auto* supplier = w->findChild<QLineEdit*>("Edit21"); supplier && supplier->isVisible()) {
            typeText(supplier, "G01");
            typeText(child<QLineEdit>(w.get(), "Edit3"), "华丰");
        }
        auto* unit = child<QComboBox>(w.get(), "ComboBox3");
        typeText(child<QLineEdit>(w.get(), "Edit6"), "A01");
        typeText(child<QLineEdit>(w.get(), "Edit7"), "圆珠笔");
        FocusField(unit);
        EXPECT_EQ(unit->currentText(), "支");  // the goods' unit, shown once its code was entered
        QTest::keyClick(unit, Qt::Key_Down);
        EXPECT_EQ(unit->currentText(), "盒");  // the next unit of the list
        QTest::keyClick(unit, Qt::Key_Up);
        EXPECT_EQ(unit->currentText(), "支");
        EXPECT_EQ(sqlCount(c.scratch), 0);
        typeText(child<QLineEdit>(w.get(), "Edit12"), "2");
        QTest::keyClick(child<QLineEdit>(w.get(), "Edit12"), Qt::Key_Down);
        EXPECT_EQ(column(QStringLiteral("select spbh||'/'||dw from %1").arg(c.scratch)), QStringList{"A01/支"});
        EXPECT_TRUE(child<QLineEdit>(w.get(), "Edit6")->text().isEmpty());
    }
}

// Every number field, typed into with letters among the digits: only the
// keys of a number show.
TEST_F(ChoiceKeys, NumberFieldsShowOnlyTheKeysOfANumber)
{
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> open;
        QStringList fields;
    };
    const QStringList line{"Edit12", "Edit13", "Edit14"};
    std::vector<Case> cases;
    for (const auto& c : kEntryWindows)
        cases.push_back({c.window, c.open, line});
    cases.push_back({"purchase deposit", &newEntry<TFormxzcg>, {"Edit57"}});
    cases.push_back({"line edit", &shownNew<TFormrkxg>, line});
    cases.push_back({"transfer line edit", &shownNew<TFormdbxg>, {"Edit12"}});
    cases.push_back({"opening stock", &shownNew<TFormsrqcsj>, {"Edit6"}});
    cases.push_back({"stock quantity", &shownNew<TFormxgkcsl>, {"Edit6"}});
    cases.push_back({"opening quantity", &shownNew<TFormqckcgl>, {"Edit6"}});
    cases.push_back({"limits prompt", &shownNew<TFormkjts>, {"Edit1", "Edit2"}});
    cases.push_back({"stock count", &shownNew<TFormxzpd>, {"Edit10"}});
    cases.push_back({"goods editor", &shownNew<TFormxzsp>, {"Edit4", "Edit5"}});
    cases.push_back({"picture editor", &shownNew<TFormtpbj>, {"Edit11", "Edit12", "Edit13"}});
    cases.push_back({"income", &shownNew<TFormxzsr>, {"Edit2"}});
    cases.push_back({"loan slip", &shownNew<TFormxzjzd>, {"Edit2"}});
    cases.push_back({"statement line", &shownNew<TFormxgcwdz>, {"Edit1", "Edit2", "Edit3"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.open();
        for (const QString& name : c.fields) {
            SCOPED_TRACE(name.toStdString());
            auto* field = child<QLineEdit>(w.get(), name);
            if (!field)
                continue;
            FocusField(field);  // what is typed replaces the text
            QTest::keyClicks(field, "9P0a9.3x");
            EXPECT_EQ(field->text(), "909.3");
        }
    }
}
