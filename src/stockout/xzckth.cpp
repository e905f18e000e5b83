#include "stockout/xzckth.h"
#include "core/amounts.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "masterdata/dckcxx.h"
#include "masterdata/dckhmlq.h"
#include "masterdata/dcspmlq.h"
#include "masterdata/heldmodal.h"
#include "masterdata/pickprotocol.h"
#include "platform/db/dberror.h"
#include "platform/text/datetext.h"
#include "platform/ui/msg.h"
#include "stockout/dcckxx.h"
#include "stockout/returnsave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFormxzckth* Formxzckth = nullptr;

namespace {

GridColumn column(const char* field, const char* title, int width, bool readOnly)
{
    GridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

EntryWindowSpec returnSpec()
{
    EntryWindowSpec s;
    s.objectName = "Formxzckth";
    s.caption = QStringLiteral("出库退货管理");
    s.numberLabel = QStringLiteral("退货单号");
    s.sourceLabel = QStringLiteral("出库单号");
    s.sourceVisible = true;
    s.codeLabel = QStringLiteral("客户编号");
    s.nameLabel = QStringLiteral("客户名称");
    s.codeMissing = QStringLiteral("客户编号不能为空！");
    s.nameMissing = QStringLiteral("客户名称不能为空！");
    s.lineGroupTitle = QStringLiteral("输入一行出库退货单");
    s.newDocumentCaption = QStringLiteral("重填出库单");
    s.saveCaption = QStringLiteral("保存整张单退货单");
    s.designCaption = QStringLiteral("出库单报表设计");
    s.hint2 = QStringLiteral("按钮整张订单录入完后点“保存整张单据”按钮！");
    s.quantityLabel = QStringLiteral("退货数量");
    s.typedLinesSinglePiece = false;  // the stock search may choose whole boxes
    s.panelWidth = 140;
    s.scratchTable = QStringLiteral("dd_ckmxblsth");
    s.lines = &dbhouse->qckbd;
    s.linesSource = &dbhouse->qckbd_s;
    s.columns = {column("spbh", "商品编号", 90, true), column("spmc", "商品名称", 160, true),
                 column("xhgg", "型号规格", 100, true), column("dw", "单位", 50, true),
                 column("sl", "退货数量", 70, false),   column("dj", "单价", 70, false),
                 column("je", "金额", 80, false),       column("bzsm", "备注", 150, false)};
    s.totalsSql = QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_ckmxblsth ");
    s.prefix = QStringLiteral("CT");
    s.headerTable = QStringLiteral("dd_ckhzbth");
    s.storedLinesTable = QStringLiteral("dd_ckmxbth");
    s.numberColumn = QStringLiteral("xsdh");
    s.sourceColumn = QStringLiteral("ddbh");
    s.copyColumns = QStringLiteral("ddbh,xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,"
                                   "czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,skfs,yxrq,ph,pzwh,ckmc")
                        .split(QLatin1Char(','));
    s.compareColumns = QStringLiteral("spbh,spmc,xhgg,dw,sl,dj,je,bzsm,sfzx,scrq,yxrq,ph,pzwh").split(QLatin1Char(','));
    return s;
}

QVariant dateOrNull(Query& q, const char* column)
{
    const Field f = q.field(QLatin1String(column));
    const QDate d = f.isNull() ? QDate() : f.asDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

QString dateText(Query& q, const char* column)
{
    const QVariant d = dateOrNull(q, column);
    return d.isValid() ? DateText::date(d.toDate()) : QString();
}

} // namespace

TFormxzckth::TFormxzckth(QWidget* owner) : TEntryWindow(returnSpec(), owner)
{
    // The source document's button beside its number.
    BitBtn14 = new QPushButton(QStringLiteral("直接选择出库单"), Edit9->parentWidget());
    BitBtn14->setObjectName(QStringLiteral("BitBtn14"));
    BitBtn14->setAutoDefault(false);
    if (auto* header = qobject_cast<QGridLayout*>(Edit9->parentWidget()->layout()))
        header->addWidget(BitBtn14, 0, 9);
    connect(BitBtn14, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn14Click(); }); });
    // Payment method and manufacturer are kept but not shown.
    ComboBox5->hide();
    Label5->hide();
    Label15->setText(QStringLiteral("生产厂家"));
    Label15->hide();
    Edit15->hide();
    enterClicks(Edit14, BitBtn1);
}

