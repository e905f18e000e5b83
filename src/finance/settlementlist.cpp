/*
 * Builds the receivables and payables list windows on the shared document list, choosing stock-out
 * or stock-in documents, queries and texts by the kind's receivable flag. The constructor puts a
 * payment-records tab before the lines, adds a tick column that writes straight to the header
 * table and, for receivables, extra status panels. setFilters then adds the paid-state radio
 * buttons, the buttons and the hints. Each query clears the ticks of the listed documents and
 * refreshes the money totals, and each document shown loads its payment records from dd_hkb.
 */
#include "finance/settlementlist.h"
#include "core/figures.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "documentcore/ticks.h"
#include "documentcore/documentkind.h"
#include "core/docnumbers.h"
#include "windowkit/gridexport.h"
#include "core/sharedglobals.h"
#include "finance/financekit.h"
#include "finance/xzysk.h"
#include "documents/querycolumns.h"
#include "platform/db/figuretotal.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "documentcore/entrycore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// What a settlement list lists: the stock-out documents owed by customers,
// the stock-in documents owed to suppliers.
const DocumentKind& documentsOf(const SettlementListKind& k) { return k.receivable ? StockOutKind() : StockInKind(); }

// Receivables also add the shown sums of je and yfkje as expr1001 and expr1002 and get three
// money-formatted status panels. Payables keep the default columns and set wheelAsKeys.
ListLayout listOf(const SettlementListKind& k)
{
    // Read into the queries of the order and purchase lists.
    DocumentListTables t;
    DocumentColumns c;
    if (k.receivable) {
        t = {&dbhouse->qddhzcx, &dbhouse->qddhzcx_s, &dbhouse->qddmxcx, &dbhouse->qddmxcx_s, &documentsOf(k)};
        c.sums = QStringLiteral("%1 as expr1001,%2 as expr1002").arg(ShownAmountSum(QStringLiteral("je")), ShownAmountSum(QStringLiteral("yfkje")));
    } else {
        t = {&dbhouse->qcghzcx, &dbhouse->qcghzcx_s, &dbhouse->qcgmxcx, &dbhouse->qcgmxcx_s, &documentsOf(k)};
    }
    ListLayout s = DocumentList(k.objectName, k.caption, t, c);
    s.listGroupCaption = QString::fromUtf8(k.listGroup);
    s.linesGroupCaption = QString::fromUtf8(k.lowerGroup);
    s.linesTabCaption = QString::fromUtf8(k.linesTab);
    s.wheelAsKeys = !k.receivable;
    s.panelWidth = 124;  // six panels in the work area of a 1024-wide screen
    if (k.receivable)
        s.panelFormats = {kAmountFormat, kAmountFormat, kAmountFormat};  // money only
    return s;
}

} // namespace

