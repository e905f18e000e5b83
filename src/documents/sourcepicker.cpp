/*
 * Finds source documents of one kind by counterparty, period and number, shows their totals, and
 * lists the lines of the chosen document with ticks. The constructor builds the condition band, a
 * header grid over qddhzcx_s with a status bar of totals, and a line grid over qddmxcx_s. 查询
 * reopens the header query and its sums, then showLines loads the current header's lines with all
 * of them ticked. A click or Enter on a header loads that header's lines, and each header loaded
 * is kept in ticked_ so clearTicks can untick all of them later. 选择 closes with 6 and 取消 with 7.
 */
#include "documents/sourcepicker.h"
#include "core/figures.h"
#include "windowkit/datekeys.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "documentcore/ticks.h"
#include "core/wholebox.h"
#include "windowkit/dialogkit.h"
#include "masterdata/masterdata.h"
#include "platform/text/datetext.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "documentcore/entrycore.h"
#include "documents/querycolumns.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Builds a read-only grid with row selection, serial numbers and title sorting over `source`.
// Columns are added first so ShowNumbersAndOperatorsWhole finds them.
DbGrid* grid(QWidget* parent, const char* name, DataSource* source, const std::vector<GridColumn>& columns)
{
    auto* g = named(new DbGrid(parent), name);
    for (const GridColumn& c : columns) {
        GridColumn& added = g->addColumn(c.fieldName, c.title, c.width);
        // Copies the whole GridColumn over the one just added, so settings such as checkbox,
        // readOnly and titleSort carry over, not only field, title and width.
        added = c;
    }
    ShowNumbersAndOperatorsWhole(g);
    g->setDataSource(source);
    g->setGridReadOnly(true);  // the ticks change through 全选 and loading only
    g->setRowSelect(true);  // whole rows are chosen: Tab goes on to the next control
    g->setShowSerialNo(true);
    g->setTitleSort(true);
    return g;
}

} // namespace

