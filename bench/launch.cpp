// Launch: from starting the program to its main window painted, beside the
// floor, an empty Qt window that opens the same encrypted database (both
// built in build/launch/ with a hook that reports the first paint and ends
// the process). Both run from one program folder made like the shipped one,
// first with a fresh database, then with the ten-year shop of the history
// generator (HISTORY_DIR and HISTORY_KEEP as for bench_history); they take
// turns in rotating order and the ratio is the median of per-round ratios,
// in wall-clock time and in the processor time of the child processes.
// The floor runs twice each round: as an empty window, and as a window
// showing a menu bar and a status bar in Chinese (bench/launch/floor.cpp),
// which starts Qt's fonts as the program's main window must. Also prints
// the shared objects each has loaded by then. The two run on
// the offscreen platform, or on the one LAUNCH_QPA names (LAUNCH_QPA=xcb
// with DISPLAY set: an X server). Not a test: run build/bench_launch by hand.
#include "historyshop.h"
#include "pairedrounds.h"
#include "support/apptest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Rounds = 31;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Launched {
    double ms = 0;
    double cpuMs = 0;  // user and system time of the process
    int objects = 0;
};

// The environment of the programs: this one's, on the platform asked for.
std::vector<char*> launchEnvironment()
{
    static std::vector<QByteArray> kept;
    std::vector<char*> out;
    const QByteArray platform = qEnvironmentVariableIsSet("LAUNCH_QPA") ? qgetenv("LAUNCH_QPA") : QByteArray("offscreen");
    kept.clear();
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("QT_QPA_PLATFORM="))
            kept.emplace_back(*e);
    kept.push_back("QT_QPA_PLATFORM=" + platform);
    for (QByteArray& k : kept)
        out.push_back(k.data());
    out.push_back(nullptr);
    return out;
}

// Starts the program (with one argument, or none), reads the time of its
// first paint, waits for its end.
Launched launch(const QString& program, const char* argument = nullptr)
{
    static std::vector<char*> env = launchEnvironment();
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray path = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    const long long start = monotonicNs();
    if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, env.data()) != 0)
        throw std::runtime_error("spawn");
    close(out[1]);
    posix_spawn_file_actions_destroy(&actions);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage used{};
    wait4(pid, &status, 0, &used);
    long long painted = 0;
    Launched l;
    if (std::sscanf(text.c_str(), "%lld %d", &painted, &l.objects) != 2)
        throw std::runtime_error("no first paint from " + program.toStdString() + ": " + text);
    l.ms = (painted - start) / 1e6;
    l.cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    return l;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            copyFolder(f.filePath(), to + QLatin1Char('/') + f.fileName());
        else
            QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
    }
}

} // namespace

class LaunchBench : public AppTest {
protected:
    // Times the program and the floor started from one program folder with
    // the database `db`, round by round.
    void launchOn(const char* what, const QString& db)
    {
        QTemporaryDir folder;
        const QString dir = folder.path();
        copyFolder(QStringLiteral(SB_APP_DIR), dir);
        QFile::remove(dir + QStringLiteral("/stockbook"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SB_LAUNCH_DIR "/launch_stockbook"), dir + QStringLiteral("/stockbook")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SB_LAUNCH_DIR "/launch_floor"), dir + QStringLiteral("/floor")));
        QFile::remove(dir + QStringLiteral("/dat/djdb.mdb"));
        ASSERT_TRUE(QFile::copy(db, dir + QStringLiteral("/dat/djdb.mdb")));
        for (const char* p : {"/stockbook", "/floor"})
            QFile(dir + QLatin1String(p)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        enum { Floor, TextFloor, Program, Sides };
        Launched launched[Sides];
        std::vector<double> cpu[Sides];
        auto side = [&](int s, const char* program, const char* argument) {
            return [&, s, program, argument] {
                launched[s] = launch(dir + QLatin1String(program), argument);
                cpu[s].push_back(launched[s].cpuMs);
                return launched[s].ms;
            };
        };
        launch(dir + QStringLiteral("/stockbook"));  // the first start brings the database up to date
        PairedRounds rounds({side(Floor, "/floor", nullptr), side(TextFloor, "/floor", "text"), side(Program, "/stockbook", nullptr)});
        rounds.run(Rounds);
        auto cpuRatio = [&](int s, int base) { return medianRatio(cpu[s], cpu[base]); };
        std::printf("\nlaunch to the first window painted, %s (%s):\n", what,
                    qEnvironmentVariableIsSet("LAUNCH_QPA") ? qgetenv("LAUNCH_QPA").constData() : "offscreen");
        rounds.print("  program against the empty window", Program, Floor, "program", "floor");
        std::printf("  %-38s program %8.2f ms  floor %8.2f ms  ratio %5.2fx\n", "  processor time", median(cpu[Program]),
                    median(cpu[Floor]), cpuRatio(Program, Floor));
        rounds.print("  program against a window with text", Program, TextFloor, "program", "floor");
        std::printf("  %-38s program %8.2f ms  floor %8.2f ms  ratio %5.2fx\n", "  processor time", median(cpu[Program]),
                    median(cpu[TextFloor]), cpuRatio(Program, TextFloor));
        const Launched& program = launched[Program];
        const Launched& floor = launched[Floor];
        std::printf("  shared objects loaded: program %d, floor %d\n", program.objects, floor.objects);
        std::fflush(stdout);
    }
};

TEST_F(LaunchBench, ToTheMainWindowAgainstAnEmptyWindow)
{
    launchOn("a new shop", QStringLiteral(SB_TEST_DB));
    const QString shop = shopDir(programDir() + QStringLiteral("shops/")) + QStringLiteral("history.mdb");
    MakeShop(shop, Connection::NewPageSize, historyDocuments(), Global->dbPassword);
    launchOn("the ten-year shop", shop);
}
