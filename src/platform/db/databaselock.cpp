#include "platform/db/databaselock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the open file fd is still the one the path names: a holder that
// abandoned its lock removed the file it had made, and a lock on that file
// keeps nobody out.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

} // namespace

DatabaseLock::DatabaseLock(const QString& databaseFile)
{
    const QFileInfo fi(databaseFile);
    database_ = fi.canonicalFilePath();
    if (database_.isEmpty())
        database_ = fi.absoluteFilePath();
    const QByteArray path = QFile::encodeName(lockFile());
    // A few rounds at most: each goes again only when the file was removed
    // between its open and its lock.
    for (int round = 0; round < 8; ++round) {
        // Close-on-exec: a program started from here (a viewer, the
        // desktop's opener) must not keep the lock alive after this process
        // is gone.
        made_ = false;
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            made_ = true;
        else if (errno == EEXIST)
            fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);  // a lock file made by another user
        if (fd_ < 0)
            return;
        int rc;
        do
            rc = ::flock(fd_, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc == 0 && stillNamed(fd_, path)) {
            state_ = Held;
            return;
        }
        const bool elsewhere = rc != 0 && errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
        if (rc != 0) {
            state_ = elsewhere ? HeldElsewhere : Unavailable;
            return;
        }
    }
}

DatabaseLock::~DatabaseLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the only descriptor drops the lock
}

void DatabaseLock::abandon()
{
    if (fd_ < 0)
        return;
    // Removed while still locked: a program that opened it meanwhile finds,
    // once it has the lock, that the name is gone, and takes a new file.
    if (made_)
        ::unlink(QFile::encodeName(lockFile()).constData());
    ::close(fd_);
    fd_ = -1;
    state_ = Unavailable;
}
