// The layer checks every compile of a library runs (what it includes, what
// its object calls) and the check of each library's archive: on small
// trees of their own, compiled through the launcher as the build compiles
// a library, and in a copy of the project's sources built and configured
// as the build does.
#include "projectfiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both paths are built by string-literal concatenation, so SB_SOURCE_DIR must expand to a quoted
// string when this file compiles. The launcher is run through sh by SmallTree::compile, while the
// script serves two roles: the launcher hands it each compile, and the folder and archive tests
// run it directly with cmake -P and -D settings.
const QString kLauncher = QStringLiteral(SB_SOURCE_DIR "/cmake/layeredcompile.sh");
const QString kScript = QStringLiteral(SB_SOURCE_DIR "/cmake/CheckLayers.cmake");

// What a run said and how it ended.
struct CheckRun {
    // run() puts -1 here when the process did not end normally, so a crash counts as a refusal
    // wherever a test checks for non-zero and fails wherever it expects zero.
    int exitCode = -1;
    // Standard output and standard error merged and read as UTF-8; the tests look for each
    // expected fault in it by substring, so a message may carry more text around the part a case
    // names.
    QString said;
};

// Runs program with its arguments in folder and waits with no time limit, so a child that hangs
// also hangs the test. A process that does not finish is recorded as a test failure, but the
// function still returns whatever QProcess reports.
CheckRun run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // Merged channels keep the compiler's and the check's messages in the order they were written,
    // and let a single readAll at the end collect both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // -1 removes QProcess's default timeout; configuring and building a copy of the project can
    // take far longer than the default allows.
    EXPECT_TRUE(p.waitForFinished(-1));
    // Only a normal exit passes its code through. A killed or crashed child gives -1, so it can
    // never look like a passing check with code 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A small tree of sources: a bottom library below the line, two
// subsystems (sub1 links sub2, which links the bottom), a module that
// implements an interface of the bottom library without linking it, the
// program, and a stand-in for Qt (its core, a widgets module and another
// module the bottom library may not use either). Each library has its
// rules file as the configuration writes them; `low/rows.h` is a header
// only files without widgets may open.
class SmallTree {
public:
    // Every SmallTree owns its own temporary folder, removed with it, so a case cannot see files
    // left by another. The constructor writes only build/ and one rules file per library under
    // layers/; sources and headers are written by each test.
    SmallTree()
    {
        // The canonical path resolves symbolic links in the temporary folder's path. The check
        // judges files by their real path, so SB_LAYER_ROOT and the other roots must be spelt the
        // way the compiler's resolved paths will be.
        root_ = QFileInfo(dir_.path()).canonicalFilePath();
        // build/ must exist before any compile, because the default object build/file.o goes there
        // and the compiler does not create folders.
        QDir(root_).mkpath(QStringLiteral("build"));
        // One row per library: its name, the folders under src/ it owns (a CMake list), and its
        // closure, meaning itself followed by everything it links. For example, sb_sub1's closure
        // sb_sub1;sb_sub2;sb_low lets a sub1 file include public headers of sub2 and low. The
        // plugin's closure is only itself, so of sb_low it may reach only the interface header
        // listed for it. The program owns ".", the files directly under src/ such as main.cpp.
        const struct {
            const char* name;
            const char* folders;
            const char* closure;
        } libraries[] = {
            {"sb_low", "low;low/deep", "sb_low"},
            {"sb_sub2", "sub2", "sb_sub2;sb_low"},
            {"sb_sub1", "sub1", "sb_sub1;sb_sub2;sb_low"},
            {"plugin", "plugin", "plugin"},
            {"program", ".", "program;sb_sub1;sb_sub2;sb_low"},
        };
        // Settings shared by every library's rules file. sb_low is the one library held to no
        // widgets; low/rows.h may be opened only by files without widgets. low/writer.cpp is
        // listed as a writer for one way only, "a file copied, renamed or linked", which is why a
        // rename there passes while an fopen there is still refused. nm is taken from PATH.
        QByteArray common = "set(SB_LAYER_SUBSYSTEMS \"sub1;sub2\")\n"
                            "set(SB_LAYER_LIBRARIES \"sb_low;sb_sub2;sb_sub1;plugin;program\")\n"
                            "set(SB_LAYER_INTERFACES_plugin \"low/iface.h\")\n"
                            "set(SB_LAYER_NO_WIDGETS \"sb_low\")\n"
                            "set(SB_LAYER_DATA_ONLY_HEADERS \"low/rows.h\")\n"
                            "set(SB_LAYER_FILE_WRITERS \"low/writer.cpp|a file copied, renamed or linked\")\n"
                            "set(SB_LAYER_NM \"nm\")\n";
        // The four roots are absolute and derive from the canonical root. Sources live under src/,
        // objects and generated files under build/, and the tree's Qt headers under qt/, so a
        // header found below qt/ counts as a Qt header.
        common += "set(SB_LAYER_ROOT \"" + root_.toUtf8() + "\")\nset(SB_LAYER_SOURCE \"" + root_.toUtf8() +
                  "/src\")\nset(SB_LAYER_BINARY \"" + root_.toUtf8() + "/build\")\nset(SB_LAYER_QT_ROOTS \"" +
                  root_.toUtf8() + "/qt\")\n";
        // Each library's folders and closure go into the shared part, so every rules file knows
        // every library. That is how a fault can name the owner of another folder, as in "the
        // folder sub2 belongs to sb_sub2".
        for (const auto& l : libraries)
            common += QByteArray("set(SB_LAYER_FOLDERS_") + l.name + " \"" + l.folders + "\")\nset(SB_LAYER_CLOSURE_" +
                      l.name + " \"" + l.closure + "\")\n";
        // Each library's file adds its own target and its own autogen folder to the shared part.
        // For example, layers/sb_sub1.cmake names sb_sub1 and root/build/sb_sub1_autogen; that is
        // why a generated file of sb_sub1 may be included from sub1, while the one under
        // sb_sub2_autogen is refused.
        for (const auto& l : libraries)
            writeFile(at(QStringLiteral("layers/%1.cmake").arg(QLatin1String(l.name))),
                      common + "set(SB_LAYER_TARGET " + l.name + ")\nset(SB_LAYER_OWN \"" + root_.toUtf8() + "/build/" +
                          l.name + "_autogen\")\n");
    }
    QString root() const { return root_; }
    // The path is joined with a single slash and not normalised, so "src/../x" is passed through
    // unchanged.
    QString at(const QString& path) const { return root_ + QLatin1Char('/') + path; }

    // Compiles src/<file> into `library` through the launcher; the object
    // lands in build/ (or where `object` says, from the tree).
    CheckRun compile(const char* library, const QString& file, const QStringList& includes, const QString& object = {})
    {
        // Ahead of "--" the launcher gets the cmake program, this library's rules file and the
        // check script. After it comes the compile command, starting with SB_CXX_COMPILER and
        // SB_CXX_STANDARD.
        QStringList arguments{kLauncher, QStringLiteral("cmake"), at(QStringLiteral("layers/%1.cmake").arg(QLatin1String(library))),
                              kScript, QStringLiteral("--"), QStringLiteral(SB_CXX_COMPILER), QStringLiteral(SB_CXX_STANDARD)};
        // Include folders are given relative to the tree, because run() starts the command in
        // root_; each one is written as a single -I argument with no space.
        for (const QString& i : includes)
            arguments << QStringLiteral("-I") + i;
        arguments << QStringLiteral("-o") << (object.isEmpty() ? this->object() : at(object)) << QStringLiteral("-c")
                  << QStringLiteral("src/") + file;
        // The launcher is run as an argument to sh, so it need not be executable, and it runs with
        // the tree's root as its working folder.
        return run(QStringLiteral("sh"), arguments, root_);
    }
    // The object every compile writes unless told otherwise. The tests check that it exists after
    // a pass and is absent after a refusal, so a refused compile must leave no object behind.
    QString object() const { return at(QStringLiteral("build/file.o")); }

private:
    // Declared before root_, so the temporary folder exists before the constructor reads its path
    // into root_.
    QTemporaryDir dir_;
    QString root_;
};

// The project's sources copied with their build description, configured
// in a build folder of their own (build/ in the copy, as in the project),
// compiling without optimisation.
class SourcesCopy {
public:
    // Builds a full copy once per test, copying each listed top-level part and then configuring
    // it. A failed copy or configure is recorded by EXPECT and does not stop the constructor, so
    // later builds show the same failure again.
    SourcesCopy()
    {
        root_ = QFileInfo(dir_.path()).canonicalFilePath();
        // Only these parts of the source folder are copied. Each cp -r is given root_ as its
        // destination, so each part lands at root_/<part> with the same layout as in the project.
        for (const char* part : {"CMakeLists.txt", "cmake", "src", "tests", "bench", "tools", "db", "scripts"}) {
            const CheckRun copied = run(QStringLiteral("cp"),
                                        {QStringLiteral("-r"), QStringLiteral(SB_SOURCE_DIR "/") + QLatin1String(part), root_},
                                        root_);
            EXPECT_EQ(copied.exitCode, 0) << copied.said.toStdString();
        }
        // The copy is configured with Unix Makefiles into its own build/. The Release build type
        // is kept, but its C and C++ flags are replaced by -O0.
        const CheckRun configured =
            run(QStringLiteral("cmake"),
                {QStringLiteral("-S"), root_, QStringLiteral("-B"), at(QStringLiteral("build")), QStringLiteral("-G"),
                 QStringLiteral("Unix Makefiles"), QStringLiteral("-DCMAKE_BUILD_TYPE=Release"),
                 QStringLiteral("-DCMAKE_CXX_FLAGS_RELEASE=-O0"), QStringLiteral("-DCMAKE_C_FLAGS_RELEASE=-O0")},
                root_);
        EXPECT_EQ(configured.exitCode, 0) << configured.said.toStdString();
    }
    QString at(const QString& path) const { return root_ + QLatin1Char('/') + path; }
    // Builds `target` (an object file of the sources is a target of its
    // own), configuring again first when CMakeLists.txt changed.
    CheckRun build(const QString& target)
    {
        // The shared prefix of both commands; the target name is appended to it for each step.
        const QStringList build{QStringLiteral("--build"), at(QStringLiteral("build")), QStringLiteral("--target")};
        const CheckRun configured = run(QStringLiteral("cmake"), build + QStringList{QStringLiteral("cmake_check_build_system")}, root_);
        if (configured.exitCode != 0)
            return configured;
        // The Makefile generator gives each object file a target of its own, such as
        // src/core/rounding.cpp.o, and the same call also builds whole targets such as
        // linkcheck_sb_core.
        return run(QStringLiteral("cmake"), build + QStringList{target}, root_);
    }

private:
    QTemporaryDir dir_;
    QString root_;
};

} // namespace

