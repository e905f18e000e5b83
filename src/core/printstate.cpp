/*
 * Marks printed documents by running, for each of six kinds, update statements that move rows
 * matching one document number from 未打印 to 已打印. markOnDialog and markOnPreview pick a kind's row
 * of markStatements and run its statements in a fixed order on the shared dbwrites queries. The
 * single-document entry points read the globals PrintKind and PrintDocNo. The batch entry point
 * runs the same steps for each listed number inside one transaction.
 */
#include "core/printstate.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/sharedglobals.h"

namespace {

// The statements of one print kind, kept exactly as the documents' tables
// expect them.
struct MarkStatements {
    // Compared with the kind a caller passes; the rows hold 1 to 6, each once.
    int kind;
    // The placeholder name every statement of the row uses for the document number, e.g. "cgdh"
    // for kind 3; markOn binds the number under this name.
    const char* key;
    const char* scratch;
    const char* lines;
    const char* header;
    // Run only by the preview step; in every row it updates the same header table as `header`.
    const char* previewHeader;
};

const MarkStatements markStatements[] = {
    {1, "ddbh", "update dd_bjmxbls set ddzt= :ddzt where ddbh= :ddbh  and ddzt= :t0  ",
     "update dd_bjmxb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_bjhzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_bjhzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0   "},
    {2, "ddbh", "update dd_mxbls set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_mxb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_hzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_hzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 "},
    {3, "cgdh", "update dd_cgmxbls set ddzt= :ddzt where cgdh= :cgdh and ddzt= :t0 ",
     "update dd_cgmxb set ddzt= :ddzt where cgdh= :cgdh and ddzt= :t0 ",
     "update dd_cghzb set ddzt= :ddzt where cgdh= :cgdh and ddzt= :t0 ",
     "update dd_cghzb set ddzt= :ddzt where cgdh= :cgdh  and ddzt= :t0 "},
    {4, "ddbh", "update dd_htmxbls set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_htmxb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_hthzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_hthzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 "},
    {5, "xsdh", "update dd_ckmxbls set ddzt= :ddzt where xsdh= :xsdh and ddzt= :t0 ",
     "update dd_ckmxb set ddzt= :ddzt where xsdh= :xsdh and ddzt= :t0 ",
     "update dd_ckhzb set ddzt= :ddzt where xsdh= :xsdh and ddzt= :t0 ",
     "update dd_ckhzb set ddzt= :ddzt where xsdh= :xsdh  and ddzt= :t0 "},
    {6, "ddbh", "update dd_rkmxbls set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_rkmxb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_rkhzb set ddzt= :ddzt where ddbh= :ddbh and ddzt= :t0 ",
     "update dd_rkhzb set ddzt= :ddzt where ddbh= :ddbh  and ddzt= :t0 "},
};

// A linear search over the six rows; a kind that none of them holds gives nullptr, which both
// steps treat as nothing to mark.
const MarkStatements* statementsFor(int kind)
{
    for (const auto& m : markStatements)
        if (m.kind == kind)
            return &m;
    return nullptr;
}

void markOn(EditableQuery& q, const char* sql, const char* key, const QString& docNo)
{
    // The t0 condition limits each update to rows still 未打印, so marking again, or marking rows in
    // another state, changes nothing.
    q.run(QString::fromUtf8(sql), {{QStringLiteral("ddzt"), QStringLiteral("已打印")},
                                   {QLatin1String(key), docNo},
                                   {QStringLiteral("t0"), QStringLiteral("未打印")}});
}

void markOnDialog(int kind, const QString& docNo)
{
    const MarkStatements* m = statementsFor(kind);
    if (!m)
        return;
    markOn(dbwrites->qupdy, m->scratch, m->key, docNo);
    markOn(dbwrites->qups, m->lines, m->key, docNo);
    markOn(dbwrites->qups, m->header, m->key, docNo);
}

void markOnPreview(int kind, const QString& docNo)
{
    const MarkStatements* m = statementsFor(kind);
    if (!m)
        return;
    markOn(dbwrites->qupdy, m->previewHeader, m->key, docNo);
    markOn(dbwrites->qupdy, m->scratch, m->key, docNo);
}

// Every document of a batch, or none.
void markEach(void (*step)(int, const QString&), int kind, const QStringList& docNos)
{
    // commit is reached only after the step has returned for every number; an empty list commits
    // without writing.
    Transaction unit(dbhouse->adoconn);
    for (const QString& no : docNos)
        step(kind, no);
    unit.commit();
}

} // namespace

void MarkPrintedOnDialog() { markOnDialog(PrintKind, PrintDocNo); }

void MarkPrintedOnPreview() { markOnPreview(PrintKind, PrintDocNo); }

PrintMarking BatchPrintMarking(int kind, const QStringList& docNos)
{
    // Both lambdas capture kind and docNos by value, so the returned PrintMarking keeps working
    // after the caller's list is gone.
    return {[kind, docNos] { markEach(markOnDialog, kind, docNos); },
            [kind, docNos] { markEach(markOnPreview, kind, docNos); }};
}
