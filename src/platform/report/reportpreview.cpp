/*
 * Shows a prepared report one page at a time as a picture in a scroll area, with page navigation,
 * zoom, printing, page setup and export. Every navigation step goes through showPage, which clamps
 * the index, and then refresh. refresh matches the page spin box and buttons to the page count and
 * renders the current page at the screen DPI times the zoom factor. Page setup edits the template
 * held by the Report and prepares it again. Both exports go through exportPages, which asks for
 * the target, writes under HeldInput and then shows where the files went.
 */
#include "platform/report/reportpreview.h"
#include "platform/report/report.h"
#include "platform/report/reportpagesetup.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

namespace {
// These are compared against the zoom combo's text, so the fit entries are recognised by text
// rather than by row.
const QString fitWidth = QStringLiteral("页宽");
const QString fitPage = QStringLiteral("整页");

QPushButton* button(QWidget* parent, const char* name, const QString& text, int width = 0)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps the buttons from becoming the dialog's default button when they take the focus.
    b->setAutoDefault(false);
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}
} // namespace

ReportPreview::ReportPreview(Report& report, QWidget* parent) : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    const QString title = report.prepared().title;
    setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 700);

    btnFirst = button(this, "btnFirst", QStringLiteral("首页"));
    btnPrior = button(this, "btnPrior", QStringLiteral("上一页"));
    spPage = new QSpinBox(this);
    spPage->setObjectName(QStringLiteral("spPage"));
    lblPages = new QLabel(this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    btnNext = button(this, "btnNext", QStringLiteral("下一页"));
    btnLast = button(this, "btnLast", QStringLiteral("末页"));
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                      QStringLiteral("200%"), fitWidth, fitPage});
    cbZoom->setCurrentText(QStringLiteral("100%"));
    btnPrint = button(this, "btnPrint", QStringLiteral("打印"), 60);
    btnPageSetup = button(this, "btnPageSetup", QStringLiteral("打印边距设置"), 100);
    btnPdf = button(this, "btnPdf", QStringLiteral("导出PDF"));
    btnImage = button(this, "btnImage", QStringLiteral("导出图片"));
    btnClose = button(this, "btnClose", QStringLiteral("关闭"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnFirst, btnPrior, spPage, lblPages, btnNext, btnLast, cbZoom,
                                                      btnPrint, btnPageSetup, btnPdf, btnImage})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btnClose);

    lblPage = new QLabel;
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(lblPage);
    // refresh sizes the label to the rendered image, so the scroll area shows scroll bars instead
    // of stretching the picture.
    scroll->setWidgetResizable(false);

    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addWidget(scroll, 1);

    connect(btnFirst, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { showPage(report_.prepared().pageCount() - 1); });
    // The spin box counts from 1 and the page index from 0. refresh sets the value itself, and the
    // check skips a value that already is the current page.
    connect(spPage, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != page_)
            showPage(v - 1);
    });
    connect(cbZoom, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(btnPrint, &QPushButton::clicked, this, &ReportPreview::btnPrintClick);
    connect(btnPageSetup, &QPushButton::clicked, this, &ReportPreview::btnPageSetupClick);
    connect(btnPdf, &QPushButton::clicked, this, &ReportPreview::btnPdfClick);
    connect(btnImage, &QPushButton::clicked, this, &ReportPreview::btnImageClick);
    connect(btnClose, &QPushButton::clicked, this, &ReportPreview::reject);

    // Renders the first page and sets the navigation state; with no pages, page 0 is kept and the
    // view stays empty.
    showPage(0);
}

// A logical DPI of zero or less falls back to 96.
double ReportPreview::screenDpi() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }

double ReportPreview::zoomFactor() const
{
    const QString z = cbZoom->currentText();
    const QSizeF sheet = report_.prepared().page.sheetSize();
    // Leaves 20 px of the viewport unused on each axis when fitting.
    const QSize view = scroll->viewport()->size() - QSize(20, 20);
    const double mmToPx = screenDpi() / 25.4;
    // At 96 DPI a millimetre is about 3.78 px. For example, a viewport 800 px wide leaves 780 px,
    // and an A4 portrait sheet of 210 mm is about 794 px, so fit width gives about 0.98. Neither
    // fit mode goes below 0.1.
    if (z == fitWidth)
        return std::max(0.1, view.width() / (sheet.width() * mmToPx));
    if (z == fitPage)
        return std::max(0.1, std::min(view.width() / (sheet.width() * mmToPx), view.height() / (sheet.height() * mmToPx)));
    // A percentage entry such as "150%" gives 1.5; anything below 10, including text that does not
    // parse as a number, reads as 10%.
    QString n = z;
    n.remove(QLatin1Char('%'));
    return std::max(10, n.toInt()) / 100.0;
}

void ReportPreview::showPage(int index)
{
    const int n = report_.prepared().pageCount();
    // With n pages the index is held in 0..n-1; with none it is 0.
    page_ = std::clamp(index, 0, std::max(n - 1, 0));
    refresh();
}

