/*
 * The 基础参数设置 dialog, with three tabs: lookup list entries stored as kind and content rows in qnr,
 * the own company's eight details, and paper and print switches. Each switch, radio and the
 * decimal choice writes to Global and calls SaveSettings whenever it changes. FormShow runs at the
 * first show of each instance and loads rows, company details and settings into the controls;
 * switches that it turns on write and save again. done closes qnr on every way out.
 */
#include "shell/cssz.h"
#include "core/company.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/lookuplists.h"
#include "shell/modalwindow.h"
#include "core/pointsratio.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TFormcssz* Formcssz = nullptr;

namespace {

// The stored yes; every switch compares a setting with it.
const QString kYes = QStringLiteral("是");

// The own company's columns with their edits' names and labels.
struct CompanyField {
    const char* edit;
    const char* column;
    const char* label;
};
// The order ties edit i to column i; the constructor, FormShow and BitBtn20Click all loop over the
// 8 entries by index.
const CompanyField kCompany[8] = {
    {"Edit24", "gsmc", "公司名称"}, {"Edit25", "gsdz", "公司地址"}, {"Edit26", "gsdh", "公司电话"},
    {"Edit27", "gscz", "公司传真"}, {"Edit28", "gslxr", "联系人"},  {"Edit29", "gskhyh", "开户银行"},
    {"Edit30", "gszh", "公司账号"}, {"Edit31", "gssh", "公司税号"},
};

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    // Without this, Enter in an edit would press the dialog's auto-default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormcssz::TFormcssz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formcssz"));
    setWindowTitle(QStringLiteral("基础参数设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    pg1 = named(new QTabWidget(this), "pg1");
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet3 = named(new QWidget, "TabSheet3");
    pg1->addTab(TabSheet1, QStringLiteral("辅助设置"));
    pg1->addTab(TabSheet2, QStringLiteral("公司信息设置"));
    pg1->addTab(TabSheet3, QStringLiteral("打印纸张选择"));
    (new QVBoxLayout(this))->addWidget(pg1);

    // Tab 1: lookup lists on the left, stock-out and print switches right.
    GroupBox5 = named(new QGroupBox(QStringLiteral("其它辅助设置(商品单位，保质期，单据状态等分店设置)"), TabSheet1), "GroupBox5");
    ComboBox1 = named(new QComboBox(GroupBox5), "ComboBox1");
    // Typed kinds filter the rows but are never added to the list; the box starts empty.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("付款方式"), QStringLiteral("送货方式"), QStringLiteral("单据状态"),
                         QStringLiteral("商品单位")});
    ComboBox1->setMaxVisibleItems(22);
    roomyDropDown(ComboBox1);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->clearEditText();
    Edit23 = named(new QLineEdit(GroupBox5), "Edit23");
    BitBtn17 = button(GroupBox5, "BitBtn17", QStringLiteral("保存"));
    BitBtn18 = button(GroupBox5, "BitBtn18", QStringLiteral("删除"));
    BitBtn19 = button(GroupBox5, "BitBtn19", QStringLiteral("刷新所有"));
    BitBtn23 = button(GroupBox5, "BitBtn23", QStringLiteral("返回"));
    DBGrid5 = named(new DbGrid(GroupBox5), "DBGrid5");
    DBGrid5->addColumn(QStringLiteral("bz"), QStringLiteral("标志"), 120);
    DBGrid5->addColumn(QStringLiteral("nr"), QStringLiteral("内容"), 160);
    // The grid shows qnr through qnr_s, read-only and selected by whole rows.
    DBGrid5->setGridReadOnly(true);
    DBGrid5->setRowSelect(true);
    DBGrid5->setDataSource(&dbhouse->qnr_s);
    auto* g5 = new QGridLayout(GroupBox5);
    g5->addWidget(new QLabel(QStringLiteral("标志"), GroupBox5), 0, 0);
    g5->addWidget(ComboBox1, 0, 1, 1, 3);
    g5->addWidget(new QLabel(QStringLiteral("内容"), GroupBox5), 1, 0);
    g5->addWidget(Edit23, 1, 1, 1, 3);
    g5->addWidget(BitBtn17, 2, 0);
    g5->addWidget(BitBtn18, 2, 1);
    g5->addWidget(BitBtn19, 2, 2);
    g5->addWidget(BitBtn23, 2, 3);
    g5->addWidget(DBGrid5, 3, 0, 1, 4);

