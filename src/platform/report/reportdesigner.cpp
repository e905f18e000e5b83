/*
 * Builds the designer window around a ReportDesignDocument: a canvas in a scroll area with rulers,
 * a property panel, a toolbar and a status bar, all wired to the document's signals. Each
 * historyChanged reruns the catalog's name check, which marks unprintable fields and sections on
 * the canvas and feeds the status bar. Each changed refreshes the layout summary of how many
 * detail rows fit a page. Saving, previewing and closing look at the template's problems, and
 * closing with unsaved edits offers to save first. runDesigner and the DesignReport overloads open
 * a template (read from file while skipping unreadable parts, or built fresh), run the dialog and
 * hand back what was last saved.
 */
#include "platform/report/reportdesigner.h"
#include "platform/report/report.h"
#include "platform/report/reportcatalog.h"
#include "platform/report/reportdesigncanvas.h"
#include "platform/report/reportdesignpanel.h"
#include "platform/report/reportfieldbinding.h"
#include "platform/report/reportruler.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Small drawn icons for the tools, so that they read at a glance.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
{
    // A 20 by 20 transparent pixmap with antialiasing and a shared dark pen. The callback draws on
    // it, then it becomes the icon.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2b, 0x3a, 0x4e), 1.5));
    draw(p);
    return QIcon(pm);
}

QIcon toolIcon(std::optional<ReportElementKind> k)
{
    return drawnIcon([k](QPainter& p) {
        QFont f = p.font();
        // No element kind means the selection tool, drawn as a white-filled pointer arrow.
        if (!k) {
            QPainterPath arrow;
            arrow.moveTo(6, 3);
            arrow.lineTo(6, 16);
            arrow.lineTo(9.5, 12.5);
            arrow.lineTo(12, 17.5);
            arrow.lineTo(14, 16.5);
            arrow.lineTo(11.5, 11.5);
            arrow.lineTo(16, 11.5);
            arrow.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(arrow);
            return;
        }
        switch (*k) {
        case ReportElementKind::Label:
            f.setPixelSize(15);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
            break;
        case ReportElementKind::Field:
            p.setBrush(QColor(0xea, 0xf3, 0xff));
            p.drawRect(QRectF(2, 5, 16, 10));
            f.setPixelSize(8);
            p.setFont(f);
            p.drawText(QRectF(2, 5, 16, 10), Qt::AlignCenter, QStringLiteral("ab"));
            break;
        case ReportElementKind::Memo:
            for (int y : {5, 9, 13})
                p.drawLine(QPointF(3, y), QPointF(17, y));
            p.drawLine(QPointF(3, 17), QPointF(11, 17));
            break;
        case ReportElementKind::Line:
            p.setPen(QPen(QColor(0x2b, 0x3a, 0x4e), 2));
            p.drawLine(QPointF(3, 16), QPointF(17, 4));
            break;
        case ReportElementKind::Rect:
            p.drawRect(QRectF(3, 5, 14, 10));
            break;
        case ReportElementKind::Image:
            p.drawRect(QRectF(2.5, 4, 15, 12));
            p.setBrush(QColor(0x4c, 0x8b, 0x3e));
            p.drawPolygon(QPolygonF({QPointF(4, 15), QPointF(9, 9), QPointF(12, 12.5), QPointF(14, 10.5), QPointF(16, 15)}));
            p.setBrush(QColor(0xf2, 0xb1, 0x34));
            p.drawEllipse(QPointF(13.5, 7), 1.6, 1.6);
            break;
        }
    });
}

QIcon gridIcon()
{
    return drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0x2b, 0x3a, 0x4e), 1));
        // i takes 3, 7, 11 and 15, giving four vertical and four horizontal lines.
        for (int i = 3; i <= 17; i += 4) {
            p.drawLine(QPointF(i, 3), QPointF(i, 17));
            p.drawLine(QPointF(3, i), QPointF(17, i));
        }
    });
}

} // namespace

