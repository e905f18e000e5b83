#pragma once
#include <QString>

// Keeps a database file to one running program: an exclusive advisory lock
// (flock) on the file "<database>.lock" beside it. The database is named by
// its canonical path, so links and relative paths to one file meet on one
// lock while copies in other folders have locks of their own.
//
// The kernel drops the lock when the process ends in any way, killed
// included, and no child process inherits it, so a lock never outlives its
// program. The lock file itself stays after a program that ran; a lock is
// taken only on the file that still bears the name once it is locked, so a
// lock file removed by its holder (abandon) never leaves two programs each
// holding a lock of its own.
class DatabaseLock {
public:
    enum State {
        Held,           // this object holds the lock until it is destroyed
        HeldElsewhere,  // another open lock holds it (another program, as a rule)
        Unavailable     // no lock file can be made here, or the file system has no locks
    };

    explicit DatabaseLock(const QString& databaseFile);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    State state() const { return state_; }
    // The database file as the lock names it (canonical when it exists).
    const QString& databaseFile() const { return database_; }
    QString lockFile() const { return database_ + QStringLiteral(".lock"); }

    // Lets the lock go, for a program that did not start: the lock file
    // goes too when this object made it, so the failed start leaves the
    // folder as it found it. A lock file that was there before stays.
    void abandon();

private:
    QString database_;
    int fd_ = -1;
    bool made_ = false;  // this object created the lock file
    State state_ = Unavailable;
};
