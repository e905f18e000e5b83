#pragma once
// The seven kinds of stored documents side by side, as the save and delete
// tests walk them: each kind's save and delete, its party, what a whole-box
// line of goods without pieces per box does to it, and a fixture that types
// lines, fills a header and reads the whole database back.
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "documentcore/docfixture.h"
#include "documentcore/documentcore.h"
#include "documentcore/scratchlines.h"
#include "support/data/heardchanges.h"

#include <array>
#include <map>
#include <functional>
#include <ostream>
#include <vector>

// One kind of document and what its save and delete are.
struct KindCase {
    const char* name;
    DocKind kind;
    SavedDocument (*save)(const DocumentHeader&, const QString&);
    void (*remove)(const QString&);
    const char* party;      // the supplier or customer the header names; empty: none
    const char* partyName;
    // A whole-box line of goods without pieces per box cannot be counted in
    // pieces: the kinds that move pieces refuse it.
    bool refusesBoxWithoutPieces;

    const DocumentKind& docKind() const { return KindOf(kind); }
};

inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const KindCase* c, std::ostream* os) { *os << c->name; }

inline const KindCase kStockIn{"StockIn", DocKind::StockIn, SaveStockIn, DeleteStockInDocument, "G01", "华联批发", true};
inline const KindCase kStockInReturn{"StockInReturn", DocKind::StockInReturn, SaveStockInReturn, DeleteStockInReturn, "G01", "华联批发", true};
inline const KindCase kStockOut{"StockOut", DocKind::StockOut, SaveStockOut, DeleteStockOutDocument, "K01", "百姓药房", true};
inline const KindCase kStockOutReturn{"StockOutReturn", DocKind::StockOutReturn, SaveStockOutReturn, DeleteStockOutReturn, "K01", "百姓药房", true};
inline const KindCase kPurchase{"Purchase", DocKind::Purchase, SavePurchase, DeletePurchaseDocument, "G01", "华联批发", false};
inline const KindCase kTransfer{"Transfer", DocKind::Transfer, SaveTransfer, DeleteTransfer, "", "", false};
inline const KindCase kWriteOff{"WriteOff", DocKind::WriteOff, SaveWriteOff, DeleteWriteOff, "", "", false};

inline const KindCase* const kEveryKind[] = {&kStockIn, &kStockInReturn, &kStockOut, &kStockOutReturn,
                                             &kPurchase, &kTransfer, &kWriteOff};

// A return and the kind of document it returns against.
struct ReturnPair {
    const char* name;
    const KindCase* source;
    const KindCase* returns;
    const char* sourceNoun;
};

inline void PrintTo(const ReturnPair& p, std::ostream* os) { *os << p.name; }

inline const ReturnPair kReturnPairs[] = {
    {"StockInReturn", &kStockIn, &kStockInReturn, "入库单"},
    {"StockOutReturn", &kStockOut, &kStockOutReturn, "出库单"},
};

// The two warehouses of the fixture.
inline const QString kMain = QStringLiteral("总仓");
inline const QString kShop = QStringLiteral("东店");

// One typed line: goods, quantity (boxes on a whole-box line), price.
struct Typed {
    const char* spbh;
    double qty;
    bool box;
    double price;
};

// The stock of S01 and S02 in the main warehouse, then in the shop.
using Stock = std::array<double, 4>;

// Every row of every table, by table.
using Snapshot = std::map<QString, QStringList>;

class KindFixture : public DocFixture {
protected:
    // Lines as a clerk types them into the kind's scratch table: the goods'
    // name and unit with each.
    static LineRows typed(const DocumentKind& k, const std::vector<Typed>& lines)
    {
        LineRows rows;
        for (const Typed& t : lines) {
            QVariantMap row = rowText(QStringLiteral("select spmc,dw from dd_spmcb where spbh= :b"), {{"b", t.spbh}});
            row.insert(QStringLiteral("spbh"), QString::fromUtf8(t.spbh));
            row.insert(k.quantity, t.qty);
            row.insert(QStringLiteral("sfzx"), t.box);
            if (k.id != DocKind::Transfer)  // transfers carry no price
                row.insert(QStringLiteral("dj"), t.price);
            rows.push_back(row);
        }
        return rows;
    }

