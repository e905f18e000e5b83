#include "platform/ui/application.h"
#include "platform/db/dberror.h"
#include "platform/ui/msg.h"

#include <QFont>
#include <QStyleFactory>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(10);
    setFont(f);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        Msg::error(e.message(), applicationDisplayName());
    } catch (const std::exception& e) {
        Msg::showException(e);
    }
    return false;
}