TSettlementListForm::TSettlementListForm(const SettlementListKind& kind, QWidget* parent)
    : TListForm(listOf(kind), parent), kind_(kind)
{
    addCounterparty(kind.counterpartyLabel, {kind.receivable ? CounterpartyLookup::Customers : CounterpartyLookup::Suppliers});
    addPeriod();
    // Hidden fields hold the paid-state filter values. The radio buttons in setFilters write 0 or
    // an empty text into them, and the two wfkje conditions read them.
    settled_ = named(new QLineEdit(this), "settledFilter");
    unsettled_ = named(new QLineEdit(this), "unsettledFilter");
    settled_->hide();
    unsettled_->hide();

    // The payment records come first in the lower part, the lines after.
    PageControl1->setObjectName(QStringLiteral("pg1"));
    auto* payments = new QWidget(PageControl1);
    auto* pv = new QVBoxLayout(payments);
    pv->setContentsMargins(0, 0, 0, 0);
    // The records grid is bound to qhkmxcx_s, which loadPayments fills for the document selected.
    DBGridEh1 = ListGrid(payments, "DBGridEh1");
    DBGridEh1->setDataSource(&dbhouse->qhkmxcx_s);
    // A receipt or payment recorded anywhere shows among the records at once.
    RefreshOnChange(this, QStringLiteral("dd_hkb"), dbhouse->qhkmxcx);
    const bool r = kind.receivable;
    const std::pair<const char*, const char*> columns[] = {
        {"zddh", "自动编号"}, {"qkdh", r ? "出库单号" : "入库单号"}, {"khbh", r ? "客户编号" : "供应商编号"},
        {"khmc", r ? "客户名称" : "供应商名称"}, {"zy", "摘要"}, {"hkje", r ? "收款金额" : "付款金额"},
        {"djrq", "日期"}, {"bzsm", "备注"}, {"czy", "操作员"}, {"sgdh", "合同编号"}};
    // zddh gets a width of 132, qkdh 126, and every other column 100.
    for (const auto& [field, title] : columns)
        DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(title), field == std::string_view("zddh")   ? 132
                                                                           : field == std::string_view("qkdh") ? 126
                                                                                                              : 100);
    DBGridEh1->columnsChanged();
    pv->addWidget(DBGridEh1, 1);
    // The hint and the buttons wrap onto more rows in a narrower window.
    auto* panel = named(new QFrame(payments), "Panel4");
    auto* ph = new FlowLayout(panel);
    ph->setContentsMargins(4, 2, 4, 2);
    auto* hint = named(new QLabel(QString::fromUtf8(kind.paymentsHint), panel), "Label7");
    hint->setStyleSheet(QStringLiteral("color: red;"));
    ph->addWidget(hint);
    auto button = [&](const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), panel), name);
        ph->addWidget(b);
        return b;
    };
    spSkinButton9 = button("spSkinButton9", kind.addCaption);
    spSkinButton10 = button("spSkinButton10", kind.deleteCaption);
    spSkinButton11 = button("spSkinButton11", kind.exportCaption);
    spSkinButton14 = button("spSkinButton14", kind.printCaption);
    spSkinButton1 = button("spSkinButton1", kind.designCaption);
    pv->addWidget(panel);
    // Index 0 puts the payment records ahead of any tab PageControl1 already holds, and it is
    // shown first.
    PageControl1->insertTab(0, payments, QString::fromUtf8(kind.paymentsTab));
    PageControl1->setCurrentIndex(0);

    OnClick(spSkinButton9, [this] { spSkinButton9Click(); });
    OnClick(spSkinButton10, [this] { spSkinButton10Click(); });
    OnClick(spSkinButton11, [this] { spSkinButton11Click(); });
    OnClick(spSkinButton14, [this] { spSkinButton14Click(); });
    OnClick(spSkinButton1, [this] { spSkinButton1Click(); });

    // The tick is the only thing the operator changes in the list; a click
    // stores it in the header table at once.
    dbgrid3->setGridReadOnly(false);
    // Only the sfxz column is handled. The new value goes to the header row named by the row's key
    // field, and that row is then reloaded so the grid shows what the table now holds.
    dbgrid3->setCellChange([this](int row, const QString& field, const QVariant& on) {
        if (field != QLatin1String("sfxz"))
            return;
        Query& q = list();
        SetTick(documentsOf(kind_), TickRows::Headers, q.text(row, q.fieldIndex(shape().keyField)), on.toBool());
        q.reloadRow(row);
    });
    // The tick column is a checkbox, and clicking its title does not sort the list.
    GridColumn& tick = dbgrid3->addColumn(QStringLiteral("sfxz"), QStringLiteral("选择"), 46);
    tick.checkbox = true;
    tick.titleSort = false;

    // The status bar: the receivables show total, paid and outstanding.
    if (r) {
        // Panels 0 and 2 are relabelled and panels 4 and 5 are added. showMoneyTotals fills the
        // value panels 1, 3 and 5.
        sb1->findChild<QLabel*>(QStringLiteral("sb1_panel0"))->setText(QStringLiteral("总金额"));
        sb1->findChild<QLabel*>(QStringLiteral("sb1_panel2"))->setText(QStringLiteral("已还款总金额"));
        auto* caption = new QLabel(QStringLiteral("未还款总金额"), sb1);
        caption->setObjectName(QStringLiteral("sb1_panel4"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::Panel);
        caption->setFrameShadow(QFrame::Raised);
        caption->setFixedWidth(140);
        auto* value = new QLabel(sb1);
        value->setObjectName(QStringLiteral("sb1_panel5"));
        value->setFixedWidth(140);
        sb1->addWidget(caption);
        sb1->addWidget(value);
    }
}

