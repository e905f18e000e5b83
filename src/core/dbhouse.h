#pragma once
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QObject>
#include <memory>

// Named queries on adoconn without a data source.
#define DBHOUSE_POOL(Q)                                                                   \
    Q(qcx) Q(qsum) Q(qy) Q(qz) Q(qdyy) Q(qmlq) Q(qlsh) Q(qdcjg) Q(qkcpd) Q(qtp) \
    Q(qkhdxun) Q(qkdst2) Q(qjzd) Q(qzy) Q(userk) Q(pub) Q(cx) Q(qed)
// Named queries on adobd without a data source.
#define DBHOUSE_POOL_BD(Q) Q(qsumbd) Q(qcxbd) Q(qzbd)
// Queries on adobd with a data source "<name>_s".
#define DBHOUSE_SOURCED_BD(Q) Q(qrkbd) Q(qckbd) Q(qcgbd) Q(qdbbd) Q(qkh) Q(qdd) Q(qkhd) Q(qddd)
// Queries on adoconn with a data source "<name>_s".
#define DBHOUSE_SOURCED(Q)                                                                      \
    Q(qkhdz) Q(qdddz) Q(qkhcx) Q(qgyscx) Q(qspcx) Q(qywycx) Q(qkcr) Q(qfycx) Q(qrkhzcx) Q(qrkmxcx) \
    Q(qckhzcx) Q(qckmxcx) Q(qcghzcx) Q(qcgmxcx) Q(qdbhzcx) Q(qdbmxcx) Q(qddhzcx) Q(qddmxcx)       \
    Q(qddwjcx) Q(qdcjy) Q(qdckc) Q(qdcsp) Q(qpdcx) Q(qckcx) Q(qdcfd) Q(qjxc) Q(qtjcx)             \
    Q(qhkmxcx) Q(qcwzy) Q(qkhystj) Q(qhkmx) Q(qqgystj) Q(qhgyscx) Q(qsrcx) Q(qzccx) Q(qcwhzbd)    \
    Q(qplhz) Q(qplmx) Q(qjzcx) Q(qjkh) Q(qjsf) Q(qyg) Q(qjgg) Q(qnr) Q(quserk) Q(yhgrant)         \
    Q(funk) Q(subfunk)

class Tdbwrites;

// The data module: the two connections to the database file and the pool of
// named queries that every window borrows. Its queries read; the queries
// the data functions write through are in core/dbwrites.h, which no window
// includes.
class Tdbhouse : public QObject {
    Q_OBJECT
public:
    explicit Tdbhouse(QObject* parent = nullptr);
    ~Tdbhouse() override;

    Connection adoconn{QStringLiteral("adoconn")};
    Connection adobd{QStringLiteral("adobd")};

#define DBHOUSE_DECL(n) Query n{QStringLiteral(#n), &adoconn};
#define DBHOUSE_DECL_BD(n) Query n{QStringLiteral(#n), &adobd};
#define DBHOUSE_DECL_S(n) DataSource n##_s{QStringLiteral(#n "_s"), &n};
    DBHOUSE_POOL(DBHOUSE_DECL)
    DBHOUSE_POOL_BD(DBHOUSE_DECL_BD)
    DBHOUSE_SOURCED_BD(DBHOUSE_DECL_BD)
    DBHOUSE_SOURCED(DBHOUSE_DECL)
    DBHOUSE_SOURCED_BD(DBHOUSE_DECL_S)
    DBHOUSE_SOURCED(DBHOUSE_DECL_S)
#undef DBHOUSE_DECL
#undef DBHOUSE_DECL_BD
#undef DBHOUSE_DECL_S

    // Points both connections at the database file with the key.
    void setDatabase(const QString& path, const QString& key);
    void closeAll();  // closes every query and both connections
    // Adds the columns a database made by an earlier version lacks (the side
    // of the period statements' work tables and saved copies, the credits of
    // saved copies) and the indexes it lacks, and drops those it no longer
    // needs, so that it opens and works as a new one: saved copies take their
    // credits from the figures they hold, and their summaries hold the
    // balances as a copy saved now does. Once, marked in the database's
    // version mark: stock rows labelled 箱 take the goods' own unit. And
    // whenever it finds document lines an earlier version wrote (they keep
    // no pieces per box): their documents' headers are counted again from
    // their lines in pieces, then the lines take the goods' pieces per box.
    void bringSchemaUpToDate();
    // The same for the database file at path, through a handle of its own:
    // the start runs it on a thread of its own while the windows'
    // connections stay open, and nothing they do meanwhile joins its units
    // of work.
    static void bringFileUpToDate(const QString& path, const QString& key);
    // Whether bringSchemaUpToDate has nothing to do; only reads.
    bool schemaUpToDate();

    // A query or data source by its component name (nullptr when none).
    Query* query(const QString& name) const;
    DataSource* source(const QString& name) const;
    // The datasets the report templates read, by their fixed names
    // (qkhdb_s, qdddb_s, qkhdbd_s, qddddb_s, qkhdzdb_s, qdddzdb_s,
    // qkdst2_s, qjzd_s, qzy_s).
    Query* reportDataset(const QString& name) const;
    QStringList reportDatasetNames() const;

    // Resets every fixed command and link to the stored layout.
    void resetLayout();

    // The queries that write (core/dbwrites.h: dbwrites->qup ...).
    Tdbwrites& writes() const { return *writes_; }

private:
    std::unique_ptr<Tdbwrites> writes_;
};

extern Tdbhouse* dbhouse;