void ReportPreview::refresh()
{
    const int n = report_.prepared().pageCount();
    {
        // Blocked so that setting the range and value does not come back into showPage through
        // valueChanged.
        QSignalBlocker block(spPage);
        // An empty report shows page 0 of 0.
        spPage->setRange(n ? 1 : 0, n);
        spPage->setValue(n ? page_ + 1 : 0);
    }
    lblPages->setText(QStringLiteral("/ %1 页").arg(n));
    btnFirst->setEnabled(page_ > 0);
    btnPrior->setEnabled(page_ > 0);
    // On the last page page_ equals n - 1, so the forward buttons are disabled; with no pages all
    // four navigation buttons are disabled.
    btnNext->setEnabled(page_ < n - 1);
    btnLast->setEnabled(page_ < n - 1);
    btnPrint->setEnabled(n > 0);
    btnPdf->setEnabled(n > 0);
    btnImage->setEnabled(n > 0);
    if (n == 0) {
        lblPage->clear();
        return;
    }
    // At 100% the page is rendered at the screen's DPI, so it appears at its real size.
    const QImage img = pageImage(report_.prepared(), page_, screenDpi() * zoomFactor());
    lblPage->setPixmap(QPixmap::fromImage(img));
    lblPage->resize(img.size());
}

void ReportPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Fixed percentages do not depend on the viewport, so only the fit modes need a new render.
    if (cbZoom->currentText() == fitWidth || cbZoom->currentText() == fitPage)
        refresh();
}

void ReportPreview::btnPrintClick() { report_.printPrepared(this, true); }

void ReportPreview::btnPageSetupClick()
{
    ReportPageSetupDialog dlg(report_.reportTemplate().page, this);
    if (Msg::exec(dlg) != QDialog::Accepted)
        return;
    // For this print only; the designer saves page settings into the template.
    report_.reportTemplate().page = dlg.page();
    // Preparing again lays the pages out for the new paper and margins. showPage then clamps the
    // current index, because the new layout may have fewer pages.
    report_.prepare();
    showPage(page_);
}

// Asks for a file and writes the pages to it, then says where they are,
// as a grid's export does (the path, 复制路径, 打开文件夹); a failure is
// shown, not thrown. A name without an extension gets that of the type
// chosen, and a file already there (one of the pages' files) is replaced
// only after 是. write returns the files written.
static void exportPages(const Report& r, const QString& caption, const char* suffix, const QString& filter,
                        const std::function<QStringList(const QString&)>& files,
                        const std::function<QStringList(const QString&, FileWrite::Existing)>& write)
{
    // The suggested name is the report's output name plus the type's suffix. `files` gives the
    // files that a chosen path would produce, so existing ones can be asked about before anything
    // is written.
    Msg::SaveBox box;
    box.caption = caption;
    box.dir = r.outputName() + QLatin1String(suffix);
    box.filter = filter;
    box.complete = Msg::withFilterExtension;
    box.files = files;
    const Msg::SaveTarget target = Msg::saveFile(box);
    if (!target.chosen())
        return;
    QStringList written;
    // Only std::exception is caught; target.failure builds the shown message from the caption text
    // and the exception.
    try {
        const HeldInput held;  // nothing typed while the file is written runs afterwards
        written = write(target.path, target.existing);
    } catch (const std::exception& e) {
        Msg::warning(target.failure(QStringLiteral("文件没有写成！"), e), caption);
        return;
    }
    // An empty list means nothing was written, and nothing is reported.
    if (written.isEmpty())
        return;
    const QString folder = QFileInfo(written.first()).absolutePath();
    if (written.size() == 1) {
        Msg::showPath(caption + QStringLiteral("完毕！"), QFileInfo(written.first()).absoluteFilePath(), folder, caption);
        return;
    }
    // One file a page: the first and the last named, and the folder they are in.
    Msg::showPath(QStringLiteral("%1完毕！共%2页，每页一个文件，%3 到 %4，都在这个文件夹里：")
                      .arg(caption)
                      .arg(written.size())
                      .arg(QFileInfo(written.first()).fileName(), QFileInfo(written.last()).fileName()),
                  folder, folder, caption);
}

void ReportPreview::btnPdfClick()
{
    // A PDF goes to the one chosen path, so both the list to check and the list written hold just
    // that path.
    exportPages(
        report_, QStringLiteral("导出PDF"), ".pdf", QStringLiteral("PDF 文件 (*.pdf)"),
        [](const QString& path) { return QStringList{path}; },
        [this](const QString& path, FileWrite::Existing existing) {
            exportPdf(report_.prepared(), path, existing);
            return QStringList{path};
        });
}

void ReportPreview::btnImageClick()
{
    // Pictures are written one file per page. pageImageFiles derives their names from the chosen
    // path, so each one can be checked before writing.
    exportPages(
        report_, QStringLiteral("导出图片"), ".png", QStringLiteral("PNG 图片 (*.png);;JPEG 图片 (*.jpg)"),
        [this](const QString& path) { return pageImageFiles(report_.prepared(), path); },
        [this](const QString& path, FileWrite::Existing existing) {
            return exportImages(report_.prepared(), path, existing);
        });
}
