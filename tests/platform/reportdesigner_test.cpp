#include "shell/reportdesign.h"
#include "platform/report/reportcatalog.h"
#include "platform/report/reportdesigncanvas.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportdesignhistory.h"
#include "platform/report/reportdesignpanel.h"
#include "platform/report/reportfieldbinding.h"
#include "support/apptest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using K = ReportSectionKind;

// A stock-in form on a third of a sheet, as a shop would have it.
const char* const sampleText = R"(rmf 1
report title="入库单"
page paper=third width=241 height=93 orientation=portrait margins=8,6,8,5
section masterHeader height=20 dataset=qkhdb_s newPage=yes repeat=yes
  field x=0 y=0 w=225 h=8 text="{qkhdb_s.gsmc}入库单" size=16 bold=yes align=center
  field x=0 y=10 w=110 h=5 text="供货商：{qkhdb_s.khmc}"
  field x=150 y=10 w=75 h=5 text="单号：{qkhdb_s.ddbh}"
section detailHeader height=6
  label x=0 y=0 w=80 h=6 text="商品名称" border=all align=center
  label x=80 y=0 w=40 h=6 text="数量" border=all align=center
section detail height=6 dataset=qdddb_s
  field x=0 y=0 w=80 h=6 text="{qdddb_s.spmc}" border=all
  field x=80 y=0 w=40 h=6 text="{qdddb_s.ddsl}" border=all align=right
section masterFooter height=12
  field x=0 y=0 w=120 h=6 text="合计：{qkhdb_s.ddje}" format="0.00"
  line x=0 y=8 w=225 h=0
)";

// Selects an item of a combo box as a user does.
void choose(QComboBox* box, const QVariant& data)
{
    const int i = box->findData(data);
    ASSERT_GE(i, 0) << data.toString().toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

ReportDesignState stateWith(double x, std::vector<ReportElementRef> sel = {})
{
    ReportDesignState s;
    s.tpl.addSection(K::Detail).add(ReportElement::label({x, 0, 10, 5}, QStringLiteral("a")));
    s.selection = std::move(sel);
    return s;
}

double xOf(const ReportDesignState& s) { return s.tpl.section(K::Detail)->elements[0].rect.x(); }

} // namespace

// ------------------------------------------------------------ history

TEST(ReportDesignHistory, UndoRedoMergeAndSavedPoint)
{
    ReportDesignHistory h;
    h.reset(stateWith(0));
    EXPECT_FALSE(h.modified());
    EXPECT_FALSE(h.canUndo());

    h.record(stateWith(1), QStringLiteral("key"));
    h.record(stateWith(2), QStringLiteral("key"));  // merged with the step before
    h.record(stateWith(3), QStringLiteral("key"));
    EXPECT_TRUE(h.modified());
    EXPECT_EQ(xOf(h.undo()), 0) << "three arrow presses are one step";
    EXPECT_FALSE(h.modified());
    EXPECT_EQ(xOf(h.redo()), 3);

    h.markSaved();
    h.record(stateWith(4), QStringLiteral("key"));  // no merging into the saved state
    EXPECT_TRUE(h.modified());
    EXPECT_EQ(xOf(h.undo()), 3);
    EXPECT_FALSE(h.modified());

    h.record(stateWith(9));  // a new step drops the redo state
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(xOf(h.undo()), 3);
    EXPECT_FALSE(h.modified());
    h.undo();
    h.record(stateWith(7));  // the saved state is gone from the history now
    EXPECT_TRUE(h.modified());
    while (h.canUndo())
        h.undo();
    EXPECT_TRUE(h.modified());
}

TEST(ReportDesignHistory, UndoSelectsWhatWasSelectedBeforeTheStep)
{
    ReportDesignHistory h;
    h.reset(stateWith(0));
    ReportDesignState deleted;
    deleted.tpl.addSection(K::Detail);
    deleted.selectionBefore = {{K::Detail, 0}};
    h.record(deleted);
    const ReportDesignState back = h.undo();
    ASSERT_EQ(back.selection.size(), 1u);
    EXPECT_EQ(back.selection[0], (ReportElementRef{K::Detail, 0}));
    EXPECT_TRUE(h.redo().selection.empty());
}

TEST(ReportDesignHistory, KeepsALimitedNumberOfSteps)
{
    ReportDesignHistory h;
    h.reset(stateWith(0));
    for (int i = 1; i <= ReportDesignHistory::maxSteps + 20; ++i)
        h.record(stateWith(i));
    int steps = 0;
    while (h.canUndo()) {
        h.undo();
        ++steps;
    }
    EXPECT_EQ(steps, ReportDesignHistory::maxSteps - 1);
    EXPECT_TRUE(h.modified()) << "the oldest states, the saved one among them, are gone";
}

// ------------------------------------------------------------ field binding

