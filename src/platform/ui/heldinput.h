#pragma once
#include "platform/ui/progresspainter.h"

#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

// Work the clerk waits for (a preview laid out, a report built, a batch
// printed, a file written, the database copied) holds the input while it
// runs: keys, clicks, the wheel and a window's close box are taken and
// dropped, and what the window system still has for the program when the
// work ends is taken and dropped too, before anything else runs. So nothing
// typed or clicked while the program was busy is carried out afterwards,
// whether the work ran on this thread (the program took no input at all
// meanwhile) or on another one while the event loop went on. The busy
// cursor shows meanwhile. Holds nest: the outermost one ends the hold.
class HeldInput {
public:
    HeldInput();
    ~HeldInput();
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // Whether input is held now.
    static bool holding();

    // A dialog or box that the work itself shows takes the clerk's input
    // while it is up: what came before it is dropped first, so that a key
    // pressed while the program was busy does not answer it. The hold goes
    // on when it closes.
    class Lifted {
    public:
        Lifted();
        ~Lifted();
        Lifted(const Lifted&) = delete;
        Lifted& operator=(const Lifted&) = delete;
    };
};

// Shows a top-level window and returns once it is on the screen and drawn:
// a window manager frames and maps a new window a moment after it is shown,
// and work that kept the event loop meanwhile would leave an empty frame
// there. A desktop that never maps it holds the caller no longer than
// waitMs. The event loop runs meanwhile, so call it with the input held.
void ShowDrawn(QWidget* window, int waitMs = 3000);

// Long work on this thread that the clerk waits for: the input held, and
// (unless it is known to be short: shown false) a small box above the
// active window saying what is being done, with a bar that follows
// progress(). The box is shown and drawn before the work starts and then
// painted by itself, without the event loop, so the work may hold the event
// loop the whole time.
class LongWork {
public:
    explicit LongWork(const QString& text, bool shown = true);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // done of total steps (pages, rows ...): the bar moves, at a rate a
    // person can follow.
    void progress(int done, int total);

private:
    HeldInput hold_;
    QPointer<QWidget> box_;  // the window it stands over may take it along
    QProgressBar* bar_ = nullptr;
    ProgressPainter paint_{nullptr};
};
