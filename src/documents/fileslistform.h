#pragma once
#include "documents/listform.h"
#include "masterdata/masterdata.h"

// A document list with a 相关文件 page: the attached files of the current
// document follow the list's current row and close with the window.
class TFilesListForm : public TListForm {
    Q_OBJECT
public:
    DbGrid* DBGrid1 = nullptr;                // the current document's attached files
    QPushButton* spSkinButton10 = nullptr;    // 添加文件
    QPushButton* spSkinButton11 = nullptr;    // 删除文件
    QPushButton* spSkinButton12 = nullptr;    // 下载文件
    QPushButton* spSkinButton13 = nullptr;    // 打开文件所在目录 (hidden)

protected:
    using TListForm::TListForm;
    // Adds the files page of `kind` after the pages built so far.
    void addFilesPage(const AttachmentKind& kind);
    void showLines() override;  // the lines and the files of the current document
    void closeEvent(QCloseEvent* e) override;

    AttachmentPage* files_ = nullptr;
};
