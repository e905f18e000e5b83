// A window that includes a statement that writes before its widgets: it
// must not compile (built by the WriteGuard test only).
#include "platform/db/statement.h"

#include <QDialog>

void probe(QDialog& d, Statement& s)
{
    s.exec();
    d.accept();
}