QString TFormxzckth::newDocumentNo() { return NewStockOutReturnNo(); }

// ---- customer

void TFormxzckth::BitBtn10Click()
{
    Query& q = dbhouse->qkhcx;
    const QString t = Edit21->text() + QLatin1Char('%');
    Entry::open(q, QStringLiteral("select * from dd_khmcb where khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh order by khmc "),
                {{QStringLiteral("khbh"), t}, {QStringLiteral("khmc"), t}, {QStringLiteral("pyzjh"), t}});
    const PickOutcome outcome = PickFromQuery(this, Formdckhmlq, q, {}, [this](Query& row) {
        Edit21->setText(row.field(QStringLiteral("khbh")).asString());
        Edit3->setText(row.field(QStringLiteral("khmc")).asString());
        Edit4->setText(row.field(QStringLiteral("lxr")).asString());
        Edit16->setText(row.field(QStringLiteral("lxdh")).asString());
        Edit5->setText(row.field(QStringLiteral("khdz")).asString());
    });
    if (outcome == PickOutcome::NoRow)
        Edit3->setFocus();  // a customer not in the table is typed by hand
    else if (outcome == PickOutcome::Picked)
        Edit19->setFocus();
    BitBtn10->hide();
}

// ---- stock search

void TFormxzckth::BitBtn11Click()
{
    ClearGoodsTicks();
    Query& q = dbhouse->qdckc;
    const QString t = Edit6->text() + QLatin1Char('%');
    Entry::open(q,
                StockPickerSelect()
                    + QStringLiteral(" and (dd_spmcb.spbh like :spbh or dd_spmcb.spmc like :spmc or dd_spmcb.xhgg like :xhgg "
                                     "or dd_kcb.ph like :ph   ) ")
                    + StockPickerOrder(),
                {{QStringLiteral("spbh"), t}, {QStringLiteral("spmc"), t}, {QStringLiteral("xhgg"), t}, {QStringLiteral("ph"), t}});
    PickOptions options;
    options.takeSingleRow = false;  // a single stock row still opens the picker
    TFormdckcxx* picker = nullptr;
    options.prepare = [&picker](QDialog& d) { picker = static_cast<TFormdckcxx*>(&d); };
    const PickOutcome outcome = PickFromQuery(this, Formdckcxx, q, options, [&](Query& row) {
        const bool wholeBox = picker && !picker->rb1->isChecked();
        const QString spbh = row.field(QStringLiteral("spbh")).asString();
        Query& goods = dbhouse->qspcx;
        Entry::open(goods, QStringLiteral("select * from dd_spmcb where spbh= :spbh  order by spbh,spmc "), {{QStringLiteral("spbh"), spbh}});
        auto price = [&goods](const char* c) { return goods.isEmpty() ? 0.0 : goods.field(QLatin1String(c)).asFloat(); };
        Edit6->setText(spbh);
        Edit7->setText(row.field(QStringLiteral("spmc")).asString());
        Edit8->setText(row.field(QStringLiteral("xhgg")).asString());
        double dj = 0;
        if (Global->strdcjg != QStringLiteral("否"))
            dj = LastSalePrice(Edit21->text(), spbh, wholeBox);
        if (dj == 0)
            dj = wholeBox && Global->strdcjg != QStringLiteral("否") ? price("zxdj") : price("xsdj");
        Edit13->setText(formatFloatGeneral(dj));
        goods.close();
        ComboBox3->setCurrentText(row.field(QStringLiteral("dw")).asString());
        Edit11->setText(dateText(row, "scrq"));
        eyxrq->setText(dateText(row, "yxrq"));
        eph->setText(row.field(QStringLiteral("ph")).asString());
        esfzx->setText(wholeBox ? QStringLiteral("是") : QStringLiteral("否"));
        Edit15->setText(row.field(QStringLiteral("cd")).asString());
        epzwh->setText(row.field(QStringLiteral("pzwh")).asString());
        Edit12->setText(QStringLiteral("1"));
        Edit12->setFocus();
    });
    if (outcome == PickOutcome::NoRow)
        Edit7->setFocus();
    refreshLines();
    BitBtn11->hide();
}

