#include "core/dbhouse.h"
#include "core/figures.h"
#include "core/linemath.h"

Tdbhouse* dbhouse = nullptr;

namespace {

// The hook of the stock-in and stock-out scratch-line queries: an edit
// posts the line's amount rounded to the cent.
void roundPostedAmount(Query& q)
{
    q.field(QStringLiteral("je")) =
        LineMath::postedAmount(q.field(QStringLiteral("sl")).asFloat(), q.field(QStringLiteral("dj")).asFloat());
}

} // namespace

Tdbhouse::Tdbhouse(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dbhouse"));
    resetLayout();
    // The grids over the data module's queries show its figures by their
    // fields' names.
    InstallFieldFormats();
}

Tdbhouse::~Tdbhouse()
{
    if (dbhouse == this)
        dbhouse = nullptr;
}

void Tdbhouse::resetLayout()
{
    qkh.setSql(QStringLiteral("select * from tb_khb"));
    qdd.setSql(QStringLiteral("select * from tb_mxb"));
    qdd.setMaster(&qkh_s, QStringLiteral("zdjh"), QStringLiteral("zdjh"));
    qdd.setIndexFieldNames(QStringLiteral("zdjh;ixh"));
    qkhd.setSql(QStringLiteral("select * from tb_khb"));
    qddd.setSql(QStringLiteral("select * from tb_mxb"));
    qddd.setMaster(&qkhd_s, QStringLiteral("khbh"), QStringLiteral("khbh"));
    qddd.setIndexFieldNames(QStringLiteral("khbh"));
    qkhdz.setSql(QStringLiteral("select * from tb_khb"));
    qdddz.setSql(QStringLiteral("select * from tb_mxb"));
    qdddz.setMaster(&qkhdz_s, QStringLiteral("zdjh"), QStringLiteral("zdjh"));
    qdddz.setIndexFieldNames(QStringLiteral("zdjh;ixh"));
    qkdst2.setSql(QStringLiteral("select * from x_hkdyb"));
    qjzd.setSql(QStringLiteral("select * from x_jzddy"));
    qzy.setSql(QStringLiteral("select * from f_zydjbdy"));
    qsave3.setSql(QStringLiteral("select * from dd_sptpb"));
    quserk.setSql(QStringLiteral("select * from userk"));
    subfunk.setSql(QStringLiteral("select * from scd"));
    subfunk.setMaster(&funk_s, QStringLiteral("ownerename"), QStringLiteral("ownerename"));
    subfunk.setIndexFieldNames(QStringLiteral("ownerename"));
    qdcsp.setSql(QStringLiteral("select * from sfxmb"));
    qrkbd.beforePost = roundPostedAmount;
    qckbd.beforePost = roundPostedAmount;
}

void Tdbhouse::setDatabase(const QString& path, const QString& key)
{
    adoconn.setDatabase(path, key);
    adobd.setDatabase(path, key);
}

void Tdbhouse::bringSchemaUpToDate()
{
    // Columns that databases made earlier lack: the side of the period
    // statements, and the credits of saved statements. Fixed names only;
    // nothing typed by a user reaches these statements.
    static const struct {
        const char* table;
        const char* column;
        const char* type;
    } addedColumns[] = {
        {"x_cwmxb", "dzlx", "TEXT COLLATE NOCASE"},
        {"x_cwhzb", "dzlx", "TEXT COLLATE NOCASE"},
        {"x_cwmxb_bak", "dzlx", "TEXT COLLATE NOCASE"},
        {"x_cwhzb_bak", "dzlx", "TEXT COLLATE NOCASE"},
        {"x_cwmxb_bak", "ye", "REAL"},
        {"x_cwhzb_bak", "sqye", "REAL"},
        {"x_cwhzb_bak", "ye", "REAL"},
    };
    Query q(QStringLiteral("qschema"), &adoconn);
    for (const auto& added : addedColumns) {
        q.reopen(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(added.table)));
        bool present = false;
        for (q.first(); !q.eof() && !present; q.next())
            present = q.field(QStringLiteral("name")).asString().compare(QLatin1String(added.column), Qt::CaseInsensitive) == 0;
        q.close();
        if (!present)
            q.run(QStringLiteral("alter table %1 add column %2 %3")
                      .arg(QLatin1String(added.table), QLatin1String(added.column), QLatin1String(added.type)));
    }

    // A save wrote every line into two goods-led indexes of its line table
    // and into the sales-order index under an empty key: one index page at
    // a random place per line and index. The single-goods query reads the
    // report's movement index instead, and only the lines that name an
    // order are kept by order.
    q.run(QStringLiteral("drop index if exists ix_dd_rkmxb_spbh_drq"));
    q.run(QStringLiteral("drop index if exists ix_dd_ckmxb_spbh_drq"));
    q.reopen(QStringLiteral("select sql from sqlite_master where type='index' and name='ix_dd_ckmxb_ddbh_spbh'"));
    const QString orderIndex = q.eof() ? QString() : q.field(QStringLiteral("sql")).asString();
    q.close();
    if (!orderIndex.contains(QLatin1String("where"), Qt::CaseInsensitive)) {
        Transaction unit(adoconn);
        q.run(QStringLiteral("drop index if exists ix_dd_ckmxb_ddbh_spbh"));
        q.run(QStringLiteral("create index ix_dd_ckmxb_ddbh_spbh on dd_ckmxb (ddbh, spbh) where ddbh <> ''"));
        unit.commit();
    }

    // A period statement reads a counterparty's lines of one period by
    // counterparty and date: the customer lines' indexes by counterparty
    // alone give way to those (the same writes), and the supplier lines,
    // which had none, gain theirs (once, on the first start).
    {
        Transaction unit(adoconn);
        for (const char* table : {"dd_ckmxb", "dd_ckmxbth", "dd_rkmxb", "dd_rkmxbth"}) {
            const QString t = QLatin1String(table);
            q.run(QStringLiteral("drop index if exists ix_%1_khbh").arg(t));
            q.run(QStringLiteral("create index if not exists ix_%1_khbh_drq on %1 (khbh, drq)").arg(t));
        }
        unit.commit();
    }
}

