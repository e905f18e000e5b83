#pragma once
#include <QPointer>
#include <QProgressBar>
#include <chrono>
#include <functional>

// Shows the progress of long work on a bar at a rate a person can follow:
// the work may report thousands of steps, each painted at once would cost
// more than the work itself, so the bar is moved and painted at most every
// `intervalMs`, the first time when work has lasted that long; positions in
// between are skipped. Work in parts (a batch of statements) hands every
// part the same painter, not a copy: a copy keeps a clock of its own.
class ProgressPainter {
public:
    // Milliseconds on a clock that only goes forward.
    using Clock = std::function<qint64()>;

    explicit ProgressPainter(QProgressBar* bar, int intervalMs = 60) : bar_(bar), interval_(intervalMs), shownAt_(now()) {}

    void operator()(int minimum, int maximum, int position)
    {
        if (!bar_)
            return;
        const qint64 t = now();
        if (t - shownAt_ < interval_)
            return;
        shownAt_ = t;
        // Painted once: a new range and a new value would each paint it.
        bar_->setUpdatesEnabled(false);
        bar_->setRange(minimum, maximum);
        bar_->setValue(position);
        bar_->setUpdatesEnabled(true);
        bar_->repaint();
    }

    // The clock every painter reads from now on (a test sets how long work
    // takes); an empty one brings back the steady clock.
    static void setClock(Clock c) { clock() = std::move(c); }

private:
    static Clock& clock()
    {
        static Clock c;
        return c;
    }
    static qint64 now()
    {
        if (const Clock& c = clock())
            return c();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    QPointer<QProgressBar> bar_;
    int interval_;
    qint64 shownAt_;
};
