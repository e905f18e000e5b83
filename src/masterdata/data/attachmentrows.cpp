#include "masterdata/data/attachmentrows.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"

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

void DeleteAttachmentRow(const AttachmentKind& kind, qint64 iid)
{
    dbwrites->qup.run(QStringLiteral("delete from %1 where iid= :iid ").arg(kind.table), {{QStringLiteral("iid"), iid}});
}
