/*
 * Implements the report a window owns. A template is loaded or set, then prepared into pages over
 * the dataset resolver, then previewed, printed or opened in the process-wide designer. prepare
 * stores its pages in prepared_ and sets isPrepared_, which showPreview and print reuse; clear
 * runs at the start of every load and drops both, so pages from a previous template cannot be
 * printed. Printing goes through printPrepared: it starts from default settings, optionally runs
 * the print dialog, calls the preview hook, then sendToPrinter writes a PDF or drives a QPrinter.
 * ReportError and file-write errors are shown as warnings and reported as false.
 */
#include "platform/report/report.h"
#include "platform/report/printerlist.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/msg.h"

#include <QFileInfo>
#include <QPrinter>

namespace {
// The installed designer lives in a function-local static, so it exists before setDesigner is
// first called. It stays an empty function until then, which design() checks.
Report::Designer& designer()
{
    static Report::Designer d;
    return d;
}
} // namespace

void Report::setDesigner(Designer d) { designer() = std::move(d); }

Report::Report(QObject* parent) : QObject(parent) {}

void Report::clear()
{
    tpl_ = ReportTemplate();
    path_.clear();
    outputName_.clear();
    mendAdvice.clear();
    loaded_ = false;
    prepared_ = PreparedReport();
    isPrepared_ = false;
}

bool Report::loadFromFile(const QString& path)
{
    // Clearing comes before reading, so a failed load leaves no previous template, path or
    // prepared pages behind.
    clear();
    try {
        tpl_ = loadTemplate(path);
    } catch (const ReportError& e) {
        Msg::warning(e.message(), QStringLiteral("报表"));
        return false;
    }
    path_ = path;
    loaded_ = true;
    return true;
}

void Report::setTemplate(const ReportTemplate& t, const QString& path)
{
    clear();
    tpl_ = t;
    path_ = path;
    loaded_ = true;
}

QString Report::outputName() const
{
    // A name set by the caller wins. Otherwise the template's file name without its last suffix is
    // used: for example "/r/sdgrk2w.frf" gives "sdgrk2w". With no path at all the name is
    // "report".
    if (!outputName_.isEmpty())
        return outputName_;
    const QString base = QFileInfo(path_).completeBaseName();
    return base.isEmpty() ? QStringLiteral("report") : base;
}

bool Report::prepare()
{
    // The flag is reset first, so a failed preparation leaves the report unprepared and the next
    // preview or print tries again.
    isPrepared_ = false;
    if (!loaded_)
        return false;
    try {
        const HeldInput held;  // nothing typed while the pages are made runs afterwards
        prepared_ = prepareReport(tpl_, datasets_, documentKey_);
    } catch (const ReportError& e) {
        QString text = QStringLiteral("报表 %1 无法生成：%2").arg(QFileInfo(path_).fileName(), e.message());
        if (!mendAdvice.isEmpty())
            text += QLatin1Char('\n') + mendAdvice;
        Msg::warning(text, QStringLiteral("报表"));
        return false;
    }
    isPrepared_ = true;
    return true;
}

void Report::showPreview()
{
    // Prepares only when nothing is prepared yet; an already prepared report shows the pages it
    // has.
    if (!isPrepared_ && !prepare())
        return;
    ReportPreview preview(*this);
    Msg::exec(preview);
}

bool Report::runPrintDialog(ReportPrintSettings& out, QWidget* parent)
{
    // The dialog gets the page count for its page range and a suggested PDF name. For example,
    // output name "sdgrk2w" suggests "sdgrk2w.pdf".
    ReportPrintDialog dlg(prepared_.pageCount(), outputName() + QStringLiteral(".pdf"), parent);
    // The hook is handed to the dialog, so it runs inside the dialog on confirmation, before this
    // method returns.
    dlg.onConfirmed = onPrintDialogConfirmed;
    if (Msg::exec(dlg) != QDialog::Accepted)
        return false;
    out = dlg.settings();
    return true;
}

bool Report::sendToPrinter(const ReportPrintSettings& s)
{
    // toFile chooses between the program's PDF writer, here, and a QPrinter further down.
    if (s.toFile()) {
        // A PDF goes through the program's own file writer, which says why
        // a file could not be written and leaves the one that was there.
        try {
            const HeldInput held;
            exportPdf(prepared_, s.outputFile, s.outputExisting, s.copies, s.fromPage, s.toPage);
        } catch (const FileWrite::Error& e) {
            // The failure message is built from the target path and from what was to happen to an
            // existing file there.
            Msg::SaveTarget target;
            target.path = s.outputFile;
            target.existing = s.outputExisting;
            Msg::warning(target.failure(QStringLiteral("无法打印到文件！"), e), QStringLiteral("打印"));
            return false;
        } catch (const ReportError& e) {
            Msg::warning(e.message(), QStringLiteral("打印"));
            return false;
        }
        // Where the pages went, as a grid's export says it.
        const QFileInfo written(s.outputFile);
        Msg::showPath(QStringLiteral("已打印到文件！"), written.absoluteFilePath(), written.absolutePath(),
                      QStringLiteral("打印"));
        return true;
    }
    // The QPrinter is aimed at the printer the settings name; HighResolution makes it use the
    // printer's own resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(s.printerName);
    bool printed;
    {
        const HeldInput held;
        printed = printReport(printer, prepared_, s.copies, s.fromPage, s.toPage);
    }
    if (!printed) {
        Msg::warning(QStringLiteral("无法打印到 %1。").arg(s.printerName),
                     QStringLiteral("打印"));
        return false;
    }
    return true;
}

// Without the dialog: the default printer, or a PDF of the output name
// beside the template.
static ReportPrintSettings defaultSettings(const QString& templatePath, const QString& outputName)
{
    ReportPrintSettings s;
    s.printerName = Printers::defaultName();
    if (s.printerName.isEmpty()) {
        // The program's own print file, written again at each print.
        s.outputFile = QFileInfo(templatePath).path() + QLatin1Char('/') + outputName + QStringLiteral(".pdf");
        s.outputExisting = FileWrite::Existing::Replace;
    }
    return s;
}

bool Report::printPrepared(QWidget* parent, bool fromPreview)
{
    // With no pages there is nothing to print, and neither the dialog nor the hooks run.
    if (prepared_.pageCount() == 0)
        return false;
    ReportPrintSettings s = defaultSettings(path_, outputName());
    // With the dialog switched off, the settings from defaultSettings go straight to
    // sendToPrinter.
    if (showPrintDialog && !runPrintDialog(s, parent))
        return false;
    // The preview hook runs only on the preview's path, and only after the dialog was confirmed or
    // skipped.
    if (fromPreview && onPreviewPrint)
        onPreviewPrint();
    return sendToPrinter(s);
}

bool Report::print()
{
    if (!isPrepared_ && !prepare())
        return false;
    // No parent, and not from the preview, so onPreviewPrint is not called on this path.
    return printPrepared(nullptr, false);
}

void Report::design()
{
    // An empty std::function means no designer has been installed.
    if (!designer()) {
        Msg::warning(QStringLiteral("报表设计器不可用。"), QStringLiteral("报表"));
        return;
    }
    designer()(*this);
}

void Report::designFile(const QString& path)
{
    // Only the path is kept, so the designer reads the file itself; nothing is parsed here first.
    clear();
    path_ = path;
    design();
}