ReportTemplate newReportTemplate()
{
    ReportTemplate t;
    // Heights are in mm. Only the master header and the detail get a dataset here.
    t.addSection(ReportSectionKind::MasterHeader, 25).dataset = QStringLiteral("qkhdb_s");
    t.addSection(ReportSectionKind::DetailHeader, 7);
    t.addSection(ReportSectionKind::Detail, 6).dataset = QStringLiteral("qdddb_s");
    t.addSection(ReportSectionKind::MasterFooter, 15);
    return t;
}

ReportDesigner::ReportDesigner(const ReportTemplate& t, const QString& path, const ReportCatalog& catalog,
                               QWidget* parent)
    : QDialog(parent), catalog_(catalog)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Within the screen it opens on, its frame and title bar included, as
    // every window is (Msg::exec, platform/ui/screenfit.h).
    resize(1280, 820);

    canvas_ = new ReportDesignCanvas(doc_, this);
    // Element creation and expression captions are routed through the dialog, which holds the
    // catalog that both need.
    canvas_->newElement = [this](ReportElementKind k, ReportSectionKind s, const QRectF& mm) { return makeElement(k, s, mm); };
    canvas_->expressionName = [this](const ReportExpr& x) { return expressionName(x); };
    scroll_ = named(new QScrollArea(this), "scroll");
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* view = new QWidget(this);
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* corner = new QLabel(QStringLiteral("mm"), view);
    corner->setAlignment(Qt::AlignCenter);
    corner->setFixedSize(ReportRuler::thickness, ReportRuler::thickness);
    corner->setStyleSheet(QStringLiteral("background: #d5dae0; color: #555d68; font-size: 8pt;"));
    grid->addWidget(corner, 0, 0);
    // Each ruler is given the canvas and the scroll area so it can follow the canvas's scale and
    // scroll offset.
    grid->addWidget(new ReportRuler(Qt::Horizontal, canvas_, scroll_, view), 0, 1);
    grid->addWidget(new ReportRuler(Qt::Vertical, canvas_, scroll_, view), 1, 0);
    grid->addWidget(scroll_, 1, 1);

    panel_ = new ReportDesignPanel(doc_, catalog_, this);
    auto* panelScroll = named(new QScrollArea(this), "panelScroll");
    panelScroll->setWidget(panel_);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(320);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* split = named(new QSplitter(Qt::Horizontal, this), "splitter");
    split->addWidget(view);
    split->addWidget(panelScroll);
    // Only the design view stretches when the window widens. The panel keeps its width.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({840, 340});

    buildToolBar();

    auto* status = named(new QStatusBar(this), "status");
    status->setSizeGripEnabled(false);
    lblPos = named(new QLabel(this), "lblPos");
    lblPos->setMinimumWidth(230);
    lblSel = named(new QLabel(this), "lblSel");
    lblLayout = named(new QLabel(this), "lblLayout");
    lblMessage = named(new QLabel(this), "lblMessage");
    lblMessage->setStyleSheet(QStringLiteral("color: #1e5fb4;"));
    status->addWidget(lblPos);
    status->addWidget(lblSel, 1);
    status->addWidget(lblMessage);
    status->addPermanentWidget(lblLayout);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(toolBar);
    v->addWidget(split, 1);
    v->addWidget(status);

    connect(canvas_, &ReportDesignCanvas::pointerMoved, lblPos, &QLabel::setText);
    connect(canvas_, &ReportDesignCanvas::toolFinished, this, [this] { actSelect->setChecked(true); });
    connect(canvas_, &ReportDesignCanvas::editTextRequested, panel_, &ReportDesignPanel::focusText);
    connect(panel_, &ReportDesignPanel::message, this, &ReportDesigner::showMessage);
    // Qt calls slots in connection order, so checkNames refreshes nameFaults_ before updateState
    // reads them for the status text.
    connect(&doc_, &ReportDesignDocument::historyChanged, this, &ReportDesigner::checkNames);
    connect(&doc_, &ReportDesignDocument::historyChanged, this, &ReportDesigner::updateState);
    connect(&doc_, &ReportDesignDocument::selectionChanged, this, &ReportDesigner::updateState);
    connect(&doc_, &ReportDesignDocument::changed, this, &ReportDesigner::updateLayoutInfo);

    // setTemplate emits historyChanged, which runs checkNames, so name faults are already known
    // once construction ends. runDesigner relies on this through unprintableNames().
    doc_.setTemplate(t, path);
    // A path with no file yet only gets a status message; the file is created on first save.
    if (!QFileInfo::exists(path))
        showMessage(QStringLiteral("新模板，保存后创建文件 %1").arg(QFileInfo(path).fileName()));
    updateState();
    updateLayoutInfo();
    canvas_->setFocus();
}

