#pragma once
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>

// A fresh program folder in a temporary directory: the prepared database
// copied to dat/djdb.mdb, the shipped templates, a fresh INI, the shared
// values reset and the data module connected. No widgets: the data module,
// the books and their tests stand on it; AppTest adds the desktop's messages
// and dialogs.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programDir() const;  // with a trailing '/'

    // Whether to open the connections in SetUp (start-up tests open them).
    virtual bool connectDatabase() const { return true; }

    // Runs SQL on the main connection.
    void sqlExec(const QString& sql, const QVariantMap& params = {});
    QVariant sqlValue(const QString& sql, const QVariantMap& params = {});
    int sqlCount(const QString& table, const QString& where = QString(), const QVariantMap& params = {});

    // The two halves of TearDown, for a fixture that does its own work
    // between them: the data module and the settings go (saving them), then
    // the program folder is forgotten.
    void dropData();
    void forgetProgramDir();

    // The program folder laid for the fixture, given the fixture's own
    // temporary folder: by default that folder itself.
    virtual QString programFolderIn(const QString& scratch) const { return scratch + QLatin1Char('/'); }

private:
    QTemporaryDir dir_;
    QString root_;
};
