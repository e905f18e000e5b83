#pragma once
#include "platform/filewrite.h"
#include "platform/report/reporttemplate.h"

#include <QFont>
#include <QImage>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class Query;

// Finds a dataset by the name a template uses (qkhdb_s ...); nullptr when none.
using ReportDatasetResolver = std::function<Query*(const QString& name)>;

// A report laid out into pages: every element placed on its page with its
// texts resolved, page numbers included. Rectangles are millimetres from
// the sheet's top-left.
struct PreparedPage {
    std::vector<ReportElement> items;
};

class PreparedReport {
public:
    ReportPage page;
    QString title;
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The texts of a page as printed, one element per line (for checks).
    QString pageText(int index) const;
};

// Lays the template out over the datasets. Datasets that are closed are
// opened (the master first, so the detail follows its first row). Unknown
// datasets or fields raise ReportError naming them.
//
// {page} and {pages} count the pages of the whole print, unless the print
// holds several documents: then `documentKey` names the master column that
// tells them apart (the document number of the print header), and each
// document's pages are numbered on their own, as when it is printed alone.
// A master dataset without that column numbers the whole print.
PreparedReport prepareReport(const ReportTemplate& t, const ReportDatasetResolver& datasets,
                             const QString& documentKey = QString());

// The font an element prints with: 宋体 and its kin map to AR PL UMing,
// families that are not installed to WenQuanYi Micro Hei; both carry Chinese
// and are embedded into PDFs.
QFont reportFont(const ReportFont& f);

// Draws one page onto a painter whose device has its own resolution (a
// printer, a PDF writer or an image); the sheet's corner is the origin.
void renderPage(QPainter& p, const PreparedReport& r, int index);

// Sends pages [from, to] (1-based, inclusive; 0 = all) to a printer set up
// for the report's sheet. Returns false when the printer cannot start.
bool printReport(QPrinter& printer, const PreparedReport& r, int copies = 1, int from = 0, int to = 0);
// Sets a printer's page to the report's sheet, without margins.
void setupPrinterPage(QPrinter& printer, const ReportPage& page);

// Writes pages [from, to] (0 = all), copies times, to a PDF file through
// FileWrite (existing: what becomes of a file there). A file that cannot be
// written throws FileWrite::Error and leaves the file that was there;
// pages that cannot be drawn throw ReportError.
void exportPdf(const PreparedReport& r, const QString& path, FileWrite::Existing existing, int copies = 1,
               int from = 0, int to = 0);
// One page as a picture at the given resolution (dots per inch).
QImage pageImage(const PreparedReport& r, int index, double dpi, bool white = true);
// The files exportImages writes for path: path itself for one page,
// otherwise name_1.png, name_2.png ... beside it (the suffix of path, png
// without one).
QStringList pageImageFiles(const PreparedReport& r, const QString& path);
// Writes each page as a picture, in the format of the file's suffix, into
// the files pageImageFiles names; none of them changes unless all are
// written. Throws FileWrite::Error (ReportError for a format that cannot
// be written). Returns the files written.
QStringList exportImages(const PreparedReport& r, const QString& path, FileWrite::Existing existing, double dpi = 150);
