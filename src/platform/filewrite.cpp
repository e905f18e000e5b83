#include "platform/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// An open file that closes with the object; close() says whether the data
// reached the file.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

QByteArray native(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void fail(int errnum, const QString& file) { throw FileWrite::Error(FileWrite::reasonOf(errnum), file); }

// Writes all of data, as often as the system takes a part of it. A write
// that takes nothing is a disk with no room left.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Writes the new contents beside path through `fill` (which writes into the
// descriptor it is given and returns false with errno set when it cannot),
// then puts them in path's place. The file beside it goes on any failure.
void writeBeside(const QString& path, const std::function<bool(int)>& fill)
{
    const QByteArray part = native(FileWrite::partName(path));
    // What an earlier write left there goes first (a folder of that name
    // does not, and stops the write).
    if (::unlink(part.constData()) != 0 && errno != ENOENT)
        fail(errno, path);
    Fd out(::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0)
        fail(errno, path);
    int failure = 0;
    if (!fill(out.get()) || ::fsync(out.get()) != 0)
        failure = errno;
    if (!out.close() && !failure)
        failure = errno;
    if (!failure && std::rename(part.constData(), native(path).constData()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(part.constData());
        fail(failure, path);
    }
    // The rename itself on the disk; a folder that cannot be synced loses
    // nothing written.
    Fd folder(::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

} // namespace

namespace FileWrite {

QString partName(const QString& path) { return path + QStringLiteral(".part"); }

void replace(const QString& path, const QByteArray& bytes)
{
    writeBeside(path, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

void copy(const QString& from, const QString& to)
{
    Fd in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        fail(errno, from);
    writeBeside(to, [&](int fd) {
        char block[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(in.get(), block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            if (!writeAll(fd, block, n))
                return false;
        }
    });
}

QString reasonOf(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // more than the disk (or the system) lets one file hold
        return QStringLiteral("磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。");
    case EROFS:
        return QStringLiteral("磁盘是只读的，不能写入。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读写这个位置的权限。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件或文件夹不存在。");
    case EISDIR:
    case EEXIST:
        return QStringLiteral("那里已有一个同名的文件夹。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    default:
        return QStringLiteral("读写文件时出错，请检查磁盘（系统错误号 %1）。").arg(errnum);
    }
}

} // namespace FileWrite
