#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QFileInfo>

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
} // namespace

QString AppPaths::programFile()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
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
    dirOverride() = dir.endsWith(QLatin1Char('/')) || dir.isEmpty() ? dir : dir + QLatin1Char('/');
}

QString AppPaths::iniFile()
{
    // The whole extension is replaced; a name without one gains ".ini".
    const QFileInfo fi(programFile());
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return fi.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".ini");
}

QString AppPaths::databaseFile() { return programDir() + QStringLiteral("dat/djdb.mdb"); }
QString AppPaths::reportDir() { return programDir() + QStringLiteral("report/"); }