TEST(ReportFieldBinding, PickingAFieldKeepsTheCaption)
{
    ReportExpr spbh;
    spbh.dataset = QStringLiteral("qdddb_s");
    spbh.field = QStringLiteral("spbh");
    ReportExpr total;
    total.kind = ReportExpr::Sum;
    total.dataset = QStringLiteral("qdddb_s");
    total.field = QStringLiteral("ddje");
    total.scope = ReportScope::Page;
    struct Case {
        QString text;
        ReportExpr expr;
        QString expected;
    } cases[] = {
        {QString(), spbh, QStringLiteral("{qdddb_s.spbh}")},
        {QStringLiteral("{qdddb_s.spmc}"), spbh, QStringLiteral("{qdddb_s.spbh}")},
        {QStringLiteral("编号：{qkhdb_s.ddbh} 止"), spbh, QStringLiteral("编号：{qdddb_s.spbh} 止")},
        // page numbers are not a dataset value: the field is added after them
        {QStringLiteral("第{page}页"), spbh, QStringLiteral("第{page}页{qdddb_s.spbh}")},
        {QStringLiteral("{{x}} {qdddb_s.ddje}"), total, QStringLiteral("{{x}} {SUM(qdddb_s.ddje, page)}")},
        {QStringLiteral("合计 {SUM(qdddb_s.ddje, master)} 元"), spbh, QStringLiteral("合计 {qdddb_s.spbh} 元")},
        {QStringLiteral("坏 {qdddb_s.} {qdddb_s.dj}"), spbh, QStringLiteral("坏 {qdddb_s.} {qdddb_s.spbh}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(bindExpression(c.text, c.expr), c.expected);
        const auto bound = boundExpression(c.expected);
        ASSERT_TRUE(bound);
        EXPECT_EQ(expressionText(*bound), expressionText(c.expr));
    }
    EXPECT_FALSE(boundExpression(QStringLiteral("第{page}页 共{pages}页")));
}

TEST(ReportFieldBinding, DesignTextNamesTheValues)
{
    auto name = [](const ReportExpr& x) { return x.kind == ReportExpr::Page ? QStringLiteral("页码") : x.field; };
    EXPECT_EQ(designText(QStringLiteral("供货商：{qkhdb_s.khmc} 第{page}页 {{注}}"), name),
              QStringLiteral("供货商：[khmc] 第[页码]页 {注}"));
    EXPECT_EQ(designText(QStringLiteral("坏{qkhdb_s."), name), QStringLiteral("坏{qkhdb_s.")) << "shown as written";
}

// ------------------------------------------------------------ the designer window

class ReportDesignerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallReportDesign();
        path = programDir() + QStringLiteral("report/sdgrk.rmf");
        writeTemplate(QString::fromUtf8(sampleText));
    }

    // The template file as a hand or an earlier version left it.
    void writeTemplate(const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    void TearDown() override
    {
        if (designer) {
            designer->document().setTemplate(designer->document().tpl(), path);  // nothing to ask about
            designer.reset();
        }
        AppTest::TearDown();
    }

    ReportDesigner& open()
    {
        designer = std::make_unique<ReportDesigner>(loadTemplate(path), path, reportCatalog());
        designer->resize(1200, 800);
        designer->show();
        processEvents(20);
        return *designer;
    }

    ReportDesignCanvas* canvas() { return designer->canvas(); }
    ReportDesignPanel* panel() { return designer->panel(); }
    ReportDesignDocument& doc() { return designer->document(); }
    const ReportElement& at(K k, int i) { return doc().tpl().section(k)->elements[size_t(i)]; }

    QPoint centerOf(K k, int i) { return canvas()->elementRect({k, i}).center().toPoint(); }
    // A point `mm` inside a section, in the canvas's pixels.
    QPoint pointIn(K k, QPointF mm) { return canvas()->toPixels(k, mm).toPoint(); }

    void click(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mouseClick(canvas(), Qt::LeftButton, m, p); }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(canvas(), Qt::LeftButton, m, from);
        // In steps, as a hand moves, so that the drag starts past the threshold.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(canvas(), from + (to - from) * i / 4);
        QTest::mouseRelease(canvas(), Qt::LeftButton, m, to);
    }
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(canvas(), Qt::Key(k), m); }
    void save() { clickButton(designer.get(), QStringLiteral("btnSave")); }

    QString path;
    std::unique_ptr<ReportDesigner> designer;
};

TEST_F(ReportDesignerTest, SelectMoveAndResizeWithMouseAndKeys)
{
    open();
    const double z = canvas()->pxPerMm();

    // Click selects; the arrow keys move by a millimetre, Ctrl by a tenth,
    // Shift changes the size.
    click(centerOf(K::MasterHeader, 1));
    ASSERT_EQ(doc().selection(), (std::vector<ReportElementRef>{{K::MasterHeader, 1}}));
    EXPECT_EQ(child<QPlainTextEdit>(designer.get(), QStringLiteral("edText"))->toPlainText(),
              QStringLiteral("供货商：{qkhdb_s.khmc}"));
    for (int k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
        key(k);
    key(Qt::Key_Left, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(at(K::MasterHeader, 1).rect.x(), 2.9, 1e-9);
    EXPECT_NEAR(at(K::MasterHeader, 1).rect.y(), 12, 1e-9);
    EXPECT_NEAR(at(K::MasterHeader, 1).rect.width(), 111, 1e-9);
    EXPECT_NEAR(at(K::MasterHeader, 1).rect.height(), 6, 1e-9);

    // Dragging snaps the element to whole millimetres.
    const QPoint from = centerOf(K::MasterHeader, 1);
    drag(from, from + QPoint(int(std::round(10.3 * z)), int(std::round(-1.8 * z))));
    EXPECT_EQ(at(K::MasterHeader, 1).rect.topLeft(), QPointF(13, 10));

    // The lower right handle resizes, also to the grid.
    const QRectF r = canvas()->elementRect({K::MasterHeader, 1});
    drag(r.bottomRight().toPoint(), (r.bottomRight() + QPointF(-20.2 * z, 0)).toPoint());
    EXPECT_EQ(at(K::MasterHeader, 1).rect, QRectF(13, 10, 91, 6));

    // Each of the three gestures is one undo step; undo goes back to the file.
    EXPECT_TRUE(doc().modified());
    for (int i = 0; i < 4; ++i)
        clickButton(designer.get(), QStringLiteral("btnUndo"));
    EXPECT_EQ(at(K::MasterHeader, 1).rect, QRectF(0, 10, 110, 5));
    EXPECT_FALSE(doc().modified());
    clickButton(designer.get(), QStringLiteral("btnRedo"));
    EXPECT_NEAR(at(K::MasterHeader, 1).rect.x(), 2.9, 1e-9);
}

TEST_F(ReportDesignerTest, SeveralSelectedMoveTogetherAndDelete)
{
    open();
    click(centerOf(K::Detail, 0));
    click(centerOf(K::Detail, 1), Qt::ShiftModifier);
    EXPECT_EQ(doc().selection().size(), 2u);
    click(centerOf(K::Detail, 1), Qt::ShiftModifier);  // Shift+click again takes it out
    EXPECT_EQ(doc().selection().size(), 1u);

    // A rubber band from empty paper picks up what it touches.
    const auto* header = canvas()->band(K::DetailHeader);
    click(header->strip.center().toPoint());  // the caption strip: the section, nothing selected
    EXPECT_TRUE(doc().selection().empty());
    EXPECT_EQ(doc().currentSection(), K::DetailHeader);
    const QPoint start = pointIn(K::MasterHeader, {-3, 9});
    drag(start, pointIn(K::MasterHeader, {160, 11}));
    ASSERT_EQ(doc().selection().size(), 2u);  // 供货商 and 单号, not the title above

    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(at(K::MasterHeader, 1).rect.y(), 12);
    EXPECT_EQ(at(K::MasterHeader, 2).rect.y(), 12);

    key(Qt::Key_Delete);
    EXPECT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 1u);
    EXPECT_TRUE(doc().selection().empty());
    clickButton(designer.get(), QStringLiteral("btnUndo"));  // both back, selected again
    EXPECT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 3u);
    EXPECT_EQ(doc().selection().size(), 2u);
}

