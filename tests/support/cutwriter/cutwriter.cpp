// A process for the tests that writes a large file through the program's
// writer and stops at a chosen moment of the write, to be killed there as
// the program is killed by a clerk or a power cut.
//
// cutwriter <program folder> <how> <target> <moment> [no-unnamed-files]
//
// how: "replace" (8 MB written over whatever is at target), "new" (the
// same where nothing is), or "copy <database> <key>" (SQLite's copy of an
// encrypted database, as a backup makes it, through FileWrite::make).
// moment: "writing" (after the first 3 MB reached the file; for a copy,
// after the first step of SQLite's copy), "syncing" (at the sync of the
// whole file), "placing" (at the rename or link that puts it in the
// target's place: the last of them, where a file is linked in beside it
// and then renamed) or "placed" (at the sync of the folder, once it is in
// place). It prints "stopped" there and waits to be killed; when the
// moment never comes it prints "missed" and ends. With no-unnamed-files,
// the system answers as a file system without unnamed files does.
#include "platform/apppaths.h"
#include "platform/db/connection.h"
#include "platform/filewrite.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* g_moment = "";
bool g_noUnnamed = false;

[[noreturn]] void stop()
{
    std::puts("stopped");
    std::fflush(stdout);
    for (;;)
        pause();
}

void stopAt(const char* moment)
{
    if (std::strcmp(g_moment, moment) == 0)
        stop();
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int openWith(const char* name, const char* path, int flags, va_list args)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = mode_t(va_arg(args, int));
    if (g_noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

bool isFolder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openWith("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openWith("open64", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int fsync(int fd)
{
    stopAt(isFolder(fd) ? "placed" : "syncing");
    return next<int (*)(int)>("fsync")(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    stopAt("placing");
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    stopAt("placing");
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    // A file that replaces another is linked in beside it first, then
    // renamed: the rename is the moment.
    if (!std::strstr(to, ".part-"))
        stopAt("placing");
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
}

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    AppPaths::setProgramDir(QString::fromLocal8Bit(argv[1]));
    const QString how = QString::fromLocal8Bit(argv[2]);
    int at = 3;
    QString database, key;
    if (how == QLatin1String("copy")) {
        if (argc < 7)
            return 2;
        database = QString::fromLocal8Bit(argv[3]);
        key = QString::fromLocal8Bit(argv[4]);
        at = 5;
    }
    const QString target = QString::fromLocal8Bit(argv[at]);
    g_moment = argv[at + 1];
    g_noUnnamed = argc > at + 2 && std::strcmp(argv[at + 2], "no-unnamed-files") == 0;
    try {
        if (how == QLatin1String("copy")) {
            Connection source(QStringLiteral("cut_source"));
            source.setDatabase(database, key);
            source.setOwnHandle(true);
            source.open();
            source.copyTo(target, FileWrite::Existing::Replace, key, [] { stopAt("writing"); });
        } else {
            FileWrite::Writer w(target, how == QLatin1String("new") ? FileWrite::Existing::Keep
                                                                     : FileWrite::Existing::Replace);
            const QByteArray block(1024 * 1024, 'n');
            for (int mb = 0; mb < 8; ++mb) {
                w.write(block);
                if (mb == 2)
                    stopAt("writing");  // 3 MB are in the file
            }
            w.commit();
        }
    } catch (const std::exception& e) {
        std::printf("failed %s\n", e.what());
        return 1;
    }
    std::puts("missed");
    return 0;
}
