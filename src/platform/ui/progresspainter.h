#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

// Shows the progress of long work on a bar at a rate a person can follow:
// the work may report thousands of steps, each painted at once would cost
// more than the work itself, so the bar is moved and painted at most every
// `intervalMs`, the first time when work has lasted that long; positions in
// between are skipped.
class ProgressPainter {
public:
    explicit ProgressPainter(QProgressBar* bar, int intervalMs = 60) : bar_(bar), interval_(intervalMs) { shown_.start(); }

    void operator()(int minimum, int maximum, int position)
    {
        if (!bar_ || shown_.elapsed() < interval_)
            return;
        shown_.start();
        bar_->setRange(minimum, maximum);
        bar_->setValue(position);
        bar_->repaint();
    }

private:
    QPointer<QProgressBar> bar_;
    int interval_;
    QElapsedTimer shown_;
};
