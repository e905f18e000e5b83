/*
 * Builds the list windows shared by document lists and queries: a filter band, a list grid with
 * optional status-bar totals, and an optional grid of the current row's lines. The free functions
 * turn tables and columns into a ListLayout, and TListForm's constructor lays out its widgets from
 * it. Every query goes through BitBtn1. PeriodInOrder checks the dates, then runQuery rebuilds the
 * list and totals statements from listSql, the counterparty parameters and the conditions that
 * apply. showLines then rereads the lines by currentKey. movingList_ holds off the row-change
 * handler while the list reopens or locates, so lines are read once, afterwards.
 */
#include "documents/listform.h"
#include "windowkit/datekeys.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/wholebox.h"
#include "windowkit/gridexport.h"
#include "core/sharedglobals.h"
#include "documentcore/documentkind.h"
#include "documents/querycolumns.h"
#include "masterdata/masterdata.h"
#include "platform/db/dberror.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Runs `change` (a close, a new text and values, an open) with the
// controls on q told of it once, at its end: a grid shows the new rows
// once rather than the query emptied first.
void quietly(Query& q, const std::function<void()>& change)
{
    q.disableControls();
    // On an exception the controls are enabled again before it is rethrown, so a failed change
    // never leaves them disabled.
    try {
        change();
    } catch (...) {
        q.enableControls();
        throw;
    }
    q.enableControls();
}

// Only edits and boxes have a text here; any other control, or null, reads as empty.
QString textOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    return QString();
}

bool holdsValue(QWidget* control)
{
    // A box holds a value unless it shows AllChoice, even when emptied; an edit holds one only
    // when it has text.
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText() != AllChoice;
    return !textOf(control).isEmpty();
}

bool applies(const ListCondition& c)
{
    // An emptied box holds a value (its text is not AllChoice), yet with blankIsAll set the
    // condition is still skipped.
    return holdsValue(c.control) && !(c.blankIsAll && textOf(c.control).isEmpty());
}

} // namespace

bool PeriodInOrder(QLineEdit* from, QLineEdit* to)
{
    if (!from || !to)
        return true;
    const QDateTime start = FilterMoment(from->text()), end = FilterMoment(to->text());
    // Invalid moments pass so that reading them raises the conversion error; a start equal to the
    // end also passes.
    if (!start.isValid() || !end.isValid() || start <= end)
        return true;
    Msg::show(QStringLiteral("%1“%2”不能晚于%3“%4”！")
                  .arg(FieldLabel(from), from->text().trimmed(), FieldLabel(to), to->text().trimmed()));
    FocusField(from);
    return false;
}

ListCondition LikeCondition(QWidget* control, const QString& column)
{
    // The parameter is named after the column and matched as FilterMatch::Contains; EqualCondition
    // matches FilterMatch::Text with "=".
    return {control, QStringLiteral(" and %1 like :%1 ").arg(column), column, FilterMatch::Contains};
}

ListCondition EqualCondition(QWidget* control, const QString& column)
{
    return {control, QStringLiteral(" and %1= :%1 ").arg(column), column, FilterMatch::Text};
}

ListLayout TableList(const char* objectName, const QString& caption, Query* list, DataSource* listSource,
                   const QString& table, const QString& key, const DocumentColumns& columns)
{
    // The counterparty condition ends the fixed part of both statements, so each band fragment,
    // starting with " and", can follow it directly.
    const QString party = QStringLiteral("(khbh like :khbh or khmc like :khmc or %1 like :%1 )").arg(columns.initialsColumn);
    ListLayout s;
    s.objectName = objectName;
    s.caption = caption;
    s.list = list;
    s.listSource = listSource;
    s.listSql = QStringLiteral("select %1 from %2 where  %3").arg(columns.columns, table, party);
    // Without sums no totals statement is made. The constructor then builds no status bar, and
    // runQuery reads no totals.
    if (!columns.sums.isEmpty())
        s.totalsSql = QStringLiteral("select %1 from %2 where %3 ").arg(columns.sums, table, party);
    s.counterpartyParams = {{QStringLiteral("khbh"), FilterMatch::StartsWith},
                            {QStringLiteral("khmc"), FilterMatch::Contains},
                            {columns.initialsColumn, columns.initials}};
    s.order = QStringLiteral(" order by %1 ").arg(key);
    s.keyField = key;
    return s;
}

