// Every total of money a window shows, under a grid or in its status bar,
// is the sum of the figures it lists as they show. The shop's tables carry,
// in every document kind, payment and loan, thirty-four figures: four near
// the books' limit and thirty of a cent, which added in binary make
// 4000000000000.25 where the figures make ...0.26 (and twice them
// ...0.51 for ...0.52). Every window of the window table is opened and
// queried; each footer of money is checked against its column, and each
// total of money in a status bar against the columns it adds, from the
// table below: a total the table does not name fails the walk, so that a
// window added later is checked too.
#include "everywindow.h"
#include "documentcore/documentkind.h"
#include "core/docnumbers.h"
#include "ledger/settlement.h"
#include "platform/ui/dbgrid.h"
#include "support/dbreads.h"
#include "finance/cwszgl.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <optional>
#include <set>

namespace {

constexpr int kRows = 34;
const QString kFigure = QStringLiteral("(case when i <= 4 then 999999999999.99 else 0.01 end)");

class TotalsTest : public EveryWindowTest, protected DbReads {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是'),('2','东店','否')");
        // A customer and a supplier to each document, so that the
        // summaries and debts by party list many rows.
        each(QStringLiteral("insert into dd_khmcb(khbh,khmc,pyzjh) select 'K'||printf('%02d',i),'客户'||i,'kh' from n"));
        each(QStringLiteral("insert into dd_gysmcb(gysbh,gysmc,pyzjh) select 'G'||printf('%02d',i),'供应商'||i,'gys' from n"));
        // The goods: S01 moves in every document; each of the 34 has one
        // piece in stock at its purchase price, the last four near the
        // limit.
        each(QStringLiteral("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,pyzjh) select 'S'||printf('%02d',i),'品'||i,'','个',"
                            "case when i > 30 then 999999999999.99 else 0.01 end,'p' from n"));
        each(QStringLiteral("insert into dd_kcb(spbh,ckmc,spmc,dw,kcsl) select 'S'||printf('%02d',i),'总仓','品'||i,'个',1 from n"));
        for (DocKind id : {DocKind::StockIn, DocKind::StockInReturn, DocKind::StockOut, DocKind::StockOutReturn,
                           DocKind::Purchase, DocKind::Transfer, DocKind::WriteOff})
            documents(KindOf(id));
        for (const QString& bz : {kReceivable, kPayable})
            each(QStringLiteral("insert into dd_hkb(zddh,qkdh,hkje,djrq,czy,khbh,khmc,bz,zy) "
                                "select 'CW'||printf('%05d',i)||'%1','',%2,date('now','localtime'),'系统管理员',"
                                "'%3'||printf('%02d',i),'%4'||i,'%1','' from n")
                     .arg(bz, kFigure, bz == kReceivable ? "K" : "G", bz == kReceivable ? "客户" : "供应商"));
        each(QStringLiteral("insert into x_jzd(djh,dwmc,jbr,jkr,drq,je) select 'JZ'||i,'','','小王',date('now','localtime'),%1 from n")
                 .arg(kFigure));
    }

    // Runs `sql` over n(i), i from 1 to 34.
    void each(const QString& sql)
    {
        sqlExec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ").arg(kRows) + sql);
    }

    // Inserts the columns of `values` that `table` has, for every i.
    void insertEach(const QString& table, const std::vector<std::pair<QString, QString>>& values)
    {
        const QStringList has = columnsOf(table);
        QStringList names, exprs;
        for (const auto& [name, expr] : values)
            if (has.contains(name)) {
                names << name;
                exprs << expr;
            }
        each(QStringLiteral("insert into %1(%2) select %3 from n").arg(table, names.join(','), exprs.join(',')));
    }

