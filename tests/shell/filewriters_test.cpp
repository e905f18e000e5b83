// Every place of the program that writes a file, as a clerk reaches it: on
// a full disk each leaves the file that was there byte for byte, leaves
// nothing beside it and says why, naming the file; each that asks for a
// name completes it before it asks, asks about the file it will write, and
// replaces nothing without 是.
#include "shell/core.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printbuffer.h"
#include "core/sharedglobals.h"
#include "shell/mainform.h"
#include "shell/tsfm.h"
#include "shell/xtbf.h"
#include "masterdata/attachments.h"
#include "masterdata/picturefiles.h"
#include "windowkit/documentprinter.h"
#include "windowkit/gridexport.h"
#include "platform/apppaths.h"
#include "platform/errorreport.h"
#include "platform/image/jpeg.h"
#include "platform/report/report.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dbgrid.h"
#include "support/apptest.h"
#include "support/data/fulldisk.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QRadioButton>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A writer of the program as the clerk reaches it.
struct Writer {
    QString name;
    // What the clerk types in its save box, and the type chosen there; no
    // box where the program names the file itself.
    QString typed, filter;
    QString written;   // the file it writes
    QString question;  // what its box asks about a file already there
    // Writes the file, the boxes' answers queued before; returns what the
    // clerk was told last.
    std::function<QString()> run;
};

} // namespace

class FileWritersTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallCoreWindows();
        tsfm = new Ttsfm();
        LoginCode = "admin";
        out = programDir() + "out/";
        QDir().mkpath(out);
        // Rows for the grid.
        sqlExec("insert into dd_rkmxbls(spbh,spmc,sl,dj,je) values('A001','甲商品',2,1.5,3),('B002','乙商品',1,10,10)");
        dbhouse->qrkbd.sql().add("select * from dd_rkmxbls order by iid");
        dbhouse->qrkbd.open();
        grid.setDataSource(&dbhouse->qrkbd_s);
        grid.addColumn("spbh", "商品编号");
        grid.addColumn("spmc", "商品名称");
        grid.addColumn("sl", "数量");
        grid.columnsChanged();
        // A file attached to a stock-out.
        sqlExec("insert into dd_ckwjb(xsdh,wjmc,wjpath,bzsm,czy,drq,wj,kzm) "
                "values('CK1','dl','','','admin','2024-05-01',:wj,'.txt')",
                {{"wj", QByteArray("attached text")}});
        dbhouse->qddwjcx.reopen("select * from dd_ckwjb order by iid");
        // One stock-in form in the print buffer.
        sqlExec("insert into tb_khb(ddbh,khmc,ddsl,ddje,zdjh) values('RK1','华联','5.00','12.50','RK1_1')");
        sqlExec("insert into tb_mxb(ddbh,spbh,spmc,ddsl,dj,ddje,zdjh,ixh) values('RK1','SP1','苹果','5','2.50','12.50','RK1_1',1)");
    }
    void TearDown() override
    {
        AppTest::TearDown();
        delete tsfm;
        tsfm = nullptr;
    }

    void answerSave(const QString& path, const QString& filter)
    {
        Msg::Answer a;
        a.text = path;
        a.filter = filter;
        msgs.answers.push_back(a);
    }

    // The report's preview shown, and `button` of it clicked.
    QString fromPreview(const char* button)
    {
        Report report;
        onDialog([button](QDialog* d) {
            clickButton(d, QString::fromLatin1(button));
            d->reject();
        });
        RunReport(report, QStringLiteral("sdgrk"), ReportAction::Preview);
        return msgs.last();
    }

    std::vector<Writer> writers()
    {
        const QString sheet = "Excel 文档 (*.xls)";
        std::vector<Writer> w = {
            {"导出Excel", out + "goods", "", out + "goods.xls", "该文件已经存在，要覆盖吗？",
             [this] { ExportGridEhXls(&dbhouse->qrkbd, &grid); return msgs.last(); }},
            {"导出到工作簿", out + "book", "", out + "book.xls", "该文件已经存在，要覆盖吗？",
             [this] { ExportGridOle(&grid); return msgs.last(); }},
            {"下载文件", out + "dl", "", out + "dl.txt", "该文件已经存在，要覆盖吗？",
             [this] { DownloadAttachment(dbhouse->qddwjcx); return msgs.last(); }},
            // A name with another extension gets the file's own after it.
            {"下载文件 ckd.xls", out + "ckd.xls", "", out + "ckd.xls.txt", "该文件已经存在，要覆盖吗？",
             [this] { DownloadAttachment(dbhouse->qddwjcx); return msgs.last(); }},
            {"预览 导出PDF", out + "form", "PDF 文件 (*.pdf)", out + "form.pdf", "该文件已经存在，要覆盖吗？",
             [this] { return fromPreview("btnPdf"); }},
            {"预览 导出图片", out + "page", "JPEG 图片 (*.jpg)", out + "page.jpg", "该文件已经存在，要覆盖吗？",
             [this] { return fromPreview("btnImage"); }},
            {"打印到文件", out + "print", "", out + "print.pdf", "该文件已经存在，要覆盖吗？",
             [this] {
                 Report report;
                 onDialog([](QDialog* d) {
                     child<QComboBox>(d, QStringLiteral("cbPrinter"))->setCurrentText(ReportPrintDialog::pdfEntry());
                     clickButton(d, QStringLiteral("btnOk"));
                 });
                 RunReport(report, QStringLiteral("sdgrk"), ReportAction::Print);
                 return msgs.last();
             }},
            {"表格打印预览 打印", out + "grid", "", out + "grid.pdf", "该文件已经存在，要覆盖吗？",
             [this] {
                 onDialog([](QDialog* d) {
                     const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
                     for (QAction* a : d->findChildren<QAction*>())
                         if (a->text() == print) {
                             a->trigger();
                             break;
                         }
                     if (d->isVisible())
                         d->reject();
                 });
                 PrintGridEh(&grid, nullptr, "商品进销存报表", 0, "h");
                 return msgs.last();
             }},
            // The designer saves the template it opened, asking nothing.
            {"报表设计 保存", "", "", TemplatePath("sdgrk"), "",
             [this] {
                 Report report;
                 onDialog([](QDialog* d) {
                     clickButton(d, QStringLiteral("btnSave"));
                     clickButton(d, QStringLiteral("btnClose"));
                 });
                 RunReport(report, QStringLiteral("sdgrk"), ReportAction::Design);
                 return msgs.last();
             }},
            {"数据备份", "", "", programDir() + "copies/djdb.mdb", "",
             [this] {
                 OpenBackupWindow();
                 processEvents();
                 child<QRadioButton>(Formxtbf, "RadioButton2")->click();
                 child<QLineEdit>(Formxtbf, "Edit1")->setText(programDir() + "copies");
                 clickButton(Formxtbf, "spb1");
                 processEvents();
                 if (Formxtbf)
                     Formxtbf->close();
                 processEvents();
                 return msgs.last();
             }},
            {"退出时的自动备份", "", "", programDir() + "exit/2024050110djdb.mdb", "",
             [this] {
                 try {
                     TFormmain::makeExitBackup(AppPaths::databaseFile(), programDir() + "exit",
                                               QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
                 } catch (const FileWrite::Error& e) {
                     return e.message();
                 }
                 return QString();
             }},
            {"设置文件", "", "", programDir() + "settings/stockbook.ini", "",
             [this] {
                 // The failure is held, and the sink the tests show errors
                 // in is back once it is taken.
                 ErrorReport::Held held;
                 {
                     TGlobal g(programDir() + "settings/stockbook.ini");
                     g.strautopath = "/别处";
                     g.SaveSettings();
                 }
                 QString told;
                 for (const std::exception_ptr& e : held.take()) {
                     try {
                         std::rethrow_exception(e);
                     } catch (const std::exception& x) {
                         told = QString::fromUtf8(x.what());
                     }
                 }
                 return told;
             }},
            {"商品照片", "", "", PictureFiles::photo(), "",
             [] {
                 QImage img(8, 8, QImage::Format_RGB32);
                 img.fill(Qt::red);
                 try {
                     SavePictureFile(img, PictureFiles::photo());
                 } catch (const std::exception& e) {
                     return QString::fromUtf8(e.what());
                 }
                 return QString();
             }},
        };
        // The five formats of the export box, each by its type.
        const struct {
            const char* filter;
            const char* ext;
        } formats[] = {{"Excel 文档 (*.xls)", "xls"},
                       {"文本文件 (*.txt)", "txt"},
                       {"逗号分隔文件 (*.csv)", "csv"},
                       {"网页文件 (*.htm)", "htm"},
                       {"Word 文档 (*.rtf)", "rtf"}};
        for (const auto& f : formats)
            w.push_back({QStringLiteral("导出 %1").arg(f.ext), out + "list", QString::fromUtf8(f.filter),
                         out + "list." + f.ext, "文件名已存在，是否覆盖   ", [this] {
                             ExportGridFormats(&grid, QStringLiteral("数据导出成功！"));
                             return msgs.last();
                         }});
        return w;
    }

    QString out;
    DbGrid grid;
};

