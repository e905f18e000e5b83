#include "documents/entrywindow.h"
#include "windowkit/datekeys.h"
#include "windowkit/numkeyfilter.h"
#include "windowkit/brdateform.h"
#include "windowkit/choicelock.h"
#include "core/booklimit.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "core/wholebox.h"
#include "windowkit/dialogkit.h"
#include "core/docnumbers.h"
#include "core/figures.h"
#include "core/global.h"
#include "windowkit/gridexport.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "core/linemath.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "platform/report/report.h"
#include "platform/text/datetext.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/errorreport.h"
#include "platform/xls/importrows.h"
#include "platform/xls/xlsreader.h"
#include "documentcore/documentkind.h"
#include "documentcore/handovers.h"
#include "documents/querycolumns.h"
#include "documents/sourcepicker.h"
#include "masterdata/masterdata.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Auto-default is switched off so that a focused button does not become the dialog's default and
// take an Enter meant for a field; Enter is handled by the window's own Enter chain instead.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// The narrow ">>>" lookup button placed beside a code field; followFocus shows it only while its
// field has the focus.
QPushButton* lookupButton(const char* name, QWidget* parent)
{
    auto* b = button(QStringLiteral(">>>"), name, parent);
    b->setFixedWidth(36);
    return b;
}

QLabel* redHint(const QString& text, QWidget* parent)
{
    auto* l = label(text, parent);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

} // namespace

// Builds one grid column description from a UTF-8 title; buildLayout later copies each description
// whole, readOnly flag included, into DBGrid1.
GridColumn EntryColumn(const char* field, const char* title, int width, bool readOnly)
{
    GridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

// The constructor builds all widgets before connecting any handler, because connectHandlers
// connects to widgets that buildLayout creates; the report object used for preview, print and
// design is created first.
TEntryWindow::TEntryWindow(const EntryWindowLayout& shape, QWidget* owner) : QDialog(owner), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(968, 585);
    rmkdst = new Report(this);
    rmkdst->setObjectName(QStringLiteral("rmkdst"));
    buildLayout();
    connectHandlers();
}

TEntryWindow::~TEntryWindow()
{
    // Closing the dialog moves the focus; the handler must not see a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
}

