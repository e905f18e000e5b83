/*
 * Runs the birthday search over the shared qfycx query, using a member box, a branch box, a
 * birthday box and a fixed seven-column grid. The search button normalises the typed birthday with
 * birthdayKey and rebuilds the SQL with the optional filters. It then reopens the query, and the
 * export button writes that query through the grid.
 */
#include "masterdata/fysrcx.h"
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/msg.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

TFormfysrcx* Formfysrcx = nullptr;

TFormfysrcx::TFormfysrcx(QWidget* parent)
    : ReminderListForm("Formfysrcx", "生日查询", dbhouse->qfycx, dbhouse->qfycx_s, parent)
{
    addLabel("会员姓名", "Label1");
    edit41_ = addEdit("Edit41", 140);
    addBranchBox();
    addLabel("会员生日", "Label3");
    edit1_ = addEdit("Edit1", 70);
    addButtons();

    // A plain grid: no record numbers, no sorting by title.
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setTitleSort(false);
    grid_->addColumn(QStringLiteral("khbh"), QStringLiteral("客户编号"), 100);
    grid_->addColumn(QStringLiteral("khmc"), QStringLiteral("名称"), 160);
    grid_->addColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 120);
    grid_->addColumn(QStringLiteral("klx"), QStringLiteral("卡类型"), 80);
    grid_->addColumn(QStringLiteral("dz"), QStringLiteral("地址"), 240);
    grid_->addColumn(QStringLiteral("fysr"), QStringLiteral("会员生日"), 80);
    grid_->addColumn(QStringLiteral("drq"), QStringLiteral("加入日期"), 90);
}

TFormfysrcx::~TFormfysrcx()
{
    // The global pointer is cleared only while it still points at this form, so destroying an
    // older instance never resets a newer one registered there.
    if (Formfysrcx == this)
        Formfysrcx = nullptr;
}

QString TFormfysrcx::birthdayKey(const QString& typed)
{
    static const QRegularExpression monthDay(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch m = monthDay.match(typed.trimmed());
    if (!m.hasMatch())
        return {};
    // Checked in a leap year, so that a birthday on February 29 is a day.
    const QDate d(2000, m.captured(1).toInt(), m.captured(2).toInt());
    return d.isValid() ? d.toString(QStringLiteral("MM-dd")) : QString();
}

void TFormfysrcx::BitBtn38Click()
{
    QString birthday;
    // An empty box means no birthday filter; a non-empty one that birthdayKey rejects ends the
    // search before the query is closed.
    if (!edit1_->text().isEmpty()) {
        birthday = birthdayKey(edit1_->text());
        if (birthday.isEmpty()) {
            Msg::info(QStringLiteral("生日格式不对，格式如：09-01"));
            edit1_->setFocus();
            return;
        }
    }

    Query& q = dbhouse->qfycx;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_fyb where (khbh like :khbh or khmc like :khmc or lxdh like :lxdh ) "));
    // The trailing % makes a prefix match: "13" finds codes, names or phones starting with 13, and
    // an empty box gives "%" and matches every row.
    const QString pattern = edit41_->text() + QLatin1Char('%');
    q.param(QStringLiteral("khbh")) = pattern;
    q.param(QStringLiteral("khmc")) = pattern;
    q.param(QStringLiteral("lxdh")) = pattern;
    if (!allBranches()) {
        q.sql().add(QStringLiteral(" and ckmc= :ckmc "));
        q.param(QStringLiteral("ckmc")) = branch();
    }
    if (!birthday.isEmpty()) {
        q.sql().add(QStringLiteral(" and fysr= :fysr "));
        q.param(QStringLiteral("fysr")) = birthday;
    }
    q.sql().add(QStringLiteral(" order by khbh "));
    q.open();
}

void TFormfysrcx::BitBtn1Click() { ExportGridXls(&dbhouse->qfycx, grid_); }