// Adds the paid-state radio buttons, the query, batch and return buttons and the hints. The two
// wfkje conditions are appended after the caller's filters, and the Tab order is fixed last.
void TSettlementListForm::setFilters(std::vector<ListCondition> filters)
{
    rbb1 = new QRadioButton(QStringLiteral("所有"));
    rbb2 = new QRadioButton(QStringLiteral("已付清"));
    rbb3 = new QRadioButton(QStringLiteral("未付清"));
    rbb1->setObjectName(QStringLiteral("rbb1"));
    rbb2->setObjectName(QStringLiteral("rbb2"));
    rbb3->setObjectName(QStringLiteral("rbb3"));
    rbb1->setChecked(true);
    auto* states = new QWidget;
    auto* h = new QHBoxLayout(states);
    h->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* b : {rbb1, rbb2, rbb3}) {
        h->addWidget(b);
        // A change of state empties the list until the next 查询.
        connect(b, &QRadioButton::clicked, this, [this] {
            // For 所有 both fields are empty. 已付清 sets only settled_ to 0, and 未付清 sets only
            // unsettled_ to 0.
            settled_->setText(rbb2->isChecked() ? QStringLiteral("0") : QString());
            unsettled_->setText(rbb3->isChecked() ? QStringLiteral("0") : QString());
            list().close();
        });
    }
    addField(states);
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    spb1 = addButton("spb1", kind_.batchCaption, &TSettlementListForm::spb1Click);
    // The connection addButton made is removed and spb1Click is connected directly, so one click
    // runs it once.
    disconnect(spb1, nullptr, this, nullptr);
    OnClick(spb1, [this] { spb1Click(); });
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
    addHint("Label8", kind_.listHint);
    QLabel* batchHint = addHint("Label98", kind_.batchHint);
    if (!kind_.receivable) {
        QFont f = batchHint->font();
        f.setBold(true);
        batchHint->setFont(f);
    }
    // Both conditions bind wfkje. With settled_ at 0 the list keeps documents whose outstanding
    // amount is at most 0, and with unsettled_ at 0 it keeps those still owing more than 0.
    filters.push_back({settled_, QStringLiteral(" and wfkje<= :wfkje "), QStringLiteral("wfkje"), FilterMatch::Text});
    filters.push_back({unsettled_, QStringLiteral(" and wfkje> :wfkje "), QStringLiteral("wfkje"), FilterMatch::Text});
    setConditionsAfterPeriod(std::move(filters));
    // The payment records were built before the rest of the filters: Tab
    // reaches them after the list they belong to, not amid the filters.
    QWidget* order[] = {dbgrid3, PageControl1, DBGridEh1, spSkinButton9, spSkinButton10, spSkinButton11, spSkinButton14, spSkinButton1};
    // Each widget in the array is chained to the next, from dbgrid3 through to spSkinButton1.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Every defined column is set read-only except sfxz, and the grid is then told that its columns
// changed.
void TSettlementListForm::lockColumns()
{
    for (int i = 0; i < dbgrid3->columnCountDefined(); ++i)
        dbgrid3->column(i).readOnly = dbgrid3->column(i).fieldName != QLatin1String("sfxz");
    dbgrid3->columnsChanged();
}

// Passes DBGrid2, the number column, and the operator, remark and date columns to
// AddDocumentLineColumns.
void TSettlementListForm::addLineColumns(const char* numberField, const char* numberTitle)
{
    AddDocumentLineColumns(DBGrid2, {numberField, numberTitle}, {{"czy", "操作员"}, {"bzsm", "备注"}, {"drq", "日期"}});
}