// shape_ is kept because the handlers read the kind, the party and the query shape from it long
// after construction.
TSourcePicker::TSourcePicker(const SourcePickerLayout& shape, QWidget* owner) : QDialog(owner), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1120, 594);  // the band in one row where the screen has the room

    // The band wraps onto a second row in a narrower window; a label stays
    // with its field and the field's ">>>".
    auto* band = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    auto* row = new FlowLayout(band);
    QHBoxLayout* pair = nullptr;
    // Each field gets its own row layout, left in `pair`. A lookup call made right after the edit
    // puts its ">>>" button in that same row, so the order of calls matters.
    auto edit = [&](const char* name, const char* label, int width) {
        auto* e = named(new QLineEdit(band), name);
        pair = new QHBoxLayout;
        pair->addWidget(FieldLabelFor(e, QString::fromUtf8(label), band));
        e->setFixedWidth(width);
        pair->addWidget(e);
        row->addLayout(pair);
        return e;
    };
    auto lookup = [&](const char* name, QLineEdit* e) {
        auto* b = named(new QPushButton(QStringLiteral(">>>"), band), name);
        b->setFixedWidth(36);
        pair->addWidget(b);
        ShowWhileFocused(e, b);
        return b;
    };
    Edit4 = edit("Edit4", shape.counterpartyLabel, 130);
    // BitBtn6 is null when the shape has no counterparty lookup, so its connect below is guarded.
    BitBtn6 = shape.counterpartyLookup ? lookup("BitBtn6", Edit4) : nullptr;
    Edit2 = edit("Edit2", "日期从", 90);
    BitBtn2 = lookup("BitBtn2", Edit2);
    Edit3 = edit("Edit3", "到", 90);
    BitBtn3 = lookup("BitBtn3", Edit3);
    for (QLineEdit* e : {Edit2, Edit3})
        InstallDateKeys(e);
    Edit6 = edit("Edit6", shape.numberLabel, 130);
    BitBtn1 = named(new QPushButton(QStringLiteral("查询"), band), "BitBtn1");
    BitBtn4 = named(new QPushButton(QStringLiteral("选择"), band), "BitBtn4");
    BitBtn5 = named(new QPushButton(QStringLiteral("取消"), band), "BitBtn5");
    for (QPushButton* b : {BitBtn1, BitBtn4, BitBtn5})
        row->addWidget(b);

    auto* headers = named(new QGroupBox(shape.headerGroupCaption, this), "GroupBox2");
    auto* hv = new QVBoxLayout(headers);
    dbgrid3 = grid(headers, "dbgrid3", &dbhouse->qddhzcx_s, shape.headerColumns);
    hv->addWidget(dbgrid3, 1);
    sb1 = named(new QStatusBar(headers), "sb1");
    sb1->setSizeGripEnabled(false);
    // The panels alternate label and value. BitBtn1Click writes the total quantity into panel 1
    // and the total amount into panel 3.
    const QString texts[4] = {QStringLiteral("总数量"), QString(), shape.amountPanel, QString()};
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(texts[i], sb1);
        p->setObjectName(QStringLiteral("sb1_panel%1").arg(i));
        p->setFixedWidth(140);
        sb1->addWidget(p);
        panels_.push_back(p);
    }
    hv->addWidget(sb1);

    auto* lines = named(new QGroupBox(shape.linesGroupCaption, this), "GroupBox3");
    auto* lv = new QVBoxLayout(lines);
    cb1 = named(new QCheckBox(QStringLiteral("全选"), lines), "cb1");
    lv->addWidget(cb1);
    GridColumn tick;
    tick.fieldName = QStringLiteral("sfxz");
    tick.title = QStringLiteral("选择");
    tick.width = 46;
    tick.checkbox = true;
    tick.titleSort = false;
    std::vector<GridColumn> lineColumns{tick};
    lineColumns.insert(lineColumns.end(), shape.lineColumns.begin(), shape.lineColumns.end());
    DBGrid2 = grid(lines, "DBGrid2", &dbhouse->qddmxcx_s, lineColumns);
    // With single ticks, every column but the tick (index 0) is read-only and the grid itself is
    // editable, so a click changes one line. The new tick is stored by the line's iid and the row
    // reloaded, so the grid shows the stored value.
    if (shape.singleTicks) {
        for (int i = 1; i < DBGrid2->columnCountDefined(); ++i)
            DBGrid2->column(i).readOnly = true;
        DBGrid2->columnsChanged();
        DBGrid2->setGridReadOnly(false);  // the tick column alone takes a click
        DBGrid2->setCellChange([this](int row, const QString&, const QVariant& on) {
            Query& lines = dbhouse->qddmxcx;
            SetLineTick(*shape_.kind, lines.value(row, lines.fieldIndex(QStringLiteral("iid"))).toLongLong(), on.toBool());
            lines.reloadRow(row);
        });
        DBGrid2->setTabKeyNavigation(false);  // still chosen by whole rows
    }
    // Matches tickAll's select, which adds the whole-box columns for such kinds, so units and
    // footer weights resolve.
    if (shape.kind->wholeBoxes)
        ShowLinesInTheirUnits(DBGrid2);
    lv->addWidget(DBGrid2, 1);

    // Headers and lines share the extra height equally, while the band keeps its natural height.
    auto* v = new QVBoxLayout(this);
    v->addWidget(band);
    v->addWidget(headers, 1);
    v->addWidget(lines, 1);

    // Wraps a member handler so a std::exception is shown as a message instead of leaving the
    // slot.
    auto guarded = [this](void (TSourcePicker::*h)()) {
        return [this, h] {
            try {
                (this->*h)();
            } catch (const std::exception& e) {
                Msg::showException(e);
            }
        };
    };
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TSourcePicker::BitBtn1Click));
    // 6 and 7 are the results the dialog closes with: 6 for 选择, 7 for 取消.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { done(6); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { done(7); });
    if (BitBtn6)
        connect(BitBtn6, &QPushButton::clicked, this, guarded(&TSourcePicker::BitBtn6Click));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(&TSourcePicker::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, guarded(&TSourcePicker::BitBtn3Click));
    connect(cb1, &QCheckBox::clicked, this, guarded(&TSourcePicker::cb1Click));
    connect(dbgrid3, &DbGrid::cellClick, this, guarded(&TSourcePicker::dbgrid3CellClick));

    // From the keyboard: Enter in a condition runs 查询 and goes to the
    // headers found; Enter on a header takes it, with all its lines, as
    // Enter on a row of any other picker does.
    auto isEnter = [](const QKeyEvent* e) {
        // Return or keypad Enter with no modifier besides the keypad flag. Shift+Enter and similar
        // combinations pass through.
        return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    };
    for (QLineEdit* e : {Edit4, Edit2, Edit3, Edit6})
        OnKeyPress(e, [this, isEnter, run = guarded(&TSourcePicker::BitBtn1Click)](QKeyEvent* k) {
            if (!isEnter(k))
                return false;
            run();
            // Focus moves to the headers only when the query found one, so an empty result leaves
            // the cursor in the condition.
            if (dbhouse->qddhzcx.active() && !dbhouse->qddhzcx.isEmpty())
                dbgrid3->setFocus();
            return true;
        });
    // Marks the key handled so the grid does not act on it as well. It loads the header's lines
    // and closes with 选择 only when a header was loaded.
    connect(dbgrid3, &DbGrid::keyPress, this, [this, isEnter, load = guarded(&TSourcePicker::dbgrid3CellClick)](QKeyEvent* k, bool* handled) {
        if (!isEnter(k))
            return;
        *handled = true;
        load();
        if (!loaded_.isEmpty())
            BitBtn4->click();
    });
}

