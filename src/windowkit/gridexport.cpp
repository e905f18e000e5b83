#include "windowkit/gridexport.h"
#include "platform/report/printerlist.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridexporter.h"
#include "platform/ui/gridprinter.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/msg.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QPrinter>
#include <QUrl>
#include <optional>

namespace {
const QString SaveCaption = QStringLiteral("另存为");
// A grid this long shows a box while its pages are laid out.
constexpr int kRowsShownLaidOut = 2000;

// A written file is announced with its full path, whatever the desktop
// has; its folder opens only when the clerk asks for it.
void tellWritten(const QString& text, const QString& file, const QString& caption = QString(),
                 Msg::Icon icon = Msg::NoIcon)
{
    Msg::showPath(text, QFileInfo(file).absoluteFilePath(), QFileInfo(file).absolutePath(), caption, icon);
}

// A file that could not be written is reported, never announced as done.
void reportFailure(const Msg::SaveTarget& target, const std::exception& e)
{
    Msg::error(target.failure(QStringLiteral("数据导出失败！"), e));
}

void reportOmitted(const GridExporter::XlsResult& r)
{
    if (r.omitted > 0)
        Msg::info(QStringLiteral("Excel工作表最多只能容纳%1行数据，只导出了前%1行，其余%2行没有导出。")
                      .arg(r.rows)
                      .arg(r.omitted));
}
} // namespace

void ExportGridEhXls(Query* dataSet, DbGrid* grid)
{
    if (!dataSet || !grid || !dataSet->active() || dataSet->isEmpty())
        return;
    // A name without an extension gets ".xls", the box's default, before
    // anything is asked.
    Msg::SaveBox box;
    box.caption = SaveCaption;
    box.filter = QStringLiteral("Excel文件(*.xls)");
    box.complete = Msg::withFilterExtension;
    const Msg::SaveTarget target = Msg::saveFile(box);
    if (!target.chosen())
        return;
    const QString& name = target.path;
    GridExporter::XlsResult written;
    {
        HeldInput busy;
        // The grid does not follow the walk; the dataset ends on its first record.
        dataSet->disableControls();
        try {
            dataSet->first();
            written = GridExporter::writeXls(*dataSet, *grid, name, target.existing, GridExporter::XlsCells::ByFieldType);
        } catch (const std::exception& e) {
            dataSet->enableControls();
            reportFailure(target, e);
            return;
        }
        dataSet->first();
        dataSet->enableControls();
    }
    reportOmitted(written);
    tellWritten(QStringLiteral("数据导出完毕！"), name);
}

void ExportGridXls(Query* dataSet, DbGrid* grid) { ExportGridEhXls(dataSet, grid); }

bool ExportGridOle(DbGrid* grid)
{
    Query* q = grid ? grid->query() : nullptr;
    if (!q)
        return false;
    const int count = q->active() ? q->recordCount() : 0;
    if (count > 65535
        && Msg::box(QStringLiteral("需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？"), QStringLiteral("询问"),
                    Msg::Yes | Msg::No, Msg::Question) != Msg::Yes)
        return false;
    // ".xls" is added to a name that does not end in it, case and all
    // ("list.XLS" is written as "list.XLS.xls"), before the question.
    Msg::SaveBox box;
    box.caption = SaveCaption;
    box.filter = QStringLiteral("Excel文件(*.xls)");
    box.complete = [](const QString& typed, const QString&) {
        return typed.endsWith(QStringLiteral(".xls")) ? typed : typed + QStringLiteral(".xls");
    };
    const Msg::SaveTarget target = Msg::saveFile(box);
    if (!target.chosen())
        return false;
    const QString& name = target.path;
    try {
        HeldInput busy;
        // The rows are read in place: the current record stays where it was.
        GridExporter::writeXls(*q, *grid, name, target.existing, GridExporter::XlsCells::AsText);
    } catch (const std::exception& e) {
        reportFailure(target, e);
        return false;
    }
    // The operator goes on with the saved workbook in the spreadsheet
    // program, where the desktop has one; the box says where it is, and
    // that nothing opened it.
    const bool opened = Msg::openWithDesktop(QFileInfo(name).absoluteFilePath());
    tellWritten(opened ? QStringLiteral("数据导出完毕！")
                       : QStringLiteral("数据导出完毕！没有程序打开这个工作簿（这台电脑上可能没有电子表格程序）。"),
                name);
    return true;
}