void TSettlementListForm::runQuery()
{
    // Both dates must be dates before anything changes.
    DateIn(Edit2, QStringLiteral("开始日期"));
    DateIn(Edit3, QStringLiteral("结束日期"));
    TListForm::runQuery();
    // The ticks of the documents listed start cleared; others keep theirs.
    Query& q = list();
    bool cleared = false;
    // Each ticked row has its tick cleared in the header table. The list is refreshed once at the
    // end, and only if a tick was cleared, so an untouched list is not queried again.
    for (int r = 0; r < q.recordCount(); ++r) {
        if (!q.value(r, q.fieldIndex(QStringLiteral("sfxz"))).toBool())
            continue;
        SetTick(documentsOf(kind_), TickRows::Headers, q.text(r, q.fieldIndex(shape().keyField)), false);
        cleared = true;
    }
    if (cleared)
        q.refresh();
    // The totals are computed from the rows of the fresh query.
    showMoneyTotals();
}

void TSettlementListForm::showMoneyTotals()
{
    if (!kind_.receivable)
        return;  // the payables show quantity and total, which money does not change
    Query& q = list();
    const char* fields[] = {"je", "yfkje", "wfkje"};
    // For i = 0, 1 and 2 the sums of je, yfkje and wfkje go to panels 2*i+1, that is 1, 3 and 5. A
    // field the query lacks has index -1, so no rows are added for it.
    for (int i = 0; i < 3; ++i) {
        // The sum of the amounts as the list shows them, in cents.
        FigureTotal sum;
        const int f = q.fieldIndex(QLatin1String(fields[i]));
        for (int r = 0; f >= 0 && r < q.recordCount(); ++r)
            sum.add(q.value(r, f).toDouble());
        sb1->findChild<QLabel*>(QStringLiteral("sb1_panel%1").arg(2 * i + 1))->setText(sum.text(QLatin1String(kAmountFormat)));
    }
}

void TSettlementListForm::showLines()
{
    TListForm::showLines();
    // After the base lines, the payment records of the same document are loaded, ordered by zddh.
    loadPayments(QStringLiteral("zddh"));
}

void TSettlementListForm::loadPayments(const QString& order)
{
    // Reads the dd_hkb rows of the current document and of this window's side, since bz is
    // kReceivable or kPayable. The order argument is placed into the SQL text as the sort column,
    // and the callers here pass zddh or djrq.
    dbhouse->qhkmxcx.reopen(QStringLiteral("select * from dd_hkb where qkdh= :qkdh and bz= :bz order by %1 ").arg(order),
                {{QStringLiteral("qkdh"), currentKey()}, {QStringLiteral("bz"), bz()}});
}

// Closes and reopens the list so that amounts changed in the database show, then recomputes the
// totals and locates the selected document. The callers set SelectedDocNo before changing
// anything.
void TSettlementListForm::reopenAt()
{
    list().close();
    list().open();
    showMoneyTotals();
    locateSelected();
}

