// The last guards of a save over what its lines carry, whatever brought
// them in: a unit the line cannot read (箱 on a line of single pieces) and,
// where the lines leave the header's warehouse, a line entered under
// another warehouse. Either refuses the document before anything is
// written.
#include "documentcore/kindcases.h"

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

// The kinds whose lines leave the warehouse the header names, and the
// columns that name it on a line.
struct WarehouseCase {
    const KindCase* kind;
    const char* column;
    const char* caption;
};
void PrintTo(const WarehouseCase& c, std::ostream* os) { *os << c.kind->name << "/" << c.column; }

const WarehouseCase kWarehouseCases[] = {
    {&kStockOut, "ckmc", "仓库"},
    {&kWriteOff, "ckmc", "仓库"},
    {&kTransfer, "dcckmc", "调出仓库"},
    {&kTransfer, "drckmc", "调入仓库"},
};

class WarehouseGuard : public KindFixture, public ::testing::WithParamInterface<WarehouseCase> {};

} // namespace

// The header takes the goods out of 总仓 (a transfer into 东店). A line
// entered under the other warehouse refuses the save, naming both; a line
// entered under the header's, or under none (handed over from another
// document), is saved out of the header's warehouse.
TEST_P(WarehouseGuard, ALineEnteredUnderAnotherWarehouseIsRefused)
{
    const WarehouseCase& w = GetParam();
    const KindCase& c = *w.kind;
    const DocumentKind& k = c.docKind();
    const DocumentHeader h = header(c, nextNumber(c));
    const QString own = QString::fromUtf8(w.column) == QLatin1String("drckmc") ? h.drckmc : h.ckmc;
    const QString other = own == kMain ? kShop : kMain;
    const QString caption = QString::fromUtf8(w.caption);

    type(c, {{"S02", 3, false, 3}});
    sqlExec(QStringLiteral("update %1 set %2= :w").arg(k.scratch, QLatin1String(w.column)), {{"w", other}});
    const Snapshot before = everyTable();
    EXPECT_EQ(failureOf([&] { c.save(h, QString()); }),
              QStringLiteral("商品“S02”这一行是在%1“%2”下录入的，不是本单的%1“%3”。请删除这一行，在本单的%1下重新录入。")
                  .arg(caption, other, own));
    EXPECT_EQ(changedSince(before), QStringList());

    for (const QString& named : {own, QString()}) {
        SCOPED_TRACE(named.toStdString());
        type(c, {{"S02", 3, false, 3}});
        sqlExec(QStringLiteral("update %1 set %2= :w").arg(k.scratch, QLatin1String(w.column)), {{"w", named}});
        const Stock start = stock();
        const QString number = nextNumber(c);
        EXPECT_EQ(failureOf([&] { c.save(header(c, number), QString()); }), QString());
        EXPECT_EQ(stock()[1], start[1] - 3);  // S02 out of 总仓
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WarehouseGuard, ::testing::ValuesIn(kWarehouseCases),
                         [](const ::testing::TestParamInfo<WarehouseCase>& i) {
                             return std::string(i.param.kind->name) + "_" + i.param.column;
                         });
