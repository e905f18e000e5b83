#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <vector>

namespace {

bool isNote(const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w); }

// A control that takes what is typed: an edit, a note, a box, a spin box;
// read-only ones take nothing.
bool takesTyping(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return !s->isReadOnly();
    return qobject_cast<const QComboBox*>(w) != nullptr;
}

// A field Tab stops at (the edit inside a box goes with its box).
bool isStop(const QWidget* w)
{
    return takesTyping(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
           && !w->focusProxy();
}

class EnterWalk : public QObject {
public:
    EnterWalk(QWidget* window, QAbstractButton* confirm, std::initializer_list<EnterLookup> lookups)
        : QObject(window), window_(window), confirm_(confirm)
    {
        for (const EnterLookup& l : lookups)
            lookups_.push_back({l.field, l.lookup});
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && e->type() == QEvent::Show) {
            // A note takes Enter for a new line, and a box for the completion
            // of its text, before the window sees it: they are watched
            // themselves.
            for (QWidget* w : window_->findChildren<QWidget*>())
                if (isNote(w) || qobject_cast<QComboBox*>(w))
                    w->installEventFilter(this);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && isNote(static_cast<QWidget*>(watched))) {
            newLine(static_cast<QWidget*>(watched));
            return true;
        }
        if (modifiers != Qt::NoModifier)
            return false;
        // An edit leaves Enter to its window; notes and boxes are watched themselves.
        QWidget* field = watched == window_ ? window_->focusWidget() : qobject_cast<QWidget*>(watched);
        if (!field || !window_->isAncestorOf(field) || !takesTyping(field))
            return false;
        enterIn(field);
        return true;
    }

private:
    struct Lookup {
        QPointer<QWidget> field;
        QPointer<QAbstractButton> button;
    };

    static void newLine(QWidget* note)
    {
        if (auto* p = qobject_cast<QPlainTextEdit*>(note); p && !p->isReadOnly())
            p->textCursor().insertBlock();
        else if (auto* t = qobject_cast<QTextEdit*>(note); t && !t->isReadOnly())
            t->textCursor().insertBlock();
    }

    void enterIn(QWidget* field)
    {
        for (const Lookup& l : lookups_)
            if (l.field == field && l.button) {
                l.button->click();
                return;
            }
        if (QWidget* next = NextTypingField(window_, field))
            FocusField(next);
        else if (confirm_)
            confirm_->click();
    }

    QWidget* window_;
    QPointer<QAbstractButton> confirm_;
    std::vector<Lookup> lookups_;
};

} // namespace

QWidget* NextTypingField(QWidget* within, QWidget* from)
{
    // The chain is walked from the window, so that the fields before `from`
    // never count as after it.
    QWidget* window = within->window();
    bool passed = false;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w == from)
            passed = true;
        else if (passed && within->isAncestorOf(w) && isStop(w))
            return w;
    }
    return nullptr;
}

void EnterMovesOn(QWidget* window, QAbstractButton* confirm, std::initializer_list<EnterLookup> lookups)
{
    new EnterWalk(window, confirm, lookups);
}
