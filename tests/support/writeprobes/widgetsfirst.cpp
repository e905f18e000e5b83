// A window that includes the editable dataset after its widgets: it must
// not compile (built by the WriteGuard test only).
#include <QDialog>

#include "platform/db/editablequery.h"

void probe(QDialog& d, EditableQuery& q)
{
    q.run(QStringLiteral("update yhb set kl=1"));
    d.accept();
}
