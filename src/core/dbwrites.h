#pragma once
// The data module's queries that write: the shared queries the data
// functions of core, ledger, documentcore and the subsystems' data files
// run their INSERT, UPDATE and DELETE statements through
// (dbwrites->qup.run(...)). Only files without widgets include this header;
// a window reads through the data module's other queries (core/dbhouse.h)
// and calls a data function to change a row.
#include "core/dbhouse.h"
#include "platform/db/editablequery.h"

// On adoconn.
#define DBWRITES_POOL(Q) Q(qin) Q(qup) Q(qdel) Q(qins) Q(qsj) Q(qsave3) Q(qups)
// On adobd, the scratch lines' connection.
#define DBWRITES_POOL_BD(Q) Q(qupbd) Q(qinsbd) Q(qsjbd) Q(qupdy)

class Tdbwrites {
public:
    explicit Tdbwrites(Tdbhouse& house) : house_(house) {}
    void closeAll();

private:
    Tdbhouse& house_;  // before the queries, which take its connections

public:
#define DBWRITES_DECL(n) EditableQuery n{QStringLiteral(#n), &house_.adoconn};
#define DBWRITES_DECL_BD(n) EditableQuery n{QStringLiteral(#n), &house_.adobd};
    DBWRITES_POOL(DBWRITES_DECL)
    DBWRITES_POOL_BD(DBWRITES_DECL_BD)
#undef DBWRITES_DECL
#undef DBWRITES_DECL_BD
};

// dbwrites->qup reads as dbhouse->qup did: the write queries of the data
// module dbhouse points at.
struct DbWritesOfHouse {
    Tdbwrites* operator->() const { return &dbhouse->writes(); }
};
inline constexpr DbWritesOfHouse dbwrites{};
