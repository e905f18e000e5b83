/*
 * Builds the table of document kinds. Each XxxKind function fills one DocumentKind inside a lambda
 * on its first call and keeps it in a function-local static, so every caller gets a reference to
 * that one object. DocumentKindTable, the friend allowed to construct a kind, makes the base: kept
 * splits the comma-separated table and key names by position, and counterparty adds the goods line
 * and whole-box columns that most kinds share. Each kind then sets its own flags, warehouses and
 * source columns on that base, and KindOf maps the enum onto these functions.
 */
#include "documentcore/documentkind.h"
#include "core/docnumbers.h"

namespace {

// Splits on commas without trimming, so a blank inside a literal would stay part of a column name.
QStringList columns(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }

// Works on its own copy: every occurrence of each dropped name is removed, and the list handed in,
// such as GoodsLineColumns, is left as it was.
QStringList without(QStringList list, const QStringList& dropped)
{
    for (const QString& c : dropped)
        list.removeAll(c);
    return list;
}

// The one warehouse a line takes its goods out of, the header's ckmc.
std::vector<LineWarehouse> outOfTheHeadersWarehouse()
{
    // A single entry: lines are held to the header's ckmc (into false).
    return {{QStringLiteral("ckmc"), QStringLiteral("仓库名称"), QStringLiteral("仓库"), false}};
}

} // namespace

// The one maker of kinds.
class DocumentKindTable {
public:
    // A kind kept in `tables` (header, lines and scratch lines) by `keys` (its
    // number and its source) with the lines `lineColumns`.
    static DocumentKind kept(DocKind id, const char* tables, const char* keys, const DocNumberRule* numbers,
                      const QStringList& lineColumns, const QStringList& compareColumns)
    {
        // Names are taken by position. QStringList::value gives an empty string past the end, so
        // the sales order's two tables leave scratch empty and its single key leaves source empty.
        const QStringList t = QString::fromLatin1(tables).split(QLatin1Char(','));
        const QStringList k = QString::fromLatin1(keys).split(QLatin1Char(','));
        DocumentKind d;
        d.id = id;
        d.header = t.value(0);
        d.lines = t.value(1);
        d.scratch = t.value(2);
        d.key = k.value(0);
        d.source = k.value(1);
        d.numbers = numbers;
        d.lineColumns = lineColumns;
        d.compareColumns = compareColumns;
        return d;
    }

    // A kind whose lines name a counterparty: its number and source, the goods
    // line, its own columns and the pieces per box a whole-box line keeps; typed
    // lines differ from stored ones in the goods, figures, note, whole boxes and
    // batch.
    static DocumentKind counterparty(DocKind id, const char* tables, const char* keys, const DocNumberRule* numbers,
                              const char* own)
    {
        // The line columns passed here are empty and are replaced below; only the thirteen compare
        // columns are kept.
        DocumentKind d = DocumentKindTable::kept(id, tables, keys, numbers, {},
                              columns("spbh,spmc,xhgg,dw,sl,dj,je,bzsm,sfzx,scrq,yxrq,ph,pzwh"));
        // Order: key, source, the 28 goods columns, the kind's own, then zxs. For a stock-in:
        // ddbh, cgdh, 28, ckmc, slz, se, hh, zxs, which makes 35.
        d.lineColumns = QStringList{d.key, d.source} + GoodsLineColumns() + columns(own) + QStringList{QStringLiteral("zxs")};
        d.wholeBoxes = true;
        return d;
    }
};

const QStringList& GoodsLineColumns()
{
    // Built once, on the first call; every later call returns the same list.
    static const QStringList c = columns("khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,"
                                         "czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh");
    return c;
}

QString CopyValueExpression(const QString& column)
{
    // A null figure is copied as 0 rather than NULL.
    static const QStringList numbers = columns("sl,dj,je,jhdj,slz,se,dbsl,dbdj,dbje");
    if (numbers.contains(column))
        return QStringLiteral("ifnull(%1,0)").arg(column);
    if (column == QLatin1String("qx"))
        return QStringLiteral("ifnull(cast(qx as integer),0)");
    // A parameter rather than a column, so any statement built from this must bind a value named
    // drq.
    if (column == QLatin1String("drq"))
        return QStringLiteral(":drq");
    return column;
}

// Empty for the sales order, which has no number rule.
QString DocumentKind::prefix() const { return numbers ? QString::fromLatin1(numbers->prefix) : QString(); }

// Exact name match with letter case; the saves use it to decide optional steps, such as writing
// je, ddzt or hh.
bool DocumentKind::carries(const char* column) const { return lineColumns.contains(QLatin1String(column)); }

QString DocumentKind::columnList() const { return lineColumns.join(QLatin1Char(',')); }

const DocumentKind& StockInKind()
{
    static const DocumentKind k = [] {
        DocumentKind d = DocumentKindTable::counterparty(DocKind::StockIn, "dd_rkhzb,dd_rkmxb,dd_rkmxbls", "ddbh,cgdh", &DocNumbers::StockIn,
                                      "ckmc,slz,se,hh");
        d.lineTax = true;
        d.party = PartyBook::Suppliers;
        return d;
    }();
    return k;
}

const DocumentKind& StockInReturnKind()
{
    static const DocumentKind k = [] {
        DocumentKind d = DocumentKindTable::counterparty(DocKind::StockInReturn, "dd_rkhzbth,dd_rkmxbth,dd_rkmxblsth", "ddbh,cgdh", &DocNumbers::StockInReturn,
                                      "ckmc,yhh");
        d.storesPaymentMethod = false;
        // Calling StockInKind here builds the stock-in kind first if it is not built yet; the
        // pointer stays valid because function statics live until the program ends.
        d.returnsAgainst = &StockInKind();
        // The 28 goods columns minus ddzt, plus ckmc and zxs: 29 columns.
        d.takenFromSource = without(GoodsLineColumns(), {QStringLiteral("ddzt")}) + columns("ckmc,zxs");
        d.party = PartyBook::Suppliers;
        d.lineWarehouses = outOfTheHeadersWarehouse();  // the goods go back to the supplier
        return d;
    }();
    return k;
}