// Creates every control the window can use, including those hidden at first (batch and date
// editors, the whole-box flag, Edit57 and the command buttons), so the rest of the code and a
// kind's own layout can read and show them without checking for null.
void TEntryWindow::buildLayout()
{
    // ---- header
    auto* top = header_ = named(new QFrame(this), "Panel1");
    top->setFrameShape(QFrame::StyledPanel);
    Edit1 = named(new QLineEdit(top), "Edit1");
    BitBtn12 = lookupButton("BitBtn12", top);
    Edit2 = named(new QLineEdit(top), "Edit2");
    // The number is set by the program only: ini, walk, openStoredDocument and the save write it,
    // and the clerk never types it.
    Edit2->setReadOnly(true);
    Label2 = label(shape_.numberLabel, top);
    Edit9 = named(new QLineEdit(top), "Edit9");
    Edit9->setReadOnly(true);
    Label9 = label(shape_.sourceLabel, top);
    Edit21 = named(new QLineEdit(top), "Edit21");
    Label21 = label(shape_.codeLabel, top);
    BitBtn10 = lookupButton("BitBtn10", top);
    BitBtn7 = button(shape_.addCounterpartyCaption, "BitBtn7", top);
    Edit3 = named(new QLineEdit(top), "Edit3");
    Label3 = label(shape_.nameLabel, top);
    Edit4 = named(new QLineEdit(top), "Edit4");
    Edit16 = named(new QLineEdit(top), "Edit16");
    Edit5 = named(new QLineEdit(top), "Edit5");
    ComboBox5 = named(new QComboBox(top), "ComboBox5");
    ComboBox5->setEditable(true);
    Label5 = label(QStringLiteral("结算方式"), top);
    Edit19 = named(new QLineEdit(top), "Edit19");
    ComboBox4 = named(new QComboBox(top), "ComboBox4");
    ComboBox4->setEditable(true);
    ComboBox1 = named(new QComboBox(top), "ComboBox1");
    Label1 = label(QStringLiteral("仓库名称"), top);
    Edit20 = named(new QLineEdit(top), "Edit20");
    Edit57 = named(new QLineEdit(top), "Edit57");
    // Edit57 stays hidden; showFirstPayment writes the first payment amount of a document into it.
    Edit57->hide();

    auto* h = new QGridLayout(top);
    h->setContentsMargins(8, 6, 8, 6);
    h->setHorizontalSpacing(6);
    h->setVerticalSpacing(5);
    // The field stretches and its button keeps its natural width, so a ">>>" button sits flush
    // against the right of its code field.
    auto pair = [](QWidget* a, QWidget* b) {
        auto* box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(a, 1);
        box->addWidget(b);
        return box;
    };
    h->addWidget(label(QStringLiteral("日期"), top), 0, 0);
    h->addLayout(pair(Edit1, BitBtn12), 0, 1);
    h->addWidget(Label2, 0, 2);
    h->addWidget(Edit2, 0, 3);
    h->addWidget(Label21, 0, 4);
    h->addLayout(pair(Edit21, BitBtn10), 0, 5);
    h->addWidget(BitBtn7, 0, 6);
    h->addWidget(Label9, 0, 7);
    h->addWidget(Edit9, 0, 8);
    h->addWidget(Label3, 1, 0);
    h->addWidget(Edit3, 1, 1, 1, 3);
    h->addWidget(label(QStringLiteral("联系人"), top), 1, 4);
    h->addWidget(Edit4, 1, 5);
    h->addWidget(label(QStringLiteral("电话"), top), 1, 6);
    h->addWidget(Edit16, 1, 7, 1, 2);
    h->addWidget(label(QStringLiteral("地址"), top), 2, 0);
    h->addWidget(Edit5, 2, 1, 1, 3);
    h->addWidget(Label5, 2, 4);
    h->addWidget(ComboBox5, 2, 5);
    h->addWidget(label(QStringLiteral("合同号"), top), 2, 6);
    h->addWidget(Edit19, 2, 7, 1, 2);
    h->addWidget(label(QStringLiteral("业务员"), top), 3, 0);
    h->addWidget(ComboBox4, 3, 1);
    h->addWidget(Label1, 3, 2);
    h->addWidget(ComboBox1, 3, 3);
    h->addWidget(label(QStringLiteral("备注说明"), top), 3, 4);
    h->addWidget(Edit20, 3, 5, 1, 4);
    // Only the field columns stretch, so the label columns keep their natural width as the dialog
    // lays out.
    for (int c : {1, 3, 5, 8})
        h->setColumnStretch(c, 1);
    // Kinds that have no source document hide both the source label and its field; a kind without
    // a caption for adding a counterparty has no such button.
    if (!shape_.sourceVisible) {
        Label9->hide();
        Edit9->hide();
    }
    if (shape_.addCounterpartyCaption.isEmpty())
        BitBtn7->hide();

    // ---- line editors
    GroupBox1 = named(new QGroupBox(shape_.lineGroupTitle, this), "GroupBox1");
    Edit6 = named(new QLineEdit(GroupBox1), "Edit6");
    Edit6->setMinimumWidth(120);
    BitBtn11 = lookupButton("BitBtn11", GroupBox1);
    BitBtn15 = button(shape_.addGoodsCaption, "BitBtn15", GroupBox1);
    Edit7 = named(new QLineEdit(GroupBox1), "Edit7");
    Edit8 = named(new QLineEdit(GroupBox1), "Edit8");
    ComboBox3 = named(new QComboBox(GroupBox1), "ComboBox3");
    ComboBox3->setEditable(true);
    Edit12 = named(new QLineEdit(GroupBox1), "Edit12");
    Edit13 = named(new QLineEdit(GroupBox1), "Edit13");
    Edit14 = named(new QLineEdit(GroupBox1), "Edit14");
    Edit15 = named(new QLineEdit(GroupBox1), "Edit15");
    Edit15->setMaxLength(235);
    Label15 = label(QStringLiteral("备注"), GroupBox1);
    Edit11 = named(new QLineEdit(GroupBox1), "Edit11");
    BitBtn18 = lookupButton("BitBtn18", GroupBox1);
    eyxrq = named(new QLineEdit(GroupBox1), "eyxrq");
    BitBtn19 = lookupButton("BitBtn19", GroupBox1);
    eph = named(new QLineEdit(GroupBox1), "eph");
    epzwh = named(new QLineEdit(GroupBox1), "epzwh");
    esfzx = named(new QLineEdit(GroupBox1), "esfzx");
    esfzx->setReadOnly(true);
    Edit10 = named(new QLineEdit(GroupBox1), "Edit10");
    Edit18 = named(new QLineEdit(GroupBox1), "Edit18");
    // These optional line fields stay hidden until a kind names them in layOutLineEditors, since
    // layOut shows each field listed in its rows.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit11, BitBtn18, eyxrq, BitBtn19, eph, epzwh, esfzx, Edit10, Edit18})
        w->hide();
    BitBtn1 = button(QStringLiteral("输入完一行确定"), "BitBtn1", GroupBox1);
    BitBtn2 = button(QStringLiteral("重填一行"), "BitBtn2", GroupBox1);
    BitBtn3 = button(QStringLiteral("修改"), "BitBtn3", GroupBox1);
    BitBtn13 = button(QStringLiteral("删除一行"), "BitBtn13", GroupBox1);
    if (shape_.addGoodsCaption.isEmpty())
        BitBtn15->hide();
    // Quantity, price and amount accept only the keys a number is written with.
    for (QLineEdit* e : {Edit12, Edit13, Edit14})
        InstallNumKeyFilter(e);

    auto* g = new QGridLayout(GroupBox1);
    g->setContentsMargins(8, 4, 8, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    auto* code = new QHBoxLayout;
    code->setSpacing(2);
    code->addWidget(Edit6, 1);
    code->addWidget(BitBtn11);
    code->addWidget(BitBtn15);
    g->addWidget(label(QStringLiteral("商品编号"), GroupBox1), 0, 0);
    g->addLayout(code, 0, 1);
    g->addWidget(label(QStringLiteral("商品名称"), GroupBox1), 0, 2);
    g->addWidget(Edit7, 0, 3);
    g->addWidget(label(QStringLiteral("型号规格"), GroupBox1), 0, 4);
    g->addWidget(Edit8, 0, 5);
    g->addWidget(label(QStringLiteral("单位"), GroupBox1), 0, 6);
    g->addWidget(ComboBox3, 0, 7);
    g->addWidget(label(shape_.quantityLabel, GroupBox1), 1, 0);
    g->addWidget(Edit12, 1, 1);
    g->addWidget(label(QStringLiteral("单价"), GroupBox1), 1, 2);
    g->addWidget(Edit13, 1, 3);
    g->addWidget(label(QStringLiteral("金额"), GroupBox1), 1, 4);
    g->addWidget(Edit14, 1, 5);
    g->addWidget(Label15, 1, 6);
    g->addWidget(Edit15, 1, 7);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    g->setColumnStretch(7, 2);
    auto* hints = new QVBoxLayout;
    hints->setSpacing(2);
    hints->addWidget(redHint(QStringLiteral("提示:输入一行记录后，点“输入完一行确定”"), GroupBox1));
    hints->addWidget(redHint(QStringLiteral("按钮整张单录入完后点“%1”按钮！").arg(shape_.saveCaption), GroupBox1));
    auto* lineButtons = new QHBoxLayout;
    lineButtons->setSpacing(4);  // the grid's uneven spacings give a nested row none
    lineButtons->addLayout(hints);
    lineButtons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn13})
        lineButtons->addWidget(b);
    g->addLayout(lineButtons, 2, 0, 1, 8);
    // Kept so that layOutLineEditors can move this row of hints and buttons under the new grid of
    // editors instead of losing it with the old layout.
    lineButtons_ = lineButtons;

    // ---- lines grid and its menu
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    for (const GridColumn& c : shape_.columns) {
        // addColumn creates the column from field, title and width; the assignment then copies the
        // whole description over it, so flags such as readOnly arrive too.
        GridColumn& added = DBGrid1->addColumn(c.fieldName, c.title, c.width);
        added = c;
    }
    DBGrid1->columnsChanged();
    // For kinds counted in whole boxes, the grid shows each line's quantity in the line's own
    // units.
    if (shape_.kind->wholeBoxes)
        ShowLinesInTheirUnits(DBGrid1);
    DBGrid1->setDataSource(shape_.linesSource);
    // Every edit made in a grid cell goes through typeIntoLine, which writes the scratch table and
    // reloads that single row.
    DBGrid1->setCellChange([this](int row, const QString& field, const QVariant& v) { typeIntoLine(row, field, v); });
    DBGrid1->setShowSerialNo(true);
    DBGrid1->setTitleSort(true);
    DBGrid1->setEnterAsTab(true);
    DBGrid1->setToolTip(QStringLiteral("双击可以修改一条记录"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = named(PopupMenu1->addAction(QStringLiteral("导入(从Excel导入)")), "N1");
    PopupMenu1->addSeparator();
    Excel1 = named(PopupMenu1->addAction(QStringLiteral("导出Excel")), "Excel1");
    PopupMenu1->addSeparator();
    N4 = named(PopupMenu1->addAction(QStringLiteral("全部删除")), "N4");

    // ---- document buttons
    auto* right = named(new QFrame(this), "Panel3");
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(4, 0, 0, 0);
    BitBtn4 = button(shape_.newDocumentCaption, "BitBtn4", right);
    BitBtn5 = button(QStringLiteral("打印预览"), "BitBtn5", right);
    BitBtn6 = button(shape_.saveCaption, "BitBtn6", right);
    BitBtn16 = button(QStringLiteral("前一张"), "BitBtn16", right);
    BitBtn17 = button(QStringLiteral("后一张"), "BitBtn17", right);
    BitBtn8 = button(shape_.designCaption, "BitBtn8", right);
    BitBtn9 = button(QStringLiteral("返回"), "BitBtn9", right);
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn6, BitBtn16, BitBtn17, BitBtn8, BitBtn9}) {
        b->setMinimumHeight(30);
        r->addWidget(b);
    }
    r->addStretch();
    ini = button(QStringLiteral("ini"), "ini", right);
    ini2 = button(QStringLiteral("ini2"), "ini2", right);
    btnfh = button(QStringLiteral("btnfh"), "btnfh", right);
    prt = button(QStringLiteral("prt"), "prt", right);
    comje = button(QStringLiteral("comje"), "comje", right);
    for (QPushButton* b : {ini, ini2, btnfh, prt, comje})
        b->hide();
    right->setFixedWidth(130);

    // ---- status bar
    sb1 = named(new QStatusBar(this), "sb1");
    sb1->setSizeGripEnabled(false);
    sb1->setFixedHeight(24);
    // The status bar shows the window's caption and figure pairs, then the tax pair when the document carries tax.
    QStringList texts = shape_.panelTexts;
    // The panels the layout names are padded to four so the two caption and figure pairs always
    // sit at indices 0 to 3 and the tax pair at 4 and 5; for example, two named texts give panels
    // 0 and 1 shown, 2 and 3 hidden, and showFigures still writes panel 3 harmlessly.
    const int named = int(texts.size());
    while (texts.size() < 4)
        texts << QString();
    if (!shape_.taxPanelCaption.isEmpty())
        texts << shape_.taxPanelCaption << QString();
    for (int i = 0; i < int(texts.size()); ++i) {
        auto* p = new QLabel(texts[i], sb1);
        p->setObjectName(QStringLiteral("sb1_panel%1").arg(i));
        p->setFixedWidth(shape_.panelWidth);
        // Even panels hold captions and are drawn centred and raised, while the odd panel after
        // each one holds its figure.
        if (i % 2 == 0) {
            p->setAlignment(Qt::AlignCenter);
            p->setFrameShape(QFrame::Panel);
            p->setFrameShadow(QFrame::Raised);
        }
        sb1->addWidget(p);
        panels_.push_back(p);
        // A panel is shown when the layout named it or when it belongs to the tax pair.
        p->setVisible(i < named || i >= 4);
    }

    // The header goes on top, the line editors above the grid on the left with the grid taking any
    // spare height, the document buttons on the right and the status bar at the bottom.
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(DBGrid1, 1);
    middle->addLayout(left, 1);
    middle->addWidget(right);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 2);
    v->setSpacing(4);
    v->addWidget(top);
    v->addLayout(middle, 1);
    v->addWidget(sb1);
}

// Runs a handler and shows any std::exception in a message box, so a failing database call ends in
// a message instead of escaping the Qt event loop; exceptions of other types are not caught here.
void TEntryWindow::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        Msg::showException(e);
    }
}

