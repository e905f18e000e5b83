#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

// The MDI area work windows open in: the main window sets its own while it
// exists. Without one a work window opens as a window of its own.
void SetWorkArea(QMdiArea* area);
QMdiArea* WorkArea();

// A work window: an MDI child of the main window, one instance held in a
// global variable, freed when closed (which sets the variable back to nil);
// once it is freed, the memory its work left idle goes back to the system
// (Connection::releaseIdleMemory). It opens fitted to the work area of its
// screen (platform/ui/screenfit.h); a work window it opened over, maximised,
// is maximised again when it closes.
class MdiForm : public QWidget {
    Q_OBJECT
public:
    explicit MdiForm(QWidget* parent = nullptr);
    ~MdiForm() override;

    // Places the window in the work area and shows it.
    void showInMdi(bool maximized = true);
    // Whether the window's stored layout opens it maximized.
    virtual bool storedMaximized() const { return true; }
    QMdiSubWindow* subWindow() const { return sub_; }
    // The window's show handler: runs once, when the window is first shown.
    virtual void FormShow() {}

    template <class T>
    void setSlot(T*& variable)
    {
        // Only while the variable still holds this window: a window freed
        // late must not clear the variable of its successor.
        T** p = &variable;
        clearSlot_ = [p, self = this] {
            if (*p && static_cast<MdiForm*>(*p) == self)
                *p = nullptr;
        };
    }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QMdiSubWindow* sub_ = nullptr;
    // The work window this one opened over, and whether it was maximised:
    // it comes back so when this one closes.
    QPointer<QMdiSubWindow> beneath_;
    bool beneathMaximized_ = false;
    bool shown_ = false;
    std::function<void()> clearSlot_;
};

// Closes every open window but the main window (the work area's): MDI
// children and other top-level windows, except a window whose property
// KeepsOpenBesideWork is true (one read beside the work, such as the manual).
// Closing frees them later, so the walk is safe.
inline constexpr char KeepsOpenBesideWork[] = "keepsOpenBesideWork";
void CloseOtherForms();

// The menu and navigation pattern: close the other windows, then create the
// requested one when its variable is nil (creating shows it).
template <class T>
T* OpenWorkWindow(T*& variable, bool closeOthers = true)
{
    if (closeOthers)
        CloseOtherForms();
    if (!variable) {
        variable = new T();
        variable->setSlot(variable);
        variable->showInMdi(variable->storedMaximized());
    }
    return variable;
}