void Tdbhouse::closeAll()
{
#define DBHOUSE_CLOSE(n) n.close();
    DBHOUSE_POOL(DBHOUSE_CLOSE)
    DBHOUSE_POOL_BD(DBHOUSE_CLOSE)
    DBHOUSE_SOURCED_BD(DBHOUSE_CLOSE)
    DBHOUSE_SOURCED(DBHOUSE_CLOSE)
#undef DBHOUSE_CLOSE
    adoconn.close();
    adobd.close();
}

Query* Tdbhouse::query(const QString& name) const
{
    auto* self = const_cast<Tdbhouse*>(this);
#define DBHOUSE_FIND(n) if (name.compare(QLatin1String(#n), Qt::CaseInsensitive) == 0) return &self->n;
    DBHOUSE_POOL(DBHOUSE_FIND)
    DBHOUSE_POOL_BD(DBHOUSE_FIND)
    DBHOUSE_SOURCED_BD(DBHOUSE_FIND)
    DBHOUSE_SOURCED(DBHOUSE_FIND)
#undef DBHOUSE_FIND
    return nullptr;
}

DataSource* Tdbhouse::source(const QString& name) const
{
    auto* self = const_cast<Tdbhouse*>(this);
#define DBHOUSE_FIND_S(n) if (name.compare(QLatin1String(#n "_s"), Qt::CaseInsensitive) == 0) return &self->n##_s;
    DBHOUSE_SOURCED_BD(DBHOUSE_FIND_S)
    DBHOUSE_SOURCED(DBHOUSE_FIND_S)
#undef DBHOUSE_FIND_S
    return nullptr;
}

QStringList Tdbhouse::reportDatasetNames() const
{
    return {QStringLiteral("qkhdb_s"), QStringLiteral("qdddb_s"), QStringLiteral("qkhdbd_s"),
            QStringLiteral("qddddb_s"), QStringLiteral("qkhdzdb_s"), QStringLiteral("qdddzdb_s"),
            QStringLiteral("qkdst2_s"), QStringLiteral("qjzd_s"), QStringLiteral("qzy_s")};
}

Query* Tdbhouse::reportDataset(const QString& name) const
{
    auto* self = const_cast<Tdbhouse*>(this);
    const QString n = name.toLower();
    if (n == QLatin1String("qkhdb_s")) return &self->qkh;
    if (n == QLatin1String("qdddb_s")) return &self->qdd;
    if (n == QLatin1String("qkhdbd_s")) return &self->qkhd;
    if (n == QLatin1String("qddddb_s")) return &self->qddd;
    if (n == QLatin1String("qkhdzdb_s")) return &self->qkhdz;
    if (n == QLatin1String("qdddzdb_s")) return &self->qdddz;
    if (n == QLatin1String("qkdst2_s")) return &self->qkdst2;
    if (n == QLatin1String("qjzd_s")) return &self->qjzd;
    if (n == QLatin1String("qzy_s")) return &self->qzy;
    return nullptr;
}
