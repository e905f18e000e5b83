// What a clerk types into a line's 数量, 单价 and 金额 is what the line
// keeps, in the line editors of every entry window and in its 修改信息
// dialog: an amount the clerk typed is kept in cents (it sets the price,
// also over an empty price), an amount the window filled in follows the
// quantity as the books keep it × the price, a line's own amount left alone
// stays, and a figure the books cannot hold is refused when the line is
// added, in the words of the save.
#include "entrycases.h"
#include "documents/rkxg.h"
#include "stockcontrol/dbxg.h"
#include "support/entrydriver.h"

#include <QApplication>

namespace {

// What is typed into the line's quantity, price and amount; a field given
// no text is left as the window shows it, "" empties it. The figures the
// line then holds: quantity/price/amount, and the amount the window shows
// before the line is added.
struct FigureCase {
    const char* what;
    const char* sl;
    const char* dj;
    const char* je;
    const char* line;
    const char* shown = nullptr;
};

const FigureCase kFigures[] = {
    {"an amount typed with the price left empty", "5", "", "12.345", "5/2.468/12.34", "12.345"},
    {"a quantity with a seventh decimal", "1.0000004", "6.125", nullptr, "1/6.125/6.12", "6.12"},
    {"an amount typed over a price", "5", "2", "12.345", "5/2.468/12.34", "12.345"},
    {"no amount typed", "3", "2.5", nullptr, "3/2.5/7.5", "7.50"},
};

class TypedFigures : public EntryWindowsTest {
protected:
    void SetUp() override
    {
        EntryWindowsTest::SetUp();
        Global->s_kc = QStringLiteral("否");
    }

    // The figures of the window's scratch lines in their order: quantity,
    // price and amount; a transfer's quantity alone.
    QStringList scratch(const EntryCase& c)
    {
        return rows(QStringLiteral("select %1 from %2 order by iid").arg(figureColumns(c), w->shape().kind->scratch));
    }
    static QString figureColumns(const EntryCase& c) { return priced(c) ? QStringLiteral("sl,dj,je") : c.quantityColumn; }
    // A case's line as the kind's lines hold it.
    static QString expected(const EntryCase& c, const FigureCase& f)
    {
        const QString line = QString::fromUtf8(f.line);
        return priced(c) ? line : line.section(QLatin1Char('/'), 0, 0);
    }
    static void type(QLineEdit* e, const char* text)
    {
        if (text)
            typeText(e, QString::fromUtf8(text));
    }
    // SP001 typed by hand, with the quantity and, where the window has
    // prices, the price.
    void typeLine(const EntryCase& c, const char* sl, const char* dj)
    {
        typeText(w->Edit6, QStringLiteral("SP001"));
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        type(w->Edit12, sl);
        if (priced(c))
            type(w->Edit13, dj);
    }
    static bool priced(const EntryCase& c) { return c.quantityColumn == QLatin1String("sl"); }
};

} // namespace

// Each case typed by hand into the line editors of every window, added
// with 输入完一行确定 and saved: the lines, in the window and stored, hold
// the figures the clerk typed.
TEST_F(TypedFigures, TheLineEditorsKeepWhatWasTyped)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        QStringList lines;
        for (const FigureCase& f : kFigures) {
            if (!priced(c) && f.sl != kFigures[1].sl)
                continue;  // a transfer's lines carry no price
            SCOPED_TRACE(f.what);
            typeLine(c, f.sl, f.dj);
            if (priced(c)) {
                type(w->Edit14, f.je);
                EXPECT_EQ(w->Edit14->text(), QString::fromUtf8(f.shown));
            }
            msgs.clear();
            clickButton(w.get(), QStringLiteral("BitBtn1"));
            EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
            lines << expected(c, f);
            EXPECT_EQ(scratch(c), lines);
        }
        const QString no = w->Edit2->text();
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        const DocumentKind& k = *w->shape().kind;
        EXPECT_EQ(rows(QStringLiteral("select %1 from %2 where %3= :no order by iid").arg(figureColumns(c), k.lines, k.key), {{"no", no}}),
                  lines)
            << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// The same cases typed into 修改信息 over a line of 2 × 3 (a transfer's
