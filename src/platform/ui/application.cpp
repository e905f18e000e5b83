#include "platform/ui/application.h"
#include "platform/db/dberror.h"
#include "platform/errorreport.h"
#include "platform/ui/msg.h"

#include <QFont>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

namespace {

// Fusion, with the focused push button marked however it got the focus:
// Fusion marks it only after a Tab key, and the Enter chains of the windows
// move the focus without one.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton marked = *button;
                marked.state |= State_KeyboardFocusChange;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Enter (or the keypad's Enter) on a focused push button clicks it, as Space
// does, whether or not the button is a dialog's default: the Enter chains
// of the windows end on a button.
class ButtonEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat())
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        button->click();
        return true;
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
    installEventFilter(new ButtonEnter(this));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(10);
    setFont(f);
    // Qt's own dialogs (file, print, preview) in Chinese: their texts, and
    // what they take from the program's locale (the types of files). The
    // system's locale is left as it is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* tr = new QTranslator(this);
    if (tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(tr);
    ErrorReport::setSink([](const std::exception& e) { Msg::showException(e); });
}

Application::~Application() { ErrorReport::setSink(nullptr); }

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