namespace {

// The lines of the row clicked, where the tables have a lines query.
void addLines(ListLayout& s, const DocumentListTables& tables, const QString& lineColumns)
{
    // tables.kind is dereferenced before the lines check, so it must be set even when the tables
    // have no lines query.
    const DocumentKind& k = *tables.kind;
    if (!tables.lines)
        return;
    s.lines = tables.lines;
    s.linesSource = tables.linesSource;
    s.linesOfWholeBoxes = k.wholeBoxes;
    // The lines are bound by :k.key, while showLines binds keyField. Both callers set keyField to
    // k.key, so the names agree.
    s.linesSql = QStringLiteral("select %1%4 from %2 where %3= :%3 order by iid ")
                     .arg(lineColumns, k.lines, k.key, WholeBox::shownColumnsAfterSql(k.lines, k.wholeBoxes));
}

} // namespace

ListLayout DocumentList(const char* objectName, const QString& caption, const DocumentListTables& tables,
                      const DocumentColumns& columns)
{
    const DocumentKind& k = *tables.kind;
    // A document list is TableList over the header table, keyed by the document number.
    ListLayout s = TableList(objectName, caption, tables.list, tables.listSource, k.header, k.key, columns);
    addLines(s, tables, columns.lineColumns);
    return s;
}

ListLayout PartylessDocumentList(const char* objectName, const QString& caption, const DocumentListTables& tables,
                               const QString& sums)
{
    const DocumentKind& k = *tables.kind;
    ListLayout s;
    s.objectName = objectName;
    s.caption = caption;
    s.list = tables.list;
    s.listSource = tables.listSource;
    // "1=1" gives the band's " and ..." fragments something to follow. counterpartyParams stays
    // empty, so readList binds no counterparty values.
    s.listSql = QStringLiteral("select * from %1 where 1=1 ").arg(k.header);
    // totalsSql is always set here, so this list always has a status bar.
    s.totalsSql = QStringLiteral("select %1 from %2 where 1=1 ").arg(sums, k.header);
    s.order = QStringLiteral(" order by %1 ").arg(k.key);
    s.keyField = k.key;
    addLines(s, tables, QStringLiteral("*"));
    return s;
}