void TEntryWindow::connectHandlers()
{
    // Plain buttons run their handler inside guarded, without settling a line that is still in the
    // editors.
    auto on = [this](QPushButton* b, void (TEntryWindow::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { guarded([this, h] { (this->*h)(); }); });
    };
    on(ini, &TEntryWindow::iniClick);
    on(ini2, &TEntryWindow::ini2Click);
    on(btnfh, &TEntryWindow::btnfhClick);
    on(prt, &TEntryWindow::prtClick);
    on(comje, &TEntryWindow::comjeClick);
    on(BitBtn12, &TEntryWindow::BitBtn12Click);
    on(BitBtn10, &TEntryWindow::BitBtn10Click);
    on(BitBtn7, &TEntryWindow::BitBtn7Click);
    on(BitBtn1, &TEntryWindow::BitBtn1Click);
    on(BitBtn2, &TEntryWindow::BitBtn2Click);
    on(BitBtn3, &TEntryWindow::BitBtn3Click);
    on(BitBtn13, &TEntryWindow::BitBtn13Click);
    on(BitBtn5, &TEntryWindow::BitBtn5Click);
    on(BitBtn8, &TEntryWindow::BitBtn8Click);
    // The ways out of the line editors; a kind's source button joins them
    // (addSourceButton).
    auto leaves = [this](QPushButton* b, void (TEntryWindow::*h)()) { leavesLine(b, b->text(), [this, h] { (this->*h)(); }); };
    leaves(BitBtn6, &TEntryWindow::BitBtn6Click);
    leaves(BitBtn4, &TEntryWindow::BitBtn4Click);
    leaves(BitBtn16, &TEntryWindow::BitBtn16Click);
    leaves(BitBtn17, &TEntryWindow::BitBtn17Click);
    leaves(BitBtn9, &TEntryWindow::BitBtn9Click);
    // The close box and Esc are recorded with no widget; both arrive at reject, which settles the
    // line itself.
    exits_.push_back({LineExit::CloseBox, nullptr, QStringLiteral("关闭窗口")});
    exits_.push_back({LineExit::Escape, nullptr, QStringLiteral("Esc")});
    // Another goods item looked up or picked: one it fills the line editors
    // with is a line in them (goodsTaken).
    auto picks = [this](QPushButton* b, const QString& name, void (TEntryWindow::*h)()) {
        exits_.push_back({LineExit::Click, b, name});
        connect(b, &QAbstractButton::clicked, this, afterSettling([this, h] { (this->*h)(); }, true));
    };
    picks(BitBtn11, QStringLiteral("商品编号 >>>"), &TEntryWindow::BitBtn11Click);
    picks(BitBtn15, BitBtn15->text(), &TEntryWindow::BitBtn15Click);
    // An import empties the line editors once its lines are in.
    if (shape_.importsLines)
        leavesLine(N1, N1->text(), [this] { N1Click(); });
    connect(Excel1, &QAction::triggered, this, [this] { guarded([this] { Excel1Click(); }); });
    connect(N4, &QAction::triggered, this, [this] { guarded([this] { N4Click(); }); });
    // The menu offers what the window does: 导入 where it imports lines,
    // 导出 and 全部删除 once there are lines.
    N1->setVisible(shape_.importsLines);
    N1->setEnabled(shape_.importsLines);
    if (shape_.lineMenu)
        connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // The export and delete-all entries are enabled again each time the menu opens,
            // depending on whether there are lines.
            const bool lines = hasLines();
            Excel1->setEnabled(lines);
            N4->setEnabled(lines);
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
        });
    // A double click edits through BitBtn3, so it passes the same checks as the 修改 button.
    connect(DBGrid1, &DbGrid::cellDoubleClick, this, [this](int) { BitBtn3->click(); });
    connect(DBGrid1, &DbGrid::cellClick, this, &TEntryWindow::DBGrid1CellClick);
    // A click on a cell and leaving a cell both refresh the totals when the column is a writable
    // figure.
    connect(DBGrid1, &DbGrid::cellExit, this, &TEntryWindow::DBGrid1ColExit);
    // What the clerk types into a line's editors makes it a line in them,
    // of the goods code shown then; a code set by the program is the line's.
    auto typed = [this] {
        lineHeld_ = true;
        lineCode_ = Edit6->text();
    };
    // textEdited fires only for what the user types, never for setText, so filling the editors
    // from code does not mark a line as held.
    for (QLineEdit* e : {Edit7, Edit8, Edit12, Edit13, Edit14, Edit15, Edit11, eyxrq, eph, epzwh})
        connect(e, &QLineEdit::textEdited, this, typed);
    // A unit picked or typed by the clerk sets unitChosen_, which stops showGoodsUnit from
    // overwriting it with the goods' unit.
    auto unitChosen = [this, typed] {
        unitChosen_ = true;
        typed();
    };
    connect(ComboBox3, &QComboBox::activated, this, unitChosen);
    connect(ComboBox3->lineEdit(), &QLineEdit::textEdited, this, unitChosen);
    // textChanged also fires for setText; when the field is not modified the code came from the
    // program and becomes the line's own code, while a typed code only changes the search text
    // that settleLine compares against lineCode_.
    connect(Edit6, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Edit6->isModified())
            lineCode_ = text;
    });
    // When the clerk finishes typing a goods code, the goods' unit is shown in ComboBox3.
    connect(Edit6, &QLineEdit::editingFinished, this, [this] { guarded([this] { showGoodsUnit(); }); });
    // comje is clicked on every change of quantity or price, so the amount follows whatever is
    // typed.
    connect(Edit12, &QLineEdit::textChanged, comje, &QPushButton::click);
    connect(Edit13, &QLineEdit::textChanged, comje, &QPushButton::click);
    // Each ">>>" button is shown only while its edit has the focus.
    followFocus(Edit21, BitBtn10);
    followFocus(Edit6, BitBtn11);
    followFocus(Edit11, BitBtn18);
    // Enter runs the lookup of a code, in every window that shows one.
    enterClicks(Edit21, BitBtn10);
    enterClicks(Edit6, BitBtn11);
    // A date is typed over whole: the field selects its text as it gets the
    // focus or the first click, and takes only what a date is written with.
    for (QLineEdit* e : {Edit1, Edit11, eyxrq})
        InstallDateKeys(e);
}

// The Enter chain and the warehouse locks are set up on the first show only, because a kind may
// lay out its header after the base constructor has run; resolveOpened runs on every show.
void TEntryWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!headerEnter_) {
        // Once the kind has laid out its header: every field of it is known.
        headerEnter_ = true;
        enterWalksHeader();
        holdWarehouses();
    }
    resolveOpened();
}

// pendingOpen_ is set by ini2 and cleared by the first call after it: if Edit2 then holds a number
// that Entry::stored finds, that number becomes openedNo_; an empty or unknown number leaves
// openedNo_ empty, which marks a new document.
void TEntryWindow::resolveOpened()
{
    // After ini2 the opener sets the number: a stored one is replaced by the
    // save, any other is a new document.
    if (!pendingOpen_)
        return;
    pendingOpen_ = false;
    const QString no = Edit2->text();
    openedNo_ = !no.isEmpty() && Entry::stored(*shape_.kind, no) ? no : QString();
}

// Resolves first so that no caller sees a value left over from before ini2.
QString TEntryWindow::openedNumber()
{
    resolveOpened();
    return openedNo_;
}

// ---- focus: ">>>" buttons

void TEntryWindow::followFocus(QWidget* edit, QPushButton* b) { ShowWhileFocused(edit, b); }

// ---- Enter chain

void TEntryWindow::onEnter(QWidget* from, const std::function<void()>& action)
{
    // Only an Enter key is consumed and runs the action; every other key passes through to the
    // field.
    auto filter = [action](QKeyEvent* e) {
        if (!IsEnterKey(e))
            return false;
        action();
        return true;
    };
    // An editable combo box passes keys to its line edit: both get the filter.
    OnKeyPress(from, filter);
    if (auto* c = qobject_cast<QComboBox*>(from); c && c->lineEdit())
        OnKeyPress(c->lineEdit(), filter);
    // Fields that have their own Enter action are remembered so that enterWalksHeader does not
    // give them a second one.
    ownEnter_.insert(from);
}

void TEntryWindow::enterMovesTo(QWidget* from, QWidget* to)
{
    onEnter(from, [to] { FocusField(to); });
}

void TEntryWindow::enterClicks(QWidget* from, QAbstractButton* b)
{
    onEnter(from, [b] { b->click(); });
}

// Enter in each header field moves to the next typing field, and the last field moves to Edit6,
// the goods code; fields that already have an Enter action (Edit21 clicks its lookup) and the
// inner line edits of combo boxes are skipped, since onEnter already covers a combo box through
// its line edit.
void TEntryWindow::enterWalksHeader()
{
    for (QWidget* w : header_->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
        if (!field || ownEnter_.contains(w) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        onEnter(w, [this, w] {
            QWidget* next = NextTypingField(header_, w);
            FocusField(next ? next : Edit6);
        });
    }
}

// Puts the source button at column 9 of the header grid, to the right of the source field; this
// needs header_ to have a QGridLayout, which both buildLayout and layOut create.
QPushButton* TEntryWindow::addSourceButton(const QString& caption, std::function<void()> click)
{
    auto* b = named(new QPushButton(caption, header_), "BitBtn14");
    b->setAutoDefault(false);
    static_cast<QGridLayout*>(header_->layout())->addWidget(b, 0, 9);
    // The source's lines and header replace the document's.
    leavesLine(b, caption, std::move(click));
    return b;
}

// Runs when editing of Edit6 finishes; the unit of the trimmed code replaces the text of
// ComboBox3.
void TEntryWindow::showGoodsUnit()
{
    // Only a code the clerk typed: a pick shows the unit it took.
    if (unitChosen_ || !Edit6->isModified())
        return;
    ComboBox3->setCurrentText(Entry::goodsUnit(Edit6->text().trimmed()));
}

// Records the exit under its name, then connects it so that the handler runs only after the held
// line has been settled, with readsCode left false.
void TEntryWindow::leavesLine(QAbstractButton* b, const QString& name, std::function<void()> handler)
{
    exits_.push_back({LineExit::Click, b, name});
    connect(b, &QAbstractButton::clicked, this, afterSettling(std::move(handler)));
}

void TEntryWindow::leavesLine(QAction* a, const QString& name, std::function<void()> handler)
{
    exits_.push_back({LineExit::Trigger, a, name});
    connect(a, &QAction::triggered, this, afterSettling(std::move(handler)));
}

// Wraps a handler so that settleLine runs first and the handler only when settleLine returns true;
// both run inside guarded, so an exception from either one shows as a message.
std::function<void()> TEntryWindow::afterSettling(std::function<void()> handler, bool readsCode)
{
    return [this, handler = std::move(handler), readsCode] {
        guarded([&] {
            if (settleLine(readsCode))
                handler();
        });
    };
}

// Down with no modifier in the given fields clicks BitBtn1 and adds the line; Down with a modifier
// and all other keys pass through.
void TEntryWindow::downAddsLine(std::initializer_list<QWidget*> fields)
{
    auto addsLine = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Down || e->modifiers() != Qt::NoModifier)
            return false;
        BitBtn1->click();
        return true;
    };
    for (QWidget* w : fields)
        OnKeyPress(w, addsLine);
}

