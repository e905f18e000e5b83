// Every file the program writes goes through its one checked writer
// (platform/filewrite.h). What an object calls to write, copy, rename or
// link a file by its name (QSaveFile, QFile::rename, a stream, a picture or
// PDF saved under a name, another program run ...) is refused by the build
// itself (cmake/CheckLayers.cmake, SB_LAYER_FILE_WRITERS). What no call
// shows is the mode a file is opened in: QFile::open and ::open read and
// write alike. This scan reads the sources' text for a file opened with a
// mode that writes, and names it with its line.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Way {
    const char* name;
    QRegularExpression pattern;
};

// The modes that open a file for writing, spelt with the class or
// namespace that names them, blanks and line breaks anywhere between.
const std::vector<Way>& waysAround()
{
    static const std::vector<Way> ways = {
        {"a file opened for writing",
         QRegularExpression(QStringLiteral("\\b(QIODevice|QIODeviceBase|QFile|QFileDevice|QSaveFile)\\s*::\\s*"
                                           "(OpenModeFlag\\s*::\\s*)?(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\\b"))},
        {"a system call that opens for writing", QRegularExpression(QStringLiteral("\\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\\b"))},
        // An input stream opened with a mode that writes is a file written.
        {"a C++ stream opened for writing",
         QRegularExpression(QStringLiteral("\\b(ios|ios_base|basic_ios\\s*<[^>]*>)\\s*::\\s*(out|app|trunc)\\b"))},
    };
    return ways;
}

struct Allowed {
    const char* file;
    const char* way;
    const char* why;
};

// Files that open files for writing by other means, each for its reason.
const Allowed kAllowed[] = {
    {"src/platform/filewrite.cpp", "*", "the program's writer itself"},
    {"src/platform/db/databaselock.cpp", "a system call that opens for writing",
     "the lock file beside the database: created empty and locked, never written"},
};

bool allowed(const QString& file, const char* way)
{
    for (const Allowed& a : kAllowed)
        if (file == QLatin1String(a.file) && (qstrcmp(a.way, "*") == 0 || qstrcmp(a.way, way) == 0))
            return true;
    return false;
}

// The source without its comments and the texts of its string and
// character literals (each character a blank, line breaks kept), so that a
// comment or a message that names a mode does not count and a match keeps
// its line.
QString code(const QString& source)
{
    QString out = source;
    enum { Code, Line, Block, String, Char } state = Code;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/'))
                state = Line, out[i] = QLatin1Char(' ');
            else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                state = Block, out[i] = QLatin1Char(' ');
            else if (c == QLatin1Char('"'))
                state = String;
            else if (c == QLatin1Char('\''))
                state = Char;
            continue;
        case Line:
            if (c == QLatin1Char('\n'))
                state = Code;
            break;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                state = Code;
                continue;
            }
            break;
        case String:
        case Char:
            if (c == QLatin1Char('\\') && next != QLatin1Char('\n')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                continue;
            }
            if (c == QLatin1Char(state == String ? '"' : '\'')) {
                state = Code;
                continue;
            }
            break;
        }
        if (c != QLatin1Char('\n'))
            out[i] = QLatin1Char(' ');
    }
    return out;
}

// The ways round the writer in a source's text: line and way each. A
// buffer in memory opened for writing (a QBuffer of the file) is no file.
std::vector<std::pair<int, const char*>> waysIn(const QString& source)
{
    std::vector<std::pair<int, const char*>> found;
    static const QRegularExpression opened(QStringLiteral("\\b(\\w+)\\s*(\\.|->)\\s*open\\s*\\("));
    static const QRegularExpression statementStart(QStringLiteral("[;{}]"));
    const QString c = code(source);
    for (const Way& way : waysAround()) {
        for (auto m = way.pattern.globalMatch(c); m.hasNext();) {
            const int at = int(m.next().capturedStart());
            // The statement the mode is in, up to the mode: the device it
            // opens.
            const int from = int(c.lastIndexOf(statementStart, at)) + 1;
            QString device;
            for (auto o = opened.globalMatch(c.mid(from, at - from)); o.hasNext();)
                device = o.next().captured(1);
            if (!device.isEmpty() && c.contains(QRegularExpression(QStringLiteral("\\bQBuffer\\s+%1\\b").arg(device))))
                continue;
            found.emplace_back(int(c.left(at).count(QLatin1Char('\n'))) + 1, way.name);
        }
    }
    return found;
}

} // namespace