const DocumentKind& StockOutKind()
{
    static const DocumentKind k = [] {
        DocumentKind d = DocumentKindTable::counterparty(DocKind::StockOut, "dd_ckhzb,dd_ckmxb,dd_ckmxbls", "xsdh,ddbh", &DocNumbers::StockOut,
                                      "xslx,skfs,ckmc,hh");
        d.kindColumn = QStringLiteral("xslx");
        d.kindValue = QStringLiteral("批发");
        d.party = PartyBook::Customers;
        d.lineWarehouses = outOfTheHeadersWarehouse();
        return d;
    }();
    return k;
}

const DocumentKind& StockOutReturnKind()
{
    static const DocumentKind k = [] {
        DocumentKind d = DocumentKindTable::counterparty(DocKind::StockOutReturn, "dd_ckhzbth,dd_ckmxbth,dd_ckmxblsth", "xsdh,ddbh", &DocNumbers::StockOutReturn,
                                      "skfs,ckmc,yhh");
        d.returnsAgainst = &StockOutKind();
        d.stampsOperator = false;  // the lines keep the operator they carry
        // Unlike the stock-in return, the lines also take skfs and xslx from the source: 31
        // columns.
        d.takenFromSource = without(GoodsLineColumns(), {QStringLiteral("ddzt")}) + columns("skfs,xslx,ckmc,zxs");
        d.party = PartyBook::Customers;
        return d;
    }();
    return k;
}

const DocumentKind& PurchaseKind()
{
    static const DocumentKind k = [] {
        DocumentKind d = DocumentKindTable::counterparty(DocKind::Purchase, "dd_cghzb,dd_cgmxb,dd_cgmxbls", "cgdh,ddbh", &DocNumbers::Purchase,
                                      "slz,se");
        d.lineTax = true;
        d.storesPaymentMethod = false;
        d.movesStock = false;
        d.party = PartyBook::Suppliers;
        return d;
    }();
    return k;
}

const DocumentKind& TransferKind()
{
    static const DocumentKind k = [] {
        // Built by kept rather than counterparty, so it keeps no party or goods-party columns,
        // names no party, and leaves wholeBoxes false even though its lines carry sfzx.
        DocumentKind d = DocumentKindTable::kept(DocKind::Transfer, "dd_dbhzb,dd_dbmxb,dd_dbbls", "djh,sqdh", &DocNumbers::Transfer,
                              columns("djh,drckmc,dcckmc,spbh,spmc,xhgg,dw,scrq,yxrq,ph,pzwh,sccj,dbsl,dbdj,dbje,drq,sfzx"),
                              columns("spbh,spmc,xhgg,dw,dbsl,sccj,sfzx,scrq,yxrq,ph,pzwh"));
        d.quantity = QStringLiteral("dbsl");
        d.storesPaymentMethod = false;
        d.stampsOperator = false;
        // The out-warehouse is held to the header's ckmc, the in-warehouse to its drckmc.
        d.lineWarehouses = {{QStringLiteral("dcckmc"), QStringLiteral("调出仓库"), QStringLiteral("调出仓库"), false},
                            {QStringLiteral("drckmc"), QStringLiteral("调入仓库"), QStringLiteral("调入仓库"), true}};
        return d;
    }();
    return k;
}

const DocumentKind& WriteOffKind()
{
    static const DocumentKind k = [] {
        DocumentKind d = DocumentKindTable::counterparty(DocKind::WriteOff, "dd_bshzb,dd_bsmxb,dd_bsmxbls", "xsdh,ddbh", &DocNumbers::WriteOff,
                                      "skfs,ckmc,xslx");
        // With wholeBoxes off, sfzx no longer separates typed lines from stored ones.
        d.compareColumns.removeAll(QStringLiteral("sfzx"));
        // Every line carries sfzx, and moves its plain quantity: no pieces per box.
        d.lineColumns.removeAll(QStringLiteral("zxs"));
        d.wholeBoxes = false;
        d.kindColumn = QStringLiteral("xslx");
        d.kindValue = QStringLiteral("批发");
        d.storesPaymentMethod = false;
        d.lineWarehouses = outOfTheHeadersWarehouse();
        return d;
    }();
    return k;
}

const DocumentKind& SalesOrderKind()
{
    static const DocumentKind k = [] {
        // No number rule and no line or compare columns, so carries answers false for every
        // column.
        DocumentKind d = DocumentKindTable::kept(DocKind::SalesOrder, "dd_hzb,dd_mxb", "ddbh", nullptr, {}, {});
        d.movesStock = false;
        d.quantity = QStringLiteral("ddsl");
        d.wholeBoxes = true;
        d.storesPaymentMethod = false;
        return d;
    }();
    return k;
}

const DocumentKind& KindOf(DocKind id)
{
    // A value outside the enum falls through like SalesOrder and also gets the sales-order kind.
    switch (id) {
    case DocKind::StockIn: return StockInKind();
    case DocKind::StockInReturn: return StockInReturnKind();
    case DocKind::StockOut: return StockOutKind();
    case DocKind::StockOutReturn: return StockOutReturnKind();
    case DocKind::Purchase: return PurchaseKind();
    case DocKind::Transfer: return TransferKind();
    case DocKind::WriteOff: return WriteOffKind();
    case DocKind::SalesOrder: break;
    }
    return SalesOrderKind();
}
