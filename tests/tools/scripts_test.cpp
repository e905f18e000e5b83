// What ./run.sh and ./test.sh build: the two commands run from a copy of
// the scripts with cmake and ctest standing in (they note their arguments),
// then the build's own dependency graph says what the target they name
// pulls in.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& text, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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

// The include check run in tree over its sources src/ with its rules file
// layers.cmake and the arguments given; its exit code and what it said.
// It leaves the file "passed" there when the sources pass.
struct CheckRun {
    int exitCode = -1;
    QString said;
};

CheckRun runLayerCheck(const QTemporaryDir& tree, const QStringList& arguments)
{
    QProcess p;
    p.setWorkingDirectory(tree.path());
    p.start(QStringLiteral("cmake"), QStringList{QStringLiteral("-DSB_SOURCE=src"), QStringLiteral("-DSB_LAYERS=layers.cmake"),
                                                 QStringLiteral("-DSB_STAMP=passed")}
                                         + arguments
                                         + QStringList{QStringLiteral("-P"),
                                                       QStringLiteral(SB_SOURCE_DIR "/cmake/CheckLayers.cmake")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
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
        QStringLiteral("^(test_|bench_|sb_test|linkcheck_)|^(testdb|lockholder|historygen|sb_historygen|rmfgen|sb_rmfgen|importtemplates)$"));
    for (const QString& t : g.pulledIn)
        EXPECT_FALSE(notTheProgram.match(t).hasMatch()) << t.toStdString();
}

// The include check on a small tree of its own: a bottom library below the
// line, two subsystems (sub1 links sub2, which links the bottom), a module
// that implements an interface of the bottom library without linking it,
// and a stand-in for Qt (its core, and a widgets module the bottom library
// may not use). The compiler's preprocessor reads each file, so what is
// judged is the header it opens, however the include is written; a header
// is judged by the file that opened it.
TEST(LayerCheck, RefusesIncludesUpALayerIntoAnotherSubsystemsPrivateHeadersAndIntoWidgets)
{
    const QByteArray rules =
        "set(SB_LAYER_SUBSYSTEMS \"sub1;sub2\")\n"
        "set(SB_LAYER_LIBRARIES \"sb_low;sb_sub2;sb_sub1;plugin;program\")\n"
        "set(SB_LAYER_FOLDERS_sb_low \"low;low/deep\")\n"
        "set(SB_LAYER_CLOSURE_sb_low \"sb_low\")\n"
        "set(SB_LAYER_FOLDERS_sb_sub2 \"sub2\")\n"
        "set(SB_LAYER_CLOSURE_sb_sub2 \"sb_sub2;sb_low\")\n"
        "set(SB_LAYER_FOLDERS_sb_sub1 \"sub1\")\n"
        "set(SB_LAYER_CLOSURE_sb_sub1 \"sb_sub1;sb_sub2;sb_low\")\n"
        "set(SB_LAYER_FOLDERS_plugin \"plugin\")\n"
        "set(SB_LAYER_CLOSURE_plugin \"plugin\")\n"
        "set(SB_LAYER_INTERFACES_plugin \"low/iface.h\")\n"
        "set(SB_LAYER_FOLDERS_program \".\")\n"
        "set(SB_LAYER_CLOSURE_program \"program;sb_sub1;sb_sub2;sb_low\")\n"
        "set(SB_LAYER_NO_WIDGETS \"sb_low\")\n"
        "set(SB_LAYER_WIDGET_HEADERS \"${CMAKE_CURRENT_LIST_DIR}/qt/QtWidgets\")\n";
    // The headers of the tree; the public header of sub2 includes one of its
    // private ones, and one bottom header includes a subsystem's.
    const struct {
        const char* path;
        const char* text;
    } headers[] = {
        {"src/low/calc.h", "#pragma once\n#include <QString>\n"},
        {"src/low/iface.h", "#pragma once\n"},
        {"src/low/deep/calc.h", "#pragma once\n"},
        {"src/low/reaching.h", "#pragma once\n#include \"sub1/sub1.h\"\n"},
        {"src/sub2/sub2.h", "#pragma once\n#include \"sub2/form.h\"\n"},
        {"src/sub2/form.h", "#pragma once\n#include <QString>\n"},
        {"src/sub1/sub1.h", "#pragma once\n"},
        {"src/sub1/form.h", "#pragma once\n"},
        {"qt/QtCore/QString", "#include \"qstring.h\"\n"},
        {"qt/QtCore/qstring.h", "#pragma once\n"},
        {"qt/QtWidgets/QMessageBox", "#include \"qmessagebox.h\"\n"},
        {"qt/QtWidgets/qmessagebox.h", "#pragma once\n#include <QtCore/QString>\n"},
    };
    struct Case {
        const char* what;
        const char* file;  // under src/
        const char* lines;  // what it holds; @ROOT@ stands for the tree's folder
        const char* fault;  // the check's complaint; null: it passes
    };
    const Case cases[] = {
        {"an upward include", "low/deep/calc.cpp", "#include \"sub2/sub2.h\"",
         "src/low/deep/calc.cpp: includes sub2/sub2.h, but sb_low does not link sb_sub2"},
        {"a subsystem below including one above", "sub2/form.cpp", "#include \"sub1/sub1.h\"",
         "src/sub2/form.cpp: includes sub1/sub1.h, but sb_sub2 does not link sb_sub1"},
        {"a private header of another subsystem", "sub1/form.cpp", "#include \"sub2/form.h\"",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"the program reaching a private header", "main.cpp", "#include \"sub1/form.h\"",
         "src/main.cpp: sub1/form.h is private to sub1: include sub1/sub1.h"},
        {"a module including more than the interface", "plugin/camera.cpp", "#include \"low/calc.h\"",
         "src/plugin/camera.cpp: includes low/calc.h, but plugin does not link sb_low"},
        {"a folder no library owns", "stray/thing.cpp", "#include \"low/calc.h\"",
         "src/stray/thing.cpp: the folder stray belongs to no library"},
        {"a header below that includes one above, reached from above", "sub2/form.cpp", "#include \"low/reaching.h\"",
         "src/low/reaching.h: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"another subsystem's public header, which includes its own private one", "sub1/form.cpp",
         "#include \"sub2/sub2.h\"", nullptr},
        {"an own private header", "sub2/form.cpp", "#include \"sub2/form.h\"", nullptr},
        {"a header below the layer", "sub1/form.cpp", "#include \"low/deep/calc.h\"", nullptr},
        {"the interface a module implements", "plugin/camera.cpp", "#include \"low/iface.h\"", nullptr},
        {"the program and a public header", "main.cpp", "#include \"sub2/sub2.h\"", nullptr},
        {"a private header in angle brackets", "sub1/form.cpp", "#include <sub2/form.h>",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"a private header reached through ..", "sub1/form.cpp", "#include \"../sub2/form.h\"",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"an upward include reached through ../..", "low/deep/calc.cpp", "#include \"../../sub2/sub2.h\"",
         "src/low/deep/calc.cpp: includes sub2/sub2.h, but sb_low does not link sb_sub2"},
        {"an upward include in angle brackets", "low/deep/calc.cpp", "#include <sub1/sub1.h>",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        // However it is written, an include is the file the compiler opens.
        {"an upward include through the root's parent", "low/deep/calc.cpp", "#include \"../../../src/sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include in angle brackets through ..", "low/deep/calc.cpp", "#include <../src/sub1/sub1.h>",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include by its absolute path", "low/deep/calc.cpp", "#include \"@ROOT@/src/sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include behind a comment", "low/deep/calc.cpp", "#include /*x*/ \"sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward #import", "low/deep/calc.cpp", "#import \"sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include through a macro", "low/deep/calc.cpp", "#define HEADER \"sub1/sub1.h\"\n#include HEADER",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"a private header through a macro", "sub1/form.cpp", "#define HEADER <sub2/form.h>\n#include HEADER",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"a widgets header below the line", "low/calc.cpp", "#include <QtWidgets/QMessageBox>",
         "src/low/calc.cpp: includes QtWidgets/QMessageBox, but sb_low holds no widgets"},
        {"a widgets header below the line that its paths do not reach", "low/calc.cpp", "#include <QMessageBox>",
         "src/low/calc.cpp: includes QMessageBox of QtWidgets, but sb_low holds no widgets"},
        {"a widgets header above the line", "sub1/form.cpp", "#include <QtWidgets/QMessageBox>", nullptr},
        {"a core header below the line", "low/calc.cpp", "#include <QtCore/QString>\n#include <QString>", nullptr},
        {"a header beside it", "sub2/form.cpp", "#include \"form.h\"", nullptr},
        {"a header below through ..", "low/deep/calc.cpp", "#include \"../calc.h\"", nullptr},
        {"a header of the folder above written from the root", "low/deep/calc.cpp", "#include <low/calc.h>", nullptr},
        {"a generated header", "sub1/form.cpp", "#include \"moc_form.cpp\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tree;
        const auto at = [&](const QString& path) { return tree.filePath(path); };
        // Each names itself: the compiler takes two files of one text and
        // time under #pragma once for one file.
        for (const auto& h : headers)
            writeFile(at(QLatin1String(h.path)), "// " + QByteArray(h.path) + "\n" + h.text);
        const QByteArray lines = QByteArray(c.lines).replace("@ROOT@", tree.path().toUtf8());
        const QString file = QStringLiteral("src/") + QLatin1String(c.file);
        writeFile(at(file), "// a file\n#include <QString>\n" + lines + "\nint f();\n");
        writeFile(at(QStringLiteral("layers.cmake")), rules);

        const auto [exitCode, said] =
            runLayerCheck(tree, {QStringLiteral("-DSB_FILE=") + file, QStringLiteral("-DSB_COMPILER=" SB_CXX_COMPILER),
                                 QStringLiteral("-DSB_INCLUDES=src;qt/QtCore;qt")});
        if (c.fault) {
            EXPECT_NE(exitCode, 0);
            EXPECT_TRUE(said.contains(QLatin1String(c.fault))) << said.toStdString();
            EXPECT_FALSE(QFile::exists(at(QStringLiteral("passed"))));
        } else {
            EXPECT_EQ(exitCode, 0) << said.toStdString();
            EXPECT_TRUE(QFile::exists(at(QStringLiteral("passed"))));
        }
    }
}

// Every file of the sources lies in a folder of a library: the check over
// the whole tree names a file that does not, and passes the others.
TEST(LayerCheck, RefusesAFolderNoLibraryOwns)
{
    const QByteArray rules = "set(SB_LAYER_LIBRARIES \"sb_low\")\nset(SB_LAYER_FOLDERS_sb_low \"low\")\n";
    for (const bool stray : {true, false}) {
        SCOPED_TRACE(stray ? "a stray folder" : "only owned folders");
        QTemporaryDir tree;
        writeFile(tree.filePath(QStringLiteral("src/low/calc.cpp")), "int f();\n");
        if (stray)
            writeFile(tree.filePath(QStringLiteral("src/stray/thing.h")), "#pragma once\n");
        writeFile(tree.filePath(QStringLiteral("layers.cmake")), rules);
        const auto [exitCode, said] = runLayerCheck(tree, {});
        EXPECT_EQ(exitCode != 0, stray) << said.toStdString();
        EXPECT_EQ(said.contains(QLatin1String("src/stray/thing.h: the folder stray belongs to no library")), stray);
        EXPECT_EQ(QFile::exists(tree.filePath(QStringLiteral("passed"))), !stray);
    }
}

// A file that includes widgets (the compiler opens a widget module's header
// from it, or from a header of the sources it reaches) holds no write
// statement: each is named with its file and line, in any case and
// spacing. A file that reaches no widget, reads and plain words pass.
TEST(WriteCheck, RefusesWriteStatementsInFilesThatIncludeWidgets)
{
    const QByteArray rules = "set(SB_LAYER_SUBSYSTEMS \"\")\n"
                             "set(SB_LAYER_LIBRARIES \"sb_low;sb_win\")\n"
                             "set(SB_LAYER_FOLDERS_sb_low \"low\")\n"
                             "set(SB_LAYER_CLOSURE_sb_low \"sb_low\")\n"
                             "set(SB_LAYER_FOLDERS_sb_win \"win\")\n"
                             "set(SB_LAYER_CLOSURE_sb_win \"sb_win;sb_low\")\n"
                             "set(SB_LAYER_NO_WIDGETS \"sb_low\")\n"
                             "set(SB_LAYER_WIDGET_HEADERS \"${CMAKE_CURRENT_LIST_DIR}/qt/QtWidgets\")\n";
    struct Case {
        const char* what;
        const char* lines;   // of src/win/form.cpp, from its second line
        const char* header;  // src/win/form.h
        const char* fault;   // null: it passes
    };
    const Case cases[] = {
        {"an update in a window file", "#include <QMessageBox>\nconst char* s = \"update dd_ywyb set xm= :xm\";", "",
         "src/win/form.cpp:3: writes rows (update dd_ywyb set ...) in a file that includes widgets"},
        {"an insert in capitals after a read", "#include <QMessageBox>\nconst char* r = \"select 1\";\nconst char* s =\n  \"INSERT  INTO x_zyb(zymc)\";",
         "", "src/win/form.cpp:5: writes rows (insert into ...) in a file that includes widgets"},
        {"a delete in a file that reaches widgets through its header", "#include \"win/form.h\"\nauto s = \"delete from x_zyb \";",
         "#pragma once\n#include <QMessageBox>\n", "src/win/form.cpp:3: writes rows (delete from ...)"},
        {"a write in the header that brings the widgets", "#include \"win/form.h\"",
         "#pragma once\n#include <QMessageBox>\ninline const char* s = \"replace into t values(1)\";\n",
         "src/win/form.h:4: writes rows (replace into ...)"},
        {"a write in a window library's file without widgets", "#include \"low/calc.h\"\nauto s = \"delete from x_zyb \";", "",
         nullptr},
        {"reads and words in a window file", "#include <QMessageBox>\n// Deletes from the list what the update set.\n"
                                             "auto s = \"select * from x_zyb\";\nauto m = \"删除成功\";",
         "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tree;
        const auto at = [&](const QString& path) { return tree.filePath(path); };
        writeFile(at(QStringLiteral("qt/QtWidgets/QMessageBox")), "#pragma once\n");
        writeFile(at(QStringLiteral("src/low/calc.h")), "#pragma once\n");
        writeFile(at(QStringLiteral("src/win/form.h")), QByteArray("// form.h\n") + c.header);
        writeFile(at(QStringLiteral("src/win/form.cpp")), QByteArray("// a file\n") + c.lines + "\n");
        writeFile(at(QStringLiteral("layers.cmake")), rules);

        const auto [exitCode, said] =
            runLayerCheck(tree, {QStringLiteral("-DSB_FILE=src/win/form.cpp"), QStringLiteral("-DSB_COMPILER=" SB_CXX_COMPILER),
                                 QStringLiteral("-DSB_INCLUDES=src;qt/QtWidgets")});
        if (c.fault) {
            EXPECT_NE(exitCode, 0);
            EXPECT_TRUE(said.contains(QLatin1String(c.fault))) << said.toStdString();
            EXPECT_TRUE(said.contains(QLatin1String("INSERT, UPDATE or DELETE statements in files that include widgets")))
                << said.toStdString();
            EXPECT_FALSE(QFile::exists(at(QStringLiteral("passed"))));
        } else {
            EXPECT_EQ(exitCode, 0) << said.toStdString();
            EXPECT_TRUE(QFile::exists(at(QStringLiteral("passed"))));
        }
    }
}

// In a copy of the sources, a write statement put into a window file
// (the operators' window) stops the check the build runs before its
// library compiles, with the file, the line and the check's message; the
// file as it is passes. The check runs as the build runs it, with the
// library's own include folders and definitions.
TEST(WriteCheck, AWriteInAWindowFileOfTheSourcesStopsTheBuild)
{
    QTemporaryDir tree;
    const auto at = [&](const QString& path) { return tree.filePath(path); };
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(SB_SOURCE_DIR "/src"), at(QStringLiteral("src"))});
    ASSERT_TRUE(copy.waitForFinished(60000));
    ASSERT_EQ(copy.exitCode(), 0);
    QFile::copy(QStringLiteral(SB_BINARY_DIR "/layers.cmake"), at(QStringLiteral("layers.cmake")));
    // The shell's include folders, the copy's sources in place of the real ones.
    QByteArray flags = readFile(QStringLiteral(SB_BINARY_DIR "/layercheck/sb_shell.cmake"));
    flags.replace(SB_SOURCE_DIR "/src", at(QStringLiteral("src")).toUtf8());
    writeFile(at(QStringLiteral("flags.cmake")), flags);

    const QString window = at(QStringLiteral("src/shell/userfm.cpp"));
    const QByteArray original = readFile(window);
    const int lines = int(original.count('\n'));
    for (const bool withWrite : {false, true}) {
        SCOPED_TRACE(withWrite ? "with a write" : "as it is");
        if (withWrite)
            writeFile(window, original + "\nvoid ForgetPasswords() { dbwrites->qup.run(QStringLiteral(\"Update yhb Set mm='' \")); }\n");
        QFile::remove(at(QStringLiteral("passed")));
        const auto [exitCode, said] =
            runLayerCheck(tree, {QStringLiteral("-DSB_FILE=") + window, QStringLiteral("-DSB_COMPILER=" SB_CXX_COMPILER),
                                 QStringLiteral("-DSB_STANDARD=" SB_CXX_STANDARD), QStringLiteral("-DSB_FLAGS=flags.cmake")});
        if (withWrite) {
            EXPECT_NE(exitCode, 0);
            EXPECT_TRUE(said.contains(QStringLiteral("src/shell/userfm.cpp:%1: writes rows (update yhb set ...) in a file that includes widgets")
                                          .arg(lines + 2)))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QLatin1String("INSERT, UPDATE or DELETE statements in files that include widgets")));
        } else {
            EXPECT_EQ(exitCode, 0) << said.toStdString();
        }
        EXPECT_EQ(QFile::exists(at(QStringLiteral("passed"))), !withWrite);
    }
}
