#pragma once
// A clerk at the main window on the ten-year shop (historyshop.h): admin
// logged in through the login dialog, the main window active, and the last
// day of the history, from which the benchmarks type their periods.
#include "shell/coretest.h"
#include "core/dbhouse.h"
#include "barestatement.h"
#include "historyshop.h"

#include <QDate>
#include <QTest>
#include <functional>

class TenYearClerk : public CoreTest {
protected:
    QDate lastDay;

    // Opens the shop, registers the windows the benchmark opens (install)
    // and logs in.
    void startOnTheShop(const std::function<void()>& install)
    {
        CoreTest::SetUp();
        UseTenYearShop(programDir() + QStringLiteral("shops/"));
        install();
        ASSERT_TRUE(login(QStringLiteral("admin"), QStringLiteral("1")));
        Formmain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Formmain));
        Stmt last(dbhouse->adoconn.handle(), "select max(drq) from dd_rkmxb");
        last.step();
        lastDay = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(last.get(), 0))),
                                    Qt::ISODate);
    }
};
