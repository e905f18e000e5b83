// What is picked stays where it was picked: once a line of a kind whose
// lines take stock out of a warehouse (a stock-out, a stock-in return, a
// write-off, a transfer) was entered under a warehouse, the warehouse box
// holds that warehouse until the line is deleted, whichever way the clerk
// turns it, and the save takes the stock from where the picker showed it.
#include "entrycases.h"
#include "masterdata/dckcxx.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWheelEvent>

namespace {

// The boxes of a window that hold, with their captions: one for each
// warehouse its kind holds its lines to (every kind whose lines take stock
// out of a warehouse); the first is the one the stock search fills.
std::vector<std::pair<QComboBox*, QString>> heldBoxes(TEntryWindow& w)
{
    std::vector<std::pair<QComboBox*, QString>> boxes;
    for (const LineWarehouse& lw : w.shape().kind->lineWarehouses)
        boxes.emplace_back(w.warehouseBox(lw), lw.caption);
    return boxes;
}

QComboBox* inBox(TEntryWindow& w) { return static_cast<TFormxzdb&>(w).ComboBox2; }

QString heldMessage(const QString& c, const QString& warehouse)
{
    return QStringLiteral("本单的明细是在%1“%2”下录入的，%1不能更换；要更换%1，请先删除这些明细。").arg(c, warehouse);
}

// The ways a clerk turns a warehouse box to another entry.
struct Turn {
    const char* what;
    std::function<void(QComboBox*)> turn;
};

void wheel(QComboBox* box, int delta)
{
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &e);
}

const std::vector<Turn>& turns()
{
    static const std::vector<Turn> t = {
        {"Down", [](QComboBox* b) { QTest::keyClick(b, Qt::Key_Down); }},
        {"Up", [](QComboBox* b) { QTest::keyClick(b, Qt::Key_Up); }},
        {"End and Home", [](QComboBox* b) { QTest::keyClick(b, Qt::Key_End); QTest::keyClick(b, Qt::Key_Home); }},
        {"Page Down", [](QComboBox* b) { QTest::keyClick(b, Qt::Key_PageDown); }},
        {"the wheel", [](QComboBox* b) { wheel(b, -120); wheel(b, 120); }},
        {"the first letter of the other warehouse",
         [](QComboBox* b) { typeKeys(b, b->currentText() == QStringLiteral("东店") ? QStringLiteral("总") : QStringLiteral("东")); }},
        {"a click on the box", [](QComboBox* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"F4 and Alt+Down, the list's keys",
         [](QComboBox* b) { QTest::keyClick(b, Qt::Key_F4); QTest::keyClick(b, Qt::Key_Down, Qt::AltModifier); }},
    };
    return t;
}

class HeldWarehouse : public EntryWindowsTest {
protected:
    // The window in front with its party typed; false, the window closed,
    // when its kind holds no warehouse.
    bool openHeld(const EntryCase& c)
    {
        w = c.open();
        if (w->shape().kind->lineWarehouses.empty()) {
            w.reset();
            return false;
        }
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        if (c.counterparty) {
            typeText(w->Edit21, QStringLiteral("K001"));
            typeText(w->Edit3, QStringLiteral("城东便利店"));
        }
        held = heldBoxes(*w);
        // A transfer moves into 总仓.
        if (held.size() > 1)
            inBox(*w)->setCurrentIndex(inBox(*w)->findText(QStringLiteral("总仓")));
        return true;
    }

    std::vector<std::pair<QComboBox*, QString>> held;

    // SP001 searched with Enter in the goods code and the stock picker's
    // row of `ckmc` chosen; the line added with 输入完一行确定.
    void pickLine(const QString& ckmc)
    {
        onDialog([ckmc](QDialog* d) {
            auto* picker = qobject_cast<TFormdckcxx*>(d);
            ASSERT_NE(picker, nullptr);
            Query* q = picker->dbgrid3->query();
            bool found = false;
            for (int r = 0; r < q->recordCount(); ++r)
                if (q->text(r, q->fieldIndex("ckmc")) == ckmc) {
                    picker->dbgrid3->setCurrentIndex(picker->dbgrid3->model()->index(r, 1));
                    found = true;
                }
            EXPECT_TRUE(found) << ckmc.toStdString();
            clickButton(picker, QStringLiteral("BitBtn1"));
        });
        typeText(w->Edit6, QStringLiteral("SP001"));
        QTest::keyClick(w->Edit6, Qt::Key_Return);
    }

    // Each way of turning `box` leaves it on `held` and says why.
    void expectHeld(QComboBox* box, const QString& caption, const QString& held)
    {
        for (const Turn& t : turns()) {
            SCOPED_TRACE(t.what);
            msgs.clear();
            t.turn(box);
            EXPECT_EQ(box->currentText(), held);
            EXPECT_FALSE(box->view()->isVisible());
            box->hidePopup();
            EXPECT_FALSE(msgs.shown.empty());
            for (const QString& said : msgs.texts())
                EXPECT_EQ(said, heldMessage(caption, held));
        }
    }
};

} // namespace

