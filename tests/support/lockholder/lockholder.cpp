// A process for the tests that takes a database's lock and keeps it until it
// is killed: lockholder <database file>. Holding it, it starts a long-lived
// child the way the program starts a viewer, so that a test can see the
// lock go with its holder even while the holder's child lives on. It prints
// "locked <child pid>", or "refused" and ends when it gets no lock.
#include "platform/db/databaselock.h"

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

int main(int argc, char** argv)
{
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
