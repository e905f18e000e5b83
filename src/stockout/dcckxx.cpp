#include "stockout/dcckxx.h"
#include "core/brdateform.h"
#include "core/dbhouse.h"
#include "masterdata/dckhmlq.h"
#include "masterdata/listform.h"
#include "masterdata/pickprotocol.h"
#include "masterdata/stocklookup.h"
#include "platform/text/datetext.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormdcckxx* Formdcckxx = nullptr;

namespace {

PickerSpec documentPicker()
{
    PickerSpec s;
    s.objectName = "Formdcckxx";
    s.caption = QStringLiteral("出库信息查询");
    s.source = &dbhouse->qddhzcx_s;
    s.columns = {PickerColumn("xsdh", "出库单号", 110), PickerColumn("khbh", "客户编号", 70),
                 PickerColumn("khmc", "客户名称", 140), PickerColumn("lxr", "联系人", 60),
                 PickerColumn("lxdh", "电话", 90),      PickerColumn("sl", "数量", 60),
                 PickerColumn("je", "金额", 70),        PickerColumn("drq", "日期", 80),
                 PickerColumn("ywy", "业务员", 60),     PickerColumn("czy", "操作员", 60),
                 PickerColumn("htbh", "合同号", 70),    PickerColumn("bzsm", "订单备注说明", 110),
                 PickerColumn("xslx", "销售类型", 60)};
    s.chooseName = "BitBtn4";
    s.cancelName = "BitBtn5";
    return s;
}

void setSql(Query& q, const QString& sql)
{
    q.close();
    q.sql().clear();
    q.sql().add(sql);
}

} // namespace

