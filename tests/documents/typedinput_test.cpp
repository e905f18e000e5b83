// What a clerk clicks, types and pastes into the dates and figures of an
// entry window is what the line and the document keep: the first click into
// a date or a figure selects it whether or not it had the focus, a date
// typed with a Chinese input method is booked, and a paste that is no
// number leaves the figure as it was.
#include "entrycases.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

class TypedInput : public EntryWindowsTest {
protected:
    // A click into the field at the start of its text, where a click that
    // only placed the cursor would put what is typed before the text.
    static void clickAtStart(QLineEdit* field)
    {
        ASSERT_TRUE(field->isVisible()) << field->objectName().toStdString() << " is hidden";
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    // The quantities and prices of the window's scratch lines in their order.
    QStringList lines(const EntryCase& c)
    {
        return column(QStringLiteral("select %1||'/'||ifnull(%2,'') from %3 order by iid")
                          .arg(c.quantityColumn, c.quantityColumn == QLatin1String("sl") ? QStringLiteral("dj") : QStringLiteral("''"),
                               w->shape().kind->scratch));
    }
};

} // namespace

// A window opens on its date, selected: a click into it, wherever it lands,
// and a typed date replace it. After a goods pick 数量 holds 1, selected
// and with the focus: a click into it and 5 make a line of 5. Any date or
// figure clicked into from elsewhere is selected too; a further click places
// the cursor where it falls.
TEST_F(TypedInput, TheFirstClickSelectsADateOrFigureWhetherOrNotItHadTheFocus)
{
    Global->s_kc = QStringLiteral("否");
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        bringUp(c);
        ASSERT_EQ(QApplication::focusWidget(), w->Edit1);
        ASSERT_EQ(w->Edit1->selectedText(), w->Edit1->text());
        clickAtStart(w->Edit1);
        QTest::keyClicks(w->Edit1, "2026-11-02");
        EXPECT_EQ(w->Edit1->text(), "2026-11-02");
        fillHeader(c);

        pickGoods();
        ASSERT_EQ(QApplication::focusWidget(), w->Edit12) << msgs.texts().join(' ').toStdString();
        ASSERT_EQ(w->Edit12->text(), "1");
        QTest::mouseClick(w->Edit12, Qt::LeftButton, {}, QPoint(w->Edit12->width() - 4, w->Edit12->height() / 2));
        QTest::keyClicks(w->Edit12, "5");
        EXPECT_EQ(w->Edit12->text(), "5");
        // Into the next figure, shown but not entered yet, and back.
        QLineEdit* other = c.quantityColumn == QLatin1String("sl") ? w->Edit13 : w->Edit1;
        const QString was = other->text();
        ASSERT_FALSE(was.isEmpty());
        clickAtStart(other);
        EXPECT_EQ(other->selectedText(), was);
        clickAtStart(other);  // a further click places the cursor
        EXPECT_FALSE(other->hasSelectedText());
        clickAtStart(w->Edit12);
        EXPECT_EQ(w->Edit12->selectedText(), "5");
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
        ASSERT_EQ(lines(c).size(), 1);
        EXPECT_TRUE(lines(c).front().startsWith(QStringLiteral("5.0/"))) << lines(c).front().toStdString();
        w.reset();
    }
}

// A date typed with a Chinese input method in full-width mode, sent as keys
// or committed at once, is the date the document is booked on.
TEST_F(TypedInput, ADateTypedInFullWidthIsBooked)
{
    Global->s_kc = QStringLiteral("否");
    const struct {
        const char* how;
        void (*type)(QWidget*, const QString&);
        const char* typed;
        QDate booked;
    } ways[] = {
        {"by keys", typeKeys, "２０２６－１１－３０", QDate(2026, 11, 30)},
        {"committed", commitText, "２０２６／１２／０１", QDate(2026, 12, 1)},
    };
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            w->ini->click();
            fillHeader(c);
            clickAtStart(w->Edit1);
            way.type(w->Edit1, QString::fromUtf8(way.typed));
            typeText(w->Edit6, QStringLiteral("SP001"));
            typeText(w->Edit7, QStringLiteral("可口可乐"));
            typeText(w->Edit12, QStringLiteral("1"));
            msgs.clear();
            clickButton(w.get(), QStringLiteral("BitBtn1"));
            ASSERT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();
            const QString no = w->Edit2->text();
            clickButton(w.get(), QStringLiteral("BitBtn6"));
            const DocumentKind& k = *w->shape().kind;
            EXPECT_EQ(sqlValue(QStringLiteral("select drq from %1 where %2= :no").arg(k.header, k.key), {{"no", no}}).toDate(),
                      way.booked)
                << msgs.texts().join(' ').toStdString();
        }
        w.reset();
    }
}

