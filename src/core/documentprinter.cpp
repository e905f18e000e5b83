#include "core/documentprinter.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printstate.h"
#include "core/sharedglobals.h"
#include "platform/report/report.h"

ReportDatasetResolver ReportDatasets()
{
    return [](const QString& name) { return dbhouse ? dbhouse->reportDataset(name) : nullptr; };
}

bool RunReport(Report& report, const QString& templateName, ReportAction action, bool marks)
{
    if (templateName.isEmpty()) {
        report.clear();
        return false;
    }
    if (!report.loadFromFile(TemplatePath(templateName)))
        return false;
    report.setDatasets(ReportDatasets());
    ArmPrintStateMarking(report, marks);
    switch (action) {
    case ReportAction::Preview:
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

PrintTotals PrintDocument(Report& report, const DocumentPrint& p, ReportAction action)
{
    PrintKind = p.kind;
    PrintDocNo = p.docNo;
    const int perGroup = p.linesPerGroup ? *p.linesPerGroup : LinesPerGroup(Global->strdyhs);
    NumberPageGroups(p.scratchTable, p.groupKeyColumn, perGroup);
    if (p.lineGrid && !p.lineGrid->sql().isEmpty()) {
        p.lineGrid->close();
        p.lineGrid->open();
    }
    const PrintTotals totals = ScratchTotals(p.scratchTable);
    FillPrintBuffer(p.scratchTable, p.lineDocNoColumn, p.header, totals);
    RunReport(report, p.templateName, action, true);
    return totals;
}
