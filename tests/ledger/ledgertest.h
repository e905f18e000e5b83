/*
 * Gives the ledger tests a fixture on the database fixture and its read helpers. The add helpers
 * insert goods and stock rows through bound parameters; stockRow and stockRows read stock back by
 * goods code and warehouse; line builds an in-memory StockLine to pass to the ledger.
 */
#pragma once
#include "core/dbhouse.h"
#include "ledger/ledger.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

#include <QVariantMap>

// A fresh database with helpers that build goods and stock rows and read
// back what the ledger stored.
class LedgerTest : public DbTest, public DbReads {
protected:
    void addGoods(const QString& spbh, const QString& spmc, const QVariant& zxs = 0,
                  const QString& xhgg = QString(), const QString& dw = QStringLiteral("瓶"))
    {
        sqlExec(QStringLiteral("insert into dd_spmcb(spbh,spmc,xhgg,dw,zxs) values(:spbh,:spmc,:xhgg,:dw,:zxs)"),
                {{QStringLiteral("spbh"), spbh}, {QStringLiteral("spmc"), spmc}, {QStringLiteral("xhgg"), xhgg},
                 {QStringLiteral("dw"), dw}, {QStringLiteral("zxs"), zxs}});
    }

    void addStock(const QString& spbh, const QString& ckmc, double kcsl)
    {
        // spmc is bound to the goods code itself, so the stock row's name is its code.
        sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values(:spbh,:ckmc,:spbh,:kcsl)"),
                {{QStringLiteral("spbh"), spbh}, {QStringLiteral("ckmc"), ckmc}, {QStringLiteral("kcsl"), kcsl}});
    }

    QVariantMap stockRow(const QString& spbh, const QString& ckmc)
    {
        return row(QStringLiteral("select * from dd_kcb where spbh= :spbh and ckmc= :ckmc"),
                   {{QStringLiteral("spbh"), spbh}, {QStringLiteral("ckmc"), ckmc}});
    }

    // Counting lets a test tell no row, one row and duplicate rows for a goods item and warehouse
    // apart.
    int stockRows(const QString& spbh, const QString& ckmc)
    {
        return sqlCount(QStringLiteral("dd_kcb"), QStringLiteral("spbh= :spbh and ckmc= :ckmc"),
                        {{QStringLiteral("spbh"), spbh}, {QStringLiteral("ckmc"), ckmc}});
    }

    // The name is built from the code, so "A" gives "商品A", the name that refusal messages quote
    // for such lines.
    static StockLine line(const QString& spbh, double sl, bool sfzx = false, const QString& ckmc = QStringLiteral("总仓"))
    {
        StockLine l;
        l.spbh = spbh;
        l.spmc = QStringLiteral("商品") + spbh;
        l.sl = sl;
        l.sfzx = sfzx;
        l.ckmc = ckmc;
        return l;
    }
};