// ---- lists and header helpers

void TEntryWindow::selectWarehouse(const QString& name) { ComboBox1->setCurrentIndex(ComboBox1->findText(name, Qt::MatchExactly)); }

// The query is passed in by the caller, so ini reads through qcx and ini2 through qy; after the
// refill the warehouse from Global->str_ckmc is selected again.
void TEntryWindow::fillWarehouses(Query& q)
{
    q.reopen(QStringLiteral("select * from dd_ckmcb order by ckmc "));
    ComboBox1->clear();
    for (q.first(); !q.eof(); q.next())
        ComboBox1->addItem(q.field(QStringLiteral("ckmc")).asString());
    q.close();
    selectWarehouse(Global->str_ckmc);
}

// The typed unit is kept across the refill of the unit list.
void TEntryWindow::fillUnits()
{
    const QString text = ComboBox3->currentText();
    ComboBox3->clear();
    ComboBox3->addItems(LookupEntries(QStringLiteral("商品单位")));
    ComboBox3->setCurrentText(text);
}

// The salesperson starts empty after each refill instead of taking the first name in the list.
void TEntryWindow::fillSalespersons(Query& q)
{
    q.reopen(QStringLiteral("select * from dd_ywyb order by xm "));
    ComboBox4->clear();
    for (q.first(); !q.eof(); q.next())
        ComboBox4->addItem(q.field(QStringLiteral("xm")).asString());
    ComboBox4->setCurrentText(QString());
    q.close();
}

void TEntryWindow::fillPaymentMethods()
{
    ComboBox5->clear();
    ComboBox5->addItems(LookupEntries(QStringLiteral("付款方式")));
    ComboBox5->setCurrentText(DefaultPaymentMethod());
}

// Pairs are checked in the order given; the first empty value shows its message and stops the
// check.
bool TEntryWindow::allFilled(std::initializer_list<std::pair<QString, QString>> required)
{
    for (const auto& [value, message] : required) {
        if (value.isEmpty()) {
            Msg::show(message);
            return false;
        }
    }
    return true;
}

// There are lines only when the lines query is open and has at least one row.
bool TEntryWindow::hasLines() const { return shape_.lines->active() && !shape_.lines->isEmpty(); }

void TEntryWindow::insertScratchLine(const QVariantMap& columns)
{
    AppendScratchLines(*shape_.kind, {namingWarehouses(columns)});
}

// Writes the chosen warehouse into each warehouse column the kind keeps on its lines; a kind with
// none of these columns returns the line unchanged.
QVariantMap TEntryWindow::namingWarehouses(QVariantMap line)
{
    for (const LineWarehouse& w : shape_.kind->lineWarehouses)
        if (QComboBox* box = warehouseBox(w))
            line.insert(w.column, box->currentText());
    return line;
}

// The header is read first, so a bad date throws before any line is touched; the amounts are
// recomputed and then the lines are stamped for printing.
void TEntryWindow::stampForPrint()
{
    const DocumentHeader h = typedHeader();
    RecomputeScratchAmounts(*shape_.kind);
    StampScratchLines(*shape_.kind, h, StampFor::Print);
}

// An index outside the panels is ignored, so writing the tax figure on a window without the tax
// pair changes nothing.
void TEntryWindow::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < int(panels_.size()))
        panels_[size_t(panel)]->setText(text);
}

QString TEntryWindow::panelText(int panel) const
{
    return panel >= 0 && panel < int(panels_.size()) ? panels_[size_t(panel)]->text() : QString();
}

// Lines are read in iid order, which is the order they were added, with the whole-box columns
// appended; the totals are recomputed after each reread.
void TEntryWindow::refreshLines()
{
    const DocumentKind& k = *shape_.kind;
    shape_.lines->reopen(
        QStringLiteral("select *%2 from %1 order by iid ").arg(k.scratch, WholeBox::shownColumnsAfterSql(k.scratch, k.wholeBoxes)));
    showTotals();
}

void TEntryWindow::showTotals()
{
    // The amount is the sum of the line amounts as they show and print.
    const LineTotals t = ScratchTotals(*shape_.kind);
    showFigures(t.qty, t.shownAmount);
    // Panel 5 is the tax figure; it exists only when the layout gives a tax caption.
    if (!shape_.taxPanelCaption.isEmpty())
        setPanelText(5, ShownAmount(t.tax));
}

void TEntryWindow::showFigures(double qty, double amount)
{
    setPanelText(1, ShownQuantity(qty));
    setPanelText(3, ShownAmount(amount));
}

// Builds the columns of a scratch row from the editors plus the checked figures, dates and unit in
// line; qx is fixed at 1 for a typed line.
QVariantMap TEntryWindow::typedLineValues(const TypedLine& line)
{
    return {{QStringLiteral("spbh"), Edit6->text()},
            {QStringLiteral("spmc"), Edit7->text()},
            {QStringLiteral("xhgg"), Edit8->text()},
            // The initials of the name, as every other line has them.
            {QStringLiteral("sppyzjh"), PinyinInitials(Edit7->text())},
            {QStringLiteral("dw"), line.dw},
            {QStringLiteral("sl"), line.sl},
            {QStringLiteral("dj"), line.dj},
            {QStringLiteral("je"), line.je},
            {QStringLiteral("czy"), OperatorName},
            {QStringLiteral("drq"), line.drq},
            {QStringLiteral("bzsm"), Edit15->text()},
            {QStringLiteral("scrq"), line.scrq},
            {QStringLiteral("qx"), 1},
            {QStringLiteral("yxrq"), line.yxrq},
            {QStringLiteral("ph"), eph->text()},
            {QStringLiteral("pzwh"), epzwh->text()}};
}

// Builds the columns of a scratch row from one imported row; the caller supplies the document date
// and jhdj, while the shelf-life and whole-box values come from the sheet.
QVariantMap TEntryWindow::importedLineValues(const Entry::ImportedLine& line, const QDate& drq, double jhdj)
{
    return {{QStringLiteral("spbh"), line.spbh},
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
            {QStringLiteral("scrq"), line.scrq},
            {QStringLiteral("qx"), line.qx},
            {QStringLiteral("qxdw"), line.qxdw}};
}

// Lists the batches of the goods code; choosing one fills the production date, the expiry date and
// the batch number. When there is no batch row, a date picker fills the production date instead
// and the focus moves on to the expiry date.
void TEntryWindow::pickBatchOrDate()
{
    const PickOutcome outcome = PickBatch(this, Edit6->text(), true, [this](Query& row) {
        Edit11->setText(dateText(row, "scrq"));
        eyxrq->setText(dateText(row, "yxrq"));
        eph->setText(row.field(QStringLiteral("ph")).asString());
        FocusField(Edit15);
    });
    if (outcome == PickOutcome::NoRow && PickDate(this, Edit11))
        FocusField(eyxrq);
    BitBtn18->hide();
}

DocumentPrint TEntryWindow::headerPrint(int kind, const QDate& drq)
{
    DocumentPrint p;
    p.kind = kind;
    p.docNo = Edit2->text();
    p.scratchTable = shape_.kind->scratch;
    p.lineShape.wholeBoxes = shape_.kind->wholeBoxes;
    p.lineGrid = shape_.lines;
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
    return p;
}

// The date and the number are always required; the code and the name are checked only when a
// codeMissing message is given, so a kind without a counterparty passes an empty one.
bool TEntryWindow::printable(const QString& numberMissing, const QString& codeMissing, const QString& nameMissing)
{
    if (!allFilled({{Edit1->text(), QStringLiteral("日期不能为空！")}, {Edit2->text(), numberMissing}}))
        return false;
    return codeMissing.isEmpty() || allFilled({{Edit21->text(), codeMissing}, {Edit3->text(), nameMissing}});
}

DocumentPrint TEntryWindow::partyPrint(int kind, const QString& groupKey, const QString& lineDocNo)
{
    // Read before the scratch lines are touched.
    const QDate drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
    LinesPerGroup(Global->strdyhs);
    stampForPrint();
    DocumentPrint p = headerPrint(kind, drq);
    p.groupKeyColumn = groupKey;
    p.lineDocNoColumn = lineDocNo;
    p.templateName = templateName();
    return p;
}

