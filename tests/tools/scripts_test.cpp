// What ./run.sh and ./test.sh build: the two commands run from a copy of
// the scripts with cmake and ctest standing in (they note their arguments),
// then the build's own dependency graph says what the target they name
// pulls in.
#include "projectfiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The project's two commands and their scripts in a folder of their own,
// with setup doing nothing (nothing is installed from a test) and cmake,
// ctest and the program noting how they were called.
class ProjectCommands {
public:
    ProjectCommands()
    {
        const QString src = QStringLiteral(SB_SOURCE_DIR);
        for (const char* f : {"run.sh", "test.sh", "scripts/build", "scripts/run", "scripts/test"})
            writeFile(root(f), readFile(src + QLatin1Char('/') + QLatin1String(f)), true);
        writeFile(root("scripts/setup"), "#!/bin/sh\nexit 0\n", true);
        writeFile(root("build/app/dat/djdb.mdb"), "a database");
        const QByteArray note = "echo \"$(basename \"$0\") $*\" >> \"$CALLS\"\n";
        writeFile(root("bin/ctest"), "#!/bin/sh\n" + note, true);
        writeFile(root("bin/stockbook"), "#!/bin/sh\n" + note, true);
        writeFile(root("bin/cmake"),
                  "#!/bin/sh\n" + note +
                      "if [ \"$1\" = --build ]; then\n"
                      "  mkdir -p build/app && cp \"$(dirname \"$0\")/stockbook\" build/app/\n"
                      "fi\n",
                  true);
    }
    QString root(const char* path = "") const { return dir_.filePath(QLatin1String(path)); }

    // Runs one of the two commands; what cmake, ctest and the program were
    // called with, one call a line.
    QStringList run(const char* command)
    {
        QFile::remove(root("calls"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), root("bin") + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("CALLS"), root("calls"));
        p.setProcessEnvironment(env);
        p.start(root(command), {});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList calls = QString::fromUtf8(readFile(root("calls"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& c : calls)
            c.replace(QRegularExpression(QStringLiteral(" -j \\d+")), QStringLiteral(" -j N"));
        return calls;
    }

private:
    QTemporaryDir dir_;
};

// The project's targets, by the build's dependency graph of a fresh
// configuration: every target, and those that `target` pulls in.
struct TargetGraph {
    QSet<QString> all, pulledIn;
};

QSet<QString> targetsIn(const QString& dotFile)
{
    QSet<QString> names;
    static const QRegularExpression label(QStringLiteral("label = \"([^\"]+)\""));
    for (auto it = label.globalMatch(QString::fromUtf8(readFile(dotFile))); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

TargetGraph graphOf(const QString& target)
{
    QTemporaryDir build;
    writeFile(build.filePath(QStringLiteral("CMakeGraphVizOptions.cmake")), "set(GRAPHVIZ_CUSTOM_TARGETS TRUE)\n");
    QProcess p;
    p.start(QStringLiteral("cmake"), {QStringLiteral("-S"), QStringLiteral(SB_SOURCE_DIR), QStringLiteral("-B"), build.path(),
                                      QStringLiteral("--graphviz=") + build.filePath(QStringLiteral("g.dot"))});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return {targetsIn(build.filePath(QStringLiteral("g.dot"))),
            targetsIn(build.filePath(QStringLiteral("g.dot.") + target))};
}

} // namespace

// ./run.sh builds the program and its folder, nothing more, then starts it;
// ./test.sh builds everything, then runs the tests.
TEST(ProjectScripts, RunBuildsTheProgramAloneAndTestBuildsEverything)
{
    ProjectCommands project;
    const QStringList run = project.run("run.sh");
    ASSERT_EQ(run.size(), 3) << run.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run[0].startsWith(QStringLiteral("cmake -S . -B build"))) << run[0].toStdString();
    EXPECT_EQ(run[1], QStringLiteral("cmake --build build -j N --target program"));
    EXPECT_EQ(run[2], QStringLiteral("stockbook "));

    const QStringList test = project.run("test.sh");
    ASSERT_EQ(test.size(), 3) << test.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test[1], QStringLiteral("cmake --build build -j N"));
    EXPECT_TRUE(test[2].startsWith(QStringLiteral("ctest --output-on-failure"))) << test[2].toStdString();

    const TargetGraph g = graphOf(QStringLiteral("program"));
    for (const char* needed : {"stockbook", "appfolder", "sb_finance", "sb_platform"})
        EXPECT_TRUE(g.pulledIn.contains(QLatin1String(needed))) << needed;
    for (const char* left : {"test_platform", "test_core", "lockholder", "historygen", "testdb"})
        EXPECT_TRUE(g.all.contains(QLatin1String(left))) << left;  // there, to be left out
    static const QRegularExpression notTheProgram(
        QStringLiteral("^(test_|bench_|sb_test)|^(testdb|lockholder|cutwriter|historygen|sb_historygen|rmfgen|sb_rmfgen|importtemplates)$"));
    for (const QString& t : g.pulledIn)
        EXPECT_FALSE(notTheProgram.match(t).hasMatch()) << t.toStdString();
    // The link probes hold the program's libraries to their layers: the
    // program's own build links every one.
    for (const QString& t : g.all) {
        if (t.startsWith(QLatin1String("linkcheck_"))) {
            EXPECT_TRUE(g.pulledIn.contains(t)) << t.toStdString();
        }
    }
    EXPECT_TRUE(g.pulledIn.contains(QStringLiteral("linkcheck_sb_core")));
}
