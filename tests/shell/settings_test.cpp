#include "shell/cssz.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/text/gbk.h"
#include "platform/ui/dbgrid.h"
#include "support/apptest.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

// The settings dialog shown without its modal loop: showing it runs the
// opening, and the test clicks its controls as a person would.
class SettingsTest : public AppTest {
protected:
    TFormcssz* open()
    {
        dlg_ = std::make_unique<TFormcssz>();
        dlg_->show();
        processEvents();
        return dlg_.get();
    }
    // What the configuration file holds now.
    // The value as the file holds it, trailing blanks included.
    static QString ini(const char* key)
    {
        QFile f(AppPaths::iniFile());
        if (!f.open(QIODevice::ReadOnly))
            return "<no file>";
        const QString prefix = QString::fromLatin1(key) + "=";
        for (const QString& line : Gbk::toUnicode(f.readAll()).split(QRegularExpression("\\r?\\n")))
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return "<missing>";
    }
    QStringList listed()
    {
        QStringList out;
        auto& q = dbhouse->qnr;
        for (q.first(); !q.eof(); q.next())
            out << q.field("bz").asString() + "/" + q.field("nr").asString();
        return out;
    }
    void TearDown() override
    {
        dlg_.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<TFormcssz> dlg_;
};

TEST_F(SettingsTest, OpeningShowsTheSettingsAndWritesWhatItTurnsOn)
{
    Global->strdyxz = "2";
    Global->strdyhs = "7";
    Global->strdyspbh = "是";
    Global->str_savedy = "否 ";
    Global->s_kc = "是";
    Global->ss_ws = "4";
    Global->strjf1 = "99";
    sqlExec("update dd_jfcsb set jfbl1=12.5, jfbl2=2");
    sqlExec("update dd_yfgsmcb set gsmc='甲公司', gsdh='123'");
    auto* d = open();

    EXPECT_EQ(child<QTabWidget>(d, "pg1")->currentWidget()->objectName(), "TabSheet1");
    EXPECT_TRUE(child<QRadioButton>(d, "rrbb2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "ccbb1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "cbsavedy")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "cbkc")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "cbws")->currentIndex(), -1);  // 4 is no choice
    EXPECT_EQ(child<QLineEdit>(d, "Edit24")->text(), "甲公司");
    EXPECT_EQ(child<QLineEdit>(d, "Edit26")->text(), "123");
    // A4二等份 turned on by the opening writes its line count.
    EXPECT_EQ(ini("strdyxz"), "2");
    EXPECT_EQ(ini("strdyhs"), "9");
    // The points ratio is copied in its shortest form.
    EXPECT_EQ(Global->strjf1, "12.5");
    EXPECT_EQ(Global->strjf2, "2");
    EXPECT_EQ(ini("strjf1"), "12.5");
    EXPECT_EQ(ini("ss_ws"), "4");
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(SettingsTest, UnknownPaperKeepsItsValueWithA4ThirdShown)
{
    Global->strdyxz = "5";
    Global->strdyhs = "7";
    Global->SaveSettings();
    auto* d = open();
    EXPECT_TRUE(child<QRadioButton>(d, "rrbb1")->isChecked());
    EXPECT_EQ(ini("strdyxz"), "5");
    EXPECT_EQ(ini("strdyhs"), "7");
}

