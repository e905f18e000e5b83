/*
 * Uploads, deletes and downloads files attached to a document, and builds the 相关文件 tab that drives
 * these over the shared query dbhouse->qddwjcx. AddAttachment reads the chosen file whole and
 * passes StoreAttachment its bytes together with the number, description, a path under
 * AttachmentFolder(), the operator and the date. DeleteAttachment and DownloadAttachment act on
 * the current row of a query over the kind's table. AttachmentPage asks its callback for the
 * current document number, wires its four buttons to these free functions, and reloads the list
 * through showFiles after an add or delete so the grid shows the change.
 */
#include "masterdata/attachments.h"
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "windowkit/heldmodal.h"
#include "masterdata/xzddwj.h"
#include "platform/apppaths.h"
#include "platform/errorreport.h"
#include "platform/filewrite.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shows a critical box titled 操作失败 with only an Ok button; every upload and download failure in
// this file goes through it.
void failed(const QString& text)
{
    Msg::box(text, QStringLiteral("操作失败"), Msg::Ok, Msg::Critical);
}

} // namespace

bool AddAttachment(QWidget* owner, const AttachmentKind& kind, const QString& docNo)
{
    TFormxzddwj dialog(owner);
    dialog.Label1->setText(kind.numberLabel);
    dialog.Edit1->setText(docNo);
    dialog.Edit2->clear();
    dialog.Memo1->clear();
    // Any result of ExecHeld other than 6 is treated as a cancel, and nothing is stored.
    if (ExecHeld(Formxzddwj, dialog) != 6)
        return false;
    const QFileInfo chosen(dialog.epath->text());
    // Both an empty path and a path that is not an existing regular file, such as a folder or a
    // file gone since it was chosen, end here without touching the database.
    if (dialog.epath->text().isEmpty() || !chosen.isFile()) {
        Msg::show(QStringLiteral("请选择文件"));
        return false;
    }
    QByteArray bytes;
    try {
        // The whole file is read into memory before anything is stored, so a read failure leaves
        // no row; FileWrite::Error carries its own message text.
        bytes = FileWrite::readWhole(chosen.absoluteFilePath());
    } catch (const FileWrite::Error& e) {
        failed(QStringLiteral("上传文件失败！\n") + e.message());
        return false;
    }
    // The number is read back from Edit1 after the dialog closes, so a number edited there wins
    // over docNo. With number A01 and file plan.pdf, the stored path is AttachmentFolder()
    // followed by A01/plan.pdf.
    const QString number = dialog.Edit1->text();
    try {
        StoreAttachment(kind, {number, dialog.Edit2->text(), AttachmentFolder() + number + QLatin1Char('/') + chosen.fileName(),
                               dialog.Memo1->toPlainText(), OperatorName, QDate::currentDate(), bytes,
                               FileExtension(chosen.fileName())});
    } catch (const std::exception& e) {
        // Any std::exception from storing is reported with its text and the full local path in
        // native separators.
        failed(QStringLiteral("上传文件失败！\n%1\n文件：%2")
                   .arg(ErrorReport::textOf(e), QDir::toNativeSeparators(chosen.absoluteFilePath())));
        return false;
    }
    return true;
}

bool DeleteAttachment(const AttachmentKind& kind, Query& files)
{
    // A closed query or one without rows returns false before any question is asked; the row
    // deleted is the query's current one.
    if (!files.active() || files.isEmpty())
        return false;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return false;
    // Only the row's iid is passed and the query is not reopened here, so the caller refreshes the
    // list; AttachmentPage::deleteFile does this through showFiles.
    DeleteAttachmentRow(kind, files.field(QStringLiteral("iid")).asInteger());
    return true;
}

QString DownloadAttachment(Query& files)
{
    if (!files.active() || files.isEmpty())
        return QString();
    // The name comes from wjmc and the extension from kzm, both trimmed; the bytes are read from
    // wj only after a target is chosen.
    const QString name = files.field(QStringLiteral("wjmc")).asString().trimmed();
    const QString ext = files.field(QStringLiteral("kzm")).asString().trimmed();
    // The extension goes on a name that does not end in it before anything
    // is asked: the question names the file written.
    Msg::SaveBox box;
    box.caption = QStringLiteral("另存为");
    box.dir = AppPaths::programDir() + name;
    // arg fills both %1 places, so with ext .pdf the filter reads 文件类型（*.pdf） (*.pdf).
    box.filter = QStringLiteral("文件类型（%1） (%1)").arg(QLatin1Char('*') + ext);
    box.complete = [&ext](const QString& typed, const QString&) {
        // With ext .pdf, report becomes report.pdf, while Report.PDF stays as typed because the
        // check ignores case; an empty ext leaves every name unchanged.
        return typed.endsWith(ext, Qt::CaseInsensitive) ? typed : typed + ext;
    };
    const Msg::SaveTarget chosen = Msg::saveFile(box);
    if (!chosen.chosen())
        return QString();
    const QString& target = chosen.path;
    try {
        // The bytes of wj go to the chosen path, and chosen.existing is passed to the writer along
        // with them.
        FileWrite::write(target, files.field(QStringLiteral("wj")).asBytes(), chosen.existing);
    } catch (const std::exception& e) {
        // The failure text is built by chosen.failure from the heading and the exception.
        failed(chosen.failure(QStringLiteral("下载文件失败！"), e));
        return QString();
    }
    // The box shows the absolute path written and the folder that holds it.
    Msg::showPath(QStringLiteral("文件下载完毕！"), QFileInfo(target).absoluteFilePath(), QFileInfo(target).absolutePath());
    return target;
}

