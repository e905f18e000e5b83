#pragma once
// The program's writer killed at a chosen moment of a large write: runs
// the cut writer (tests/support/cutwriter/cutwriter.cpp, whose first
// comment lists its arguments) until it stops at its moment, then kills it
// there, as a clerk or a power cut ends the program. Returns what it said:
// "stopped" when it was killed at its moment.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString KilledAtItsMoment(const QStringList& args)
{
    QProcess writer;
    writer.start(QStringLiteral(SB_CUTWRITER), args);
    if (!writer.waitForStarted(-1))
        return QStringLiteral("not started");
    while (!writer.canReadLine() && writer.waitForReadyRead(-1)) {
    }
    const QString said = QString::fromLocal8Bit(writer.readLine()).trimmed();
    writer.kill();
    writer.waitForFinished(-1);
    return said;
}
