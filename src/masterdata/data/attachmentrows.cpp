/*
 * Stores and deletes document attachment rows for the two attachment kinds, and decides which
 * recorded files the program may remove. StoreAttachment writes one row through dbwrites->qin.
 * DeleteAttachmentRow reads the row's path and deletes the row inside a transaction. It removes
 * the file only after the commit, and only once insideAttachmentFolder accepts the path.
 */
#include "masterdata/data/attachmentrows.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "platform/apppaths.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The only friend of AttachmentKind, so the only code that can call its private constructor.
// Returning by value works even though copying is deleted, because C++17 constructs the result in
// place.
class AttachmentKindTable {
public:
    static AttachmentKind made(const char* table, const char* keyColumn, const char* numberLabel)
    {
        return AttachmentKind(table, keyColumn, numberLabel);
    }
};

AttachmentKind::AttachmentKind(const char* table, const char* keyColumn, const char* numberLabel)
    : table(QString::fromLatin1(table)), keyColumn(QString::fromLatin1(keyColumn)), numberLabel(QString::fromUtf8(numberLabel))
{
}

const AttachmentKind StockOutFiles = AttachmentKindTable::made("dd_ckwjb", "xsdh", "出库单号");
const AttachmentKind PurchaseFiles = AttachmentKindTable::made("dd_cgwjb", "cgdh", "采购单号");

void StoreAttachment(const AttachmentKind& kind, const AttachedFile& file)
{
    dbwrites->qin.insertRow(kind.table, {{kind.keyColumn, file.number},
                                        {QStringLiteral("wjmc"), file.name},
                                        {QStringLiteral("wjpath"), file.path},
                                        {QStringLiteral("bzsm"), file.note},
                                        {QStringLiteral("czy"), file.uploader},
                                        {QStringLiteral("drq"), file.date},
                                        {QStringLiteral("wj"), file.bytes},
                                        {QStringLiteral("kzm"), file.extension}});
}

namespace {

// Both sides are resolved to canonical paths, and the folder gets a trailing slash. With folder
// /app/path, /app/pathx/a.doc is refused while /app/path/12/a.doc passes. A missing folder gives
// an empty canonical path and refuses every file.
bool insideAttachmentFolder(const QString& path)
{
    const QString folder = QDir(AttachmentFolder()).canonicalPath();
    const QFileInfo file(path);
    if (folder.isEmpty() || !file.isFile())
        return false;
    return file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString AttachmentFolder() { return AppPaths::programDir() + QStringLiteral("path/"); }

void DeleteAttachmentRow(const AttachmentKind& kind, qint64 iid)
{
    Transaction unit(dbhouse->adoconn);
    Query recorded(QStringLiteral("qattached"), &dbhouse->adoconn);
    recorded.reopen(QStringLiteral("select wjpath from %1 where iid= :iid ").arg(kind.table), {{QStringLiteral("iid"), iid}});
    // A missing row for iid leaves the path empty, so no file removal is queued.
    const QString path = recorded.isEmpty() ? QString() : recorded.field(QStringLiteral("wjpath")).asString();
    recorded.close();
    dbwrites->qup.run(QStringLiteral("delete from %1 where iid= :iid ").arg(kind.table), {{QStringLiteral("iid"), iid}});
    // The file goes once the row's delete is committed: a delete refused
    // keeps the row and the file it names.
    if (!path.isEmpty())
        dbhouse->adoconn.whenCommitted([path] {
            if (insideAttachmentFolder(path))
                QFile::remove(path);
        });
    unit.commit();
}
