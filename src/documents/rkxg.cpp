#include "documents/rkxg.h"
#include "core/dbhouse.h"
#include "shell/dialogkit.h"
#include "masterdata/heldmodal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"
#include "documents/entrycore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFormrkxg* Formrkxg = nullptr;

TFormrkxg::TFormrkxg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formrkxg"));
    setWindowTitle(QStringLiteral("修改信息"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(899, 281);

    GroupBox1 = named(new QGroupBox(QStringLiteral("输入一行记录"), this), "GroupBox1");
    auto readOnly = [this](const char* name) {
        auto* e = named(new QLineEdit(GroupBox1), name);
        e->setReadOnly(true);
        e->setFrame(false);
        return e;
    };
    Edit6 = readOnly("Edit6");
    Edit7 = readOnly("Edit7");
    Edit8 = readOnly("Edit8");
    ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setMinimumWidth(100);
    Edit12 = named(new QLineEdit(GroupBox1), "Edit12");
    Edit13 = named(new QLineEdit(GroupBox1), "Edit13");
    Edit14 = named(new QLineEdit(GroupBox1), "Edit14");
    // The fields that carry the rest of the line through unchanged.
    Edit15 = named(new QLineEdit(GroupBox1), "Edit15");
    Edit15->setMaxLength(235);
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    eyxrq = named(new QLineEdit(GroupBox1), "eyxrq");
    eph = named(new QLineEdit(GroupBox1), "eph");
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    BitBtn14 = named(new QPushButton(QStringLiteral(">>>"), GroupBox1), "BitBtn14");
    BitBtn3 = named(new QPushButton(QStringLiteral(">>>"), GroupBox1), "BitBtn3");
    for (QWidget* w : std::initializer_list<QWidget*>{Edit15, Edit2, eyxrq, eph, Edit1, BitBtn14, BitBtn3})
        w->hide();

    auto* g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(14);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), GroupBox1); };
    g->addWidget(label("商品编号"), 0, 0);
    g->addWidget(Edit6, 0, 1);
    g->addWidget(label("商品名称"), 0, 2);
    g->addWidget(Edit7, 0, 3);
    g->addWidget(label("型号规格"), 0, 4);
    g->addWidget(Edit8, 0, 5);
    g->addWidget(label("单位"), 0, 6);
    g->addWidget(ComboBox1, 0, 7);
    g->addWidget(label("数量"), 1, 0);
    g->addWidget(Edit12, 1, 1);
    g->addWidget(label("单价"), 1, 2);
    g->addWidget(Edit13, 1, 3);
    g->addWidget(label("金额"), 1, 4);
    g->addWidget(Edit14, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    g->setColumnStretch(7, 1);

    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    comje = named(new QPushButton(QStringLiteral("comje"), this), "comje");
    comje->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(40);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->addWidget(GroupBox1);
    v->addStretch();
    v->addLayout(buttons);
    v->addStretch();
    NoDefaultButtons(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormrkxg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(7); });
    connect(comje, &QPushButton::clicked, this, &TFormrkxg::comjeClick);
    connect(Edit12, &QLineEdit::textChanged, comje, &QPushButton::click);
    connect(Edit13, &QLineEdit::textChanged, comje, &QPushButton::click);
    TabInReadingOrder(this);
}

void TFormrkxg::loadLine(Query& line)
{
    Query& units = dbhouse->qcx;
    Entry::open(units, QStringLiteral("select * from dd_fzb where bz= :bz order by nr "),
                {{QStringLiteral("bz"), QStringLiteral("商品单位")}});
    ComboBox1->clear();
    for (units.first(); !units.eof(); units.next())
        ComboBox1->addItem(units.field(QStringLiteral("nr")).asString());
    units.close();

    auto text = [&line](const char* c) {
        const QString f = QLatin1String(c);
        return line.hasField(f) ? line.field(f).asString() : QString();
    };
    // The stored amount stays as it is, not the product of the two fields.
    const QSignalBlocker b1(Edit12), b2(Edit13);
    Edit6->setText(text("spbh"));
    Edit7->setText(text("spmc"));
    Edit8->setText(text("xhgg"));
    ComboBox1->setCurrentText(text("dw"));
    Edit12->setText(text("sl"));
    Edit13->setText(text("dj"));
    Edit14->setText(text("je"));
    Edit15->setText(text("bzsm"));
    Edit2->setText(text("scrq"));
    eyxrq->setText(text("yxrq"));
    eph->setText(text("ph"));
}

LineEditValues TFormrkxg::values() const
{
    LineEditValues v;
    v.sl = Entry::number(Edit12->text(), QStringLiteral("数量"));
    v.dj = Entry::number(Edit13->text(), QStringLiteral("单价"));
    v.je = Entry::number(Edit14->text(), QStringLiteral("金额"));
    v.dw = ComboBox1->currentText();
    v.bzsm = Edit15->text();
    v.scrq = Entry::date(Edit2->text(), QStringLiteral("生产日期"), true);
    v.yxrq = Entry::date(eyxrq->text(), QStringLiteral("有效日期"), true);
    v.ph = eph->text();
    return v;
}

void TFormrkxg::comjeClick()
{
    // An emptied field becomes 0 at once; text that is no number leaves the
    // amount as it was.
    if (Edit12->text().isEmpty())
        Edit12->setText(QStringLiteral("0"));
    if (Edit13->text().isEmpty())
        Edit13->setText(QStringLiteral("0"));
    if (const auto je = Entry::amountWhileTyping(Edit12->text(), Edit13->text()))
        Edit14->setText(formatFloatGeneral(*je));
}

void TFormrkxg::BitBtn1Click()
{
    // A quantity, price, amount or date that is no number or date is said
    // here, with the dialog still open and nothing lost.
    try {
        values();
    } catch (const DbError& e) {
        Msg::warning(e.message());
        return;
    }
    done(6);
}

bool EditScratchLine(QWidget* owner, Query& lines, const LineEditCall& call)
{
    if (!lines.active() || lines.isEmpty())
        return false;
    const qint64 iid = lines.field(QStringLiteral("iid")).asInteger();
    TFormrkxg dialog(owner);
    dialog.loadLine(lines);
    if (ExecHeld(Formrkxg, dialog) != 6)
        return false;
    const LineEditValues v = dialog.values();
    if (call.accept && !call.accept(v))
        return false;
    QVariantMap params{{QStringLiteral("sl"), v.sl},
                       {QStringLiteral("dj"), v.dj},
                       {QStringLiteral("je"), v.je},
                       {QStringLiteral("bzsm"), v.bzsm},
                       {QStringLiteral("scrq"), Entry::dateValue(v.scrq)},
                       {QStringLiteral("dw"), v.dw},
                       {QStringLiteral("yxrq"), Entry::dateValue(v.yxrq)},
                       {QStringLiteral("ph"), v.ph}};
    QString set = QStringLiteral("sl= :sl,dj= :dj ,je= :je,bzsm= :bzsm ,scrq= :scrq,dw= :dw,yxrq= :yxrq,ph= :ph");
    if (call.extraColumns) {
        const QVariantMap extra = call.extraColumns(v);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
            set += QStringLiteral(",%1= :%1").arg(it.key());
            params.insert(it.key(), it.value());
        }
    }
    params.insert(QStringLiteral("iid"), iid);
    Entry::exec(dbhouse->qupbd, QStringLiteral("update %1 set %2  where iid= :iid ").arg(call.scratchTable, set), params);
    return true;
}
