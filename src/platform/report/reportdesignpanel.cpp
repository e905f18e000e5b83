/*
 * Properties panel of the report designer, with three group boxes (element, section, page), each
 * laid out as a two-column grid whose rows are shown or hidden by row number. Widget signals go
 * through small edit helpers into the ReportDesignDocument (change, setPage, editSection,
 * editSelection, setElementRect), mostly with a merge key so that a run of edits to one value
 * becomes one undo step. The document's changed and selectionChanged signals call refresh, which
 * writes the document's values back into the widgets. While it does, refreshing_ is set so that
 * the valueChanged, toggled and textChanged signals this raises are not written into the document
 * again as new steps.
 */
#include "platform/report/reportdesignpanel.h"
#include "platform/report/reportcatalog.h"
#include "platform/report/reportfieldbinding.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A spin box in millimetres with one decimal, for sizes, margins and positions.
QDoubleSpinBox* mmSpin(QWidget* parent, const char* name, double min, double max, double step = 1)
{
    auto* s = named(new QDoubleSpinBox(parent), name);
    s->setRange(min, max);
    s->setDecimals(1);
    s->setSingleStep(step);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);  // typed numbers apply on Enter or leaving
    s->setAccelerated(true);
    return s;
}

// A row of widgets without margins, to put several fields into one grid cell.
QHBoxLayout* row(std::initializer_list<QWidget*> ws)
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (QWidget* w : ws)
        h->addWidget(w);
    return h;
}

// A checkable, fixed-width button for the bold, italic and underline toggles.
QToolButton* toggle(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFixedWidth(30);
    return b;
}

// Selects the item whose data equals v. An editable box shows v as its text instead; any other box
// is left with no selection rather than with a wrong item.
void setCurrentData(QComboBox* box, const QVariant& v)
{
    const int i = box->findData(v);
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (box->isEditable())
        box->setEditText(v.toString());
    else
        box->setCurrentIndex(-1);
}

// The summary choices: what a field prints instead of the current row's value.
struct SumChoice {
    const char* caption;
    ReportExpr::Kind kind;
    ReportScope scope;
};
// The order here is the order of cbSum's items: applyBinding and refreshElement index this table
// by cbSum's position, so entries can only be added or moved together with those.
const SumChoice sumChoices[] = {
    {"当前行的值", ReportExpr::Field, ReportScope::Report},
    {"本页合计", ReportExpr::Sum, ReportScope::Page},
    {"本单合计", ReportExpr::Sum, ReportScope::Master},
    {"分组合计", ReportExpr::Sum, ReportScope::Group},
    {"全部合计", ReportExpr::Sum, ReportScope::Report},
    {"本页行数", ReportExpr::Count, ReportScope::Page},
    {"本单行数", ReportExpr::Count, ReportScope::Master},
    {"全部行数", ReportExpr::Count, ReportScope::Report},
};

// The rows of the element form, in the order they are added.
enum ElementRow {
    // Each value is the grid row number the row gets, which holds only because buildElement adds
    // its rows in exactly this order starting at row 0; a row added out of order makes showRow
    // hide the wrong widgets.
    RowKind, RowText, RowError, RowDataset, RowField, RowValue, RowFont, RowStyle, RowAlign,
    RowBorder, RowLineWidth, RowFormat, RowPosition, RowSize, RowPicture
};

// The panel's forms: captions in the first column, fields in the second,
// and rows that are hidden as a whole. (A grid, not a form layout: the form
// layout of Qt 6.4 writes past the end of its row table when it lays out a
// form with several hidden rows, which corrupted whatever memory lay there,
// the status bar's text among others.)
QGridLayout* newForm(QWidget* parent)
{
    // Column 1, the fields, takes all spare width; captions keep their natural width.
    auto* g = new QGridLayout(parent);
    g->setColumnStretch(1, 1);
    return g;
}

// Starts a row with its caption (none for a field that explains itself).
int captionRow(QGridLayout* form, const QString& caption)
{
    // An empty form starts at row 0; otherwise each call opens a new row after the last one, also
    // for a row without caption.
    const int r = form->count() == 0 ? 0 : form->rowCount();
    if (!caption.isEmpty())
        form->addWidget(new QLabel(caption, form->parentWidget()), r, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return r;
}

void addFormRow(QGridLayout* form, const QString& caption, QWidget* field)
{
    form->addWidget(field, captionRow(form, caption), 1);
}

void addFormRow(QGridLayout* form, const QString& caption, QLayout* fields)
{
    form->addLayout(fields, captionRow(form, caption), 1);
}

// A nested layout has no visibility of its own, so its widgets are shown or hidden one by one,
// recursing into layouts within it.
void setItemVisible(QLayoutItem* item, bool on)
{
    if (QWidget* w = item->widget())
        w->setVisible(on);
    else if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            setItemVisible(l->itemAt(i), on);
}

// Hides or shows the caption and the field of one grid row together.
void showRow(QGridLayout* form, int row, bool on)
{
    for (int c = 0; c < 2; ++c)
        if (QLayoutItem* item = form->itemAtPosition(row, c))
            setItemVisible(item, on);
}

} // namespace

