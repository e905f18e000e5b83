#include "documentcore/kindcases.h"
#include "support/data/documentannounced.h"

namespace {

class DocumentDelete : public KindFixture, public ::testing::WithParamInterface<const KindCase*> {
protected:
    const KindCase& kind() const { return *GetParam(); }
    const DocumentKind& doc() const { return kind().docKind(); }

    // A payment recorded against the document's number.
    void pay(const QString& number)
    {
        sqlExec("insert into dd_hkb(zddh,qkdh,bz,hkje,khbh) values('FK1', :no, '应付款', 10, :party)",
                {{"no", number}, {"party", QString::fromUtf8(kind().party)}});
    }
};

} // namespace

// A delete takes the document's lines and header and gives back what its
// lines moved, to the warehouses they named; it is announced once, after
// its commit.
TEST_P(DocumentDelete, ADeleteTakesTheDocumentAndItsStockBack)
{
    const QString no = saveTwoLines(kind());
    HeardChanges heard;
    kind().remove(no);
    EXPECT_EQ(storedHeaders(doc(), no), 0);
    EXPECT_EQ(storedLines(doc(), no), QStringList{});
    EXPECT_EQ(stock(), (Stock{0, 0, 0, 0}));
    EXPECT_EQ(heard.said, DocumentAnnounced(doc(), no));
}

// Each delete is its own unit of work: called with none open, a delete
// that fails on its way (the header cannot be deleted; a whole-box line
// that keeps no pieces per box, of goods that lost theirs, where the kind
// gives stock back in pieces) leaves every table as it was, payments
// included, announces nothing and leaves no unit open.
TEST_P(DocumentDelete, ADeleteThatFailsChangesNothing)
{
    const QString no = saveTwoLines(kind());
    pay(no);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool applies;
    };
    const Case cases[] = {
        {"goods without pieces per box",
         [&] {
             sqlExec("update dd_spmcb set zxs=0 where spbh='S01'");
             if (doc().carries("zxs"))  // as a line saved before lines kept them
                 sqlExec(QStringLiteral("update %1 set zxs=0").arg(doc().lines));
         },
         kind().refusesBoxWithoutPieces},
        {"the header cannot be deleted", [&] { refuse(QStringLiteral("delete"), doc().header); }, true},
    };
    for (const Case& c : cases) {
        if (!c.applies)
            continue;
        SCOPED_TRACE(c.what);
        c.arrange();
        const Snapshot before = everyTable();
        HeardChanges heard;
        ASSERT_EQ(dbhouse->adoconn.transactionDepth(), 0);
        EXPECT_NE(failureOf([&] { kind().remove(no); }), QString());
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentDelete, ::testing::ValuesIn(kEveryKind),
                         [](const auto& info) { return std::string(info.param->name); });

namespace {

using StockInBatchDelete = KindFixture;

} // namespace

// The batch window deletes the ticked stock-ins all together or, when any
// of them cannot be deleted, none: wherever the failing one stands.
TEST_F(StockInBatchDelete, AllOrNone)
{
    type(kStockIn, {{"S02", 3, false, 3}});
    const QString a = kStockIn.save(header(kStockIn, nextNumber(kStockIn)), QString()).number;
    type(kStockIn, {{"S02", 1, false, 3}, {"S01", 2, true, 25}});
    const QString b = kStockIn.save(header(kStockIn, nextNumber(kStockIn)), QString()).number;
    type(kStockIn, {{"S02", 2, false, 3}});
    const QString c = kStockIn.save(header(kStockIn, nextNumber(kStockIn)), QString()).number;
    for (const QString& no : {a, b, c})
        sqlExec("insert into dd_hkb(zddh,qkdh,bz,hkje) values('FK1', :no, '应付款', 10)", {{"no", no}});

    // b's goods lost their pieces per box, and its line keeps none (saved
    // before lines kept them): b cannot give its boxes back.
    sqlExec("update dd_spmcb set zxs=0 where spbh='S01'");
    sqlExec("update dd_rkmxb set zxs=0");
    struct Case {
        const char* what;
        QStringList numbers;
    };
    const Case refused[] = {
        {"the first fails", {b, a, c}},
        {"one in the middle fails", {a, b, c}},
        {"the last fails", {a, c, b}},
    };
    for (const Case& r : refused) {
        SCOPED_TRACE(r.what);
        const Snapshot before = everyTable();
        HeardChanges heard;
        EXPECT_TRUE(failureOf([&] { DeleteStockInDocuments(r.numbers); }).contains(QLatin1String("S01")));
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
    }

    sqlExec("update dd_spmcb set zxs=10 where spbh='S01'");
    HeardChanges heard;
    DeleteStockInDocuments({a, b, c});
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 0);
    EXPECT_EQ(sqlCount("dd_hkb"), 0);
    EXPECT_EQ(stock(), (Stock{0, 0, 0, 0}));
    // Each document's deletion and the payments' are heard after the one commit.
    QStringList said;
    for (const QString& no : {a, b, c})
        said << "dd_hkb " + no << DocumentAnnounced(StockInKind(), no);
    EXPECT_EQ(heard.said, said);
}

using ReturnedSourceDelete = ReturnPairTest;

// A document goods were returned against is not deleted, whoever asks: its
// delete refuses inside its own unit (a return stored after the list asked
// counts), the batch delete of stock-ins with it, and nothing changes.
TEST_P(ReturnedSourceDelete, ADocumentWithAReturnIsNotDeleted)
{
    const KindCase& source = *GetParam().source;
    const QString no = saveTwoLines(source);
    const QString returned = saveReturnAgainst(*GetParam().returns, no, {{"S02", 1, false, 3}});

    const QString refusal = QStringLiteral("%1%2已有退货单%3，不能删除！请先删除退货单。")
                                .arg(QString::fromUtf8(GetParam().sourceNoun), no, returned);
    std::vector<std::pair<const char*, std::function<void()>>> deletes{{"its delete", [&] { source.remove(no); }}};
    if (source.kind == DocKind::StockIn)
        deletes.push_back({"the batch delete", [&] { DeleteStockInDocuments({no}); }});
    for (const auto& [what, remove] : deletes) {
        SCOPED_TRACE(what);
        const Snapshot before = everyTable();
        HeardChanges heard;
        EXPECT_EQ(failureOf(remove), refusal);
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(Returns, ReturnedSourceDelete, ::testing::ValuesIn(kReturnPairs),
                         [](const auto& info) { return std::string(info.param.name); });
