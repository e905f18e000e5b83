// A line reads its goods' own unit, or 箱 where it counts whole boxes: 箱
// typed on a line of single pieces would show and print "可口可乐 箱 2"
// for two bottles. Every entry window refuses such a unit where the clerk
// types it (the line editors, 修改) and says how whole boxes are entered
// in that window; the save refuses it too, whatever brought the line in.
#include "entrycases.h"
#include "documents/rkxg.h"
#include "stockcontrol/dbxg.h"

#include <QApplication>
#include <map>

namespace {

// How each window says whole boxes are entered, after the refusal.
const std::map<std::string, QString>& hints()
{
    static const QString byImport = QStringLiteral("按件录入请选商品的单位；整箱的行请从Excel导入，在L列（整箱）写TRUE。");
    static const std::map<std::string, QString> h = {
        {"stock-in", byImport},
        {"stock-out", byImport},
        {"purchase", byImport},
        {"stock-in return", QStringLiteral("按件录入请选商品的单位；整箱的行请用“直接选择入库单”从原入库单取。")},
        {"stock-out return", QStringLiteral("按件录入请选商品的单位；整箱的行请用“直接选择出库单”从原出库单取。")},
        {"transfer", QStringLiteral("调拨按件计数，请选商品的单位。")},
        {"write-off", QStringLiteral("报损按件计数，请选商品的单位。")},
    };
    return h;
}

QString refusedBox() { return QStringLiteral("单位“箱”不是商品“SP001”的单位“瓶”。"); }

class LineUnits : public EntryWindowsTest {
protected:
    // A line typed into the editors in `unit` and 输入完一行确定.
    void typeLine(const QString& unit)
    {
        typeText(w->Edit6, QStringLiteral("SP001"));
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        typeText(w->ComboBox3->lineEdit(), unit);
        typeText(w->Edit12, QStringLiteral("2"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
    }
    QString lineUnit() { return sqlValue(QStringLiteral("select dw from %1").arg(w->shape().kind->scratch)).toString(); }

    // 修改 on the current line: `unit` typed into the dialog's unit box and
    // 确定 clicked. The messages said meanwhile; whether 确定 closed it.
    bool changeUnit(const QString& unit)
    {
        bool closed = false;
        onDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<TLineEditDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            typeText(dialog->ComboBox1->lineEdit(), unit);
            clickButton(d, QStringLiteral("BitBtn1"));
            closed = !d->isVisible() && d->result() == 6;
            if (!closed) {
                EXPECT_EQ(dialog->ComboBox1->currentText(), unit);  // what was typed stays
                clickButton(d, QStringLiteral("BitBtn2"));
            }
        });
        clickButton(w.get(), QStringLiteral("BitBtn3"));
        return closed;
    }
};

} // namespace

// 输入完一行确定 with 箱 typed on a line of single pieces: refused with the
// window's own way to whole boxes, nothing added, every field as typed and
// the unit box in front. The goods' own unit makes the line.
TEST_F(LineUnits, ABoxTypedOnALineOfSinglePiecesIsRefusedAndKeepsWhatWasTyped)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        msgs.clear();
        typeLine(QStringLiteral("箱"));
        EXPECT_EQ(msgs.texts(), QStringList{refusedBox() + hints().at(c.name)});
        EXPECT_EQ(scratchLines(), 0);
        EXPECT_EQ(w->Edit6->text(), QStringLiteral("SP001"));
        EXPECT_EQ(w->ComboBox3->currentText(), QStringLiteral("箱"));
        EXPECT_EQ(w->Edit12->text(), QStringLiteral("2"));
        EXPECT_TRUE(QApplication::focusWidget() == w->ComboBox3 || QApplication::focusWidget() == w->ComboBox3->lineEdit());

        msgs.clear();
        typeLine(QStringLiteral("瓶"));
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(scratchLines(), 1);
        EXPECT_EQ(lineUnit(), QStringLiteral("瓶"));
        w.reset();
    }
}

// 修改 of a line: the dialog stays open on a unit the line cannot read and
// the line keeps its own. A line of whole boxes reads 箱 or its goods'
// unit where the window counts whole boxes; the transfer and the
// write-off count their plain quantity, so a line there reads its goods'
// unit alone, whatever it was marked.
TEST_F(LineUnits, TheLineDialogKeepsTheLineToAUnitItCanRead)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeLine(QStringLiteral("瓶"));
        ASSERT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();

        msgs.clear();
        EXPECT_FALSE(changeUnit(QStringLiteral("箱")));
        EXPECT_EQ(msgs.texts(), QStringList{refusedBox() + hints().at(c.name)});
        EXPECT_EQ(lineUnit(), QStringLiteral("瓶"));

        sqlExec(QStringLiteral("update %1 set sfzx=1").arg(w->shape().kind->scratch));
        w->refreshLines();
        msgs.clear();
        if (w->shape().kind->wholeBoxes) {
            EXPECT_TRUE(changeUnit(QStringLiteral("箱"))) << msgs.texts().join(' ').toStdString();
            EXPECT_EQ(lineUnit(), QStringLiteral("箱"));
            msgs.clear();
            EXPECT_FALSE(changeUnit(QStringLiteral("盒")));
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("单位“盒”既不是商品“SP001”的单位“瓶”，也不是整箱的单位“箱”。")});
            EXPECT_EQ(lineUnit(), QStringLiteral("箱"));
        } else {
            EXPECT_FALSE(changeUnit(QStringLiteral("箱")));
            EXPECT_EQ(msgs.texts(), QStringList{refusedBox() + hints().at(c.name)});
            EXPECT_EQ(lineUnit(), QStringLiteral("瓶"));
        }
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        w.reset();
    }
}