// A paste that is no number, by keys over the selected 单价, leaves the
// price as typed and says so, and the line is saved at that price (six
// priced kinds, seven texts); 粘贴 of the right-click menu follows the same
// rule in 数量, and pastes a number as a whole.
TEST_F(TypedInput, APasteThatIsNoNumberLeavesTheFigureAsItWas)
{
    Global->s_kc = QStringLiteral("否");
    const char* texts[] = {"12元", "7x5", "NaN", "1.000,5", "inf", "1e400", "２ x ３"};
    for (const EntryCase& c : entryCases()) {
        if (c.quantityColumn != QLatin1String("sl"))
            continue;  // a transfer carries no price
        SCOPED_TRACE(c.name);
        open(c);
        typeText(w->Edit6, QStringLiteral("SP001"));
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        typeText(w->Edit12, QStringLiteral("2"));
        typeText(w->Edit13, QStringLiteral("3.5"));
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            w->Edit13->selectAll();
            msgs.clear();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
            QTest::keyClick(w->Edit13, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(w->Edit13->text(), "3.5");
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("粘贴的“%1”不是数字，没有粘贴。").arg(QString::fromUtf8(text))});
        }
        // The menu's 粘贴 in 数量: no number changes nothing, a number goes in.
        clickAtStart(w->Edit12);
        pasteByMenu(w->Edit12, QStringLiteral("7x5"));
        EXPECT_EQ(w->Edit12->text(), "2");
        w->Edit12->selectAll();
        pasteByMenu(w->Edit12, QStringLiteral("１，２００"));
        EXPECT_EQ(w->Edit12->text(), "1200");
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(lines(c), QStringList{QStringLiteral("1200.0/3.5")}) << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// Keys a figure cannot take (nan, inf, digits of another script) vanish as
// they are typed; the line is then not added on the empty figure, at a
// price of 0 or with no quantity, but refused as text that is no number,
// naming the field, with what was typed and the field in front.
TEST_F(TypedInput, KeysNoFigureTakesRefuseTheLine)
{
    Global->s_kc = QStringLiteral("否");
    const QString typed[] = {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("٣٤")};
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        const bool priced = c.quantityColumn == QLatin1String("sl");
        open(c);
        std::vector<std::pair<QLineEdit*, QString>> fields{{w->Edit12, QStringLiteral("数量")}};
        if (priced)
            fields.insert(fields.end(), {{w->Edit13, QStringLiteral("单价")}, {w->Edit14, QStringLiteral("金额")}});
        for (const auto& [field, what] : fields) {
            for (const QString& text : typed) {
                SCOPED_TRACE((what + QLatin1Char(' ') + text).toStdString());
                typeGoodsLine(QStringLiteral("2"), priced ? QStringLiteral("3") : QString());
                typeText(field, text);
                EXPECT_EQ(field->text(), QString());
                msgs.clear();
                clickButton(w.get(), QStringLiteral("BitBtn1"));
                EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("%1“%2”不是有效的数字").arg(what, text)});
                EXPECT_EQ(scratchLines(), 0);
                EXPECT_EQ(QApplication::focusWidget(), field);
                // A figure typed then is taken.
                typeText(field, QStringLiteral("4"));
                msgs.clear();
                clickButton(w.get(), QStringLiteral("BitBtn1"));
                EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
                EXPECT_EQ(scratchLines(), 1);
                clickButton(w.get(), QStringLiteral("BitBtn13"));  // 删除一行 (answered 是)
                ASSERT_EQ(scratchLines(), 0);
            }
        }
        w.reset();
    }
}
