#include "platform/filewrite.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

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
    int release() { return std::exchange(fd_, -1); }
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
void refuseExisting(const QString& target, const QString& path, FileWrite::Existing existing)
{
    struct stat st {};
    if (existing == FileWrite::Existing::Keep && ::lstat(native(target).constData(), &st) == 0)
        fail(S_ISDIR(st.st_mode) ? EISDIR : EEXIST, path);
}

// The file path stands for: path itself, or where the symbolic links it is
// (one, or a chain) lead, also when that file is not there yet. A chain
// that does not end (a link that leads back to itself) is ELOOP.
QString followLinks(const QString& path)
{
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(native(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native(at).constData(), to.data(), size_t(to.size()));
        if (n <= 0 || n >= to.size())
            return at;
        const QString next = QFile::decodeName(to.left(n));
        // A relative link leads from its own folder.
        at = QDir::isAbsolutePath(next) ? next : QFileInfo(at).path() + QLatin1Char('/') + next;
    }
    errno = ELOOP;
    return {};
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

QString randomLetters(int count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < count; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return s;
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// A name beside path no file has, nor a journal of it (SQLite would play
// such a journal into what it makes there).
QString freePartName(const QString& path)
{
    const QString prefix = partPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + randomLetters(kPartLetters);
        if (!exists(name) && !exists(name + kJournal))
            return name;
    }
    return {};
}

// ---- the notes of the files made beside a target

// The notes are files of their own in a folder beside the database: the
// program's own, which the clerk does not keep files in.
QString notesFolder() { return QFileInfo(AppPaths::databaseFile()).absolutePath() + QStringLiteral("/.filewrites"); }
const QString kNoteEnd = QStringLiteral(".note");

// The file systems whose files get new numbers when the disk is put in
// again (FAT and exFAT, as on USB sticks): there the file a note names is
// known by its name, noted before the file was made under it.
bool numbersFilesAnew(const QString& folder)
{
    struct statfs fs {};
    if (::statfs(native(folder).constData(), &fs) != 0)
        return false;
    constexpr long fat = 0x4d44, exfat = 0x2011BAB0;
    return long(fs.f_type) == fat || long(fs.f_type) == exfat;
}

// The note of a file the writer makes beside a target, written before the
// file is made and locked while the write runs: a note nobody holds is of a
// write that was cut off. It holds the file's path on its first line and,
// once the file is made, the file's device and number on the second. When
// no note can be kept (the data folder cannot be written), the write goes
// on without one.
class Note {
public:
    Note() = default;
    ~Note() { drop(); }
    Note(const Note&) = delete;
    Note& operator=(const Note&) = delete;

    // Notes that file is about to be made (nothing is there now), or, with
    // made, that it is the file made.
    void name(const QString& file, const struct stat* made = nullptr)
    {
        if (!open())
            return;
        QByteArray text = native(file) + '\n';
        if (made)
            text += QByteArray::number(quint64(made->st_dev)) + ' ' + QByteArray::number(quint64(made->st_ino)) + '\n';
        if (::ftruncate(fd_.get(), 0) != 0 || ::pwrite(fd_.get(), text.constData(), size_t(text.size()), 0) != text.size())
            drop();
        else
            named_ = text.size();
    }
    // The file named is made: it is known from now on by its number.
    void made(int fd)
    {
        struct stat st {};
        if (fd_.get() < 0 || ::fstat(fd, &st) != 0)
            return;
        const QByteArray id = QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + '\n';
        if (::pwrite(fd_.get(), id.constData(), size_t(id.size()), named_) != id.size())
            drop();
    }
    // The write is over: its file took its place or was removed.
    void drop()
    {
        if (fd_.get() < 0)
            return;
        ::unlink(file_.constData());  // before the lock goes: nobody finds it unheld
        fd_.reset(-1);
        ::rmdir(native(notesFolder()).constData());  // when it holds no other note
    }

private:
    bool open()
    {
        if (fd_.get() >= 0)
            return true;
        const QString folder = notesFolder();
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (::mkdir(native(folder).constData(), 0700) != 0 && errno != EEXIST)
                return false;
            const QByteArray name = native(folder + QLatin1Char('/') + randomLetters(12) + kNoteEnd);
            Fd fd(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (fd.get() < 0 && (errno == EEXIST || errno == ENOENT))
                continue;  // a name taken, or the folder just removed by a write that ended
            if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX) != 0)
                return false;
            // A clearing may have found it before it was locked, empty, and
            // removed it.
            struct stat held {}, named {};
            if (::fstat(fd.get(), &held) != 0 || ::lstat(name.constData(), &named) != 0 || held.st_ino != named.st_ino)
                continue;
            fd_.reset(fd.release());
            file_ = name;
            return true;
        }
        return false;
    }

    Fd fd_;
    QByteArray file_;
    qsizetype named_ = 0;
};