// Like partyPrint without the counterparty header fields, and with the lines per group given by
// the caller.
DocumentPrint TEntryWindow::partylessPrint(int kind, const QString& groupKey, const QString& lineDocNo, int linesPerGroup)
{
    const QDate drq = Entry::date(Edit1->text(), QStringLiteral("日期"));  // before the lines are touched
    stampForPrint();
    DocumentPrint p;
    p.kind = kind;
    p.docNo = Edit2->text();
    p.scratchTable = shape_.kind->scratch;
    p.groupKeyColumn = groupKey;
    p.lineDocNoColumn = lineDocNo;
    p.linesPerGroup = linesPerGroup;
    p.lineGrid = shape_.lines;
    p.header.ddbh = Edit2->text();
    p.header.drq = drq.startOfDay();
    p.templateName = templateName();
    return p;
}

// A null or invalid date gives empty text instead of a formatted one.
QString TEntryWindow::dateText(Query& row, const char* column)
{
    const QDate d = row.field(QLatin1String(column)).asDate();
    return d.isValid() ? DateText::date(d) : QString();
}

// Fills the line editors from a stock row: the price is given by the caller, the quantity starts
// at 1 with the focus on it, and esfzx shows 是 or 否 according to wholeBox; goodsTaken then marks
// the filled line as held.
void TEntryWindow::takeStockRow(Query& row, double price, bool wholeBox)
{
    auto text = [&row](const char* c) { return row.field(QLatin1String(c)).asString(); };
    Edit6->setText(text("spbh"));
    Edit7->setText(text("spmc"));
    Edit8->setText(text("xhgg"));
    Edit13->setText(formatFloatGeneral(price));
    // The goods' own unit, the piece unit a stock row counts in; the row's
    // where the goods keep none.
    const QString unit = Entry::goodsUnit(text("spbh"));
    ComboBox3->setCurrentText(unit.isEmpty() ? text("dw") : unit);
    Edit11->setText(dateText(row, "scrq"));
    eyxrq->setText(dateText(row, "yxrq"));
    eph->setText(text("ph"));
    esfzx->setText(wholeBox ? QStringLiteral("是") : QStringLiteral("否"));
    Edit15->setText(text("cd"));
    epzwh->setText(text("pzwh"));
    Edit12->setText(QStringLiteral("1"));
    FocusField(Edit12);
    goodsTaken();
}

// The line now in the editors counts as held under its current code, and the unit no longer counts
// as chosen by the clerk.
void TEntryWindow::goodsTaken()
{
    lineHeld_ = true;
    lineCode_ = Edit6->text();
    unitChosen_ = false;
}

// A warehouse already chosen is kept. With none chosen, a box locked by existing lines refuses
// with the reason; otherwise the row's warehouse is selected with a case-insensitive match (a row
// naming "a1" selects "A1"), and a name that is not in the list refuses.
bool TEntryWindow::takeWarehouseOf(Query& row)
{
    if (!ComboBox1->currentText().isEmpty())
        return true;  // the search listed that warehouse alone
    if (const QString held = warehouseHeld(ComboBox1); !held.isEmpty()) {
        Msg::show(held);
        return false;
    }
    const QString ckmc = row.field(QStringLiteral("ckmc")).asString();
    const int index = ComboBox1->findText(ckmc, Qt::MatchFixedString);  // names compare without case
    if (index < 0) {
        Msg::show(QStringLiteral("所选库存的仓库“%1”不在仓库名称设置里，请先选择本单的仓库！").arg(ckmc));
        return false;
    }
    ComboBox1->setCurrentIndex(index);
    return true;
}

// A line warehouse marked into uses the kind's in-warehouse box, and any other uses ComboBox1.
QComboBox* TEntryWindow::warehouseBox(const LineWarehouse& w) { return w.into ? inWarehouseBox() : ComboBox1; }

// Each warehouse box stays locked while warehouseHeld reports a reason, that is, while scratch
// lines already name a warehouse for it.
void TEntryWindow::holdWarehouses()
{
    for (const LineWarehouse& w : shape_.kind->lineWarehouses)
        if (QComboBox* box = warehouseBox(w))
            LockChoiceWhile(box, [this, box] { return warehouseHeld(box); });
}

// Looks at the first line warehouse that uses this box: with no scratch line naming a warehouse
// the box is free, otherwise the message names the caption and the warehouse taken. A box that no
// line warehouse uses is never held.
QString TEntryWindow::warehouseHeld(QComboBox* box)
{
    for (const LineWarehouse& w : shape_.kind->lineWarehouses) {
        if (warehouseBox(w) != box)
            continue;
        const QString taken = Entry::scratchLinesWarehouse(*shape_.kind, w.column);
        if (taken.isEmpty())
            return QString();
        return QStringLiteral("本单的明细是在%1“%2”下录入的，%1不能更换；要更换%1，请先删除这些明细。").arg(w.caption, taken);
    }
    return QString();
}

// Sets the global print kind and number that the print path reads.
void TEntryWindow::printsAs(int printKind, const QString& number)
{
    PrintKind = printKind;
    PrintDocNo = number;
}

// Entry::date throws for a date it cannot read, before any other field is read.
DocumentHeader TEntryWindow::typedHeader()
{
    DocumentHeader h;
    h.drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
    h.number = Edit2->text();
    h.source = Edit9->text();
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
    return h;
}

DocumentHeader TEntryWindow::partylessHeader(QLineEdit* note)
{
    DocumentHeader h;
    h.drq = Entry::date(Edit1->text(), QStringLiteral("日期"));  // before anything is written
    h.number = Edit2->text();
    h.ckmc = ComboBox1->currentText();
    h.bzsm = note->text();
    return h;
}

// Records the saved number for printing and returns the number together with the renumbered and
// unregistered-batch flags that BitBtn6Click reports.
TEntryWindow::SaveOutcome TEntryWindow::savedAs(const SavedDocument& saved)
{
    PrintDocNo = saved.number;
    showTotals();  // the scratch lines are the document saved
    return {saved.number, saved.renumbered, saved.batchesNotRegistered};
}

void TEntryWindow::takeSourceDocument(TSourcePicker& picker, int result, const QString& source, const QString& takenMessage)
{
    // The ticks were only the choice of the moment.
    struct ClearTicks {
        TSourcePicker& p;
        ~ClearTicks()
        {
            try {
                p.clearTicks();
            } catch (const std::exception&) {
            }
        }
    } clear{picker};
    // The document whose lines were shown, even when the header cursor
    // moved on without a click; 选择 after a search without result leaves
    // the return as it was.
    const QString number = picker.loadedNumber();
    // Nothing is taken unless the result is 6 and the picker has loaded a document.
    if (result != 6 || number.isEmpty())
        return;
    // Another return of the source is changed through the return list.
    const std::optional<HandOver> h = LinesOfSourceForReturn(*shape_.kind, number, openedNumber(), Edit2->text());
    // No hand-over means the source cannot be taken for this return, and takenMessage says so.
    if (!h) {
        Msg::show(takenMessage);
        return;
    }
    // The date the clerk typed before choosing stays the return's; a field
    // left as it was holds today, the default.
    const QString typedDate = Edit1->text();
    if (takeHandOver(*h, source) && !typedDate.trimmed().isEmpty())
        Edit1->setText(typedDate);
}

// ini2 resets the editors and marks the number as pending before showHeader fills in the
// hand-over's header, so the reset does not overwrite it; a refused discard leaves the current
// lines untouched and returns false.
bool TEntryWindow::takeHandOver(const HandOver& h, const QString& source)
{
    if (!confirmDiscard(source))
        return false;
    ReplaceScratchLines(*shape_.kind, h.lines);
    ini2->click();
    showHeader(h.header);
    refreshLines();
    return true;
}

// Unlike emptyLineFields, this also clears Edit10 and Edit18.
void TEntryWindow::clearLineEditors()
{
    for (QLineEdit* e : {Edit6, Edit7, Edit8, Edit12, Edit13, Edit14, Edit15, Edit11, esfzx, eyxrq, eph, epzwh, Edit10, Edit18})
        e->clear();
    ComboBox3->setCurrentText(QString());
    lineHeld_ = false;
    unitChosen_ = false;
}

// Shows the first payment of the document, ordered by zddh, in Edit57; when there is none Edit57
// keeps its text, and the shared qcx query is closed afterwards.
void TEntryWindow::showFirstPayment(const QString& number)
{
    Query& q = dbhouse->qcx;
    q.reopen(QStringLiteral("select * from dd_hkb where qkdh= :qkdh order by zddh  "), {{QStringLiteral("qkdh"), number}});
    if (!q.isEmpty())
        Edit57->setText(q.field(QStringLiteral("hkje")).asString());
    q.close();
}

// ---- entry modes