// Lines that came in another way (a source document, a request, a stored
// document of an older version) meet the save: 箱 on a line of single
// pieces refuses the whole document, the books stay as they were and the
// lines stay to be corrected; corrected, it is stored.
TEST_F(LineUnits, TheSaveRefusesABoxOnALineOfSinglePieces)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        const QStringList before = books();
        sqlExec(QStringLiteral("insert into %1(%2,spbh,spmc,dw,%3,sfzx) values(:no,'SP001','可口可乐','箱',2,0)")
                    .arg(w->shape().kind->scratch, w->shape().kind->key, c.quantityColumn),
                {{"no", w->Edit2->text()}});
        w->refreshLines();
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_TRUE(msgs.last().startsWith(refusedBox() + QStringLiteral("请用“修改”改正这一行的单位。")))
            << msgs.last().toStdString();
        EXPECT_EQ(books(), before);
        EXPECT_EQ(scratchLines(), 1);

        sqlExec(QStringLiteral("update %1 set dw='瓶'").arg(w->shape().kind->scratch));
        w->refreshLines();
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(sqlCount(w->shape().kind->header), 1) << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// A line typed without its unit (the name typed by hand, not picked) reads
// its goods' unit once it is added, in the grid as in the document saved,
// in every window.
TEST_F(LineUnits, ALineTypedWithoutAUnitTakesItsGoodsUnit)
{
    Global->s_kc = QStringLiteral("否");
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeLine(QString());
        ASSERT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(lineUnit(), QStringLiteral("瓶"));
        QString shown;  // the grid's 单位, whichever field it reads
        for (int col = 0; col < w->DBGrid1->columnCountDefined(); ++col)
            if (w->DBGrid1->column(col).title == QStringLiteral("单位"))
                shown = w->DBGrid1->model()->index(0, w->DBGrid1->columnByField(w->DBGrid1->column(col).fieldName)).data().toString();
        EXPECT_EQ(shown, QStringLiteral("瓶"));
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(column(QStringLiteral("select dw from %1").arg(w->shape().kind->lines)), QStringList{QStringLiteral("瓶")})
            << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// 修改 shows the unit the line reads, as its grid shows it: 箱 on a line of
// whole boxes that carries its goods' unit, in a window that counts whole
// boxes (a return picked from its source); elsewhere the line's own unit.
TEST_F(LineUnits, TheLineDialogShowsTheUnitTheLineReads)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeLine(QStringLiteral("瓶"));
        ASSERT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();
        sqlExec(QStringLiteral("update %1 set sfzx=1").arg(w->shape().kind->scratch));
        w->refreshLines();
        const QString reads = w->shape().kind->wholeBoxes ? QStringLiteral("箱") : QStringLiteral("瓶");
        QString shown;
        onDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<TLineEditDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            shown = dialog->ComboBox1->currentText();
            clickButton(d, QStringLiteral("BitBtn2"));
        });
        clickButton(w.get(), QStringLiteral("BitBtn3"));
        EXPECT_EQ(shown, reads);
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        w.reset();
    }
}

// The unit box follows the goods item chosen, not the line before: after a
// line of SP001 (瓶) is added, picked or typed, a line of SP002 typed by
// hand shows its own unit 条 once its code is entered and is added in it,
// in every window. A unit the clerk chose stays the line's, as typed, and
// is held to the goods as ever.
TEST_F(LineUnits, AGoodsItemChosenShowsItsOwnUnitNotThePreviousLines)
{
    Global->s_kc = QStringLiteral("否");
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxs) values('SP002','中华香烟','硬盒','条',80,10)");
    const QString typedOtherGoods = QStringLiteral("SP002/条");
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        for (bool picked : {true, false}) {
            SCOPED_TRACE(picked ? "after a picked line" : "after a typed line");
            if (picked) {
                pickGoods();
                ASSERT_EQ(w->ComboBox3->currentText(), QStringLiteral("瓶"));
                clickButton(w.get(), QStringLiteral("BitBtn1"));
            } else {
                typeLine(QStringLiteral("瓶"));
            }
            EXPECT_EQ(w->ComboBox3->currentText(), QString());  // emptied with the line
            msgs.clear();
            typeText(w->Edit6, QStringLiteral("SP002"));
            typeText(w->Edit7, QStringLiteral("中华香烟"));  // the code left: its goods' unit shows
            EXPECT_EQ(w->ComboBox3->currentText(), QStringLiteral("条"));
            typeText(w->Edit12, QStringLiteral("3"));
            clickButton(w.get(), QStringLiteral("BitBtn1"));
            EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
            EXPECT_EQ(rows(QStringLiteral("select spbh,dw from %1 order by iid desc limit 1").arg(w->shape().kind->scratch)),
                      QStringList{typedOtherGoods});
        }
        // The clerk's own unit, chosen before the code, is not overwritten.
        typeText(w->ComboBox3->lineEdit(), QStringLiteral("瓶"));
        typeText(w->Edit6, QStringLiteral("SP002"));
        typeText(w->Edit7, QStringLiteral("中华香烟"));
        EXPECT_EQ(w->ComboBox3->currentText(), QStringLiteral("瓶"));
        w.reset();
    }
}