QAction* ReportDesigner::addAction(const char* name, const QString& text, const QIcon& icon, const QString& tip)
{
    QAction* a = toolBar->addAction(icon, text);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(tip.isEmpty() ? text : tip);
    // The button gets the action's name with "btn" for "act".
    if (QWidget* w = toolBar->widgetForAction(a))
        w->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name).mid(3));
    return a;
}

void ReportDesigner::buildToolBar()
{
    toolBar = named(new QToolBar(this), "toolBar");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(18, 18));
    toolBar->setStyleSheet(QStringLiteral("QToolBar { border-bottom: 1px solid #c4cad2; padding: 2px; spacing: 2px; }"));

    actSave = addAction("actSave", QStringLiteral("保存"), style()->standardIcon(QStyle::SP_DialogSaveButton),
                        QStringLiteral("保存模板 (Ctrl+S)"));
    actSave->setShortcut(QKeySequence::Save);
    actPreview = addAction("actPreview", QStringLiteral("预览"), style()->standardIcon(QStyle::SP_FileDialogContentsView),
                           QStringLiteral("用打印缓冲区中的数据预览"));
    toolBar->addSeparator();
    actUndo = addAction("actUndo", QStringLiteral("撤销"), style()->standardIcon(QStyle::SP_ArrowBack),
                        QStringLiteral("撤销 (Ctrl+Z)"));
    actUndo->setShortcut(QKeySequence::Undo);
    actRedo = addAction("actRedo", QStringLiteral("重做"), style()->standardIcon(QStyle::SP_ArrowForward),
                        QStringLiteral("重做 (Ctrl+Y)"));
    actRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    actDelete = addAction("actDelete", QStringLiteral("删除"), style()->standardIcon(QStyle::SP_TrashIcon),
                          QStringLiteral("删除选中的对象 (Delete)"));
    toolBar->addSeparator();

    // The action group makes the checkable tool actions exclusive, so checking one unchecks the
    // others.
    tools = new QActionGroup(this);
    auto tool = [this](const char* name, const QString& text, std::optional<ReportElementKind> k, const QString& tip) {
        QAction* a = addAction(name, text, toolIcon(k), tip);
        a->setCheckable(true);
        tools->addAction(a);
        // Each tool passes its element kind (none for select) to the canvas, and focus returns to
        // the canvas so keys reach it.
        connect(a, &QAction::triggered, this, [this, k] {
            canvas_->setTool(k);
            canvas_->setFocus();
        });
        return a;
    };
    actSelect = tool("actSelect", QStringLiteral("选择"), std::nullopt, QStringLiteral("选择、移动和调整对象"));
    actLabel = tool("actLabel", QStringLiteral("文本"), ReportElementKind::Label, QStringLiteral("添加固定文字，点或拖出位置"));
    actField = tool("actField", QStringLiteral("字段"), ReportElementKind::Field, QStringLiteral("添加数据字段，点或拖出位置"));
    actMemo = tool("actMemo", QStringLiteral("多行文本"), ReportElementKind::Memo, QStringLiteral("添加可换行的文字"));
    actLine = tool("actLine", QStringLiteral("直线"), ReportElementKind::Line, QStringLiteral("添加直线，拖出起点到终点"));
    actRect = tool("actRect", QStringLiteral("矩形框"), ReportElementKind::Rect, QStringLiteral("添加矩形框"));
    actImage = tool("actImage", QStringLiteral("图片"), ReportElementKind::Image, QStringLiteral("添加图片（如公司标志、印章）"));
    actSelect->setChecked(true);
    toolBar->addSeparator();

    btnAddSection = named(new QToolButton(toolBar), "btnAddSection");
    btnAddSection->setText(QStringLiteral("添加节"));
    btnAddSection->setToolTip(QStringLiteral("添加页眉、表头、表尾等节"));
    btnAddSection->setPopupMode(QToolButton::InstantPopup);
    btnAddSection->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mnAddSection = new QMenu(btnAddSection);
    mnAddSection->setObjectName(QStringLiteral("mnAddSection"));
    // Iterates the section kinds by integer value from PageHeader through ReportFooter. Each
    // action stores its kind in data() for the enabling pass below.
    for (int k = int(ReportSectionKind::PageHeader); k <= int(ReportSectionKind::ReportFooter); ++k) {
        const auto kind = ReportSectionKind(k);
        QAction* a = mnAddSection->addAction(sectionCaption(kind));
        a->setObjectName(QStringLiteral("actAdd_") + sectionKindName(kind));
        a->setData(k);
        connect(a, &QAction::triggered, this, [this, kind] { addSection(kind); });
    }
    connect(mnAddSection, &QMenu::aboutToShow, this, [this] {
        // Rerun each time the menu opens, so kinds the template already has are disabled.
        for (QAction* a : mnAddSection->actions())
            a->setEnabled(!doc_.section(ReportSectionKind(a->data().toInt())));
    });
    btnAddSection->setMenu(mnAddSection);
    toolBar->addWidget(btnAddSection);
    actRemoveSection = addAction("actRemoveSection", QStringLiteral("删除节"), QIcon(), QStringLiteral("删除当前选中的节"));
    toolBar->addSeparator();

    actSnap = addAction("actSnap", QStringLiteral("对齐网格"), gridIcon(), QStringLiteral("移动和调整时对齐到 1 mm 网格"));
    actSnap->setCheckable(true);
    // Snapping starts on and is passed to the canvas only through the toggled signal.
    actSnap->setChecked(true);
    cbZoom = named(new QComboBox(toolBar), "cbZoom");
    for (int z : {50, 75, 90, 100, 125, 150, 200, 300})
        cbZoom->addItem(QStringLiteral("%1%").arg(z), z);
    cbZoom->setCurrentIndex(cbZoom->findData(100));
    cbZoom->setToolTip(QStringLiteral("显示比例"));
    toolBar->addWidget(cbZoom);
    auto* spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    actClose = addAction("actClose", QStringLiteral("关闭"), style()->standardIcon(QStyle::SP_DialogCloseButton));

    connect(actSave, &QAction::triggered, this, &ReportDesigner::actSaveClick);
    connect(actPreview, &QAction::triggered, this, &ReportDesigner::actPreviewClick);
    connect(actUndo, &QAction::triggered, &doc_, &ReportDesignDocument::undo);
    connect(actRedo, &QAction::triggered, &doc_, &ReportDesignDocument::redo);
    connect(actDelete, &QAction::triggered, &doc_, &ReportDesignDocument::deleteSelection);
    connect(actRemoveSection, &QAction::triggered, this, &ReportDesigner::actRemoveSectionClick);
    connect(actSnap, &QAction::toggled, this, [this](bool on) { canvas_->setSnap(on); });
    // activated fires only on a user's choice, not on setCurrentIndex. That is why showEvent sets
    // the canvas zoom itself.
    connect(cbZoom, &QComboBox::activated, this, [this](int i) { canvas_->setZoom(cbZoom->itemData(i).toInt()); });
    connect(actClose, &QAction::triggered, this, &ReportDesigner::reject);
}

