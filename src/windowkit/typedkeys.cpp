#include "windowkit/typedkeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Enter, Tab, Backspace and Escape type no character into an edit.
bool writesNothing(const QString& text)
{
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            return false;
    return true;
}

// Where an edit keeps what it refused (RefusedKeys).
const char* const kRefused = "refusedKeys";

class TypedKeys : public QObject {
public:
    TypedKeys(QLineEdit* edit, KeyReader read) : QObject(edit), edit_(edit), read_(std::move(read))
    {
        connect(edit, &QLineEdit::textChanged, this, [this] { forget(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return key(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod)
            return inputMethod(static_cast<QInputMethodEvent*>(event));
        return false;
    }

private:
    bool key(const QKeyEvent* k)
    {
        const QString text = k->text();
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
            forget();  // the clerk deletes, in an edit that may show nothing
        // A paste follows the paste rule, the other shortcuts do as always.
        if (writesNothing(text) || (k->modifiers() & Qt::ControlModifier))
            return false;
        const auto keys = read_(text);
        if (!keys)
            return refuse(text);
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
        const auto keys = read_(committed);
        if (!keys)
            return refuse(committed);
        if (*keys == committed)
            return false;
        QInputMethodEvent ascii(e->preeditString(), e->attributes());
        ascii.setCommitString(*keys, e->replacementStart(), e->replacementLength());
        QCoreApplication::sendEvent(edit_, &ascii);
        return true;
    }

    bool refuse(const QString& text)
    {
        edit_->setProperty(kRefused, edit_->property(kRefused).toString() + text);
        return true;
    }
    void forget() { edit_->setProperty(kRefused, QVariant()); }

    QLineEdit* edit_;
    KeyReader read_;
};

} // namespace

void InstallTypedKeys(QLineEdit* edit, KeyReader read)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new TypedKeys(edit, std::move(read)));
}

QString RefusedKeys(const QLineEdit* edit) { return edit->property(kRefused).toString(); }
