#include "documents/batchform.h"
#include "core/dbhouse.h"
#include "documentcore/ticks.h"
#include "documentcore/documentkind.h"
#include "windowkit/documentprinter.h"
#include "core/global.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/heldinput.h"
#include "documents/querycolumns.h"
#include "documents/ztts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <numeric>

namespace {

ListLayout listLayoutOf(const BatchLayout& b)
{
    // The code and the initials from their start, the name anywhere; no sums.
    DocumentColumns columns;
    columns.sums.clear();
    ListLayout s = DocumentList(b.objectName, b.caption, b.tables, columns);
    s.linesGroupCaption = QStringLiteral("明细列表");
    s.periodDays = 30;
    return s;
}

} // namespace

TBatchForm::TBatchForm(const BatchLayout& shape, QWidget* parent) : TListForm(listLayoutOf(shape), parent), batch_(shape)
{
    addCounterparty(shape.counterpartyLabel, {shape.counterparty});
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    if (shape.numberLabel)
        Edit1 = addEdit("Edit1", shape.numberLabel);
    newBandRow();
    ComboBox1 = addChoice("ComboBox1", "单据状态", FillStateChoices);
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    cb1 = named(new QCheckBox(QStringLiteral("全选")), "cb1");
    addField(cb1);
    connect(cb1, &QCheckBox::clicked, this, &TBatchForm::cb1Click);
    focusAfterPeriod = Edit6;

    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    addButton("spSkinButton2", "批量变更状态", &TBatchForm::spSkinButton2Click);
    addButton("spSkinButton1", "批量打印", &TBatchForm::spSkinButton1Click);
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
    addHint("Label4", "提示：请先钩选下面列表中的记录！");
    BitBtn5 = named(new QPushButton(QStringLiteral("BitBtn5"), this), "BitBtn5");
    BitBtn5->hide();
    connect(BitBtn5, &QPushButton::clicked, this, &TBatchForm::BitBtn5Click);

    std::vector<ListCondition> conditions{LikeCondition(Edit6, QStringLiteral("htbh"))};
    if (Edit1)
        conditions.push_back(LikeCondition(Edit1, shape.tables.kind->key));
    conditions.insert(conditions.end(), {EqualCondition(ComboBox1, QStringLiteral("ddzt")),
                                         EqualCondition(ComboBox2, QStringLiteral("czy")),
                                         EqualCondition(cbck, QStringLiteral("ckmc"))});
    setConditionsAfterPeriod(std::move(conditions));

    // The tick is the only thing the operator changes in the list; a click
    // stores it in the header table at once.
    dbgrid3->setGridReadOnly(false);
    dbgrid3->setCellChange([this](int row, const QString& field, const QVariant& on) {
        if (field == QLatin1String("sfxz")) {
            SetTick(*batch_.tables.kind, TickRows::Headers, keyAt(row), on.toBool());
            list().reloadRow(row);
        }
    });
    GridColumn& tick = dbgrid3->addColumn(QStringLiteral("sfxz"), QStringLiteral("选择"), 46);
    tick.checkbox = true;
    tick.titleSort = false;
    for (const auto& [field, title] : shape.headerColumns)
        dbgrid3->addColumn(QLatin1String(field), QString::fromUtf8(title), 90).readOnly = true;
    ShowNumbersAndOperatorsWhole(dbgrid3);
    for (const auto& [field, title] : shape.lineColumns)
        DBGrid2->addColumn(QLatin1String(field), QString::fromUtf8(title), 90);
    ShowNumbersAndOperatorsWhole(DBGrid2);
    PageControl1->setTabBarAutoHide(true);  // the lines alone, under 明细列表

    rmkdst = new Report(this);
    rmkdst->setObjectName(QStringLiteral("rmkdst"));
}

TBatchForm::~TBatchForm() = default;

// ---- the list and its ticks

void TBatchForm::runQuery()
{
    // 全选 goes off without ticking anything: the reset below unticks the
    // whole period, so the query runs at once, also over an empty list.
    cb1->setChecked(false);
    // Over the period the list shows, bound as the list binds it.
    const auto [from, to] = periodMoments();
    ClearTicks(*batch_.tables.kind, {from, to});
    TListForm::runQuery();
}

void TBatchForm::reopenList()
{
    list().close();
    list().open();
    list().first();
    showLines();
}

void TBatchForm::cb1Click()
{
    if (!hasRows())
        return;
    std::vector<int> rows(size_t(list().recordCount()));
    std::iota(rows.begin(), rows.end(), 0);
    SetTicks(*batch_.tables.kind, numbersAt(rows), cb1->isChecked());
    reopenList();
}

std::vector<int> TBatchForm::tickedRows() const
{
    std::vector<int> rows;
    if (!hasRows())
        return rows;
    Query& q = list();
    const int tick = q.fieldIndex(QStringLiteral("sfxz"));
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, tick).toBool())
            rows.push_back(r);
    return rows;
}

const StoredDocuments& TBatchForm::stored() const { return StoredDocumentsOf(batch_.family); }

QString TBatchForm::keyAt(int row) const { return list().text(row, list().fieldIndex(batch_.tables.kind->key)); }

QStringList TBatchForm::numbersAt(const std::vector<int>& rows) const
{
    QStringList out;
    for (int r : rows)
        out << keyAt(r);
    return out;
}

QStringList TBatchForm::tickedDocuments() const { return numbersAt(tickedRows()); }

std::vector<int> TBatchForm::checkTicked()
{
    // The ticks of the rows listed: those are what the action walks, so a
    // ticked document outside the list neither passes this check nor is
    // reported as changed.
    std::vector<int> rows = tickedRows();
    if (rows.empty())
        Msg::show(QStringLiteral("至少要钩选一条记录！"));
    return rows;
}

// ---- 批量变更状态

void TBatchForm::spSkinButton2Click()
{
    if (!hasRows())
        return;
    const std::vector<int> rows = checkTicked();
    if (rows.empty())
        return;
    QString state;
    if (!AskDocumentState(this, state) || state.isEmpty())
        return;
    SetDocumentsState(*batch_.tables.kind, numbersAt(rows), state);
    list().refresh();
    list().first();
    showLines();
    Msg::show(QStringLiteral("变更成功！"));
}

// ---- page groups and 批量打印

void TBatchForm::BitBtn5Click()
{
    if (!hasRows())
        return;
    // Read before anything is written: a setting that is no number stops
    // the print with every document as it was.
    NumberPageGroupsOf(stored(), tickedDocuments(), LinesPerGroup(Global->strdyhs));
    list().first();
}

void TBatchForm::spSkinButton1Click()
{
    if (!hasRows())
        return;
    const std::vector<int> rows = checkTicked();
    if (rows.empty())
        return;
    BitBtn5->click();
    QStringList printed;
    {
        const HeldInput held;  // nothing typed while the pages are filled runs afterwards
        printed = FillBatchPrintBuffer(stored(), numbersAt(rows));
    }
    // No PrintKind: confirming the print marks these documents, and only these.
    RunBatchReport(*rmkdst, ChooseTemplate(batch_.family), ReportAction::Preview, batch_.printKind, printed);
}
