#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>

// Files attached to documents, kept in the database: one row per file with
// the document's number, the name shown, a recorded path, a description,
// the uploader, the date, the bytes and the extension. The stock-out list
// keeps them in dd_ckwjb by xsdh, the purchase list in dd_cgwjb by cgdh;
// the attachment page (masterdata/attachments.h) is the only writer.
struct AttachmentKind {
    QString table;        // "dd_ckwjb"
    QString keyColumn;    // "xsdh"
    QString numberLabel;  // "出库单号": the file-choice dialog's label
};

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
void DeleteAttachmentRow(const AttachmentKind& kind, qint64 iid);