// No warehouse chosen: the row picked in 东店 names the document's
// warehouse. Once its line is in, the box holds 东店 however it is turned
// (a transfer's in-warehouse box holds too), and the save takes the piece
// from 东店, never from the warehouse the box could have been turned to.
TEST_F(HeldWarehouse, APickedLineHoldsTheBoxAndTheSaveTakesTheStockWhereItWasPicked)
{
    QStringList tried;
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        if (!openHeld(c))
            continue;
        tried << QString::fromUtf8(c.name);
        w->ComboBox1->setCurrentIndex(-1);
        pickLine(QStringLiteral("东店"));
        ASSERT_EQ(w->ComboBox1->currentText(), QStringLiteral("东店")) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(w->Edit12->text(), QStringLiteral("1"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();

        for (const auto& [b, caption] : held) {
            SCOPED_TRACE(caption.toStdString());
            b->setFocus();
            expectHeld(b, caption, b->currentText());
        }

        msgs.clear();
        const double main = kcsl("SP001", QStringLiteral("总仓")), shop = kcsl("SP001", QStringLiteral("东店"));
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(sqlCount(w->shape().kind->header), 1) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), main + (held.size() > 1 ? 1 : 0));
        EXPECT_EQ(kcsl("SP001", QStringLiteral("东店")), shop - 1);
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        w.reset();
    }
    EXPECT_EQ(tried, (QStringList{"stock-in return", "stock-out", "transfer", "write-off"}));
}

// The stored document brought back by 前一张 holds its warehouse the same
// way; deleting its lines frees the box, and a stock search over an
// emptied box cannot name another warehouse for lines entered elsewhere.
TEST_F(HeldWarehouse, AStoredDocumentHoldsItsWarehouseUntilItsLinesAreDeleted)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        if (!openHeld(c))
            continue;
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("东店")));
        pickLine(QStringLiteral("东店"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        ASSERT_EQ(sqlCount(w->shape().kind->header), 1) << msgs.texts().join(' ').toStdString();

        clickButton(w.get(), QStringLiteral("BitBtn16"));  // 前一张: the document just saved
        ASSERT_EQ(scratchLines(), 1);
        ASSERT_EQ(w->ComboBox1->currentText(), QStringLiteral("东店"));
        for (const auto& [b, caption] : held) {
            SCOPED_TRACE(caption.toStdString());
            expectHeld(b, caption, b->currentText());
        }

        // A box the program left empty (a warehouse since removed) is not
        // filled by a row of another warehouse while the lines name one.
        w->ComboBox1->setCurrentIndex(-1);
        msgs.clear();
        pickLine(QStringLiteral("总仓"));
        EXPECT_EQ(msgs.texts(), QStringList{heldMessage(held.front().second, QStringLiteral("东店"))});
        EXPECT_EQ(w->ComboBox1->currentText(), QString());
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("东店")));

        // 删除一行 of the last line frees every box.
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn13"));
        ASSERT_EQ(scratchLines(), 0);
        for (const auto& [b, caption] : held) {
            SCOPED_TRACE(caption.toStdString());
            const QString before = b->currentText();
            msgs.clear();
            QTest::keyClick(b, before == QStringLiteral("东店") ? Qt::Key_Down : Qt::Key_Up);
            EXPECT_NE(b->currentText(), before);
            EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
        }
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        w.reset();
    }
}