// What a note of a write cut off says.
struct Noted {
    QString file;        // empty: the write was cut off before it named one
    bool known = false;  // the file's number was noted
    dev_t dev = 0;
    ino_t ino = 0;
};

Noted readNote(int fd)
{
    QByteArray text;
    char block[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, at);
        if (n <= 0)
            break;
        text.append(block, n);
        at += n;
    }
    Noted n;
    const QList<QByteArray> lines = text.split('\n');
    // A line counts when it ends: one cut off is a write cut off first.
    if (lines.size() < 2)
        return n;
    n.file = QFile::decodeName(lines[0]);
    const QList<QByteArray> id = lines.size() >= 3 ? lines[1].split(' ') : QList<QByteArray>();
    bool devOk = false, inoOk = false;
    if (id.size() == 2) {
        n.dev = dev_t(id[0].toULongLong(&devOk));
        n.ino = ino_t(id[1].toULongLong(&inoOk));
    }
    n.known = devOk && inoOk;
    return n;
}

// Removes the file of one note of a write cut off when it is the writer's,
// and says whether the note is done with (false: its folder is not there now).
bool clearNoted(const Noted& n)
{
    if (n.file.isEmpty())
        return true;
    const QByteArray file = native(n.file);
    struct stat st {};
    if (::lstat(file.constData(), &st) != 0)
        return errno == ENOENT && QFileInfo(QFileInfo(n.file).path()).isDir();
    if (!S_ISREG(st.st_mode))
        return true;
    const bool writers = n.known ? (st.st_dev == n.dev && st.st_ino == n.ino) || numbersFilesAnew(QFileInfo(n.file).path())
                                 : st.st_size == 0;
    if (writers) {
        ::unlink(file.constData());
        // A journal of it is SQLite's, made on the writer's file: the name
        // had none when the file was made.
        ::unlink(native(n.file + kJournal).constData());
    }
    return true;
}

// Clears the notes of writes cut off, in every folder or in the one whose
// device and number are given.
void clearNotes(const struct stat* folder)
{
    const QString notes = notesFolder();
    QDir dir(notes);
    if (!dir.exists())
        return;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(kNoteEnd))
            continue;
        const QByteArray path = native(dir.filePath(name));
        Fd note(::open(path.constData(), O_RDONLY | O_CLOEXEC));
        if (note.get() < 0 || ::flock(note.get(), LOCK_EX | LOCK_NB) != 0)
            continue;  // its write is running
        struct stat held {}, named {};
        if (::fstat(note.get(), &held) != 0 || ::lstat(path.constData(), &named) != 0 || held.st_ino != named.st_ino)
            continue;  // cleared meanwhile
        const Noted n = readNote(note.get());
        if (folder && !n.file.isEmpty()) {
            struct stat in {};
            if (::stat(native(QFileInfo(n.file).path()).constData(), &in) != 0 || in.st_dev != folder->st_dev
                || in.st_ino != folder->st_ino)
                continue;
        }
        if (clearNoted(n))
            ::unlink(path.constData());
    }
    ::rmdir(native(notes).constData());
}