    void type(const KindCase& c, const std::vector<Typed>& lines) { ReplaceScratchLines(c.docKind(), typed(c.docKind(), lines)); }

    // The next number a window of the kind shows.
    static QString nextNumber(const KindCase& c)
    {
        return NextDocumentNo(*c.docKind().numbers, QDate::currentDate(), CurrentUserId);
    }

    // A header of the kind as the entry window reads it: its party, the
    // goods out of `ckmc` (a transfer: into the other warehouse).
    static DocumentHeader header(const KindCase& c, const QString& number, const QString& ckmc = kMain)
    {
        DocumentHeader h;
        h.number = number;
        h.khbh = QString::fromUtf8(c.party);
        h.khmc = QString::fromUtf8(c.partyName);
        h.ckmc = ckmc;
        h.drckmc = ckmc == kMain ? kShop : kMain;
        h.skfs = QStringLiteral("现金");
        h.djlx = QStringLiteral("采购单");
        h.bzsm = QStringLiteral("备注");
        h.drq = QDate(2026, 3, 5);
        return h;
    }

    // The lines every case starts from: 3 pieces of S02, 2 boxes of S01
    // (10 pieces per box), stored under a new number.
    QString saveTwoLines(const KindCase& c)
    {
        type(c, {{"S02", 3, false, 3}, {"S01", 2, true, 25}});
        return c.save(header(c, nextNumber(c)), QString()).number;
    }

    // What the work raised, as the caller hears it; empty when it did not.
    static QString failureOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // A return of the lines against the stored document `source`, under a
    // new number.
    QString saveReturnAgainst(const KindCase& returns, const QString& source, const std::vector<Typed>& lines)
    {
        type(returns, lines);
        DocumentHeader h = header(returns, nextNumber(returns));
        h.source = source;
        return returns.save(h, QString()).number;
    }

    static Stock stock() { return {kcsl("S01", kMain), kcsl("S02", kMain), kcsl("S01", kShop), kcsl("S02", kShop)}; }

    // The stored lines of a document: goods, quantity, whole box, date.
    static QStringList storedLines(const DocumentKind& k, const QString& number)
    {
        return rows(QStringLiteral("select spbh,%1,sfzx,substr(drq,1,10) from %2 where %3= :no order by iid")
                        .arg(k.quantity, k.lines, k.key),
                    {{"no", number}});
    }

    static int storedHeaders(const DocumentKind& k, const QString& number)
    {
        return column(QStringLiteral("select %1 from %2 where %1= :no").arg(k.key, k.header), {{"no", number}}).size();
    }

    static Snapshot everyTable()
    {
        Snapshot out;
        for (const QString& t : column(QStringLiteral("select name from sqlite_master where type='table' order by name")))
            out[t] = rows(QStringLiteral("select * from \"%1\" order by rowid").arg(t));
        return out;
    }

    // The tables whose rows differ from the snapshot.
    static QStringList changedSince(const Snapshot& before)
    {
        const Snapshot now = everyTable();
        QStringList changed;
        for (const auto& [table, content] : now)
            if (!before.count(table) || before.at(table) != content)
                changed << table;
        for (const auto& [table, content] : before)
            if (!now.count(table))
                changed << table;
        return changed;
    }

    // Makes every write of `what` (insert, delete) to the table fail, as a
    // full disk or a broken row would, until the fixture ends.
    void refuse(const QString& what, const QString& table)
    {
        sqlExec(QStringLiteral("create temp trigger refuse_%1_%2 before %1 on %2 begin select raise(abort,'refused'); end")
                    .arg(what, table));
    }
};

// The fixture of a test that walks the two kinds of returns.
class ReturnPairTest : public KindFixture, public ::testing::WithParamInterface<ReturnPair> {};
