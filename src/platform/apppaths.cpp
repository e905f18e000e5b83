/*
 * Works out where the program's files live: from the executable's path, or from a folder or file
 * that setProgramDir/setProgramFile put in function-local statics, which take precedence. The ini,
 * database and report paths all derive from programFile or programDir. The temporary folder is
 * made on first use and made again if it has gone. It is removed by removeTempDir, by a post
 * routine when the application object ends, or at static teardown.
 */
#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {
QString& dirOverride()
{
    static QString d;
    return d;
}
QString& fileOverride()
{
    static QString f;
    return f;
}
// Destroyed, and so removed, at the latest when the process exits.
std::unique_ptr<QTemporaryDir>& tempFolder()
{
    static std::unique_ptr<QTemporaryDir> t;
    return t;
}
} // namespace

QString AppPaths::programFile()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
    // With only a folder set, the executable is taken as "stockbook" in it; setProgramDir keeps
    // that folder ending in '/'.
    if (!dirOverride().isEmpty())
        return dirOverride() + QStringLiteral("stockbook");
    return QCoreApplication::applicationFilePath();
}

void AppPaths::setProgramFile(const QString& file) { fileOverride() = file; }

QString AppPaths::programDir()
{
    QString d = dirOverride();
    if (d.isEmpty())
        d = QFileInfo(programFile()).absolutePath();
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

void AppPaths::setProgramDir(const QString& dir)
{
    // An empty dir clears the override; "/opt/x" is stored as "/opt/x/".
    dirOverride() = dir.endsWith(QLatin1Char('/')) || dir.isEmpty() ? dir : dir + QLatin1Char('/');
}

QString AppPaths::iniFile()
{
    // The whole extension is replaced; a name without one gains ".ini".
    const QFileInfo fi(programFile());
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading-dot name whole: "stockbook.exe" gives "stockbook.ini", ".app" gives
    // ".app.ini".
    const QString base = dot > 0 ? name.left(dot) : name;
    return fi.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".ini");
}

QString AppPaths::databaseFile() { return programDir() + QStringLiteral("dat/djdb.mdb"); }
QString AppPaths::reportDir() { return programDir() + QStringLiteral("report/"); }

QString AppPaths::tempDir()
{
    auto& t = tempFolder();
    if (!t || !t->isValid() || !QFileInfo::exists(t->path())) {
        t = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/stockbook-XXXXXX"));
        if (!t->isValid())
            return QDir::tempPath() + QLatin1Char('/');  // still writable, only shared
        // The folder goes with the application object, before static teardown.
        if (QCoreApplication::instance()) {
            // The routine is added once per process, and only when an application object exists.
            static bool registered = false;
            if (!registered) {
                registered = true;
                qAddPostRoutine(&AppPaths::removeTempDir);
            }
        }
    }
    return t->path() + QLatin1Char('/');
}

void AppPaths::removeTempDir() { tempFolder().reset(); }