TEST_F(ReportDesignerTest, DraggingOntoAnotherSectionMovesTheElementThere)
{
    open();
    const QPoint from = centerOf(K::MasterHeader, 2);  // 单号, y 10 in the header
    const auto* footer = canvas()->band(K::MasterFooter);
    const QPoint to(from.x(), int(footer->body.top() + 3.5 * canvas()->pxPerMm()));
    drag(from, to);
    EXPECT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 2u);
    ASSERT_EQ(doc().tpl().section(K::MasterFooter)->elements.size(), 3u);
    const ReportElement& moved = at(K::MasterFooter, 2);
    EXPECT_EQ(moved.text, QStringLiteral("单号：{qkhdb_s.ddbh}"));
    EXPECT_EQ(moved.rect.x(), 150);
    EXPECT_NEAR(moved.rect.y(), 1, 1.01) << "where it was dropped";
    EXPECT_EQ(doc().selection(), (std::vector<ReportElementRef>{{K::MasterFooter, 2}}));
    clickButton(designer.get(), QStringLiteral("btnUndo"));
    EXPECT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 3u);
    EXPECT_EQ(at(K::MasterHeader, 2).rect, QRectF(150, 10, 75, 5));
}

TEST_F(ReportDesignerTest, PropertiesSectionsPaperAndSave)
{
    open();
    // A new field in the detail section, bound through the lists.
    designer->actField->trigger();
    click(pointIn(K::Detail, {130, 1}));
    ASSERT_EQ(doc().tpl().section(K::Detail)->elements.size(), 3u);
    EXPECT_EQ(doc().selection(), (std::vector<ReportElementRef>{{K::Detail, 2}}));
    EXPECT_FALSE(canvas()->tool()) << "back to selecting";
    EXPECT_EQ(panel()->cbDataset->currentData().toString(), QStringLiteral("qdddb_s")) << "the section's data";
    ASSERT_GE(panel()->cbField->findData(QStringLiteral("dj")), 0) << "the columns of tb_mxb are offered";
    EXPECT_NE(panel()->cbField->itemText(panel()->cbField->findData(QStringLiteral("dj"))).indexOf(QStringLiteral("单价")), -1);
    choose(panel()->cbField, QStringLiteral("dj"));
    panel()->spFontSize->setValue(10.5);
    panel()->btnBold->click();
    choose(panel()->cbAlign, int(ReportHAlign::Right));
    panel()->chBorderBottom->click();
    panel()->cbFormat->setCurrentText(QStringLiteral("0.00"));

    // The header's fixed text gets a new wording.
    click(centerOf(K::DetailHeader, 1));
    panel()->edText->setPlainText(QStringLiteral("入库数量"));

    // Section height by dragging its lower edge, and by the property.
    const double z = canvas()->pxPerMm();
    const auto* detail = canvas()->band(K::Detail);
    const QPoint edge(int(detail->body.center().x()), int(detail->body.bottom()));
    drag(edge, edge + QPoint(0, int(std::round(2.2 * z))));
    EXPECT_EQ(doc().tpl().section(K::Detail)->height, 8);
    click(canvas()->band(K::MasterFooter)->strip.center().toPoint());
    panel()->spSectionHeight->setValue(15);

    // A page footer with the page number; paper and orientation.
    designer->mnAddSection->findChild<QAction*>(QStringLiteral("actAdd_pageFooter"))->trigger();
    ASSERT_TRUE(doc().section(K::PageFooter));
    designer->actLabel->trigger();
    click(pointIn(K::PageFooter, {0, 1}));
    panel()->edText->setPlainText(QStringLiteral("制单人："));
    choose(panel()->cbPaper, int(ReportPaper::Half));
    choose(panel()->cbOrientation, int(ReportOrientation::Landscape));
    panel()->spMarginLeft->setValue(12);

    save();
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("报表设计 - sdgrk.rmf"));

    const ReportTemplate t = loadTemplate(path);
    const ReportElement& price = t.section(K::Detail)->elements[2];
    EXPECT_EQ(price.kind, ReportElementKind::Field);
    EXPECT_EQ(price.text, QStringLiteral("{qdddb_s.dj}"));
    EXPECT_EQ(price.rect.topLeft(), QPointF(130, 1));
    EXPECT_EQ(price.font.size, 10.5);
    EXPECT_TRUE(price.font.bold);
    EXPECT_EQ(price.align, ReportHAlign::Right);
    EXPECT_EQ(price.border, BorderBottom);
    EXPECT_EQ(price.format, QStringLiteral("0.00"));
    EXPECT_EQ(t.section(K::DetailHeader)->elements[1].text, QStringLiteral("入库数量"));
    EXPECT_EQ(t.section(K::Detail)->height, 8);
    EXPECT_EQ(t.section(K::MasterFooter)->height, 15);
    ASSERT_TRUE(t.section(K::PageFooter));
    EXPECT_EQ(t.section(K::PageFooter)->elements.at(0).text, QStringLiteral("制单人："));
    EXPECT_EQ(t.page.paper, ReportPaper::Half);
    EXPECT_EQ(t.page.sheetSize(), QSizeF(140, 241));
    EXPECT_EQ(t.page.marginLeft, 12);
    EXPECT_EQ(t.section(K::MasterHeader)->elements.size(), 3u) << "untouched parts stay";
}

