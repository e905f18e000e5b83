#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open file that closes with the object; close() says whether the data
// reached the file.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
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

// Before a write: what an earlier write left beside path goes (a folder of
// that name does not, and stops the write); with Keep, a file at path stops
// it.
void prepare(const QString& path, FileWrite::Existing existing)
{
    struct stat st {};
    if (existing == FileWrite::Existing::Keep && ::lstat(native(path).constData(), &st) == 0)
        fail(S_ISDIR(st.st_mode) ? EISDIR : EEXIST, path);
    const QString part = FileWrite::partName(path);
    if (::lstat(native(part).constData(), &st) != 0) {
        if (errno != ENOENT)
            fail(errno, path);
    } else if (::unlink(native(part).constData()) != 0) {
        throw FileWrite::Error(errno == EISDIR ? QStringLiteral("临时文件的位置上有一个同名的文件夹，删不掉。")
                                               : QStringLiteral("临时文件删不掉：") + FileWrite::reasonOf(errno),
                               part);
    }
}

// Puts the finished file beside path in its place: over what is there with
// Replace, only where nothing is with Keep. The rename itself is then synced.
void place(const QString& path, FileWrite::Existing existing)
{
    const QByteArray part = native(FileWrite::partName(path)), target = native(path);
    int rc;
    if (existing == FileWrite::Existing::Replace) {
        // A file replaced keeps its mode.
        struct stat st {};
        if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::chmod(part.constData(), st.st_mode & 07777);
        rc = std::rename(part.constData(), target.constData());
    } else {
        rc = ::renameat2(AT_FDCWD, part.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // A file system that cannot rename without replacing: looked at first.
            struct stat st {};
            if (::lstat(target.constData(), &st) == 0) {
                errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
                rc = -1;
            } else {
                rc = std::rename(part.constData(), target.constData());
            }
        }
    }
    if (rc != 0)
        fail(errno, path);
    // A folder that cannot be synced loses nothing written.
    Fd folder(::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

constexpr qint64 kBuffered = 256 * 1024;

} // namespace

namespace FileWrite {

Error::Error(const QString& reason, const QString& file)
    : std::runtime_error(reason.toStdString())
    , reason_(reason)
    , file_(file)
{
}

QString Error::message() const { return QStringLiteral("%1\n文件：%2").arg(reason_, QDir::toNativeSeparators(file_)); }

QString partName(const QString& path) { return path + QStringLiteral(".part"); }

struct Writer::State {
    QString path;
    Existing existing;
    Fd out;
    QByteArray pending;
    qint64 written = 0;
    bool done = false;

    void flush()
    {
        if (pending.isEmpty())
            return;
        if (!writeAll(out.get(), pending.constData(), pending.size()))
            fail(errno, path);
        written += pending.size();
        pending.clear();
    }
};

Writer::Writer(const QString& path, Existing existing) : s_(new State{path, existing, Fd(), {}, 0, false})
{
    prepare(path, existing);
    const QByteArray part = native(partName(path));
    s_->out.reset(::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (s_->out.get() < 0)
        fail(errno, path);
}

Writer::~Writer()
{
    if (!s_->done)
        ::unlink(native(partName(s_->path)).constData());
}

const QString& Writer::path() const { return s_->path; }

void Writer::write(const char* data, qint64 size)
{
    if (s_->done || s_->out.get() < 0)
        throw Error(QStringLiteral("文件已经写完，不能再写。"), s_->path);
    s_->pending.append(data, size);
    if (s_->pending.size() >= kBuffered)
        s_->flush();
}

void Writer::finish()
{
    if (s_->done || s_->out.get() < 0)
        return;
    s_->flush();
    struct stat st {};
    if (::fstat(s_->out.get(), &st) != 0)
        fail(errno, s_->path);
    if (st.st_size != s_->written)
        throw Error(QStringLiteral("文件没有完整写进磁盘，请检查磁盘。"), s_->path);
    if (::fsync(s_->out.get()) != 0)
        fail(errno, s_->path);
    if (!s_->out.close())
        fail(errno, s_->path);
}

void Writer::commit()
{
    if (s_->done)
        return;
    finish();
    place(s_->path, s_->existing);
    s_->done = true;
}

Device::Device(const QString& path, Existing existing) : writer_(path, existing)
{
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

Device::~Device() = default;

qint64 Device::writeData(const char* data, qint64 size)
{
    if (failed_)
        return -1;
    try {
        writer_.write(data, size);
    } catch (const Error& e) {
        failed_ = std::make_unique<Error>(e);
        return -1;
    }
    return size;
}

void Device::finish()
{
    if (failed_)
        throw *failed_;
    close();
    writer_.finish();
}

void Device::commit()
{
    finish();
    writer_.commit();
}

void write(const QString& path, const QByteArray& bytes, Existing existing)
{
    Writer w(path, existing);
    w.write(bytes);
    w.commit();
}

void replace(const QString& path, const QByteArray& bytes) { write(path, bytes, Existing::Replace); }

void copy(const QString& from, const QString& to)
{
    Fd in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        fail(errno, from);
    Writer w(to, Existing::Replace);
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.get(), block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno, from);
        if (n == 0)
            break;
        w.write(block, n);
    }
    w.commit();
}

void make(const QString& path, Existing existing, const std::function<void(const QString& part)>& fill)
{
    prepare(path, existing);
    const QString part = partName(path);
    const auto removePart = [&] { ::unlink(native(part).constData()); };
    try {
        fill(part);
        Fd made(::open(native(part).constData(), O_RDONLY | O_CLOEXEC));
        if (made.get() < 0)
            fail(errno, path);
        if (::fsync(made.get()) != 0)
            fail(errno, path);
        made.close();
        place(path, existing);
    } catch (...) {
        removePart();
        throw;
    }
}

QByteArray readWhole(const QString& path)
{
    Fd in(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        fail(errno, path);
    QByteArray all;
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.get(), block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EISDIR)
            throw Error(QStringLiteral("这是一个文件夹，不是文件。"), path);
        if (n < 0)
            fail(errno, path);
        if (n == 0)
            return all;
        all.append(block, n);
    }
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
        return QStringLiteral("那里已有一个同名的文件夹。");
    case EEXIST:
        return QStringLiteral("那里已有一个同名的文件，没有替换它。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被另一个程序使用。");
    case EIO:
        return QStringLiteral("读写磁盘时出错，请检查磁盘（或 U 盘是否已拔出）。");
    default:
        return QStringLiteral("读写文件时出错，请检查磁盘（系统错误号 %1）。").arg(errnum);
    }
}

} // namespace FileWrite