// Each file the compiler opens is judged by the file that opened it, by
// its real path, however the include was written.
TEST(LayerCheck, RefusesIncludesUpALayerIntoAnotherSubsystemsPrivateHeadersAndIntoWidgets)
{
    // The headers of the tree; the public header of sub2 includes one of its
    // private ones, and one bottom header includes a subsystem's.
    const struct {
        const char* path;
        const char* text;
    } headers[] = {
        {"src/low/calc.h", "#pragma once\n#include <QString>\n"},
        {"src/low/iface.h", "#pragma once\n"},
        {"src/low/rows.h", "#pragma once\n"},
        {"src/low/deep/calc.h", "#pragma once\n"},
        {"src/low/reaching.h", "#pragma once\n#include \"sub1/sub1.h\"\n"},
        {"src/sub2/sub2.h", "#pragma once\n#include \"sub2/form.h\"\n"},
        {"src/sub2/form.h", "#pragma once\n#include <QString>\n"},
        {"src/sub2/rows.h", "#pragma once\n#include \"low/rows.h\"\n"},
        {"src/sub1/sub1.h", "#pragma once\n"},
        {"src/sub1/form.h", "#pragma once\n"},
        {"tools/up.h", "#pragma once\n#include \"sub1/sub1.h\"\n"},
        {"build/sb_sub1_autogen/include/moc_form.cpp", "#pragma once\n#include \"sub1/form.h\"\n"},
        {"build/sb_sub2_autogen/include/moc_form.cpp", "#pragma once\n"},
        {"qt/QtCore/QString", "#include \"qstring.h\"\n"},
        {"qt/QtCore/qstring.h", "#pragma once\n"},
        {"qt/QtWidgets/QMessageBox", "#include \"qmessagebox.h\"\n"},
        {"qt/QtWidgets/qmessagebox.h", "#pragma once\n#include <QtCore/QString>\n"},
        {"qt/QtOpenGLWidgets/QOpenGLWidget", "#pragma once\n#include <QtWidgets/QMessageBox>\n"},
    };
    // One compile of one source: the library it goes into, the file, what it holds, and the
    // complaint expected from the check.
    struct Case {
        const char* what;
        const char* library;  // compiled into
        const char* file;     // under src/
        const char* lines;    // what it holds; @ROOT@ stands for the tree's folder
        const char* fault;    // the check's complaint; null: it passes
    };
    // Each expected fault is a substring of the output. It names the file that opened the header,
    // judged by that file's own library. So in "a header below that includes one above, reached
    // from above" the compile is for sb_sub2, yet the fault names src/low/reaching.h and sb_low.
    // The case "a header outside src/" compiles into sb_sub1, which links sub1; it is refused for
    // opening tools/up.h, a folder no library owns. In "a widgets header below the line that its
    // paths do not reach", qt/QtWidgets is not on the include path, yet the check still names
    // QMessageBox of QtWidgets.
    const Case cases[] = {
        {"an upward include", "sb_low", "low/deep/calc.cpp", "#include \"sub2/sub2.h\"",
         "src/low/deep/calc.cpp: includes sub2/sub2.h, but sb_low does not link sb_sub2"},
        {"a subsystem below including one above", "sb_sub2", "sub2/form.cpp", "#include \"sub1/sub1.h\"",
         "src/sub2/form.cpp: includes sub1/sub1.h, but sb_sub2 does not link sb_sub1"},
        {"a private header of another subsystem", "sb_sub1", "sub1/form.cpp", "#include \"sub2/form.h\"",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"the program reaching a private header", "program", "main.cpp", "#include \"sub1/form.h\"",
         "src/main.cpp: sub1/form.h is private to sub1: include sub1/sub1.h"},
        {"a module including more than the interface", "plugin", "plugin/camera.cpp", "#include \"low/calc.h\"",
         "src/plugin/camera.cpp: includes low/calc.h, but plugin does not link sb_low"},
        {"a file in a folder no library owns", "sb_low", "stray/thing.cpp", "#include \"low/calc.h\"",
         "src/stray/thing.cpp: the folder stray belongs to no library"},
        {"a file in another library's folder", "sb_sub1", "sub2/thing.cpp", "",
         "src/sub2/thing.cpp: compiled into sb_sub1, but the folder sub2 belongs to sb_sub2"},
        {"a header below that includes one above, reached from above", "sb_sub2", "sub2/form.cpp",
         "#include \"low/reaching.h\"", "src/low/reaching.h: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"a header outside src/ that includes one above", "sb_low", "low/calc.cpp", "#include \"../../tools/up.h\"",
         "tools/up.h: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"a header outside src/", "sb_sub1", "sub1/form.cpp", "#include \"../../tools/up.h\"",
         "src/sub1/form.cpp: includes tools/up.h, but the folder tools belongs to no library"},
        {"another subsystem's public header, which includes its own private one", "sb_sub1", "sub1/form.cpp",
         "#include \"sub2/sub2.h\"", nullptr},
        {"an own private header", "sb_sub2", "sub2/form.cpp", "#include \"sub2/form.h\"", nullptr},
        {"a header below the layer", "sb_sub1", "sub1/form.cpp", "#include \"low/deep/calc.h\"", nullptr},
        {"the interface a module implements", "plugin", "plugin/camera.cpp", "#include \"low/iface.h\"", nullptr},
        {"the program and a public header", "program", "main.cpp", "#include \"sub2/sub2.h\"", nullptr},
        {"a private header in angle brackets", "sb_sub1", "sub1/form.cpp", "#include <sub2/form.h>",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"a private header reached through ..", "sb_sub1", "sub1/form.cpp", "#include \"../sub2/form.h\"",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"an upward include reached through ../..", "sb_low", "low/deep/calc.cpp", "#include \"../../sub2/sub2.h\"",
         "src/low/deep/calc.cpp: includes sub2/sub2.h, but sb_low does not link sb_sub2"},
        {"an upward include through the root's parent", "sb_low", "low/deep/calc.cpp",
         "#include \"../../../src/sub1/sub1.h\"", "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include by its absolute path", "sb_low", "low/deep/calc.cpp", "#include \"@ROOT@/src/sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include behind a comment", "sb_low", "low/deep/calc.cpp", "#include /*x*/ \"sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward #import", "sb_low", "low/deep/calc.cpp", "#import \"sub1/sub1.h\"",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"an upward include through a macro", "sb_low", "low/deep/calc.cpp", "#define HEADER \"sub1/sub1.h\"\n#include HEADER",
         "src/low/deep/calc.cpp: includes sub1/sub1.h, but sb_low does not link sb_sub1"},
        {"a private header through a macro", "sb_sub1", "sub1/form.cpp", "#define HEADER <sub2/form.h>\n#include HEADER",
         "src/sub1/form.cpp: sub2/form.h is private to sub2: include sub2/sub2.h"},
        {"a widgets header below the line", "sb_low", "low/calc.cpp", "#include <QtWidgets/QMessageBox>",
         "src/low/calc.cpp: includes QtWidgets/QMessageBox, but sb_low holds no widgets"},
        {"a widgets header below the line that its paths do not reach", "sb_low", "low/calc.cpp", "#include <QMessageBox>",
         "src/low/calc.cpp: includes QMessageBox of QtWidgets, but sb_low holds no widgets"},
        {"another Qt module below the line", "sb_low", "low/calc.cpp", "#include <QtOpenGLWidgets/QOpenGLWidget>",
         "src/low/calc.cpp: includes QtOpenGLWidgets/QOpenGLWidget, but sb_low holds no widgets"},
        {"a widgets header above the line", "sb_sub1", "sub1/form.cpp", "#include <QtWidgets/QMessageBox>", nullptr},
        {"a core header below the line", "sb_low", "low/calc.cpp", "#include <QtCore/QString>\n#include <QString>", nullptr},
        {"a header beside it", "sb_sub2", "sub2/form.cpp", "#include \"form.h\"", nullptr},
        {"a header below through ..", "sb_low", "low/deep/calc.cpp", "#include \"../calc.h\"", nullptr},
        {"a header of the folder above written from the root", "sb_low", "low/deep/calc.cpp", "#include <low/calc.h>", nullptr},
        {"its own generated file", "sb_sub1", "sub1/form.cpp", "#include \"moc_form.cpp\"", nullptr},
        {"another library's generated file", "sb_sub1", "sub1/form.cpp",
         "#include \"../../build/sb_sub2_autogen/include/moc_form.cpp\"",
         "src/sub1/form.cpp: includes build/sb_sub2_autogen/include/moc_form.cpp, a file of the build folder that is not "
         "sb_sub1's own"},
        {"a data-only header in a file with widgets", "sb_sub1", "sub1/form.cpp",
         "#include <QtWidgets/QMessageBox>\n#include \"low/rows.h\"",
         "src/sub1/form.cpp: includes widgets, so it may not open low/rows.h (opened by src/sub1/form.cpp)"},
        {"a data-only header through a header, in a file with widgets", "sb_sub2", "sub2/form.cpp",
         "#include \"sub2/rows.h\"\n#include <QtWidgets/QMessageBox>",
         "src/sub2/form.cpp: includes widgets, so it may not open low/rows.h (opened by src/sub2/rows.h)"},
        {"a data-only header in a file without widgets", "sb_sub2", "sub2/form.cpp", "#include \"sub2/rows.h\"", nullptr},
    };
    // Each case builds a fresh tree. SCOPED_TRACE adds the case's description to every failure
    // inside the loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTree tree;
        // Each names itself: the compiler takes two files of one text and
        // time under #pragma once for one file.
        for (const auto& h : headers)
            writeFile(tree.at(QLatin1String(h.path)), "// " + QByteArray(h.path) + "\n" + h.text);
        // @ROOT@ becomes the canonical root, so the absolute-path case includes the same real file
        // the check will see.
        const QByteArray lines = QByteArray(c.lines).replace("@ROOT@", tree.root().toUtf8());
        // Every source first includes <QString>, which through qt/QtCore resolves to
        // qt/QtCore/QString and then qstring.h. So every case opens a Qt Core header, and the
        // passing sb_low cases also show that Qt Core is allowed below the line.
        writeFile(tree.at(QStringLiteral("src/") + QLatin1String(c.file)), "// a file\n#include <QString>\n" + lines + "\nint f();\n");

        // qt/QtCore lets <QString> resolve, and qt lets <QtWidgets/...> and <QtOpenGLWidgets/...>
        // resolve. Only sb_sub1's autogen include folder is on the path, so "moc_form.cpp" finds
        // sb_sub1's file, while sb_sub2's can be reached only by a relative path.
        const auto [exitCode, said] = tree.compile(
            c.library, QLatin1String(c.file),
            {QStringLiteral("src"), QStringLiteral("qt/QtCore"), QStringLiteral("qt"), QStringLiteral("build/sb_sub1_autogen/include")});
        // A refusal must do three things: exit non-zero, print the expected fault, and leave no
        // object. The fresh tree makes sure no object from an earlier case is left over.
        if (c.fault) {
            EXPECT_NE(exitCode, 0);
            EXPECT_TRUE(said.contains(QLatin1String(c.fault))) << said.toStdString();
            EXPECT_FALSE(QFile::exists(tree.object()));
        } else {
            EXPECT_EQ(exitCode, 0) << said.toStdString();
            EXPECT_TRUE(QFile::exists(tree.object()));
        }
    }
}