    GroupBox8 = named(new QGroupBox(TabSheet1), "GroupBox8");
    cbjg = named(new QCheckBox(QStringLiteral("自动带出最近成交价格"), GroupBox8), "cbjg");
    cbsavedy = named(new QCheckBox(QStringLiteral("点保存按钮自动打印"), GroupBox8), "cbsavedy");
    cbkc = named(new QCheckBox(QStringLiteral("启用库存为负数不让出库"), GroupBox8), "cbkc");
    GroupBox10 = named(new QGroupBox(QStringLiteral("报表打印单价小数点位数设置"), GroupBox8), "GroupBox10");
    cbws = named(new QComboBox(GroupBox10), "cbws");
    cbws->addItems({QStringLiteral("2"), QStringLiteral("3")});
    // No decimal choice is shown until FormShow picks one.
    cbws->setCurrentIndex(-1);
    auto* g10 = new QHBoxLayout(GroupBox10);
    g10->addWidget(new QLabel(QStringLiteral("报表打印单价小数点位数"), GroupBox10));
    g10->addWidget(cbws);
    auto* g8 = new QVBoxLayout(GroupBox8);
    g8->addWidget(cbjg);
    g8->addWidget(cbsavedy);
    g8->addWidget(cbkc);
    g8->addWidget(GroupBox10);
    g8->addStretch();
    auto* t1 = new QHBoxLayout(TabSheet1);
    t1->addWidget(GroupBox5, 3);
    t1->addWidget(GroupBox8, 2);

    // Tab 2: the own company's data.
    GroupBox6 = named(new QGroupBox(QStringLiteral("打印合同要用到(乙方)"), TabSheet2), "GroupBox6");
    auto* f6 = new QFormLayout(GroupBox6);
    // Edit i takes the label of kCompany[i].
    for (int i = 0; i < 8; ++i) {
        companyEdits_[i] = named(new QLineEdit(GroupBox6), kCompany[i].edit);
        f6->addRow(QString::fromUtf8(kCompany[i].label), companyEdits_[i]);
    }
    BitBtn20 = button(GroupBox6, "BitBtn20", QStringLiteral("保存"));
    BitBtn21 = button(GroupBox6, "BitBtn21", QStringLiteral("返回"));
    auto* b6 = new QHBoxLayout;
    b6->addStretch();
    b6->addWidget(BitBtn20);
    b6->addWidget(BitBtn21);
    f6->addRow(b6);
    (new QVBoxLayout(TabSheet2))->addWidget(GroupBox6);

    // Tab 3: paper and what the prints carry.
    GroupBox7 = named(new QGroupBox(QStringLiteral("打印纸张选择"), TabSheet3), "GroupBox7");
    rrbb1 = named(new QRadioButton(QStringLiteral("A4三等份(规格：241X93)"), GroupBox7), "rrbb1");
    // Checked before any connection, so construction writes nothing; for the same reason FormShow
    // checking rrbb1 again emits no toggle and saves nothing.
    rrbb1->setChecked(true);
    rrbb2 = named(new QRadioButton(QStringLiteral("A4二等份(规格：241X140)"), GroupBox7), "rrbb2");
    rrbb3 = named(new QRadioButton(QStringLiteral("A4整张纸"), GroupBox7), "rrbb3");
    ccbb1 = named(new QCheckBox(QStringLiteral("启用打印商品编号"), GroupBox7), "ccbb1");
    ccbb2 = named(new QCheckBox(QStringLiteral("启用出库单打印单价和金额"), GroupBox7), "ccbb2");
    BitBtn22 = button(GroupBox7, "BitBtn22", QStringLiteral("返回"));
    auto* g7 = new QVBoxLayout(GroupBox7);
    for (QWidget* w : std::initializer_list<QWidget*>{rrbb1, rrbb2, rrbb3, ccbb1, ccbb2})
        g7->addWidget(w);
    g7->addStretch();
    g7->addWidget(BitBtn22, 0, Qt::AlignRight);
    (new QVBoxLayout(TabSheet3))->addWidget(GroupBox7);
    resize(760, 460);