ReportDesignPanel::ReportDesignPanel(ReportDesignDocument& doc, const ReportCatalog& catalog, QWidget* parent)
    : QWidget(parent), doc_(doc), catalog_(catalog)
{
    setObjectName(QStringLiteral("panel"));
    // Marks checked tool buttons (bold, italic, underline) clearly, since the default style hardly
    // shows the state.
    setStyleSheet(QStringLiteral("QToolButton:checked { background: #cfe0f7; border: 1px solid #1e6fd9; border-radius: 2px; }"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(8);
    gbElement = named(new QGroupBox(QStringLiteral("对象"), this), "gbElement");
    gbSection = named(new QGroupBox(QStringLiteral("节"), this), "gbSection");
    auto* gbPage = named(new QGroupBox(QStringLiteral("页面"), this), "gbPage");
    buildElement(gbElement);
    buildSection(gbSection);
    buildPage(gbPage);
    for (QGroupBox* g : {gbElement, gbSection, gbPage}) {
        g->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);  // the spare room stays below
        v->addWidget(g);
    }
    v->addStretch(1);

    // Any change to the template or to the selection rewrites all three forms from the document.
    connect(&doc_, &ReportDesignDocument::changed, this, &ReportDesignPanel::refresh);
    connect(&doc_, &ReportDesignDocument::selectionChanged, this, &ReportDesignPanel::refresh);
    // Fills the widgets with the document's values before the panel is first shown.
    refresh();
}

// ------------------------------------------------------------ building

void ReportDesignPanel::buildPage(QGroupBox* g)
{
    pageForm_ = newForm(g);
    edTitle = named(new QLineEdit(g), "edTitle");
    edTitle->setPlaceholderText(QStringLiteral("预览窗口的标题"));
    cbPaper = named(new QComboBox(g), "cbPaper");
    cbPaper->addItem(QStringLiteral("三分之一A4（241×93）"), int(ReportPaper::Third));
    cbPaper->addItem(QStringLiteral("二分之一A4（241×140）"), int(ReportPaper::Half));
    cbPaper->addItem(QStringLiteral("A4（210×297）"), int(ReportPaper::A4));
    cbPaper->addItem(QStringLiteral("自定义"), int(ReportPaper::Custom));
    // Paper sizes are kept between 10 and 2000 mm; margins below between 0 and 500 mm.
    spPaperWidth = mmSpin(g, "spPaperWidth", 10, 2000);
    spPaperHeight = mmSpin(g, "spPaperHeight", 10, 2000);
    cbOrientation = named(new QComboBox(g), "cbOrientation");
    cbOrientation->addItem(QStringLiteral("纵向"), int(ReportOrientation::Portrait));
    cbOrientation->addItem(QStringLiteral("横向"), int(ReportOrientation::Landscape));
    spMarginLeft = mmSpin(g, "spMarginLeft", 0, 500);
    spMarginTop = mmSpin(g, "spMarginTop", 0, 500);
    spMarginRight = mmSpin(g, "spMarginRight", 0, 500);
    spMarginBottom = mmSpin(g, "spMarginBottom", 0, 500);
    addFormRow(pageForm_, QStringLiteral("标题"), edTitle);
    addFormRow(pageForm_, QStringLiteral("纸张"), cbPaper);
    addFormRow(pageForm_, QStringLiteral("宽×高"), row({spPaperWidth, spPaperHeight}));
    addFormRow(pageForm_, QStringLiteral("方向"), cbOrientation);
    addFormRow(pageForm_, QStringLiteral("左、右边距"), row({spMarginLeft, spMarginRight}));
    addFormRow(pageForm_, QStringLiteral("上、下边距"), row({spMarginTop, spMarginBottom}));

    // textEdited fires only when the user types, not on setText in refreshPage, so no refreshing_
    // check is needed here; the fixed key merges a run of typing into one undo step.
    connect(edTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        doc_.change([&](ReportTemplate& tpl) { tpl.title = t; }, QStringLiteral("title"));
    });
    // activated fires only on the user's choice; with an empty key each paper choice is an undo
    // step of its own.
    connect(cbPaper, &QComboBox::activated, this, [this](int i) {
        const auto p = ReportPaper(cbPaper->itemData(i).toInt());
        editPage([p](ReportPage& pg) { pg.setPaper(p); }, {});
    });
    // Both size boxes share one merge key, so changing width and then height in a row stays one
    // undo step. While refreshing, editPage ignores the valueChanged these boxes emit.
    auto size = [this] {
        editPage([this](ReportPage& pg) { pg.setCustomSize(spPaperWidth->value(), spPaperHeight->value()); },
                 QStringLiteral("paper-size"));
    };
    connect(spPaperWidth, &QDoubleSpinBox::valueChanged, this, size);
    connect(spPaperHeight, &QDoubleSpinBox::valueChanged, this, size);
    connect(cbOrientation, &QComboBox::activated, this, [this](int i) {
        const auto o = ReportOrientation(cbOrientation->itemData(i).toInt());
        editPage([o](ReportPage& pg) { pg.orientation = o; }, {});
    });
    // The pointer to member picks which margin a box edits; the key includes the box's object
    // name, so each margin merges its own run and switching to another margin starts a new step.
    auto margin = [this](QDoubleSpinBox* s, double ReportPage::*m) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, s, m](double v) {
            editPage([m, v](ReportPage& pg) { pg.*m = v; }, QStringLiteral("margin:") + s->objectName());
        });
    };
    margin(spMarginLeft, &ReportPage::marginLeft);
    margin(spMarginTop, &ReportPage::marginTop);
    margin(spMarginRight, &ReportPage::marginRight);
    margin(spMarginBottom, &ReportPage::marginBottom);
}

