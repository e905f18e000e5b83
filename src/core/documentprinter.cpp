/*
 * Opens a report template and previews, prints or designs it with the data module's datasets
 * attached and a print-marking hook armed just before it runs. runReport is the shared path;
 * RunReport and RunBatchReport differ only in which marking they arm. PrintDocument first sets the
 * print globals, numbers the scratch lines into page groups, reopens the line grid and fills the
 * print buffer, then hands over to RunReport.
 */
#include "core/documentprinter.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printstate.h"
#include "core/sharedglobals.h"
#include "platform/report/report.h"

#include <QFileInfo>
#include <functional>

ReportDatasetResolver ReportDatasets()
{
    // dbhouse is read at each lookup, not when the resolver is made, so a report finds no dataset
    // while no data module exists.
    return [](const QString& name) { return dbhouse ? dbhouse->reportDataset(name) : nullptr; };
}

namespace {

bool runReport(Report& report, const QString& templateName, ReportAction action, const std::function<void()>& arm)
{
    // No template named: the report is emptied and false tells the caller nothing ran.
    if (templateName.isEmpty()) {
        report.clear();
        return false;
    }
    const QString path = TemplatePath(templateName);
    // Design of an existing file skips loadFromFile, so a file that fails to load can still be
    // opened in the designer.
    if (action == ReportAction::Design && QFileInfo::exists(path)) {
        // The designer reads the file itself: a damaged one opens there to be mended.
        report.setDatasets(ReportDatasets());
        arm();
        report.designFile(path);
        return true;
    }
    // A template that does not load returns false before any datasets or marking are set.
    if (!report.loadFromFile(path))
        return false;
    report.setDatasets(ReportDatasets());
    arm();
    switch (action) {
    case ReportAction::Preview:
        // Preview and print run only when prepare succeeds, yet true is returned either way.
        if (report.prepare())
            report.showPreview();
        break;
    case ReportAction::Print:
        if (report.prepare())
            report.print();
        break;
    case ReportAction::Design:
        report.design();
        break;
    }
    return true;
}

} // namespace

bool RunReport(Report& report, const QString& templateName, ReportAction action, bool marks)
{
    return runReport(report, templateName, action, [&] { ArmPrintStateMarking(report, marks); });
}

bool RunBatchReport(Report& report, const QString& templateName, ReportAction action, int kind,
                    const QStringList& docNos)
{
    return runReport(report, templateName, action, [&] { ArmBatchPrintMarking(report, kind, docNos); });
}

PrintTotals PrintDocument(Report& report, const DocumentPrint& p, ReportAction action)
{
    PrintKind = p.kind;
    PrintDocNo = p.docNo;
    // A group size given by the caller wins over the workstation setting strdyhs.
    const int perGroup = p.linesPerGroup ? *p.linesPerGroup : LinesPerGroup(Global->strdyhs);
    NumberPageGroups(p.scratchTable, p.groupKeyColumn, perGroup);
    // Reopened only when the grid has a statement, after the page groups were numbered.
    if (p.lineGrid && !p.lineGrid->sql().isEmpty()) {
        p.lineGrid->close();
        p.lineGrid->open();
    }
    const PrintTotals totals = ScratchTotals(p.scratchTable);
    FillPrintBuffer(p.scratchTable, p.lineDocNoColumn, p.header, totals);
    // RunReport's result is dropped; the totals are returned whether or not a template ran.
    RunReport(report, p.templateName, action, true);
    return totals;
}
