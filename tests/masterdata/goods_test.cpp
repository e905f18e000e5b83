// The goods window from the menu: goods added in a category with pictures
// from files and the camera, changed with every field kept, deleted where
// nothing names them, and imported from workbooks.
#include "mdtest.h"
#include "masterdata/picturefiles.h"
#include "masterdata/xzsp.h"
#include "platform/apppaths.h"
#include "platform/image/jpeg.h"
#include "platform/xls/xlswriter.h"
#include "support/biffbook.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

// A picture whose four quarters have their own colour.
QImage quarters(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(200, 30, 30) : qRgb(30, 200, 30))
                                         : (y < h / 2 ? qRgb(30, 30, 200) : qRgb(240, 240, 240)));
    return img;
}

// The stored picture of a goods item shows the same quarters.
::testing::AssertionResult samePicture(const QByteArray& jpeg, const QImage& want)
{
    QImage got;
    try {
        got = Jpeg::decode(jpeg);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "not a JPEG: " << e.what();
    }
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height();
    for (const QPoint p : {QPoint(2, 2), QPoint(want.width() - 3, 2), QPoint(2, want.height() - 3),
                           QPoint(want.width() - 3, want.height() - 3)}) {
        const QRgb a = got.pixel(p), b = want.pixel(p);
        if (std::abs(qRed(a) - qRed(b)) > 12 || std::abs(qGreen(a) - qGreen(b)) > 12 || std::abs(qBlue(a) - qBlue(b)) > 12)
            return ::testing::AssertionFailure() << "colour at " << p.x() << "," << p.y();
    }
    return ::testing::AssertionSuccess();
}

class GoodsWindowTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        category("jf_qybsp", 1, 0, "食品");
        category("jf_qybsp", 2, 1, "饮料");
    }
    QWidget* open()
    {
        item("s_spsz")->trigger();
        processEvents();
        for (QWidget* each : openWindows())
            if (each->objectName() == "Formspgl")
                return each;
        ADD_FAILURE() << "no goods window";
        return nullptr;
    }
    QString stored(const QString& code, const QString& columns)
    {
        return sqlValue(QStringLiteral("select %1 from dd_spmcb where spbh=:c").arg(columns), {{"c", code}}).toString();
    }
    QByteArray picture(const QString& code)
    {
        return sqlValue("select tp from dd_sptpb where spbh=:c", {{"c", code}}).toByteArray();
    }
    void goods(const QString& code, const QString& name, int jiid = 0, int fid = 0)
    {
        sqlExec("insert into dd_spmcb(spbh,spmc,lb,jiid,fid,fid2,fid3,fid4,fid5,fid6,fid7,zxs) "
                "values(:c,:n,'',:j,:f,0,0,0,0,0,0,1)",
                {{"c", code}, {"n", name}, {"j", jiid}, {"f", fid}});
    }
    QString pictureFile(const QString& name, const QImage& img)
    {
        const QString path = programDir() + name;
        if (name.endsWith(".jpg")) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Jpeg::encode(img));
        } else {
            EXPECT_TRUE(img.save(path));
        }
        return path;
    }
    static QString lookupList(const QString& kind);

    // 导入 of the goods window.
    void importGoods(QWidget* w, const QString& file, const std::function<void(QDialog*)>& after = {})
    {
        importThrough(w, "Formdrsp", "商品导入", file, after, [](QDialog* d) {
            EXPECT_FALSE(child<QLabel>(d, "lblNodeCaption")->isVisible());
            EXPECT_EQ(child<QLabel>(d, "Label2")->text(), "商品资料导入格式");
        });
    }
};

QString GoodsWindowTest::lookupList(const QString& kind)
{
    Query q("check", &dbhouse->adoconn);
    q.sql().add("select nr from dd_fzb where bz=:bz order by nr");
    q.param("bz") = kind;
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << "[" + q.field("nr").asString() + "]";
    return out.join(",");
}

} // namespace