void TEntryWindow::iniClick()
{
    Edit1->setText(DateText::today());
    Edit2->setText(newDocumentNo());
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit9, Edit16, Edit19, Edit20, Edit21, Edit57})
        e->clear();
    clearLineEditors();
    fillWarehouses(dbhouse->qcx);
    ClearScratchLines(*shape_.kind);
    refreshLines();
    fillUnits();
    fillSalespersons(dbhouse->qcx);
    fillPaymentMethods();
    openedNo_.clear();
    pendingOpen_ = false;
    documentStarted();
}

// A reset before a document is shown: it keeps the counterparty fields and the scratch lines,
// which the caller has just filled, and sets pendingOpen_ so the number the caller writes next is
// resolved on the next show or openedNumber.
void TEntryWindow::ini2Click()
{
    Edit1->setText(DateText::today());
    for (QLineEdit* e : {Edit5, Edit16, Edit19, Edit20, Edit57})
        e->clear();
    clearLineEditors();
    fillWarehouses(dbhouse->qy);
    refreshLines();
    fillUnits();
    fillSalespersons(dbhouse->qy);
    fillPaymentMethods();
    pendingOpen_ = true;
    documentStarted();
}

// Numbers the page groups of the scratch lines by the kind's key, using the layout's lines per
// group or, when the layout gives none, the global setting, then rereads the lines.
void TEntryWindow::btnfhClick()
{
    if (!hasLines())
        return;
    NumberPageGroups(shape_.kind->scratch, shape_.kind->key,
                     shape_.linesPerGroup ? *shape_.linesPerGroup : LinesPerGroup(Global->strdyhs));
    refreshLines();
}

void TEntryWindow::comjeClick()
{
    const QString a = Edit12->text(), b = Edit13->text();
    // An amount shows with its two decimals, as in the grid.
    if (a.isEmpty() || b.isEmpty() || a == QLatin1String("0") || b == QLatin1String("0")) {
        Edit14->setText(ShownAmount(0));
        return;
    }
    // When amountWhileTyping gives no value, the amount keeps the text it had.
    if (const auto je = Entry::amountWhileTyping(a, b))
        Edit14->setText(ShownAmount(*je));
}

// After a date is picked, the focus goes to the field a kind names in focusAfterDate, or else to
// the counterparty code.
void TEntryWindow::BitBtn12Click()
{
    if (PickDate(this, Edit1))
        FocusField(focusAfterDate ? focusAfterDate : Edit21);
}

// ---- lines

void TEntryWindow::BitBtn1Click()
{
    // Kinds whose typed lines are single pieces force the whole-box flag to 否 before the unit
    // check reads it.
    if (shape_.typedLinesSinglePiece)
        esfzx->setText(QStringLiteral("否"));
    const std::pair<QLineEdit*, QString> required[] = {{Edit1, QStringLiteral("日期不能为空！")},
                                                       {Edit21, shape_.codeMissing},
                                                       {Edit3, shape_.nameMissing},
                                                       {Edit6, QStringLiteral("商品编号不能为空！")},
                                                       {Edit7, QStringLiteral("商品名称不能为空！")}};
    for (const auto& [edit, message] : required) {
        // The counterparty code and name are required only for kinds that have a counterparty.
        if (!shape_.counterparty && (edit == Edit21 || edit == Edit3))
            continue;
        if (edit->text().isEmpty()) {
            Msg::show(message);
            return;
        }
    }
    // A line names goods of the goods master; what was typed stays for the
    // clerk to correct.
    if (!Entry::knownGoods(Edit6->text())) {
        Msg::show(Entry::unknownGoodsMessage(Edit6->text()));
        FocusField(Edit6);
        return;
    }
    // The line reads its goods' unit, or 箱 on a line of whole boxes.
    if (const QString refusal = Entry::lineUnitRefusal(*shape_.kind, Edit6->text(), ComboBox3->currentText(),
                                                       esfzx->text() == QStringLiteral("是"), shape_.unitHint);
        !refusal.isEmpty()) {
        Msg::show(refusal);
        FocusField(ComboBox3);
        return;
    }
    // Keys a figure could not take are refused as text that is no number.
    if (!FiguresHoldWhatWasTyped({{Edit12, QStringLiteral("数量")}, {Edit13, QStringLiteral("单价")}, {Edit14, QStringLiteral("金额")}}))
        return;
    // A line says how many; a typed 0 is a quantity, an empty field none.
    if (Edit12->text().trimmed().isEmpty()) {
        Msg::show(QStringLiteral("数量不能为空！"));
        FocusField(Edit12);
        return;
    }
    if (!checkLine())
        return;
    // A quantity that is no number or too small for the stock is refused
    // as an empty one is, the keys back in 数量.
    try {
        Entry::quantity(Edit12->text());
    } catch (const DbError& e) {
        Msg::warning(e.message());
        FocusField(Edit12);
        return;
    }
    // The figures as the clerk left them, what was typed told from what
    // the window filled in, through the checks every line passes; the
    // fields stay as they are for a refusal.
    TypedLine line;
    try {
        // amountFrom tells lineFigures whether the clerk typed the amount or comje filled it in.
        const Entry::LineFigures figures = Entry::lineFigures({Edit12->text(), Edit13->text(), Edit14->text(), amountFrom()});
        // Only the CheckedLine part of line is assigned here; the dates and the unit are set
        // afterwards.
        static_cast<Entry::CheckedLine&>(line) =
            Entry::checkedLine(*shape_.kind, {Edit6->text(), ComboBox3->currentText(), esfzx->text() == QStringLiteral("是"),
                                              figures.sl, figures.dj, figures.je, std::nullopt, shape_.unitHint});
    } catch (const DbError& e) {
        Msg::warning(e.message());
        // Back in the figure the refusal names, where the clerk typed it;
        // an amount the window filled in is mended through the quantity.
        QList<std::pair<QLineEdit*, QString>> typed{{Edit12, QStringLiteral("数量")}, {Edit13, QStringLiteral("单价")}};
        if (amountFrom() == Entry::AmountFrom::Typed)
            typed.append({Edit14, QStringLiteral("金额")});
        FocusField(FieldNamedBy(e.message(), typed, Edit12));
        return;
    }
    try {
        line.drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
        line.scrq = Entry::date(Edit11->text(), QStringLiteral("生产日期"), true);
        line.yxrq = Entry::date(eyxrq->text(), QStringLiteral("有效日期"), true);
    } catch (const DbError& e) {
        Msg::warning(e.message());
        return;
    }
    // A unit left empty is the goods' own, as the grid then shows it and
    // the save stores it.
    line.dw = ComboBox3->currentText().trimmed().isEmpty() ? Entry::goodsUnit(Edit6->text()) : ComboBox3->currentText();
    insertTypedLine(line);
    BitBtn2->click();
}

Entry::AmountFrom TEntryWindow::amountFrom() const
{
    // comje writes the amount with setText, which leaves it unmodified.
    return Edit14->isModified() ? Entry::AmountFrom::Typed : Entry::AmountFrom::Filled;
}

// Empties the editors, puts the focus on the goods code and rereads the grid, so a line just
// inserted shows together with its totals.
void TEntryWindow::BitBtn2Click()
{
    emptyLineFields();
    FocusField(Edit6);
    refreshLines();
}

// Unlike clearLineEditors, this leaves Edit10 and Edit18 as they are.
void TEntryWindow::emptyLineFields()
{
    for (QLineEdit* e : {Edit6, Edit7, Edit8, Edit12, Edit13, Edit14, Edit15, Edit11, esfzx, eyxrq, eph, epzwh})
        e->clear();
    // The next goods item shows its own unit, not this line's.
    ComboBox3->setCurrentText(QString());
    lineHeld_ = false;
    unitChosen_ = false;
}

// With no held line, or a held line without a code, the exit goes ahead. Yes adds the line through
// BitBtn1Click and blocks the exit if the line is still held afterwards, No drops it, and Cancel
// restores the code and blocks. For example, a line for code A is held and the clerk types B and
// presses the lookup: on Yes, A is added and Edit6 is set back to B for the lookup.
bool TEntryWindow::settleLine(bool readsCode)
{
    if (!lineHeld_ || lineCode_.isEmpty())
        return true;
    // The search text is read before the question, because Yes and Cancel put the line's own code
    // back into Edit6.
    const QString code = lineCode_, search = Edit6->text();
    // The quantity is named where one is in its field.
    const QString quantity = Edit12->text().trimmed().isEmpty()
                                 ? QString()
                                 : QStringLiteral("，%1%2").arg(shape_.quantityLabel, Edit12->text().trimmed());
    const int answer =
        Msg::box(QStringLiteral("输入的这一行（商品“%1 %2”%3）还没有添加到明细中。\n要先添加这一行吗？点“否”放弃这一行，点“取消”回到这一行。")
                     .arg(code, Edit7->text(), quantity),
                 QStringLiteral("询问"), Msg::Yes | Msg::No | Msg::Cancel, Msg::Question);
    if (answer == Msg::Cancel) {
        Edit6->setText(code);  // the line as it was
        FocusField(Edit12);
        return false;
    }
    if (answer == Msg::Yes) {
        Edit6->setText(code);
        BitBtn1Click();
        if (lineHeld_)
            return false;  // refused: the line stays in the editors, the refusal said
    } else {
        emptyLineFields();
    }
    // A code typed over the line's is the next search, as is the code a
    // lookup reads; the line's own goes with the line.
    if (readsCode || search != code)
        Edit6->setText(search);
    return true;
}

