#pragma once
#include "platform/report/reportengine.h"
#include "platform/report/reportprintdialog.h"

#include <QObject>
#include <functional>

// The report object a window owns: it loads a template file, prepares it
// over the report datasets, and previews, prints or designs it. The print
// dialog and the preview's print action call the two hooks, which the
// document prints use for the print-state marking; prints that set no hook
// mark nothing.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);

    // Loads a template; a missing or unreadable file shows a message naming
    // it, leaves the report empty (the previous template is dropped, so it
    // cannot be shown by mistake) and returns false.
    bool loadFromFile(const QString& path);
    void setTemplate(const ReportTemplate& t, const QString& path = QString());
    bool hasTemplate() const { return loaded_; }
    ReportTemplate& reportTemplate() { return tpl_; }
    const QString& fileName() const { return path_; }
    void clear();

    // The name, without suffix, that a print to a file and the preview's
    // exports suggest: the printed document's number where the caller sets
    // one (after loading), the template's name otherwise.
    void setOutputName(const QString& name) { outputName_ = name; }
    QString outputName() const;

    void setDatasets(ReportDatasetResolver r) { datasets_ = std::move(r); }
    const ReportDatasetResolver& datasets() const { return datasets_; }
    // A print of several documents: the master column that tells them apart,
    // so that each is numbered on its own pages (see prepareReport). Empty:
    // the pages of the whole print are numbered together.
    void setDocumentKey(const QString& column) { documentKey_ = column; }

    // Lays the pages out; errors (unknown fields ...) show their message,
    // followed by `mendAdvice`, and give false.
    bool prepare();
    // Where a template that fails is mended (a print says it; the designer's
    // own preview need not).
    QString mendAdvice;
    const PreparedReport& prepared() const { return prepared_; }
    bool isPrepared() const { return isPrepared_; }

    // Modal preview (through the dialog service). Prepares first when needed.
    void showPreview();
    // Print dialog, then printing; true when something was printed.
    bool print();
    // Opens the template in the designer installed with setDesigner().
    void design();
    // Opens a template file in the designer, which reads it itself (so that
    // a damaged file can be mended there); what is saved is this report's
    // template from then on.
    void designFile(const QString& path);

    // Runs the print dialog; true when confirmed (onPrintDialogConfirmed has
    // run by then).
    bool runPrintDialog(ReportPrintSettings& out, QWidget* parent = nullptr);
    // Sends the prepared pages to the printer or file chosen.
    bool sendToPrinter(const ReportPrintSettings& s);
    // The print action of print() and of the preview: the print dialog
    // (unless switched off), the preview's marking hook, then the pages.
    bool printPrepared(QWidget* parent, bool fromPreview);

    // Without the print dialog, print() and the preview's print go straight
    // to the default printer (or a PDF beside the template).
    bool showPrintDialog = true;

    // The marking hooks: the first runs when the print dialog is confirmed,
    // before its own checks; the second in the preview's print action after
    // the dialog and before the pages go out.
    std::function<void()> onPrintDialogConfirmed;
    std::function<void()> onPreviewPrint;

    // The report designer, installed by whoever provides it.
    using Designer = std::function<void(Report&)>;
    static void setDesigner(Designer d);

private:
    ReportTemplate tpl_;
    QString path_;
    QString outputName_;
    bool loaded_ = false;
    ReportDatasetResolver datasets_;
    QString documentKey_;
    PreparedReport prepared_;
    bool isPrepared_ = false;
};