// ------------------------------------------------------------ state

void ReportDesigner::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The fit runs on the first show only, once the viewport has its real width.
    if (zoomFitted_)
        return;
    zoomFitted_ = true;
    // The sheet's whole width in view when the screen allows it.
    const double sheetMm = doc_.tpl().page.sheetSize().width();
    const int room = scroll_->viewport()->width() - 50;
    for (int z : {100, 90, 75, 50}) {
        // Picks the largest of 100, 90, 75 and 50 percent whose sheet width in pixels fits the
        // viewport less 50, with 50 as the floor. Example at 96 dpi: a 210 mm sheet is about 794
        // px at 100%; with room 750, 90% gives about 714, which fits.
        if (sheetMm * z / 100.0 * logicalDpiX() / 25.4 <= room || z == 50) {
            cbZoom->setCurrentIndex(cbZoom->findData(z));
            canvas_->setZoom(z);
            break;
        }
    }
}

void ReportDesigner::updateState()
{
    const QString name = QFileInfo(doc_.path()).fileName();
    // The title shows the file name, with " *" while the document differs from its saved state.
    setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(name, doc_.modified() ? QStringLiteral(" *") : QString()));
    actUndo->setEnabled(doc_.canUndo());
    actRedo->setEnabled(doc_.canRedo());
    // Delete needs a selection. Removing a section needs a current section.
    actDelete->setEnabled(!doc_.selection().empty());
    actRemoveSection->setEnabled(doc_.currentSection().has_value());
    const auto& sel = doc_.selection();
    if (sel.empty()) {
        lblSel->setText(doc_.currentSection() ? QStringLiteral("节：%1").arg(sectionCaption(*doc_.currentSection()))
                                              : QString());
    } else if (sel.size() == 1) {
        // Dereferenced without a check: the document drops stale refs on every commit and restore,
        // so a single selected ref resolves.
        const ReportElement* e = doc_.element(sel.front());
        QString text = QStringLiteral("%1  左 %2  上 %3  宽 %4  高 %5 mm")
                           .arg(elementCaption(e->kind))
                           .arg(e->rect.x(), 0, 'f', 1)
                           .arg(e->rect.y(), 0, 'f', 1)
                           .arg(e->rect.width(), 0, 'f', 1)
                           .arg(e->rect.height(), 0, 'f', 1);
        // A marked field says what its print cannot find.
        for (const ReportCatalog::NameFault& f : nameFaults_)
            if (f.section == sel.front().section && f.element == sel.front().index)
                text += QStringLiteral("  ") + f.message;
        lblSel->setText(text);
    } else {
        lblSel->setText(QStringLiteral("选中 %1 个对象").arg(sel.size()));
    }
}