// extraColumns is set only for taxed kinds or kinds that return against a source; other kinds edit
// the line with no extra columns.
LineEditCall TEntryWindow::lineEditCall()
{
    LineEditCall call;
    call.kind = shape_.kind;
    call.unitHint = shape_.unitHint;
    QVariantMap fixed;
    if (shape_.kind->returnsAgainst)  // a changed return line keeps a shelf life of one day
        fixed = {{QStringLiteral("qx"), 1}, {QStringLiteral("qxdw"), QStringLiteral("天")}};
    const bool taxed = shape_.kind->lineTax;
    if (taxed || !fixed.isEmpty())
        call.extraColumns = [fixed, taxed](const LineEditValues& v) {
            QVariantMap columns = fixed;
            if (taxed)  // the tax follows the amount the line is written with
                columns.insert(QStringLiteral("se"), v.se);
            return columns;
        };
    return call;
}

// The Refresh guard rereads the grid whenever editCurrentLine returns, including when it throws;
// the kind's canEditLine can refuse the edit before anything happens.
void TEntryWindow::BitBtn3Click()
{
    if (!hasLines())
        return;
    if (!canEditLine())
        return;
    struct Refresh {
        TEntryWindow* w;
        ~Refresh() { w->refreshLines(); }
    } refresh{this};
    editCurrentLine();
}

void TEntryWindow::editCurrentLine() { EditScratchLine(this, *shape_.lines, lineEditCall()); }

// Deletes the row under the grid cursor, found by its iid, after the clerk confirms.
void TEntryWindow::BitBtn13Click()
{
    if (!hasLines())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗")))
        return;
    DeleteScratchLine(*shape_.kind, shape_.lines->field(QStringLiteral("iid")).asInteger());
    refreshLines();
}

void TEntryWindow::N4Click()
{
    if (!hasLines())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要全部删除吗？")))
        return;
    ClearScratchLines(*shape_.kind);
    refreshLines();  // the totals follow the emptied lines
}

// ---- grid edits

void TEntryWindow::DBGrid1CellClick(int column) { DBGrid1ColExit(column); }

// A column index outside the defined columns is ignored; the totals are recomputed only after a
// writable quantity, price or amount column.
void TEntryWindow::DBGrid1ColExit(int column)
{
    if (!hasLines() || column < 0 || column >= DBGrid1->columnCountDefined())
        return;
    const QString field = DBGrid1->column(column).fieldName;
    if (!DBGrid1->column(column).readOnly
        && (field == QLatin1String("sl") || field == QLatin1String("dj") || field == QLatin1String("je")))
        showTotals();
}

// The row's iid is read from the query's cached values, the edit is written to the scratch table,
// and only that row is reloaded.
void TEntryWindow::typeIntoLine(int row, const QString& field, const QVariant& value)
{
    // The line with its amount, price and tax as the data function left
    // them, and the totals with it; a refused cell stays as it was.
    Query& q = *shape_.lines;
    TypeIntoScratchLine(*shape_.kind, q.value(row, q.fieldIndex(QStringLiteral("iid"))).toLongLong(), field, value);
    q.reloadRow(row);
    showTotals();
}

// ---- import and export

void TEntryWindow::N1Click()
{
    const QString file = Msg::openFileName(QStringLiteral("打开"), AppPaths::programDir(),
                                           QStringLiteral("Excel文件(*.xls);;所有文件(*.*)"));
    if (file.isEmpty())
        return;
    // The lines carry the document date: without one nothing is imported.
    QDate drq;
    try {
        drq = Entry::date(Edit1->text(), QStringLiteral("日期"));
    } catch (const DbError& e) {
        Msg::warning(e.message() + QStringLiteral("\n没有导入任何数据。"));
        return;
    }
    Entry::LineWorkbook book;
    try {
        XlsReader xls;
        xls.open(file);
        book = Entry::readLineWorkbook(xls);
    } catch (const std::exception& e) {
        Msg::error(ErrorReport::textOf(e) + QStringLiteral("\n没有导入任何数据。"));
        return;
    }
    // The rows are read first, then written as one: a row refused on
    // either way keeps none, and the message names its sheet row.
    int sheetRow = 0;
    try {
        LineRows lines;
        std::vector<const Entry::ImportedLine*> imported;
        for (const Entry::ImportedLine& line : book.lines) {
            sheetRow = line.sheetRow;
            if (!line.refusal.isEmpty())
                throw DbError(line.refusal);
            if (!Entry::knownGoods(line.spbh))
                throw DbError(Entry::unknownGoodsMessage(line.spbh));
            if (const QString refusal = Entry::importedUnitRefusal(line); !refusal.isEmpty())
                throw DbError(refusal);
            // A row for which importedLine returns an empty map is skipped without any message.
            QVariantMap row = importedLine(line, drq);
            if (row.isEmpty())
                continue;
            lines.push_back(namingWarehouses(std::move(row)));
            imported.push_back(&line);
        }
        // Before row i is written, sheetRow is set to that row's sheet row; the callback after
        // each written row moves it on to the next, so an error raised while writing names the
        // right row.
        auto writing = [&](size_t i) {
            if (i < imported.size())
                sheetRow = imported[i]->sheetRow;
        };
        writing(0);
        AppendScratchLines(*shape_.kind, lines, [&](size_t i) {
            checkImportedLine(*imported[i]);
            writing(i + 1);
        });
    } catch (const std::exception& e) {
        Msg::error(QStringLiteral("第%1行导入失败：%2\n没有导入任何数据。").arg(sheetRow + 1).arg(ErrorReport::textOf(e)));
        return;
    }
    // BitBtn2 empties the editors and rereads the grid, so the imported lines and their totals
    // show.
    BitBtn2->click();
    // Rows left out are named; the lines imported show in the grid.
    if (!book.left.empty())
        Msg::show(ImportOutcome(int(book.lines.size()), book.left, QStringLiteral("没有商品编号")));
}

// Exports the lines query as the grid shows it, doing nothing when there are no lines.
void TEntryWindow::Excel1Click()
{
    if (!hasLines())
        return;
    ExportGridEhXls(shape_.lines, DBGrid1);
}

// ---- document

void TEntryWindow::BitBtn4Click()
{
    // A new document drops this one's lines: those not stored are asked about.
    if (confirmDiscard())
        ini->click();
}

// 返回 takes the same path as Esc and the close box.
void TEntryWindow::BitBtn9Click() { reject(); }

// If settleLine throws, settled stays false and the window stays open; if confirmDiscard throws,
// leave stays true and the window closes.
void TEntryWindow::reject()
{
    // A line in the line editors is added, dropped or gone back to first.
    bool settled = false;
    guarded([&] { settled = settleLine(); });
    if (!settled)
        return;
    // A database that cannot be read does not hold the clerk in the window:
    // the error shows and the window closes as it always did.
    bool leave = true;
    guarded([&] { leave = confirmDiscard(); });
    if (leave)
        QDialog::reject();
}

// The order is: lines present, the kind's validateHeader, resolveOpened so that saveDocument knows
// whether it is replacing a stored document, and then the save itself. After a success, the number
// shown can change if the document was renumbered, the document may be printed, and ini starts a
// new one.
void TEntryWindow::BitBtn6Click()
{
    if (!hasLines()) {
        if (!shape_.noLinesMessage.isEmpty())
            Msg::show(shape_.noLinesMessage);
        return;
    }
    if (!validateHeader())
        return;
    resolveOpened();
    SaveOutcome saved;
    try {
        saved = saveDocument();
    } catch (const std::exception& e) {
        // A busy database refused every write of the save and would refuse
        // the reread too: the lines shown are still those stored. It says
        // why in its own words; what was not saved is the document.
        const auto* busy = dynamic_cast<const DbBusyError*>(&e);
        if (!busy)
            refreshLines();
        const QString why = busy ? busy->reason() : ErrorReport::textOf(e);
        Msg::error(why + QStringLiteral("\n单据没有保存，库存和明细都没有改变。"));
        return;
    }
    // The number shown before the save is kept so that the renumbered message can name both the
    // old number and the new one.
    const QString shown = Edit2->text();
    Edit2->setText(saved.number);
    openedNo_ = saved.number;  // the document is stored now
    refreshLines();
    if (saved.renumbered)
        Msg::info(QStringLiteral("单号%1已被其他单据使用，本单已保存为%2。").arg(shown, saved.number));
    if (saved.batchesNotRegistered)
        Msg::warning(QStringLiteral("单据%1已保存，但其中商品的批号没有登记，选择批号时不会列出这些批号。")
                         .arg(saved.number));
    // Printing on save needs both the layout's printsOnSave and the global save-print setting 是.
    if (shape_.printsOnSave && Global->str_savedy == QStringLiteral("是"))
        prt->click();
    ini->click();
}

