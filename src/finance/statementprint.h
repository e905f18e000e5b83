#pragma once
#include <QString>
#include <QVariantMap>

// The print of a period statement: its lines get one page group, the print
// buffer gets one tb_mxb row per line (in the order of writing) and one
// tb_khb head for the group, and the window shows its template.

// The lines printed and what the head says about them.
struct StatementPrintSource {
    QString table;        // "x_cwmxb" or, for a saved statement, "x_cwmxb_bak"
    QString where;        // the printed lines: "dzlx= :dzlx and khbh= :khbh"
    QVariantMap params;   // its parameters
    QString groupOrder;   // the order in which the group's number is looked for: "pxdrq,iid", "iid"
    QString code, name;   // the head's counterparty; empty: of the first line
    QString lxr, lxdh;    // contact from the statement's summary
    QString period;       // "2024-05-01 到 2024-05-31"
};

// The page-group step: every printed line gets the number of the first of
// them that has one (in groupOrder), "_1" after it; "_1" alone when none has.
QString NumberStatementPageGroup(const StatementPrintSource& source);

// Empties the print buffer and fills it with the printed lines and their
// head, in one unit of work; then closes the report datasets so that the
// report reads them anew. Returns the lines printed.
int FillPeriodStatementPrintBuffer(const StatementPrintSource& source);

// The print kind of a statement: it marks no document printed.
inline constexpr int StatementPrintKind = 55;