TListForm::TListForm(const ListLayout& shape, QWidget* parent) : MdiForm(parent), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    auto* v = new QVBoxLayout(this);

    band_ = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    bandRows_ = new QVBoxLayout(band_);
    bandRow_ = new FlowLayout;
    buttonRow_ = new FlowLayout;
    // The first field row comes before the first button row; newBandRow relies on the button row
    // being the last layout.
    bandRows_->addLayout(bandRow_);
    bandRows_->addLayout(buttonRow_);
    v->addWidget(band_);

    // Hidden, yet every query runs through its click: FormShow, 查询, after a delete and after an
    // entry window.
    BitBtn1 = named(new QPushButton(QStringLiteral("BitBtn1"), band_), "BitBtn1");
    BitBtn1->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &TListForm::BitBtn1Click);

    auto* listGroup = named(new QGroupBox(shape.listGroupCaption, this), "GroupBox2");
    auto* lv = new QVBoxLayout(listGroup);
    dbgrid3 = ListGrid(listGroup, shape.listGridName);
    dbgrid3->setDataSource(shape.listSource);
    dbgrid3->setWheelAsKeys(shape.wheelAsKeys);
    connect(dbgrid3, &DbGrid::cellClick, this, &TListForm::dbgrid3CellClick);
    if (shape.lines) {
        // Walked with the keys, the list shows the current document's lines
        // as a click does: the lines below are those of the row 修改 and
        // 删除 act on.
        connect(shape.list, &Query::currentChanged, this, [this] {
            // Focus limits this to moves by the user. movingList_ is true while the list is
            // reopened or located, so those passes read no lines row by row.
            if (dbgrid3->hasFocus() && !movingList_)
                dbgrid3CellClick();
        });
    }
    lv->addWidget(dbgrid3, 1);
    if (!shape.totalsSql.isEmpty()) {
        sb1 = named(new QStatusBar(listGroup), "sb1");
        sb1->setSizeGripEnabled(false);
        // The status bar shows the window's caption and figure pairs, then the tax pair when the document carries tax.
        QStringList texts = shape.panelTexts;
        // Padding to four keeps captions at even and figures at odd indexes. Panels among the
        // first four beyond the given texts stay hidden, so two texts show one pair. A tax caption
        // adds panels 4 and 5, always shown.
        const int named = int(texts.size());
        while (texts.size() < 4)
            texts << QString();
        if (!shape.taxPanelCaption.isEmpty())
            texts << shape.taxPanelCaption << QString();
        for (int i = 0; i < int(texts.size()); ++i) {
            panels_[i] = new QLabel(texts[i], sb1);
            panels_[i]->setVisible(i < named || i >= 4);
            panels_[i]->setObjectName(QStringLiteral("sb1_panel%1").arg(i));
            panels_[i]->setFixedWidth(shape.panelWidth);
            // Even panels are captions; odd panels hold the figures that runQuery writes.
            if (i % 2 == 0) {
                panels_[i]->setAlignment(Qt::AlignCenter);
                panels_[i]->setFrameShape(QFrame::Panel);
                panels_[i]->setFrameShadow(QFrame::Raised);
            }
            sb1->addWidget(panels_[i]);
        }
        lv->addWidget(sb1);
    }
    // The band takes the height its wrapped rows need; the grids share what
    // is left, down to nothing in a window too small for all of them.
    listGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Stretch 3 here against 2 for the lines gives the list three fifths of the spare height when
    // both grids are shown.
    v->addWidget(listGroup, 3);

    if (shape.lines) {
        auto* linesGroup = named(new QGroupBox(shape.linesGroupCaption, this), "GroupBox3");
        PageControl1 = named(new QTabWidget(linesGroup), "PageControl1");
        DBGrid2 = ListGrid(PageControl1, "DBGrid2");
        DBGrid2->setDataSource(shape.linesSource);
        DBGrid2->setWheelAsKeys(shape.wheelAsKeys);
        PageControl1->addTab(DBGrid2, shape.linesTabCaption);
        (new QVBoxLayout(linesGroup))->addWidget(PageControl1);
        linesGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        v->addWidget(linesGroup, 2);
    }
}

TListForm::~TListForm() = default;

// ---- the band

void TListForm::newBandRow()
{
    bandRow_ = new FlowLayout;
    // Inserted before the last layout, the button row unless newButtonRow added another, so fields
    // stay above the buttons.
    bandRows_->insertLayout(bandRows_->count() - 1, bandRow_);
    // Cleared so that a lookup button can only join a field added to this new row.
    bandField_ = nullptr;
}

void TListForm::newButtonRow()
{
    buttonRow_ = new FlowLayout;
    bandRows_->addLayout(buttonRow_);
}

void TListForm::addField(QWidget* field, const char* label)
{
    // A label and its field share one zero-margin layout, so the flow row wraps them together.
    bandField_ = new QHBoxLayout;
    bandField_->setContentsMargins(0, 0, 0, 0);
    bandRow_->addLayout(bandField_);
    if (label)
        bandField_->addWidget(FieldLabelFor(field, QString::fromUtf8(label), band_));
    // Reparented so a control built elsewhere still belongs to the band.
    field->setParent(band_);
    bandField_->addWidget(field);
}

QLineEdit* TListForm::addEdit(const char* name, const char* label, int width)
{
    auto* edit = named(new QLineEdit(band_), name);
    edit->setFixedWidth(width);
    addField(edit, label);
    return edit;
}

// A ">>>" beside an edit of the band, shown while the edit has the focus.
QPushButton* TListForm::lookupButton(const char* name, QLineEdit* edit)
{
    auto* button = named(new QPushButton(QStringLiteral(">>>"), band_), name);
    button->setFixedWidth(36);
    // It joins the layout of the last field added, so it must directly follow that field's
    // addEdit.
    bandField_->addWidget(button);
    ShowWhileFocused(edit, button);
    return button;
}