AttachmentPage::AttachmentPage(QTabWidget* tabs, const AttachmentKind& kind, std::function<QString()> currentDocument)
    : QObject(tabs), kind_(kind), current_(std::move(currentDocument))
{
    auto* files = named(new QWidget(tabs), "TabSheet2");
    auto button = [files](const char* name, const char* caption) {
        return named(new QPushButton(QString::fromUtf8(caption), files), name);
    };
    spSkinButton10 = button("spSkinButton10", "添加文件");
    spSkinButton11 = button("spSkinButton11", "删除文件");
    spSkinButton12 = button("spSkinButton12", "下载文件");
    spSkinButton13 = button("spSkinButton13", "打开文件所在目录");
    // 打开文件所在目录 is created and connected but hidden, so openFolder runs only if a caller shows
    // spSkinButton13.
    spSkinButton13->hide();
    DBGrid1 = ListGrid(files, "DBGrid1");
    DBGrid1->setDataSource(&dbhouse->qddwjcx_s);
    // The first column is the kind's key column, titled with the kind's number label, so the same
    // page serves every AttachmentKind.
    DBGrid1->addColumn(kind.keyColumn, kind.numberLabel, 130);
    DBGrid1->addColumn(QStringLiteral("wjmc"), QStringLiteral("文件名称"), 90);
    DBGrid1->addColumn(QStringLiteral("bzsm"), QStringLiteral("文件说明"), 200);
    DBGrid1->addColumn(QStringLiteral("drq"), QStringLiteral("上传日期"), 90);
    DBGrid1->addColumn(QStringLiteral("czy"), QStringLiteral("上传人"), 90);
    DBGrid1->columnsChanged();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {spSkinButton10, spSkinButton11, spSkinButton12, spSkinButton13})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(files);
    v->addLayout(buttons);
    v->addWidget(DBGrid1, 1);
    tabs->addTab(files, QStringLiteral("相关文件"));
    // guarded wraps a handler so that a std::exception thrown inside it is shown by
    // Msg::showException instead of leaving the Qt slot; other exception types are not caught.
    auto guarded = [](const std::function<void()>& f) {
        return [f] {
            try {
                f();
            } catch (const std::exception& e) {
                Msg::showException(e);
            }
        };
    };
    connect(spSkinButton10, &QPushButton::clicked, this, guarded([this] { addFile(); }));
    connect(spSkinButton11, &QPushButton::clicked, this, guarded([this] { deleteFile(); }));
    connect(spSkinButton12, &QPushButton::clicked, this, guarded([this] { downloadFile(); }));
    connect(spSkinButton13, &QPushButton::clicked, this, guarded([this] { openFolder(); }));
}

void AttachmentPage::showFiles(const QString& docNo)
{
    // The query is built from the kind's table and key column, and docNo is bound to a parameter
    // named after the column; with table ddwj and key ddh the text is select * from ddwj where
    // ddh= :ddh order by iid.
    dbhouse->qddwjcx.reopen(QStringLiteral("select * from %1 where %2= :%2 order by iid ").arg(kind_.table, kind_.keyColumn),
                            {{kind_.keyColumn, docNo}});
}

// True only when the shared query is open and holds a row; every button handler except addFile
// checks this first.
bool AttachmentPage::hasFiles() const { return dbhouse->qddwjcx.active() && !dbhouse->qddwjcx.isEmpty(); }

void AttachmentPage::addFile()
{
    const QString docNo = current_();
    // An empty number means no document is current, so no dialog opens.
    if (docNo.isEmpty())
        return;
    // The dialog is owned by the grid's top-level window. The list reloads only when a row was
    // stored, and it uses the docNo read before the dialog even if the number was edited inside
    // it.
    if (AddAttachment(DBGrid1->window(), kind_, docNo))
        showFiles(docNo);
}

void AttachmentPage::deleteFile()
{
    // After a delete, the list reloads for whichever document the callback names at that moment.
    if (hasFiles() && DeleteAttachment(kind_, dbhouse->qddwjcx))
        showFiles(current_());
}

void AttachmentPage::downloadFile()
{
    // The returned path is not used here.
    if (hasFiles())
        DownloadAttachment(dbhouse->qddwjcx);
}

void AttachmentPage::openFolder()
{
    if (!hasFiles())
        return;
    // The folder is AttachmentFolder() followed by the current row's key value, the same prefix
    // that AddAttachment puts into stored paths.
    const QString folder = AttachmentFolder() + dbhouse->qddwjcx.field(kind_.keyColumn).asString();
    // When no desktop program opens the folder, its path is shown instead.
    if (!Msg::openWithDesktop(folder))
        Msg::showPath(QStringLiteral("没有程序打开这个文件夹（这台电脑上可能没有文件管理器），文件在这里："), folder);
}