// After a print or preview, the status bar shows the quantity and amount totals that PrintDocument
// returns.
void TEntryWindow::printDocument(ReportAction action)
{
    if (!hasLines()) {
        // A preview asked for shows why no page comes.
        if (action == ReportAction::Preview)
            Msg::show(QStringLiteral("当前单据还没有明细，没有可打印的内容！"));
        return;
    }
    if (!validatePrint())
        return;
    const PrintTotals totals = PrintDocument(*rmkdst, documentPrint(), action);
    showFigures(totals.qty, totals.amount);
}

void TEntryWindow::BitBtn5Click() { printDocument(ReportAction::Preview); }

void TEntryWindow::prtClick() { printDocument(ReportAction::Print); }

// Opens the window's report template in the designer.
void TEntryWindow::BitBtn8Click() { RunReport(*rmkdst, templateName(), ReportAction::Design); }

// ---- 前一张 / 后一张

bool TEntryWindow::confirmDiscard(const QString& source)
{
    if (!UnsavedLines(*shape_.kind, Edit2->text()))
        return true;
    const QString lead = source.isEmpty() ? QString() : QStringLiteral("所选%1的明细会替换当前单据的明细。").arg(source);
    // Enter (or a second Esc) keeps the lines: only 是 throws them away.
    return Msg::confirmDestructive(lead + QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？"));
}

// The stem is the kind's prefix, today's date as yyMMdd and the current user's id. With
// walksStoredNumbers the neighbour is looked up among stored numbers; otherwise the sequence is
// stepped arithmetically and padded to four digits, so from …0003 a step of -1 gives …0002, and
// from …0001 it gives 0, which is refused as the first of the day.
void TEntryWindow::walk(int step)
{
    // An empty number is replaced through ini first, so there is always a number to step from.
    if (Edit2->text().isEmpty())
        ini->click();
    const QString stem = shape_.kind->prefix() + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + CurrentUserId;
    QString no;
    if (shape_.walksStoredNumbers) {
        no = adjacentStoredNumber(stem, Edit2->text(), step);
        if (no.isEmpty()) {
            // With no stored neighbour, going back stops at the first of the day; going forward,
            // once any unsaved lines are given up, starts a new document.
            if (step < 0) {
                Msg::show(QStringLiteral("已经是今天第一张了！"));
            } else if (confirmDiscard()) {
                Msg::show(QStringLiteral("已经是今天最后一张了！"));
                ini->click();
            }
            return;
        }
    } else {
        const int seq = Entry::sequenceOf(Edit2->text()) + step;
        if (seq < 1) {
            Msg::show(QStringLiteral("已经是今天第一张了！"));
            return;
        }
        no = stem + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0'));
    }
    // The discard is asked only after the target number is known, so a refusal changes nothing.
    if (!confirmDiscard())
        return;
    CopyStoredToScratch(*shape_.kind, no, OperatorName);
    clearLineEditors();  // nothing typed for the document left stays for the next
    Edit2->setText(no);
    // In sequence mode the number may have no stored document; the header is then blank apart from
    // the number, and openedNo_ is empty.
    openedNo_ = loadStoredHeader(no) ? no : QString();
    pendingOpen_ = false;
    refreshLines();
    if (step > 0 && !shape_.walksStoredNumbers) {
        const QString highest = HighestWithStem(shape_.kind->header, shape_.kind->key, stem);
        // This is a string comparison; numbers with the same stem and four-digit padding compare
        // in sequence order, and an empty highest is below any number, so a day with no stored
        // documents also counts as past the last.
        if (Edit2->text() > highest) {
            Msg::show(QStringLiteral("已经是今天最后一张了！"));
            ini->click();
        }
    }
    if (shape_.readsPaidAmount)
        showPaidAmount(Edit2->text());
}

// Going forward takes the smallest stored number above the one shown, and going back the largest
// below it, in both cases limited to numbers from the stem up to StemUpperBound(stem); an empty
// result means there is none. With …0001 and …0004 stored, shown …0002 and step +1 gives …0004.
QString TEntryWindow::adjacentStoredNumber(const QString& stem, const QString& shown, int step)
{
    Query& q = dbhouse->qsum;
    // A range on the number index, as numbers are drawn.
    q.reopen(QStringLiteral("select %1(%2) as expr1001 from %3 where %2>= :stem and %2< :next and %2 %4 :shown ")
                 .arg(step > 0 ? QStringLiteral("min") : QStringLiteral("max"), shape_.kind->key, shape_.kind->header,
                      step > 0 ? QStringLiteral(">") : QStringLiteral("<")),
             {{QStringLiteral("stem"), stem}, {QStringLiteral("next"), StemUpperBound(stem)}, {QStringLiteral("shown"), shown}});
    const QString no = q.field(QStringLiteral("expr1001")).asString();
    q.close();
    return no;
}

// The visibility of each named button is recorded before all direct children are hidden, and
// restored afterwards.
void TEntryWindow::layOut(QWidget* panel, const std::vector<LaidRow>& rows, QLayout* keep)
{
    // The panel's controls that the rows do not name stay out of sight; a
    // ">>>" keeps showing or not as its edit's focus says.
    std::vector<std::pair<QWidget*, bool>> buttons;
    for (const LaidRow& row : rows)
        for (const LaidField& f : row)
            if (f.button)
                buttons.emplace_back(f.button, !f.button->isHidden());
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->hide();
    auto* old = qobject_cast<QGridLayout*>(panel->layout());
    // keep is taken out of the old layout before that layout is deleted, so that deleting the old
    // layout does not destroy it.
    if (old && keep)
        old->removeItem(keep);
    delete old;
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    int columns = 0;
    // In each row, a field's label takes one column and the field takes its span after it; for
    // example, a labelled field of span 1 followed by an unlabelled field of span 3 fills columns
    // 0 to 4, so c ends at 5.
    for (size_t r = 0; r < rows.size(); ++r) {
        int c = 0;
        for (const LaidField& f : rows[r]) {
            if (!f.label.isEmpty())
                g->addWidget(label(f.label, panel), int(r), c++);
            if (f.button) {
                auto* box = new QHBoxLayout;
                box->setSpacing(2);
                box->addWidget(f.field, 1);
                box->addWidget(f.button);
                g->addLayout(box, int(r), c, 1, f.span);
            } else {
                g->addWidget(f.field, int(r), c, 1, f.span);
            }
            g->setColumnStretch(c, 1);
            f.field->show();
            c += f.span;
        }
        columns = std::max(columns, c);
    }
    for (const auto& [button, shown] : buttons)
        button->setVisible(shown);
    if (keep) {
        // keep is placed below the last row and spans the widest row; its widgets, and those one
        // layout further in, are shown again because they were hidden along with the other
        // children.
        g->addLayout(keep, int(rows.size()), 0, 1, columns);
        for (int i = 0; i < keep->count(); ++i)
            if (QLayoutItem* item = keep->itemAt(i)) {
                if (QWidget* w = item->widget())
                    w->show();
                if (QLayout* inner = item->layout())
                    for (int j = 0; j < inner->count(); ++j)
                        if (QWidget* w = inner->itemAt(j)->widget())
                            w->show();
            }
    }
}

void TEntryWindow::layOutHeader(const std::vector<LaidRow>& rows) { layOut(header_, rows, nullptr); }

void TEntryWindow::layOutLineEditors(const std::vector<LaidRow>& rows) { layOut(GroupBox1, rows, lineButtons_); }

// A number with no stored header shows a blank header carrying only that number and returns false.
bool TEntryWindow::loadStoredHeader(const QString& number)
{
    const std::optional<DocumentHeader> stored = StoredHeader(*shape_.kind, number);
    DocumentHeader h = stored.value_or(DocumentHeader{});
    h.number = number;
    showHeader(h);
    return stored.has_value();
}

// The payment method is shown only for kinds that store one; other kinds keep the default that
// fillPaymentMethods set.
void TEntryWindow::showHeader(const DocumentHeader& h)
{
    Edit2->setText(h.number);
    Edit9->setText(h.source);
    Edit1->setText(DateText::date(h.drq));
    Edit21->setText(h.khbh);
    Edit3->setText(h.khmc);
    Edit4->setText(h.lxr);
    Edit16->setText(h.lxdh);
    Edit5->setText(h.khdz);
    Edit19->setText(h.htbh);
    Edit20->setText(h.bzsm);
    ComboBox4->setCurrentText(h.ywy);
    selectWarehouse(h.ckmc);
    if (shape_.kind->storesPaymentMethod)
        ComboBox5->setCurrentText(h.skfs);
}

// The stored lines are copied to scratch first, because ini2Click keeps the scratch lines;
// pendingOpen_ stays set from ini2Click until the next resolveOpened.
void TEntryWindow::openStoredDocument(const QString& number)
{
    CopyStoredToScratch(*shape_.kind, number, OperatorName);
    ini2Click();
    Edit2->setText(number);
    loadStoredHeader(number);
    refreshLines();
    if (shape_.readsPaidAmount)
        showPaidAmount(number);
}

void TEntryWindow::BitBtn16Click() { walk(-1); }

void TEntryWindow::BitBtn17Click() { walk(+1); }
