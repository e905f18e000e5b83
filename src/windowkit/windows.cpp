#include "windowkit/windows.h"

#include <QHash>

namespace {
QHash<QString, std::function<void()>>& openers()
{
    static QHash<QString, std::function<void()>> table;
    return table;
}
} // namespace

void RegisterWindowOpener(const QString& itemName, std::function<void()> open)
{
    if (open)
        openers().insert(itemName, std::move(open));
    else
        openers().remove(itemName);
}

bool HasWindowOpener(const QString& itemName) { return openers().contains(itemName); }

bool OpenRegisteredWindow(const QString& itemName)
{
    const auto it = openers().constFind(itemName);
    if (it == openers().constEnd())
        return false;
    // A copy: the opener may register or clear entries while it runs.
    const std::function<void()> open = it.value();
    open();
    return true;
}

QStringList RegisteredWindowNames() { return openers().keys(); }

void ClearWindowOpeners() { openers().clear(); }