void PrintGridEh(DbGrid* grid, QWidget* owner, const QString& title, int lineType, const QString& orientation)
{
    Query* q = grid ? grid->query() : nullptr;
    if (!q || !q->active() || q->isEmpty())
        return;
    QString text = title;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const GridPrintHeading heading{text, printFont(QStringLiteral("宋体"), 12, true), lineType};

    QPrinter printer(QPrinter::HighResolution);
    Printers::aimAtDefault(printer);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation == QStringLiteral("s") ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(text.section(QLatin1Char('\n'), 0, 0));
    // Laying out the pages (as the preview opens, and again for another
    // paper or orientation) and printing them hold the input, with a box
    // that shows how far they are when the grid is long. The box is up
    // before the preview lets go of the pages it shows (the event loop must
    // not run while they are laid out again); it goes, and what was typed
    // meanwhile is dropped, once the preview shows the new pages, from the
    // event loop: not inside the preview's first showing.
    std::optional<LongWork> laying;
    const bool long_ = q->recordCount() > kRowsShownLaidOut;
    auto begin = [&] {
        if (!laying)
            laying.emplace(QStringLiteral("正在生成打印页面，请稍候……"), long_);
    };
    // The preview stands over the window that prints. That window may be
    // closed and freed while the preview's loop runs, and the preview, its
    // child, goes with it: it is freed here only while it is still there,
    // and it lays out no pages once the grid has gone.
    const QPointer<DbGrid> printed(grid);
    struct Preview {
        QPointer<QPrintPreviewDialog> dialog;
        ~Preview() { delete dialog.data(); }
    } preview{new QPrintPreviewDialog(&printer, owner)};
    preview.dialog->setObjectName(QStringLiteral("PrintPreview"));
    preview.dialog->setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(preview.dialog, &QPrintPreviewDialog::paintRequested, preview.dialog, [&](QPrinter* p) {
        if (!printed)
            return;
        begin();
        printGrid(*printed, heading, p, [&](int done, int total) { laying->progress(done, total); });
    });
    QPrintPreviewDialog* dialog = preview.dialog;
    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    if (pages)
        QObject::connect(pages, &QPrintPreviewWidget::previewChanged, dialog, [&, dialog] {
            QMetaObject::invokeMethod(dialog, [&] { laying.reset(); }, Qt::QueuedConnection);
        });
    // The preview's 打印. A print to a PDF file (no printer, or a file chosen
    // in the system's print dialog) goes through the program's file writer:
    // the preview's own would add ".pdf" after its box had asked about the
    // name typed, and write the file unchecked.
    const auto toFile = [&](const Msg::SaveTarget& target) {
        try {
            const HeldInput held;
            FileWrite::Device out(target.path, target.existing);
            {
                QPdfWriter pdf(&out);
                pdf.setResolution(printer.resolution());
                pdf.setPageLayout(printer.pageLayout());
                pdf.setTitle(printer.docName());
                pdf.setCreator(QStringLiteral("stockbook"));
                begin();
                printGrid(*printed, heading, &pdf, [&](int done, int total) { laying->progress(done, total); });
                laying.reset();
            }
            out.commit();
        } catch (const std::exception& e) {
            laying.reset();
            Msg::error(target.failure(QStringLiteral("打印到文件没有完成！"), e));
            return false;
        }
        tellWritten(QStringLiteral("已打印到文件！"), target.path);
        return true;
    };
    const auto print = [&, dialog] {
        if (!printed)
            return;
        Msg::SaveTarget target;
        if (printer.outputFormat() == QPrinter::NativeFormat) {
            QPrintDialog choose(&printer, dialog);
            if (Msg::exec(choose) != QDialog::Accepted)
                return;
            if (printer.outputFormat() == QPrinter::NativeFormat || printer.outputFileName().isEmpty()) {
                if (pages)
                    pages->print();
                dialog->accept();
                return;
            }
            // The system's dialog has asked about the very file it names.
            target.path = printer.outputFileName();
            target.existing = FileWrite::Existing::Replace;
        } else {
            Msg::SaveBox box;
            box.caption = QStringLiteral("导出PDF");
            box.dir = printer.docName() + QStringLiteral(".pdf");
            box.filter = QStringLiteral("PDF 文件 (*.pdf)");
            box.complete = Msg::withFilterExtension;
            target = Msg::saveFile(box);
            if (!target.chosen())
                return;
        }
        if (toFile(target))
            dialog->accept();
    };
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog->findChildren<QAction*>())
        if (action->text() == printText) {
            QObject::disconnect(action, nullptr, dialog, nullptr);
            QObject::connect(action, &QAction::triggered, dialog, print);
        }
    Msg::exec(*dialog);
    laying.reset();
}

