#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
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

// Before a write: with Keep, a file at path stops it.
void refuseExisting(const QString& path, FileWrite::Existing existing)
{
    struct stat st {};
    if (existing == FileWrite::Existing::Keep && ::lstat(native(path).constData(), &st) == 0)
        fail(S_ISDIR(st.st_mode) ? EISDIR : EEXIST, path);
}

const QString kPartMark = QStringLiteral(".part-");
constexpr int kPartLetters = 6;
const QString kJournal = QStringLiteral("-journal");

// What the names of the files beside path begin with: a dot, path's name
// and ".part-", the name cut (at a whole character) so that the whole name
// fits the folder's longest.
QString partPrefix(const QString& path)
{
    const QFileInfo fi(path);
    const long longest = ::pathconf(native(fi.path()).constData(), _PC_NAME_MAX);
    const qsizetype room = (longest > 0 ? longest : 255) - 1 - kPartMark.size() - kPartLetters;
    QString head = fi.fileName();
    while (!head.isEmpty() && native(head).size() > room) {
        head.chop(1);
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
    }
    return QDir(fi.path()).filePath(QLatin1Char('.') + head + kPartMark);
}

bool isLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Makes the file the new contents of path are written into, under a name
// no file had (nor its journal), and opens it for writing; the name goes
// into part. -1 with errno set when the folder takes no new file.
int makePart(const QString& path, QString& part)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QString prefix = partPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < kPartLetters; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        const QByteArray n = native(name);
        const int fd = ::open(n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // A journal under the new name's would be played into what SQLite
        // makes there: another name then.
        struct stat st {};
        if (::lstat(native(name + kJournal).constData(), &st) == 0) {
            ::close(fd);
            ::unlink(n.constData());
            continue;
        }
        part = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Puts the finished file part in path's place: over what is there with
// Replace, only where nothing is with Keep. The rename itself is then synced.
void place(const QString& part, const QString& path, FileWrite::Existing existing)
{
    const QByteArray from = native(part), target = native(path);
    int rc;
    if (existing == FileWrite::Existing::Replace) {
        // A file replaced keeps its mode.
        struct stat st {};
        if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::chmod(from.constData(), st.st_mode & 07777);
        rc = std::rename(from.constData(), target.constData());
    } else {
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // A file system that cannot rename without replacing: looked at first.
            struct stat st {};
            if (::lstat(target.constData(), &st) == 0) {
                errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
                rc = -1;
            } else {
                rc = std::rename(from.constData(), target.constData());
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

QStringList partsLeft(const QString& path)
{
    const QString prefix = partPrefix(path);
    const QFileInfo fi(prefix);
    const QString start = fi.fileName();
    QStringList left;
    for (const QString& name : fi.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!name.startsWith(start))
            continue;
        QStringView rest = QStringView(name).mid(start.size());
        if (rest.endsWith(kJournal))
            rest.chop(kJournal.size());
        if (rest.size() == kPartLetters && std::all_of(rest.begin(), rest.end(), isLetterOrDigit))
            left << fi.dir().filePath(name);
    }
    return left;
}

struct Writer::State {
    QString path;
    Existing existing;
    QString part;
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

Writer::Writer(const QString& path, Existing existing) : s_(new State{path, existing, {}, Fd(), {}, 0, false})
{
    refuseExisting(path, existing);
    s_->out.reset(makePart(path, s_->part));
    if (s_->out.get() < 0)
        fail(errno, path);
}

Writer::~Writer()
{
    if (!s_->done && !s_->part.isEmpty())
        ::unlink(native(s_->part).constData());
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
    place(s_->part, s_->path, s_->existing);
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
    refuseExisting(path, existing);
    QString part;
    Fd reserved(makePart(path, part));
    if (reserved.get() < 0)
        fail(errno, path);
    reserved.close();
    const auto removePart = [&] { ::unlink(native(part).constData()); };
    try {
        fill(part);
        Fd made(::open(native(part).constData(), O_RDONLY | O_CLOEXEC));
        if (made.get() < 0)
            fail(errno, path);
        if (::fsync(made.get()) != 0)
            fail(errno, path);
        made.close();
        place(part, path, existing);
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
