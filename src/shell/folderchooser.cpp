/*
 * Lets the user pick a folder from a tree of the whole file system and lists the *.mdb files of
 * the current folder beside it. Selecting a tree node, or calling openFolder, sets folder_ and
 * refills the file list. 确定 checks that folder_ can take a new file before ending the dialog, and
 * 新建文件夹 makes a subfolder of folder_.
 */
#include "shell/folderchooser.h"
#include "platform/filewrite.h"
#include "shell/core.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

FolderChooser::FolderChooser(QWidget* parent, const QString& caption)
    : QDialog(parent)
{
    setWindowTitle(caption);
    model_ = new QFileSystemModel(this);
    // The tree lists folders only; files never appear in it, and the list on the right shows *.mdb
    // names alone.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));

    DirectoryListBox1 = named(new QTreeView(this), "DirectoryListBox1");
    DirectoryListBox1->setModel(model_);
    DirectoryListBox1->setRootIndex(model_->index(QStringLiteral("/")));
    // Column 0 holds the name; hiding every later column leaves the tree a plain folder outline.
    for (int c = 1; c < model_->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setExpandsOnDoubleClick(true);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                // An invalid index keeps folder_ and the file list as they were.
                if (!i.isValid())
                    return;
                folder_ = model_->filePath(i);
                refreshFiles();
            });

    FileListBox1 = named(new QListWidget(this), "FileListBox1");
    FileListBox1->setSelectionMode(QAbstractItemView::NoSelection);

    BitBtn1 = named(new QPushButton(QStringLiteral("新建文件夹"), this), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &FolderChooser::BitBtn1Click);
    BitBtn2 = named(new QPushButton(QStringLiteral("确定(&Y)"), this), "BitBtn2");
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &FolderChooser::BitBtn2Click);

    auto* g = new QGridLayout(this);
    g->addWidget(DirectoryListBox1, 0, 0, 2, 1);
    g->addWidget(FileListBox1, 0, 1, 1, 2);
    g->addWidget(BitBtn1, 1, 1);
    g->addWidget(BitBtn2, 1, 2);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    resize(520, 340);
}

void FolderChooser::openFolder(const QString& path)
{
    // The path is made absolute against the working directory and normalised, so "data/../backup"
    // with working directory /app becomes /app/backup.
    folder_ = QDir::cleanPath(QDir(path).absolutePath());
    const QModelIndex i = model_->index(folder_);
    // A path the model has no node for leaves the tree's selection alone, yet folder_ and the list
    // still follow the path.
    if (i.isValid()) {
        DirectoryListBox1->setCurrentIndex(i);
        DirectoryListBox1->scrollTo(i);
    }
    refreshFiles();
}

void FolderChooser::refreshFiles()
{
    FileListBox1->clear();
    // With nothing opened yet (folder_ empty) the list stays empty; otherwise only regular files
    // matching *.mdb are listed, sorted by name.
    if (!folder_.isEmpty())
        FileListBox1->addItems(QDir(folder_).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name));
}

QStringList FolderChooser::listedFiles() const
{
    QStringList out;
    for (int i = 0; i < FileListBox1->count(); ++i)
        out << FileListBox1->item(i)->text();
    return out;
}

bool FolderChooser::folderWritable(const QString& folder)
{
    // A missing folder is refused without probing it.
    if (!QDir(folder).exists())
        return false;
    return FileWrite::folderRefusalOf(folder) == 0;  // asked by a file that leaves nothing
}

void FolderChooser::BitBtn1Click()
{
    QString name;
    // A cancelled dialog or an empty answer creates nothing.
    if (!Msg::input(QStringLiteral("新建文件夹"), QStringLiteral("新文件夹名称："), name) || name.isEmpty())
        return;
    // A bare name inside the open folder only; failures are not reported.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    QDir(folder_).mkdir(name);  // the tree shows it by itself
}

void FolderChooser::BitBtn2Click()
{
    if (!folderWritable(folder_)) {
        Msg::box(QStringLiteral("文件夹不可写，请检查是否有写入权限!"), ProgramName, Msg::Ok, Msg::Critical);
        return;
    }
    done(6);
}