// Makes the file the new contents of target are written into, beside it
// under a name no file had (nor its journal), noted first, and opens it for
// writing; the name goes into part. -1 with errno set when the folder takes
// no new file.
int makePart(const QString& target, QString& part, Note& note)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = freePartName(target);
        if (name.isEmpty())
            break;
        note.name(name);
        const int fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;  // made meanwhile, by someone else
        if (fd < 0) {
            const int why = errno;
            note.drop();
            errno = why;
            return -1;
        }
        note.made(fd);
        part = name;
        return fd;
    }
    note.drop();
    errno = EEXIST;
    return -1;
}

// An unnamed file in target's folder, which a link through /proc names
// once it is whole; -1 where the file system (or the system) has none.
int makeUnnamed(const QString& target)
{
#ifdef O_TMPFILE
    Fd fd(::open(native(QFileInfo(target).path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return -1;
    if (::access(QByteArray("/proc/self/fd/" + QByteArray::number(fd.get())).constData(), F_OK) != 0)
        return -1;  // no /proc to link it through
    return fd.release();
#else
    return -1;
#endif
}

// Gives the unnamed file fd the name at, which nothing may have; false with
// errno set when it cannot.
bool linkUnnamed(int fd, const QString& at)
{
    const QByteArray from = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, native(at).constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Syncs the folder of path, so that a rename or link in it lasts; a folder
// that cannot be synced loses nothing written.
void syncFolderOf(const QString& path)
{
    Fd folder(::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

// The mode of a regular file at target, which the file replacing it keeps;
// -1 when there is none.
int modeToKeep(const QString& target)
{
    struct stat st {};
    if (::stat(native(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return int(st.st_mode & 07777);
    return -1;
}

// Puts the finished file part in target's place: over what is there with
// Replace, only where nothing is with Keep. The rename itself is then
// synced. Errors name path.
void place(const QString& part, const QString& target, const QString& path, FileWrite::Existing existing)
{
    const QByteArray from = native(part), to = native(target);
    int rc;
    if (existing == FileWrite::Existing::Replace) {
        const int mode = modeToKeep(target);
        if (mode >= 0)
            ::chmod(from.constData(), mode_t(mode));
        rc = std::rename(from.constData(), to.constData());
    } else {
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // A file system that cannot rename without replacing: looked at first.
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0) {
                errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
                rc = -1;
            } else {
                rc = std::rename(from.constData(), to.constData());
            }
        }
    }
    if (rc != 0)
        fail(errno, path);
    syncFolderOf(target);
}

// Puts the finished unnamed file fd in target's place, as place() does: a
// new file is linked in where nothing is; one that replaces another is
// linked in beside it (noted) and renamed over it.
void placeUnnamed(int fd, const QString& target, const QString& path, FileWrite::Existing existing, Note& note)
{
    if (existing == FileWrite::Existing::Keep) {
        if (!linkUnnamed(fd, target)) {
            struct stat st {};
            const int why = errno == EEXIST && ::lstat(native(target).constData(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : errno;
            fail(why, path);
        }
        syncFolderOf(target);
        return;
    }
    const int mode = modeToKeep(target);
    if (mode >= 0)
        ::fchmod(fd, mode_t(mode));
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        fail(errno, path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString part = freePartName(target);
        if (part.isEmpty())
            break;
        note.name(part, &made);
        if (!linkUnnamed(fd, part)) {
            if (errno == EEXIST)
                continue;
            const int why = errno;
            note.drop();
            fail(why, path);
        }
        if (std::rename(native(part).constData(), native(target).constData()) != 0) {
            const int why = errno;
            ::unlink(native(part).constData());
            note.drop();
            fail(why, path);
        }
        syncFolderOf(target);
        note.drop();
        return;
    }
    note.drop();
    fail(EEXIST, path);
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

// The file a write is for: path's links followed, and what writes into its
// folder left when they were cut off cleared. Throws Error naming path.
QString targetOf(const QString& path, Existing existing)
{
    const QString target = followLinks(path);
    if (target.isEmpty())
        fail(errno, path);
    refuseExisting(target, path, existing);
    struct stat st {};
    if (::stat(native(target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        fail(EISDIR, path);
    clearLeftovers(QFileInfo(target).path());
    return target;
}

struct Writer::State {
    QString path;    // as the caller named it: errors name it
    QString target;  // the file written (path, its links followed)
    Existing existing;
    bool unnamed = false;  // written into an unnamed file, else into part
    QString part;
    Note note;
    Fd out;
    QByteArray pending;
    qint64 written = 0;
    bool finished = false;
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

Writer::Writer(const QString& path, Existing existing) : s_(new State)
{
    s_->path = path;
    s_->existing = existing;
    s_->target = targetOf(path, existing);
    s_->out.reset(makeUnnamed(s_->target));
    s_->unnamed = s_->out.get() >= 0;
    if (!s_->unnamed)
        s_->out.reset(makePart(s_->target, s_->part, s_->note));
    if (s_->out.get() < 0)
        fail(errno, path);
}

Writer::~Writer()
{
    // An unnamed file goes with its last descriptor.
    if (!s_->done && !s_->part.isEmpty()) {
        s_->out.reset(-1);
        ::unlink(native(s_->part).constData());
    }
}

const QString& Writer::path() const { return s_->path; }

void Writer::write(const char* data, qint64 size)
{
    if (s_->done || s_->finished)
        throw Error(QStringLiteral("文件已经写完，不能再写。"), s_->path);
    s_->pending.append(data, size);
    if (s_->pending.size() >= kBuffered)
        s_->flush();
}

void Writer::finish()
{
    if (s_->done || s_->finished)
        return;
    s_->flush();
    struct stat st {};
    if (::fstat(s_->out.get(), &st) != 0)
        fail(errno, s_->path);
    if (st.st_size != s_->written)
        throw Error(QStringLiteral("文件没有完整写进磁盘，请检查磁盘。"), s_->path);
    if (::fsync(s_->out.get()) != 0)
        fail(errno, s_->path);
    // An unnamed file stays open until it is linked in.
    if (!s_->unnamed && !s_->out.close())
        fail(errno, s_->path);
    s_->finished = true;
}

void Writer::commit()
{
    if (s_->done)
        return;
    finish();
    if (s_->unnamed)
        placeUnnamed(s_->out.get(), s_->target, s_->path, s_->existing, s_->note);
    else
        place(s_->part, s_->target, s_->path, s_->existing);
    s_->done = true;
    s_->out.reset(-1);
    s_->note.drop();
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
    const QString target = targetOf(path, existing);
    Note note;
    QString part;
    Fd reserved(makePart(target, part, note));
    if (reserved.get() < 0)
        fail(errno, path);
    reserved.close();
    try {
        fill(part);
        Fd made(::open(native(part).constData(), O_RDONLY | O_CLOEXEC));
        if (made.get() < 0)
            fail(errno, path);
        if (::fsync(made.get()) != 0)
            fail(errno, path);
        made.close();
        place(part, target, path, existing);
    } catch (...) {
        ::unlink(native(part).constData());
        throw;
    }
}

void clearLeftovers(const QString& folder)
{
    struct stat st {};
    if (::stat(native(folder).constData(), &st) == 0)
        clearNotes(&st);
}

void clearLeftovers() { clearNotes(nullptr); }

int folderRefusalOf(const QString& folder)
{
#ifdef O_TMPFILE
    {
        Fd probe(::open(native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (probe.get() >= 0)
            return 0;
        // Only a file system without unnamed files is asked again, by name.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
#endif
    clearLeftovers(folder);
    Note note;
    QString part;
    Fd probe(makePart(QDir(folder).filePath(QStringLiteral("check")), part, note));
    if (probe.get() < 0)
        return errno;
    probe.reset(-1);
    ::unlink(native(part).constData());
    return 0;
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
    case ELOOP:
        return QStringLiteral("这个名字是一个链接（快捷方式），它一层层指下去又指回了自己，找不到它代表的文件。");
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