// How many detail rows fit on a page: what a shop owner needs to know when
// a form must hold five lines on a third of a sheet.
void ReportDesigner::updateLayoutInfo()
{
    // Called first so the selection text reflects live edits, which emit only changed.
    updateState();
    const ReportTemplate& t = doc_.tpl();
    double fixed = 0;
    // Only these five kinds count as fixed height. Other sections, such as a group header, are not
    // added.
    for (auto k : {ReportSectionKind::PageHeader, ReportSectionKind::MasterHeader, ReportSectionKind::DetailHeader,
                   ReportSectionKind::MasterFooter, ReportSectionKind::PageFooter})
        if (const ReportSection* s = t.section(k))
            fixed += s->height;
    const double avail = t.page.contentHeight();
    const ReportSection* d = t.section(ReportSectionKind::Detail);
    QString text = QStringLiteral("纸张可用高 %1 mm").arg(avail, 0, 'f', 0);
    bool fault = fixed > avail;
    if (fault)
        text += QStringLiteral("，表头表尾共 %1 mm，超出纸张").arg(fixed, 0, 'f', 0);
    else if (d && d->height > 0)
        text += QStringLiteral("，每页可放明细 %1 行").arg(int(std::floor((avail - fixed) / d->height + 1e-6)));
    // Elements past the printable width (marked on the design view).
    if (const size_t outside = doc_.outsidePage().size()) {
        text += QStringLiteral("，%1 个对象超出纸张").arg(outside);
        fault = true;
    }
    // Fields whose data the print cannot find (marked on the design view).
    if (!nameFaults_.empty()) {
        text += QStringLiteral("，%1 处数据打印时找不到").arg(nameFaults_.size());
        fault = true;
    }
    // The summary turns red for a header overflow, any element past the printable width, or any
    // unresolved name.
    lblLayout->setStyleSheet(fault ? QStringLiteral("color: #c62828;") : QString());
    lblLayout->setText(text);
}

