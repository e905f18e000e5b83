#include "masterdata/data/attachmentrows.h"
#include "core/dbhouse.h"

void StoreAttachment(const AttachmentKind& kind, const AttachedFile& file)
{
    dbhouse->qin.insertRow(kind.table, {{kind.keyColumn, file.number},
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
    dbhouse->qup.run(QStringLiteral("delete from %1 where iid= :iid ").arg(kind.table), {{QStringLiteral("iid"), iid}});
}