void ReportDesignPanel::buildSection(QGroupBox* g)
{
    sectionForm_ = newForm(g);
    spSectionHeight = mmSpin(g, "spSectionHeight", 0, 1000);
    cbSectionDataset = named(new QComboBox(g), "cbSectionDataset");
    cbGroupColumn = named(new QComboBox(g), "cbGroupColumn");
    chNewPage = named(new QCheckBox(QStringLiteral("每张单据另起一页"), g), "chNewPage");
    chRepeat = named(new QCheckBox(QStringLiteral("续页上重印表头"), g), "chRepeat");
    // Rows: 0 height, 1 dataset, 2 group column, 3 new page, 4 repeat.
    addFormRow(sectionForm_, QStringLiteral("高度"), spSectionHeight);
    addFormRow(sectionForm_, QStringLiteral("数据"), cbSectionDataset);
    addFormRow(sectionForm_, QStringLiteral("分组字段"), cbGroupColumn);
    addFormRow(sectionForm_, QString(), chNewPage);
    addFormRow(sectionForm_, QString(), chRepeat);

    // Nothing while the panel itself shows the section's values.
    auto current = [this] { return refreshing_ ? std::nullopt : doc_.currentSection(); };
    connect(spSectionHeight, &QDoubleSpinBox::valueChanged, this, [this, current](double v) {
        // The key includes the section kind, so height changes merge only while they stay on one
        // section.
        if (auto k = current())
            doc_.setSectionHeight(*k, v, QStringLiteral("section-height:%1").arg(int(*k)));
    });
    // Dataset and group column are stored as the item data (the name), not as the shown text with
    // its caption.
    connect(cbSectionDataset, &QComboBox::activated, this, [this, current](int i) {
        const QString d = cbSectionDataset->itemData(i).toString();
        if (auto k = current())
            doc_.editSection(*k, [&](ReportSection& s) { s.dataset = d; });
    });
    connect(cbGroupColumn, &QComboBox::activated, this, [this, current](int i) {
        const QString c = cbGroupColumn->itemData(i).toString();
        if (auto k = current())
            doc_.editSection(*k, [&](ReportSection& s) { s.groupColumn = c; });
    });
    // toggled also fires on setChecked in refreshSection; the current() check keeps that from
    // becoming an edit.
    connect(chNewPage, &QCheckBox::toggled, this, [this, current](bool on) {
        if (auto k = current())
            doc_.editSection(*k, [&](ReportSection& s) { s.newPage = on; });
    });
    connect(chRepeat, &QCheckBox::toggled, this, [this, current](bool on) {
        if (auto k = current())
            doc_.editSection(*k, [&](ReportSection& s) { s.repeat = on; });
    });
}