void TListForm::addCounterparty(const char* label, const CounterpartyLookup& lookup)
{
    lookup_ = lookup;
    Edit4 = addEdit("Edit4", label, 130);
    BitBtn4 = lookupButton("BitBtn4", Edit4);
    connect(BitBtn4, &QPushButton::clicked, this, &TListForm::BitBtn4Click);
}

void TListForm::addPeriod()
{
    Edit2 = addEdit("Edit2", "日期从", 90);
    BitBtn2 = lookupButton("BitBtn2", Edit2);
    connect(BitBtn2, &QPushButton::clicked, this, &TListForm::BitBtn2Click);
    Edit3 = addEdit("Edit3", "到", 90);
    for (QLineEdit* e : {Edit2, Edit3})
        InstallDateKeys(e);
    BitBtn3 = lookupButton("BitBtn3", Edit3);
    connect(BitBtn3, &QPushButton::clicked, this, &TListForm::BitBtn3Click);
}

QComboBox* TListForm::addChoice(const char* name, const char* label, void (*fill)(QComboBox*))
{
    auto* box = named(new QComboBox(band_), name);
    box->setEditable(true);  // a typed or emptied text filters as it stands
    box->setMinimumWidth(110);
    box->setMaxVisibleItems(16);
    addField(box, label);
    // Not filled here: FormShow runs each fill when the window shows, after the derived
    // constructor has finished.
    choices_.emplace_back(box, fill);
    return box;
}

QLabel* TListForm::addHint(const char* name, const char* text)
{
    auto* label = named(new QLabel(QString::fromUtf8(text), band_), name);
    label->setStyleSheet(QStringLiteral("color: red;"));
    buttonRow_->addWidget(label);
    return label;
}

QPushButton* TListForm::newButton(const char* name, const char* caption)
{
    auto* button = named(new QPushButton(QString::fromUtf8(caption), band_), name);
    buttonRow_->addWidget(button);
    return button;
}

void TListForm::addStandardButtons(bool entry, bool remove)
{
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    if (entry) {
        addButton("spSkinButton2", "新增", &TListForm::spSkinButton2Click);
        QPushButton* modify = addButton("spSkinButton6", "修改", &TListForm::spSkinButton6Click);
        // A double click or Enter on a document opens it, as 修改 does.
        connect(dbgrid3, &DbGrid::cellDoubleClick, modify, [modify](int column) {
            // A double click that reports a negative column opens nothing.
            if (column >= 0)
                modify->click();
        });
        connect(dbgrid3, &DbGrid::keyPress, modify, [modify](QKeyEvent* e, bool* handled) {
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
                return;
            *handled = true;
            modify->click();
        });
    }
    addButton("spSkinButton3", "导出Excel", &TListForm::spSkinButton3Click);
    if (remove)
        addButton("spSkinButton1", "删除", &TListForm::spSkinButton1Click);
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
}

std::vector<ListCondition> TListForm::periodConditions() const
{
    // Without addPeriod both controls are null. textOf then gives an empty text, so neither
    // condition ever applies.
    return {{Edit2, QStringLiteral(" and drq>= :rq0 "), QStringLiteral("rq0"), FilterMatch::Date},
            {Edit3, QStringLiteral(" and drq<= :rq1 "), QStringLiteral("rq1"), FilterMatch::Date}};
}