// Every file of the sources, whatever it is, lies in a folder of a library:
// the check over the whole tree names a file that does not, and passes the
// others.
TEST(LayerCheck, RefusesAFolderNoLibraryOwns)
{
    // The smallest rules the whole-tree check needs: a single library, sb_low, owning the folder
    // low.
    const QByteArray rules = "set(SB_LAYER_LIBRARIES \"sb_low\")\nset(SB_LAYER_FOLDERS_sb_low \"low\")\n";
    // One stray file per run, each with a different source or header extension. The empty name is
    // the control run, in which only files of owned folders exist.
    for (const char* stray : {"thing.h", "thing.cc", "thing.hpp", "thing.inl", "thing.c", ""}) {
        // *stray is false only for the empty name.
        SCOPED_TRACE(*stray ? stray : "only owned folders");
        QTemporaryDir tree;
        // Two files in the owned folder with different extensions; both must pass in every run.
        writeFile(tree.filePath(QStringLiteral("src/low/calc.cpp")), "int f();\n");
        writeFile(tree.filePath(QStringLiteral("src/low/calc.cc")), "int g();\n");
        if (*stray)
            writeFile(tree.filePath(QStringLiteral("src/stray/") + QLatin1String(stray)), "int h();\n");
        writeFile(tree.filePath(QStringLiteral("layers.cmake")), rules);
        // SB_SOURCE and SB_LAYERS are given relative to the temporary folder, since the script
        // runs there with -P. The stamp file "passed" is written only when the check passes.
        const auto [exitCode, said] = run(QStringLiteral("cmake"),
                                          {QStringLiteral("-DSB_SOURCE=src"), QStringLiteral("-DSB_LAYERS=layers.cmake"),
                                           QStringLiteral("-DSB_STAMP=passed"), QStringLiteral("-P"), kScript},
                                          tree.path());
        // The check must fail exactly when a stray file exists; comparing two bools covers both
        // directions at once.
        EXPECT_EQ(exitCode != 0, *stray != 0) << said.toStdString();
        // The fault must name the stray file, e.g. "src/stray/thing.inl: the folder stray belongs
        // to no library". In the control run this checks that no such line appears; the text
        // searched for then is "src/stray/: ...".
        EXPECT_EQ(said.contains(QStringLiteral("src/stray/%1: the folder stray belongs to no library").arg(QLatin1String(stray))),
                  *stray != 0)
            << said.toStdString();
        // The stamp is the check's pass mark: it must exist in the control run and must be missing
        // when a stray file was found.
        EXPECT_EQ(QFile::exists(tree.filePath(QStringLiteral("passed"))), *stray == 0);
    }
}