// ---- the source document

void TFormxzckth::BitBtn14Click()
{
    TFormdcckxx picker(this);
    const int result = ExecHeld(Formdcckxx, picker);
    // The ticks were only the choice of the moment.
    struct ClearTicks {
        TFormdcckxx& p;
        ~ClearTicks()
        {
            try {
                p.clearTicks();
            } catch (const std::exception&) {
            }
        }
    } clear{picker};
    // Header and lines of the document whose lines were shown; 选择 after a
    // search without result leaves the return as it was.
    const QString source = picker.loadedNumber();
    if (result != 6 || source.isEmpty())
        return;
    // One return per stock-out document: another return of it is changed
    // through the return list; the return open here may take it again.
    Query& count = dbhouse->qcx;
    Entry::open(count, QStringLiteral("select count(*) as expr1001 from dd_ckhzbth where ddbh= :ddbh and xsdh<> :xsdh "),
                {{QStringLiteral("ddbh"), source}, {QStringLiteral("xsdh"), openedNumber()}});
    const bool taken = count.field(QStringLiteral("expr1001")).asInteger() > 0;
    count.close();
    if (taken) {
        Msg::show(QStringLiteral("此出库单存在退货单，请直接在以前退货单里修改！"));
        return;
    }
    {
        // The ticked lines, each returned whole at first, replace the lines.
        Transaction unit(dbhouse->adobd);
        Entry::exec(dbhouse->qupbd, QStringLiteral("delete from dd_ckmxblsth "));
        Entry::exec(dbhouse->qinsbd,
                    QStringLiteral("insert into dd_ckmxblsth(ddbh,xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je "
                                   " ,czy,drq,bzsm,jhdj,htbh,sfzx,scrq,qx,qxdw,skfs,xslx,yxrq,ph,pzwh,ckmc)"
                                   " select xsdh, :xsdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je"
                                   ",czy,drq,bzsm,jhdj,htbh,sfzx,scrq,qx,qxdw,skfs,xslx,yxrq,ph,pzwh,ckmc "
                                   " from dd_ckmxb where xsdh= :src and sfxz<>0 order by iid "),
                    {{QStringLiteral("xsdh"), Edit2->text()}, {QStringLiteral("src"), source}});
        unit.commit();
    }
    QVariantMap h;
    Query& q = dbhouse->qcx;
    Entry::open(q, QStringLiteral("select * from dd_ckhzb where xsdh= :xsdh "), {{QStringLiteral("xsdh"), source}});
    for (const char* c : {"xsdh", "khbh", "khmc", "lxr", "lxdh", "khdz", "htbh", "bzsm", "ywy", "skfs", "ckmc"})
        h.insert(QLatin1String(c), q.isEmpty() ? QString() : q.field(QLatin1String(c)).asString());
    q.close();
    ini2->click();
    Edit1->setText(DateText::today());
    Edit9->setText(h.value("xsdh").toString());
    Edit21->setText(h.value("khbh").toString());
    Edit3->setText(h.value("khmc").toString());
    Edit4->setText(h.value("lxr").toString());
    Edit16->setText(h.value("lxdh").toString());
    Edit5->setText(h.value("khdz").toString());
    Edit19->setText(h.value("htbh").toString());
    Edit20->setText(h.value("bzsm").toString());
    ComboBox4->setCurrentText(h.value("ywy").toString());
    ComboBox5->setCurrentText(h.value("skfs").toString());
    selectWarehouse(h.value("ckmc").toString());
    refreshLines();
}

// ---- lines