// New goods in a category, with a picture from a PNG and from a JPEG file:
// the fields the editor shows, the defaults of those it hides, one stored
// JPEG per goods item, and the lookup lists learnt once.
TEST_F(GoodsWindowTest, NewGoodsWithPictures)
{
    sqlExec("insert into dd_fzb(bz,nr) values('商品单位','听'),('商品单位','瓶')");
    const QImage png = quarters(64, 48), jpg = quarters(40, 40);
    const QString pngFile = pictureFile("可乐.png", png), jpgFile = pictureFile("雪碧.JPG", jpg);
    QWidget* w = open();
    EXPECT_EQ(w->windowTitle(), "商品管理");
    auto* grid = child<DbGrid>(w, "dbgrid3");
    EXPECT_EQ(grid->column(2).title, "型号规格 ");
    EXPECT_FALSE(child<QPushButton>(w, "BitBtn7")->isVisible());  // 复制新增商品
    clickButton(w, "BitBtn9");
    EXPECT_EQ(msgs.last(), "请先选择一个类别(到本窗体左边的树形列表中选择 )");

    clickNode(w, "饮料");
    QString generated;
    onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formxzsp");
        EXPECT_EQ(d->windowTitle(), "编辑商品");
        auto* editor = static_cast<TFormxzsp*>(d);
        EXPECT_EQ(child<QLabel>(d, "lblNodeCaption")->text(), "饮料");
        for (const char* hidden : {"Edit6", "ComboBox2", "ComboBox3", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11",
                                   "cbpzwh", "cbcd", "Edit12", "Edit13", "ezdbh"})
            EXPECT_FALSE(child<QWidget>(d, hidden)->isVisible()) << hidden;
        EXPECT_EQ(editor->ComboBox1->count(), 2);  // the unit list

        clickButton(d, "SpeedButton1");
        generated = editor->Edit1->text();
        EXPECT_FALSE(generated.isEmpty());
        typeText(editor->Edit2, "可口可乐");
        EXPECT_EQ(editor->Edit14->text(), "kkkl");
        typeText(editor->Edit3, "330ml");
        typeText(editor->ComboBox1->lineEdit(), "听");
        typeText(editor->Edit4, "2.5");
        typeText(editor->Edit5, "3.5");
        editor->Memo1->setPlainText("冷藏");
        msgs.answerText(pngFile);
        clickButton(d, "BitBtn4");
        EXPECT_EQ(msgs.shown.back().kind, Msg::Request::OpenFile);  // no error after it
        EXPECT_EQ(msgs.shown.back().caption, "导入照片窗口");
        ASSERT_TRUE(editor->hasPicture());
        EXPECT_EQ(editor->picture().size(), png.size());
        EXPECT_EQ(PictureSourceFile, pngFile);
        EXPECT_TRUE(PictureTempFile.startsWith(AppPaths::tempDir())) << PictureTempFile.toStdString();
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.last(), "新增成功！");
        // Empty again for the next goods of the category, the picture too.
        EXPECT_EQ(editor->Edit1->text(), "");
        EXPECT_FALSE(editor->hasPicture());
        EXPECT_EQ(child<QLabel>(d, "lblNodeCaption")->text(), "饮料");

        typeText(editor->Edit1, "P02");
        typeText(editor->Edit2, "雪碧");
        typeText(editor->Edit14, "xb-1");  // the initials can be typed over
        msgs.answerText(jpgFile);
        clickButton(d, "BitBtn4");
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.last(), "新增成功！");

        // A name is needed; a broken picture file keeps the picture shown.
        typeText(editor->Edit1, "P03");
        msgs.answerText(pngFile);
        clickButton(d, "BitBtn4");
        QFile broken(programDir() + "坏.png");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("no picture");
        broken.close();
        msgs.answerText(broken.fileName());
        clickButton(d, "BitBtn4");
        EXPECT_TRUE(msgs.last().contains("坏.png")) << msgs.last().toStdString();
        EXPECT_EQ(editor->picture().size(), png.size());
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.last(), "商品名称不能为空！");
        clickButton(d, "BitBtn2");
    });
    clickButton(w, "BitBtn9");

    EXPECT_EQ(stored(generated, "spmc||'|'||xhgg||'|'||dw||'|'||jhdj||'|'||xsdj||'|'||bzsm||'|'||pyzjh||'|'||zdspbh"),
              "可口可乐|330ml|听|2.5|3.5|冷藏|kkkl|" + generated);
    EXPECT_EQ(stored(generated, "lb||'|'||jiid||'|'||fid||'|'||fid2"), "饮料|2|1|0");
    // The hidden fields' defaults; the box purchase price empty is 0.
    EXPECT_EQ(stored(generated, "zxs||'|'||zxdj||'|'||zxjhdj||'|'||dglsdj||'|'||zxlsdj||'|'||slz||'|'||fydj||'|'||qx"),
              "1|0.0|0.0|0.0|0.0|0.0|0.0|0.0");
    EXPECT_EQ(stored(generated, "qxdw||'|'||pzwh||'|'||cd||'|'||(scrq is null)||'|'||(yxrq is null)"), "|||1|1");
    EXPECT_EQ(stored("P02", "pyzjh"), "xb-1");
    EXPECT_EQ(stored("P02", "zdspbh"), "");
    EXPECT_TRUE(samePicture(picture(generated), png));
    EXPECT_TRUE(samePicture(picture("P02"), jpg));
    EXPECT_EQ(sqlCount("dd_sptpb"), 2);
    EXPECT_EQ(sqlCount("dd_spmcb"), 2);
    // Two saves: each list holds the empty entry once.
    EXPECT_EQ(lookupList("生产厂家"), "[]");
    EXPECT_EQ(lookupList("批准文号"), "[]");
    clickNode(w, "食品");
    EXPECT_EQ(gridCodes(w, "spbh"), (QStringList{generated, "P02"}));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// 修改 loads every field and the stored picture; saving keeps what the