    // 34 documents of the kind, today, each of one line of S01 at its figure.
    void documents(const DocumentKind& k)
    {
        const QString number = QStringLiteral("'%1'||printf('%04d',i)").arg(k.prefix());
        const bool suppliers = k.party == PartyBook::Suppliers;
        const QString code = k.party == PartyBook::None ? "''" : suppliers ? "'G'||printf('%02d',i)" : "'K'||printf('%02d',i)";
        const QString name = k.party == PartyBook::None ? "''" : suppliers ? "'供应商'||i" : "'客户'||i";
        const std::vector<std::pair<QString, QString>> shared{
            {k.key, number}, {"khbh", code}, {"khmc", name}, {"ywy", "'业务员'||i"}, {"skfs", "'方式'||i"}, {"drq", "date('now','localtime')"}, {"czy", "'系统管理员'"},
            {"ckmc", "'总仓'"}, {"dcckmc", "'总仓'"}, {"drckmc", "'东店'"}, {"ddzt", "'未打印'"},
            {k.kindColumn.isEmpty() ? QString("-") : k.kindColumn, "'" + k.kindValue + "'"}};
        auto with = [&](std::vector<std::pair<QString, QString>> more) {
            more.insert(more.begin(), shared.begin(), shared.end());
            return more;
        };
        insertEach(k.header, with({{"sl", "1"}, {"dbsl", "1"}, {"je", kFigure}, {"yfkje", "0"}, {"wfkje", kFigure}, {"se", kFigure}}));
        // Two lines: one of S01, which a single goods item's query lists
        // 34 times, and one of its own goods, which the stock report lists.
        for (const QString& goods : {QStringLiteral("1"), QStringLiteral("i")})
            insertEach(k.lines, with({{"spbh", "'S'||printf('%02d'," + goods + ")"}, {"spmc", "'品'||" + goods}, {"dw", "'个'"},
                                      {"sl", "1"}, {"dbsl", "1"}, {"dj", kFigure}, {"je", kFigure}, {"dbdj", kFigure},
                                      {"dbje", kFigure}, {"se", kFigure}, {"jhdj", "0"}}));
    }

    // Clicks the window's 查询 or 统计, the first that shows.
    static void query(QWidget* w)
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if ((b->text() == QStringLiteral("查询") || b->text() == QStringLiteral("统计")) && b->isVisible()) {
                b->click();
                processEvents();
                return;
            }
    }
};