void ReportDesignPanel::buildElement(QGroupBox* g)
{
    elementForm_ = newForm(g);
    lblKind = named(new QLabel(g), "lblKind");
    lblKind->setWordWrap(true);
    edText = named(new QPlainTextEdit(g), "edText");
    edText->setFixedHeight(58);
    edText->setTabChangesFocus(true);
    lblTextError = named(new QLabel(g), "lblTextError");
    lblTextError->setStyleSheet(QStringLiteral("color: #c62828;"));
    lblTextError->setWordWrap(true);
    cbDataset = named(new QComboBox(g), "cbDataset");
    cbField = named(new QComboBox(g), "cbField");
    cbField->setMaxVisibleItems(20);
    cbSum = named(new QComboBox(g), "cbSum");
    // cbSum's items are added in sumChoices order, which applyBinding relies on.
    for (const auto& c : sumChoices)
        cbSum->addItem(QString::fromUtf8(c.caption));
    btnInsert = named(new QToolButton(g), "btnInsert");
    btnInsert->setText(QStringLiteral("插入"));
    btnInsert->setToolTip(QStringLiteral("在文本中插入页码等"));
    btnInsert->setPopupMode(QToolButton::InstantPopup);
    auto* insertMenu = new QMenu(btnInsert);
    // Inserts the placeholder at the text cursor; insertPlainText raises textChanged, so the edit
    // reaches the document through the edText handler below.
    auto addInsert = [this, insertMenu](const QString& caption, const QString& text) {
        QAction* a = insertMenu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, text] {
            edText->insertPlainText(text);
            edText->setFocus();
        });
    };
    addInsert(QStringLiteral("页码"), QStringLiteral("{page}"));
    addInsert(QStringLiteral("总页数"), QStringLiteral("{pages}"));
    addInsert(QStringLiteral("第几页 共几页"), QStringLiteral("第{page}页 共{pages}页"));
    btnInsert->setMenu(insertMenu);

    cbFont = named(new QComboBox(g), "cbFont");
    cbFont->setEditable(true);
    // Editable: a font not in the list can be typed; the tooltip says how such a font prints.
    cbFont->addItems({QStringLiteral("宋体"), QStringLiteral("黑体")});
    cbFont->setToolTip(QStringLiteral("宋体打印为宋体字，其他字体打印为黑体字"));
    spFontSize = named(new QDoubleSpinBox(g), "spFontSize");
    spFontSize->setRange(4, 72);
    spFontSize->setDecimals(1);
    spFontSize->setSuffix(QStringLiteral(" 磅"));
    spFontSize->setKeyboardTracking(false);
    btnBold = toggle(g, "btnBold", QStringLiteral("粗"), QStringLiteral("粗体"));
    QFont bf = btnBold->font();
    bf.setBold(true);
    btnBold->setFont(bf);
    btnItalic = toggle(g, "btnItalic", QStringLiteral("斜"), QStringLiteral("斜体"));
    QFont itf = btnItalic->font();
    itf.setItalic(true);
    btnItalic->setFont(itf);
    btnUnderline = toggle(g, "btnUnderline", QStringLiteral("下"), QStringLiteral("下划线"));
    QFont uf = btnUnderline->font();
    uf.setUnderline(true);
    btnUnderline->setFont(uf);
    cbAlign = named(new QComboBox(g), "cbAlign");
    cbAlign->addItem(QStringLiteral("左对齐"), int(ReportHAlign::Left));
    cbAlign->addItem(QStringLiteral("居中"), int(ReportHAlign::Center));
    cbAlign->addItem(QStringLiteral("右对齐"), int(ReportHAlign::Right));
    cbVAlign = named(new QComboBox(g), "cbVAlign");
    cbVAlign->addItem(QStringLiteral("靠上"), int(ReportVAlign::Top));
    cbVAlign->addItem(QStringLiteral("上下居中"), int(ReportVAlign::Middle));
    cbVAlign->addItem(QStringLiteral("靠下"), int(ReportVAlign::Bottom));
    chBorderLeft = named(new QCheckBox(QStringLiteral("左"), g), "chBorderLeft");
    chBorderTop = named(new QCheckBox(QStringLiteral("上"), g), "chBorderTop");
    chBorderRight = named(new QCheckBox(QStringLiteral("右"), g), "chBorderRight");
    chBorderBottom = named(new QCheckBox(QStringLiteral("下"), g), "chBorderBottom");
    auto* btnBorderAll = named(new QToolButton(g), "btnBorderAll");
    btnBorderAll->setText(QStringLiteral("全"));
    btnBorderAll->setToolTip(QStringLiteral("四边都有框线"));
    auto* btnBorderNone = named(new QToolButton(g), "btnBorderNone");
    btnBorderNone->setText(QStringLiteral("无"));
    btnBorderNone->setToolTip(QStringLiteral("没有框线"));
    // Line width from 0.1 to 5 mm in 0.1 mm steps, shown with two decimals.
    spLineWidth = mmSpin(g, "spLineWidth", 0.1, 5, 0.1);
    spLineWidth->setDecimals(2);
    cbFormat = named(new QComboBox(g), "cbFormat");
    cbFormat->setEditable(true);
    // The first, empty format leaves the value as it is; other formats can be typed.
    cbFormat->addItems({QString(), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                        QStringLiteral("#,##0.00"), QStringLiteral("0.##"), QStringLiteral("yyyy-MM-dd"),
                        QStringLiteral("yyyy年M月d日")});
    cbFormat->setToolTip(QStringLiteral("数字：0、0.00、#,##0.00、0.##；日期：yyyy-MM-dd、yyyy年M月d日；空＝原样"));
    // Positions may be negative and sizes too; the geometry handlers below bound each value by the
    // element's section before it is stored.
    spX = mmSpin(g, "spX", -1000, 2000, 0.5);
    spY = mmSpin(g, "spY", -1000, 2000, 0.5);
    spW = mmSpin(g, "spW", -2000, 2000, 0.5);
    spH = mmSpin(g, "spH", -2000, 2000, 0.5);
    btnPicture = named(new QPushButton(QStringLiteral("更换图片…"), g), "btnPicture");
    btnPicture->setAutoDefault(false);  // Enter in the fields must not pick a picture

    // The stretch keeps the three style buttons at the left.
    auto* styles = row({btnBold, btnItalic, btnUnderline});
    styles->addStretch(1);
    auto* borders = row({chBorderLeft, chBorderTop, chBorderRight, chBorderBottom, btnBorderAll, btnBorderNone});
    // These rows must be added in the order of ElementRow, whose values are their row numbers.
    addFormRow(elementForm_, QStringLiteral("选中"), lblKind);
    addFormRow(elementForm_, QStringLiteral("文本"), edText);
    addFormRow(elementForm_, QString(), lblTextError);
    addFormRow(elementForm_, QStringLiteral("数据"), cbDataset);
    addFormRow(elementForm_, QStringLiteral("字段"), cbField);
    addFormRow(elementForm_, QStringLiteral("取值"), row({cbSum, btnInsert}));
    addFormRow(elementForm_, QStringLiteral("字体"), row({cbFont, spFontSize}));
    addFormRow(elementForm_, QStringLiteral("字形"), styles);
    addFormRow(elementForm_, QStringLiteral("对齐"), row({cbAlign, cbVAlign}));
    addFormRow(elementForm_, QStringLiteral("框线"), borders);
    addFormRow(elementForm_, QStringLiteral("线宽"), spLineWidth);
    addFormRow(elementForm_, QStringLiteral("格式"), cbFormat);
    addFormRow(elementForm_, QStringLiteral("左、上"), row({spX, spY}));
    addFormRow(elementForm_, QStringLiteral("宽、高"), row({spW, spH}));
    addFormRow(elementForm_, QString(), btnPicture);

    // textChanged fires on setPlainText as well, hence the refreshing_ check; the key includes the
    // selection, so typing merges into one step only while the same elements stay selected.
    connect(edText, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        const QString t = edText->toPlainText();
        editElements([&](ReportElement& e) { e.text = t; }, QStringLiteral("text:") + doc_.selectionKey());
    });
    // A new dataset refills the field list with no field chosen, so applyBinding then binds only a
    // row count, the one choice that needs no field.
    connect(cbDataset, &QComboBox::activated, this, [this] {
        fillFields(cbDataset->currentData().toString(), QString());
        applyBinding();
    });
    connect(cbField, &QComboBox::activated, this, &ReportDesignPanel::applyBinding);
    connect(cbSum, &QComboBox::activated, this, &ReportDesignPanel::applyBinding);
    // currentTextChanged fires on every keystroke in the editable box; a blank name is ignored and
    // the name is stored trimmed.
    connect(cbFont, &QComboBox::currentTextChanged, this, [this](const QString& f) {
        if (!refreshing_ && !f.trimmed().isEmpty())
            editElements([&](ReportElement& e) { e.font.family = f.trimmed(); }, QStringLiteral("font:") + doc_.selectionKey());
    });
    // No refreshing_ check here: editElements does it.
    connect(spFontSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editElements([v](ReportElement& e) { e.font.size = v; }, QStringLiteral("size:") + doc_.selectionKey());
    });
    // Style toggles have no merge key, so each click is an undo step of its own.
    connect(btnBold, &QToolButton::toggled, this, [this](bool on) { editElements([on](ReportElement& e) { e.font.bold = on; }); });
    connect(btnItalic, &QToolButton::toggled, this, [this](bool on) { editElements([on](ReportElement& e) { e.font.italic = on; }); });
    connect(btnUnderline, &QToolButton::toggled, this,
            [this](bool on) { editElements([on](ReportElement& e) { e.font.underline = on; }); });
    connect(cbAlign, &QComboBox::activated, this, [this](int i) {
        const auto a = ReportHAlign(cbAlign->itemData(i).toInt());
        editElements([a](ReportElement& e) { e.align = a; });
    });
    connect(cbVAlign, &QComboBox::activated, this, [this](int i) {
        const auto a = ReportVAlign(cbVAlign->itemData(i).toInt());
        editElements([a](ReportElement& e) { e.valign = a; });
    });
    // A side's box sets or clears that side's bit alone; the all and none buttons below replace
    // the whole mask.
    connect(chBorderLeft, &QCheckBox::toggled, this, [this](bool on) { setBorderSide(BorderLeft, on); });
    connect(chBorderTop, &QCheckBox::toggled, this, [this](bool on) { setBorderSide(BorderTop, on); });
    connect(chBorderRight, &QCheckBox::toggled, this, [this](bool on) { setBorderSide(BorderRight, on); });
    connect(chBorderBottom, &QCheckBox::toggled, this, [this](bool on) { setBorderSide(BorderBottom, on); });
    connect(btnBorderAll, &QToolButton::clicked, this, [this] { editElements([](ReportElement& e) { e.border = BorderAll; }); });
    connect(btnBorderNone, &QToolButton::clicked, this, [this] { editElements([](ReportElement& e) { e.border = BorderNone; }); });
    connect(spLineWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editElements([v](ReportElement& e) { e.lineWidth = v; }, QStringLiteral("linewidth:") + doc_.selectionKey());
    });
    // An empty format is stored too, meaning the value prints as it is.
    connect(cbFormat, &QComboBox::currentTextChanged, this, [this](const QString& f) {
        if (!refreshing_)
            editElements([&](ReportElement& e) { e.format = f.trimmed(); }, QStringLiteral("format:") + doc_.selectionKey());
    });
    // A position typed moves the element, a size resizes it, both no
    // further than the edges of its section.
    auto geometry = [this](QDoubleSpinBox* s, bool move, const std::function<void(QRectF&, double)>& set) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, s, move, set](double v) {
            if (refreshing_ || doc_.selection().size() != 1)
                return;
            const ReportElementRef r = doc_.selection().front();
            // The selected reference is taken to name an existing element; element() is not
            // checked for null here.
            QRectF rc = doc_.element(r)->rect;
            set(rc, v);
            rc = move ? doc_.keptInside(r.section, rc) : doc_.clippedInside(r.section, rc);
            doc_.setElementRect(r, rc, QStringLiteral("geometry:") + s->objectName() + doc_.selectionKey());
        });
    };
    geometry(spX, true, [](QRectF& r, double v) { r.moveLeft(v); });
    geometry(spY, true, [](QRectF& r, double v) { r.moveTop(v); });
    geometry(spW, false, [](QRectF& r, double v) { r.setWidth(v); });
    geometry(spH, false, [](QRectF& r, double v) { r.setHeight(v); });
    connect(btnPicture, &QPushButton::clicked, this, &ReportDesignPanel::pickPicture);
}

