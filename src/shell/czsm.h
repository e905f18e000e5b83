#pragma once
#include <QDialog>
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
// read on while working; opening another function leaves it open.
class TFormczsm : public QDialog {
    Q_OBJECT
public:
    explicit TFormczsm(const QString& page, QWidget* parent = nullptr);
    ~TFormczsm() override;

    ManualBrowser* Browser1;
    QPushButton* BitBtn1;  // 返回

    // What a window manager's frame may add around the window: its title
    // bar above, its borders.
    static constexpr int kFrameWidth = 12;
    static constexpr int kFrameHeight = 40;

private:
    void placeBesideWork();
};

extern TFormczsm* Formczsm;

// The manual page the program folder ships: 操作说明/使用说明.html.
QString ManualPage();
// The menu item 软件使用说明: shows the manual window (brings it to the front
// when it is open already), or says which file is missing.
void OpenManual();
