#include "documentcore/kindcases.h"
#include "support/data/documentannounced.h"
#include "documentcore/handovers.h"

namespace {

// What a kind's save does with the lines every case types (3 pieces of
// S02, 2 boxes of S01 out of or into the main warehouse).
struct SaveCase {
    const KindCase* kind;
    const char* headerColumns;  // what the stored header is read by
    const char* header;         // and what it holds
    double qty;                 // its quantity: the boxes in pieces where the kind moves pieces
    Stock afterNew;             // stock after the first save
    // After the same number is saved again with 1 box of S01 and 5 pieces
    // of S02 out of or into the shop.
    Stock afterResave;
    // After the first document is saved again with 3 whole boxes of S02,
    // which has no pieces per box, where the kind takes them as typed.
    Stock boxAsTyped;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.kind->name; }

const SaveCase kSaves[] = {
    {&kStockIn, "khbh,khmc,ckmc,sl,je,skfs,bzsm,substr(drq,1,10)", "G01/华联批发/总仓/23/59/现金/备注/2026-03-05", 23,
     {20, 3, 0, 0}, {0, 0, 10, 5}, {}},
    {&kStockInReturn, "khbh,khmc,ckmc,sl,je,bzsm,substr(drq,1,10)", "G01/华联批发/总仓/23/59/备注/2026-03-05", 23,
     {-20, -3, 0, 0}, {0, 0, -10, -5}, {}},
    {&kStockOut, "khbh,khmc,ckmc,sl,je,skfs,xslx,bzsm,substr(drq,1,10)", "K01/百姓药房/总仓/23/59/现金/批发/备注/2026-03-05", 23,
     {-20, -3, 0, 0}, {0, 0, -10, -5}, {}},
    {&kStockOutReturn, "khbh,khmc,ckmc,sl,je,skfs,bzsm,substr(drq,1,10)", "K01/百姓药房/总仓/23/59/现金/备注/2026-03-05", 23,
     {20, 3, 0, 0}, {0, 0, 10, 5}, {}},
    {&kPurchase, "khbh,khmc,sl,je,djlx,bzsm,substr(drq,1,10)", "G01/华联批发/23/59/采购单/备注/2026-03-05", 23,
     {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {&kTransfer, "dcckmc,drckmc,dbsl,bzsm,substr(drq,1,10)", "总仓/东店/5/备注/2026-03-05", 5,
     {-2, -3, 2, 3}, {1, 5, -1, -5}, {0, -3, 0, 3}},
    {&kWriteOff, "ckmc,sl,je,xslx,bzsm,substr(drq,1,10)", "总仓/5/59/批发/备注/2026-03-05", 5,
     {-2, -3, 0, 0}, {0, 0, -1, -5}, {0, -3, 0, 0}},
};

class DocumentSave : public KindFixture, public ::testing::WithParamInterface<SaveCase> {
protected:
    const KindCase& kind() const { return *GetParam().kind; }
    const DocumentKind& doc() const { return kind().docKind(); }

    QStringList said(const QString& number) const { return DocumentAnnounced(doc(), number); }

    QStringList storedHeader(const QString& number) const
    {
        return rows(QStringLiteral("select %1 from %2 where %3= :no").arg(QLatin1String(GetParam().headerColumns), doc().header, doc().key),
                    {{"no", number}});
    }
};

const QStringList kTwoLines{"S02/3/False/2026-03-05", "S01/2/True/2026-03-05"};

} // namespace

// A new document keeps its shown number, stores its header and lines as
// typed, moves each line's stock as its kind does (whole boxes in pieces
// where stock is counted in pieces, a transfer from one warehouse into the
// other, a purchase not at all), and is announced once, with the stock it moved, after its commit.
TEST_P(DocumentSave, ANewDocumentIsStoredMovesStockAndIsAnnouncedOnce)
{
    type(kind(), {{"S02", 3, false, 3}, {"S01", 2, true, 25}});
    const QString shown = nextNumber(kind());
    HeardChanges heard;
    const SavedDocument saved = kind().save(header(kind(), shown), QString());
    EXPECT_EQ(saved.number, shown);
    EXPECT_FALSE(saved.renumbered);
    EXPECT_EQ(saved.qty, GetParam().qty);
    EXPECT_EQ(storedHeader(shown), QStringList{GetParam().header});
    EXPECT_EQ(storedLines(doc(), shown), kTwoLines);
    EXPECT_EQ(stock(), GetParam().afterNew);
    EXPECT_EQ(heard.said, said(shown));
}

// Saving the opened number again replaces the document: what the stored
// lines moved goes back to the warehouse they named, the new lines move out
// of or into the one the header names now, and one document of the number
// is left.
TEST_P(DocumentSave, SavingTheOpenedNumberAgainReplacesTheDocument)
{
    const QString no = saveTwoLines(kind());
    type(kind(), {{"S01", 1, true, 25}, {"S02", 5, false, 3}});
    HeardChanges heard;
    const SavedDocument saved = kind().save(header(kind(), no, kShop), no);
    EXPECT_EQ(saved.number, no);
    EXPECT_FALSE(saved.renumbered);
    EXPECT_EQ(storedHeaders(doc(), no), 1);
    EXPECT_EQ(storedLines(doc(), no), (QStringList{"S01/1/True/2026-03-05", "S02/5/False/2026-03-05"}));
    EXPECT_EQ(stock(), GetParam().afterResave);
    EXPECT_EQ(heard.said, said(no));
}

// A number shown in one window and stored meanwhile by another is never
// replaced, nor is the document a window opened when it shows another
// number: the save draws a new number and both stored documents stay.
TEST_P(DocumentSave, AShownNumberStoredMeanwhileIsRenumbered)
{
    const QString opened = saveTwoLines(kind());
    const QString shown = saveTwoLines(kind());
    struct Case {
        const char* what;
        QString opened;
    };
    const Case cases[] = {{"a new document", QString()}, {"another document opened", opened}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(kind(), {{"S02", 1, false, 3}});
        const Stock was = stock();
        HeardChanges heard;
        const SavedDocument saved = kind().save(header(kind(), shown), c.opened);
        EXPECT_TRUE(saved.renumbered);
        EXPECT_NE(saved.number, shown);
        EXPECT_NE(saved.number, opened);
        EXPECT_EQ(storedLines(doc(), saved.number), QStringList{"S02/1/False/2026-03-05"});
        // One piece of S02 moved as the kind moves it, and nothing else.
        const Stock& three = GetParam().afterNew;
        EXPECT_EQ(stock(), (Stock{was[0], was[1] + three[1] / 3, was[2], was[3] + three[3] / 3}));
        EXPECT_EQ(heard.said, said(saved.number));
    }
    EXPECT_EQ(storedLines(doc(), opened), kTwoLines);
    EXPECT_EQ(storedLines(doc(), shown), kTwoLines);
}

// A save that fails on its way, while it replaces the stored document,
// leaves every table as it was, the scratch lines with what was typed
// included, and announces nothing.
TEST_P(DocumentSave, AFailurePartWayLeavesEverythingAsItWas)
{
    const QString no = saveTwoLines(kind());
    struct Case {
        const char* what;
        std::vector<Typed> lines;
        const char* refusedWrite;  // the write that fails; none: the lines are refused
        QString failure;           // part of what the caller hears
    };
    const Case cases[] = {
        {"a line of unknown goods", {{"S01", 1, false, 25}, {"S99", 1, false, 1}}, nullptr, Entry::unknownGoodsMessage("S99")},
        {"the header cannot be written", {{"S01", 1, false, 25}, {"S02", 1, false, 3}}, "insert", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(kind(), c.lines);
        if (c.refusedWrite)
            refuse(QLatin1String(c.refusedWrite), doc().header);
        const Snapshot before = everyTable();
        HeardChanges heard;
        const QString failure = failureOf([&] { kind().save(header(kind(), no, kShop), no); });
        EXPECT_TRUE(failure.contains(c.failure)) << failure.toStdString();
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
    }
}

// Goods without pieces per box on a whole-box line: the kinds that count
// stock in pieces refuse the save, naming the goods, and leave everything
// as it was; the others store the line and move its quantity as typed.
TEST_P(DocumentSave, AWholeBoxOfGoodsWithoutPiecesPerBox)
{
    const QString no = saveTwoLines(kind());
    type(kind(), {{"S02", 3, true, 3}});
    const Snapshot before = everyTable();
    HeardChanges heard;
    const QString failure = failureOf([&] { kind().save(header(kind(), no), no); });
    if (kind().refusesBoxWithoutPieces) {
        EXPECT_TRUE(failure.contains(QLatin1String("S02"))) << failure.toStdString();
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
    } else {
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(storedLines(doc(), no), QStringList{"S02/3/True/2026-03-05"});
        EXPECT_EQ(stock(), GetParam().boxAsTyped);
        EXPECT_EQ(heard.said, said(no));
    }
}

// Each line is stored in the unit of its goods on file, whatever the
// window held: an empty unit (a name typed without the picker), another
// letter case; 箱 on a whole-box line where the kind counts whole boxes
// (the goods' unit where it moves plain quantities); goods that keep no
// unit leave the line's own.
TEST_P(DocumentSave, EachLineIsStoredInTheUnitOfItsGoods)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,dw) values('S03','散茶',''),('S04','红茶','kg')");
    type(kind(), {{"S02", 3, false, 3}, {"S01", 2, true, 25}, {"S03", 1, false, 4}, {"S04", 1.5, false, 8}});
    sqlExec(QStringLiteral("update %1 set dw=case spbh when 'S02' then '' when 'S01' then '盒' when 'S03' then '两' else 'KG' end")
                .arg(doc().scratch));
    const QString no = kind().save(header(kind(), nextNumber(kind())), QString()).number;
    const QString box = doc().wholeBoxes ? QStringLiteral("箱") : QStringLiteral("盒");
    EXPECT_EQ(column(QStringLiteral("select spbh||'/'||dw from %1 where %2= :no order by iid").arg(doc().lines, doc().key), {{"no", no}}),
              QStringList({"S02/瓶", "S01/" + box, "S03/两", "S04/kg"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentSave, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.kind->name); });

namespace {

// The kinds whose header names a supplier or a customer.
class PartySave : public KindFixture, public ::testing::WithParamInterface<const KindCase*> {
protected:
    // Saves the stored document `no` again with the lines typed, under
    // `khbh`; what the caller hears, empty when it was stored.
    QString saveUnder(const QString& no, const QString& khbh)
    {
        const KindCase& c = *GetParam();
        DocumentHeader h = header(c, no);
        h.khbh = khbh;
        return failureOf([&] { c.save(h, no); });
    }
};

const KindCase* const kPartyKinds[] = {&kStockIn, &kStockInReturn, &kStockOut, &kStockOutReturn, &kPurchase};

} // namespace

// A header whose party code is on no file (a word or a sign typed by hand,
// the other book's code, a warehouse's) is refused naming the code, and the
// save writes nothing, the lines typed included. The party's own code in
// another letter case is the party.
TEST_P(PartySave, APartyNotOnFileIsRefusedNamingTheCodeAndNothingIsWritten)
{
    const KindCase& c = *GetParam();
    const bool customers = c.docKind().party == PartyBook::Customers;
    const QString refusal = customers ? QStringLiteral("客户编号“%1”在客户资料中不存在，请选择客户！")
                                      : QStringLiteral("供货商编号“%1”在供货商资料中不存在，请选择供货商！");
    const QString no = saveTwoLines(c);
    const struct {
        const char* what;
        QString khbh;
        bool stored;
    } cases[] = {
        {"a word", QStringLiteral("螺丝"), false},
        {"a sign", QStringLiteral("\U0001F600"), false},
        {"the other book's code", customers ? QStringLiteral("G01") : QStringLiteral("K01"), false},
        {"a warehouse's code", QStringLiteral("01"), false},
        {"its own code in small letters", customers ? QStringLiteral("k01") : QStringLiteral("g01"), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        type(c, {{"S02", 1, false, 3}});
        const Snapshot before = everyTable();
        HeardChanges heard;
        const QString failure = saveUnder(no, k.khbh);
        if (k.stored) {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(storedLines(c.docKind(), no), QStringList{"S02/1/False/2026-03-05"});
            continue;
        }
        EXPECT_EQ(failure, refusal.arg(k.khbh));
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PartySave, ::testing::ValuesIn(kPartyKinds),
                         [](const auto& info) { return std::string(info.param->name); });

namespace {
class RequestSave : public KindFixture {};
} // namespace

// A request goes to a branch: its code is a warehouse's, and a supplier's
// code is refused as no branch. The branch is named as the warehouses'
// list names it, whatever name the window held.
TEST_F(RequestSave, ARequestNamesABranchNotASupplier)
{
    const struct {
        const char* khbh;
        const char* refusal;  // empty: stored
    } cases[] = {{"02", ""}, {"G01", "仓库编号“G01”在仓库名称设置中不存在，请选择仓库！"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.khbh);
        type(kPurchase, {{"S02", 1, false, 3}});
        DocumentHeader h = header(kPurchase, nextNumber(kPurchase));
        h.djlx = QStringLiteral("申请单");
        h.khbh = QString::fromUtf8(k.khbh);
        h.khmc = QStringLiteral("手填名称");
        h.deposit = 5;
        const int before = sqlCount("dd_cghzb");
        EXPECT_EQ(failureOf([&] { SavePurchase(h, QString()); }), QString::fromUtf8(k.refusal));
        EXPECT_EQ(sqlCount("dd_cghzb"), before + (*k.refusal ? 0 : 1));
    }
    EXPECT_EQ(namesStoredUnder("02"), QStringList({"dd_cghzb: 东店", "dd_cgmxb: 东店", "dd_hkb: 东店"}));
}

namespace {
class PartyNameSave : public KindFixture {};
} // namespace

// Whatever name the window held beside the code (typed by hand, left empty,
// the one it had before it was renamed), every kind that names a party saves it with the name
// the party has on file: on the header, on every line and on the money the
// save keeps (a purchase's deposit), whatever table names it.
TEST_F(PartyNameSave, TheSaveNamesThePartyAsItsFileDoes)
{
    struct Typed {
        const char* what;
        const char* name;
    };
    const Typed typedNames[] = {{"a name typed by hand", "手填名称"}, {"no name", ""}, {"the name it had before", "改名前的名称"}};
    for (const KindCase* c : kEveryKind) {
        if (c->docKind().party == PartyBook::None)
            continue;  // transfers and write-offs name no party
        for (const Typed& t : typedNames) {
            SCOPED_TRACE(std::string(c->name) + ", " + t.what);
            type(*c, {{"S02", 1, false, 3}});
            DocumentHeader h = header(*c, nextNumber(*c));
            h.khmc = QString::fromUtf8(t.name);
            h.deposit = 5;
            c->save(h, QString());
            const QStringList stored = namesStoredUnder(h.khbh);
            const QString onFile = QString::fromUtf8(c->partyName);
            EXPECT_TRUE(stored.contains(c->docKind().header + ": " + onFile)) << stored.join(',').toStdString();
            EXPECT_TRUE(stored.contains(c->docKind().lines + ": " + onFile)) << stored.join(',').toStdString();
            for (const QString& name : stored)
                EXPECT_EQ(name.section(QStringLiteral(": "), 1), onFile) << name.toStdString();
        }
    }
}

namespace {

// A return saved against a source document of 3 pieces of S02 and 2 boxes
// (20 pieces) of S01.
struct ReturnCase {
    const char* name;
    std::vector<Typed> earlier;  // a return stored against the source before; none: empty
    bool againEarlier;           // the case saves that return again
    std::vector<Typed> lines;
    const char* refusal;         // %1: the source; empty: the return is stored
};

const ReturnCase kReturnCases[] = {
    {"EverythingTheSourceHolds", {}, false, {{"S01", 20, false, 25}, {"S02", 3, false, 3}}, ""},
    {"OnePieceMore", {}, false, {{"S02", 1, false, 3}, {"S01", 21, false, 25}},
     "商品「板蓝根（S01）」退货21，超过%1的可退数量20，不能保存！"},
    {"WholeBoxesCountInPieces", {}, false, {{"S01", 2, true, 25}}, ""},
    {"ABoxTooMany", {}, false, {{"S01", 3, true, 25}}, "商品「板蓝根（S01）」退货30，超过%1的可退数量20，不能保存！"},
    {"WhatAnEarlierReturnTookIsGone", {{"S02", 2, false, 3}}, false, {{"S02", 2, false, 3}},
     "商品「感冒灵（S02）」退货2，超过%1的可退数量1，不能保存！"},
    {"AReturnSavedAgainDoesNotCountItself", {{"S02", 3, false, 3}}, true, {{"S02", 3, false, 3}}, ""},
    {"AReturnSavedAgainMayNotGrow", {{"S02", 3, false, 3}}, true, {{"S02", 4, false, 3}},
     "商品「感冒灵（S02）」退货4，超过%1的可退数量3，不能保存！"},
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ReturnSave : public KindFixture, public ::testing::WithParamInterface<std::tuple<ReturnPair, ReturnCase>> {
protected:
    const ReturnPair& pair() const { return std::get<0>(GetParam()); }
    const KindCase& returns() const { return *pair().returns; }

    DocumentHeader returnHeader(const QString& number, const QString& source) const
    {
        DocumentHeader h = header(returns(), number);
        h.source = source;
        return h;
    }
};

} // namespace

// No more of a goods item goes back than the source document holds, less
// what its other returns took, counted in pieces: the books' refusal
// reaches the caller word for word and the save changes nothing.
TEST_P(ReturnSave, NoMoreGoesBackThanTheSourceHolds)
{
    const ReturnCase& c = std::get<1>(GetParam());
    const QString source = saveTwoLines(*pair().source);
    QString earlier;
    if (!c.earlier.empty())
        earlier = saveReturnAgainst(returns(), source, c.earlier);
    type(returns(), c.lines);
    const QString opened = c.againEarlier ? earlier : QString();
    const DocumentHeader h = returnHeader(c.againEarlier ? earlier : nextNumber(returns()), source);
    const Snapshot before = everyTable();
    HeardChanges heard;
    SavedDocument saved;
    const QString failure = failureOf([&] { saved = returns().save(h, opened); });
    if (QLatin1String(c.refusal).isEmpty()) {
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(saved.number, h.number);
        EXPECT_EQ(storedLines(returns().docKind(), saved.number).size(), qsizetype(c.lines.size()));
        EXPECT_EQ(heard.said, DocumentAnnounced(returns().docKind(), saved.number));
    } else {
        EXPECT_EQ(failure, QString::fromUtf8(c.refusal).arg(QString::fromUtf8(pair().sourceNoun) + source));
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(Returns, ReturnSave, ::testing::Combine(::testing::ValuesIn(kReturnPairs), ::testing::ValuesIn(kReturnCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

using ReturnedSourceSave = ReturnPairTest;

// A source document goods were returned against, saved again, must still
// hold what went back, counted in pieces: the books' refusal reaches the
// caller and the save changes nothing; lines that hold it replace the old.
TEST_P(ReturnedSourceSave, ASourceSavedAgainStillHoldsWhatWasReturned)
{
    const KindCase& source = *GetParam().source;
    const QString no = saveTwoLines(source);
    saveReturnAgainst(*GetParam().returns, no, {{"S02", 2, false, 3}, {"S01", 15, false, 25}});

    struct Case {
        const char* what;
        std::vector<Typed> lines;
        const char* refusal;  // %1: the source; empty: stored
    };
    const Case cases[] = {
        {"a piece less than went back", {{"S01", 2, true, 25}, {"S02", 1, false, 3}},
         "商品「感冒灵（S02）」已退货2，%1中的数量1不能少于已退数量，不能保存！"},
        {"boxes count in pieces", {{"S02", 2, false, 3}, {"S01", 1, true, 25}},
         "商品「板蓝根（S01）」已退货15，%1中的数量10不能少于已退数量，不能保存！"},
        {"what went back and no more", {{"S02", 2, false, 3}, {"S01", 15, false, 25}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(source, c.lines);
        const Snapshot before = everyTable();
        HeardChanges heard;
        const QString failure = failureOf([&] { source.save(header(source, no), no); });
        if (QLatin1String(c.refusal).isEmpty()) {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(storedLines(source.docKind(), no), (QStringList{"S02/2/False/2026-03-05", "S01/15/False/2026-03-05"}));
        } else {
            EXPECT_EQ(failure, QString::fromUtf8(c.refusal).arg(QString::fromUtf8(GetParam().sourceNoun) + no));
            EXPECT_EQ(changedSince(before), QStringList{});
            EXPECT_EQ(heard.said, QStringList{});
        }
    }
}

// The lines a return is picked from keep their numbers through 修改 and a
// save: a line opened again keeps the one it had, a line new to the
// document, and a second line carrying a number an earlier line has, take
// their own row ids. A return picked from the document names each line's.
TEST_P(ReturnedSourceSave, ALineKeepsItsNumberThroughASave)
{
    const KindCase& source = *GetParam().source;
    const DocumentKind& k = source.docKind();
    const QString no = saveTwoLines(source);
    const QStringList numbers = column(QStringLiteral("select hh from %1 where %2= :no order by iid").arg(k.lines, k.key), {{"no", no}});
    EXPECT_EQ(numbers, column(QStringLiteral("select iid from %1 where %2= :no order by iid").arg(k.lines, k.key), {{"no", no}}));

    CopyStoredToScratch(k, no);
    sqlExec(QStringLiteral("insert into %1(%2,spbh,spmc,sl,dj,sfzx,hh) select %2,spbh,spmc,1,dj,sfzx,hh from %1 "
                           "where iid=(select min(iid) from %1)").arg(k.scratch, k.key));
    AppendScratchLines(k, typed(k, {{"S02", 4, false, 3}}));
    source.save(header(source, no), no);
    const QStringList stored =
        rows(QStringLiteral("select spbh,hh,hh=iid from %1 where %2= :no order by iid").arg(k.lines, k.key), {{"no", no}});
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0], "S02/" + numbers[0] + "/0");
    EXPECT_EQ(stored[1], "S01/" + numbers[1] + "/0");
    EXPECT_EQ(stored[2].section('/', 2), "1");  // the copy of the first line
    EXPECT_EQ(stored[3].section('/', 2), "1");  // the new line

    sqlExec(QStringLiteral("update %1 set sfxz=1").arg(k.lines));
    const std::optional<HandOver> h = LinesOfSourceForReturn(GetParam().returns->docKind(), no, QString(), QStringLiteral("R9"));
    ASSERT_TRUE(h);
    QStringList picked;
    for (const QVariantMap& line : h->lines)
        picked << line.value(QStringLiteral("yhh")).toString();
    EXPECT_EQ(picked, column(QStringLiteral("select hh from %1 where %2= :no order by iid").arg(k.lines, k.key), {{"no", no}}));
}

INSTANTIATE_TEST_SUITE_P(Returns, ReturnedSourceSave, ::testing::ValuesIn(kReturnPairs),
                         [](const auto& info) { return std::string(info.param.name); });
