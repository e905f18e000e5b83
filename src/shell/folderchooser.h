#pragma once
#include <QDialog>

class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

// The shape both backup folder choosers share: the folder tree of the file
// system, the *.mdb files of the open folder, 新建文件夹 and 确定&Y. A folder
// that cannot be written is refused; 确定&Y ends the dialog with 6 (yes).
class FolderChooser : public QDialog {
    Q_OBJECT
public:
    // The chooser's own messages carry the program's name.
    FolderChooser(QWidget* parent, const QString& caption);

    // The folder open in the tree.
    QString folder() const { return folder_; }
    void openFolder(const QString& path);
    QStringList listedFiles() const;  // the *.mdb files shown

    // Handlers.
    void BitBtn1Click();  // 新建文件夹
    void BitBtn2Click();  // 确定&Y

    // Whether a file can be created in folder.
    static bool folderWritable(const QString& folder);

protected:
    QTreeView* DirectoryListBox1;
    QListWidget* FileListBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void refreshFiles();

    QFileSystemModel* model_;
    QString folder_;
};