// 调拨修改 takes the quantity alone), then 确定 with nothing typed, over a
// line whose amount was typed on a quantity of 30,000: the line's own
// amount stays, where 30,000 × its price of six decimals gives 9,999.99.
TEST_F(TypedFigures, TheLineDialogsKeepWhatWasTyped)
{
    const FigureCase typedOnALargeQuantity{"an amount typed on a large quantity", "30000", "", "10000", "30000/0.333333/10000"};
    const FigureCase untouched{"nothing typed", nullptr, nullptr, nullptr, "30000/0.333333/10000"};
    std::vector<FigureCase> cases(std::begin(kFigures), std::end(kFigures));
    cases.push_back(typedOnALargeQuantity);
    cases.push_back(untouched);
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeLine(c, "2", "3");
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        for (const FigureCase& f : cases) {
            if (!priced(c) && f.sl != kFigures[1].sl)
                continue;
            SCOPED_TRACE(f.what);
            msgs.clear();
            bool shown = false;
            onDialog([&](QDialog* d) {
                shown = true;
                auto* line = qobject_cast<TLineEditDialog*>(d);
                ASSERT_NE(line, nullptr) << d->metaObject()->className();
                type(line->Edit12, f.sl);
                if (auto* dialog = qobject_cast<TFormrkxg*>(d)) {
                    type(dialog->Edit13, f.dj);
                    type(dialog->Edit14, f.je);
                    if (f.sl && !f.je) {  // filled in as the line will keep it
                        EXPECT_EQ(dialog->Edit14->text(), expected(c, f).section(QLatin1Char('/'), 2));
                    }
                }
                clickButton(d, QStringLiteral("BitBtn1"));
                if (d->isVisible())
                    d->done(7);
            });
            clickButton(w.get(), QStringLiteral("BitBtn3"));
            EXPECT_TRUE(shown);
            EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
            EXPECT_EQ(scratch(c), QStringList{expected(c, f)});
        }
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        w.reset();
    }
}

// 999,999,999.99 × 2,500 makes an amount of 2,499,999,999,975, which the
// books cannot hold: 输入完一行确定 refuses the line as the save would,
// what was typed stays in the fields, and nothing is added. A transfer's
// line is refused on the amount its goods' price makes; 修改信息 refuses
// such a change and leaves the line as it was. Each refusal names the field
// the clerk typed into and shows the figure in plain decimals: a quantity
// of 1,000,000,000 or more as the quantity, an amount typed that comes to
// the bound in cents as the amount, whatever the price.
TEST_F(TypedFigures, ALineBeyondWhatTheBooksHoldIsRefusedWhenAdded)
{
    const QString beyond = QStringLiteral("金额“%1”超出了账上能记的最大数字（须小于1万亿）");
    sqlExec("update dd_spmcb set jhdj=2500");  // a transfer's line is worth its goods' purchase price
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeLine(c, "999999999.99", "2500");
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        // The amount the quantity and price make, in plain decimals, as
        // 修改 and the grid name it too.
        EXPECT_EQ(msgs.texts(), QStringList{beyond.arg(QStringLiteral("2499999999975"))});
        EXPECT_EQ(scratchLines(), 0);
        EXPECT_EQ(w->Edit12->text(), QStringLiteral("999999999.99"));
        // The focus goes back to the figure a refusal names where the clerk
        // typed it; an amount the window worked out is mended in 数量.
        EXPECT_EQ(QApplication::focusWidget(), w->Edit12);
        typeText(w->Edit12, QStringLiteral("1000000000"));
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("数量“1000000000”超出了账上能记的最大数量（须小于10亿）")});
        EXPECT_EQ(scratchLines(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->Edit12);
        if (!priced(c)) {  // 调拨修改 changes a quantity that carries no amount
            w.reset();
            continue;
        }
        typeText(w->Edit12, QStringLiteral("1"));
        typeText(w->Edit13, QStringLiteral("1e300"));
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("单价“1e300”超出了账上能记的最大数字（须小于1万亿）")});
        EXPECT_EQ(scratchLines(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->Edit13);
        // An amount typed with the price empty, at the bound once in cents.
        w->Edit13->clear();
        type(w->Edit14, "999999999999.995");
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("金额“999999999999.995”记到分是1000000000000.00，"
                                                           "超出了账上能记的最大数字（须小于1万亿）")});
        EXPECT_EQ(scratchLines(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->Edit14);
        typeText(w->Edit12, QStringLiteral("2"));
        typeText(w->Edit13, QStringLiteral("2.5"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(scratch(c), QStringList{"2/2.5/5"});
        const struct {
            const char* field;
            const char* typed;
            QString said;
            bool focusBack;  // the refusal names the field typed into, which takes the focus
        } changes[] = {
            {"Edit12", "1000000000", QStringLiteral("数量“1000000000”超出了账上能记的最大数量（须小于10亿）"), true},
            {"Edit13", "600000000000", beyond.arg(QStringLiteral("1200000000000")), false},
            {"Edit13", "1e300", QStringLiteral("单价“1e300”超出了账上能记的最大数字（须小于1万亿）"), true},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.field);
            msgs.clear();
            onDialog([&](QDialog* d) {
                auto* dialog = qobject_cast<TFormrkxg*>(d);
                ASSERT_NE(dialog, nullptr);
                auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(change.field));
                typeText(edit, QString::fromUtf8(change.typed));
                clickButton(d, QStringLiteral("BitBtn1"));
                EXPECT_TRUE(d->isVisible());  // open with what was typed
                EXPECT_EQ(edit->text(), QString::fromUtf8(change.typed));
                if (change.focusBack) {
                    EXPECT_EQ(d->focusWidget(), edit);
                }
                d->done(7);
            });
            clickButton(w.get(), QStringLiteral("BitBtn3"));
            EXPECT_EQ(msgs.texts(), QStringList{change.said});
            EXPECT_EQ(scratch(c), QStringList{"2/2.5/5"});
        }
        w.reset();
    }
}

