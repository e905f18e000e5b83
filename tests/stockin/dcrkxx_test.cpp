#include "storeddocs.h"
#include "stockin/dcrkxx.h"

#include <QCheckBox>

namespace {

// The source picker over the stored stock-in documents, shown as the return
// window shows it.
class SourcePickerTest : public StoredStockInTest {
protected:
    void SetUp() override
    {
        StoredStockInTest::SetUp();
        storeDocuments();
        picker = std::make_unique<TFormdcrkxx>();
        picker->show();
        processEvents();
    }
    void TearDown() override
    {
        picker.reset();
        StoredStockInTest::TearDown();
    }
    static QStringList headers() { return rows(dbhouse->qddhzcx, {"ddbh"}); }
    static QStringList lines() { return rows(dbhouse->qddmxcx, {"spbh", "sfxz"}); }

    std::unique_ptr<TFormdcrkxx> picker;
};

} // namespace

// Opened: the fortnight's documents of any supplier with their totals, the
// first one's lines all ticked; a click on another reloads and ticks all of
// its lines, whatever 全选 said before.
TEST_F(SourcePickerTest, ListsTheFortnightAndTicksTheLinesShown)
{
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("入库信息查询"));
    EXPECT_EQ(picker->Edit2->text(), daysAgo(15));
    EXPECT_EQ(headers(), (QStringList{D1, D2}));
    EXPECT_EQ(picker->panelText(1), "80");
    EXPECT_EQ(picker->panelText(3), "1350.00");
    EXPECT_EQ(lines(), (QStringList{"P1/True", "P2/True"}));
    EXPECT_EQ(picker->loadedNumber(), D1);
    EXPECT_TRUE(picker->cb1->isChecked());

    picker->cb1->click();
    EXPECT_EQ(lines(), (QStringList{"P1/False", "P2/False"}));
    EXPECT_EQ(sqlCount("dd_rkmxb", "sfxz<>0"), 0);

    auto* grid = child<DbGrid>(picker.get(), "dbgrid3");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(picker->loadedNumber(), D2);
    EXPECT_EQ(lines(), QStringList{"P2/True"});
    picker->cb1->click();
    picker->cb1->click();
    EXPECT_EQ(lines(), QStringList{"P2/True"});

    // The caller takes the ticks off once it has read them.
    picker->clearTicks();
    EXPECT_EQ(sqlCount("dd_rkmxb", "sfxz<>0"), 0);
}

// The supplier text matches code and initials from their start and the
// name anywhere; a number finds that document alone; a period text that is
// no date stops the query with the error shown.
TEST_F(SourcePickerTest, FindsDocumentsBySupplierPeriodAndNumber)
{
    struct Case {
        QString supplier, from, number;
        QStringList found;
    };
    const Case cases[] = {
        {"G0", daysAgo(15), "", {D1, D2}},
        {"hl", daysAgo(15), "", {D1}},
        {QStringLiteral("超市"), daysAgo(15), "", {D2}},
        {"pf", daysAgo(15), "", {}},
        {"", "", "", {D4, D1, D2, D3}},
        {"", "", D3, {D3}},
        {"", "", D3.left(10), {}},
    };
    for (const Case& c : cases) {
        typeText(picker->Edit4, c.supplier);
        picker->Edit2->setText(c.from);
        typeText(picker->Edit6, c.number);
        clickButton(picker.get(), "BitBtn1");
        EXPECT_EQ(headers(), c.found) << c.supplier.toStdString() << " " << c.number.toStdString();
    }
    EXPECT_EQ(picker->loadedNumber(), QString());
    EXPECT_TRUE(lines().isEmpty());

    picker->Edit6->clear();
    picker->Edit2->setText(QStringLiteral("不是日期"));
    QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("不是日期"))) << msgs.last().toStdString();
    EXPECT_TRUE(headers().isEmpty());
}