TEST_F(ReportDesignerTest, SumsAndRemovingASection)
{
    open();
    click(centerOf(K::MasterFooter, 0));
    choose(panel()->cbDataset, QStringLiteral("qdddb_s"));
    choose(panel()->cbField, QStringLiteral("ddje"));
    panel()->cbSum->setCurrentIndex(2);  // 本单合计
    Q_EMIT panel()->cbSum->activated(2);
    EXPECT_EQ(at(K::MasterFooter, 0).text, QStringLiteral("合计：{SUM(qdddb_s.ddje, master)}"));

    // Removing a section with elements asks first.
    click(canvas()->band(K::DetailHeader)->strip.center().toPoint());
    msgs.answer(Msg::No);
    clickButton(designer.get(), QStringLiteral("btnRemoveSection"));
    EXPECT_TRUE(doc().section(K::DetailHeader));
    EXPECT_EQ(msgs.last(), QStringLiteral("删除“明细标题”和其中的 2 个对象吗？"));
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(designer.get(), QStringLiteral("btnRemoveSection")); }),
              QStringList{QStringLiteral("删除“明细标题”和其中的 2 个对象吗？")});
    EXPECT_TRUE(doc().section(K::DetailHeader));
    clickButton(designer.get(), QStringLiteral("btnRemoveSection"));
    EXPECT_FALSE(doc().section(K::DetailHeader));

    // A group header needs the column that starts each group.
    QAction* group = designer->mnAddSection->findChild<QAction*>(QStringLiteral("actAdd_groupHeader"));
    msgs.answerText(QString(), false);
    group->trigger();
    EXPECT_FALSE(doc().section(K::GroupHeader));
    msgs.answerText(QStringLiteral(" SPBH "));
    group->trigger();
    ASSERT_TRUE(doc().section(K::GroupHeader));
    EXPECT_EQ(doc().section(K::GroupHeader)->groupColumn, QStringLiteral("spbh"));
    EXPECT_EQ(panel()->cbGroupColumn->currentData().toString(), QStringLiteral("spbh"));
}

TEST_F(ReportDesignerTest, AddedPictureIsKeptAsPng)
{
    const QString file = programDir() + QStringLiteral("logo.jpg");
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(file, "JPG"));
    open();
    designer->actImage->trigger();
    msgs.answerText(file);
    click(pointIn(K::MasterHeader, {190, 1}));
    ASSERT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 4u);
    const ReportElement& pic = at(K::MasterHeader, 3);
    EXPECT_EQ(pic.kind, ReportElementKind::Image);
    EXPECT_EQ(pic.rect, QRectF(190, 1, 20, 10)) << "the picture's proportions";
    EXPECT_EQ(QImage::fromData(pic.image, "PNG").size(), QSize(200, 100));

    // A file that is not a picture adds nothing.
    const QString bad = programDir() + QStringLiteral("note.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    designer->actImage->trigger();
    msgs.answerText(bad);
    click(pointIn(K::MasterHeader, {190, 12}));
    EXPECT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 4u);
    EXPECT_EQ(msgs.last(), QStringLiteral("无法读取图片文件：%1").arg(bad));
}

TEST_F(ReportDesignerTest, AFaultyTextIsNotSaved)
{
    open();
    click(centerOf(K::Detail, 0));
    panel()->edText->setPlainText(QStringLiteral("{qdddb_s.spmc"));
    EXPECT_FALSE(panel()->lblTextError->text().isEmpty()) << "shown while typing";
    save();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("模板有错误，没有保存：")));
    EXPECT_EQ(loadTemplate(path), parseTemplate(QString::fromUtf8(sampleText))) << "the file is as it was";
    EXPECT_TRUE(doc().modified());
}

TEST_F(ReportDesignerTest, CustomPaperAndMarginsThatLeaveNoRoom)
{
    open();
    panel()->spMarginLeft->setValue(240);
    EXPECT_EQ(doc().tpl().page.marginLeft, 8);
    EXPECT_EQ(panel()->spMarginLeft->value(), 8);
    EXPECT_FALSE(doc().modified());

    panel()->spPaperWidth->setValue(200);
    EXPECT_EQ(doc().tpl().page.paper, ReportPaper::Custom);
    EXPECT_EQ(doc().tpl().page.sheetSize(), QSizeF(200, 93));
    EXPECT_EQ(panel()->cbPaper->currentData().toInt(), int(ReportPaper::Custom));
    choose(panel()->cbPaper, int(ReportPaper::A4));
    EXPECT_EQ(doc().tpl().page.sheetSize(), QSizeF(210, 297));
    EXPECT_EQ(panel()->spPaperHeight->value(), 297);
}

// ------------------------------------------------------------ opening and closing

TEST_F(ReportDesignerTest, ClosingWithChangesAsks)
{
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        int answer;
        bool staysOpen;
        bool fileChanged;
    } cases[] = {{Msg::Cancel, true, false}, {Msg::No, false, false}, {Msg::Yes, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        bool result = true;
        onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<ReportDesigner*>(d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("报表设计 - sdgrk.rmf"));
            dlg->document().changeLive([](ReportTemplate& t) { t.section(K::Detail)->height = 9; });
            dlg->document().commit();
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("报表设计 - sdgrk.rmf *"));
            msgs.answer(c.answer);
            clickButton(dlg, QStringLiteral("btnClose"));
            EXPECT_EQ(dlg->isVisible(), c.staysOpen);
            if (c.staysOpen) {
                msgs.answer(Msg::No);
                dlg->reject();
            }
        });
        result = DesignReport(path);
        EXPECT_EQ(msgs.last(), QStringLiteral("报表模板已修改，是否保存？"));
        EXPECT_EQ(result, c.fileChanged);
        EXPECT_EQ(loadTemplate(path).section(K::Detail)->height, c.fileChanged ? 9 : 6);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll() != before, c.fileChanged);
    }
}