void ReportDesigner::checkNames()
{
    // The catalog fills columns_ through the pointer while listing faults.
    nameFaults_ = catalog_.nameFaults(doc_.tpl(), doc_.path(), &columns_);
    std::vector<ReportElementRef> elements;
    std::vector<ReportSectionKind> sections;
    for (const ReportCatalog::NameFault& f : nameFaults_) {
        // A fault with a negative element index marks a whole section, not one element.
        if (f.element < 0)
            sections.push_back(f.section);
        else
            elements.push_back({f.section, f.element});
    }
    canvas_->setUnprintable(std::move(elements), std::move(sections));
    updateLayoutInfo();
}

QStringList ReportDesigner::unprintableNames() const
{
    // Keeps the first occurrence of each message in order, so repeated faults show once.
    QStringList out;
    for (const ReportCatalog::NameFault& f : nameFaults_)
        if (!out.contains(f.message))
            out << f.message;
    return out;
}

void ReportDesigner::showMessage(const QString& text)
{
    lblMessage->setText(text);
    // The timer is tied to the label's lifetime. It clears the label only if the same text is
    // still showing, so a newer message is not wiped by an older timer.
    QTimer::singleShot(6000, lblMessage, [l = lblMessage, text] {
        if (l->text() == text)
            l->clear();
    });
}

QString ReportDesigner::expressionName(const ReportExpr& x) const
{
    const QString cap = catalog_.captionOf(x.dataset, x.field);
    // Falls back to the raw field name when the catalog has no caption for it.
    const QString field = cap.isEmpty() ? x.field : cap;
    switch (x.kind) {
    case ReportExpr::Field: return field;
    case ReportExpr::Page: return QStringLiteral("页码");
    case ReportExpr::Pages: return QStringLiteral("总页数");
    case ReportExpr::Sum: return QStringLiteral("合计%1").arg(field);
    case ReportExpr::Count: return QStringLiteral("行数");
    }
    return {};
}

// ------------------------------------------------------------ actions