// editor does not show (shelf life, production date, batch number, expiry
// date) and the picture, which stays one row. A new goods item typed with
// an existing code keeps them too; answered No, it writes nothing at all.
TEST_F(GoodsWindowTest, ChangedGoodsKeepEveryField)
{
    goods("P01", "可口可乐", 2, 1);
    goods("P02", "雪碧", 2, 1);
    sqlExec("update dd_spmcb set xhgg='330ml',dw='听',jhdj=2.5,xsdj=3.5,zxs=0,zxdj=60,zxjhdj=55,dglsdj=4,zxlsdj=90,"
            "fydj=3.8,slz=13,scrq='2024-05-01',qx=18,qxdw='月',yxrq='2025-11-01',ph='B001',pzwh='卫食准字001',"
            "cd='可口可乐公司',pyzjh='kl',zdspbh='',bzsm='旧' where spbh='P01'");
    const QImage stored1 = quarters(32, 32);
    sqlExec("insert into dd_sptpb(spbh,tp) values('P01',:tp),('P02',:bad)",
            {{"tp", Jpeg::encode(stored1)}, {"bad", QByteArray("not a jpeg")}});
    const QByteArray before = picture("P01");
    const QString keptColumns = "scrq||'|'||qx||'|'||qxdw||'|'||yxrq||'|'||ph||'|'||pzwh||'|'||cd||'|'||zxdj||'|'||"
                                "zxjhdj||'|'||dglsdj||'|'||zxlsdj||'|'||fydj||'|'||slz";
    const QString kept = "2024-05-01|18.0|月|2025-11-01|B001|卫食准字001|可口可乐公司|60.0|55.0|4.0|90.0|3.8|13.0";

    QWidget* w = open();
    clickRow(w, "spbh", "P01");
    onDialog([&](QDialog* d) {
        auto* editor = static_cast<TFormxzsp*>(d);
        EXPECT_TRUE(editor->Edit1->isReadOnly());
        EXPECT_FALSE(editor->SpeedButton1->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "Label15")->isVisible());
        EXPECT_EQ(editor->Edit2->text(), "可口可乐");
        EXPECT_EQ(editor->Edit14->text(), "kl");  // the stored initials, not the name's
        EXPECT_EQ(editor->ComboBox1->currentText(), "听");
        EXPECT_EQ(editor->Edit9->text(), "55");
        EXPECT_EQ(editor->Edit6->text(), "2024-05-01");
        EXPECT_EQ(editor->ComboBox2->currentText(), "18");
        EXPECT_EQ(editor->ComboBox3->currentText(), "月");
        EXPECT_TRUE(editor->hasPicture());
        EXPECT_EQ(editor->picture().size(), stored1.size());
        typeText(editor->Edit5, "3.8");
        clickButton(d, "BitBtn1");  // the code exists: yes
        EXPECT_EQ(msgs.last(), "修改成功！");
    });
    clickButton(w, "BitBtn1");
    EXPECT_EQ(stored("P01", "xsdj||'|'||zxs||'|'||pyzjh||'|'||jiid"), "3.8|1|kl|2");  // pieces per box 0 becomes 1
    EXPECT_EQ(stored("P01", keptColumns), kept);
    EXPECT_EQ(picture("P01"), before);  // the same picture, still one row
    EXPECT_EQ(sqlCount("dd_sptpb", "spbh='P01'"), 1);
    // Learnt at the save: the manufacturer and approval number of P01.
    EXPECT_EQ(lookupList("生产厂家"), "[可口可乐公司]");

    // A picture that cannot be read: the editor opens without one, and a
    // save without a picture leaves the stored row alone.
    clickRow(w, "spbh", "P02");
    onDialog([&](QDialog* d) {
        EXPECT_FALSE(static_cast<TFormxzsp*>(d)->hasPicture());
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn1");
    EXPECT_EQ(picture("P02"), QByteArray("not a jpeg"));

    // A photo from the camera replaces the stored picture.
    const QImage photo = quarters(48, 36);
    clickRow(w, "spbh", "P01");
    onDialog([&](QDialog* d) {
        onDialog([&](QDialog* camera) {
            EXPECT_EQ(camera->objectName(), "Formxpp");
            QFile f(PictureFiles::photo());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Jpeg::encode(photo));
            f.close();
            clickButton(camera, "BitBtn1");  // 确定
        });
        clickButton(d, "BitBtn8");
        EXPECT_EQ(static_cast<TFormxzsp*>(d)->picture().size(), photo.size());
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn1");
    EXPECT_TRUE(samePicture(picture("P01"), photo));
    EXPECT_EQ(sqlCount("dd_sptpb", "spbh='P01'"), 1);

    // 新增商品 with P01's code: answered No, nothing is written, the lists
    // included; answered yes, the update keeps what the editor hid.
    sqlExec("delete from dd_fzb");
    clickNode(w, "饮料");
    onDialog([&](QDialog* d) {
        auto* editor = static_cast<TFormxzsp*>(d);
        typeText(editor->Edit1, "P01");
        typeText(editor->Edit2, "可口可乐(新)");
        msgs.answer(Msg::No);
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.shown.back().text, "存在相同的商品编号，您确定要更新原来的记录吗？");
        EXPECT_EQ(sqlCount("dd_fzb"), 0);
        EXPECT_EQ(stored("P01", "spmc"), "可口可乐");
        clickButton(d, "BitBtn1");
        EXPECT_FALSE(d->isVisible());
    });
    clickButton(w, "BitBtn9");
    EXPECT_EQ(stored("P01", "spmc||'|'||scrq||'|'||qx||'|'||qxdw||'|'||yxrq||'|'||ph"), "可口可乐(新)|2024-05-01|18.0|月|2025-11-01|B001");
    EXPECT_EQ(stored("P01", "jiid"), "2");
    EXPECT_EQ(sqlCount("dd_sptpb", "spbh='P01'"), 1);
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// 删除 refuses goods that a stored document line or stock names; otherwise
// the goods, their picture and their empty stock rows go together.
// 全部删除 deletes what nothing names and says how many stayed.
// A price the books cannot keep, typed into the goods editor, is refused
// naming its field, the figure in plain decimals; the goods stay as they
// were and the editor keeps what was typed.
TEST_F(GoodsWindowTest, TheEditorRefusesAPriceNamingItsField)
{
    goods("P01", "可口可乐", 2, 1);
    sqlExec("update dd_spmcb set jhdj=2.5,xsdj=3.5 where spbh='P01'");
    QWidget* w = open();
    clickRow(w, "spbh", "P01");
    onDialog([&](QDialog* d) {
        auto* editor = static_cast<TFormxzsp*>(d);
        const struct {
            QLineEdit* edit;
            const char* typed;
            const char* said;
        } cases[] = {
            {editor->Edit4, "1e12", "进货价“1000000000000”超出了账上能记的最大数字（须小于1万亿）"},
            {editor->Edit5, "-1E12", "销售价“-1000000000000”超出了账上能记的最大数字（须小于1万亿）"},
            {editor->Edit5, "3.5元", "销售价“3.5元”不是有效的数字"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const QString text = editor->Edit4->text() + "/" + editor->Edit5->text();
            pasteText(c.edit, QString::fromUtf8(c.typed));
            msgs.clear();
            clickButton(d, "BitBtn1");
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.said));  // after 是 to changing the goods on file
            EXPECT_TRUE(d->isVisible());
            c.edit->setText(text.section('/', c.edit == editor->Edit4 ? 0 : 1, c.edit == editor->Edit4 ? 0 : 1));
        }
        d->reject();
    });
    clickButton(w, "BitBtn1");
    EXPECT_EQ(sqlValue("select jhdj||'/'||xsdj from dd_spmcb where spbh='P01'").toString(), "2.5/3.5");
}

// A note of several lines keeps its line breaks and drops the control
// characters pasted into it, as a one-line field does: the row holds no NUL.
TEST_F(GoodsWindowTest, APastedControlCharacterIsDroppedFromTheNote)
{
    goods("P01", "可口可乐", 2, 1);
    QWidget* w = open();
    clickRow(w, "spbh", "P01");
    onDialog([&](QDialog* d) {
        auto* editor = static_cast<TFormxzsp*>(d);
        editor->Memo1->setFocus();
        editor->Memo1->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("甲") + QChar(0) + QStringLiteral("乙\t丙\r\n丁") + QChar(0x1b));
        QTest::keyClick(editor->Memo1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->Memo1->toPlainText(), "甲乙丙\n丁");
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn1");
    EXPECT_EQ(sqlValue("select bzsm from dd_spmcb where spbh='P01'").toString(), "甲乙丙\n丁");
    EXPECT_EQ(sqlValue("select length(bzsm) from dd_spmcb where spbh='P01'").toInt(), 5);
}

TEST_F(GoodsWindowTest, DeleteOneAndAll)
{
    for (const char* code : {"P1", "P2", "P3", "P4", "P5"})
        goods(code, QString("商品") + code);
    sqlExec("insert into dd_rkmxb(ddbh,spbh) values('RK1','P1')");
    sqlExec("insert into dd_kcb(spbh,ckmc,kcsl) values('P2','主仓',5),('P3','主仓',0),('P3','分店',null)");
    sqlExec("insert into dd_rkmxbls(spbh) values('P3')");  // a line not yet saved names nothing
    sqlExec("insert into dd_sptpb(spbh,tp) values('P3',x'00'),('P4',x'00')");
    QWidget* w = open();
    EXPECT_FALSE(w->findChild<QAction*>("N3")->isVisible());

    const struct {
        const char* code;
        QString refusal;
    } refused[] = {{"P1", "商品“P1”已有入库单，不能删除！"}, {"P2", "商品“P2”已有库存，不能删除！"}};
    for (const auto& r : refused) {
        clickRow(w, "spbh", r.code);
        msgs.clear();
        clickButton(w, "BitBtn2");
        EXPECT_EQ(msgs.texts(), QStringList{r.refusal});
    }
    // Each stored document kind refuses as well.
    for (const char* table : {"dd_rkmxbth", "dd_ckmxb", "dd_ckmxbth", "dd_mxb", "dd_cgmxb", "dd_dbmxb", "dd_bsmxb", "dd_ckpdb"}) {
        sqlExec(QString("insert into %1(spbh) values('P5')").arg(table));
        clickRow(w, "spbh", "P5");
        msgs.clear();
        clickButton(w, "BitBtn2");
        EXPECT_TRUE(msgs.last().endsWith("，不能删除！")) << table;
        sqlExec(QString("delete from %1").arg(table));
    }

    clickRow(w, "spbh", "P3");
    msgs.clear();
    clickButton(w, "BitBtn2");
    EXPECT_EQ(msgs.shown.at(0).text, "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(sqlCount("dd_spmcb", "spbh='P3'"), 0);
    EXPECT_EQ(sqlCount("dd_sptpb", "spbh='P3'"), 0);
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='P3'"), 0);
    EXPECT_EQ(gridCodes(w, "spbh"), (QStringList{"P1", "P2", "P4", "P5"}));

    msgs.clear();
    msgs.answer(Msg::No);
    clickButton(w, "BitBtn6");
    EXPECT_EQ(msgs.shown.at(0).text, "您确定要全部删除吗？");
    EXPECT_EQ(sqlCount("dd_spmcb"), 4);
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(w, "BitBtn6"); }), QStringList{"您确定要全部删除吗？"});
    EXPECT_EQ(sqlCount("dd_spmcb"), 4);
    clickButton(w, "BitBtn6");
    EXPECT_EQ(msgs.last(), "已删除2条商品；另有2条商品已有单据或库存，没有删除。");
    EXPECT_EQ(gridCodes(w, "spbh"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(sqlCount("dd_sptpb"), 0);
    EXPECT_EQ(sqlCount("dd_kcb"), 1);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 1);
}

// The search prompt: code from its start; name, model and initials anywhere.
// The hidden 复制新增商品 copies the current goods as new ones.
TEST_F(GoodsWindowTest, SearchAndCopy)
{
    goods("abc1", "甲");
    goods("xabc", "乙");
    goods("P3", "含abc的名称");
    goods("P4", "丁");
    sqlExec("update dd_spmcb set xhgg='ABC-9' where spbh='P4'");
    sqlExec("update dd_spmcb set pyzjh='zzabc' where spbh='P4'");
    QWidget* w = open();
    onDialog([](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "输入商品编号或名称或规格或助记符");
        typeText(child<QLineEdit>(d, "Edit1"), "abc");
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn8");
    EXPECT_EQ(gridCodes(w, "spbh"), (QStringList{"abc1", "P3", "P4"}));

    sqlExec("update dd_spmcb set jhdj=2,zxs=12,zxjhdj=22,qx=6,qxdw='月',dw='箱' where spbh='P4'");
    clickNode(w, "饮料");
    clickNode(w, "所有");
    clickRow(w, "spbh", "P4");
    onDialog([](QDialog* d) {
        auto* editor = static_cast<TFormxzsp*>(d);
        EXPECT_FALSE(editor->Edit1->text().isEmpty());
        EXPECT_EQ(editor->ezdbh->text(), editor->Edit1->text());
        EXPECT_EQ(editor->Edit2->text(), "丁");
        EXPECT_EQ(editor->ComboBox1->currentText(), "箱");
        EXPECT_EQ(editor->Edit7->text(), "12");
        EXPECT_EQ(editor->Edit9->text(), "22");
        EXPECT_EQ(editor->ComboBox2->currentText(), "6");
        EXPECT_EQ(editor->ComboBox3->currentText(), "月");
        clickButton(d, "BitBtn1");
        clickButton(d, "BitBtn2");
    });
    child<QPushButton>(w, "BitBtn7")->click();
    EXPECT_EQ(sqlCount("dd_spmcb", "spmc='丁'"), 2);
    EXPECT_EQ(sqlValue("select lb from dd_spmcb where spmc='丁' and spbh<>'P4'").toString(), "所有");
}

// The goods import: a workbook saved by LibreOffice (numeric codes, blanks
// around values, empty rows, rows without code or name, a code twice) puts
// new goods under the root and changes existing ones where they are; the
// shipped example imports; a cell that is no number changes nothing and
// names its row.
TEST_F(GoodsWindowTest, ImportWorkbooks)
{
    goods("1003", "旧牙膏", 2, 1);
    sqlExec("update dd_spmcb set lb='饮料' where spbh='1003'");
    QWidget* w = open();
    clickNode(w, "饮料");  // a chosen category plays no part
    auto import = [&](const QString& file, std::function<void(QDialog*)> after = {}) { importGoods(w, file, after); };
    import(SB_SOURCE_DIR "/tests/fixtures/goods_libreoffice.xls");
    // The rows without a code or a name are named, and the row that
    // replaced the earlier one of its code.
    EXPECT_EQ(msgs.last(), "导入了4行；有2行没有导入：第7、8行没有编号或名称；"
                           "有1行的编号与前面的行相同，替换了前面那一行：第9行替换了第2行。");
    EXPECT_EQ(sqlCount("dd_spmcb"), 3);
    const QString columns = "spmc||'|'||xhgg||'|'||dw||'|'||jhdj||'|'||xsdj||'|'||zxs||'|'||zxdj||'|'||zxjhdj||'|'||"
                            "ifnull(cd,'')||'|'||ifnull(pzwh,'')||'|'||ifnull(bzsm,'')||'|'||pyzjh||'|'||lb||'|'||jiid";
    EXPECT_EQ(stored("A001", columns), "可口可乐(新包装)|330ml|听|2.6|3.6|24|62.0|56.0|可口可乐公司|卫食准字001|第二次出现|kkkl(xbz)|所有|0");
    EXPECT_EQ(stored("1002", columns), "百事可乐|500ml|瓶|3.0|0.0|1|0.0|0.0||||bskl|所有|0");
    EXPECT_EQ(stored("1003", columns), "黑人牙膏|120g|支|6.0|9.0|1|0.0|0.0|好来化工|||hryg|饮料|2");
    EXPECT_EQ(gridCodes(w, "spbh"), QStringList{"1003"});  // refreshed with its filter
    clickNode(w, "所有");
    EXPECT_EQ(gridCodes(w, "spbh"), (QStringList{"1003", "A001", "1002"}));

    import(SB_SOURCE_DIR "/导入模板/商品资料导入格式.xls");
    EXPECT_EQ(msgs.last(), "导入成功");
    EXPECT_EQ(stored("3001", "spmc||'|'||jhdj||'|'||zxs||'|'||lb"), "康师傅红烧牛肉面|2.3|24|所有");
    EXPECT_EQ(stored("SP002", "zxs||'|'||cd"), "1|好来化工");

    const QString bad = programDir() + "坏数字.xls";
    {
        XlsWriter x;
        x.create(bad, FileWrite::Existing::Replace);
        x.writeLabel(0, 0, "商品编号");
        x.writeLabel(1, 0, "N1");
        x.writeLabel(1, 1, "新商品");
        x.writeLabel(2, 0, "N2");
        x.writeLabel(2, 1, "价格不对");
        x.writeLabel(2, 4, "两元");
        x.close();
    }
    import(bad, [&](QDialog* d) { EXPECT_TRUE(d->isVisible()); });
    EXPECT_TRUE(msgs.last().startsWith("第3行导入失败：")) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains("两元"));
    EXPECT_EQ(sqlCount("dd_spmcb", "spbh like 'N%'"), 0);
}

// The link 商品资料导入格式 names the example workbook with its full path,
// whatever the desktop has; its folder opens only at 打开文件夹, and where
// nothing opens it the box says so and names the folder again.
TEST_F(GoodsWindowTest, TheFormatLinkNamesTheExampleWorkbook)
{
    QWidget* w = open();
    const QString folder = programDir() + "导入模板";
    onDialog([&](QDialog* d) {
        auto* link = child<QLabel>(d, "Label2");
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isVisible());
        EXPECT_EQ(link->text(), "商品资料导入格式");
        msgs.answer(Msg::OpenFolder);
        if (link->isVisible())
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        d->reject();
    });
    clickButton(w, "BitBtn5");
    EXPECT_EQ(msgs.texts(), (QStringList{"商品资料导入格式见这个示例工作簿：\n" + folder + "/商品资料导入格式.xls", folder,
                                         "没有程序打开这个文件夹（这台电脑上可能没有文件管理器），请自己打开这个文件夹：\n" +
                                             folder}));
    EXPECT_EQ(msgs.shown[0].buttons, Msg::Ok | Msg::CopyPath | Msg::OpenFolder);
    EXPECT_EQ(msgs.shown[1].kind, Msg::Request::Desktop);
}

