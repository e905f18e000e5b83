#pragma once
#include <QDialog>
#include <QPointer>
#include <QWindow>
#include <QTextBrowser>

class QPushButton;
class QTimer;

// The manual page shown inside the program: it reads only the manual's own
// page and its pictures, and follows only the links within that page (the
// table of contents, the chapters); a link to anything else is named to
// the clerk, never handed to another program. Each picture is shown at most
// as wide as the page's column, so that nothing needs scrolling sideways.
class ManualBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit ManualBrowser(QWidget* parent = nullptr);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void follow(const QUrl& link);
    void fitPictures();
    QUrl page_;
    QTimer* fit_;
};

// The window "软件使用说明": the manual in the browser above, 返回 closes it.
// It is a window of its own beside the main window, so that the clerk can
// read on while working: opening another function leaves it open, and a
// modal window (an entry window, the settings, a picker, a box) does not
// block it: it scrolls and follows its links while that one is open, and it
// comes above a modal window that opens after it (a click on that window
// brings that window forward again). It first opens where it hides the least of
// the work in front, then where the clerk left it, at the size the clerk
// gave it (kept in the program's settings, across starts), always within
// the screen (platform/ui/screenfit.h).
class TFormczsm : public QDialog {
    Q_OBJECT
public:
    explicit TFormczsm(const QString& page, QWidget* parent = nullptr);
    ~TFormczsm() override;

    ManualBrowser* Browser1;
    QPushButton* BitBtn1;  // 返回

    // Keeps the window above the window in front, and out of reach of the
    // block a modal window puts on the others.
    void followFront();
    // The modal window the manual last asked the window manager to stack it
    // above: one that opened over it (the window manager would keep it
    // below), or the one it opened over.
    QWindow* stackedAbove() const { return raisedOver_; }

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void place();
    void placeBesideWork();
    void keepPlace();
    bool placed_ = false;  // moves and sizes from here on are the clerk's
    QPointer<QWindow> raisedOver_;  // the modal window it was last stacked above
};

extern TFormczsm* Formczsm;

// The manual page the program folder ships: 操作说明/使用说明.html.
QString ManualPage();
// The menu item 软件使用说明 (and F1): shows the manual window (brings it to
// the front when it is open already), or says which file is missing.
void OpenManual();