TEST_F(ReportDesignerTest, MissingFileStartsANewTemplateAndANonTemplateIsNotOpened)
{
    const QString fresh = programDir() + QStringLiteral("report/新模板.rmf");
    onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<ReportDesigner*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->document().section(K::Detail));
        EXPECT_EQ(dlg->document().tpl().detailDataset(), QStringLiteral("qdddb_s"));
        EXPECT_FALSE(child<QLabel>(dlg, QStringLiteral("lblMessage"))->text().isEmpty());
        clickButton(dlg, QStringLiteral("btnSave"));
        clickButton(dlg, QStringLiteral("btnClose"));
    });
    EXPECT_TRUE(DesignReport(fresh));
    EXPECT_EQ(loadTemplate(fresh), newReportTemplate());

    // A file that is no template at all (or one of a newer version) is not
    // opened: saving over it would lose it.
    writeTemplate(QStringLiteral("page paper=A4\nsection detail\n"));
    EXPECT_FALSE(DesignReport(path));  // no dialog: one would fail the test
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("第 1 行：文件不是报表模板"))) << msgs.last().toStdString();
}

// A typo in a hand-edited file: the designer opens what it can read, names
// each line it left something out of, and saves a file that reads again.
TEST_F(ReportDesignerTest, ADamagedTemplateOpensWithItsSkippedLinesNamedAndSavesClean)
{
    QString text = QString::fromUtf8(sampleText);
    text.replace(QStringLiteral("section detail height=6"), QStringLiteral("section detail heigth=6"));  // line 11
    text.replace(QStringLiteral("  label x=80 y=0 w=40"), QStringLiteral("  lable x=80 y=0 w=40"));        // line 10
    text.replace(QStringLiteral("text=\"{qdddb_s.spmc}\" border=all"),
                 QStringLiteral("text=\"{qdddb_s.spmc}\" border=all bold=maybe"));                       // line 12
    writeTemplate(text);

    onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<ReportDesigner*>(d);
        ASSERT_NE(dlg, nullptr);
        const ReportDesignDocument& doc = dlg->document();
        ASSERT_TRUE(doc.section(K::Detail));
        EXPECT_EQ(doc.section(K::Detail)->dataset, QStringLiteral("qdddb_s")) << "the rest of the line is read";
        EXPECT_EQ(doc.section(K::Detail)->elements.size(), 2u) << "the element with a bad value stays";
        EXPECT_FALSE(doc.section(K::Detail)->elements[0].font.bold);
        EXPECT_EQ(doc.section(K::DetailHeader)->elements.size(), 1u) << "the unreadable line is left out";
        EXPECT_EQ(doc.section(K::MasterHeader)->elements.size(), 3u);
        EXPECT_TRUE(doc.modified()) << "what is open is not what the file holds";
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("报表设计 - sdgrk.rmf *"));
        clickButton(dlg, QStringLiteral("btnSave"));
        clickButton(dlg, QStringLiteral("btnClose"));
    });
    EXPECT_TRUE(DesignReport(path));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    ASSERT_FALSE(msgs.shown.empty());
    const QString said = msgs.shown.front().text;
    EXPECT_TRUE(said.contains(QStringLiteral("sdgrk.rmf"))) << said.toStdString();
    for (const char* line : {"第 10 行：未知的关键字“lable”", "第 11 行：节没有“heigth”这一项", "第 12 行：粗体应为“是”或“否”"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(line))) << line << "\n" << said.toStdString();

    // The file reads again without a fault, everything else as it was.
    ReportTemplate expected = parseTemplate(QString::fromUtf8(sampleText));
    expected.section(K::DetailHeader)->remove(1);
    expected.section(K::Detail)->height = 10;  // the section's height was the typo: it has the default
    EXPECT_EQ(loadTemplate(path), expected);
}

// A field or dataset the form's data does not have would make every print
// of the document fail: saving names each one and asks first.
TEST_F(ReportDesignerTest, UnknownFieldsAreNamedAndSavedOnlyWhenConfirmed)
{
    open();
    // Known fields save without a question.
    click(centerOf(K::MasterHeader, 2));
    panel()->edText->setPlainText(QStringLiteral("单号：{qkhdb_s.ddbh} {qdddb_s.spbh} {COUNT(qdddb_s, master)}"));
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_FALSE(doc().modified());
    // A stock-in field is bound to the stock-in's data only.
    for (const char* d : {"qkhdb_s", "qdddb_s"})
        EXPECT_GE(panel()->cbDataset->findData(QString::fromUtf8(d)), 0) << d;
    for (const char* d : {"qkdst2_s", "qjzd_s", "qkhdzdb_s"})
        EXPECT_LT(panel()->cbDataset->findData(QString::fromUtf8(d)), 0) << d;

    struct Case {
        K section;
        int index;
        QString text;
        QString named;
    } cases[] = {
        {K::MasterHeader, 1, QStringLiteral("供货商：{qkhdb_s.nosuch}"), QStringLiteral("数据集 qkhdb_s 没有字段 nosuch")},
        {K::Detail, 0, QStringLiteral("{nosuch.spmc}"), QStringLiteral("数据集 nosuch 不存在")},
        {K::MasterFooter, 0, QStringLiteral("合计：{SUM(qdddb_s.nosum, master)}"), QStringLiteral("数据集 qdddb_s 没有字段 nosum")},
        // Data the program has, but another form's: the last voucher or loan slip.
        {K::MasterHeader, 0, QStringLiteral("金额：{qkdst2_s.je}"), QStringLiteral("数据集 qkdst2_s 不是这张表单打印的数据")},
        {K::Detail, 1, QStringLiteral("{qjzd_s.jedx}"), QStringLiteral("数据集 qjzd_s 不是这张表单打印的数据")},
    };
    for (const Case& c : cases) {
        click(centerOf(c.section, c.index));
        panel()->edText->setPlainText(c.text);
    }
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    msgs.answer(Msg::No);
    save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Question);
    for (const Case& c : cases)
        EXPECT_TRUE(msgs.last().contains(c.named)) << c.named.toStdString() << "\n" << msgs.last().toStdString();
    EXPECT_TRUE(doc().modified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "not saved";
    f.close();

    msgs.answer(Msg::Yes);
    save();
    EXPECT_FALSE(doc().modified());
    const ReportTemplate t = loadTemplate(path);
    for (const Case& c : cases)
        EXPECT_EQ(t.section(c.section)->elements[size_t(c.index)].text, c.text);
}