// ------------------------------------------------------------ edits

void ReportDesignPanel::editPage(const std::function<void(ReportPage&)>& f, const QString& key)
{
    // The page is changed on a copy; when setPage refuses it, refreshPage puts the document's page
    // back into the widgets, which still show the refused value.
    if (refreshing_)
        return;
    ReportPage p = doc_.tpl().page;
    f(p);
    if (!doc_.setPage(p, key)) {
        Q_EMIT message(QStringLiteral("页边距太大，纸张上没有可打印的地方了。"));
        refreshPage();
    }
}

// Applies f to each selected element through the document, with the key for merging; does nothing
// while the panel is refreshing.
void ReportDesignPanel::editElements(const std::function<void(ReportElement&)>& f, const QString& key)
{
    if (!refreshing_)
        doc_.editSelection(f, key);
}

void ReportDesignPanel::setBorderSide(int side, bool on)
{
    // Sets or clears one side's bit and keeps the others. Example: with left and top on, clearing
    // top leaves only left.
    editElements([side, on](ReportElement& e) { e.border = on ? (e.border | side) : (e.border & ~side); });
}

// Builds the expression from the three combo boxes and binds it into the text of each selected
// Field or Memo element; other kinds in the selection stay as they are.
void ReportDesignPanel::applyBinding()
{
    if (refreshing_)
        return;
    // With no summary chosen (index -1) the first choice, the current row's value, is used.
    const SumChoice& c = sumChoices[std::max(0, cbSum->currentIndex())];
    ReportExpr x;
    x.kind = c.kind;
    x.scope = c.scope;
    x.dataset = cbDataset->currentData().toString();
    x.field = cbField->currentData().toString();
    // Nothing is bound without a dataset, or without a field unless the choice is a row count.
    if (x.dataset.isEmpty() || (x.kind != ReportExpr::Count && x.field.isEmpty()))
        return;
    editElements([&](ReportElement& e) {
        if (e.kind == ReportElementKind::Field || e.kind == ReportElementKind::Memo)
            e.text = bindExpression(e.text, x);
    });
}

