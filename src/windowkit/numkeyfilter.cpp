#include "windowkit/numkeyfilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

void NumKeyFilter(QChar& key)
{
    const char16_t c = key.unicode();
    const bool kept = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 8 || c == 27;
    if (!kept)
        key = QChar(0);
}

namespace {

class NumKeyEventFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        if (text.isEmpty())
            return false;  // arrows, Delete, Home ... are no characters
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
            || k->key() == Qt::Key_Backtab)
            return false;
        // Editing shortcuts (select all, copy, undo ...) type no character;
        // a paste would bring in text no key could type.
        if ((k->modifiers() & Qt::ControlModifier) && !k->matches(QKeySequence::Paste))
            return false;
        for (QChar c : text) {
            NumKeyFilter(c);
            if (c.isNull())
                return true;
        }
        return false;
    }
};

} // namespace

void InstallNumKeyFilter(QWidget* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new NumKeyEventFilter(edit));
}
