#pragma once
#include "platform/db/sqliteerror.h"
#include "support/apptest.h"
#include "support/databaseholder.h"
#include "core/global.h"
#include "platform/apppaths.h"

#include <memory>

#include <gtest/gtest.h>

// What each step of the clerk's work does while another program holds the
// database: the waits for the file that ran out and the boxes that told of
// it. The boxes run the event loop as shown boxes do, and each step starts,
// as a click does, from the event loop.
class BusySteps {
public:
    explicit BusySteps(MessageLog& msgs, int waitMs = 200) : msgs_(msgs)
    {
        BusyWait::setMilliseconds(waitMs);
        msgs_.boxesRunTheEventLoop = true;
        start();
    }
    ~BusySteps()
    {
        BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds);
        msgs_.boxesRunTheEventLoop = false;
    }
    BusySteps(const BusySteps&) = delete;
    BusySteps& operator=(const BusySteps&) = delete;

    // The step since the last: one wait, one box about the busy file.
    void toldOnce(const char* step)
    {
        EXPECT_EQ(BusyWait::runOut() - waits_, 1) << step;
        EXPECT_EQ(busyBoxes() - boxes_, 1) << step << "\n" << msgs_.texts().join('\n').toStdString();
        start();
    }
    // The next step starts here, after the event loop has run.
    void start()
    {
        processEvents();
        waits_ = BusyWait::runOut();
        boxes_ = busyBoxes();
    }

    // Another program takes the database and holds it until free().
    void hold()
    {
        other_ = std::make_unique<DatabaseHolder>(AppPaths::databaseFile(), Global->dbPassword);
        EXPECT_TRUE(other_->held());
    }
    void free() { other_.reset(); }

private:
    int busyBoxes() const
    {
        int n = 0;
        for (const auto& r : msgs_.shown)
            n += r.text.startsWith(QStringLiteral("数据库正忙"));
        return n;
    }
    MessageLog& msgs_;
    std::unique_ptr<DatabaseHolder> other_;
    int waits_ = 0, boxes_ = 0;
};
