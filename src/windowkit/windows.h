#pragma once
#include "windowkit/mdiform.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QAbstractButton;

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
// nothing. Whether it ran.
bool OpenWithRight(const QString& right, const std::function<void()>& open);

// What the click of a FunctionOpener hands to its handler: that the
// operator holds the right of the entry it opens. Another function's window
// opens only with one (OpenStockOutEntry, OpenStockInEntry), and only a
// FunctionOpener makes one, so every button that opens another function's
// window carries its entry and is found by FunctionOpeners.
class RightHeld {
public:
    const QString& itemName() const { return itemName_; }
    // Raises std::logic_error unless it is the right of `itemName`'s entry:
    // a window opened with the proof of another right.
    void require(const QString& itemName) const;

private:
    explicit RightHeld(QString itemName) : itemName_(std::move(itemName)) {}
    friend void FunctionOpener(QAbstractButton*, const QString&, std::function<void(const RightHeld&)>);
    QString itemName_;
};

// Makes `button` of a window open another function's window (转入出库单 of
// the stock-in list opens a stock-out): clicked, it runs `open` when the
// operator holds the right of the window table's entry `itemName`, else
// says "您没有此权限！" and runs nothing. The button carries the entry.
void FunctionOpener(QAbstractButton* button, const QString& itemName, std::function<void(const RightHeld&)> open);
// The buttons inside `window` made so, each with the entry it opens: what
// the window offers, read from the window itself.
QList<std::pair<QAbstractButton*, QString>> FunctionOpeners(const QWidget* window);

// Registers a work window held in `variable`: created when the variable is
// nil, shown as an MDI child, the variable cleared when it closes.
template <class T>
void RegisterWorkWindow(const QString& itemName, T*& variable, const QString& right = QString())
{
    T** slot = &variable;
    RegisterWindowOpener(itemName, [slot] { OpenWorkWindow(*slot, false); }, right);
}
