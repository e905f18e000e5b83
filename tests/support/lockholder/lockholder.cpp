// A process for the tests that holds a lock on a database until it is
// killed, as another program would.
//
// lockholder <database file>: takes the program's lock of the database.
// Holding it, it starts a long-lived child the way the program starts a
// viewer, so that a test can see the lock go with its holder even while the
// holder's child lives on. It prints "locked <child pid>", or "refused" and
// ends when it gets no lock.
//
// lockholder --write <database file> <key>: opens the database and holds
// its write lock in an open transaction, so that the file can be neither
// read nor written by anyone else. It prints "locked", or "refused" and ends.
//
// lockholder --change <database file> <key> <sql>: opens the database with
// whichever page size it has, begins a transaction and runs sql with a
// cache of a few pages, so that part of the change is already in the file
// and the rest in its journal, and holds it there until it is killed, as a
// program ended in the middle of an upgrade leaves it. It prints "locked",
// or "refused" and ends.
//
// lockholder --pending <database file> <key> <sql>: begins a write
// (BEGIN IMMEDIATE), runs sql and holds the write open, as a program whose
// clerk has not yet saved: others still read the file, nobody else writes
// it. It prints "locked", or "refused" and ends; then, at a line on its
// input, it commits and prints "committed", or "not committed" and SQLite's
// words.
#include "platform/db/connection.h"
#include "platform/db/databaselock.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Opens the database, runs sql and holds what it began until killed.
int holdAfter(const char* file, const char* key, const QByteArray& sql)
{
    sqlite3* h = nullptr;
    try {
        h = Connection::openStandalone(QString::fromLocal8Bit(file), QString::fromLocal8Bit(key), true);
    } catch (...) {
    }
    if (!h || sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::puts("refused");
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    for (;;)
        pause();
}

// Holds a write begun with sql until a line comes, then commits it.
int commitAtALine(const char* file, const char* key, const QByteArray& sql)
{
    sqlite3* h = nullptr;
    try {
        h = Connection::openStandalone(QString::fromLocal8Bit(file), QString::fromLocal8Bit(key), true);
    } catch (...) {
    }
    if (!h || sqlite3_exec(h, ("BEGIN IMMEDIATE; " + sql).constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::puts("refused");
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    char line[256];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        std::puts("committed");
    else
        std::printf("not committed %s\n", sqlite3_errmsg(h));
    std::fflush(stdout);
    sqlite3_close(h);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0)
        return holdAfter(argv[2], argv[3], "BEGIN EXCLUSIVE");
    if (argc == 5 && std::strcmp(argv[1], "--pending") == 0)
        return commitAtALine(argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "--change") == 0)
        return holdAfter(argv[2], argv[3], QByteArray("PRAGMA cache_size=4; PRAGMA synchronous=OFF; BEGIN; ") + argv[4]);
    if (argc < 2)
        return 2;
    DatabaseLock lock(QString::fromLocal8Bit(argv[1]));
    if (lock.state() != DatabaseLock::Held) {
        std::puts("refused");
        return 1;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    char sleepName[] = "sleep";
    char seconds[] = "120";
    char* args[] = {sleepName, seconds, nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "sleep", &files, nullptr, args, environ) != 0)
        return 3;
    std::printf("locked %d\n", int(child));
    std::fflush(stdout);
    for (;;)
        pause();
}