TEST(FileWriters, NoSourceOpensAFileForWritingButTheProgramsWriter)
{
    const QString root = QStringLiteral(SB_SOURCE_DIR) + QLatin1Char('/');
    QStringList found;
    QSet<QString> allowanceUsed;
    int sources = 0;
    QDirIterator it(root + QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(root.size());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        ++sources;
        const QString source = QString::fromUtf8(f.readAll());
        const QStringList lines = source.split(QLatin1Char('\n'));
        for (const auto& [line, way] : waysIn(source)) {
            if (allowed(file, way)) {
                allowanceUsed.insert(file + QLatin1Char('|') + QLatin1String(way));
                continue;
            }
            found << QStringLiteral("%1:%2: %3: %4").arg(file).arg(line).arg(QLatin1String(way), lines[line - 1].trimmed());
        }
    }
    EXPECT_GT(sources, 100);  // the tree was found
    EXPECT_TRUE(found.isEmpty()) << "files opened for writing round platform/filewrite.h:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
    // An allowance that no longer matches anything goes.
    for (const Allowed& a : kAllowed) {
        if (qstrcmp(a.way, "*") != 0) {
            EXPECT_TRUE(allowanceUsed.contains(QLatin1String(a.file) + QLatin1Char('|') + QLatin1String(a.way)))
                << a.file << ": " << a.way << " (" << a.why << ") is no longer there";
        }
    }
}

// The scan sees a mode that writes however the source spells and lays it
// out, on the line it is on, and not in a comment, a text or a buffer.
TEST(FileWriters, TheScanSeesAFileOpenedForWriting)
{
    const struct {
        const char* source;
        int line;  // of the way found; 0: none
    } cases[] = {
        {"QFile f(path);\nif (!f.open(QIODevice::WriteOnly))", 2},
        {"f.open(QFile::Append | QFile::Text);", 1},
        {"f.open(QIODeviceBase::WriteOnly);", 1},
        {"f.open(QIODevice::OpenModeFlag::ReadWrite);", 1},
        {"f.open(QIODevice::ReadOnly\n       | QIODevice::\n         Truncate);", 2},
        {"f.open(QIODevice\n       ::WriteOnly);", 1},
        {"int fd = ::open(p, O_WRONLY | O_CREAT, 0666);", 1},
        {"std::ifstream in(p, std::ios::in |\n                      std::ios_base::out);", 2},
        {"std::ifstream in(p, std::ios::in);", 0},
        {"/* a comment\n   that ends */ f.open(QIODevice::WriteOnly);", 2},
        {"const char q = '\"'; f.open(QFile::NewOnly);", 1},
        {"QBuffer buf(&bytes);\nQFile f(p);\nf.open(QIODevice::WriteOnly);", 3},
        // What opens no file for writing.
        {"QFile f(path);\nf.open(QIODevice::ReadOnly);", 0},
        {"QBuffer buf(&bytes);\nbuf.open(QIODevice::WriteOnly);", 0},
        {"QBuffer buf(&bytes);\nbuf.open(\n    QIODevice::WriteOnly | QIODevice::Truncate);", 0},
        {"FileWrite::replace(path, bytes); // not QIODevice::WriteOnly any more", 0},
        {"/* QIODevice::WriteOnly\n   O_CREAT */", 0},
        {"throw Error(QStringLiteral(\"QFile::WriteOnly \\\" O_CREAT failed\"));", 0},
        {"const char q = '\"'; f.open(QIODevice::ReadOnly); // QIODevice::WriteOnly", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto found = waysIn(QString::fromUtf8(c.source));
        EXPECT_EQ(found.empty() ? 0 : found.front().first, c.line);
    }
}