// Prices, box sizes and names given by formulas import as their results.
TEST_F(GoodsWindowTest, ImportTakesFormulaResults)
{
    QWidget* w = open();
    importGoods(w, SB_SOURCE_DIR "/tests/fixtures/goods_formulas_libreoffice.xls");
    EXPECT_EQ(msgs.last(), "导入成功");
    EXPECT_EQ(stored("G001", "spmc||'|'||xhgg||'|'||dw||'|'||jhdj||'|'||xsdj||'|'||zxs||'|'||zxdj||'|'||zxjhdj||'|'||bzsm"),
              "可口可乐|330ml|听|3.3|3.96|24|95.04|79.2|4");
}

// Prices and pieces per box that are no number (a word, inf, nan) or beyond
// what the books keep (1e300, a magnitude of 1e12 or more) are refused
// naming the row and the column, and nothing is stored; thousands
// separators are read as such.
TEST_F(GoodsWindowTest, ImportedFiguresThatAreNoNumbersAreRefused)
{
    QWidget* w = open();
    const struct {
        int column;
        const char* cell;
        const char* stored;  // jhdj|zxs of the row; empty: refused
        const char* refusal = "";  // when refused: the column and what is said of the cell
    } cases[] = {
        {6, "inf", "", "每箱数量“inf”不是有效的数字"},
        {6, "-inf", "", "每箱数量“-inf”不是有效的数字"},
        {6, "nan", "", "每箱数量“nan”不是有效的数字"},
        {6, "1e300", "", "每箱数量“1e300”超出了账上能记的最大数字（须小于1万亿）"},
        {4, "inf", "", "进货价“inf”不是有效的数字"},
        {5, "3.5元", "", "销售价“3.5元”不是有效的数字"},
        {7, "abc", "", "每箱批发价“abc”不是有效的数字"},
        {4, "1e12", "", "进货价“1000000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {8, "-1e12", "", "每箱进货价“-1000000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {6, "24", "0.0|24"},
        {4, "999999999999.99", "999999999999.99|1"},
        {4, "1,250.5", "1250.5|1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.cell);
        const QString code = QStringLiteral("N%1").arg(++n);
        const QString file = programDir() + code + ".xls";
        {
            XlsWriter x;
            x.create(file, FileWrite::Existing::Replace);
            x.writeLabel(0, 0, "商品编号");
            x.writeLabel(1, 0, code);
            x.writeLabel(1, 1, "新商品");
            x.writeLabel(1, c.column, QString::fromUtf8(c.cell));
            x.close();
        }
        msgs.clear();
        importGoods(w, file);
        if (*c.stored) {
            EXPECT_EQ(msgs.last(), "导入成功");
            EXPECT_EQ(stored(code, "jhdj||'|'||zxs"), QString::fromUtf8(c.stored));
        } else {
            EXPECT_EQ(msgs.last(), QStringLiteral("第2行导入失败：%1\n没有导入任何数据。").arg(QString::fromUtf8(c.refusal)));
            EXPECT_EQ(sqlCount("dd_spmcb", "spbh= :c", {{"c", code}}), 0);
        }
    }
    // A price whose formula gives an error, or an error typed in, is no
    // number either: never a price of 0.
    for (const bool formula : {true, false}) {
        SCOPED_TRACE(formula ? "=1/0" : "#N/A typed");
        const QString code = QStringLiteral("N%1").arg(++n);
        const QString file = programDir() + code + ".xls";
        BiffBook book;
        book.sheet(QStringLiteral("商品")).text(0, 0, QStringLiteral("商品编号"));
        book.text(1, 0, code).text(1, 1, QStringLiteral("新商品"));
        if (formula)
            book.formulaOf(1, 4, 2, 0x07);
        else
            book.boolean(1, 4, false, true, 0x2A);
        ASSERT_TRUE(book.save(file));
        msgs.clear();
        importGoods(w, file);
        EXPECT_EQ(msgs.last(), QStringLiteral("第2行导入失败：E列是错误值“%1”（公式出错或输入了错误值），请在表格中改正后再导入。\n没有导入任何数据。")
                                   .arg(formula ? QStringLiteral("#DIV/0!") : QStringLiteral("#N/A")));
        EXPECT_EQ(sqlCount("dd_spmcb", "spbh= :c", {{"c", code}}), 0);
    }
}
