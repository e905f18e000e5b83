#pragma once
#include <QObject>
#include <QString>

class QAction;
class QPushButton;
class TFormmain;

// The main window's menu bar, its navigation buttons and their handlers.
// Every item is a QAction whose objectName is the item's Name (top-level
// items and sub-menus through their menu action); separators are items too.
// Items, buttons and every other opener open their windows through the
// window table (windowkit/windows.h), which lets a window open only for an
// operator who holds its right.
class MainMenuHandlers : public QObject {
    Q_OBJECT
public:
    // Builds MainMenu1 and the buttons of Pcssz, the items showing what the
    // logged-in operator holds (before a login: nothing but 退出).
    explicit MainMenuHandlers(TFormmain* mainWindow);
    ~MainMenuHandlers() override;

    // The handlers of the installed main window (nullptr before it exists).
    static MainMenuHandlers* instance();

    QAction* item(const QString& name) const;

    // Enables each item whose function the operator holds, each menu whose
    // function or any item under it he holds, and 退出管理 › 退出 always.
    void showRights();

    // A menu item chosen: closes the other windows and opens the item's
    // window (N55 and the manual N12 close nothing, N27 opens the branch
    // requests, N11 ends the program). Without the item's right it says
    // "您没有此权限！" and closes nothing.
    void itemClick(const QString& name);
    // A navigation button clicked: does what its function's item does
    // (itemClick), so a function opens one way whichever door is used.
    void buttonClick(const QString& buttonName);

    void N27Click();
    void N55Click();
    // The two reminder notices' click handlers (the notices are never shown);
    // their lists take the rights of 库存管理 and 客户管理.
    void MSNPopUpClick();
    void MSNPopUp2Click();

protected:
    // F1, pressed in any window of the program (entry windows, settings,
    // pickers and boxes included, and while a modal one is open), once an
    // operator has logged in: what 帮助 › 软件使用说明 does.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // With the entry's right, closes the other windows (when asked) and runs
    // the registered opener; an entry without an opener does nothing at all.
    bool openEntry(const QString& key, bool closeOthers);

    TFormmain* main_;
};

// Takes the rights of CurrentUserCode (yhqxb; admin holds every function)
// for the rest of the run and shows them in the menu; called after login.
void ApplyMenuRights();
