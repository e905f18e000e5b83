#include "documentcore/kindcases.h"
#include "support/data/fulldisk.h"

#include <QDate>

namespace {

class FullDiskSave : public KindFixture, public ::testing::WithParamInterface<const KindCase*> {};

} // namespace

// A save on a disk that fills up somewhere in it, at every point the
// database's journal can meet it: the lines, the stock, the header, the
// batch register of its own, the commit. Whichever step meets the full disk,
// the save is refused saying 磁盘已满 and leaves nothing of the document;
// with room it is saved whole.
TEST_P(FullDiskSave, WhateverStepMeetsAFullDiskTheSaveSaysSo)
{
    const KindCase& c = *GetParam();
    const DocumentKind& k = c.docKind();
    int refused = 0;
    const auto saveWith = [&](rlim_t room) {
        // Each save registers its batches anew.
        sqlExec("delete from dd_jyphb");
        LineRows lines = typed(k, {{"S02", 3, false, 3}, {"S01", 2, true, 25}});
        for (QVariantMap& l : lines) {
            l.insert(QStringLiteral("ph"), QStringLiteral("B1"));
            l.insert(QStringLiteral("scrq"), QDate(2026, 1, 1));
            l.insert(QStringLiteral("yxrq"), QDate(2027, 1, 1));
        }
        ReplaceScratchLines(k, lines);
        const QString number = nextNumber(c);
        QString failure;
        {
            FullDisk full(room);
            failure = failureOf([&] { c.save(header(c, number), QString()); });
        }
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
        if (failure.isEmpty()) {
            EXPECT_EQ(storedHeaders(k, number), 1);
            return true;
        }
        ++refused;
        EXPECT_TRUE(failure.startsWith(QStringLiteral("磁盘已满"))) << failure.toStdString();
        EXPECT_EQ(storedHeaders(k, number), 0);
        EXPECT_EQ(storedLines(k, number), QStringList());
        return false;
    };
    // The journal takes a page's old content (4 KB) as the save first
    // changes it: a kilobyte more room each time lets it meet the full disk
    // at each page the save changes, through its last steps.
    for (rlim_t room = 0; room <= 128 * 1024; room += 1024) {
        SCOPED_TRACE(room);
        saveWith(room);
    }
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(saveWith(RLIM_INFINITY));
    EXPECT_GT(sqlCount("dd_jyphb"), 0);  // the batches registered once there is room
}

INSTANTIATE_TEST_SUITE_P(KindsThatRegisterBatches, FullDiskSave, ::testing::Values(&kStockIn, &kStockOut, &kPurchase),
                         [](const auto& info) { return std::string(info.param->name); });