// Dragged past the sheet's edge, out of its section into the grey desk, by
// a handle or by the arrow keys: an element stays where it prints.
TEST_F(ReportDesignerTest, ElementsStayInsideTheirSectionAndThePage)
{
    // 供货商 is (0, 10, 110, 5) and 单号 (150, 10, 75, 5) in a header of
    // 20 mm; the content is 225 mm wide.
    enum Gesture { Drag, ResizeCorner, Keys };
    struct Case {
        const char* what;
        int index;
        Gesture gesture;
        QPointF toMm;  // where the mouse goes, in the header's millimetres
        std::vector<int> keys;
        Qt::KeyboardModifiers modifiers;
        QRectF expected;
    } cases[] = {
        {"dragged right into the desk", 1, Drag, {330, 12.5}, {}, {}, {115, 10, 110, 5}},
        {"dragged below the page", 2, Drag, {187.5, 120}, {}, {}, {150, 15, 75, 5}},
        {"dragged up and left off the sheet", 2, Drag, {-60, -40}, {}, {}, {0, 0, 75, 5}},
        {"corner pulled past the sheet", 1, ResizeCorner, {320, 90}, {}, {}, {0, 10, 225, 10}},
        {"arrow keys past the edges", 2, Keys, {}, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                                                    Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {}, {150, 15, 75, 5}},
        {"Shift+arrow keys past the edges", 2, Keys, {}, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                                                          Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, Qt::ShiftModifier, {150, 10, 75, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        switch (c.gesture) {
        case Drag:
            drag(centerOf(K::MasterHeader, c.index), pointIn(K::MasterHeader, c.toMm));
            break;
        case ResizeCorner:
            click(centerOf(K::MasterHeader, c.index));
            drag(canvas()->elementRect({K::MasterHeader, c.index}).bottomRight().toPoint(), pointIn(K::MasterHeader, c.toMm));
            break;
        case Keys:
            click(centerOf(K::MasterHeader, c.index));
            for (int k : c.keys)
                key(k, c.modifiers);
            break;
        }
        ASSERT_EQ(doc().tpl().section(K::MasterHeader)->elements.size(), 3u);
        EXPECT_EQ(at(K::MasterHeader, c.index).rect, c.expected);
    }

    // Dropped near the foot of another section, it lands inside that one.
    open();
    const auto* footer = canvas()->band(K::MasterFooter);
    drag(centerOf(K::MasterHeader, 2), QPoint(centerOf(K::MasterHeader, 2).x(), int(footer->body.bottom()) - 1));
    ASSERT_EQ(doc().tpl().section(K::MasterFooter)->elements.size(), 3u);
    EXPECT_EQ(at(K::MasterFooter, 2).rect, QRectF(150, 7, 75, 5));

    // Placed by a click near the corner, a new text is moved in whole.
    open();
    designer->actLabel->trigger();
    click(pointIn(K::MasterFooter, {220, 10}));
    ASSERT_EQ(doc().tpl().section(K::MasterFooter)->elements.size(), 3u);
    EXPECT_EQ(at(K::MasterFooter, 2).rect, QRectF(200, 7, 25, 5));
}

// The reddish marking of an element on the design view: how many of the
// pixels of `area` are drawn in the colour of the warnings.
static int warningPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() - c.green() > 60 && c.red() - c.blue() > 60)
                ++n;
        }
    return n;
}

// A narrower paper under a wide layout: what lies beyond the printable
// width is marked on the design view and counted in the status bar.
TEST_F(ReportDesignerTest, ElementsBeyondThePaperAreMarked)
{
    open();
    auto markedPart = [&](K k, int i) {
        const QRectF r = canvas()->elementRect({k, i});
        const double right = canvas()->contentRight();
        return QRect(QPoint(int(std::max(r.left(), right)) + 2, int(r.top()) + 1), QPoint(int(r.right()) - 2, int(r.bottom()) - 1));
    };
    EXPECT_FALSE(designer->lblLayout->text().contains(QStringLiteral("超出纸张")));
    choose(panel()->cbPaper, int(ReportPaper::A4));  // 194 mm inside the margins
    EXPECT_TRUE(designer->lblLayout->text().contains(QStringLiteral("3 个对象超出纸张"))) << designer->lblLayout->text().toStdString();
    QImage img = canvas()->grab().toImage();
    for (auto [k, i] : {std::pair{K::MasterHeader, 0}, {K::MasterHeader, 2}}) {
        SCOPED_TRACE(int(k) * 10 + i);
        const QRect part = markedPart(k, i);
        ASSERT_GT(part.width(), 4);
        EXPECT_GT(warningPixels(img, part), part.width() * part.height() / 5);
    }
    const QRect inside = canvas()->elementRect({K::MasterHeader, 1}).toRect().adjusted(2, 1, -2, -1);
    EXPECT_EQ(warningPixels(img, inside), 0) << "供货商 fits";

    choose(panel()->cbPaper, int(ReportPaper::Third));
    EXPECT_FALSE(designer->lblLayout->text().contains(QStringLiteral("超出纸张")));
    img = canvas()->grab().toImage();
    EXPECT_EQ(warningPixels(img, canvas()->elementRect({K::MasterHeader, 2}).toRect().adjusted(2, 1, -2, -1)), 0);
}