    connect(BitBtn17, &QPushButton::clicked, this, &TFormcssz::BitBtn17Click);
    connect(BitBtn18, &QPushButton::clicked, this, &TFormcssz::BitBtn18Click);
    connect(BitBtn19, &QPushButton::clicked, this, &TFormcssz::BitBtn19Click);
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TFormcssz::ComboBox1Change);
    connect(BitBtn20, &QPushButton::clicked, this, &TFormcssz::BitBtn20Click);
    // All three 返回 buttons reject the dialog, so every way out passes through done.
    for (QPushButton* b : {BitBtn21, BitBtn22, BitBtn23})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    // A switch acts when it changes, by a click or by the opening.
    connect(cbjg, &QCheckBox::toggled, this, &TFormcssz::cbjgClick);
    connect(cbsavedy, &QCheckBox::toggled, this, &TFormcssz::cbsavedyClick);
    connect(cbkc, &QCheckBox::toggled, this, &TFormcssz::cbkcClick);
    connect(ccbb1, &QCheckBox::toggled, this, &TFormcssz::ccbb1Click);
    connect(ccbb2, &QCheckBox::toggled, this, &TFormcssz::ccbb2Click);
    // toggled fires for the radio turning off as well; only the one turning on writes.
    connect(rrbb1, &QRadioButton::toggled, this, [this](bool on) { if (on) rrbb1Click(); });
    connect(rrbb2, &QRadioButton::toggled, this, [this](bool on) { if (on) rrbb2Click(); });
    connect(rrbb3, &QRadioButton::toggled, this, [this](bool on) { if (on) rrbb3Click(); });
    // FormShow silences this box, so only a user's choice saves.
    connect(cbws, &QComboBox::currentIndexChanged, this, &TFormcssz::cbwsChange);
    TabInReadingOrder(this);
}