// Reads a picture file and returns it as PNG bytes; on failure it warns and returns an empty
// array, which the caller takes as nothing picked.
QByteArray ReportDesignPanel::pictureFromFile(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull()) {
        Msg::warning(QStringLiteral("无法读取图片文件：%1").arg(path), QStringLiteral("报表设计"));
        return {};
    }
    // A logo or a stamp needs no more; a photo straight from a camera would
    // make the template file needlessly large.
    constexpr int maxSide = 1600;
    // Scales so that the longer side is 1600 px with the aspect kept. Example: 4000×3000 becomes
    // 1600×1200; 1200×800 is left as it is.
    if (img.width() > maxSide || img.height() > maxSide)
        img = img.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Encodes the picture as PNG into a byte array in memory.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// A cancelled file dialog gives an empty path and changes nothing.
void ReportDesignPanel::pickPicture()
{
    const QString path = Msg::openFileName(QStringLiteral("选择图片"), QString(),
                                           QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    const QByteArray png = pictureFromFile(path);
    if (!png.isEmpty())
        editElements([&](ReportElement& e) {
            if (e.kind == ReportElementKind::Image)
                e.image = png;
        });
}

// Focuses the text box and selects its text, so typing replaces it; does nothing while the text
// row is hidden or the box disabled.
void ReportDesignPanel::focusText()
{
    if (!edText->isEnabled() || !edText->isVisible())
        return;
    edText->setFocus(Qt::OtherFocusReason);
    edText->selectAll();
}

// ------------------------------------------------------------ showing

const ReportElement* ReportDesignPanel::first() const
{
    // The first selected element, whose values the forms show when several are selected; null with
    // no selection.
    return doc_.selection().empty() ? nullptr : doc_.element(doc_.selection().front());
}

// True only when every selected element passes f; false on an empty selection, so no row is shown
// for nothing.
bool ReportDesignPanel::allOf(const std::function<bool(const ReportElement&)>& f) const
{
    if (doc_.selection().empty())
        return false;
    for (const auto& r : doc_.selection())
        if (!f(*doc_.element(r)))
            return false;
    return true;
}

// The flag stays set over all three refreshes, so none of the widget signals they raise writes
// back into the document.
void ReportDesignPanel::refresh()
{
    refreshing_ = true;
    refreshPage();
    refreshSection();
    refreshElement();
    refreshing_ = false;
}

void ReportDesignPanel::refreshPage()
{
    // Keeps the caller's flag: this runs both inside refresh and on its own after setPage refuses
    // a page.
    const bool was = refreshing_;
    refreshing_ = true;
    const ReportPage& p = doc_.tpl().page;
    // Set only when it differs, so the text box is not reset while the user types into it and each
    // keystroke comes back through refresh.
    if (edTitle->text() != doc_.tpl().title)
        edTitle->setText(doc_.tpl().title);
    setCurrentData(cbPaper, int(p.paper));
    spPaperWidth->setValue(p.width);
    spPaperHeight->setValue(p.height);
    setCurrentData(cbOrientation, int(p.orientation));
    spMarginLeft->setValue(p.marginLeft);
    spMarginTop->setValue(p.marginTop);
    spMarginRight->setValue(p.marginRight);
    spMarginBottom->setValue(p.marginBottom);
    refreshing_ = was;
}

void ReportDesignPanel::refreshSection()
{
    // Without a current section the section box is hidden and nothing else is filled.
    const auto k = doc_.currentSection();
    const ReportSection* s = k ? doc_.section(*k) : nullptr;
    gbSection->setVisible(s != nullptr);
    if (!s)
        return;
    gbSection->setTitle(QStringLiteral("节：%1").arg(sectionCaption(s->kind)));
    spSectionHeight->setValue(s->height);
    // Row 1 (dataset) is for master headers and details only, row 2 (group column) for group
    // headers, rows 3 and 4 (new page, repeat) for master headers.
    const bool hasData = s->kind == ReportSectionKind::MasterHeader || s->kind == ReportSectionKind::Detail;
    showRow(sectionForm_, 1, hasData);
    if (hasData)
        fillDatasets(cbSectionDataset, s->dataset);
    const bool group = s->kind == ReportSectionKind::GroupHeader;
    showRow(sectionForm_, 2, group);
    if (group) {
        cbGroupColumn->clear();
        // Offers the detail dataset's columns; a group column not among them is added as it stands
        // so that it is still shown and kept.
        for (const auto& c : catalog_.columns(doc_.tpl().detailDataset()))
            cbGroupColumn->addItem(c.caption.isEmpty() ? c.name : QStringLiteral("%1  %2").arg(c.name, c.caption), c.name);
        if (cbGroupColumn->findData(s->groupColumn) < 0)
            cbGroupColumn->addItem(s->groupColumn, s->groupColumn);
        setCurrentData(cbGroupColumn, s->groupColumn);
    }
    const bool master = s->kind == ReportSectionKind::MasterHeader;
    showRow(sectionForm_, 3, master);
    showRow(sectionForm_, 4, master);
    // The check boxes are set even when their rows are hidden.
    chNewPage->setChecked(s->newPage);
    chRepeat->setChecked(s->repeat);
}

// Lists in order the datasets the sections name (lowercased), those named in the elements'
// expressions, then the rest this form prints from, then the current one if still absent, without
// repeats. Items show name and caption; the data is the name.
void ReportDesignPanel::fillDatasets(QComboBox* box, const QString& current)
{
    box->clear();
    // The datasets the template reads first (its texts may be half typed).
    QStringList names;
    for (const ReportSection& s : doc_.tpl().sections()) {
        if (!s.dataset.isEmpty() && !names.contains(s.dataset.toLower()))
            names << s.dataset.toLower();
        for (const ReportElement& e : s.elements)
            for (const auto& x : findExpressions(e.text))
                if (!x.expr.dataset.isEmpty() && !names.contains(x.expr.dataset))
                    names << x.expr.dataset;
    }
    // Then the rest of what this form prints from; other forms' data are
    // not offered.
    for (const QString& n : catalog_.formDatasets(doc_.tpl(), doc_.path()))
        if (!names.contains(n))
            names << n;
    if (!current.isEmpty() && !names.contains(current.toLower()))
        names << current.toLower();
    for (const QString& n : names) {
        const QString cap = catalog_.captionOf(n);
        box->addItem(cap.isEmpty() ? n : QStringLiteral("%1  %2").arg(n, cap), n);
    }
    // The current dataset is matched lowercased, as the section names were added.
    setCurrentData(box, current.toLower());
}

// The first item is empty with empty data, so no field can be chosen; a current field unknown to
// the catalog is added as it stands so it is still shown.
void ReportDesignPanel::fillFields(const QString& dataset, const QString& current)
{
    cbField->clear();
    cbField->addItem(QString(), QString());
    for (const auto& c : catalog_.columns(dataset))
        cbField->addItem(c.caption.isEmpty() ? c.name : QStringLiteral("%1  %2").arg(c.name, c.caption), c.name);
    if (!current.isEmpty() && cbField->findData(current) < 0)
        cbField->addItem(current, current);
    setCurrentData(cbField, current);
}

// Shows only rows that fit every selected element. Example: a line and a text selected make texts
// and strokes false, so neither font rows nor line width are shown; with several text elements the
// style rows show the first one's values.
void ReportDesignPanel::refreshElement()
{
    const auto& sel = doc_.selection();
    const ReportElement* e = first();
    gbElement->setVisible(e != nullptr);
    if (!e)
        return;
    const bool single = sel.size() == 1;
    const auto is = [](ReportElementKind k) { return [k](const ReportElement& x) { return x.kind == k; }; };
    const bool texts = allOf([](const ReportElement& x) { return x.hasText(); });
    const bool values = allOf([](const ReportElement& x) {
        return x.kind == ReportElementKind::Field || x.kind == ReportElementKind::Memo;
    });
    // Strokes are elements with no text that are not pictures, for which line width is the only
    // style shown.
    const bool strokes = allOf([](const ReportElement& x) { return !x.hasText() && x.kind != ReportElementKind::Image; });

    lblKind->setText(single ? QStringLiteral("%1（%2）").arg(elementCaption(e->kind), sectionCaption(sel.front().section))
                            : QStringLiteral("%1 个对象").arg(sel.size()));
    showRow(elementForm_, RowText, single && texts);
    if (single && texts && edText->toPlainText() != e->text)
        edText->setPlainText(e->text);
    QString error;
    // The text of a single Field or Memo is parsed only to show a parse error below it; nothing is
    // changed.
    if (single && values) {
        try {
            parseReportText(e->text);
        } catch (const ReportError& err) {
            error = err.message();
        }
    }
    lblTextError->setText(error);
    showRow(elementForm_, RowError, !error.isEmpty());
    // One binding at a time: several fields bound to one column make no form.
    for (int r : {RowDataset, RowField, RowValue})
        showRow(elementForm_, r, single && values);
    if (single && values) {
        // A Field binding matches the first choice whatever its scope; a sum or count must match
        // kind and scope. With no match, the first choice is shown.
        const auto bound = boundExpression(e->text);
        QString ds, field;
        int sum = 0;
        if (bound) {
            ds = bound->dataset;
            field = bound->field;
            for (int i = 0; i < int(std::size(sumChoices)); ++i)
                if (sumChoices[i].kind == bound->kind && (bound->kind == ReportExpr::Field || sumChoices[i].scope == bound->scope))
                    sum = i;
        } else {
            // With no binding yet, the dataset offered is the section's own, else the template's
            // master dataset, else its detail dataset.
            const ReportSection* s = doc_.section(sel.front().section);
            ds = !s->dataset.isEmpty() ? s->dataset
                 : !doc_.tpl().masterDataset().isEmpty() ? doc_.tpl().masterDataset()
                                                         : doc_.tpl().detailDataset();
        }
        fillDatasets(cbDataset, ds);
        fillFields(ds, field);
        cbSum->setCurrentIndex(sum);
    }

    for (int r : {RowFont, RowStyle, RowAlign, RowBorder})
        showRow(elementForm_, r, texts);
    showRow(elementForm_, RowFormat, values);
    if (texts) {
        cbFont->setCurrentText(e->font.family);
        spFontSize->setValue(e->font.size);
        btnBold->setChecked(e->font.bold);
        btnItalic->setChecked(e->font.italic);
        btnUnderline->setChecked(e->font.underline);
        setCurrentData(cbAlign, int(e->align));
        setCurrentData(cbVAlign, int(e->valign));
        chBorderLeft->setChecked(e->border & BorderLeft);
        chBorderTop->setChecked(e->border & BorderTop);
        chBorderRight->setChecked(e->border & BorderRight);
        chBorderBottom->setChecked(e->border & BorderBottom);
    }
    // Set only when it differs, since setting the editable text would disturb the user's typing.
    if (values && cbFormat->currentText() != e->format)
        cbFormat->setCurrentText(e->format);
    showRow(elementForm_, RowLineWidth, texts || strokes);
    // Line width is filled even when its row is hidden.
    spLineWidth->setValue(e->lineWidth);

    // Position and size are shown for a single element only, as the geometry handlers edit one
    // element.
    showRow(elementForm_, RowPosition, single);
    showRow(elementForm_, RowSize, single);
    if (single) {
        spX->setValue(e->rect.x());
        spY->setValue(e->rect.y());
        spW->setValue(e->rect.width());
        spH->setValue(e->rect.height());
    }
    // The picture button is for a single picture element only.
    showRow(elementForm_, RowPicture, single && allOf(is(ReportElementKind::Image)));
}