// What 输入完一行确定 refuses, every line dialog (修改信息, 调拨修改) and every
// cell of the lines grid refuses too, in the same words, and the line keeps
// its figures: a quantity or price beyond the books or too small to keep, a
// line whose amount (a transfer line: whose worth at its goods' purchase
// price, 500,000,000 × 2,500) reaches the bound, an amount typed beyond it,
// keys a price cannot take, a unit not of the goods. The refusals of figures
// show as a warning in every window, the transfer's too.
TEST_F(TypedFigures, EveryLineDialogAndCellRefusesWhatTheAddRefuses)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs) values('SP009','冷柜','立式','台',2500,2500,1)");
    const struct {
        const char* what;
        const char* field;  // sl, dj, je or dw
        const char* text;
        bool priced;        // only where the lines carry a price
    } refusals[] = {
        {"a quantity beyond the books", "sl", "1000000000000", false},
        {"a quantity too small to keep", "sl", "0.0000001", false},
        {"a line whose amount or worth reaches the bound", "sl", "500000000", false},
        {"a price beyond the books", "dj", "1000000000000", true},
        {"an amount beyond the books", "je", "1000000000000", true},
        {"an amount that reaches the bound once in cents", "je", "999999999999.999", true},
        {"a price of keys no figure takes", "dj", "nan", true},
        {"a unit not of the goods", "dw", "箱", false},
    };
    auto figureLine = [this](const EntryCase& c) {
        return rows(QStringLiteral("select %1 from %2").arg(figureColumns(c) + QStringLiteral(",dw"), w->shape().kind->scratch));
    };
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        // The add's refusal of each case, typed into the line editors.
        std::vector<QString> refused;
        for (const auto& r : refusals) {
            if (r.priced && !priced(c)) {
                refused.emplace_back();
                continue;
            }
            SCOPED_TRACE(r.what);
            const QString field = QString::fromUtf8(r.field), text = QString::fromUtf8(r.text);
            const QString price = field == QLatin1String("dj") ? text : QStringLiteral("2500");
            typeGoodsLine(field == QLatin1String("sl") ? text : QStringLiteral("1"), priced(c) ? price : QString(),
                          QStringLiteral("SP009"), QStringLiteral("冷柜"));
            if (field == QLatin1String("je"))
                typeText(w->Edit14, text);
            if (field == QLatin1String("dw"))
                typeText(w->ComboBox3->lineEdit(), text);
            msgs.clear();
            clickButton(w.get(), QStringLiteral("BitBtn1"));
            ASSERT_EQ(msgs.shown.size(), 1u) << msgs.texts().join('|').toStdString();
            if (field != QLatin1String("dw")) {
                EXPECT_EQ(msgs.shown.front().caption, QStringLiteral("警告"));
            }
            EXPECT_EQ(scratchLines(), 0);
            refused.push_back(msgs.texts().front());
            clickButton(w.get(), QStringLiteral("BitBtn2"));
        }
        // A line the add takes, then each case typed into 修改 and the grid.
        typeGoodsLine(QStringLiteral("1"), priced(c) ? QStringLiteral("2500") : QString(), QStringLiteral("SP009"),
                      QStringLiteral("冷柜"));
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(scratchLines(), 1) << msgs.texts().join('|').toStdString();
        const QStringList line = figureLine(c);
        for (size_t i = 0; i < std::size(refusals); ++i) {
            const auto& r = refusals[i];
            if (r.priced && !priced(c))
                continue;
            SCOPED_TRACE(r.what);
            const QString field = QString::fromUtf8(r.field), text = QString::fromUtf8(r.text);
            msgs.clear();
            bool shown = false;
            onDialog([&](QDialog* d) {
                shown = true;
                auto* dialog = qobject_cast<TLineEditDialog*>(d);
                ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
                if (field == QLatin1String("sl"))
                    typeText(dialog->Edit12, text);
                else if (field == QLatin1String("dw"))
                    typeText(dialog->ComboBox1->lineEdit(), text);
                else
                    typeText(d->findChild<QLineEdit*>(field == QLatin1String("dj") ? QStringLiteral("Edit13") : QStringLiteral("Edit14")), text);
                clickButton(d, QStringLiteral("BitBtn1"));
                EXPECT_TRUE(d->isVisible());  // open with what was typed
                d->done(7);
            });
            clickButton(w.get(), QStringLiteral("BitBtn3"));
            w->activateWindow();  // back from the dialog, as a clerk's window is
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            EXPECT_TRUE(shown);
            EXPECT_EQ(msgs.texts(), QStringList{refused[i]});
            if (!msgs.shown.empty() && field != QLatin1String("dw")) {
                EXPECT_EQ(msgs.shown.front().caption, QStringLiteral("警告"));
            }
            EXPECT_EQ(figureLine(c), line);
            if (!c.editsGrid || field == QLatin1String("dw"))
                continue;  // the grid takes no unit, and a transfer's no figure
            msgs.clear();
            editGridCell(w->DBGrid1, 0, r.field, text);
            EXPECT_EQ(msgs.texts(), QStringList{refused[i]}) << "in the grid";
            EXPECT_EQ(figureLine(c), line);
        }
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        w.reset();
    }
}