void TListForm::setConditionsAfterPeriod(std::vector<ListCondition> more)
{
    std::vector<ListCondition> conditions = periodConditions();
    // The period's conditions come first, then `more`, in statement order.
    conditions.insert(conditions.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    setConditions(std::move(conditions));
}

// ---- opening and the query

void TListForm::FormShow()
{
    // The window has set its columns by now.
    if (shape_.listOfWholeBoxLines)
        ShowLinesInTheirUnits(dbgrid3);
    // Set up here rather than in the constructor because the derived window defines its columns
    // before it shows.
    if (shape_.linesOfWholeBoxes && DBGrid2)
        ShowLinesInTheirUnits(DBGrid2);
    // Boxes are filled before the first query, so their first text already filters it.
    for (const auto& [box, fill] : choices_)
        fill(box);
    if (Edit2 && Edit3) {
        const QDate today = QDate::currentDate();
        // With periodDays 15 the period runs from fifteen days before today through today.
        Edit2->setText(DateText::date(today.addDays(-shape_.periodDays)));
        Edit3->setText(DateText::date(today));
    }
    BitBtn1->click();
}

void TListForm::spSkinButton5Click() { BitBtn1->click(); }

void TListForm::BitBtn1Click()
{
    // A refused period returns before anything is read, so the list keeps its rows.
    if (!PeriodInOrder(Edit2, Edit3))
        return;
    try {
        runQuery();
    } catch (...) {
        // A filter that is no date leaves the list closed: the lines of the
        // document it showed go with it.
        if (shape_.lines && !hasRows())
            shape_.lines->close();
        // The error is rethrown after the lines are closed, so it still reaches the caller.
        throw;
    }
}

Query& TListForm::list() const { return *shape_.list; }

void TListForm::runQuery()
{
    // Totals use the shared dbhouse->qsum, and only when the layout has a sums statement.
    Query* totals = shape_.totalsSql.isEmpty() ? nullptr : &dbhouse->qsum;
    const bool footer = dbgrid3->footerVisible();
    if (footer)
        dbgrid3->setFooterSums(false);  // summed once over the new rows, not row by row
    // Each figure from the sums, or 0 when there are none.
    auto showTotals = [this](Query* sums) {
        // Figure i goes to panel 2i+1: expr1001 into panel 1 with panelFormats[0], expr1003 into
        // panel 5. Panels that do not exist are skipped.
        for (int i = 0; i < 3; ++i)
            if (QLabel* panel = panels_[2 * i + 1])
                panel->setText(formatNumber(sums ? sums->field(QStringLiteral("expr100%1").arg(i + 1)).asFloat() : 0.0,
                                            QLatin1String(shape_.panelFormats[size_t(i)])));
    };
    try {
        // The totals open after the list, on the same fragments and parameters that readList gave
        // both.
        readList(totals);
        if (totals) {
            totals->open();
            showTotals(totals);
            totals->close();
        }
    } catch (...) {
        // A filter refused (a date that is no date) leaves the list closed:
        // the totals of the rows it showed go with them. A list that still
        // shows its rows (the file was busy) keeps their totals.
        if (totals && !list().active()) {
            totals->close();
            showTotals(nullptr);
        }
        if (footer)
            dbgrid3->setFooterSums(true);
        throw;
    }
    if (footer)
        dbgrid3->setFooterSums(true);
    // The lines are read once, for the row the list opened on.
    showLines();
}

void TListForm::readList(Query* totals)
{
    Query& q = list();
    // moveList keeps the currentChanged handler from reading lines while the list reopens.
    moveList([&] {
        quietly(q, [&] {
            q.close();
            // The statement is rebuilt from listSql each time, so earlier fragments never
            // accumulate.
            q.sql().clear();
            q.sql().add(shape_.listSql);
            if (totals) {
                totals->close();
                totals->sql().clear();
                totals->sql().add(shape_.totalsSql);
            }
            auto add = [&](const QString& fragment, const QString& param, const QVariant& value) {
                // An empty fragment binds only the parameter, as the counterparty values do, since
                // their placeholders are already in listSql and totalsSql.
                if (!fragment.isEmpty()) {
                    q.sql().add(fragment);
                    if (totals)
                        totals->sql().add(fragment);
                }
                q.param(param) = value;
                if (totals)
                    totals->param(param) = value;
            };
            // Without Edit4 the counterparty parameters are still bound, taking FilterValue of an
            // empty text.
            const QString party = Edit4 ? Edit4->text() : QString();
            for (const auto& [param, match] : shape_.counterpartyParams)
                add(QString(), param, FilterValue(party, match));
            for (const ListCondition& c : conditions_)
                if (applies(c)) {
                    const QVariant value = FilterValue(textOf(c.control), c.match);
                    add(c.fragment, c.param, value);
                    // Further parameters share the value and add no text of their own.
                    for (const QString& more : c.moreParams)
                        add(QString(), more, value);
                }
            // The order comes last, after every fragment, so all conditions stay within the where
            // clause.
            q.sql().add(shape_.order);
            q.open();
        });
    });
}

void TListForm::moveList(const std::function<void()>& move)
{
    // A list walked with the keys remembers the row it lands on, as a move
    // by the keys does; its lines are read once, by the caller, after.
    const bool followed = shape_.lines && dbgrid3->hasFocus();
    {
        // The rollback restores movingList_ even if the move throws.
        const QScopedValueRollback<bool> quiet(movingList_, true);
        move();
    }
    // Only when the list grid had focus and the layout has lines does the landing row become
    // SelectedDocNo, as a key move would make it.
    if (followed && shape_.remembersClick && hasRows())
        SelectedDocNo = currentKey();
}

void TListForm::appendConditions(Query& q, const std::vector<ListCondition>& conditions) const
{
    // The same rules as readList, but for one query, with each fragment and its parameter added
    // together.
    for (const ListCondition& c : conditions) {
        if (!applies(c))
            continue;
        const QVariant value = FilterValue(textOf(c.control), c.match);
        q.sql().add(c.fragment);
        q.param(c.param) = value;
        for (const QString& more : c.moreParams)
            q.param(more) = value;
    }
}

std::pair<QDateTime, QDateTime> TListForm::periodMoments() const
{
    const std::vector<ListCondition> period = periodConditions();
    const auto moment = [](const ListCondition& c) {
        // A condition that does not apply yields an invalid QDateTime; at(0) reads Edit2 and at(1)
        // reads Edit3.
        return applies(c) ? FilterValue(textOf(c.control), c.match).toDateTime() : QDateTime();
    };
    return {moment(period.at(0)), moment(period.at(1))};
}

bool TListForm::hasRows() const { return list().active() && !list().isEmpty(); }

// Empty when the list is closed or has no rows.
QString TListForm::currentKey() const { return hasRows() ? list().field(shape_.keyField).asString() : QString(); }

void TListForm::showLines()
{
    if (!shape_.lines)
        return;
    // The lines are bound by keyField to the current key; the key is empty when the list has no
    // rows.
    quietly(*shape_.lines, [&] { shape_.lines->reopen(shape_.linesSql, {{shape_.keyField, currentKey()}}); });
}

void TListForm::dbgrid3CellClick()
{
    // A click on a closed or empty list does nothing, so SelectedDocNo keeps its value.
    if (!hasRows())
        return;
    if (shape_.remembersClick)
        SelectedDocNo = currentKey();
    showLines();
}

QString TListForm::panelText(int panel) const
{
    // Only indexes 0 to 5 are valid; a panel that was never built reads as empty.
    return panel >= 0 && panel < 6 && panels_[panel] ? panels_[panel]->text() : QString();
}

// ---- lookups

PickOutcome PickCounterparty(QWidget* owner, const CounterpartyLookup& lookup, const QString& text,
                             const std::function<void(const QString&)>& take)
{
    // Suppliers are read from dd_gysmcb by gysbh and gysmc, customers from dd_khmcb by khbh and
    // khmc; both are also matched on pyzjh. Each column is matched as the lookup says.
    const bool suppliers = lookup.kind == CounterpartyLookup::Suppliers;
    const QString code = suppliers ? QStringLiteral("gysbh") : QStringLiteral("khbh");
    const QString name = suppliers ? QStringLiteral("gysmc") : QStringLiteral("khmc");
    Query& q = dbhouse->qkhcx.reopen(
        QStringLiteral("select * from %1 where %2 like :%2 or %3 like :%3 or pyzjh like :pyzjh order by %3 ")
            .arg(suppliers ? QStringLiteral("dd_gysmcb") : QStringLiteral("dd_khmcb"), code, name),
        {{code, FilterValue(text, lookup.code)}, {name, FilterValue(text, lookup.name)}, {QStringLiteral("pyzjh"), FilterValue(text, lookup.initials)}});
    // With takesCode the code column is taken instead of the name.
    const QString nameField = lookup.takesCode ? code : name;
    auto takeRow = [&](Query& row) { take(row.field(nameField).asString()); };
    return suppliers ? PickFromQuery(owner, Formdcgysmlq, q, {}, takeRow) : PickFromQuery(owner, Formdckhmlq, q, {}, takeRow);
}

void TListForm::BitBtn4Click()
{
    // The name goes into the filter, which matches it within the names (or
    // the code, where the window asks for it).
    const PickOutcome outcome = PickCounterparty(this, lookup_, Edit4->text(), [&](const QString& name) {
        Edit4->setText(name);
        if (Edit2)
            Edit2->setFocus();
    });
    // When nothing matched, the focus goes to focusAfterNoCounterparty, or else Edit2; with
    // neither set it stays put.
    if (outcome == PickOutcome::NoRow)
        if (QWidget* next = focusAfterNoCounterparty ? focusAfterNoCounterparty : Edit2)
            next->setFocus();
    // The lookup button is hidden again after every lookup, whatever it found.
    BitBtn4->hide();
}

void TListForm::BitBtn2Click()
{
    // Only a date actually picked moves the focus on to the end date.
    if (PickDate(this, Edit2))
        Edit3->setFocus();
    BitBtn2->hide();
}

void TListForm::BitBtn3Click()
{
    if (PickDate(this, Edit3) && focusAfterPeriod)
        focusAfterPeriod->setFocus();
    BitBtn3->hide();
}

// ---- the document buttons

void TListForm::spSkinButton2Click() { openNew(); }

void TListForm::openNew()
{
    // Without setEntryWindow or an override, 新增 does nothing.
    if (newEntry_)
        newEntry_();
}

void TListForm::openCurrent()
{
    if (storedEntry_)
        storedEntry_();
}

void TListForm::deleteCurrent()
{
    if (!remove_)
        return;
    // The current row's key is passed, or an empty key when the list has no rows.
    remove_(currentKey());
}

void TListForm::spSkinButton6Click()
{
    if (hasRows())
        openCurrent();
}

void TListForm::spSkinButton1Click()
{
    if (!hasRows())
        return;
    // The order is refusal, then confirmation, then delete, then the query again; a refusal or a
    // "no" leaves the list untouched.
    const QString refusal = deleteRefusal();
    if (!refusal.isEmpty()) {
        Msg::show(refusal);
        return;
    }
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    deleteCurrent();
    BitBtn1->click();
}

void TListForm::spSkinButton3Click() { exportList(); }

void TListForm::exportList()
{
    // The export leaves the list on its first row: the lines below, and the
    // row 修改 and 删除 act on, follow it.
    const QString before = currentKey();
    ExportGridEhXls(&list(), dbgrid3);
    // The click is replayed only when the export moved the list; it rereads the lines and sets
    // SelectedDocNo.
    if (currentKey() != before)
        dbgrid3CellClick();
}

void TListForm::spSkinButton4Click() { close(); }

void TListForm::queryAfter(const std::function<void()>& open, bool locate)
{
    auto requery = [&] {
        BitBtn1->click();
        if (locate)
            locateSelected();
    };
    try {
        open();
    } catch (...) {
        // The query runs again even when `open` failed, so the list shows what is stored; then the
        // error goes on.
        requery();
        throw;
    }
    requery();
}

void TListForm::locateSelected()
{
    if (!hasRows())
        return;
    // Partial and case-insensitive, so the first key that begins with SelectedDocNo is found;
    // failing that, the first row.
    LocateOptions partial;
    partial.caseInsensitive = true;
    partial.partialKey = true;
    moveList([&] {
        if (!list().locate(shape_.keyField, SelectedDocNo, partial))
            list().first();
    });
    // The lines follow the row the list went to.
    showLines();
}

void TListForm::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // After MdiForm handles the event, the lines close before the list.
    if (shape_.lines)
        shape_.lines->close();
    list().close();
}
