#pragma once
#include "windowkit/mdiform.h"

#include <QString>
#include <QStringList>
#include <functional>

// The one table from a menu item's Name to the window it opens. The menu
// and the navigation buttons open every window through it; the windows of
// each subsystem register their openers from that subsystem's install call.
//
// Keys are the menu item Names ("N1", "s_khgl", ...). Entries that have no
// menu item use the name of the control that opens them:
//   "spSkinButton7"  the supplier period statement (navigation button only)
//   "spSkinButton1"  the loan-slip list (hidden navigation button)
//   "MSNPopUp"       the expiry list shown by the expiry notice (qkcr)
//   "MSNPopUp2"      the birthday list shown by the birthday notice (qfycx)
//
// An opener only opens: the caller closes the other windows first where the
// menu asks for it. A work window's opener creates it when its variable is
// nil (RegisterWorkWindow); a modal window's opener shows it and frees it.
void RegisterWindowOpener(const QString& itemName, std::function<void()> open);
bool HasWindowOpener(const QString& itemName);
// Runs the opener; false, and nothing opened, when none is registered.
bool OpenRegisteredWindow(const QString& itemName);
// The names that have an opener.
QStringList RegisteredWindowNames();
// Forgets every opener (tests).
void ClearWindowOpeners();

// Registers a work window held in `variable`: created when the variable is
// nil, shown as an MDI child, the variable cleared when it closes.
template <class T>
void RegisterWorkWindow(const QString& itemName, T*& variable)
{
    T** slot = &variable;
    RegisterWindowOpener(itemName, [slot] { OpenWorkWindow(*slot, false); });
}
