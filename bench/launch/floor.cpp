// The floor of the launch benchmark: a Qt window, shown maximized as the
// program's main window is, that opens the program folder's encrypted
// database with its key and reads one row, as the program does on start.
// Started with the argument "text" it also shows what the program's main
// window shows in words, a menu bar of six menus and a status bar of four
// Chinese labels, so that it starts Qt's fonts as the program must; without
// it the window is empty and paints no text.
#include "platform/apppaths.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        for (const char* menu : {"基础数据管理", "仓库管理", "财务管理", "查询统计", "系统维护", "帮助"})
            window.menuBar()->addMenu(QString::fromUtf8(menu));
        for (const char* label : {"操作员：", "当前日期：", "数据库：", "欢迎使用"})
            window.statusBar()->addWidget(new QLabel(QString::fromUtf8(label)));
    }
    Connection db(QStringLiteral("adoconn"));
    db.setDatabase(AppPaths::databaseFile(), QStringLiteral("q8w3e6r1t5y2"));
    db.open();
    db.exec(QStringLiteral("select count(*) from userk"));
    window.showMaximized();
    return app.exec();
}
