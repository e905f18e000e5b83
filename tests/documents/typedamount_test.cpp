// What the clerk types as 金额 is what is stored: in the line editors of
// every priced entry window and in the 金额 cell of the grids that are
// typed into, an amount typed over sets the unit price (amount ÷ quantity,
// six decimals) and the line is saved with the typed amount; an amount
// typed on a quantity of 0 is refused and changes nothing.
#include "entrycases.h"
#include "support/entrydriver.h"

namespace {

const QString kZeroQuantity = QStringLiteral("数量为0时不能输入金额，请先输入数量！");

class TypedAmount : public EntryWindowsTest {
protected:
    void SetUp() override
    {
        EntryWindowsTest::SetUp();
        Global->s_kc = QStringLiteral("否");
        sqlExec("insert into dd_khmcb(khbh,khmc) values('K001','城东便利店')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('K001','城东便利店')");
    }

    // Quantity, price and amount of every scratch line, in their order.
    QStringList scratch()
    {
        return rows(QStringLiteral("select %1,dj,je from %2 order by iid").arg(quantity_, w->shape().kind->scratch));
    }
    void typeLine(const QString& qty, const QString& price)
    {
        typeText(w->Edit6, QStringLiteral("SP001"));
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        typeText(w->Edit12, qty);
        typeText(w->Edit13, price);
    }
    void openCase(const EntryCase& c)
    {
        quantity_ = c.quantityColumn;
        open(c);
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("总仓")));
    }

private:
    QString quantity_;
};

} // namespace

TEST_F(TypedAmount, AnAmountTypedInTheLineEditorsSetsThePriceAndIsSaved)
{
    for (const EntryCase& c : entryCases()) {
        if (c.name == std::string("transfer"))  // a transfer's lines carry no price
            continue;
        SCOPED_TRACE(c.name);
        openCase(c);
        typeLine(QStringLiteral("3"), QStringLiteral("2.5"));
        EXPECT_EQ(w->Edit14->text(), "7.50");
        typeText(w->Edit14, QStringLiteral("10"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(scratch(), QStringList{"3/3.333333/10"});
        EXPECT_EQ(w->panelText(3), "10.00");

        // On no quantity an amount is refused, with what was typed kept.
        msgs.clear();
        typeLine(QStringLiteral("0"), QStringLiteral("2.5"));
        typeText(w->Edit14, QStringLiteral("5"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(msgs.texts(), QStringList{kZeroQuantity});
        EXPECT_EQ(scratch(), QStringList{"3/3.333333/10"});
        EXPECT_EQ(w->Edit14->text(), "5");
        clickButton(w.get(), QStringLiteral("BitBtn2"));  // the refused line given up

        const QString no = w->Edit2->text();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        const DocumentKind& k = *w->shape().kind;
        EXPECT_EQ(rows(QStringLiteral("select dj,je from %1 where %2= :no").arg(k.lines, k.key), {{"no", no}}),
                  QStringList{"3.333333/10"});
        EXPECT_EQ(sqlValue(QStringLiteral("select je from %1 where %2= :no").arg(k.header, k.key), {{"no", no}}).toDouble(), 10)
            << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// The grid's 金额 cell does what the line editors do; a quantity or price
// changed afterwards makes the amount follow them again, in cents.
TEST_F(TypedAmount, AnAmountTypedInTheGridSetsThePrice)
{
    struct Cell {
        const char* field;
        const char* text;
        const char* line;  // quantity/price/amount afterwards
        const char* refusal;
    };
    const Cell cells[] = {
        {"je", "10", "3/3.333333/10", ""},
        {"sl", "4", "4/3.333333/13.33", ""},
        {"je", "9.999", "4/2.5/10", ""},
        {"dj", "2.675", "4/2.675/10.7", ""},
        {"sl", "0", "0/2.675/0", ""},
        {"je", "5", "0/2.675/0", "数量为0时不能输入金额，请先输入数量！"},
    };
    for (const EntryCase& c : entryCases()) {
        if (!c.editsGrid)
            continue;
        SCOPED_TRACE(c.name);
        openCase(c);
        typeLine(QStringLiteral("3"), QStringLiteral("2.5"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(scratch(), QStringList{"3/2.5/7.5"});
        for (const Cell& cell : cells) {
            SCOPED_TRACE(testing::Message() << cell.field << " " << cell.text);
            msgs.clear();
            editGridCell(w->DBGrid1, 0, cell.field, QString::fromUtf8(cell.text));
            EXPECT_EQ(scratch(), QStringList{QString::fromUtf8(cell.line)});
            EXPECT_EQ(msgs.texts(), *cell.refusal ? QStringList{QString::fromUtf8(cell.refusal)} : QStringList());
        }
        editGridCell(w->DBGrid1, 0, "sl", QStringLiteral("3"));
        editGridCell(w->DBGrid1, 0, "je", QStringLiteral("10"));
        EXPECT_EQ(w->panelText(3), "10.00");
        const QString no = w->Edit2->text();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        const DocumentKind& k = *w->shape().kind;
        EXPECT_EQ(rows(QStringLiteral("select dj,je from %1 where %2= :no").arg(k.lines, k.key), {{"no", no}}),
                  QStringList{"3.333333/10"})
            << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}
