/*
 * Keeps one process-wide table from an entry name to its opener and the right it takes, and routes
 * every open through OpenWithRight's HoldsFunction check. FunctionOpener tags a button with its
 * entry, looks the right up at click time and hands its handler a RightHeld. FunctionOpeners later
 * finds the button again by that tag.
 */
#include "windowkit/windows.h"
#include "core/sharedglobals.h"
#include "platform/ui/msg.h"

#include <QAbstractButton>
#include <QHash>
#include <stdexcept>

namespace {
struct Opener {
    std::function<void()> open;
    QString right;
};

QHash<QString, Opener>& openers()
{
    // Built on first use and shared by every function here; ClearWindowOpeners empties it.
    static QHash<QString, Opener> table;
    return table;
}
} // namespace

void RegisterWindowOpener(const QString& itemName, std::function<void()> open, const QString& right)
{
    // An empty opener removes the entry; registering a name again replaces its opener and right.
    if (open)
        openers().insert(itemName, {std::move(open), right.isEmpty() ? itemName : right});
    else
        openers().remove(itemName);
}

bool HasWindowOpener(const QString& itemName) { return openers().contains(itemName); }

QString WindowRight(const QString& itemName)
{
    const auto it = openers().constFind(itemName);
    return it == openers().constEnd() ? itemName : it->right;
}

bool OpenWithRight(const QString& right, const std::function<void()>& open)
{
    if (!HoldsFunction(right)) {
        Msg::show(QStringLiteral("您没有此权限！"));
        return false;
    }
    open();
    return true;
}

bool OpenRegisteredWindow(const QString& itemName, const std::function<void()>& prepare)
{
    bool opened = false;
    // The right is checked before the lookup, so an unregistered name still gets the refusal
    // message when the operator lacks a right of that name.
    OpenWithRight(WindowRight(itemName), [&] {
        const auto it = openers().constFind(itemName);
        if (it == openers().constEnd())
            return;
        // A copy: the opener may register or clear entries while it runs.
        const std::function<void()> open = it->open;
        if (prepare)
            prepare();
        open();
        opened = true;
    });
    return opened;
}

namespace {
const char kOpensEntry[] = "opensEntry";
}

void RightHeld::require(const QString& itemName) const
{
    if (itemName_ != itemName)
        throw std::logic_error(QStringLiteral("%1 opened with the right of %2").arg(itemName, itemName_).toStdString());
}

void FunctionOpener(QAbstractButton* button, const QString& itemName, std::function<void(const RightHeld&)> open)
{
    button->setProperty(kOpensEntry, itemName);
    QObject::connect(button, &QAbstractButton::clicked, button, [itemName, open = std::move(open)] {
        // WindowRight is read at each click, so the entry may be registered after the button is
        // made.
        OpenWithRight(WindowRight(itemName), [&] { open(RightHeld(itemName)); });
    });
}

QList<std::pair<QAbstractButton*, QString>> FunctionOpeners(const QWidget* window)
{
    QList<std::pair<QAbstractButton*, QString>> out;
    // findChildren searches recursively; buttons never given the property read as empty and are
    // left out.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (const QString entry = b->property(kOpensEntry).toString(); !entry.isEmpty())
            out << std::make_pair(b, entry);
    return out;
}

// QHash gives its keys in no set order.
QStringList RegisteredWindowNames() { return openers().keys(); }

void ClearWindowOpeners() { openers().clear(); }
