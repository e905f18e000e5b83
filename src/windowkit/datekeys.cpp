#include "windowkit/datekeys.h"
#include "windowkit/pasterule.h"

#include "platform/text/datetext.h"
#include "platform/text/numbertext.h"
#include "platform/ui/focusbutton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

namespace {

// The keys a date field reads from typed text; nothing when a character is
// none of them. Control characters (Backspace, Enter) pass as they are.
std::optional<QString> typedDateKeys(const QString& text)
{
    const QString keys = NumberText::typedKeys(text);
    for (QChar c : keys) {
        const bool writes = (c >= u'0' && c <= u'9') || c == u'-' || c == u'/' || c == u'.';
        if (!writes && c.category() != QChar::Other_Control)
            return std::nullopt;
    }
    return keys;
}

class DateKeys : public QObject {
public:
    explicit DateKeys(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                edit_->selectAll();
            return false;
        case QEvent::InputMethod:
            return inputMethod(static_cast<QInputMethodEvent*>(event));
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool key(const QKeyEvent* k)
    {
        const QString text = k->text();
        // Keys that write nothing (arrows, Delete) and the editing shortcuts
        // (a paste follows the paste rule) do what they always do.
        if (text.isEmpty() || (k->modifiers() & Qt::ControlModifier))
            return false;
        const auto keys = typedDateKeys(text);
        if (!keys)
            return true;
        if (*keys == text)
            return false;
        // Full-width keys are typed as their ASCII ones.
        const int code = keys->size() == 1 ? keys->at(0).unicode() : int(Qt::Key_unknown);
        QKeyEvent ascii(QEvent::KeyPress, code, k->modifiers(), *keys, k->isAutoRepeat(), ushort(keys->size()));
        QCoreApplication::sendEvent(edit_, &ascii);
        return true;
    }

    // What an input method commits is typed as its keys, or not at all.
    bool inputMethod(const QInputMethodEvent* e)
    {
        const QString committed = e->commitString();
        if (committed.isEmpty())
            return false;
        const auto keys = typedDateKeys(committed);
        if (!keys)
            return true;
        if (*keys == committed)
            return false;
        QInputMethodEvent ascii(e->preeditString(), e->attributes());
        ascii.setCommitString(*keys, e->replacementStart(), e->replacementLength());
        QCoreApplication::sendEvent(edit_, &ascii);
        return true;
    }

    QLineEdit* edit_;
};

} // namespace

QString PastedDateText(const QString& text)
{
    const QDate d = DateText::parseDate(NumberText::typedKeys(text).trimmed());
    return d.isValid() ? DateText::date(d) : QString();
}

void InstallDateKeys(QLineEdit* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new DateKeys(edit));
    InstallPasteRule(edit, {PastedDateText, QStringLiteral("粘贴的“%1”不是日期，没有粘贴。")});
    SelectWholeOnClick(edit);
}
