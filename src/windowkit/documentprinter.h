#pragma once
#include "core/printbuffer.h"
#include "platform/report/reportengine.h"

#include <QStringList>
#include <optional>

class Query;
class Report;

enum class ReportAction { Preview, Print, Design };

// The report datasets by their fixed names (qkhdb_s, qdddb_s ...).
ReportDatasetResolver ReportDatasets();
// Those of them that the prints of a template fill; naming another raises
// ReportError, so such a template does not print.
ReportDatasetResolver FormDatasets(const QString& templateName);

// Loads report/<name>.rmf into a window's report object, then previews it,
// prints it (the print dialog first) or opens it in the designer. Only
// document prints that set PrintKind pass `marks`: the print dialog and the
// preview then mark that document printed; any other print marks nothing.
// An empty name (a paper setting without template) shows nothing and says
// nothing; a missing file is named in a message. False when nothing was loaded.
// A print to a file suggests the document's number `docNo` as the file's
// name (none given: the template's name). A print of several forms names
// the print header's column that tells them apart in `documentKey`: each
// form then numbers its own pages (none given: the whole print is counted).
bool RunReport(Report& report, const QString& templateName, ReportAction action, bool marks = false,
               const QString& docNo = QString(), const QString& documentKey = QString());
// The same for a batch print, which sets no PrintKind: confirming its print
// marks the batch's own documents of `kind` (their numbers in `docNos`),
// and no other document. A print to a file suggests the number of the one
// document printed, or of the first and the last.
bool RunBatchReport(Report& report, const QString& templateName, ReportAction action, int kind,
                    const QStringList& docNos);

// A document print from an entry window, once the window has checked its
// header fields and brought its scratch lines up to date.
struct DocumentPrint {
    int kind = 0;                  // PrintKind: 6 stock-in, 5 stock-out, 3 purchase, 9 returns ...
    QString docNo;                 // PrintDocNo
    QString scratchTable;          // "dd_rkmxbls"
    QString groupKeyColumn = QStringLiteral("ddbh");  // scratch column that starts each page-group key
    QString lineDocNoColumn;       // scratch column printed as tb_mxb.ddbh ("cgdh" for stock-in)
    std::optional<int> linesPerGroup;  // none: the setting strdyhs; transfers 200, write-offs 260
    Query* lineGrid = nullptr;     // the window's line query, reopened after numbering
    PrintHeader header;
    PrintLineShape lineShape;      // how the lines print: quantity, note, prices
    QString templateName;          // ChooseTemplate(...) or a fixed name
};

// Sets PrintKind and PrintDocNo, numbers the page groups, totals the lines,
// fills the buffer and runs the report with the marking. Returns the totals
// (the window shows them in its status bar).
PrintTotals PrintDocument(Report& report, const DocumentPrint& p, ReportAction action);
