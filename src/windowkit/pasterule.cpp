#include "windowkit/pasterule.h"

#include "platform/ui/msg.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// The paste action of an edit's standard menu.
bool isPasteAction(const QAction* a)
{
    return a->objectName() == QLatin1String("edit-paste")
        || a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

class PasteFilter : public QObject {
public:
    PasteFilter(QLineEdit* edit, PasteRule rule) : QObject(edit), edit_(edit), rule_(std::move(rule)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
                return false;
            paste(QGuiApplication::clipboard()->text(), true);
            return true;
        case QEvent::ContextMenu:
            if (edit_->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::MouseButtonRelease:
            // The middle button pastes the mouse selection where the cursor
            // was placed by its press.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton
                || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            edit_->deselect();
            paste(QGuiApplication::clipboard()->text(QClipboard::Selection), false);
            return true;
        case QEvent::Drop:
            return drop(static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    }

private:
    // Inserts what the rule takes of `text`; a refused text leaves the field
    // as it was and, when `told`, says so.
    void paste(const QString& text, bool told)
    {
        if (edit_->isReadOnly())
            return;
        const QString taken = rule_.accepted(text);
        if (!taken.isEmpty()) {
            edit_->insert(taken);
            return;
        }
        const QString shown = text.trimmed();
        if (told && !shown.isEmpty())
            Msg::show(rule_.refusal.arg(shown.size() > 40 ? shown.left(40) + QStringLiteral("…") : shown));
    }

    // The edit's own menu, its 粘贴 following the rule.
    void showMenu(const QPoint& at)
    {
        QMenu* menu = edit_->createStandardContextMenu();
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* a : menu->actions()) {
            if (!isPasteAction(a))
                continue;
            QObject::disconnect(a, &QAction::triggered, edit_, nullptr);
            // Pasted once the menu has finished with its action: a refusal's
            // box runs an event loop, which must not free the menu (it
            // deletes itself on closing) under its own triggered signal.
            connect(a, &QAction::triggered, this, [this] { paste(QGuiApplication::clipboard()->text(), true); },
                    Qt::QueuedConnection);
        }
        menu->popup(at);
    }

    // Text dropped on the field goes in where the edit drops it, as the
    // rule writes it; a refused text is not taken.
    bool drop(QDropEvent* e)
    {
        if (dropping_ || !e->mimeData()->hasText())
            return false;
        const QString text = e->mimeData()->text();
        const QString taken = edit_->isReadOnly() ? QString() : rule_.accepted(text);
        if (taken.isEmpty()) {
            QDragLeaveEvent leave;  // the edit stops showing where it would drop
            QCoreApplication::sendEvent(edit_, &leave);
            e->ignore();
            return true;
        }
        if (taken == text)
            return false;
        QMimeData written;
        written.setText(taken);
        QDropEvent copy(e->position(), e->possibleActions(), &written, e->buttons(), e->modifiers());
        copy.setDropAction(e->dropAction());
        dropping_ = true;
        QCoreApplication::sendEvent(edit_, &copy);
        dropping_ = false;
        e->setDropAction(copy.dropAction());
        e->setAccepted(copy.isAccepted());
        return true;
    }

    QLineEdit* edit_;
    PasteRule rule_;
    bool dropping_ = false;  // the edit is dropping the text as the rule wrote it
};

} // namespace

void InstallPasteRule(QLineEdit* edit, PasteRule rule) { edit->installEventFilter(new PasteFilter(edit, std::move(rule))); }
