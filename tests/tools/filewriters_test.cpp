// Every file the program writes goes through its one checked writer
// (platform/filewrite.h): no other source of the program opens, creates or
// replaces a file by itself. A writer added later that goes round it fails
// here, named with its line.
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

// The ways a source can write a file without the program's writer.
const std::vector<Way>& waysAround()
{
    static const std::vector<Way> ways = {
        {"QSaveFile", QRegularExpression(QStringLiteral("\\bQSaveFile\\b"))},
        {"a file opened for writing",
         QRegularExpression(QStringLiteral("(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)"))},
        {"a system call that writes or creates",
         QRegularExpression(QStringLiteral("\\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\\b|(?<!\\w)::p?write\\(|\\bcreat\\("))},
        {"a C or C++ file stream", QRegularExpression(QStringLiteral("\\b(fopen|freopen|ofstream|fstream)\\b"))},
        {"a file copied, renamed or linked",
         QRegularExpression(QStringLiteral("QFile::(copy|rename|link)\\b|\\bstd::rename\\(|(?<!\\w)::(rename(at2?)?|link)\\("))},
        {"a printer or PDF writer aimed at a file name",
         QRegularExpression(QStringLiteral("setOutputFileName\\(|QPdfWriter\\s*(\\w+\\s*)?[({]\\s*[^&\\s)}]"))},
        {"a picture saved under a file name", QRegularExpression(QStringLiteral("\\.save\\(\\s*[^&\\s)]"))},
        {"Qt's settings and temporary files", QRegularExpression(QStringLiteral("\\b(QSettings|QTemporaryFile|QImageWriter|QTextDocumentWriter)\\b"))},
        {"a database file opened or copied", QRegularExpression(QStringLiteral("\\bsqlite3_(open|open_v2|backup_init)\\b"))},
    };
    return ways;
}

struct Allowed {
    const char* file;
    const char* way;
    const char* why;
};

// Files that write by other means, each for its reason.
const Allowed kAllowed[] = {
    {"src/platform/filewrite.cpp", "*", "the program's writer itself"},
    {"src/platform/db/connection.cpp", "a database file opened or copied",
     "the database itself, whose writes SQLite checks; a backup copy is made inside FileWrite::make"},
    {"src/platform/db/databaselock.cpp", "a system call that writes or creates",
     "the lock file beside the database: created empty and locked, never written"},
    {"src/shell/folderchooser.cpp", "Qt's settings and temporary files",
     "a probe whether a folder takes files, removed at once"},
    {"src/core/dbcopy.cpp", "a file copied, renamed or linked",
     "a restore's swap: the database moved aside and the staged copy (written by FileWrite) renamed into place"},
};

bool allowed(const QString& file, const char* way)
{
    for (const Allowed& a : kAllowed)
        if (file == QLatin1String(a.file) && (qstrcmp(a.way, "*") == 0 || qstrcmp(a.way, way) == 0))
            return true;
    return false;
}

// A line without its comment and the texts of its string literals, so a
// comment or a message that names a way does not count.
QString code(const QString& line)
{
    QString out;
    bool inString = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inString) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                inString = false, out += c;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < line.size() && line[i + 1] == QLatin1Char('/'))
            break;
        if (c == QLatin1Char('"'))
            inString = true;
        out += c;
    }
    return out;
}

// The ways round the writer in a source's text: "line: way" each. A
// buffer in memory opened for writing (a QBuffer of the file) is no file.
std::vector<std::pair<int, const char*>> waysIn(const QString& source)
{
    std::vector<std::pair<int, const char*>> found;
    static const QRegularExpression opened(QStringLiteral("\\b(\\w+)\\s*(\\.|->)\\s*open\\("));
    const QStringList lines = source.split(QLatin1Char('\n'));
    bool inComment = false;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (inComment) {
            const int end = line.indexOf(QLatin1String("*/"));
            if (end < 0)
                continue;
            line = line.mid(end + 2);
            inComment = false;
        }
        if (const int start = line.indexOf(QLatin1String("/*")); start >= 0 && line.indexOf(QLatin1String("*/"), start) < 0) {
            line = line.left(start);
            inComment = true;
        }
        const QString c = code(line);
        for (const Way& way : waysAround()) {
            if (!way.pattern.match(c).hasMatch())
                continue;
            const QRegularExpressionMatch o = opened.match(c);
            if (qstrcmp(way.name, "a file opened for writing") == 0 && o.hasMatch()
                && source.contains(QRegularExpression(QStringLiteral("\\bQBuffer\\s+%1\\b").arg(o.captured(1)))))
                continue;
            found.emplace_back(n + 1, way.name);
        }
    }
    return found;
}

} // namespace

TEST(FileWriters, NoSourceWritesAFileButThroughTheProgramsWriter)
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
    EXPECT_TRUE(found.isEmpty()) << "files written round platform/filewrite.h:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
    // An allowance that no longer matches anything goes.
    for (const Allowed& a : kAllowed)
        if (qstrcmp(a.way, "*") != 0)
            EXPECT_TRUE(allowanceUsed.contains(QLatin1String(a.file) + QLatin1Char('|') + QLatin1String(a.way)))
                << a.file << ": " << a.way << " (" << a.why << ") is no longer there";
}

// The scan sees each way round the writer, spelt as a source would.
TEST(FileWriters, TheScanSeesEachWayRoundTheWriter)
{
    const struct {
        const char* source;
        bool found;
    } cases[] = {
        {"QSaveFile f(path);", true},
        {"QFile f(path);\nif (!f.open(QIODevice::WriteOnly))", true},
        {"f.open(QFile::Append | QFile::Text);", true},
        {"int fd = ::open(p, O_WRONLY | O_CREAT, 0666);", true},
        {"FILE* f = fopen(p, \"w\");", true},
        {"std::ofstream out(p);", true},
        {"QFile::copy(a, b);", true},
        {"std::rename(a, b);", true},
        {"printer.setOutputFileName(s.outputFile);", true},
        {"QPdfWriter w(path);", true},
        {"image.save(path, \"PNG\");", true},
        {"QSettings s(path, QSettings::IniFormat);", true},
        {"sqlite3_open_v2(name, &h, flags, nullptr);", true},
        {"const ssize_t n = ::write(fd, data, size);", true},
        {"if (::link(a, b) != 0)", true},
        {"/* a comment\n   that ends */ QSaveFile f(path);", true},
        // What writes no file.
        {"QFile f(path);\nf.open(QIODevice::ReadOnly);", false},
        {"QBuffer buf(&bytes);\nbuf.open(QIODevice::WriteOnly);", false},
        {"QPdfWriter w(&out);", false},
        {"img.save(&buf, \"PNG\");", false},
        {"p.save();", false},
        {"bool TTreeUtils::write(const std::function<void()>& change)", false},
        {"FileWrite::write(target, bytes, chosen.existing);", false},
        {"FileWrite::replace(path, bytes); // not QSaveFile any more", false},
        {"/* QSaveFile\n   QFile::copy */", false},
        {"throw Error(QStringLiteral(\"QFile::copy failed\"));", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(!waysIn(QString::fromUtf8(c.source)).empty(), c.found);
    }
}