// A full disk: the file that was there stays byte for byte, nothing is left
// beside it, and the clerk is told why, with the file, not that it worked.
TEST_F(FileWritersTest, AFullDiskLeavesTheFileThatWasThereAndSaysSo)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name.toStdString());
        // A file of the program's own is as it came (a report design must
        // be one to open); another is made.
        QByteArray old = bytesOf(w.written);
        if (old.isEmpty()) {
            old = "what was there before " + w.name.toUtf8();
            put(w.written, old);
        }
        msgs.clear();
        if (!w.typed.isEmpty()) {
            answerSave(w.typed, w.filter);
            msgs.answer(w.question.startsWith("文件名") ? Msg::Ok : Msg::Yes);
        }
        QString told;
        {
            FullDisk full(0);
            told = w.run();
        }
        EXPECT_EQ(bytesOf(w.written), old);
        const QFileInfo target(w.written);
        EXPECT_EQ(QDir(target.path()).entryList({"*.part*", "*-journal"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(told.contains("磁盘已满")) << told.toStdString();
        if (!w.name.startsWith("数据备份"))  // the backup names it beneath its own line
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(w.written))) << told.toStdString();
        else
            EXPECT_TRUE(told.contains("备份文件：" + w.written)) << told.toStdString();
        EXPECT_FALSE(told.contains("完毕") || told.contains("成功") || told.contains("已保存")) << told.toStdString();
        // What did not fit is the file written, never the database.
        EXPECT_FALSE(told.contains("数据库文件。")) << told.toStdString();
        if (!w.typed.isEmpty()) {
            EXPECT_TRUE(told.contains("原来的文件没有改动")) << told.toStdString();
            EXPECT_TRUE(msgs.answers.empty());  // the question was asked
        }
        QFile::remove(w.written);
        forgetDialogHandlers();
    }
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

// A clerk's files beside the target named as a writer's file beside it
// might be (the name and ".part", the writer's own form of name) stay as
// they were through every writer's write, which goes through.
TEST_F(FileWritersTest, AClerksFileNamedLikeTheWritersOwnIsUntouched)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name.toStdString());
        const QFileInfo target(w.written);
        const QStringList clerks = {w.written + ".part", target.path() + "/." + target.fileName() + ".part-abc123"};
        for (const QString& file : clerks)
            put(file, "the clerk's own");
        msgs.clear();
        if (!w.typed.isEmpty()) {
            const bool there = target.exists();
            answerSave(w.typed, w.filter);
            if (there)
                msgs.answer(w.question.startsWith("文件名") ? Msg::Ok : Msg::Yes);
        }
        const QString told = w.run();
        EXPECT_TRUE(QFileInfo::exists(w.written));
        EXPECT_FALSE(told.contains("失败") || told.contains("出错")) << told.toStdString();
        for (const QString& file : clerks) {
            EXPECT_EQ(bytesOf(file), "the clerk's own") << file.toStdString();
            QFile::remove(file);
        }
        forgetDialogHandlers();
    }
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

// A name typed without the extension, or with another: the question names
// the file that will be written, 否 keeps it as it was and writes nothing
// else, 是 replaces it.
TEST_F(FileWritersTest, AFileThereIsReplacedOnlyAfterAskingAboutIt)
{
    for (const Writer& w : writers()) {
        if (w.typed.isEmpty())
            continue;
        SCOPED_TRACE(w.name.toStdString());
        const bool okCancel = w.question.startsWith("文件名");
        put(w.written, "old");
        const QStringList before = QDir(out).entryList(QDir::Files);
        msgs.clear();
        answerSave(w.typed, w.filter);
        msgs.answer(okCancel ? Msg::Cancel : Msg::No);
        w.run();
        ASSERT_FALSE(msgs.shown.empty());
        const auto asked = std::find_if(msgs.shown.begin(), msgs.shown.end(),
                                        [](const Msg::Request& r) { return r.kind == Msg::Request::Box; });
        ASSERT_NE(asked, msgs.shown.end());
        EXPECT_EQ(asked->text, w.question + "\n" + QDir::toNativeSeparators(w.written));
        EXPECT_TRUE(asked->buttons & Msg::Destructive);  // Enter keeps the file
        EXPECT_EQ(bytesOf(w.written), "old");
        EXPECT_EQ(QDir(out).entryList(QDir::Files), before);

        msgs.clear();
        answerSave(w.typed, w.filter);
        msgs.answer(okCancel ? Msg::Ok : Msg::Yes);
        const QString told = w.run();
        EXPECT_NE(bytesOf(w.written), "old");
        // Said where it is, with 复制路径 and 打开文件夹.
        EXPECT_TRUE(told.endsWith(QDir::toNativeSeparators(w.written))) << told.toStdString();
        EXPECT_FALSE(told.startsWith(w.question)) << told.toStdString();
        EXPECT_EQ(msgs.shown.back().buttons, Msg::Ok | Msg::CopyPath | Msg::OpenFolder);
        EXPECT_EQ(QDir(out).entryList(QDir::Files), before);
        QFile::remove(w.written);
        forgetDialogHandlers();
    }
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}
