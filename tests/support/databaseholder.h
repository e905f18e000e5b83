#pragma once
#include <QProcess>
#include <QString>

// Another program that holds the database's write lock while this object
// lives (the test program's child lockholder): the file can be neither read
// nor written until it is released. Given sql, the holder is in the middle
// of that change, part of it written into the file, when it is released:
// killed, it leaves the change unfinished, with its journal.
class DatabaseHolder {
public:
    DatabaseHolder(const QString& file, const QString& key, const QString& sql = {})
        : DatabaseHolder(sql.isEmpty() ? QStringList{QStringLiteral("--write"), file, key}
                                       : QStringList{QStringLiteral("--change"), file, key, sql})
    {
    }
    // Another program in the middle of a write it has not yet committed
    // (sql run after BEGIN IMMEDIATE): the file can still be read, and
    // written by nobody else until commit().
    static DatabaseHolder pendingWrite(const QString& file, const QString& key, const QString& sql)
    {
        return DatabaseHolder(QStringList{QStringLiteral("--pending"), file, key, sql});
    }
    ~DatabaseHolder() { release(); }
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;

    bool held() const { return held_; }
    // Commits the pending write: "committed", or "not committed" and why.
    QString commit()
    {
        process_.write("commit\n");
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        held_ = false;
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // Ends the holder; its lock goes with it.
    void release()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
        held_ = false;
    }

private:
    explicit DatabaseHolder(const QStringList& arguments)
    {
        process_.start(QStringLiteral(SB_LOCKHOLDER), arguments);
        if (!process_.waitForStarted())
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        held_ = QString::fromLocal8Bit(process_.readLine()).trimmed() == QLatin1String("locked");
    }

    QProcess process_;
    bool held_ = false;
};