// Every switch reaches the configuration file at once.
TEST_F(SettingsTest, EachSwitchIsSavedWhenChanged)
{
    struct Case {
        const char* control;
        const char* key;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"cbjg", "strdcjg", "是", "否"},
        {"cbsavedy", "str_savedy", "是", "否 "},
        {"cbkc", "s_kc", "是", "否"},
        {"ccbb1", "strdyspbh", "是", "否"},
        {"ccbb2", "s_qydj", "是", "否"},
    };
    auto* d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* box = child<QCheckBox>(d, c.control);
        box->click();
        EXPECT_EQ(ini(c.key), box->isChecked() ? c.on : c.off);
        box->click();
        EXPECT_EQ(ini(c.key), box->isChecked() ? c.on : c.off);
    }

    const struct {
        const char* control;
        const char* kind;
        const char* lines;
    } papers[] = {{"rrbb3", "1", "280"}, {"rrbb2", "2", "9"}, {"rrbb1", "3", "5"}};
    for (const auto& p : papers) {
        child<QRadioButton>(d, p.control)->click();
        EXPECT_EQ(ini("strdyxz"), p.kind) << p.control;
        EXPECT_EQ(ini("strdyhs"), p.lines) << p.control;
    }

    auto* ws = child<QComboBox>(d, "cbws");
    ws->setCurrentIndex(ws->findText("3"));
    EXPECT_EQ(ini("ss_ws"), "3");
    ws->setCurrentIndex(-1);
    EXPECT_EQ(ini("ss_ws"), "2");
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(SettingsTest, LookupListsAreKeptInTheirTable)
{
    sqlExec("insert into dd_fzb(bz,nr) values('商品单位','箱')");
    sqlExec("insert into dd_fzb(bz,nr) values('付款方式','转账')");
    auto* d = open();
    EXPECT_EQ(listed(), QStringList({"付款方式/转账", "商品单位/箱"}));

    auto* kind = child<QComboBox>(d, "ComboBox1");
    auto* entry = child<QLineEdit>(d, "Edit23");
    clickButton(d, "BitBtn17");
    EXPECT_EQ(msgs.last(), "标志不能为空！");
    kind->setEditText("保质期");  // a kind not in the list
    EXPECT_TRUE(listed().isEmpty());
    clickButton(d, "BitBtn17");
    EXPECT_EQ(msgs.last(), "内容不能为空！");
    entry->setText("12个月");
    clickButton(d, "BitBtn17");
    entry->setText("12个月");
    clickButton(d, "BitBtn17");
    EXPECT_TRUE(entry->text().isEmpty());
    // Nothing keeps an entry unique: the second save is a second row.
    EXPECT_EQ(sqlCount("dd_fzb", "bz='保质期' and nr='12个月'"), 2);
    EXPECT_EQ(listed(), QStringList({"保质期/12个月", "保质期/12个月"}));

    // A cleared kind lists every row by the entry alone.
    kind->setEditText("");
    EXPECT_EQ(listed(), QStringList({"保质期/12个月", "保质期/12个月", "商品单位/箱", "付款方式/转账"}));

    kind->setEditText("商品单位");
    msgs.answer(Msg::No);
    clickButton(d, "BitBtn18");
    EXPECT_EQ(msgs.last(), "您确定要删你选择的这条记录吗？");
    EXPECT_EQ(sqlCount("dd_fzb", "nr='箱'"), 1);
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(d, "BitBtn18"); }), QStringList{"您确定要删你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount("dd_fzb", "nr='箱'"), 1);
    clickButton(d, "BitBtn18");
    EXPECT_EQ(sqlCount("dd_fzb", "nr='箱'"), 0);
    // After a delete every kind is listed, by kind and entry.
    EXPECT_EQ(listed(), QStringList({"付款方式/转账", "保质期/12个月", "保质期/12个月"}));

    clickButton(d, "BitBtn21");  // 返回 closes, and the list with it
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(dbhouse->qnr.active());
}

TEST_F(SettingsTest, CompanyDataIsStoredOrItsFailureReported)
{
    auto* d = open();
    const char* edits[] = {"Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30", "Edit31"};
    const char* columns[] = {"gsmc", "gsdz", "gsdh", "gscz", "gslxr", "gskhyh", "gszh", "gssh"};
    for (int i = 0; i < 8; ++i)
        child<QLineEdit>(d, edits[i])->setText(QString("值%1").arg(i));
    clickButton(d, "BitBtn20");
    EXPECT_EQ(msgs.last(), "保存成功！");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sqlValue(QString("select %1 from dd_yfgsmcb").arg(columns[i])).toString(), QString("值%1").arg(i));

    // Without the row nothing can be stored, and the window says so.
    sqlExec("delete from dd_yfgsmcb");
    clickButton(d, "BitBtn20");
    EXPECT_NE(msgs.last(), "保存成功！");
    EXPECT_TRUE(msgs.last().contains("保存失败"));
    EXPECT_EQ(sqlCount("dd_yfgsmcb"), 0);
}

TEST_F(SettingsTest, AnOpeningThatFailsClosesTheDialog)
{
    sqlExec("drop table dd_yfgsmcb");
    auto* d = open();
    processEvents(10);
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains("dd_yfgsmcb"));
}

// The kind box's drop-down list gives its rows room above and below the
// text, as the other boxes' lists do, and keeps its last row off the edge.
TEST_F(SettingsTest, KindListHasRoomyRowsClearOfTheEdge)
{
    auto* d = open();
    auto* kinds = child<QComboBox>(d, "ComboBox1");
    auto* digits = child<QComboBox>(d, "cbws");  // a plain drop-down list
    kinds->showPopup();
    processEvents();
    QAbstractItemView* view = kinds->view();
    ASSERT_TRUE(view->isVisible());
    const int text = view->fontMetrics().height();
    for (int r = 0; r < kinds->count(); ++r) {
        const QRect row = view->visualRect(kinds->model()->index(r, 0));
        EXPECT_GE(row.height(), text + 8) << r;
        EXPECT_GE(row.height(), digits->view()->sizeHintForRow(0)) << r;
        EXPECT_TRUE(view->viewport()->rect().contains(row)) << r;  // every row shows whole
    }
    const QRect last = view->visualRect(kinds->model()->index(kinds->count() - 1, 0));
    EXPECT_LT(last.bottom(), view->viewport()->rect().bottom());
    kinds->hidePopup();
}
