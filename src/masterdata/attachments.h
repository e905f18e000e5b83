#pragma once
#include "masterdata/data/attachmentrows.h"

#include <QObject>
#include <QString>
#include <functional>

class Query;
class QWidget;

// 添加文件: the file-choice dialog for document `docNo`; on 确定 with an
// existing file, the file is read whole and stored. "请选择文件" when no
// file was chosen (or it is gone), "上传文件失败！" when it cannot be read
// or stored. True when a row was added.
bool AddAttachment(QWidget* owner, const AttachmentKind& kind, const QString& docNo);

// 删除文件 of the current row of `files` (which reads the kind's table),
// after the question: the row goes; a file at its recorded path is removed
// from disk only when it lies inside the attachment folder. True when the
// row was deleted.
bool DeleteAttachment(const AttachmentKind& kind, Query& files);

// 下载文件 of the current row of `files`: a save dialog starting with the
// stored name and filtering on its extension; the bytes go to the chosen
// name, with the extension added only when the name lacks it, written
// whole or not at all, and a box names the file written (its folder opens
// at 打开文件夹); a failure says why. A cancelled dialog writes nothing.
// Returns the file written, empty when none.
QString DownloadAttachment(Query& files);

class DbGrid;
class QPushButton;
class QTabWidget;

// The page 相关文件 of a document list: 添加文件 (spSkinButton10), 删除文件
// (spSkinButton11), 下载文件 (spSkinButton12), the hidden 打开文件所在目录
// (spSkinButton13) and the grid DBGrid1 of the current document's files
// over qddwjcx. The list says which document is current (empty: none).
class AttachmentPage : public QObject {
    Q_OBJECT
public:
    AttachmentPage(QTabWidget* tabs, const AttachmentKind& kind, std::function<QString()> currentDocument);

    QPushButton* spSkinButton10;
    QPushButton* spSkinButton11;
    QPushButton* spSkinButton12;
    QPushButton* spSkinButton13;
    DbGrid* DBGrid1;

    void showFiles(const QString& docNo);  // the files of a document, in the order added
    bool hasFiles() const;
    void addFile();
    void deleteFile();
    void downloadFile();
    void openFolder();

private:
    const AttachmentKind& kind_;
    std::function<QString()> current_;
};
