#pragma once
#include <csignal>
#include <sys/resource.h>

// While one lives, no file this process writes grows past `bytes`: a write
// beyond that point fails, and one that reaches it is cut short, as on a
// disk with no room left (the process's file size limit, which any user
// may lower and raise again; the signal the system sends with it is
// ignored meanwhile). Writes to pipes and terminals go on as before.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before_;
        full.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() { room(); }
    // The disk has room again.
    void room()
    {
        if (done_)
            return;
        done_ = true;
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*signalBefore_)(int) = SIG_DFL;
    bool done_ = false;
};
