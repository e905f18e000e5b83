#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/printbuffer.h"
#include "documentcore/documentkind.h"
#include "platform/db/query.h"
#include "support/data/dbtest.h"

#include <QSet>

namespace {

class DocumentKinds : public DbTest {
protected:
    QSet<QString> columnsOf(const QString& table)
    {
        QSet<QString> out;
        Query q(QStringLiteral("qcolumns"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (q.first(); !q.eof(); q.next())
            out.insert(q.field(QStringLiteral("name")).asString().toLower());
        return out;
    }
};

const DocKind kAll[] = {DocKind::StockIn,  DocKind::StockInReturn, DocKind::StockOut, DocKind::StockOutReturn,
                        DocKind::Purchase, DocKind::Transfer,      DocKind::WriteOff, DocKind::SalesOrder};

} // namespace

// Every column a kind names lies in every table it is read from or written
// to: a misspelt column in the one list would break a save, a copy of
// stored lines or a return's take of its source only when a clerk met it.
TEST_F(DocumentKinds, EveryColumnOfEveryListLiesInItsTables)
{
    for (DocKind id : kAll) {
        const DocumentKind& k = KindOf(id);
        ASSERT_EQ(k.id, id);
        struct List {
            const char* name;
            QStringList columns;
            QStringList tables;
        };
        const QStringList lineTables = k.scratch.isEmpty() ? QStringList{k.lines} : QStringList{k.lines, k.scratch};
        QStringList keyed{k.header};
        keyed += lineTables;
        std::vector<List> lists = {
            {"key", {k.key}, keyed},
            {"lineColumns", k.lineColumns, lineTables},
            {"compareColumns", k.compareColumns, lineTables},
            {"quantity", {k.quantity}, lineTables},
        };
        if (!k.source.isEmpty())
            lists.push_back({"source", {k.source}, keyed});
        if (!k.kindColumn.isEmpty())
            lists.push_back({"kindColumn", {k.kindColumn}, {k.header}});
        if (k.storesPaymentMethod)
            lists.push_back({"payment method", {QStringLiteral("skfs")}, {k.header}});
        if (k.lineTax)
            lists.push_back({"line tax", {QStringLiteral("slz"), QStringLiteral("se")}, lineTables});
        if (k.returnsAgainst)
            lists.push_back({"takenFromSource", k.takenFromSource, {k.returnsAgainst->lines, k.scratch}});
        for (const List& list : lists)
            for (const QString& table : list.tables) {
                const QSet<QString> present = columnsOf(table);
                SCOPED_TRACE(QStringLiteral("%1 %2 in %3").arg(k.header, QLatin1String(list.name), table).toStdString());
                ASSERT_FALSE(present.isEmpty()) << "no such table";
                for (const QString& c : list.columns)
                    EXPECT_TRUE(present.contains(c)) << c.toStdString();
            }
    }
}

// The numbers a kind draws are those of its own header and key, and every
// kind but the read-only sales order draws them.
TEST_F(DocumentKinds, NumbersAreDrawnFromTheKindsOwnHeader)
{
    struct Case {
        DocKind id;
        const char* prefix;
    };
    const Case cases[] = {{DocKind::StockIn, "RK"},  {DocKind::StockInReturn, "JT"}, {DocKind::StockOut, "CK"},
                          {DocKind::StockOutReturn, "CT"}, {DocKind::Purchase, "CG"}, {DocKind::Transfer, "DB"},
                          {DocKind::WriteOff, "BS"}};
    for (const Case& c : cases) {
        const DocumentKind& k = KindOf(c.id);
        SCOPED_TRACE(k.header.toStdString());
        ASSERT_NE(k.numbers, nullptr);
        EXPECT_EQ(k.prefix(), QLatin1String(c.prefix));
        EXPECT_EQ(QLatin1String(k.numbers->table), k.header);
        EXPECT_EQ(QLatin1String(k.numbers->column), k.key);
        EXPECT_TRUE(k.lineColumns.startsWith(k.key));
    }
    EXPECT_EQ(SalesOrderKind().numbers, nullptr);
    EXPECT_TRUE(SalesOrderKind().prefix().isEmpty());
}

// Core keeps the tables of the print families itself (it sits below the
// kinds): a batch print or a statement of a family reads the tables, number
// and whole boxes of its kind.
TEST_F(DocumentKinds, EachPrintFamilyReadsTheTablesOfItsKind)
{
    const std::pair<PrintFamily, const DocumentKind*> families[] = {
        {PrintFamily::StockIn, &StockInKind()},       {PrintFamily::StockInReturn, &StockInReturnKind()},
        {PrintFamily::Purchase, &PurchaseKind()},     {PrintFamily::StockOut, &StockOutKind()},
        {PrintFamily::StockOutReturn, &StockOutReturnKind()},
    };
    for (const auto& [family, kind] : families) {
        SCOPED_TRACE(kind->header.toStdString());
        const StoredDocuments& docs = StoredDocumentsOf(family);
        EXPECT_EQ(docs.headerTable, kind->header);
        EXPECT_EQ(docs.linesTable, kind->lines);
        EXPECT_EQ(docs.key, kind->key);
        EXPECT_EQ(docs.wholeBoxes, kind->wholeBoxes);
    }
}