void TFormxzckth::insertTypedLine(const TypedLine& line)
{
    const bool wholeBox = esfzx->text() == QStringLiteral("是");
    Query& goods = dbhouse->qy;
    Entry::open(goods, QStringLiteral("select * from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), Edit6->text()}});
    const double jhdj = goods.isEmpty() ? 0.0 : goods.field(wholeBox ? QStringLiteral("zxjhdj") : QStringLiteral("jhdj")).asFloat();
    goods.close();
    Entry::exec(dbhouse->qinsbd,
                QStringLiteral("insert into dd_ckmxblsth(ddbh,xsdh,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,czy,drq,bzsm,jhdj,sfzx,scrq,qx,qxdw)"
                               " values(:ddbh,:xsdh,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:czy,:drq,:bzsm,:jhdj,:sfzx,:scrq,:qx,:qxdw )"),
                {{QStringLiteral("ddbh"), QString()},
                 {QStringLiteral("xsdh"), Edit2->text()},
                 {QStringLiteral("spbh"), Edit6->text()},
                 {QStringLiteral("spmc"), Edit7->text()},
                 {QStringLiteral("xhgg"), Edit8->text()},
                 {QStringLiteral("sppyzjh"), PinyinInitials(Edit7->text())},
                 {QStringLiteral("dw"), ComboBox3->currentText()},
                 {QStringLiteral("sl"), line.sl},
                 {QStringLiteral("dj"), line.dj},
                 {QStringLiteral("je"), line.je},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("drq"), line.drq},
                 {QStringLiteral("bzsm"), QString()},
                 {QStringLiteral("jhdj"), jhdj},
                 {QStringLiteral("sfzx"), wholeBox},
                 {QStringLiteral("scrq"), Entry::dateValue(line.scrq)},
                 {QStringLiteral("qx"), 1},
                 {QStringLiteral("qxdw"), QStringLiteral("天")}});
}

void TFormxzckth::insertImportedLine(const Entry::ImportedLine& line, const QDate& drq)
{
    Query& goods = dbhouse->qy;
    Entry::open(goods, QStringLiteral("select * from dd_spmcb where spbh= :spbh "), {{QStringLiteral("spbh"), line.spbh}});
    const double jhdj = goods.isEmpty() ? 0.0 : goods.field(line.sfzx ? QStringLiteral("zxjhdj") : QStringLiteral("jhdj")).asFloat();
    goods.close();
    Entry::exec(dbhouse->qinsbd,
                QStringLiteral("insert into dd_ckmxblsth(ddbh,xsdh,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,czy,drq,bzsm,jhdj,sfzx,scrq,qx,qxdw)"
                               " values(:ddbh,:xsdh,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:czy,:drq,:bzsm,:jhdj,:sfzx,:scrq,:qx,:qxdw)"),
                {{QStringLiteral("ddbh"), QString()},
                 {QStringLiteral("xsdh"), Edit2->text()},
                 {QStringLiteral("spbh"), line.spbh},
                 {QStringLiteral("spmc"), line.spmc},
                 {QStringLiteral("xhgg"), line.xhgg},
                 {QStringLiteral("sppyzjh"), PinyinInitials(line.spmc)},
                 {QStringLiteral("dw"), line.dw},
                 {QStringLiteral("sl"), line.sl},
                 {QStringLiteral("dj"), line.dj},
                 {QStringLiteral("je"), line.je},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("drq"), drq},
                 {QStringLiteral("bzsm"), QString()},
                 {QStringLiteral("jhdj"), jhdj},
                 {QStringLiteral("sfzx"), line.sfzx},
                 {QStringLiteral("scrq"), Entry::dateValue(line.scrq)},
                 {QStringLiteral("qx"), line.qx},
                 {QStringLiteral("qxdw"), line.qxdw}});
}

LineEditCall TFormxzckth::lineEditCall()
{
    LineEditCall call = TEntryWindow::lineEditCall();
    call.extraColumns = [](const LineEditValues&) {
        return QVariantMap{{QStringLiteral("qx"), 1}, {QStringLiteral("qxdw"), QStringLiteral("天")}};
    };
    return call;
}

// ---- stored returns

// ---- save

bool TFormxzckth::validateHeader()
{
    const std::pair<QString, QString> required[] = {{Edit1->text(), QStringLiteral("日期不能为空！")},
                                                    {Edit21->text(), QStringLiteral("客户编号不能为空！")},
                                                    {Edit3->text(), QStringLiteral("客户名称不能为空！")},
                                                    {ComboBox1->currentText(), QStringLiteral("仓库名称不能为空！")}};
    for (const auto& [value, message] : required) {
        if (value.isEmpty()) {
            Msg::show(message);
            return false;
        }
    }
    // Known before anything is written: a stored return is never taken
    // back for a date that then does not convert.
    try {
        Entry::date(Edit1->text(), QStringLiteral("日期"));
    } catch (const DbError& e) {
        Msg::warning(e.message());
        return false;
    }
    return true;
}

