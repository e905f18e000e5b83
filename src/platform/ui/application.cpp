#include "platform/ui/application.h"
#include "platform/db/dberror.h"
#include "platform/ui/msg.h"

#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <QStyleFactory>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(10);
    setFont(f);
    // Qt's own dialogs (file, print, preview) in Chinese.
    auto* tr = new QTranslator(this);
    if (tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(tr);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        Msg::error(e.message(), title());
    } catch (const std::exception& e) {
        Msg::showException(e);
    }
    return false;
}

void Application::setTitle(const QString& title) { setApplicationName(title); }

QString Application::title() { return applicationName(); }
