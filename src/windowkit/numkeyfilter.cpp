#include "windowkit/numkeyfilter.h"

#include "platform/text/numbertext.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

void NumKeyFilter(QChar& key)
{
    const char16_t c = key.unicode();
    const bool kept = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 8 || c == 27;
    if (!kept)
        key = QChar(0);
}

QString TypedNumberText(const QString& text)
{
    QString kept;
    for (QChar c : NumberText::halfWidth(text)) {
        NumKeyFilter(c);
        if (!c.isNull() && c.isPrint())
            kept += c;
    }
    return kept;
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
        // A paste (Ctrl+V, Shift+Insert) brings in what typing the
        // clipboard's text would.
        if (k->matches(QKeySequence::Paste)) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->isReadOnly())
                edit->insert(TypedNumberText(QGuiApplication::clipboard()->text()));
            return true;
        }
        const QString text = k->text();
        if (text.isEmpty())
            return false;  // arrows, Delete, Home ... are no characters
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
            || k->key() == Qt::Key_Backtab)
            return false;
        // Other editing shortcuts (select all, copy, undo ...) type no character.
        if (k->modifiers() & Qt::ControlModifier)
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
