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
#include <algorithm>
#include <vector>

namespace {

struct Way {
    const char* name;
    QRegularExpression pattern;
};

// The modes that open a file for writing, spelt with the class or
// namespace that names them, whichever (Qt's own, another class that
// inherits them such as QTemporaryFile, an alias), or alone after a using,
// blanks and line breaks anywhere between; and a mode spelt by its number.
const std::vector<Way>& waysAround()
{
    static const std::vector<Way> ways = {
        {"a file opened for writing",
         QRegularExpression(QStringLiteral("(\\b\\w+\\s*::\\s*)*\\b(WriteOnly|ReadWrite|NewOnly)\\b|"
                                           "(\\b\\w+\\s*::\\s*)+\\b(Append|Truncate)\\b"))},
        {"a system call that opens for writing", QRegularExpression(QStringLiteral("\\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\\b"))},
        // An input stream opened with a mode that writes is a file written.
        {"a C++ stream opened for writing",
         QRegularExpression(QStringLiteral("\\b(ios|ios_base|basic_ios\\s*<[^>]*>)\\s*::\\s*(out|app|trunc)\\b"))},
        // Qt's mode made from a number.
        {"a mode spelt by its number",
         QRegularExpression(QStringLiteral("\\bOpenMode(Flag)?\\s*(>\\s*)?[({]\\s*(0[xX][0-9a-fA-F]*[1-9a-fA-F]|0*[1-9][0-9]*)"))},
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

// Whether `device`, opened at `at`, is a buffer in memory: its nearest
// declaration before the use is a QBuffer (by its type, or auto made from
// a QBuffer). Another object of the same name elsewhere in the file is not.
bool bufferAt(const QString& c, const QString& device, int at)
{
    const QRegularExpression declared(
        QStringLiteral("\\b([A-Za-z_]\\w*)\\s*[*&]*\\s*\\b%1\\s*([({=;,])").arg(QRegularExpression::escape(device)));
    QRegularExpressionMatch last;
    for (auto m = declared.globalMatch(c.left(at)); m.hasNext();)
        last = m.next();
    if (!last.hasMatch())
        return false;
    if (last.captured(1) == QLatin1String("QBuffer"))
        return true;
    if (last.captured(1) != QLatin1String("auto") || last.captured(2) != QLatin1String("="))
        return false;
    const int end = int(c.indexOf(QLatin1Char(';'), last.capturedEnd()));
    return c.mid(last.capturedEnd(), end < 0 ? -1 : end - last.capturedEnd()).contains(QRegularExpression(QStringLiteral("\\bQBuffer\\b")));
}

// The arguments of the call whose opening parenthesis is at `open`, up to
// its closing one, split at the commas between them.
QStringList argumentsAt(const QString& c, int open)
{
    QStringList out{QString()};
    int depth = 0;
    for (int i = open; i < c.size(); ++i) {
        const QChar ch = c[i];
        if (ch == QLatin1Char('(') || ch == QLatin1Char('{') || ch == QLatin1Char('['))
            ++depth;
        else if ((ch == QLatin1Char(')') || ch == QLatin1Char('}') || ch == QLatin1Char(']')) && --depth == 0)
            break;
        if (depth == 1 && ch == QLatin1Char(','))
            out << QString();
        else if (i > open)
            out.last() += ch;
    }
    return out;
}

// The ways round the writer in a source's text: line and way each. A
// buffer in memory opened for writing (a QBuffer) is no file.
std::vector<std::pair<int, const char*>> waysIn(const QString& source)
{
    std::vector<std::pair<int, const char*>> found;
    static const QRegularExpression opened(QStringLiteral("\\b(\\w+)\\s*(\\.|->)\\s*open\\s*\\("));
    static const QRegularExpression statementStart(QStringLiteral("[;{}]"));
    const QString c = code(source);
    const auto lineOf = [&c](int at) { return int(c.left(at).count(QLatin1Char('\n'))) + 1; };
    for (const Way& way : waysAround()) {
        for (auto m = way.pattern.globalMatch(c); m.hasNext();) {
            const int at = int(m.next().capturedStart());
            // The statement the mode is in, up to the mode: the device it
            // opens.
            const int from = int(c.lastIndexOf(statementStart, at)) + 1;
            QString device;
            for (auto o = opened.globalMatch(c.mid(from, at - from)); o.hasNext();)
                device = o.next().captured(1);
            if (!device.isEmpty() && bufferAt(c, device, from))
                continue;
            found.emplace_back(lineOf(at), way.name);
        }
    }
    // A file opened by a call whose mode is a number (::open(path, 01001),
    // f.open(QIODevice::OpenMode(2))): any number but 0 in the flags of the
    // system's open (or in the arguments of a member open); and a file
    // created with permissions whose flags name no O_CREAT, which hides its
    // mode somewhere else.
    static const QRegularExpression openCall(QStringLiteral("(\\.|->)?\\s*\\b(open|open64|openat|openat64)\\s*\\("));
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])(0[xX][0-9a-fA-F]*[1-9a-fA-F]|0*[1-9][0-9]*)[uUlL]*\\b"));
    static const QRegularExpression creates(QStringLiteral("\\bO_(CREAT|TMPFILE)\\b"));
    for (auto m = openCall.globalMatch(c); m.hasNext();) {
        const QRegularExpressionMatch call = m.next();
        const QStringList arguments = argumentsAt(c, int(call.capturedEnd()) - 1);
        const bool member = !call.captured(1).isEmpty();
        const qsizetype flags = call.captured(2).startsWith(QLatin1String("openat")) ? 2 : 1;
        bool numbered = false;
        if (member)
            numbered = arguments.join(QLatin1Char(',')).contains(number);
        else if (arguments.size() > flags)
            numbered = arguments[flags].contains(number) || (arguments.size() > flags + 1 && !arguments[flags].contains(creates));
        if (numbered)
            found.emplace_back(lineOf(int(call.capturedStart(2))), "a mode spelt by its number");
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(FileWriters, NoSourceOpensAFileForWritingButTheProgramsWriter)
{
    const QString root = QStringLiteral(SB_SOURCE_DIR) + QLatin1Char('/');
    QStringList found;
    QSet<QString> allowanceUsed;
    int sources = 0;
    // Every file of the sources, whatever its extension (.inl, .ipp, .hpp,
    // .cc ...): the build compiles what a source includes, whatever its name.
    QDirIterator it(root + QStringLiteral("src"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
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
        // A mode through another class's name, an alias or a using.
        {"QFile f(p);\nf.open(QTemporaryFile::ReadWrite);", 2},
        {"using Mode = QIODevice;\nf.open(Mode::Append);", 2},
        {"using enum QIODevice::OpenModeFlag;\nf.open(WriteOnly);", 2},
        // A buffer's name is a buffer only where it is declared one.
        {"void a() {\n  QBuffer f(&bytes);\n  f.open(QIODevice::WriteOnly);\n}\n"
         "void b() {\n  QFile f(p);\n  f.open(QIODevice::WriteOnly);\n}", 7},
        {"QFile buf(p);\nbuf.open(QIODevice::WriteOnly); // a QBuffer buf elsewhere\nQBuffer buf2;", 2},
        {"auto* out = new QBuffer(&bytes);\nout->open(QIODevice::WriteOnly);", 0},
        {"auto* out = new QFile(p);\nout->open(QIODevice::WriteOnly);", 2},
        // A mode spelt by its number.
        {"int fd = ::open(db, 01001);", 1},
        {"int fd = open64(db,\n  0x241, 0644);", 1},
        {"int fd = openat(AT_FDCWD, db, 1);", 1},
        {"f.open(QIODevice::OpenMode(2));", 1},
        {"f.open(static_cast<QIODevice::OpenMode>(0x2));", 1},
        {"int fd = ::open(db, 0);", 0},
        {"int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);", 0},
        {"int fd = ::open(db, flags, 0600);", 1},
        {"dlopen(\"module.so\", 2);", 0},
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
