#pragma once
#include "windowkit/mdiform.h"

#include <QString>
#include <QStringList>
#include <functional>

// The one table from a menu item's Name to the window it opens, and the one
// check of an operator's rights. The menu and the navigation buttons open
// every window through it; the windows of each subsystem register their
// openers from that subsystem's install call.
//
// Keys are the menu item Names ("N1", "s_khgl", ...). Entries that have no
// menu item use the name of the control that opens them:
//   "spSkinButton7"  the supplier period statement (navigation button only)
//   "spSkinButton1"  the loan-slip list (hidden navigation button)
//   "MSNPopUp"       the expiry list shown by the expiry notice (qkcr)
//   "MSNPopUp2"      the birthday list shown by the birthday notice (qfycx)
//
// Every entry takes a right: the function of the rights catalogue (fcd, scd)
// an operator must hold for it to open, the entry's own name unless the
// registration names another. An opener only opens: the caller closes the
// other windows first where the menu asks for it. A work window's opener
// creates it when its variable is nil (RegisterWorkWindow); a modal
// window's opener shows it and frees it.
void RegisterWindowOpener(const QString& itemName, std::function<void()> open, const QString& right = QString());
bool HasWindowOpener(const QString& itemName);
// The right the entry takes: the one its registration named, else its name.
QString WindowRight(const QString& itemName);
// Runs the opener when the logged-in operator holds the entry's right:
// `prepare` first (where the caller closes the other windows), then the
// opener. Without the right it says "您没有此权限！" and runs neither; with
// it and no opener registered, nothing happens. Whether the opener ran.
bool OpenRegisteredWindow(const QString& itemName, const std::function<void()>& prepare = {});
// The names that have an opener.
QStringList RegisteredWindowNames();
// Forgets every opener (tests).
void ClearWindowOpeners();

// The check every opener passes: runs `open` when the logged-in operator
// holds `right` (core/sharedglobals.h), else says "您没有此权限！" and runs
// nothing. Whether it ran. Windows that open another subsystem's window
// (转入出库单 ...) open it through this, naming that window's right.
bool OpenWithRight(const QString& right, const std::function<void()>& open);

// Registers a work window held in `variable`: created when the variable is
// nil, shown as an MDI child, the variable cleared when it closes.
template <class T>
void RegisterWorkWindow(const QString& itemName, T*& variable, const QString& right = QString())
{
    T** slot = &variable;
    RegisterWindowOpener(itemName, [slot] { OpenWorkWindow(*slot, false); }, right);
}