// FormShow runs on the first show only. A later show after hiding keeps the conditions and results
// as they were.
void TSourcePicker::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    NoDefaultButtons(this);
    try {
        FormShow();
    } catch (const std::exception& ex) {
        Msg::showException(ex);
    }
}

QString TSourcePicker::panelText(int panel) const
{
    // A panel index out of range gives an empty string rather than failing.
    return panel >= 0 && panel < int(panels_.size()) ? panels_[size_t(panel)]->text() : QString();
}

void TSourcePicker::FormShow()
{
    const QDate today = QDate::currentDate();
    // The default period runs from 15 days before today to today.
    Edit2->setText(DateText::date(today.addDays(-15)));
    Edit3->setText(DateText::date(today));
    if (shape_.queryOnShow)
        BitBtn1Click();
}

void TSourcePicker::BitBtn1Click()
{
    // A period out of order stops here, before any query is opened.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    // Every value first: a date that is no date stops before any query opens.
    const QString party = Edit4->text();
    // The party text matches as a prefix of the code and of the pinyin key, and anywhere in the
    // name. For example, "A1" gives 'A1%' and '%A1%'.
    QVariantMap params{{QStringLiteral("khbh"), party + QLatin1Char('%')},
                       {QStringLiteral("khmc"), QLatin1Char('%') + party + QLatin1Char('%')},
                       {QStringLiteral("pyzjh"), party + QLatin1Char('%')}};
    QString conditions;
    if (!Edit2->text().isEmpty()) {
        params.insert(QStringLiteral("rq0"), FilterValue(Edit2->text(), FilterMatch::Date));
        conditions += QStringLiteral(" and drq>= :rq0 ");
    }
    if (!Edit3->text().isEmpty()) {
        params.insert(QStringLiteral("rq1"), FilterValue(Edit3->text(), FilterMatch::Date));
        conditions += QStringLiteral(" and drq<= :rq1 ");
    }
    if (!Edit6->text().isEmpty()) {
        // The parameter is named after the kind's key, so numberCondition must use that same name.
        params.insert(shape_.kind->key, FilterValue(Edit6->text(), shape_.numberMatch));
        conditions += shape_.numberCondition;
    }
    // The kind filter applies only when the shape gives both a column and a value.
    if (!shape_.kindColumn.isEmpty() && shape_.kindValue) {
        params.insert(shape_.kindColumn, *shape_.kindValue);
        conditions += QStringLiteral(" and %1= :%1 ").arg(shape_.kindColumn);
    }
    // One where clause serves both the header query and the sums, so the totals cover exactly the
    // headers listed.
    const QString where = QStringLiteral(" where (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh ) ") + conditions;
    dbhouse->qddhzcx.reopen(QStringLiteral("select * from ") + shape_.kind->header + where + QStringLiteral(" order by ") + shape_.kind->key,
                params);
    Query& sums = dbhouse->qsum;
    sums.reopen(QStringLiteral("select ") + shape_.sums + QStringLiteral(" from ") + shape_.kind->header + where, params);
    // The sums are read by the names expr1001 and expr1002, so shape_.sums must yield columns by
    // those names.
    panels_[1]->setText(ShownQuantity(sums.field(QStringLiteral("expr1001")).asFloat()));
    panels_[3]->setText(ShownAmount(sums.field(QStringLiteral("expr1002")).asFloat()));
    sums.close();
    // Loads the lines of the current header of the new result, so the line grid never shows lines
    // from an earlier search.
    showLines();
}

void TSourcePicker::dbgrid3CellClick()
{
    Query& headers = dbhouse->qddhzcx;
    // Clicking an empty or closed header grid leaves the loaded lines as they are.
    if (!headers.active() || headers.isEmpty())
        return;
    showLines();
}