// A stock-in form edited before the prints were checked, with a field that
// reads the expense voucher's data, prints no more. Opened in the designer
// it says what the print cannot find and marks that field red, the others
// not; mended, the mark is gone and it saves without a question.
TEST_F(ReportDesignerTest, AFieldOfAnotherFormsDataIsMarkedWhenOpened)
{
    QString text = QString::fromUtf8(sampleText);
    text.replace(QStringLiteral("单号：{qkhdb_s.ddbh}"), QStringLiteral("金额：{qkdst2_s.je}"));
    writeTemplate(text);

    onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<ReportDesigner*>(d);
        ASSERT_NE(dlg, nullptr);
        ReportDesignCanvas* view = dlg->canvas();
        auto inside = [&](int i) { return view->elementRect({K::MasterHeader, i}).toRect().adjusted(2, 1, -2, -1); };
        QImage img = view->grab().toImage();
        const QRect marked = inside(2);
        EXPECT_GT(warningPixels(img, marked), marked.width() * marked.height() / 5);
        for (int i : {0, 1})
            EXPECT_EQ(warningPixels(img, inside(i)), 0) << i;
        EXPECT_TRUE(dlg->lblLayout->text().contains(QStringLiteral("1 处数据打印时找不到"))) << dlg->lblLayout->text().toStdString();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect({K::MasterHeader, 2}).center().toPoint());
        EXPECT_TRUE(dlg->lblSel->text().contains(QStringLiteral("数据集 qkdst2_s 不是这张表单打印的数据")))
            << dlg->lblSel->text().toStdString();

        dlg->panel()->edText->setPlainText(QStringLiteral("单号：{qkhdb_s.ddbh}"));
        img = view->grab().toImage();
        EXPECT_EQ(warningPixels(img, marked), 0);
        EXPECT_FALSE(dlg->lblLayout->text().contains(QStringLiteral("找不到")));
        const size_t said = msgs.shown.size();
        clickButton(dlg, QStringLiteral("btnSave"));
        EXPECT_EQ(msgs.shown.size(), said) << "nothing to ask";
        clickButton(dlg, QStringLiteral("btnClose"));
    });
    EXPECT_TRUE(DesignReport(path));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    ASSERT_FALSE(msgs.shown.empty());
    const QString said = msgs.shown.front().text;
    for (const char* part : {"sdgrk.rmf", "数据集 qkdst2_s 不是这张表单打印的数据", "标红"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << "\n" << said.toStdString();
    EXPECT_EQ(loadTemplate(path).section(K::MasterHeader)->elements[2].text, QStringLiteral("单号：{qkhdb_s.ddbh}"));
}

// Snapping rounds what the mouse moved, not what it did not: a sideways drag
// keeps the height of a field set at 10.4 mm, and a line drawn with a
// twitch of the hand is level.
TEST_F(ReportDesignerTest, DragsChangeOnlyWhatTheMouseMovedAndLinesSnapLevelOrUpright)
{
    const double z = [&] {
        open();
        return canvas()->pxPerMm();
    }();
    enum Gesture { Move, ResizeCorner };
    struct MoveCase {
        const char* what;
        Gesture gesture;
        QPointF mouseMm;  // how far the mouse goes
        int jitterPx;     // and a pixel up or down on the way
        QRectF expected;
    } moves[] = {
        {"sideways", Move, {20.3, 0}, 0, {23, 10.4, 110, 4.8}},
        {"sideways with a twitch", Move, {20.3, 0}, 1, {23, 10.4, 110, 4.8}},
        {"downwards", Move, {0, 4.3}, 0, {2.9, 15, 110, 4.8}},
        {"diagonally", Move, {5.2, 2.6}, 0, {8, 13, 110, 4.8}},
        {"corner sideways", ResizeCorner, {-20.3, 0}, 1, {2.9, 10.4, 93 - 2.9, 4.8}},
    };
    for (const MoveCase& c : moves) {
        SCOPED_TRACE(c.what);
        open();
        click(centerOf(K::MasterHeader, 1));
        panel()->spX->setValue(2.9);
        panel()->spY->setValue(10.4);
        panel()->spH->setValue(4.8);
        const QRectF r = canvas()->elementRect({K::MasterHeader, 1});
        const QPoint from = (c.gesture == Move ? r.center() : r.bottomRight()).toPoint();
        const QPoint to = from + QPoint(int(std::lround(c.mouseMm.x() * z)), int(std::lround(c.mouseMm.y() * z)));
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), from + (to - from) / 2 + QPoint(0, c.jitterPx));
        QTest::mouseMove(canvas(), to + QPoint(0, -c.jitterPx));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
        const QRectF got = at(K::MasterHeader, 1).rect;
        for (auto [was, want] : {std::pair{got.x(), c.expected.x()}, {got.y(), c.expected.y()},
                                 {got.width(), c.expected.width()}, {got.height(), c.expected.height()}})
            EXPECT_NEAR(was, want, 1e-9) << got.x() << " " << got.y() << " " << got.width() << " " << got.height();
    }

    // Lines drawn in the footer. The start and end one pixel apart around
    // 3.5 mm, where rounding to the grid goes either way.
    open();
    const auto* footer = canvas()->band(K::MasterFooter);
    const int split = int(std::ceil(footer->body.top() + 3.5 * z));
    auto xAt = [&](double mm) { return int(std::lround(canvas()->contentLeft() + mm * z)); };
    auto yAt = [&](double mm) { return int(std::lround(footer->body.top() + mm * z)); };
    struct LineCase {
        const char* what;
        bool snap;
        QPoint from, to;
        bool level, upright;
    } lines[] = {
        {"level with a twitch", true, {xAt(10), split - 1}, {xAt(100), split}, true, false},
        {"level, grid off", false, {xAt(10), split - 1}, {xAt(100), split}, true, false},
        {"nearly level and long", true, {xAt(10), yAt(2)}, {xAt(150), yAt(5)}, true, false},
        {"upright with a twitch", true, {xAt(50) - 1, yAt(1)}, {xAt(50) + 1, yAt(10)}, false, true},
        {"slanting", true, {xAt(10), yAt(1)}, {xAt(40), yAt(10)}, false, false},
    };
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.what);
        designer->actSnap->setChecked(c.snap);
        designer->actLine->trigger();
        drag(c.from, c.to);
        const ReportElement& line = doc().tpl().section(K::MasterFooter)->elements.back();
        ASSERT_EQ(line.kind, ReportElementKind::Line);
        EXPECT_EQ(line.rect.height() == 0, c.level) << line.rect.height();
        EXPECT_EQ(line.rect.width() == 0, c.upright) << line.rect.width();
        EXPECT_GT(std::abs(c.level ? line.rect.width() : line.rect.height()), 8);

        // Pulling its end a little off keeps it level or upright.
        if (c.level || c.upright) {
            const QPoint end = canvas()->elementRect({K::MasterFooter, int(doc().tpl().section(K::MasterFooter)->elements.size()) - 1})
                                   .bottomRight().toPoint();
            drag(end, end + (c.level ? QPoint(-int(10 * z), 2) : QPoint(2, -int(2 * z))));
            const ReportElement& moved = doc().tpl().section(K::MasterFooter)->elements.back();
            EXPECT_EQ(moved.rect.height() == 0, c.level) << moved.rect.height();
            EXPECT_EQ(moved.rect.width() == 0, c.upright) << moved.rect.width();
        }
    }
}