std::optional<ReportElement> ReportDesigner::makeElement(ReportElementKind k, ReportSectionKind s, const QRectF& mm)
{
    switch (k) {
    case ReportElementKind::Label:
        return ReportElement::label(mm, QStringLiteral("文本"));
    case ReportElementKind::Field:
        return ReportElement::field(mm, QString());
    case ReportElementKind::Memo:
        return ReportElement::memo(mm, QStringLiteral("多行文本"));
    case ReportElementKind::Line:
        return ReportElement::line(mm.left(), mm.top(), mm.right(), mm.bottom());
    case ReportElementKind::Rect:
        return ReportElement::frame(mm);
    // Asks for a file. A cancelled dialog or a file that gives no picture data returns no element,
    // so the canvas adds nothing.
    case ReportElementKind::Image: {
        const QString path = Msg::openFileName(QStringLiteral("选择图片"), QString(),
                                               QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (path.isEmpty())
            return std::nullopt;
        const QByteArray png = ReportDesignPanel::pictureFromFile(path);
        if (png.isEmpty())
            return std::nullopt;
        QRectF r = mm;
        const QImage img = QImage::fromData(png);
        if (!img.isNull() && img.width() > 0)  // the picture's proportions
            r.setHeight(std::round(r.width() * img.height() / img.width() * 10) / 10);
        return ReportElement::picture(r, png);
    }
    }
    Q_UNUSED(s);
    return std::nullopt;
}

void ReportDesigner::actSaveClick()
{
    // A field the form's data lacks fails every print of the document kind:
    // named, and saved only on purpose. (Faults of the texts themselves are
    // refused by the save below.)
    if (doc_.problems().isEmpty()) {
        // Asked only when problems() is empty; otherwise save() below refuses and reports those
        // problems instead.
        const QStringList unknown = catalog_.unknownNames(doc_.tpl(), doc_.path());
        if (!unknown.isEmpty()
            && !Msg::confirmDestructive(QStringLiteral("模板中有打印时找不到的数据：\n%1\n\n有这些内容的模板无法预览和打印。仍然保存吗？")
                                  .arg(unknown.join(QLatin1Char('\n'))),
                              QStringLiteral("保存报表模板")))
            return;
    }
    try {
        doc_.save();
    } catch (const ReportError& e) {
        Msg::error(e.message(), QStringLiteral("保存报表模板"));
        return;
    }
    // saved_ and savedTemplate_ record the last successful save, which runDesigner hands back even
    // if later edits are discarded.
    saved_ = true;
    savedTemplate_ = doc_.tpl();
    showMessage(QStringLiteral("已保存 %1").arg(QFileInfo(doc_.path()).fileName()));
}

void ReportDesigner::actPreviewClick()
{
    const QStringList problems = doc_.problems();
    if (!problems.isEmpty()) {
        Msg::warning(QStringLiteral("模板有错误，请先改正：\n") + problems.join(QLatin1Char('\n')), QStringLiteral("预览"));
        return;
    }
    // Over whatever the print buffer holds; a print from this preview marks
    // no document, as it sets no marking hook.
    Report r;
    r.setTemplate(doc_.tpl(), doc_.path());
    r.setDatasets(catalog_.dataset);
    r.showPreview();
}

void ReportDesigner::addSection(ReportSectionKind k)
{
    if (doc_.section(k))
        return;
    QString column;
    if (k == ReportSectionKind::GroupHeader) {
        // A group needs the detail column whose change starts it.
        QStringList names;
        for (const auto& c : catalog_.columns(doc_.tpl().detailDataset()))
            names << c.name;
        // Suggests up to six detail column names. A cancelled or blank answer adds no section.
        if (!Msg::input(QStringLiteral("添加分组头"),
                        QStringLiteral("分组字段（明细数据的列名%1）：")
                            .arg(names.isEmpty() ? QString() : QStringLiteral("，如 ") + names.mid(0, 6).join(QStringLiteral("、"))),
                        column)
            || column.trimmed().isEmpty())
            return;
        // The column is stored trimmed and in lower case.
        column = column.trimmed().toLower();
    }
    // Default heights in mm: 6 for a detail, 20 for a master header, 10 for any other kind.
    const double height = k == ReportSectionKind::Detail ? 6 : k == ReportSectionKind::MasterHeader ? 20 : 10;
    doc_.addSection(k, height, column);
}

void ReportDesigner::actRemoveSectionClick()
{
    const auto k = doc_.currentSection();
    if (!k)
        return;
    const ReportSection* s = doc_.section(*k);
    // Confirmation is asked only when the section holds elements. An empty section goes at once.
    if (!s->elements.empty()
        && !Msg::confirmDestructive(QStringLiteral("删除“%1”和其中的 %2 个对象吗？").arg(sectionCaption(*k)).arg(s->elements.size()),
                          QStringLiteral("删除节")))
        return;
    doc_.removeSection(*k);
}

void ReportDesigner::reject()
{
    if (doc_.modified()) {
        const int b = Msg::box(QStringLiteral("报表模板已修改，是否保存？"), QStringLiteral("报表设计"),
                               Msg::Yes | Msg::No | Msg::Cancel, Msg::Question);
        if (b == Msg::Cancel)
            return;
        if (b == Msg::Yes) {
            actSaveClick();
            if (doc_.modified())
                return;  // not saved: stay, nothing is lost
        }
    }
    // Accepted whenever any save happened during the session, even if the last edits were
    // discarded with No.
    done(saved_ ? Accepted : Rejected);
}

// ------------------------------------------------------------ opening

// Runs the designer on `t`; true with `t` as saved once it was saved.
// `skipped` lists what a damaged file's reading left out.
static bool runDesigner(ReportTemplate& t, const QString& templatePath, QWidget* parent, const QStringList& skipped = {})
{
    ReportDesigner dlg(t, templatePath, reportCatalog(), parent);
    if (!skipped.isEmpty()) {
        // What is open is not what the file holds: closing asks to save.
        dlg.document().setTemplate(t, templatePath, false);
        constexpr int shown = 20;
        QStringList lines = skipped.mid(0, shown);
        // At most 20 skipped items are listed, followed by a total count when there are more.
        if (skipped.size() > shown)
            lines << QStringLiteral("……共 %1 处").arg(skipped.size());
        Msg::warning(QStringLiteral("报表模板 %1 中有读不懂的内容，打开时略过了：\n%2\n\n保存后，模板文件中只留下能读懂的内容。")
                         .arg(QFileInfo(templatePath).fileName(), lines.join(QLatin1Char('\n'))),
                     QStringLiteral("报表设计"));
    }
    // A form that stopped printing (a field reading another form's data,
    // kept from before the prints checked it) is opened here to be mended:
    // what to change is said, and marked on the design view.
    if (const QStringList unknown = dlg.unprintableNames(); !unknown.isEmpty())
        Msg::warning(QStringLiteral("报表模板 %1 中有打印时找不到的数据，已在设计图上标红：\n%2\n\n"
                                    "改正或删除标红的内容并保存后，这张表单就能打印。")
                         .arg(QFileInfo(templatePath).fileName(), unknown.join(QLatin1Char('\n'))),
                     QStringLiteral("报表设计"));
    Msg::exec(dlg);
    if (!dlg.saved())
        return false;
    // Returns the template as last saved, not as it was left on close.
    t = dlg.savedTemplate();
    return true;
}

bool DesignReport(ReportTemplate& t, const QString& templatePath, QWidget* parent)
{
    return runDesigner(t, templatePath, parent);
}

void installReportDesigner()
{
    // Without a loaded template, the report's file is opened by path and the result set back only
    // when saved. Otherwise a copy of its template is designed and set back on save.
    Report::setDesigner([](Report& r) {
        if (!r.hasTemplate()) {
            ReportTemplate saved;
            if (!r.fileName().isEmpty() && DesignReport(r.fileName(), nullptr, &saved))
                r.setTemplate(saved, r.fileName());
            return;
        }
        ReportTemplate t = r.reportTemplate();
        if (DesignReport(t, r.fileName()))
            r.setTemplate(t, r.fileName());
    });
}

bool DesignReport(const QString& templatePath, QWidget* parent, ReportTemplate* saved)
{
    ReportTemplate t;
    QStringList skipped;
    // A missing file starts from the default template; a load error is shown and nothing opens.
    // Parts the loader skips are collected into skipped.
    if (QFileInfo::exists(templatePath)) {
        try {
            t = loadTemplateSkipping(templatePath, skipped);
        } catch (const ReportError& e) {
            Msg::warning(e.message(), QStringLiteral("报表设计"));
            return false;
        }
    } else {
        t = newReportTemplate();
    }
    if (!runDesigner(t, templatePath, parent, skipped))
        return false;
    if (saved)
        *saved = t;
    return true;
}