void ExportGridEhDialog(DbGrid* grid)
{
    Query* q = grid ? grid->query() : nullptr;
    if (!q || !q->active() || q->isEmpty()) {
        Msg::box(QStringLiteral("没有可导出的数据"), QStringLiteral("提示"), Msg::Ok, Msg::Information);
        return;
    }
    ExportGridFormats(grid, QStringLiteral("数据导出成功！"));
}

void ExportGridFormats(DbGrid* grid, const QString& doneText, const QString& caption, Msg::Icon icon)
{
    Query* q = grid->query();
    using GridExporter::TextFormat;
    struct Kind {
        QString filter, ext;
        bool xls;
        TextFormat text;
    };
    static const Kind kinds[] = {
        {QStringLiteral("Excel 文档 (*.xls)"), QStringLiteral("xls"), true, TextFormat::Text},
        {QStringLiteral("文本文件 (*.txt)"), QStringLiteral("txt"), false, TextFormat::Text},
        {QStringLiteral("逗号分隔文件 (*.csv)"), QStringLiteral("csv"), false, TextFormat::Csv},
        {QStringLiteral("网页文件 (*.htm)"), QStringLiteral("htm"), false, TextFormat::Html},
        {QStringLiteral("Word 文档 (*.rtf)"), QStringLiteral("rtf"), false, TextFormat::Rtf},
    };
    QStringList filters;
    for (const Kind& k : kinds)
        filters << k.filter;
    const auto kindOf = [&filters](const QString& filter) -> const Kind& {
        return kinds[qMax(0, int(filters.indexOf(filter)))];
    };
    // The chosen type's extension goes on a name whose last three letters
    // are not it, before the question.
    Msg::SaveBox box;
    box.caption = SaveCaption;
    box.filter = filters.join(QStringLiteral(";;"));
    box.complete = [&kindOf](const QString& typed, const QString& filter) {
        if (typed.trimmed().isEmpty())
            return QString();
        const QString& ext = kindOf(filter).ext;
        return typed.right(3).compare(ext, Qt::CaseInsensitive) == 0 ? typed : typed + QLatin1Char('.') + ext;
    };
    box.question = QStringLiteral("文件名已存在，是否覆盖   ");
    box.questionCaption = QStringLiteral("提示");
    box.questionButtons = Msg::Ok | Msg::Cancel;
    box.questionIcon = Msg::Information;
    const Msg::SaveTarget target = Msg::saveFile(box);
    if (!target.chosen())
        return;
    const QString& name = target.path;
    const Kind& kind = kindOf(target.filter);
    GridExporter::XlsResult written;
    try {
        HeldInput busy;
        if (kind.xls)
            written = GridExporter::writeXls(*q, *grid, name, target.existing, GridExporter::XlsCells::ByFieldType);
        else
            GridExporter::writeText(*grid, name, target.existing, kind.text);
    } catch (const std::exception& e) {
        Msg::box(target.failure(QStringLiteral("数据导出失败！"), e), QStringLiteral("错误"), Msg::Ok, Msg::Critical);
        return;
    }
    reportOmitted(written);
    tellWritten(doneText, name, caption, icon);
}
