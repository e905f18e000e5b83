#pragma once
#include <QStringList>

class Report;

// Marking printed documents: the document named by PrintKind and
// PrintDocNo goes from "未打印" to "已打印" in its scratch lines, lines and
// header (kinds 1 to 6; any other kind changes nothing). Rows in any other
// state keep it.

// The print dialog's step, when it is confirmed: scratch lines on qupdy,
// then lines and header on qups.
void MarkPrintedOnDialog();
// The preview's step, before the pages go to the printer: header, then
// scratch lines, both on qupdy.
void MarkPrintedOnPreview();

// Wires both steps into a report object (document prints), or takes them
// out (prints that set no PrintKind, which must not mark an earlier document).
void ArmPrintStateMarking(Report& report, bool on);

// Wires both steps into a report object for a batch print, which sets no
// PrintKind: they mark the batch's own documents of `kind`, each as the
// steps mark one document, and nothing else.
void ArmBatchPrintMarking(Report& report, int kind, const QStringList& docNos);