TEntryWindow::SaveOutcome TFormxzckth::saveDocument()
{
    StockOutReturnHeader h;
    h.drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
    h.xsdh = Edit2->text();
    h.ddbh = Edit9->text();
    h.khbh = Edit21->text();
    h.khmc = Edit3->text();
    h.khdz = Edit5->text();
    h.lxr = Edit4->text();
    h.lxdh = Edit16->text();
    h.ywy = ComboBox4->currentText();
    h.htbh = Edit19->text();
    h.bzsm = Edit20->text();
    h.ckmc = ComboBox1->currentText();
    h.skfs = ComboBox5->currentText();
    PrintKind = 9;
    PrintDocNo = h.xsdh;
    const StockOutReturnSaved saved = SaveStockOutReturn(h, openedNo_);
    PrintDocNo = saved.xsdh;
    setPanelText(1, formatFloatGeneral(saved.qty));
    setPanelText(3, formatFloatGeneral(saved.amount));
    return {saved.xsdh, saved.renumbered};
}

// ---- printing

bool TFormxzckth::validatePrint()
{
    const std::pair<QLineEdit*, QString> required[] = {{Edit1, QStringLiteral("日期不能为空！")},
                                                       {Edit2, QStringLiteral("订单号不能为空！")},
                                                       {Edit21, QStringLiteral("客户编号不能为空！")},
                                                       {Edit3, QStringLiteral("客户名称不能为空！")}};
    for (const auto& [edit, message] : required) {
        if (edit->text().isEmpty()) {
            Msg::show(message);
            return false;
        }
    }
    return true;
}

DocumentPrint TFormxzckth::documentPrint()
{
    // Read before the scratch lines are touched.
    const QDate drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
    LinesPerGroup(Global->strdyhs);

    Entry::exec(dbhouse->qsjbd, QStringLiteral("update dd_ckmxblsth set je=ifnull(sl,0)*ifnull(dj,0) "));
    Entry::exec(dbhouse->qupbd,
                QStringLiteral("update dd_ckmxblsth set khbh= :khbh,khmc= :khmc,khdz= :khdz,khpyzjh= :khpyzjh,lxr= :lxr,lxdh= :lxdh,ywy= :ywy "
                               ",htbh= :htbh ,drq= :drq,xsdh= :xsdh,ddbh= :ddbh "),
                {{QStringLiteral("khbh"), Edit21->text()},
                 {QStringLiteral("khmc"), Edit3->text()},
                 {QStringLiteral("khdz"), Edit5->text()},
                 {QStringLiteral("khpyzjh"), PinyinInitials(Edit3->text())},
                 {QStringLiteral("lxr"), Edit4->text()},
                 {QStringLiteral("lxdh"), Edit16->text()},
                 {QStringLiteral("ywy"), ComboBox4->currentText()},
                 {QStringLiteral("htbh"), Edit19->text()},
                 {QStringLiteral("drq"), drq},
                 {QStringLiteral("xsdh"), Edit2->text()},
                 {QStringLiteral("ddbh"), Edit9->text()}});

    DocumentPrint p;
    p.kind = 9;
    p.docNo = Edit2->text();
    p.scratchTable = spec().scratchTable;
    p.groupKeyColumn = QStringLiteral("xsdh");
    p.lineDocNoColumn = QStringLiteral("xsdh");
    p.lineGrid = spec().lines;
    p.header.ddbh = Edit2->text();
    p.header.khbh = Edit21->text();
    p.header.khmc = Edit3->text();
    p.header.khdz = Edit5->text();
    p.header.lxr = Edit4->text();
    p.header.lxdh = Edit16->text();
    p.header.ywy = ComboBox4->currentText();
    p.header.drq = drq.startOfDay();
    p.header.bzsm = Edit20->text();
    p.header.htbh = Edit19->text();
    p.header.companyFromSettings = true;
    p.templateName = templateName();
    return p;
}

QString TFormxzckth::templateName() { return ChooseTemplate(PrintFamily::StockOutReturn); }
