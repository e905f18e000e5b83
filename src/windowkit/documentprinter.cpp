#include "windowkit/documentprinter.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printstate.h"
#include "core/sharedglobals.h"
#include "platform/report/report.h"
#include "platform/report/reportcatalog.h"

#include <QFileInfo>
#include <functional>

ReportDatasetResolver ReportDatasets()
{
    return [](const QString& name) { return dbhouse ? dbhouse->reportDataset(name) : nullptr; };
}

ReportDatasetResolver FormDatasets(const QString& templateName)
{
    const QStringList own = TemplateDatasets(templateName);
    if (own.isEmpty())
        return ReportDatasets();
    // A field naming another form's data would print whatever that holds
    // from its last print: the print stops and says so instead.
    return [own](const QString& name) -> Query* {
        if (!own.contains(name.toLower()))
            throw ReportError(foreignDatasetMessage(name, own));
        return dbhouse ? dbhouse->reportDataset(name) : nullptr;
    };
}

namespace {

// A document print marks its document printed (the print dialog's step and
// the preview's); a print that sets no PrintKind must not mark an earlier
// document, so it takes both steps out.
void armPrintStateMarking(Report& report, bool on)
{
    report.onPrintDialogConfirmed = on ? std::function<void()>(MarkPrintedOnDialog) : nullptr;
    report.onPreviewPrint = on ? std::function<void()>(MarkPrintedOnPreview) : nullptr;
}

void armBatchPrintMarking(Report& report, int kind, const QStringList& docNos)
{
    PrintMarking m = BatchPrintMarking(kind, docNos);
    report.onPrintDialogConfirmed = std::move(m.onDialog);
    report.onPreviewPrint = std::move(m.onPreview);
}

bool runReport(Report& report, const QString& templateName, ReportAction action, const QString& outputName,
               const QString& documentKey, const std::function<void()>& arm)
{
    report.setDocumentKey(documentKey);
    if (templateName.isEmpty()) {
        report.clear();
        return false;
    }
    const QString path = TemplatePath(templateName);
    if (action == ReportAction::Design && QFileInfo::exists(path)) {
        // The designer reads the file itself: a damaged one opens there to be mended.
        report.setDatasets(ReportDatasets());
        arm();
        report.designFile(path);
        return true;
    }
    if (!report.loadFromFile(path))
        return false;
    report.setDatasets(FormDatasets(templateName));
    // A field of the template that stops the print is marked in the designer.
    report.mendAdvice = QStringLiteral("请在报表设计中打开模板 %1，改正标红的内容并保存后再打印。").arg(QFileInfo(path).fileName());
    report.setOutputName(outputName);
    arm();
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

} // namespace

bool RunReport(Report& report, const QString& templateName, ReportAction action, bool marks, const QString& docNo,
               const QString& documentKey)
{
    return runReport(report, templateName, action, docNo, documentKey, [&] { armPrintStateMarking(report, marks); });
}

bool RunBatchReport(Report& report, const QString& templateName, ReportAction action, int kind,
                    const QStringList& docNos)
{
    // Several documents are named by the first and the last printed.
    QString name;
    if (!docNos.isEmpty())
        name = docNos.size() == 1 ? docNos.first() : docNos.first() + QLatin1Char('-') + docNos.last();
    // Each document of the batch is numbered on its own pages, as a print
    // of it alone would number them.
    return runReport(report, templateName, action, name, QStringLiteral("ddbh"),
                     [&] { armBatchPrintMarking(report, kind, docNos); });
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
    const PrintTotals totals = ScratchTotals(p.scratchTable, p.lineShape);
    FillPrintBuffer(p.scratchTable, p.lineDocNoColumn, p.header, totals, p.lineShape);
    RunReport(report, p.templateName, action, true, p.docNo);
    return totals;
}