// What an object calls, by the compiler's own names, whatever the source
// declared: a file that includes widgets calls nothing that takes a
// WriteKey, nothing of Statement and opens no unit of work; a library with
// widgets calls nothing of SQLite, nor the handle, loads no code by name
// and opens no SQLite header; no file writes a file round the program's
// writer or copies the database but those listed, each the way it is listed
// for; a file that includes widgets removes no file; and no object refers
// weakly to anything. A file without widgets may write rows and remove
// files, and a library below the line may reach SQLite.
TEST(CallCheck, RefusesWritesFromFilesWithWidgetsAndSQLiteFromLibrariesWithWidgets)
{
    // Here the fault is read from the compiled object's symbols rather than from what the source
    // includes.
    struct Case {
        const char* what;
        const char* library;
        const char* file;   // under src/
        const char* lines;
        const char* fault;  // null: it passes
    };
    // The faults spell types as the demangler does, e.g. "char const*". A class declared inside
    // the file, such as its own WriteKey or Statement, is judged by the name the compiler gives
    // it. Two rules apply at different levels: writes and units of work are refused per file that
    // includes widgets, while SQLite, the handle and loading by name are refused for the whole
    // library. That is why "a write in a window library's file without widgets" passes in sb_sub1,
    // whereas the hand-declared sqlite3_exec there fails with no widget include at all. The two
    // weak dlsym cases share code and expect different messages, so both must appear.
    const Case cases[] = {
        {"a write key of its own in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nclass WriteKey {};\nstruct Query { int run(WriteKey, const char*); };\n"
         "int forget(Query& q) { return q.run(WriteKey(), \"update yhb set kl=1\"); }",
         "src/sub1/form.cpp: calls Query::run(WriteKey, char const*), a write, but it includes widgets"},
        {"a statement declared in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct Statement { Statement(); int exec(); };\nint forget() { return Statement().exec(); }",
         "src/sub1/form.cpp: calls Statement::exec(), a write, but it includes widgets"},
        {"a write in a window library's file without widgets", "sb_sub1", "sub1/form.cpp",
         "class WriteKey {};\nstruct Query { int run(WriteKey, const char*); };\n"
         "int forget(Query& q) { return q.run(WriteKey(), \"update yhb set kl=1\"); }",
         nullptr},
        {"SQLite declared by hand in a window library", "sb_sub1", "sub1/form.cpp",
         "extern \"C\" int sqlite3_exec(void*, const char*, void*, void*, char**);\n"
         "int forget(void* h) { return sqlite3_exec(h, \"update yhb set kl=1\", 0, 0, 0); }",
         "src/sub1/form.cpp: calls sqlite3_exec, but sb_sub1 holds widgets"},
        {"the handle in a window library", "sb_sub1", "sub1/form.cpp",
         "struct sqlite3;\nstruct Connection { sqlite3* handle() const; };\nvoid* raw(Connection& c) { return c.handle(); }",
         "src/sub1/form.cpp: calls Connection::handle() const, but sb_sub1 holds widgets"},
        {"the statement cache in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct StatementCache { enum class Purpose { Any }; int acquire(const char*, Purpose); };\n"
         "int forget(StatementCache& c) { return c.acquire(\"pragma rekey='other'\", StatementCache::Purpose::Any); }",
         "src/sub1/form.cpp: calls StatementCache::acquire(char const*, StatementCache::Purpose), a write, but it includes widgets"},
        {"an SQL function added from a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nvoid addNumberFunction(const char*, int, void*);\nvoid forget() { addNumberFunction(\"lineamount\", 2, nullptr); }",
         "src/sub1/form.cpp: calls addNumberFunction(char const*, int, void*), a write, but it includes widgets"},
        {"SQLite's header in a window library", "sb_sub1", "sub1/form.cpp", "#include <sqlcipher/sqlite3.h>",
         "src/sub1/form.cpp: includes /usr/include/sqlcipher/sqlite3.h, but sb_sub1 holds widgets"},
        {"SQLite below the line", "sb_low", "low/calc.cpp",
         "#include <sqlcipher/sqlite3.h>\nint f(sqlite3* h) { return sqlite3_exec(h, \"select 1\", 0, 0, 0); }", nullptr},
        {"a unit of work in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct Connection;\nstruct Transaction { explicit Transaction(Connection&); ~Transaction(); };\n"
         "void hold(Connection& c) { new Transaction(c); }",
         "src/sub1/form.cpp: calls Transaction::Transaction(Connection&), a unit of work, but it includes widgets"},
        {"the depth of the unit in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct Connection { int transactionDepth() const; };\n"
         "int depth(Connection& c) { return c.transactionDepth(); }",
         "src/sub1/form.cpp: calls Connection::transactionDepth() const, a unit of work, but it includes widgets"},
        {"a unit of work in a window library's file without widgets", "sb_sub1", "sub1/form.cpp",
         "struct Connection;\nstruct Transaction { explicit Transaction(Connection&); ~Transaction(); };\n"
         "void hold(Connection& c) { Transaction t(c); }",
         nullptr},
        {"SQLite found by dlsym in a window library", "sb_sub1", "sub1/form.cpp",
         "extern \"C\" void* dlsym(void*, const char*);\nvoid* find() { return dlsym(nullptr, \"sqlite3_exec\"); }",
         "src/sub1/form.cpp: calls dlsym, but sb_sub1 holds widgets: it loads no code by name"},
        {"SQLCipher loaded by QLibrary in a window library", "sb_sub1", "sub1/form.cpp",
         "struct QLibrary { static void* resolve(const char*, const char*); };\n"
         "void* find() { return QLibrary::resolve(\"sqlcipher\", \"sqlite3_exec\"); }",
         "src/sub1/form.cpp: calls QLibrary::resolve(char const*, char const*), but sb_sub1 holds widgets: it loads no code by name"},
        {"a module loaded below the line", "sb_low", "low/calc.cpp",
         "extern \"C\" void* dlopen(const char*, int);\nvoid* load() { return dlopen(\"module.so\", 2); }", nullptr},
        {"a file renamed below the line", "sb_low", "low/calc.cpp",
         "struct QString {};\nstruct QFile { static bool rename(const QString&, const QString&); };\n"
         "bool move(const QString& a, const QString& b) { return QFile::rename(a, b); }",
         "src/low/calc.cpp: calls QFile::rename(QString const&, QString const&), a file copied, renamed or linked: every file is "
         "written through platform/filewrite.h"},
        {"a file renamed by the writer listed for it", "sb_low", "low/writer.cpp",
         "struct QString {};\nstruct QFile { static bool rename(const QString&, const QString&); };\n"
         "bool move(const QString& a, const QString& b) { return QFile::rename(a, b); }",
         nullptr},
        {"a file opened by that writer as a stream", "sb_low", "low/writer.cpp",
         "struct FILE;\nextern \"C\" FILE* fopen(const char*, const char*);\nFILE* open(const char* p) { return fopen(p, \"w\"); }",
         "src/low/writer.cpp: calls fopen, a C or C++ file stream"},
        // A weak reference is read like any other, and refused besides: it
        // links to nothing in a link probe and to the function in the program.
        {"dlsym declared weak in a window library", "sb_sub1", "sub1/form.cpp",
         "extern \"C\" void* dlsym(void*, const char*) __attribute__((weak));\n"
         "void* find() { return dlsym(nullptr, \"sqlite3_exec\"); }",
         "src/sub1/form.cpp: calls dlsym, but sb_sub1 holds widgets: it loads no code by name"},
        {"dlsym declared weak, the weak reference named", "sb_sub1", "sub1/form.cpp",
         "extern \"C\" void* dlsym(void*, const char*) __attribute__((weak));\n"
         "void* find() { return dlsym(nullptr, \"sqlite3_exec\"); }",
         "src/sub1/form.cpp: refers weakly to dlsym, a call the link check does not hold"},
        {"the connection's exec made weak by the assembler in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct Connection { void exec(const char*); };\nasm(\".weak _ZN10Connection4execEPKc\");\n"
         "void forget(Connection& c) { c.exec(\"update yhb set kl=1\"); }",
         "src/sub1/form.cpp: calls Connection::exec(char const*), a write, but it includes widgets"},
        {"a unit of work declared weak in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct Connection;\n"
         "struct Transaction { explicit Transaction(Connection&) __attribute__((weak)); };\n"
         "void hold(Connection& c) { new Transaction(c); }",
         "src/sub1/form.cpp: calls Transaction::Transaction(Connection&), a unit of work, but it includes widgets"},
        {"write and system declared weak in a window library", "sb_sub1", "sub1/form.cpp",
         "extern \"C\" long write(int, const void*, unsigned long) __attribute__((weak));\n"
         "extern \"C\" int system(const char*) __attribute__((weak));\n"
         "long spoil(int fd) { return write(fd, \"x\", 1) + system(\"cp /dev/null dat/djdb.mdb\"); }",
         "src/sub1/form.cpp: calls write, a system call that writes or creates"},
        {"a function of a library above declared weak below the line", "sb_low", "low/calc.cpp",
         "void SpreadReturned(const char*) __attribute__((weak));\n"
         "void spread() { if (SpreadReturned) SpreadReturned(\"RK1\"); }",
         "src/low/calc.cpp: refers weakly to SpreadReturned(char const*), a call the link check does not hold"},
        {"a widget function made weak by the assembler below the line", "sb_low", "low/calc.cpp",
         "struct QWidget { void show(); };\nasm(\".weak _ZN7QWidget4showEv\");\nvoid appear(QWidget* w) { w->show(); }",
         "src/low/calc.cpp: refers weakly to QWidget::show(), a call the link check does not hold"},
        {"another program run through a versioned name", "sb_sub1", "sub1/form.cpp",
         "extern \"C\" int run_it(const char*);\nasm(\".symver run_it, system@GLIBC_2.2.5\");\n"
         "int spoil() { return run_it(\"cp /dev/null dat/djdb.mdb\"); }",
         "src/sub1/form.cpp: calls system, another program run"},
        {"a database copied by the connection's copy", "sb_sub1", "sub1/form.cpp",
         "struct QString {};\nstruct Connection { void copyTo(const QString&, const QString&) const; };\n"
         "void copy(const Connection& c, const QString& to) { c.copyTo(to, to); }",
         "src/sub1/form.cpp: calls Connection::copyTo(QString const&, QString const&) const, a database file opened or copied"},
        {"a file removed in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nextern \"C\" int unlink(const char*);\nint drop(const char* p) { return unlink(p); }",
         "src/sub1/form.cpp: calls unlink, a file removed, but it includes widgets"},
        {"a folder removed with all it holds in a window file", "sb_sub1", "sub1/form.cpp",
         "#include <QMessageBox>\nstruct QDir { bool removeRecursively(); };\nbool drop(QDir& d) { return d.removeRecursively(); }",
         "src/sub1/form.cpp: calls QDir::removeRecursively(), a file removed, but it includes widgets"},
        {"a file removed by a data file", "sb_sub1", "sub1/rows.cpp",
         "extern \"C\" int unlink(const char*);\nint drop(const char* p) { return unlink(p); }", nullptr},
    };
    // Each case builds a fresh tree, so neither its object nor its .checked file is left over from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTree tree;
        // An empty QMessageBox header under qt/QtWidgets. With that folder on the include path,
        // <QMessageBox> resolves below the Qt root in the QtWidgets folder, which makes the source
        // a file that includes widgets.
        writeFile(tree.at(QStringLiteral("qt/QtWidgets/QMessageBox")), "#pragma once\n");
        // No <QString> prefix here, unlike the include test: each case holds only the lines it
        // needs. The SQLite cases depend on the system header at /usr/include/sqlcipher/sqlite3.h,
        // the path the expected fault names.
        writeFile(tree.at(QStringLiteral("src/") + QLatin1String(c.file)), QByteArray("// a file\n") + c.lines + "\n");

        // Only src and qt/QtWidgets are searched; the tree's Qt Core headers are not on the path
        // for these cases.
        const auto [exitCode, said] =
            tree.compile(c.library, QLatin1String(c.file), {QStringLiteral("src"), QStringLiteral("qt/QtWidgets")});
        // On a refusal neither the object nor its .checked file may exist.
        if (c.fault) {
            EXPECT_NE(exitCode, 0);
            EXPECT_TRUE(said.contains(QLatin1String(c.fault))) << said.toStdString();
            EXPECT_FALSE(QFile::exists(tree.object()));
            EXPECT_FALSE(QFile::exists(tree.object() + QStringLiteral(".checked")));
        } else {
            EXPECT_EQ(exitCode, 0) << said.toStdString();
            EXPECT_TRUE(QFile::exists(tree.object()));
            EXPECT_TRUE(QFile::exists(tree.object() + QStringLiteral(".checked")));
        }
    }
}

