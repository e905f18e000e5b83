#include "windowkit/windows.h"
#include "core/sharedglobals.h"
#include "platform/ui/msg.h"

#include <QHash>

namespace {
struct Opener {
    std::function<void()> open;
    QString right;
};

QHash<QString, Opener>& openers()
{
    static QHash<QString, Opener> table;
    return table;
}
} // namespace

void RegisterWindowOpener(const QString& itemName, std::function<void()> open, const QString& right)
{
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

QStringList RegisteredWindowNames() { return openers().keys(); }

void ClearWindowOpeners() { openers().clear(); }
