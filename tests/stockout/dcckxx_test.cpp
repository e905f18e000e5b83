#include "stockouttest.h"
#include "masterdata/dckhmlq.h"
#include "stockout/dcckxx.h"

#include <QCheckBox>
#include <QStatusBar>

namespace {

// The stock-out document picker shown as the return window shows it,
// without a modal loop: the test reads what the caller would read.
class DocumentPickerTest : public StockOutTest {
protected:
    void SetUp() override
    {
        StockOutTest::SetUp();
        store({"CK01", "C01", daysAgo(1), {{"P1", 5, 10}, {"P2", 2, 8}, {"P1", 3, 10}}, "小王", "系统管理员", "现金", "HT-9"});
        store({"CK02", "C02", daysAgo(3), {{"P2", 4, 9}}});
        store({"CK03", "K10", daysAgo(40), {{"P3", 1, 20}}});
        picker = std::make_unique<TFormdcckxx>();
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }
    void TearDown() override
    {
        picker.reset();
        StockOutTest::TearDown();
    }

    QStringList headers() { return columnText(picker->dbgrid3, "xsdh"); }
    // goods:ticked of the lines shown, as stored in dd_ckmxb.
    QStringList shownLines()
    {
        QStringList out;
        Query* q = picker->DBGrid2->query();
        for (int r = 0; q->active() && r < q->recordCount(); ++r) {
            const qint64 iid = q->value(r, q->fieldIndex("iid")).toLongLong();
            out << q->text(r, q->fieldIndex("spbh")) + ":"
                       + sqlValue("select sfxz from dd_ckmxb where iid= :i", {{"i", iid}}).toString();
        }
        return out;
    }
    void clickRow(DbGrid* grid, int row, int col)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, col)).center());
    }

    std::unique_ptr<TFormdcckxx> picker;
};

} // namespace

// Opening searches the last fifteen days; the first header's lines come
// ticked, stored at once; the filters narrow headers and totals.
TEST_F(DocumentPickerTest, SearchesHeadersAndTicksTheLinesOfTheCurrentOne)
{
    EXPECT_EQ(picker->windowTitle(), "出库信息查询");
    EXPECT_EQ(picker->Edit2->text(), daysAgo(15));
    EXPECT_EQ(picker->Edit3->text(), daysAgo(0));
    EXPECT_EQ(headers(), (QStringList{"CK01", "CK02"}));
    EXPECT_EQ(picker->panelText(1), "14");
    EXPECT_EQ(picker->panelText(3), "132.00");
    EXPECT_EQ(shownLines(), (QStringList{"P1:1", "P2:1", "P1:1"}));
    EXPECT_TRUE(picker->cb1->isChecked());
    EXPECT_EQ(sqlValue("select count(*) from dd_ckmxb where sfxz=1"), 3);

    struct Case {
        const char* edit;
        const char* text;
        QStringList found;
    } cases[] = {
        {"Edit4", "C0", {"CK01", "CK02"}}, {"Edit4", "联华", {"CK02"}}, {"Edit4", "hl", {"CK01"}},
        {"Edit4", "华联", {"CK01"}},       {"Edit6", "02", {"CK02"}},    {"Edit2", "", {"CK01", "CK02", "CK03"}},
    };
    for (const Case& c : cases) {
        typeText(edit(picker.get(), c.edit), QString::fromUtf8(c.text));
        clickButton(picker.get(), "BitBtn1");
        EXPECT_EQ(headers(), c.found) << c.edit << " " << c.text;
        typeText(edit(picker.get(), c.edit), c.edit == QLatin1String("Edit2") ? daysAgo(15) : QString());
    }

    // Nothing found: both totals 0, no lines.
    typeText(picker->Edit6, "ZZ");
    clickButton(picker.get(), "BitBtn1");
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(picker->panelText(1), "0");
    EXPECT_EQ(picker->panelText(3), "0.00");
    EXPECT_TRUE(shownLines().isEmpty());

    // A date that is no date stops the search with its error; nothing listed.
    typeText(picker->Edit6, "");
    typeText(picker->Edit3, "2024-13-45");
    msgs.clear();
    press(picker.get(), "BitBtn1");
    EXPECT_EQ(msgs.shown.size(), 1u);
}

// The lines shown are those of the header last clicked, and that is the
// document the caller takes; single lines and 全选 untick and tick what is
// stored, until the caller clears the ticks.
TEST_F(DocumentPickerTest, TheDocumentTakenIsTheOneWhoseLinesAreShown)
{
    clickRow(picker->dbgrid3, 1, 1);
    EXPECT_EQ(shownLines(), (QStringList{"P2:1"}));
    EXPECT_EQ(picker->loadedNumber(), "CK02");
    picker->dbgrid3->setFocus();
    QTest::keyClick(picker->dbgrid3, Qt::Key_Up);  // the cursor alone moves
    EXPECT_EQ(dbhouse->qddhzcx.field("xsdh").asString(), "CK01");
    EXPECT_EQ(picker->loadedNumber(), "CK02");
    EXPECT_EQ(shownLines(), (QStringList{"P2:1"}));

    clickRow(picker->dbgrid3, 0, 1);
    EXPECT_EQ(picker->loadedNumber(), "CK01");
    clickRow(picker->DBGrid2, 1, 0);  // untick 感冒灵
    EXPECT_EQ(shownLines(), (QStringList{"P1:1", "P2:0", "P1:1"}));
    clickRow(picker->DBGrid2, 1, 3);  // other columns do not change the tick
    EXPECT_EQ(shownLines(), (QStringList{"P1:1", "P2:0", "P1:1"}));
    picker->cb1->click();  // 全选 off
    EXPECT_EQ(shownLines(), (QStringList{"P1:0", "P2:0", "P1:0"}));
    picker->cb1->click();  // and on
    EXPECT_EQ(shownLines(), (QStringList{"P1:1", "P2:1", "P1:1"}));
    clickRow(picker->DBGrid2, 0, 0);

    clickButton(picker.get(), "BitBtn4");  // 选择
    EXPECT_EQ(picker->result(), 6);
    EXPECT_EQ(shownLines(), (QStringList{"P1:0", "P2:1", "P1:1"}));
    picker->clearTicks();
    EXPECT_EQ(sqlValue("select count(*) from dd_ckmxb where sfxz<>0"), 0);
}

// The customer lookup takes the one customer found, asks when several
// match, and leaves the text as typed when none does.
TEST_F(DocumentPickerTest, CustomerLookup)
{
    typeText(picker->Edit4, "K1");
    clickButton(picker.get(), "BitBtn6");
    EXPECT_EQ(picker->Edit4->text(), "K10");
    EXPECT_EQ(picker->focusWidget(), picker->Edit2);

    onDialog([](QDialog* d) {
        EXPECT_EQ(d, Formdckhmlq);
        auto* grid = d->findChild<DbGrid*>("dbgrid3");
        grid->setCurrentIndex(grid->model()->index(1, 1));  // 华联超市, 联华商行 by name
        clickButton(d, "BitBtn1");
    });
    typeText(picker->Edit4, "C");
    clickButton(picker.get(), "BitBtn6");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(picker->Edit4->text(), "C02");

    typeText(picker->Edit4, "X");
    clickButton(picker.get(), "BitBtn6");
    EXPECT_EQ(picker->Edit4->text(), "X");
    EXPECT_EQ(picker->focusWidget(), picker->Edit4);
}