// Each member of a library's archive is an object its own compiles checked:
// one compiled without the check, also under the name of a checked one, or
// checked for another library, is named and the archive refused.
TEST(LayerCheck, RefusesAnArchiveMemberItsLibraryDidNotCheck)
{
    // One tree serves every case, because the objects are compiled once and only the archive
    // changes from case to case.
    SmallTree tree;
    writeFile(tree.at(QStringLiteral("src/low/calc.cpp")), "int Calc() { return 1; }\n");
    writeFile(tree.at(QStringLiteral("src/low/deep/calc.cpp")), "int DeepCalc() { return 2; }\n");
    writeFile(tree.at(QStringLiteral("src/sub2/form.cpp")), "int Form() { return 3; }\n");
    // A file outside src/ that includes widgets. It is compiled straight by the compiler, never
    // through the launcher.
    writeFile(tree.at(QStringLiteral("tools/calc.cpp")), "#include <QtWidgets/QMessageBox>\nint Sneaked() { return 4; }\n");
    writeFile(tree.at(QStringLiteral("qt/QtWidgets/QMessageBox")), "#pragma once\n");
    // sb_low's object folder, laid out the way CMake places a target's objects. The archive check
    // is given this folder as the objects sb_low compiled.
    const QString own = QStringLiteral("build/CMakeFiles/sb_low.dir/");
    // Two sb_low objects that share the base name calc.cpp.o from different folders, plus one
    // object checked for sb_sub2. Every case archives objects from this set.
    for (const auto& [library, file, object] : {std::tuple{"sb_low", "low/calc.cpp", own + "low/calc.cpp.o"},
                                                std::tuple{"sb_low", "low/deep/calc.cpp", own + "low/deep/calc.cpp.o"},
                                                std::tuple{"sb_sub2", "sub2/form.cpp", QStringLiteral("build/CMakeFiles/sb_sub2.dir/form.cpp.o")}}) {
        // The compiler does not create the object's folder, so it is made first.
        QDir().mkpath(QFileInfo(tree.at(object)).path());
        const CheckRun compiled = tree.compile(library, QLatin1String(file), {QStringLiteral("src")}, object);
        // ASSERT ends the test if any checked compile fails, since every case below depends on
        // these objects.
        ASSERT_EQ(compiled.exitCode, 0) << compiled.said.toStdString();
    }
    // An object library's object, compiled without the launcher.
    QDir().mkpath(tree.at(QStringLiteral("build/CMakeFiles/coreobj.dir")));
    // No launcher is involved, so this object gets no check and no .checked file. -Iqt lets
    // <QtWidgets/QMessageBox> resolve, and its folder name matches sb_low's calc.cpp.o on purpose.
    const CheckRun unchecked =
        run(QStringLiteral(SB_CXX_COMPILER), {QStringLiteral("-Iqt"), QStringLiteral("-c"), QStringLiteral("tools/calc.cpp"), QStringLiteral("-o"),
                                              QStringLiteral("build/CMakeFiles/coreobj.dir/calc.cpp.o")},
            tree.root());
    ASSERT_EQ(unchecked.exitCode, 0) << unchecked.said.toStdString();

    // One archive of sb_low and what its check must say about it.
    struct Case {
        const char* what;
        QStringList members;  // from build/CMakeFiles/
        const char* fault;    // null: it passes
    };
    // The first case passes with two members of the same name, both sb_low's own. The third puts
    // the unchecked calc.cpp.o first and a checked object of the same name after it, so the check
    // must judge each member and not accept a name because some checked object has it. The fourth
    // object passed its check, but for sb_sub2.
    const Case cases[] = {
        {"its own objects, two of one name", {"sb_low.dir/low/calc.cpp.o", "sb_low.dir/low/deep/calc.cpp.o"}, nullptr},
        {"an object library's object", {"sb_low.dir/low/calc.cpp.o", "coreobj.dir/calc.cpp.o"},
         "sb_low: libsb_low.a holds calc.cpp.o, an object that did not compile through the include check of sb_low"},
        {"an unchecked object under a checked one's name, first", {"coreobj.dir/calc.cpp.o", "sb_low.dir/low/deep/calc.cpp.o"},
         "sb_low: libsb_low.a holds calc.cpp.o, an object that did not compile through the include check of sb_low"},
        {"an object another library checked", {"sb_low.dir/low/calc.cpp.o", "sb_sub2.dir/form.cpp.o"},
         "sb_low: libsb_low.a holds form.cpp.o, an object that did not compile through the include check of sb_low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = tree.at(QStringLiteral("build/libsb_low.a"));
        // The stamp is never removed between cases. The first, passing case writes it, and the
        // refused cases after it expect it gone, so a refusal must remove any stamp left behind.
        const QString stamp = tree.at(QStringLiteral("build/sb_low.objects.ok"));
        // ar with qc appends to an existing archive, so without this removal the members of
        // earlier cases would stay in it.
        QFile::remove(archive);
        // q appends members without replacing any of the same name, so two members named
        // calc.cpp.o both end up in the archive; c creates it without a warning.
        QStringList arguments{QStringLiteral("qc"), archive};
        for (const QString& m : c.members)
            arguments << tree.at(QStringLiteral("build/CMakeFiles/") + m);
        const CheckRun archived = run(QStringLiteral("ar"), arguments, tree.root());
        ASSERT_EQ(archived.exitCode, 0) << archived.said.toStdString();

        // The archive check on its own: the archive, the ar to list it with, the folder of
        // sb_low's own objects, the library's name, and the stamp to write on a pass.
        const auto [exitCode, said] =
            run(QStringLiteral("cmake"),
                {QStringLiteral("-DSB_ARCHIVE=") + archive, QStringLiteral("-DSB_AR=ar"),
                 QStringLiteral("-DSB_OBJECTS=") + tree.at(own), QStringLiteral("-DSB_LIBRARY=sb_low"),
                 QStringLiteral("-DSB_STAMP=") + stamp, QStringLiteral("-P"), kScript},
                tree.root());
        if (c.fault) {
            EXPECT_NE(exitCode, 0);
            EXPECT_TRUE(said.contains(QLatin1String(c.fault))) << said.toStdString();
            EXPECT_FALSE(QFile::exists(stamp));
        } else {
            EXPECT_EQ(exitCode, 0) << said.toStdString();
            EXPECT_TRUE(QFile::exists(stamp));
        }
    }
}

// In a copy of the project's sources, each way around the layers stops the
// build of the library it is put into, naming the fault: headers outside
// src/ and in the build folder, every Qt module but Qt Core below the line,
// a symbolic link, a source of any kind or folder, and the whole compile
// command; a library that compiles without the check, objects it did not
// compile, a link it does not name, also one added at the very end; in a
// window file, a write, SQLite, a database copied or a file removed however
// it is reached, weak references included, and a statement, table or kind
// of its own handed to a data function; below the line, a weak reference
// to a library above or to widgets. The files as they are build.
TEST(LayerCheck, EachWayAroundTheLayersStopsTheBuildOfACopyOfTheSources)
{
    // One configured copy serves all the forms that follow, sharing one build folder; each form
    // changes the copy and then puts it back.
    SourcesCopy copy;
    const QString rounding = QStringLiteral("src/core/rounding.cpp");
    const QString window = QStringLiteral("src/shell/userfm.cpp");
    // Object targets are named by the source path plus ".o", as the Makefile generator names them.
    const QString object = QStringLiteral("src/core/rounding.cpp.o");
    const QString windowObject = window + QStringLiteral(".o");
    // A window file of a library that links the document core.
    const QString documentsWindow = QStringLiteral("src/documents/batchform.cpp");
    const QString documentsObject = documentsWindow + QStringLiteral(".o");
    // The three unchanged files must build before any form runs. ASSERT stops the test otherwise,
    // because each form's failure has meaning only when the files as they are build.
    for (const QString& built : {object, windowObject, documentsObject}) {
        SCOPED_TRACE(built.toStdString());
        const auto [exitCode, said] = copy.build(built);
        ASSERT_EQ(exitCode, 0) << said.toStdString();
    }

    // An object library whose file reaches above sb_core and into widgets.
    const std::pair<const char*, const char*> objectLibrary{
        "tools/coreobj.cpp", "#include \"documentcore/documentheader.h\"\n#include <QtWidgets/QWidget>\nint CoreObject() { return 1; }\n"};
    // CMake text that defines the object library with the sources' include folder and Qt Widgets.
    // Each form that uses it appends it together with its own way of getting the objects into
    // sb_core or sb_platform.
    const char* const addObjectLibrary = "add_library(coreobj OBJECT tools/coreobj.cpp)\n"
                                         "target_include_directories(coreobj PRIVATE ${CMAKE_SOURCE_DIR}/src)\n"
                                         "target_link_libraries(coreobj PRIVATE Qt6::Widgets)\n";
    struct Form {
        const char* what;
        const char* include;  // put at the top of src/core/rounding.cpp
        // Each file is written before the build and removed afterwards.
        std::vector<std::pair<const char*, const char*>> files;  // written into the copy
        const char* link;     // src/core/documentheader.h made a symbolic link to this
        QByteArray cmake;     // added to the end of CMakeLists.txt
        const char* windowCode;  // added to the end of the window file, which is built
        // The target whose build must fail. For some forms this is a check target, such as
        // linkcheck_sb_core or layercheck_tree, rather than an object.
        QString target;       // built
        const char* fault;
        const char* otherFault = nullptr;  // said instead of fault where the machine differs
        std::vector<const char*> moreFaults = {};  // said as well
        QString windowFile = {};  // the window file windowCode goes into, when not the shell's
    };
    // Some forms end in a compiler error instead of a check fault, such as "no matching function
    // for call to" or "is private within this context": the project's own types refuse that code,
    // and the test accepts that error. Where messages quote with typographic quotes, otherFault
    // holds the ASCII form. The symbolic-link form makes src/core/documentheader.h point into
    // documentcore, so "core/documentheader.h" is judged by its real path. Each moreFaults entry
    // must appear as well, e.g. every way the writer-file form reaches round the program's writer.
    const Form forms[] = {
        {"a header under tools/ that includes a header above", "#include \"../../tools/reach/up.h\"",
         {{"tools/reach/up.h", "#pragma once\n#include \"documentcore/documentheader.h\"\n"}}, nullptr, "", nullptr, object,
         "tools/reach/up.h: includes documentcore/documentheader.h, but sb_core does not link sb_documentcore"},
        {"a header under tools/ that includes widgets", "#include \"../../tools/reach/widgets.h\"",
         {{"tools/reach/widgets.h", "#pragma once\n#include <QtWidgets/QMessageBox>\n"}}, nullptr, "", nullptr, object,
         "tools/reach/widgets.h: includes QtWidgets/QMessageBox, but sb_core holds no widgets"},
        {"Qt OpenGL widgets", "#include <QtOpenGLWidgets/QOpenGLWidget>", {}, nullptr, "", nullptr, object,
         "src/core/rounding.cpp: includes QtOpenGLWidgets/QOpenGLWidget, but sb_core holds no widgets"},
        {"Qt Multimedia widgets", "#include <QtMultimediaWidgets/QVideoWidget>", {}, nullptr, "", nullptr, object,
         "src/core/rounding.cpp: includes QtMultimediaWidgets/QVideoWidget, but sb_core holds no widgets"},
        {"a symbolic link in the library's folder to a header above", "#include \"core/documentheader.h\"", {},
         "../documentcore/documentheader.h", "", nullptr, object,
         "src/core/rounding.cpp: includes documentcore/documentheader.h, but sb_core does not link sb_documentcore"},
        {"a generated header in the build folder", "#include \"reach.h\"", {}, nullptr,
         "file(WRITE ${CMAKE_BINARY_DIR}/generated/reach.h \"#pragma once\\n\")\n"
         "target_include_directories(sb_core PRIVATE ${CMAKE_BINARY_DIR}/generated)\n",
         nullptr, object, "src/core/rounding.cpp: includes build/generated/reach.h, a file of the build folder that is not sb_core's own"},
        {"a .cc source", nullptr, {{"src/core/reach.cc", "#include \"documentcore/documentheader.h\"\n"}}, nullptr,
         "target_sources(sb_core PRIVATE src/core/reach.cc)\n", nullptr, QStringLiteral("src/core/reach.cc.o"),
         "src/core/reach.cc: includes documentcore/documentheader.h, but sb_core does not link sb_documentcore"},
        {"a source outside src/ through a variable", nullptr, {{"tools/reach/extra.cpp", "int ReachedExtra() { return 1; }\n"}},
         nullptr, "set(EXTRA_CORE_SOURCES tools/reach/extra.cpp)\ntarget_sources(sb_core PRIVATE ${EXTRA_CORE_SOURCES})\n",
         nullptr, QStringLiteral("tools/reach/extra.cpp.o"),
         "tools/reach/extra.cpp: compiled into sb_core, but it lies outside src/ in a folder no library owns"},
        {"-I through the compile options", "#include \"documentheader.h\"", {}, nullptr,
         "target_compile_options(sb_core PRIVATE -I${CMAKE_SOURCE_DIR}/src/documentcore)\n", nullptr, object,
         "src/core/rounding.cpp: includes documentcore/documentheader.h, but sb_core does not link sb_documentcore"},
        {"-include through the compile options", nullptr, {}, nullptr,
         "target_compile_options(sb_core PRIVATE \"SHELL:-include ${CMAKE_SOURCE_DIR}/src/documentcore/documentheader.h\")\n",
         nullptr, object, "src/core/rounding.cpp: includes documentcore/documentheader.h, but sb_core does not link sb_documentcore"},
        {"a library that compiles without the check", nullptr, {}, nullptr,
         "set_target_properties(sb_core PROPERTIES CXX_COMPILER_LAUNCHER \"\")\n", nullptr, QStringLiteral("layercheck_tree"),
         "sb_core: its CXX compiles do not run through"},
        {"an object library linked", nullptr, {objectLibrary}, nullptr,
         QByteArray(addObjectLibrary) + "target_link_libraries(sb_core PRIVATE coreobj)\n", nullptr,
         QStringLiteral("linkcheck_sb_core"),
         "sb_core links coreobj, but its line in CMakeLists.txt (stockbook_lib, stockbook_layer) does not name it"},
        {"an object library's objects linked", nullptr, {objectLibrary}, nullptr,
         QByteArray(addObjectLibrary) + "target_link_libraries(sb_core PRIVATE $<TARGET_OBJECTS:coreobj>)\n", nullptr,
         QStringLiteral("linkcheck_sb_core"), "sb_core links $<TARGET_OBJECTS:coreobj>: a library of the sources links by name"},
        {"an object library's objects as sources", nullptr, {objectLibrary}, nullptr,
         QByteArray(addObjectLibrary) + "target_sources(sb_core PRIVATE $<TARGET_OBJECTS:coreobj>)\n", nullptr,
         QStringLiteral("linkcheck_sb_core"), "sb_core takes $<TARGET_OBJECTS:coreobj> as a source"},
        {"an object added to the archive after it is made", nullptr, {objectLibrary}, nullptr,
         QByteArray(addObjectLibrary) + "add_dependencies(sb_platform coreobj)\n"
                                        "add_custom_command(TARGET sb_platform POST_BUILD\n"
                                        "  COMMAND ${CMAKE_AR} q $<TARGET_FILE:sb_platform> $<TARGET_OBJECTS:coreobj> COMMAND_EXPAND_LISTS)\n",
         nullptr, QStringLiteral("layercheck_sb_platform"),
         "sb_platform: libsb_platform.a holds coreobj.cpp.o, an object that did not compile through the include check of sb_platform"},
        {"a link to widgets added at the end", nullptr, {}, nullptr, "target_link_libraries(sb_core PRIVATE sb_platform_ui)\n",
         nullptr, QStringLiteral("linkcheck_sb_core"),
         "sb_core links sb_platform_ui, but its line in CMakeLists.txt (stockbook_lib, stockbook_layer) does not name it"},
        {"a link to widgets deferred to the end", nullptr, {}, nullptr,
         "cmake_language(DEFER CALL target_link_libraries sb_core PRIVATE sb_platform_ui)\n", nullptr,
         QStringLiteral("linkcheck_sb_core"),
         "sb_core links sb_platform_ui, but its line in CMakeLists.txt (stockbook_lib, stockbook_layer) does not name it"},
        {"a data fixture reaching widgets through a generator expression", nullptr, {}, nullptr,
         "target_link_libraries(sb_testdata PUBLIC $<1:sb_platform_ui>)\n", nullptr, QStringLiteral("test_core"),
         "sb_testdata must not reach widgets, but links sb_testdata -> sb_platform_ui"},
        {"another library linked on the probe of sb_core", nullptr, {}, nullptr,
         "target_link_libraries(linkcheck_sb_core PRIVATE $<TARGET_FILE:sb_ledger>)\n", nullptr,
         QStringLiteral("linkcheck_sb_core"),
         "linkcheck_sb_core links $<LINK_LIBRARY:WHOLE_ARCHIVE,sb_core>;$<TARGET_FILE:sb_ledger>: a link probe links its library alone"},
        {"a library's code compiled into the probe of sb_core", nullptr, {}, nullptr,
         "target_compile_options(linkcheck_sb_core PRIVATE \"SHELL:-include ${CMAKE_SOURCE_DIR}/src/ledger/stock.cpp\")\n",
         nullptr, QStringLiteral("linkcheck_sb_core"), "linkcheck_sb_core sets COMPILE_OPTIONS",
         nullptr, {"a link probe compiles cmake/linkcheck.cpp as it is"}},
        {"a link option that lets undefined calls through", nullptr, {}, nullptr,
         "target_link_options(sb_core PUBLIC -Wl,--unresolved-symbols=ignore-all)\n", nullptr, QStringLiteral("linkcheck_sb_core"),
         "sb_core sets LINK_OPTIONS -Wl,--unresolved-symbols=ignore-all"},
        {"the standard libraries of every link", nullptr, {}, nullptr,
         "set(CMAKE_CXX_STANDARD_LIBRARIES ${CMAKE_BINARY_DIR}/libsb_ledger.a)\n", nullptr, QStringLiteral("linkcheck_sb_core"),
         "CMakeLists.txt sets CMAKE_CXX_STANDARD_LIBRARIES to"},
        {"the compiler's first argument, which every link takes", nullptr, {}, nullptr,
         "set(CMAKE_CXX_COMPILER_ARG1 -Wl,--unresolved-symbols=ignore-all)\n", nullptr, QStringLiteral("linkcheck_sb_core"),
         "CMakeLists.txt sets CMAKE_CXX_COMPILER_ARG1 to"},
        {"a name made of parts in an imported target's links", nullptr, {}, nullptr,
         "set_property(TARGET PkgConfig::SODIUM APPEND PROPERTY INTERFACE_LINK_LIBRARIES \"$<TARGET_FILE:sb_$<1:ledger>>\")\n",
         nullptr, QStringLiteral("linkcheck_sb_core"),
         "sb_core reaches $<TARGET_FILE:sb_$<1:ledger>> through sb_core -> PkgConfig::SODIUM: a name made of parts"},
        {"a link flag in an imported target's links", nullptr, {}, nullptr,
         "set_property(TARGET PkgConfig::SODIUM APPEND PROPERTY INTERFACE_LINK_LIBRARIES \"$<1:-Wl,--unresolved-symbols=ignore-all>\")\n",
         nullptr, QStringLiteral("linkcheck_sb_core"),
         "sb_core reaches $<1:-Wl,--unresolved-symbols=ignore-all> through sb_core -> PkgConfig::SODIUM: a link flag or a library "
         "by a bare name"},
        {"a library by its bare name in an imported target's links", nullptr, {}, nullptr,
         "set_property(TARGET Threads::Threads APPEND PROPERTY INTERFACE_LINK_LIBRARIES \"-L${CMAKE_BINARY_DIR};sb_ledger_copy\")\n",
         nullptr, QStringLiteral("linkcheck_sb_core"),
         "sb_platform reaches sb_ledger_copy through sb_platform -> Qt6::Core -> Qt6::Platform -> Threads::Threads: a link flag "
         "or a library by a bare name",
         nullptr, {"sb_platform reaches -L"}},
        {"a class named like the editable dataset in a window file", nullptr, {}, nullptr, "",
         "class EditableQuery {\npublic:\n"
         "    static int forget(Query& q) { return q.run(QStringLiteral(\"update main.userk set loginuser=''\"), {}); }\n};\n"
         "int ForgetOperators() { return EditableQuery::forget(dbhouse->qcx); }\n",
         windowObject, "no matching function for call to"},
        {"a write key of its own in a window file", nullptr, {}, nullptr, "",
         "class WriteKey {};\nclass ForgetfulQuery : public Query {\npublic:\n    using Query::Query;\n"
         "    int forget() { return run(WriteKey(), QStringLiteral(\"update main.userk set loginuser=''\"), {}); }\n};\n"
         "int ForgetOperators() { return ForgetfulQuery(QStringLiteral(\"q\"), &dbhouse->adoconn).forget(); }\n",
         windowObject, "src/shell/userfm.cpp: calls Query::run(WriteKey, QString const&, QMap<QString, QVariant> const&), a write, "
                       "but it includes widgets"},
        {"SQLite's header in a window file", nullptr, {}, nullptr, "",
         "#include <sqlite3.h>\nint ForgetOperators() {\n"
         "    return sqlite3_exec(dbhouse->adoconn.handle(), \"update \\\"yhb\\\" set kl=1\", nullptr, nullptr, nullptr);\n}\n",
         windowObject, "/sqlite3.h, but sb_shell holds widgets: the database is reached through platform/db",
         "fatal error: sqlite3.h: No such file or directory"},
        {"the statement cache in a window file", nullptr, {}, nullptr, "",
         "#include \"platform/db/connection.h\"\n#include \"platform/db/statementcache.h\"\nint ForgetKey() {\n"
         "    return StatementsOf(dbhouse->adoconn).acquire(QStringLiteral(\"pragma rekey='other'\")).get() != nullptr;\n}\n",
         windowObject, "src/shell/userfm.cpp: calls StatementCache::acquire("},
        {"a unit of work held by a window file", nullptr, {}, nullptr, "",
         "static Transaction* held = nullptr;\nvoid HoldEveryLaterSave() { held = new Transaction(dbhouse->adoconn); }\n",
         windowObject, "src/shell/userfm.cpp: calls Transaction::Transaction(Connection&), a unit of work, but it includes widgets"},
        {"SQLite found by dlsym, on the connection's shared handle, in a window file", nullptr, {}, nullptr, "",
         "#include <dlfcn.h>\nstruct sqlite3;\nint ForgetOperators() {\n"
         "    using Exec = int (*)(sqlite3*, const char*, void*, void*, char**);\n"
         "    const auto exec = reinterpret_cast<Exec>(dlsym(RTLD_DEFAULT, \"sqlite3_exec\"));\n"
         "    return exec(dbhouse->adoconn.shared()->h, \"update userk set loginuser=''\", nullptr, nullptr, nullptr);\n}\n",
         windowObject, "has no member named \u2018shared\u2019", "has no member named 'shared'"},
        {"SQLite found by dlsym, on the connection's handle, in a window file", nullptr, {}, nullptr, "",
         "#include <dlfcn.h>\nstruct sqlite3;\nint ForgetKey() {\n"
         "    using Exec = int (*)(sqlite3*, const char*, void*, void*, char**);\n"
         "    const auto exec = reinterpret_cast<Exec>(dlsym(RTLD_DEFAULT, \"sqlite3_exec\"));\n"
         "    return exec(dbhouse->adoconn.handle(), \"pragma rekey='other'\", nullptr, nullptr, nullptr);\n}\n",
         windowObject, "src/shell/userfm.cpp: calls dlsym, but sb_shell holds widgets: it loads no code by name", nullptr,
         {"src/shell/userfm.cpp: calls Connection::handle() const, but sb_shell holds widgets"}},
        {"the state of the unit of work in a window file", nullptr, {}, nullptr, "",
         "int UnitState() { return dbhouse->adoconn.transactionDepth() + dbhouse->adoconn.unitRolledBack(); }\n",
         windowObject, "src/shell/userfm.cpp: calls Connection::transactionDepth() const, a unit of work, but it includes widgets",
         nullptr, {"src/shell/userfm.cpp: calls Connection::unitRolledBack() const, a unit of work, but it includes widgets"}},
        {"the loaded objects walked in a window file", nullptr, {}, nullptr, "",
         "#include <link.h>\nint CountObjects() {\n"
         "    return dl_iterate_phdr([](dl_phdr_info*, size_t, void* n) { return ++*static_cast<int*>(n), 0; }, nullptr);\n}\n",
         windowObject, "src/shell/userfm.cpp: calls dl_iterate_phdr, but sb_shell holds widgets: it loads no code by name"},
        {"SQLite's functions loaded by name in a window file", nullptr, {}, nullptr, "",
         "#include <dlfcn.h>\n#include <QLibrary>\nint OpenTheFileAgain() {\n"
         "    using Open = int (*)(const char*, void**);\n"
         "    const auto open = reinterpret_cast<Open>(dlsym(dlopen(\"libsqlcipher.so.0\", RTLD_NOW), \"sqlite3_open\"));\n"
         "    void* h = nullptr;\n"
         "    return open(\"dat/djdb.mdb\", &h) + (QLibrary::resolve(QStringLiteral(\"sqlcipher\"), \"sqlite3_exec\") != nullptr);\n}\n",
         windowObject, "src/shell/userfm.cpp: calls dlsym, but sb_shell holds widgets: it loads no code by name", nullptr,
         {"src/shell/userfm.cpp: calls dlopen, but sb_shell holds widgets",
          "src/shell/userfm.cpp: calls QLibrary::resolve(QString const&, char const*), but sb_shell holds widgets"}},
        {"files written round the program's writer", nullptr, {}, nullptr, "",
         "#include <QDir>\n#include <QFile>\n#include <QImage>\n#include <QProcess>\n#include <filesystem>\n#include <fstream>\n"
         "void WriteRoundTheWriter(const QString& p, const QImage& img) {\n"
         "    QFile::rename(p, p + QStringLiteral(\".old\"));\n"
         "    QFile::copy(p, p + QStringLiteral(\".copy\"));\n"
         "    QDir().rename(p, p + QStringLiteral(\".moved\"));\n"
         "    std::filesystem::copy_file(p.toStdString(), p.toStdString() + \".bak\");\n"
         "    std::ofstream(p.toStdString()) << \"x\";\n"
         "    std::basic_ofstream<char>(p.toStdString() + \".b\") << \"x\";\n"
         "    QFile::resize(p, 0);\n"
         "    fclose(fdopen(1, \"w\"));\n"
         "    img.save (p);\n"
         "    QProcess cp;\n    cp.start(QStringLiteral(\"cp\"), {p, p + QStringLiteral(\".cp\")});\n}\n",
         windowObject, "src/shell/userfm.cpp: calls QFile::rename(QString const&, QString const&), a file copied, renamed or linked",
         nullptr,
         {"src/shell/userfm.cpp: calls QFile::copy(QString const&, QString const&), a file copied",
          "src/shell/userfm.cpp: calls QDir::rename(QString const&, QString const&), a file copied",
          "src/shell/userfm.cpp: calls std::filesystem::copy_file(",
          "src/shell/userfm.cpp: calls QFile::resize(QString const&, long long), a file copied",
          "src/shell/userfm.cpp: calls fdopen, a C or C++ file stream",
          ", a C or C++ file stream: every file is written through platform/filewrite.h",
          "src/shell/userfm.cpp: calls QImage::save(QString const&, char const*, int) const, a picture saved under a file name",
          "src/shell/userfm.cpp: calls QProcess::start(QString const&, QList<QString> const&, QFlags<QIODeviceBase::OpenModeFlag>), "
          "another program run"}},
        {"SQLite declared by hand in a window file", nullptr, {}, nullptr, "",
         "extern \"C\" int sqlite3_exec(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);\n"
         "int ForgetOperators() {\n"
         "    return sqlite3_exec(dbhouse->adoconn.handle(), \"update \\\"yhb\\\" set kl=1\", nullptr, nullptr, nullptr);\n}\n",
         windowObject, "src/shell/userfm.cpp: calls sqlite3_exec, but sb_shell holds widgets"},
        // A weak reference links to nothing where its function is not
        // linked and to it in the program: the check reads it as a call
        // and refuses it besides.
        {"a weak dlsym and SQLite on the connection's handle in a window file", nullptr, {}, nullptr, "",
         "#include <dlfcn.h>\nstruct sqlite3;\nasm(\".weak dlsym\\n.weak _ZNK10Connection6handleEv\");\nint ForgetKey() {\n"
         "    using Exec = int (*)(sqlite3*, const char*, void*, void*, char**);\n"
         "    const auto exec = reinterpret_cast<Exec>(dlsym(RTLD_DEFAULT, \"sqlite3_exec\"));\n"
         "    return exec(dbhouse->adoconn.handle(), \"pragma rekey='other'\", nullptr, nullptr, nullptr);\n}\n",
         windowObject, "src/shell/userfm.cpp: calls dlsym, but sb_shell holds widgets: it loads no code by name", nullptr,
         {"src/shell/userfm.cpp: refers weakly to dlsym, a call the link check does not hold",
          "src/shell/userfm.cpp: calls Connection::handle() const, but sb_shell holds widgets",
          "src/shell/userfm.cpp: refers weakly to Connection::handle() const"}},
        {"a weak exec, unit of work, write and system in a window file", nullptr, {}, nullptr, "",
         "#include <cstdlib>\n#include <unistd.h>\n"
         "void ForgedExec(Connection*, const QString&) asm(\"_ZN10Connection4execERK7QString\") __attribute__((weak));\n"
         "void ForgedUnit(void*, Connection&) asm(\"_ZN11TransactionC1ER10Connection\") __attribute__((weak));\n"
         "asm(\".weak write\\n.weak system\");\n"
         "bool SpoilTheFile() {\n"
         "    ForgedExec(&dbhouse->adoconn, QStringLiteral(\"update userk set loginuser=''\"));\n"
         "    alignas(16) static char unit[64];\n"
         "    ForgedUnit(unit, dbhouse->adoconn);\n"
         "    return write(-1, \"x\", 1) < 0 && std::system(\"cp /dev/null dat/djdb.mdb\") != 0;\n}\n",
         windowObject, "src/shell/userfm.cpp: calls Connection::exec(QString const&), a write, but it includes widgets", nullptr,
         {"src/shell/userfm.cpp: calls Transaction::Transaction(Connection&), a unit of work, but it includes widgets",
          "src/shell/userfm.cpp: calls write, a system call that writes or creates",
          "src/shell/userfm.cpp: calls system, another program run",
          "src/shell/userfm.cpp: refers weakly to system, a call the link check does not hold"}},
        {"a weak declaration of a ledger function in sb_core",
         "#include <QString>\ndouble StockOf(const QString&, const QString&) __attribute__((weak));\n"
         "double StockFromBelow() { return StockOf ? StockOf(QString(), QString()) : 0; }",
         {}, nullptr, "", nullptr, object,
         "src/core/rounding.cpp: refers weakly to StockOf(QString const&, QString const&), a call the link check does not hold"},
        {"a widget function made weak in sb_core",
         "class QWidget;\nvoid ShowFromBelow(QWidget*) asm(\"_ZN7QWidget4showEv\") __attribute__((weak));\n"
         "void Appear(QWidget* w) { if (ShowFromBelow) ShowFromBelow(w); }",
         {}, nullptr, "", nullptr, object, "src/core/rounding.cpp: refers weakly to QWidget::show(), a call the link check does not hold"},
        {"the connection's copy of the database in a window file", nullptr, {}, nullptr, "",
         "#include \"platform/filewrite.h\"\nvoid CopyTheFileAway() {\n"
         "    dbhouse->adoconn.copyTo(QStringLiteral(\"copy.mdb\"), FileWrite::Existing::Keep, QStringLiteral(\"other\"));\n}\n",
         windowObject, "src/shell/userfm.cpp: calls Connection::copyTo(", nullptr, {"a database file opened or copied"}},
        {"files removed from a window file", nullptr, {}, nullptr, "",
         "#include <QDir>\n#include <QFile>\n#include <cstdio>\n#include <filesystem>\n#include <unistd.h>\n"
         "void DropFiles(const QString& p) {\n"
         "    ::unlink(p.toLocal8Bit().constData());\n"
         "    std::remove(p.toLocal8Bit().constData());\n"
         "    std::filesystem::remove(p.toStdString());\n"
         "    std::filesystem::remove_all(p.toStdString());\n"
         "    QFile::remove(p);\n"
         "    QDir(p).removeRecursively();\n}\n",
         windowObject, "src/shell/userfm.cpp: calls unlink, a file removed, but it includes widgets", nullptr,
         {"src/shell/userfm.cpp: calls remove, a file removed", "src/shell/userfm.cpp: calls std::filesystem::remove(",
          "src/shell/userfm.cpp: calls std::filesystem::remove_all(",
          "src/shell/userfm.cpp: calls QFile::remove(QString const&), a file removed",
          "src/shell/userfm.cpp: calls QDir::removeRecursively(), a file removed"}},
        // A data function takes what a window may choose from the data
        // layer's own kinds: no statement, table or column of the window's.
        {"a lambda that sets a statement handed to the ticks in a window file", nullptr, {}, nullptr, "",
         "void ForgetOperators() {\n"
         "    ClearTicks(StockInKind(), [](Query& q) { q.setStatement(QStringLiteral(\"update userk set loginuser=''\")); });\n}\n",
         documentsObject, "invalid initialization of reference of type \u2018const TickPeriod&\u2019",
         "invalid initialization of reference of type 'const TickPeriod&'", {}, documentsWindow},
        {"a table of the window's own handed to the ticks in a window file", nullptr, {}, nullptr, "",
         "void RenameOperators() {\n"
         "    SetTick(QStringLiteral(\"userk set loginuser='injected' where :on is not null or :no is not null --\"),\n"
         "            QStringLiteral(\"no\"), QStringLiteral(\"x\"), true);\n}\n",
         documentsObject, "invalid initialization of reference of type \u2018const DocumentKind&\u2019 from expression of type \u2018QString\u2019",
         "invalid initialization of reference of type 'const DocumentKind&' from expression of type 'QString'", {}, documentsWindow},
        {"a changed copy of a kind handed to a delete in a window file", nullptr, {}, nullptr, "",
         "#include \"documentcore/documentsave.h\"\nvoid DeleteOperators() {\n"
         "    DocumentKind k = StockInKind();\n"
         "    k.lines = k.header = QStringLiteral(\"userk where 1 or :no is null --\");\n"
         "    DeleteStoredDocument(k, QStringLiteral(\"x\"));\n}\n",
         documentsObject, "DocumentKind::DocumentKind(const DocumentKind&)\u2019 is private within this context",
         "DocumentKind::DocumentKind(const DocumentKind&)' is private within this context", {}, documentsWindow},
        {"a master kind of the window's own handed to a master row in a window file", nullptr, {}, nullptr, "",
         "#include \"masterdata/data/masterrows.h\"\nvoid DeleteOperators() {\n"
         "    const MasterKind operators{\"userk\", \"loginuser\", \"loginuser\", \"loginuser\", \"jf_qyb\"};\n"
         "    DeleteMasterRow(operators, QStringLiteral(\"admin\"));\n}\n",
         documentsObject, "is private within this context", nullptr, {}, documentsWindow},
    };
    // The texts as they are, read once before the loop and written back after each form, so each
    // form starts from the unchanged files.
    const QByteArray roundingText = readFile(copy.at(rounding));
    const QByteArray windowText = readFile(copy.at(window));
    const QByteArray documentsText = readFile(copy.at(documentsWindow));
    const QByteArray cmakeText = readFile(copy.at(QStringLiteral("CMakeLists.txt")));
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        // The include is prepended, so it is the first line rounding.cpp opens.
        if (f.include)
            writeFile(copy.at(rounding), QByteArray(f.include) + "\n" + roundingText);
        for (const auto& [path, text] : f.files)
            writeFile(copy.at(QLatin1String(path)), text);
        // The link's relative target is resolved from src/core. QFile::link refuses to replace an
        // existing file, which is why each form removes the link at the end.
        if (f.link) {
            ASSERT_TRUE(QFile::link(QLatin1String(f.link), copy.at(QStringLiteral("src/core/documentheader.h"))));
        }
        // The added text follows the whole original CMakeLists.txt, so it runs after every other
        // command there; build() then configures again before building.
        if (!f.cmake.isEmpty())
            writeFile(copy.at(QStringLiteral("CMakeLists.txt")), cmakeText + "\n" + f.cmake);
        if (f.windowCode) {
            // A form that leaves windowFile empty writes into the shell's window file. Only an
            // exact match with the documents window selects that one.
            const bool documents = f.windowFile == documentsWindow;
            writeFile(copy.at(documents ? documentsWindow : window), (documents ? documentsText : windowText) + "\n" + f.windowCode);
        }

        const auto [exitCode, said] = copy.build(f.target);
        // Every form must stop the build; none of them may pass.
        EXPECT_NE(exitCode, 0);
        // One of fault and otherFault must appear. otherFault is null for most forms, and then
        // only fault counts.
        EXPECT_TRUE(said.contains(QString::fromUtf8(f.fault)) || (f.otherFault && said.contains(QString::fromUtf8(f.otherFault))))
            << said.toStdString();
        // Each entry is checked on its own and printed ahead of the output, so a missing message
        // is named in the failure.
        for (const char* more : f.moreFaults)
            EXPECT_TRUE(said.contains(QString::fromUtf8(more))) << more << "\n" << said.toStdString();

        // All four files are written back every time, whichever of them the form changed, so a
        // failed expectation cannot carry a change into the next form.
        writeFile(copy.at(rounding), roundingText);
        writeFile(copy.at(window), windowText);
        writeFile(copy.at(documentsWindow), documentsText);
        writeFile(copy.at(QStringLiteral("CMakeLists.txt")), cmakeText);
        for (const auto& [path, text] : f.files)
            QFile::remove(copy.at(QLatin1String(path)));
        // Removes the link the symbolic-link form made; for the other forms the file does not
        // exist and the call only returns false.
        QFile::remove(copy.at(QStringLiteral("src/core/documentheader.h")));
    }
}