TFormdcckxx::TFormdcckxx(QWidget* owner) : TPickerDialog(documentPicker(), owner)
{
    resize(900, 600);

    auto* band = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    auto* b = new QHBoxLayout(band);
    auto lookup = [&](const char* name, QLineEdit* edit) {
        auto* button = named(new QPushButton(QStringLiteral(">>>"), band), name);
        button->setFixedWidth(36);
        button->setAutoDefault(false);
        ShowWhileFocused(edit, button);
        return button;
    };
    auto field = [&](const char* name, const char* label, int width) {
        b->addWidget(new QLabel(QString::fromUtf8(label), band));
        auto* edit = named(new QLineEdit(band), name);
        edit->setFixedWidth(width);
        b->addWidget(edit);
        return edit;
    };
    Edit4 = field("Edit4", "客户编号或名称", 120);
    BitBtn6 = lookup("BitBtn6", Edit4);
    b->addWidget(BitBtn6);
    Edit2 = field("Edit2", "日期从", 90);
    BitBtn2 = lookup("BitBtn2", Edit2);
    b->addWidget(BitBtn2);
    Edit3 = field("Edit3", "到", 90);
    BitBtn3 = lookup("BitBtn3", Edit3);
    b->addWidget(BitBtn3);
    Edit6 = field("Edit6", "出库单号", 120);
    BitBtn1 = named(new QPushButton(QStringLiteral("查询"), band), "BitBtn1");
    for (QPushButton* button : {BitBtn1, chooseButton, cancelButton}) {
        button->setParent(band);
        button->setAutoDefault(false);
        b->addWidget(button);
    }
    b->addStretch(1);

    auto* headers = named(new QGroupBox(QStringLiteral("订单汇总列表"), this), "GroupBox2");
    auto* hv = new QVBoxLayout(headers);
    dbgrid3->setParent(headers);
    dbgrid3->setWheelAsKeys(false);
    hv->addWidget(dbgrid3, 1);
    StatusBar1 = named(new QStatusBar(headers), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const char* texts[4] = {"总数量", "", "总订单金额", ""};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(QString::fromUtf8(texts[i]), StatusBar1);
        panels_[i]->setFixedWidth(120);
        if (i % 2 == 0) {
            panels_[i]->setAlignment(Qt::AlignCenter);
            panels_[i]->setFrameShape(QFrame::Panel);
            panels_[i]->setFrameShadow(QFrame::Raised);
        }
        StatusBar1->addWidget(panels_[i]);
    }
    hv->addWidget(StatusBar1);

    auto* lines = named(new QGroupBox(QStringLiteral("订单明细列表"), this), "GroupBox3");
    auto* lv = new QVBoxLayout(lines);
    cb1 = named(new QCheckBox(QStringLiteral("全选"), lines), "cb1");
    lv->addWidget(cb1);
    DBGrid2 = named(new DbGrid(lines), "DBGrid2");
    DBGrid2->setDataSource(&dbhouse->qddmxcx_s);
    GridColumn& tick = DBGrid2->addColumn(QStringLiteral("sfxz"), QStringLiteral("选择"), 40);
    tick.checkbox = true;
    tick.titleSort = false;
    for (const GridColumn& c : {PickerColumn("xsdh", "出库单号", 110), PickerColumn("spbh", "商品编号", 80),
                                PickerColumn("spmc", "商品名称", 150), PickerColumn("xhgg", "型号规格", 90),
                                PickerColumn("dw", "单位", 50), PickerColumn("sl", "数量", 60),
                                PickerColumn("dj", "单价", 60), PickerColumn("je", "金额", 70),
                                PickerColumn("czy", "操作员", 60), PickerColumn("bzsm", "备注", 110)}) {
        GridColumn& added = DBGrid2->addColumn(c.fieldName, c.title, c.width);
        added = c;
        added.readOnly = true;  // only the ticks change
    }
    DBGrid2->columnsChanged();
    DBGrid2->setRowSelect(true);
    DBGrid2->setShowSerialNo(true);
    lv->addWidget(DBGrid2, 1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(band);
    v->addWidget(headers, 3);
    v->addWidget(lines, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormdcckxx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormdcckxx::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormdcckxx::BitBtn3Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormdcckxx::BitBtn6Click);
    connect(dbgrid3, &DbGrid::cellClick, this, &TFormdcckxx::dbgrid3CellClick);
    connect(cb1, &QCheckBox::clicked, this, &TFormdcckxx::cb1Click);
    // The lines follow the header however it is reached (click, keys, sort).
    connect(&dbhouse->qddhzcx, &Query::currentChanged, this, &TFormdcckxx::onHeaderMoved);
}

QString TFormdcckxx::panelText(int panel) const { return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString(); }

void TFormdcckxx::FormShow()
{
    const QDate today = QDate::currentDate();
    Edit2->setText(DateText::date(today.addDays(-15)));
    Edit3->setText(DateText::date(today));
    BitBtn1Click();
}

void TFormdcckxx::BitBtn1Click()
{
    Query& h = dbhouse->qddhzcx;
    Query& sums = dbhouse->qsum;
    struct Loading {
        bool& flag;
        Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading{loading_};
    setSql(h, QStringLiteral("select * from dd_ckhzb where  (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh )"));
    setSql(sums, QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_ckhzb where (khbh like :khbh or khmc "
                                "like :khmc or pyzjh like :pyzjh ) "));
    const QString party = Edit4->text();
    auto bind = [&](const QString& param, const QVariant& value) {
        h.param(param) = value;
        sums.param(param) = value;
    };
    auto add = [&](const QString& fragment, const QString& param, const QVariant& value) {
        h.sql().add(fragment);
        sums.sql().add(fragment);
        bind(param, value);
    };
    bind(QStringLiteral("khbh"), FilterValue(party, FilterMatch::StartsWith));
    bind(QStringLiteral("khmc"), FilterValue(party, FilterMatch::Contains));
    bind(QStringLiteral("pyzjh"), FilterValue(party, FilterMatch::StartsWith));
    if (!Edit2->text().isEmpty())
        add(QStringLiteral(" and drq>= :rq0 "), QStringLiteral("rq0"), FilterValue(Edit2->text(), FilterMatch::Date));
    if (!Edit3->text().isEmpty())
        add(QStringLiteral(" and drq<= :rq1 "), QStringLiteral("rq1"), FilterValue(Edit3->text(), FilterMatch::Date));
    if (!Edit6->text().isEmpty())
        add(QStringLiteral(" and xsdh like :xsdh "), QStringLiteral("xsdh"), FilterValue(Edit6->text(), FilterMatch::Contains));
    h.sql().add(QStringLiteral(" order by xsdh "));
    sums.open();
    panels_[1]->setText(formatFloatGeneral(sums.field(QStringLiteral("expr1001")).asFloat()));
    panels_[3]->setText(formatFloatGeneral(sums.field(QStringLiteral("expr1002")).asFloat()));
    sums.close();
    h.open();
    loadLines();
}

void TFormdcckxx::loadLines()
{
    Query& h = dbhouse->qddhzcx;
    const QString xsdh = h.active() && !h.isEmpty() ? h.field(QStringLiteral("xsdh")).asString() : QString();
    // Every line of the header shown starts ticked, stored at once.
    Query& up = dbhouse->qup;
    setSql(up, QStringLiteral("update dd_ckmxb set sfxz= :sfxz where xsdh= :xsdh "));
    up.param(QStringLiteral("sfxz")) = true;
    up.param(QStringLiteral("xsdh")) = xsdh;
    up.execSQL();
    Query& lines = dbhouse->qddmxcx;
    setSql(lines, QStringLiteral("select * from dd_ckmxb where xsdh= :xsdh order by iid "));
    lines.param(QStringLiteral("xsdh")) = xsdh;
    lines.open();
    linesOf_ = xsdh;
    cb1->setChecked(true);
}

void TFormdcckxx::onHeaderMoved()
{
    Query& h = dbhouse->qddhzcx;
    if (loading_ || !h.active() || h.isEmpty() || h.state() != Query::Browse)
        return;
    if (h.field(QStringLiteral("xsdh")).asString() != linesOf_)
        loadLines();
}

void TFormdcckxx::dbgrid3CellClick()
{
    Query& h = dbhouse->qddhzcx;
    if (!h.active() || h.isEmpty())
        return;
    loadLines();
}

void TFormdcckxx::cb1Click()
{
    Query& lines = dbhouse->qddmxcx;
    if (!lines.active() || lines.isEmpty())
        return;
    const bool on = cb1->isChecked();
    lines.disableControls();
    for (lines.first(); !lines.eof(); lines.next()) {
        lines.edit();
        lines.field(QStringLiteral("sfxz")) = on;
        lines.post();
    }
    lines.first();
    lines.enableControls();
}

void TFormdcckxx::BitBtn6Click()
{
    Query& q = dbhouse->qkhcx;
    setSql(q, QStringLiteral("select * from dd_khmcb where khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh order by khmc "));
    const QVariant pattern = FilterValue(Edit4->text(), FilterMatch::StartsWith);
    for (const char* p : {"khbh", "khmc", "pyzjh"})
        q.param(QLatin1String(p)) = pattern;
    q.open();
    const PickOutcome outcome = PickFromQuery(this, Formdckhmlq, q, {}, [this](Query& row) {
        Edit4->setText(row.field(QStringLiteral("khbh")).asString());
        Edit2->setFocus();
    });
    if (outcome == PickOutcome::NoRow)
        Edit4->setFocus();
    BitBtn6->hide();
}

void TFormdcckxx::BitBtn2Click()
{
    if (PickDate(this, Edit2))
        Edit3->setFocus();
    BitBtn2->hide();
}

void TFormdcckxx::BitBtn3Click()
{
    if (PickDate(this, Edit3))
        Edit6->setFocus();
    BitBtn3->hide();
}
