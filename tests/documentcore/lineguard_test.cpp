// The last guards of a save over what its lines carry, whatever brought
// them in: a unit the line cannot read (箱 on a line of single pieces) and,
// where the lines leave the header's warehouse, a line entered under
// another warehouse. Either refuses the document before anything is
// written.
#include "documentcore/kindcases.h"

#include <algorithm>

namespace {

class UnitGuard : public KindFixture, public ::testing::WithParamInterface<const KindCase*> {};

} // namespace

// S02 is kept in 瓶, S01 in 盒 and 10 to a box. A line of single pieces
// reads its goods' unit; a line of whole boxes reads 箱 too where the kind
// counts whole boxes (a transfer and a write-off move plain quantities).
TEST_P(UnitGuard, ALineIsSavedOnlyInAUnitItReads)
{
    const KindCase& c = *GetParam();
    const DocumentKind& k = c.docKind();
    struct Case {
        const char* what;
        Typed line;
        const char* dw;
        const char* refusal;  // empty: saved; "boxes": saved where the kind counts whole boxes
    };
    const Case cases[] = {
        {"箱 on single pieces", {"S02", 3, false, 3}, "箱", "单位“箱”不是商品“S02”的单位“瓶”。请用“修改”改正这一行的单位。"},
        {"another unit on single pieces", {"S02", 3, false, 3}, "盒", "单位“盒”不是商品“S02”的单位“瓶”。请用“修改”改正这一行的单位。"},
        {"the goods' unit between spaces", {"S02", 3, false, 3}, " 瓶 ", ""},
        {"no unit", {"S02", 3, false, 3}, "", ""},
        {"箱 on whole boxes", {"S01", 2, true, 25}, "箱", "boxes"},
        {"the goods' unit on whole boxes", {"S01", 2, true, 25}, "盒", ""},
    };
    for (const Case& u : cases) {
        SCOPED_TRACE(u.what);
        type(c, {u.line});
        sqlExec(QStringLiteral("update %1 set dw= :dw").arg(k.scratch), {{"dw", QString::fromUtf8(u.dw)}});
        QString expected = QString::fromUtf8(u.refusal);
        if (expected == QLatin1String("boxes"))
            expected = k.wholeBoxes ? QString() : QStringLiteral("单位“箱”不是商品“S01”的单位“盒”。请用“修改”改正这一行的单位。");
        const Snapshot before = everyTable();
        const QString failure = failureOf([&] { c.save(header(c, nextNumber(c)), QString()); });
        EXPECT_EQ(failure, expected);
        if (!expected.isEmpty()) {
            EXPECT_EQ(changedSince(before), QStringList());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnitGuard, ::testing::ValuesIn(kEveryKind),
                         [](const ::testing::TestParamInfo<const KindCase*>& i) { return std::string(i.param->name); });

namespace {

// The columns a line names a warehouse in, and what a save's refusal calls
// each; the header's own is its in-warehouse for drckmc, else its ckmc.
const std::pair<const char*, const char*> kWarehouseColumns[] = {
    {"ckmc", "仓库"}, {"dcckmc", "调出仓库"}, {"drckmc", "调入仓库"}};

QString headersOwn(const DocumentHeader& h, const QString& column) { return column == QLatin1String("drckmc") ? h.drckmc : h.ckmc; }

QString otherThan(const QString& warehouse) { return warehouse == kMain ? kShop : kMain; }

QString enteredElsewhere(const char* noun, const QString& named, const QString& own)
{
    return QStringLiteral("商品“S02”这一行是在%1“%2”下录入的，不是本单的%1“%3”。请删除这一行，在本单的%1下重新录入。")
        .arg(QString::fromUtf8(noun), named, own);
}

Stock change(const Stock& from, const Stock& to)
{
    Stock d{};
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = to[i] - from[i];
    return d;
}

class WarehouseGuard : public KindFixture, public ::testing::WithParamInterface<const KindCase*> {};

} // namespace

// Every kind, as its save shows it: a kind whose save takes S02 out of a
// warehouse holds its lines to the warehouses they were entered under.
// A line named under another warehouse than the header's refuses the save,
// naming both, and changes nothing; so does a stored document opened again
// by 修改 with another warehouse in its header. A line under the header's
// warehouse, or under none (handed over from another document), moves what
// a line of the header's moves. A kind that takes no stock out saves its
// lines where its header says.
TEST_P(WarehouseGuard, ALineTakesStockOnlyFromTheWarehouseItWasEnteredUnder)
{
    const KindCase& c = *GetParam();
    const DocumentKind& k = c.docKind();

    type(c, {{"S02", 3, false, 3}});
    const Stock start = stock();
    const QString stored = c.save(header(c, nextNumber(c)), QString()).number;
    const Stock moved = change(start, stock());
    const bool takes = moved[1] < 0 || moved[3] < 0;

    for (const auto& [column, noun] : kWarehouseColumns) {
        if (!k.carries(column))
            continue;
        SCOPED_TRACE(column);
        const DocumentHeader h = header(c, nextNumber(c));
        const QString own = headersOwn(h, QLatin1String(column));
        type(c, {{"S02", 3, false, 3}});
        sqlExec(QStringLiteral("update %1 set %2= :w").arg(k.scratch, QLatin1String(column)), {{"w", otherThan(own)}});
        const Snapshot before = everyTable();
        const QString failure = failureOf([&] { c.save(h, QString()); });
        if (takes) {
            EXPECT_EQ(failure, enteredElsewhere(noun, otherThan(own), own));
            EXPECT_EQ(changedSince(before), QStringList());
        } else {
            EXPECT_EQ(failure, QString());
        }

        for (const QString& named : {own, QString()}) {
            SCOPED_TRACE(named.toStdString());
            type(c, {{"S02", 3, false, 3}});
            sqlExec(QStringLiteral("update %1 set %2= :w").arg(k.scratch, QLatin1String(column)), {{"w", named}});
            const Stock from = stock();
            EXPECT_EQ(failureOf([&] { c.save(header(c, nextNumber(c)), QString()); }), QString());
            EXPECT_EQ(change(from, stock()), moved);
        }
    }

    // 修改: the stored lines opened again, the header turned to the other warehouse.
    SCOPED_TRACE("修改");
    CopyStoredToScratch(k, stored, OperatorName);
    const Snapshot before = everyTable();
    const QString failure = failureOf([&] { c.save(header(c, stored, kShop), stored); });
    if (takes) {
        const auto& [column, noun] = *std::find_if(std::begin(kWarehouseColumns), std::end(kWarehouseColumns),
                                                   [&k](const auto& w) { return k.carries(w.first); });
        SCOPED_TRACE(column);
        EXPECT_EQ(failure, enteredElsewhere(noun, kMain, kShop));
        EXPECT_EQ(changedSince(before), QStringList());
    } else {
        EXPECT_EQ(failure, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WarehouseGuard, ::testing::ValuesIn(kEveryKind),
                         [](const ::testing::TestParamInfo<const KindCase*>& i) { return std::string(i.param->name); });
