#include "core/printbuffer.h"
#include "core/wholebox.h"
#include "documentcore/scratchlines.h"
#include "documentcore/handovers.h"
#include "documentcore/kindcases.h"

#include <functional>

// A whole-box line counts the pieces per box its goods came in when it was
// saved: the goods packed anew afterwards (S01 from 10 to 4 a box, as a
// re-import of the goods does) change no figure of a saved document, what
// its delete takes back, or what a document made from it or returning it
// moves.

namespace {

const KindCase* const kBoxKinds[] = {&kStockIn, &kStockInReturn, &kStockOut, &kStockOutReturn, &kPurchase};

class PackedDocument : public KindFixture, public ::testing::WithParamInterface<const KindCase*> {
protected:
    const KindCase& kind() const { return *GetParam(); }
    const DocumentKind& doc() const { return kind().docKind(); }

    void repack() { sqlExec("update dd_spmcb set zxs=4 where spbh='S01'"); }

    // The stored lines as goods/quantity/whole box/pieces per box.
    QStringList packedLines(const QString& number) const
    {
        return rows(QStringLiteral("select spbh,sl,sfzx,zxs from %1 where %2= :no order by iid").arg(doc().lines, doc().key),
                    {{"no", number}});
    }

    // The header's quantity, and the lines' as every list and report adds them.
    QString quantities(const QString& number) const
    {
        return rows(QStringLiteral("select h.sl,(select sum(%1) from %2 l where l.%3=h.%3) from %4 h where h.%3= :no")
                        .arg(WholeBox::piecesSql(QStringLiteral("l")), doc().lines, doc().key, doc().header),
                    {{"no", number}})
            .join(QLatin1Char(' '));
    }
};

} // namespace

TEST_P(PackedDocument, KeepsItsBoxesAsTheyWerePacked)
{
    const QString no = saveTwoLines(kind());
    const Stock saved = stock();
    // S02 has no pieces per box on file: its line keeps 0.
    EXPECT_EQ(packedLines(no), (QStringList{"S02/3/False/0", "S01/2/True/10"}));

    repack();
    EXPECT_EQ(quantities(no), QStringLiteral("23/23"));

    // Opened again, its lines keep their packing in the entry window's
    // total and in the printed one; saved again, they keep it too, and a
    // box typed now counts the goods' 4.
    CopyStoredToScratch(doc(), no);
    EXPECT_EQ(ScratchTotals(doc()).qty, 23);
    PrintLineShape printed;
    printed.qtyColumn = doc().quantity;
    printed.wholeBoxes = true;
    EXPECT_EQ(ScratchTotals(doc().scratch, printed).qty, 23);
    AppendScratchLines(doc(), typed(doc(), {{"S01", 1, true, 10}}));
    kind().save(header(kind(), no), no);
    EXPECT_EQ(packedLines(no), (QStringList{"S02/3/False/0", "S01/2/True/10", "S01/1/True/4"}));
    EXPECT_EQ(quantities(no), QStringLiteral("27/27"));
    Stock more = saved;
    if (doc().movesStock)
        more[0] += saved[0] < 0 ? -4 : 4;
    EXPECT_EQ(stock(), more);

    // Its delete takes back the pieces it moved.
    kind().remove(no);
    EXPECT_EQ(stock(), (Stock{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackedDocument, ::testing::ValuesIn(kBoxKinds),
                         [](const auto& info) { return std::string(info.param->name); });

namespace {

// A document made from another, or returning it, after the goods were
// packed anew.
struct MadeFrom {
    const char* name;
    const KindCase* source;
    const KindCase* made;
    std::function<HandOver(const QString& source, const QString& number)> handOver;
    // The source's header column that shows what was returned against it;
    // empty: none.
    const char* returned;
};

const MadeFrom kMadeFrom[] = {
    {"PurchaseReceived", &kPurchase, &kStockIn, LinesOfPurchaseForStockIn, ""},
    {"StockInSoldOn", &kStockIn, &kStockOut, LinesOfStockInForStockOut, ""},
    {"StockInReturned", &kStockIn, &kStockInReturn,
     [](const QString& s, const QString& n) { return *LinesOfSourceForReturn(StockInReturnKind(), s, QString(), n); },
     "thsl"},
    {"StockOutReturned", &kStockOut, &kStockOutReturn,
     [](const QString& s, const QString& n) { return *LinesOfSourceForReturn(StockOutReturnKind(), s, QString(), n); },
     "thsl"},
};

void PrintTo(const MadeFrom& m, std::ostream* os) { *os << m.name; }

class MadeFromPacked : public KindFixture, public ::testing::WithParamInterface<MadeFrom> {};

} // namespace

// Its lines keep the boxes of the lines they come from: the 2 boxes move
// 20 pieces, and what a return gives back is what came in.
TEST_P(MadeFromPacked, TakesTheBoxesOfItsSource)
{
    const MadeFrom& m = GetParam();
    const QString source = saveTwoLines(*m.source);
    const DocumentKind& from = m.source->docKind();
    const DocumentKind& made = m.made->docKind();
    const Stock before = stock();
    sqlExec(QStringLiteral("update %1 set sfxz=1").arg(from.lines));  // every line ticked in the picker
    sqlExec("update dd_spmcb set zxs=4 where spbh='S01'");

    const QString number = nextNumber(*m.made);
    const HandOver h = m.handOver(source, number);
    ReplaceScratchLines(made, h.lines);
    DocumentHeader typedHeader = header(*m.made, number);
    typedHeader.source = source;
    m.made->save(typedHeader, QString());

    EXPECT_EQ(rows(QStringLiteral("select spbh,sl,zxs from %1 where %2= :no and sfzx<>0").arg(made.lines, made.key),
                   {{"no", number}}),
              QStringList{"S01/2/10"});
    EXPECT_EQ(rows(QStringLiteral("select sl from %1 where %2= :no").arg(made.header, made.key), {{"no", number}}),
              QStringList{"23"});
    Stock moved = before;
    const double in = made.id == DocKind::StockIn || made.id == DocKind::StockOutReturn ? 1 : -1;
    moved[0] += in * 20;
    moved[1] += in * 3;
    EXPECT_EQ(stock(), moved);
    if (*m.returned) {
        EXPECT_EQ(rows(QStringLiteral("select %1 from %2 where %3= :no").arg(QLatin1String(m.returned), from.header, from.key),
                       {{"no", source}}),
                  QStringList{"23"});
    }
}

INSTANTIATE_TEST_SUITE_P(HandOvers, MadeFromPacked, ::testing::ValuesIn(kMadeFrom),
                         [](const auto& info) { return std::string(info.param.name); });