void TFormcssz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // shown_ stays true after a hide, so showing the same instance again does not reload.
    if (shown_)
        return;
    shown_ = true;
    try {
        FormShow();
    } catch (const std::exception& ex) {
        // An opening that fails ends the dialog after its message.
        Msg::showException(ex);
        // Queued, so the reject runs after the show has finished.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void TFormcssz::FormShow()
{
    // Each opening starts on the first tab.
    pg1->setCurrentWidget(TabSheet1);
    OpenLookupRows(dbhouse->qnr, true);

    const QHash<QString, QString> company = ReadCompanyDetails();
    for (int i = 0; i < 8; ++i)
        companyEdits_[i]->setText(company.value(QString::fromLatin1(kCompany[i].column)));

    // Turning a switch on runs its click action (the value is written again
    // and saved); off or unchanged runs nothing.
    if (Global->strdyxz == QLatin1String("3"))
        rrbb1->setChecked(true);
    else if (Global->strdyxz == QLatin1String("2"))
        rrbb2->setChecked(true);
    else if (Global->strdyxz == QLatin1String("1"))
        rrbb3->setChecked(true);
    // For example, strdyxz of 2 checks rrbb2, whose click writes 2 and 9 and saves; a value other
    // than 1, 2 or 3 leaves rrbb1 from construction.
    ccbb1->setChecked(Global->strdyspbh == kYes);
    cbjg->setChecked(Global->strdcjg == kYes);
    cbsavedy->setChecked(Global->str_savedy == kYes);
    LoadPointsRatio();
    ccbb2->setChecked(Global->s_qydj == kYes);
    cbkc->setChecked(Global->s_kc == kYes);
    const QSignalBlocker quiet(cbws);
    // findText gives -1 for a stored value other than 2 or 3, which leaves the box blank.
    cbws->setCurrentIndex(cbws->findText(Global->ss_ws));
}

void TFormcssz::done(int r)
{
    // Runs on accept, reject and close alike.
    dbhouse->qnr.close();
    QDialog::done(r);
}

void TFormcssz::BitBtn17Click()
{
    const QString kind = ComboBox1->currentText();
    // Both a kind and content are required; after saving, the content clears and only rows of that
    // kind are listed.
    if (kind.isEmpty()) {
        Msg::show(QStringLiteral("标志不能为空！"));
        return;
    }
    if (Edit23->text().isEmpty()) {
        Msg::show(QStringLiteral("内容不能为空！"));
        return;
    }
    AddLookupEntry(kind, Edit23->text());
    Edit23->clear();
    OpenLookupRows(dbhouse->qnr, kind);
}

void TFormcssz::BitBtn18Click()
{
    auto& list = dbhouse->qnr;
    // Nothing happens with no open or no current row.
    if (!list.active() || list.isEmpty())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删你选择的这条记录吗？")))
        return;
    // The current grid row is deleted by its iid, and all rows are then listed again.
    RemoveLookupEntry(list.field(QStringLiteral("iid")).asInteger());
    OpenLookupRows(dbhouse->qnr, true);
}

void TFormcssz::BitBtn19Click() { OpenLookupRows(dbhouse->qnr, true); }

void TFormcssz::ComboBox1Change()
{
    // Runs on every keystroke in the kind box; an empty kind lists rows with false instead of a
    // kind.
    const QString kind = ComboBox1->currentText();
    if (kind.isEmpty())
        OpenLookupRows(dbhouse->qnr, false);
    else
        OpenLookupRows(dbhouse->qnr, kind);
}

void TFormcssz::BitBtn20Click()
{
    // All eight fields are saved together, empty ones included.
    QHash<QString, QString> company;
    for (int i = 0; i < 8; ++i)
        company.insert(QString::fromLatin1(kCompany[i].column), companyEdits_[i]->text());
    // The table ships with its one row; without it nothing is stored.
    if (!SaveCompanyDetails(company)) {
        Msg::show(QStringLiteral("保存失败：数据库中没有公司信息记录，公司信息没有保存！"));
        return;
    }
    Msg::show(QStringLiteral("保存成功！"));
}

void TFormcssz::writeYesNo(QString TGlobal::*key, bool on, const QString& no)
{
    // The member pointer picks the setting; on stores 是, off stores the given no text, and every
    // change saves all the settings.
    Global->*key = on ? kYes : no;
    Global->SaveSettings();
}

void TFormcssz::writePaper(const QString& kind, const QString& lines)
{
    // Each radio stores its own fixed pair of values.
    Global->strdyxz = kind;
    Global->strdyhs = lines;
    Global->SaveSettings();
}

void TFormcssz::cbjgClick() { writeYesNo(&TGlobal::strdcjg, cbjg->isChecked(), QStringLiteral("否")); }
// "否 " with its blank is what this switch has always stored; readers test for "是".
void TFormcssz::cbsavedyClick() { writeYesNo(&TGlobal::str_savedy, cbsavedy->isChecked(), QStringLiteral("否 ")); }
void TFormcssz::cbkcClick() { writeYesNo(&TGlobal::s_kc, cbkc->isChecked(), QStringLiteral("否")); }
void TFormcssz::ccbb1Click() { writeYesNo(&TGlobal::strdyspbh, ccbb1->isChecked(), QStringLiteral("否")); }
void TFormcssz::ccbb2Click() { writeYesNo(&TGlobal::s_qydj, ccbb2->isChecked(), QStringLiteral("否")); }
void TFormcssz::rrbb1Click() { writePaper(QStringLiteral("3"), QStringLiteral("5")); }
void TFormcssz::rrbb2Click() { writePaper(QStringLiteral("2"), QStringLiteral("9")); }
void TFormcssz::rrbb3Click() { writePaper(QStringLiteral("1"), QStringLiteral("280")); }

void TFormcssz::cbwsChange()
{
    // An empty choice is stored as 2.
    Global->ss_ws = cbws->currentText().isEmpty() ? QStringLiteral("2") : cbws->currentText();
    Global->SaveSettings();
}

// The dialog is shown modally through the Formcssz instance.
void OpenSettingsDialog() { ShowModalWindow(Formcssz); }
