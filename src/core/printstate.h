#pragma once
#include <QStringList>
#include <functional>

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

// Both steps for a batch print, which sets no PrintKind: they mark the
// batch's own documents of `kind`, each as the steps mark one document, and
// nothing else. The printing shell wires them into its report object.
struct PrintMarking {
    std::function<void()> onDialog;   // the print dialog confirmed
    std::function<void()> onPreview;  // the preview's pages go to the printer
};
PrintMarking BatchPrintMarking(int kind, const QStringList& docNos);
