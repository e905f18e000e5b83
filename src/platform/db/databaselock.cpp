#include "platform/db/databaselock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DatabaseLock::DatabaseLock(const QString& databaseFile)
{
    const QFileInfo fi(databaseFile);
    database_ = fi.canonicalFilePath();
    if (database_.isEmpty())
        database_ = fi.absoluteFilePath();
    const QByteArray path = QFile::encodeName(lockFile());
    // Close-on-exec: a program started from here (a viewer, the desktop's
    // opener) must not keep the lock alive after this process is gone.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);  // a lock file made by another user
    if (fd_ < 0)
        return;
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? HeldElsewhere : Unavailable;
    ::close(fd_);
    fd_ = -1;
}

DatabaseLock::~DatabaseLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the only descriptor drops the lock
}