void TSourcePicker::showLines()
{
    Query& headers = dbhouse->qddhzcx;
    // With no header, loaded_ becomes empty and is not recorded in ticked_.
    loaded_ = headers.active() && !headers.isEmpty() ? headers.field(shape_.kind->key).asString() : QString();
    if (!loaded_.isEmpty())
        ticked_.insert(loaded_);
    // Loading a header ticks all of its lines, and the 全选 box is set to match.
    tickAll(true);
    cb1->setChecked(true);
}

void TSourcePicker::cb1Click()
{
    // Before any lines are loaded there is nothing to tick or untick.
    if (!dbhouse->qddmxcx.active())
        return;
    tickAll(cb1->isChecked());
}

void TSourcePicker::tickAll(bool on)
{
    const QVariantMap no{{QStringLiteral("no"), loaded_}};
    // The ticks are written first, and the lines query is reopened after, so the grid reads the
    // stored ticks.
    SetTick(*shape_.kind, TickRows::Lines, loaded_, on);
    const DocumentKind& k = *shape_.kind;
    // %3 comes after '*', adding the whole-box display columns for kinds that count boxes.
    dbhouse->qddmxcx.reopen(QStringLiteral("select *%3 from %1 where %2= :no order by iid ")
                                .arg(k.lines, k.key, WholeBox::shownColumnsAfterSql(k.lines, k.wholeBoxes)),
                            no);
}

void TSourcePicker::clearTicks()
{
    // Unticks the lines of every header loaded during this dialog, then forgets them.
    for (const QString& no : std::as_const(ticked_))
        SetTick(*shape_.kind, TickRows::Lines, no, false);
    ticked_.clear();
}

void TSourcePicker::BitBtn6Click()
{
    // The code of the supplier, customer or branch found goes into the text,
    // which 查询 matches against the documents' counterparty code.
    const QString t = Edit4->text() + QLatin1Char('%');
    QString code;
    // `code` is set in each branch below before the pick can call this lambda. The lambda writes
    // the row's code into the field and moves on to the start date.
    auto take = [&](Query& row) {
        Edit4->setText(row.field(code).asString());
        Edit2->setFocus();
    };
    PickOutcome outcome;
    // Branches are looked up among warehouses. Suppliers and customers each use their own table
    // and columns.
    if (shape_.party == SourceParty::Branches) {
        // A branch request is made out to a warehouse: its code and name.
        code = QStringLiteral("ckbh");
        Query& q = dbhouse->qdcfd;
        q.reopen(QStringLiteral("select * from dd_ckmcb where ckbh like :ckbh or ckmc like :ckmc order by ckbh,ckmc "),
                 {{QStringLiteral("ckbh"), t}, {QStringLiteral("ckmc"), t}});
        outcome = PickFromQuery(this, Formdcfdxx, q, {}, take);
    } else {
        const bool suppliers = shape_.party == SourceParty::Suppliers;
        code = suppliers ? QStringLiteral("gysbh") : QStringLiteral("khbh");
        const QString name = suppliers ? QStringLiteral("gysmc") : QStringLiteral("khmc");
        Query& q = dbhouse->qkhcx;
        q.reopen(QStringLiteral("select * from %1 where %2 like :%2 or %3 like :%3 or pyzjh like :pyzjh order by %3 ")
                     .arg(suppliers ? QStringLiteral("dd_gysmcb") : QStringLiteral("dd_khmcb"), code, name),
                 {{code, t}, {name, t}, {QStringLiteral("pyzjh"), t}});
        outcome = suppliers ? PickFromQuery(this, Formdcgysmlq, q, {}, take) : PickFromQuery(this, Formdckhmlq, q, {}, take);
    }
    // When nothing matched, the cursor goes back to the counterparty field to change the text.
    if (outcome == PickOutcome::NoRow)
        Edit4->setFocus();
    // The ">>>" button hides after the lookup, whatever its outcome.
    BitBtn6->hide();
}

void TSourcePicker::BitBtn2Click()
{
    // After a start date is picked, the cursor moves on to the end date.
    if (PickDate(this, Edit2))
        Edit3->setFocus();
    BitBtn2->hide();
}

void TSourcePicker::BitBtn3Click()
{
    // The end-date pick moves on to the number field only when the shape asks for it.
    if (PickDate(this, Edit3) && shape_.endDateFocusesNumber)
        Edit6->setFocus();
    BitBtn3->hide();
}
