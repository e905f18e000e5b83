#pragma once
#include <QMainWindow>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QMdiArea;
class QMenuBar;
class QStatusBar;
class QTimer;

// The main window: MDI parent with the menu, the navigation panel on the
// left and the status bar (operator and date).
class TFormmain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormmain(QWidget* parent = nullptr);
    ~TFormmain() override;

    QMdiArea* mdiArea() const { return mdi_; }
    QMenuBar* MainMenu1() const { return menu_; }
    QFrame* ExPanel1() const { return exPanel_; }
    QFrame* Pcssz() const { return pcssz_; }
    QTimer* Timer3() const { return timer3_; }
    QStatusBar* sb1() const { return sb1_; }
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

    // Handlers.
    void FormCreate();
    void FormShow();
    void Timer3Timer();
    void FormClose();

    // Whether FormShow opened the database; false after "bd_data error".
    bool databaseOpen() const { return dbOpen_; }

    // The login step of the timer; the login dialog registers itself here.
    static std::function<void(TFormmain*)>& loginRunner();
    // Builders of the menu and the navigation buttons, registered by the
    // menu module; run once by the constructor.
    static std::function<void(TFormmain*)>& menuBuilder();

    // The automatic backup copy made at exit (DbCopy::exitCopyTo), the
    // newest ExitBackupsKept kept.
    static QString makeExitBackup(const QString& databaseFile, const QString& folder, const QDateTime& now);
    static constexpr int ExitBackupsKept = 30;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QMdiArea* mdi_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QFrame* exPanel_ = nullptr;
    QFrame* pcssz_ = nullptr;
    QStatusBar* sb1_ = nullptr;
    QLabel* panels_[4] = {};
    QTimer* timer3_ = nullptr;
    // What the start has to tell before the login: a restore cut off that it
    // finished or undid, a settings file it could not write. Told by the
    // login step once the main window is drawn (or by the close, when the
    // window closes first), not while it is being shown, where the login
    // would open over the box.
    void tellWhatWaits();
    QStringList notes_;
    std::vector<std::exception_ptr> waitingErrors_;
    bool shown_ = false;
    bool dbOpen_ = false;
    bool closed_ = false;
};

extern TFormmain* Formmain;