// A figure as a clerk reads it ("8,000,000,000,000.18", "总金额：12.50")
// in cents; none for text that is no amount of two decimals.
std::optional<qint64> centsIn(QString text)
{
    static const QRegularExpression amount(QStringLiteral("^(?:.*：)?(-?)([0-9,]+)\\.([0-9]{2})$"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 cents = m.captured(2).remove(QLatin1Char(',')).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? cents : -cents;
}

QString amountText(qint64 cents)
{
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The figures of a grid's column as it shows them, added in cents; none
// when a cell shows no amount.
std::optional<qint64> shownSum(DbGrid* grid, const QString& field, int* rows = nullptr)
{
    const int col = grid->columnByField(field);
    if (col < 0)
        return std::nullopt;
    qint64 sum = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const auto cents = centsIn(grid->cellText(r, col));
        if (!cents)
            return std::nullopt;
        sum += *cents;
    }
    if (rows)
        *rows = grid->model()->rowCount();
    return sum;
}

// A total of money in a status bar and the columns it adds: each a grid of
// the window, its field and the sign it adds with. No column: the total
// is always 0.00 (a transfer moves no money).
struct Added {
    const char* grid;
    const char* field;
    int sign = 1;
};
struct StatusTotal {
    const char* window;
    const char* label;
    std::vector<Added> columns;
};

const StatusTotal kStatusTotals[] = {
    {"Formrkgl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formrkthgl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formckgl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formckthgl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formcggl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formcggl", "sb1_panel5", {{"dbgrid3", "se"}}},
    {"Formbsgl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formdbgl", "sb1_panel3", {}},
    {"Formrkqkcx", "sb1_panel3", {{"dbgrid3", "srje"}}},
    {"Formckqkcx", "sb1_panel3", {{"dbgrid3", "scje"}}},
    {"Formcgddgl", "sb1_panel3", {{"DBGrid2", "je"}}},
    {"Formckddgl", "sb1_panel3", {{"DBGrid2", "je"}}},
    {"Formspjxcmx", "sb1_panel3", {{"DBGrid2", "je"}}},
    {"Formspjxcmx", "sb2_panel3", {{"dbgrid5", "je"}}},
    {"Formkccxr", "sb1_panel3", {{"dbgrid3", "expr1001"}}},
    {"Formyfkgl", "sb1_panel3", {{"dbgrid3", "je"}}},
    {"Formyskgl", "sb1_panel1", {{"dbgrid3", "je"}}},
    {"Formyskgl", "sb1_panel3", {{"dbgrid3", "yfkje"}}},
    {"Formyskgl", "sb1_panel5", {{"dbgrid3", "wfkje"}}},
    {"Formkhhkmx", "sb1_panel1", {{"DBGridEh1", "hkje"}}},
    {"Formgyshkcx", "sb1_panel1", {{"DBGridEh1", "hkje"}}},
    {"Formkhysktj", "sb1_panel1", {{"dbgrid3", "expr1001"}}},
    {"Formqgysje", "sb1_panel1", {{"dbgrid3", "expr1001"}}},
    {"Formjzddy", "sb1_panel1", {{"DBGrid1", "je"}}},
    {"Formcwszgl", "sb1_panel1", {{"DBGridEh1", "hkje"}}},
    {"Formcwszgl", "sb1_panel3", {{"DBGridEh2", "hkje"}}},
    {"Formcwszgl", "sb1_panel5", {{"DBGridEh1", "hkje"}, {"DBGridEh2", "hkje", -1}}},
};

} // namespace

TEST_F(TotalsTest, EveryMoneyTotalIsTheSumOfWhatItShows)
{
    std::set<std::pair<QString, QString>> met;  // the status totals found
    int footers = 0;
    forEveryWindow([&](QWidget* w, bool dialog) {
        if (dialog)
            return;
        if (auto* finance = qobject_cast<TFormcwszgl*>(w)) {
            // Both pages list their rows; the totals follow the last.
            finance->runQuery(finance->income);
            finance->runQuery(finance->expense);
        } else {
            query(w);
        }
        const QString window = w->objectName();

        // Every footer of money adds its column as the rows show it.
        for (DbGrid* g : w->findChildren<DbGrid*>()) {
            if (!g->footerVisible())
                continue;
            for (int c = 0; c < g->columnCountDefined(); ++c) {
                const auto footer = centsIn(g->footerValue(c));
                if (!g->column(c).footerSum || !footer)
                    continue;
                SCOPED_TRACE((g->objectName() + "." + g->column(c).fieldName).toStdString());
                int rows = 0;
                const auto shown = shownSum(g, g->column(c).fieldName, &rows);
                ASSERT_TRUE(shown.has_value());
                EXPECT_GT(rows, 1) << "the shop's figures do not reach this footer";
                EXPECT_EQ(g->footerValue(c).remove(QLatin1Char(',')), amountText(*shown));
                ++footers;
            }
        }

        // Every total of money in a status bar adds the columns the table
        // names for it.
        for (QStatusBar* bar : w->findChildren<QStatusBar*>()) {
            for (QLabel* label : bar->findChildren<QLabel*>()) {
                const auto total = centsIn(label->text());
                if (!total)
                    continue;
                SCOPED_TRACE((window + "/" + label->objectName() + " " + label->text()).toStdString());
                const StatusTotal* known = nullptr;
                for (const StatusTotal& t : kStatusTotals)
                    if (window == QLatin1String(t.window) && label->objectName() == QLatin1String(t.label))
                        known = &t;
                if (!known) {
                    ADD_FAILURE() << "a total of money the table does not name";
                    continue;
                }
                met.insert({window, label->objectName()});
                qint64 sum = 0;
                for (const Added& a : known->columns) {
                    auto* grid = w->findChild<DbGrid*>(QLatin1String(a.grid));
                    ASSERT_NE(grid, nullptr) << a.grid;
                    int rows = 0;
                    const auto shown = shownSum(grid, QLatin1String(a.field), &rows);
                    ASSERT_TRUE(shown.has_value()) << a.grid << "." << a.field;
                    EXPECT_GT(rows, 1) << "the shop's figures do not reach " << a.grid;
                    sum += a.sign * *shown;
                }
                EXPECT_EQ(QString::number(*total), QString::number(sum)) << amountText(sum).toStdString();
            }
        }
    });
    // The table names no total the walk did not meet.
    for (const StatusTotal& t : kStatusTotals)
        EXPECT_TRUE(met.count({QLatin1String(t.window), QLatin1String(t.label)})) << t.window << "/" << t.label;
    EXPECT_GT(footers, 0);
}