void TSettlementListForm::spSkinButton9Click()
{
    if (!hasRows())
        return;
    Query& q = list();
    const QString no = currentKey();
    // Stored before the dialog opens, so that reopenAt can return to this document afterwards.
    SelectedDocNo = no;
    const DocumentAmounts a = AmountsOf(kind_.documents, no);
    TFormxzysk dialog(this);
    dialog.setWindowTitle(QString::fromUtf8(kind_.dialogCaption));
    dialog.Label1->setText(QStringLiteral("  编号"));
    dialog.Label2->setText(QString::fromUtf8(kind_.dialogName));
    dialog.Label9->setText(QString::fromUtf8(kind_.dialogAmount));
    dialog.Label5->setText(QString::fromUtf8(kind_.dialogPaid));
    dialog.Label8->setText(QString::fromUtf8(kind_.dialogDescription));
    dialog.Edit1->setText(no);
    dialog.Edit3->setText(q.field(QStringLiteral("khbh")).asString());
    dialog.Edit2->setText(q.field(QStringLiteral("khmc")).asString());
    dialog.Edit11->setText(q.field(QStringLiteral("lxdh")).asString());
    dialog.Edit12->setText(ShownAmount(a.total));
    dialog.Edit4->setText(ShownAmount(a.outstanding));
    dialog.Edit5->setText(ShownAmount(a.paid));
    dialog.Edit7->setText(q.field(QStringLiteral("htbh")).asString());
    // The dialog is filled with the document's number, counterparty, contact and contract, the
    // total, outstanding and paid amounts from AmountsOf, a new finance number and today's date.
    dialog.Edit6->setText(NewFinanceNo());
    dialog.Edit9->clear();
    dialog.Edit8->clear();
    dialog.Edit10->setText(DateText::today());
    // The reopen runs from a destructor, so the list and totals are reloaded however the dialog
    // ends, including when exec throws.
    struct Reopen {
        TSettlementListForm* self;
        ~Reopen() { Guarded([this] { self->reopenAt(); }); }
    } reopen{this};
    Msg::exec(dialog);
}

void TSettlementListForm::spb1Click()
{
    if (!hasRows())
        return;
    Query& q = list();
    // Collects the keys of the ticked rows from the list as it stands, not from the table.
    const int tick = q.fieldIndex(QStringLiteral("sfxz")), key = q.fieldIndex(shape().keyField);
    QStringList ticked;
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, tick).toBool())
            ticked << q.text(r, key);
    // With nothing ticked the operator is only told so, and nothing changes.
    if (ticked.isEmpty()) {
        Msg::show(QString::fromUtf8(kind_.nothingTicked));
        return;
    }
    if (!Msg::question(QString::fromUtf8(kind_.batchQuestion), QStringLiteral("询问")))
        return;
    // Every ticked document is settled in full under the operator's name and today's date. The
    // list is then reloaded, the totals recomputed, the first row selected and its lines shown.
    SettleInFull(kind_.documents, ticked, OperatorName, QDate::currentDate());
    list().close();
    list().open();
    showMoneyTotals();
    list().first();
    showLines();
    Msg::show(QStringLiteral("批量还款成功！"));
}

void TSettlementListForm::spSkinButton10Click()
{
    Query& p = dbhouse->qhkmxcx;
    // Acts on the payment record selected in the lower grid; with no records open, nothing
    // happens.
    if (!p.active() || p.isEmpty())
        return;
    const QString zddh = p.field(QStringLiteral("zddh")).asString();
    // Remembers the list's current document so that reopenAt can find it again after the amounts
    // change.
    if (hasRows())
        SelectedDocNo = currentKey();
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除自动单号为：") + zddh + QStringLiteral("记录吗？")))
        return;
    // The record's amount goes back to its document. Receivables then reload the records by date,
    // payables by number.
    ReversePayment(zddh, bz());
    reopenAt();
    try {
        loadPayments(kind_.receivable ? QStringLiteral("djrq") : QStringLiteral("zddh"));
    } catch (const std::exception&) {
        // the record is deleted; the list of records shows it at the next click
    }
}

// Exports the payment records with the columns of DBGridEh1.
void TSettlementListForm::spSkinButton11Click() { ExportGridEhXls(&dbhouse->qhkmxcx, DBGridEh1); }

void TSettlementListForm::spSkinButton14Click()
{
    Query& p = dbhouse->qhkmxcx;
    if (!p.active() || p.isEmpty())
        return;
    // The selected record is printed as a receipt voucher for receivables and a payment voucher
    // for payables.
    PrintVoucher(this, VoucherOfPayment(p), kind_.receivable ? kReceiptVoucher : kPaymentVoucher, true);
}

void TSettlementListForm::spSkinButton1Click()
{
    // Opens the designer for the same voucher that spSkinButton14 prints on this side.
    DesignVoucher(this, kind_.receivable ? kReceiptVoucher : kPaymentVoucher);
}
