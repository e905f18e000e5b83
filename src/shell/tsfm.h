#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;

// The progress box shown while the program copies or brings up to date the
// database: a start that upgrades it, a backup, a restore, the copy at exit.
// It belongs to the main window (its parent), stays above it, and holds
// every window of the program while it is shown: a click elsewhere is
// dropped, not kept to run once the box has gone.
class Ttsfm : public QDialog {
    Q_OBJECT
public:
    explicit Ttsfm(QWidget* parent = nullptr);
    QLabel* Label1() const { return label1_; }
    QProgressBar* Animate1() const { return animate1_; }

    // Shows the box with text and returns once it is on the screen and
    // drawn: a window manager frames and maps a new window a moment after
    // it is shown, and work that held the event loop meanwhile would leave
    // an empty frame there.
    void showText(const QString& text);
    // Shows the box with text, runs work on a thread of its own while the
    // box stays drawn and its bar moves, and returns when work has ended,
    // raising what it raised; the box stays up. Keys and clicks meanwhile
    // do nothing. work must not touch windows nor the windows' connections
    // (it opens database handles of its own): timers and repaints go on
    // using those meanwhile.
    void runShown(const QString& text, const std::function<void()>& work);
    // Whether runShown is under way: the main window does not close then.
    bool working() const { return working_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;  // Enter closes the box, unless it works
    void closeEvent(QCloseEvent* e) override;   // not while it works

private:
    QLabel* label1_;
    QProgressBar* animate1_;
    bool working_ = false;
};

extern Ttsfm* tsfm;

// tsfm->runShown(text, work), then the box closes; before the box exists
// (or without one) the work runs at once, on this thread.
void RunWithProgressBox(const QString& text, const std::function<void()>& work);