// Drawing or placing an element shows where it is and how large at once.
// At every zoom the designer offers (50 % is where it falls back on a small
// screen), a sideways drag whose hand drifts a few pixels up or down keeps
// the field's height on the sheet, and a drag down and across moves it both ways.
TEST_F(ReportDesignerTest, ASidewaysDragKeepsItsRowAtEveryZoom)
{
    const struct {
        QPointF mouseMm;  // how far the mouse goes on the sheet
        QPointF moved;    // how far the field goes, mm
        std::vector<int> driftsPx;  // up or down on the way, in screen pixels
    } gestures[] = {
        {{20, 0}, {20, 0}, {0, 1, 2, 3, -2, -3}},
        {{-15, 0}, {-15, 0}, {0, 2, -3}},
        {{6, 4}, {6, 4}, {0}},
    };
    for (const int zoom : {50, 75, 100, 150, 200}) {
        for (const auto& g : gestures) {
            for (const int driftPx : g.driftsPx) {
                SCOPED_TRACE(QStringLiteral("zoom %1%, mouse %2,%3 mm, drift %4 px")
                                 .arg(zoom).arg(g.mouseMm.x()).arg(g.mouseMm.y()).arg(driftPx).toStdString());
                open();
                choose(designer->cbZoom, zoom);
                ASSERT_EQ(canvas()->zoom(), zoom);
                click(centerOf(K::MasterHeader, 1));
                panel()->spX->setValue(50);  // 供货商, room on either side
                const QRectF before = at(K::MasterHeader, 1).rect;
                const double z = canvas()->pxPerMm();
                const QPoint from = centerOf(K::MasterHeader, 1);
                const QPoint to = from + QPoint(int(std::lround(g.mouseMm.x() * z)), int(std::lround(g.mouseMm.y() * z)))
                                  + QPoint(0, driftPx);
                // The hand drifts steadily on the way.
                QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
                for (int i = 1; i <= 8; ++i)
                    QTest::mouseMove(canvas(), from + (to - from) * i / 8);
                QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
                const QRectF got = at(K::MasterHeader, 1).rect;
                EXPECT_NEAR(got.x(), before.x() + g.moved.x(), 1e-9);
                EXPECT_NEAR(got.y(), before.y() + g.moved.y(), 1e-9);
                EXPECT_EQ(got.size(), before.size());
            }
        }
    }
}

// A section's lower edge grabbed with a hand that jitters a pixel, or drifts
// sideways, keeps the height typed for it; a pull past the same threshold
// as an element's drag moves it to the grid.
TEST_F(ReportDesignerTest, ASectionEdgeMovesOnlyWhenPulled)
{
    const struct {
        const char* what;
        double pullMm;              // down the sheet; 0 = pressed only
        std::vector<QPoint> wayPx;  // the hand on the way, from where it pressed
        double height;              // the header's height after, mm (23.4 before)
    } gestures[] = {
        {"pressed with a jitter", 0, {{0, 1}, {0, -1}, {0, 1}}, 23.4},
        {"pressed, drifting sideways", 0, {{6, 1}, {14, 1}, {22, 2}, {30, 1}}, 23.4},
        {"pulled down", 4.6, {{1, 0}}, 28},
        {"pulled up", -4.4, {{0, -1}}, 19},
    };
    for (const int zoom : {50, 100, 200}) {
        for (const auto& g : gestures) {
            SCOPED_TRACE(QStringLiteral("zoom %1%, %2").arg(zoom).arg(QString::fromUtf8(g.what)).toStdString());
            open();
            choose(designer->cbZoom, zoom);
            ASSERT_EQ(canvas()->zoom(), zoom);
            click(pointIn(K::MasterHeader, {200, 16}));  // the header, beside its fields
            ASSERT_EQ(doc().currentSection(), K::MasterHeader);
            panel()->spSectionHeight->setValue(23.4);
            ASSERT_DOUBLE_EQ(doc().section(K::MasterHeader)->height, 23.4);
            const auto* header = canvas()->band(K::MasterHeader);
            const QPoint from(int(header->body.center().x()), int(std::lround(header->body.bottom())));
            const QPoint to = from + QPoint(0, int(std::lround(g.pullMm * canvas()->pxPerMm())));
            QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
            for (const QPoint& way : g.wayPx)
                QTest::mouseMove(canvas(), from + way);
            if (g.pullMm != 0)
                QTest::mouseMove(canvas(), to);
            QTest::mouseRelease(canvas(), Qt::LeftButton, {}, g.pullMm != 0 ? to : from + g.wayPx.back());
            EXPECT_NEAR(doc().section(K::MasterHeader)->height, g.height, 1e-9);
        }
    }
}

TEST_F(ReportDesignerTest, TheStatusBarShowsANewElementAtOnce)
{
    open();
    designer->actLine->trigger();
    drag(pointIn(K::MasterFooter, {10, 3}), pointIn(K::MasterFooter, {100, 3}));
    EXPECT_EQ(designer->lblSel->text(), QStringLiteral("直线  左 10.0  上 3.0  宽 90.0  高 0.0 mm"));
    designer->actLabel->trigger();
    click(pointIn(K::MasterFooter, {130, 2}));
    EXPECT_EQ(designer->lblSel->text(), QStringLiteral("文本  左 130.0  上 2.0  宽 25.0  高 5.0 mm"));
}
