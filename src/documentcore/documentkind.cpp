#include "documentcore/documentkind.h"
#include "core/docnumbers.h"

namespace {

QStringList columns(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }

QStringList without(QStringList list, const QStringList& dropped)
{
    for (const QString& c : dropped)
        list.removeAll(c);
    return list;
}

// A counterparty document's line: its number and source, the goods line and
// the kind's own columns.
QStringList counterpartyLine(const QString& key, const QString& source, const char* own)
{
    return QStringList{key, source} + GoodsLineColumns() + columns(own);
}

const QStringList kCompared = columns("spbh,spmc,xhgg,dw,sl,dj,je,bzsm,sfzx,scrq,yxrq,ph,pzwh");

} // namespace

const QStringList& GoodsLineColumns()
{
    static const QStringList c = columns("khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,"
                                         "czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh");
    return c;
}

QString CopyValueExpression(const QString& column)
{
    static const QStringList numbers = columns("sl,dj,je,jhdj,slz,se,dbsl,dbdj,dbje");
    if (numbers.contains(column))
        return QStringLiteral("ifnull(%1,0)").arg(column);
    if (column == QLatin1String("qx"))
        return QStringLiteral("ifnull(cast(qx as integer),0)");
    if (column == QLatin1String("drq"))
        return QStringLiteral(":drq");
    return column;
}

QString DocumentKind::prefix() const { return numbers ? QString::fromLatin1(numbers->prefix) : QString(); }

QString DocumentKind::columnList() const { return lineColumns.join(QLatin1Char(',')); }

const DocumentKind& StockInKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::StockIn, QStringLiteral("dd_rkhzb"), QStringLiteral("dd_rkmxb"),
                       QStringLiteral("dd_rkmxbls"), QStringLiteral("ddbh"), QStringLiteral("cgdh"),
                       &DocNumbers::StockIn, counterpartyLine(QStringLiteral("ddbh"), QStringLiteral("cgdh"), "ckmc,slz,se"),
                       kCompared};
        d.lineTax = true;
        return d;
    }();
    return k;
}

const DocumentKind& StockInReturnKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::StockInReturn, QStringLiteral("dd_rkhzbth"), QStringLiteral("dd_rkmxbth"),
                       QStringLiteral("dd_rkmxblsth"), QStringLiteral("ddbh"), QStringLiteral("cgdh"),
                       &DocNumbers::StockInReturn, counterpartyLine(QStringLiteral("ddbh"), QStringLiteral("cgdh"), "ckmc"),
                       kCompared};
        d.storesPaymentMethod = false;
        d.returnsAgainst = &StockInKind();
        d.takenFromSource = without(GoodsLineColumns(), {QStringLiteral("ddzt")}) + columns("ckmc");
        return d;
    }();
    return k;
}

const DocumentKind& StockOutKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::StockOut, QStringLiteral("dd_ckhzb"), QStringLiteral("dd_ckmxb"),
                       QStringLiteral("dd_ckmxbls"), QStringLiteral("xsdh"), QStringLiteral("ddbh"),
                       &DocNumbers::StockOut, counterpartyLine(QStringLiteral("xsdh"), QStringLiteral("ddbh"), "xslx,skfs,ckmc"),
                       kCompared};
        d.kindColumn = QStringLiteral("xslx");
        d.kindValue = QStringLiteral("批发");
        return d;
    }();
    return k;
}

const DocumentKind& StockOutReturnKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::StockOutReturn, QStringLiteral("dd_ckhzbth"), QStringLiteral("dd_ckmxbth"),
                       QStringLiteral("dd_ckmxblsth"), QStringLiteral("xsdh"), QStringLiteral("ddbh"),
                       &DocNumbers::StockOutReturn, counterpartyLine(QStringLiteral("xsdh"), QStringLiteral("ddbh"), "skfs,ckmc"),
                       kCompared};
        d.returnsAgainst = &StockOutKind();
        d.stampsOperator = false;  // the lines keep the operator they carry
        d.takenFromSource = without(GoodsLineColumns(), {QStringLiteral("ddzt")}) + columns("skfs,xslx,ckmc");
        return d;
    }();
    return k;
}

const DocumentKind& PurchaseKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::Purchase, QStringLiteral("dd_cghzb"), QStringLiteral("dd_cgmxb"),
                       QStringLiteral("dd_cgmxbls"), QStringLiteral("cgdh"), QStringLiteral("ddbh"),
                       &DocNumbers::Purchase, counterpartyLine(QStringLiteral("cgdh"), QStringLiteral("ddbh"), "slz,se"),
                       kCompared};
        d.lineTax = true;
        d.taxFollowsAmount = true;
        d.storesPaymentMethod = false;
        return d;
    }();
    return k;
}

const DocumentKind& TransferKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::Transfer, QStringLiteral("dd_dbhzb"), QStringLiteral("dd_dbmxb"),
                       QStringLiteral("dd_dbbls"), QStringLiteral("djh"), QStringLiteral("sqdh"),
                       &DocNumbers::Transfer,
                       columns("djh,drckmc,dcckmc,spbh,spmc,xhgg,dw,scrq,yxrq,ph,pzwh,sccj,dbsl,dbdj,dbje,drq,sfzx"),
                       columns("spbh,spmc,xhgg,dw,dbsl,sccj,sfzx,scrq,yxrq,ph,pzwh")};
        d.quantity = QStringLiteral("dbsl");
        d.storesPaymentMethod = false;
        d.stampsOperator = false;
        return d;
    }();
    return k;
}

const DocumentKind& WriteOffKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::WriteOff, QStringLiteral("dd_bshzb"), QStringLiteral("dd_bsmxb"),
                       QStringLiteral("dd_bsmxbls"), QStringLiteral("xsdh"), QStringLiteral("ddbh"),
                       &DocNumbers::WriteOff, counterpartyLine(QStringLiteral("xsdh"), QStringLiteral("ddbh"), "skfs,ckmc,xslx"),
                       without(kCompared, {QStringLiteral("sfzx")})};
        d.kindColumn = QStringLiteral("xslx");
        d.kindValue = QStringLiteral("批发");
        d.storesPaymentMethod = false;
        return d;
    }();
    return k;
}

const DocumentKind& SalesOrderKind()
{
    static const DocumentKind k = [] {
        DocumentKind d{DocKind::SalesOrder, QStringLiteral("dd_hzb"), QStringLiteral("dd_mxb"), QString(),
                       QStringLiteral("ddbh"), QString(), nullptr, {}, {}};
        d.quantity = QStringLiteral("ddsl");
        d.storesPaymentMethod = false;
        return d;
    }();
    return k;
}

const DocumentKind& KindOf(DocKind id)
{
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
