#pragma once
#include <QProcess>
#include <QString>

// Another program that holds the database's write lock while this object
// lives (the test program's child lockholder): the file can be neither read
// nor written until it is released.
class DatabaseHolder {
public:
    DatabaseHolder(const QString& file, const QString& key)
    {
        process_.start(QStringLiteral(SB_LOCKHOLDER), {QStringLiteral("--write"), file, key});
        if (!process_.waitForStarted())
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        held_ = QString::fromLocal8Bit(process_.readLine()).trimmed() == QLatin1String("locked");
    }
    ~DatabaseHolder() { release(); }
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;

    bool held() const { return held_; }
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
    QProcess process_;
    bool held_ = false;
};
