#pragma once
#include <QObject>
#include <QString>

class QAction;
class QPushButton;
class TFormmain;

// The main window's menu bar, its navigation buttons and their handlers.
// Every item is a QAction whose objectName is the item's Name (top-level
// items and sub-menus through their menu action); separators are items too.
class MainMenuHandlers : public QObject {
    Q_OBJECT
public:
    // Builds MainMenu1 and the buttons of Pcssz with their stored states.
    explicit MainMenuHandlers(TFormmain* mainWindow);
    ~MainMenuHandlers() override;

    // The handlers of the installed main window (nullptr before it exists).
    static MainMenuHandlers* instance();

    QAction* item(const QString& name) const;

    // A menu item chosen: closes the other windows and opens the item's
    // window (N55 closes nothing, N27 opens the branch requests, N12 the
    // manual, N11 ends the program).
    void itemClick(const QString& name);
    // A navigation button clicked: refused with "您没有此权限！" when its
    // menu twin is disabled, else it opens what the item opens.
    void buttonClick(const QString& buttonName);

    void N12Click();
    void N27Click();
    void N55Click();
    // The two reminder notices' click handlers (the notices are never shown).
    void MSNPopUpClick();
    void MSNPopUp2Click();

private:
    // Closes the other windows (when asked) and runs the registered opener;
    // an entry without an opener does nothing at all.
    bool openEntry(const QString& key, bool closeOthers);

    TFormmain* main_;
};

// Enables the menu items granted to CurrentUserCode in yhqxb (two passes
// over the first menus, see the implementation); called after login.
void ApplyMenuRights();
