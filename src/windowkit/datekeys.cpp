#include "windowkit/datekeys.h"

#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool writesDate(QChar c) { return c.isDigit() || c == u'-' || c == u'/'; }

bool onlyDate(const QString& text)
{
    for (QChar c : text)
        if (!writesDate(c))
            return false;
    return true;
}

class DateKeys : public QObject {
public:
    explicit DateKeys(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                edit_->selectAll();
            return false;
        }
        if (event->type() == QEvent::InputMethod)  // a character chosen in an input method
            return !onlyDate(static_cast<QInputMethodEvent*>(event)->commitString());
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->matches(QKeySequence::Paste))
            return !onlyDate(QGuiApplication::clipboard()->text().trimmed());
        const QString text = k->text();
        // Keys that write nothing (arrows, Delete), Enter, Tab, Backspace,
        // Escape and the editing shortcuts do what they always do.
        if (text.isEmpty() || (k->modifiers() & Qt::ControlModifier))
            return false;
        for (QChar c : text)
            if (!writesDate(c) && c.category() != QChar::Other_Control)
                return true;
        return false;
    }

private:
    QLineEdit* edit_;
};

} // namespace

void InstallDateKeys(QLineEdit* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new DateKeys(edit));
}
