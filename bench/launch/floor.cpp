// The floor of the launch benchmark: an empty Qt window, shown maximized as
// the program's main window is, that opens the program folder's encrypted
// database with its key and reads one row, as the program does on start.
#include "platform/apppaths.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    Connection db(QStringLiteral("adoconn"));
    db.setDatabase(AppPaths::databaseFile(), QStringLiteral("q8w3e6r1t5y2"));
    db.open();
    Query(QStringLiteral("floor"), &db).reopen(QStringLiteral("select count(*) from userk"));
    window.showMaximized();
    return app.exec();
}
