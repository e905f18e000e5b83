// Linked into the two programs of the launch benchmark (the program itself
// and the floor): once the first window has been painted, prints the
// monotonic clock in nanoseconds and the number of shared objects loaded,
// and ends the process at once.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <link.h>
#include <unistd.h>

namespace {

void report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    int objects = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The executable and the kernel's page have no file name.
            if (info->dlpi_name && info->dlpi_name[0])
                ++*static_cast<int*>(data);
            return 0;
        },
        &objects);
    std::printf("%lld %d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, objects);
    std::fflush(stdout);
    _exit(0);
}

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the paint events of this round have been delivered.
            QTimer::singleShot(0, &report);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void install() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }
Q_COREAPP_STARTUP_FUNCTION(install)

} // namespace
