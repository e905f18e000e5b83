#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>

// Files attached to documents, kept in the database: one row per file with
// the document's number, the name shown, a recorded path, a description,
// the uploader, the date, the bytes and the extension. The stock-out list
// keeps them in dd_ckwjb by xsdh, the purchase list in dd_cgwjb by cgdh;
// the attachment page (masterdata/attachments.h) is the only writer. A
// caller names one of the two kinds below: a kind is made only by
// attachmentrows.cpp and never copied, so the table and column a function
// here writes are its own.
struct AttachmentKind {
    QString table;        // "dd_ckwjb"
    QString keyColumn;    // "xsdh"
    QString numberLabel;  // "出库单号": the file-choice dialog's label

    AttachmentKind& operator=(const AttachmentKind&) = delete;

private:
    AttachmentKind(const char* table, const char* keyColumn, const char* numberLabel);
    AttachmentKind(const AttachmentKind&) = delete;
    friend class AttachmentKindTable;
};

extern const AttachmentKind StockOutFiles;  // dd_ckwjb by xsdh
extern const AttachmentKind PurchaseFiles;  // dd_cgwjb by cgdh

struct AttachedFile {
    QString number;     // the document's
    QString name;       // wjmc
    QString path;       // wjpath, as recorded
    QString note;       // bzsm
    QString uploader;   // czy
    QDate date;         // drq
    QByteArray bytes;   // wj
    QString extension;  // kzm
};

void StoreAttachment(const AttachmentKind& kind, const AttachedFile& file);
// The program's own attachment folder: program folder + "path/". Uploads
// record a path under it (folder/number/file name) but copy nothing there.
QString AttachmentFolder();
// Deletes the row `iid` and the file its recorded path names, when that is
// an existing file inside the attachment folder (links and ".." resolved:
// only such files are the program's own to remove).
void DeleteAttachmentRow(const AttachmentKind& kind, qint64 iid);
