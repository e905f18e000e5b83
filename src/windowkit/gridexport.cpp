#include "windowkit/gridexport.h"
#include "platform/report/printerlist.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridexporter.h"
#include "platform/ui/gridprinter.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/msg.h"

#include <QFileInfo>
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
void reportFailure(const std::exception& e)
{
    Msg::error(QStringLiteral("数据导出失败！\n%1").arg(QString::fromUtf8(e.what())));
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
    QString name = Msg::saveFileName(SaveCaption, QString(), QStringLiteral("Excel文件(*.xls)"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xls");  // the dialog's default extension
    GridExporter::XlsResult written;
    {
        HeldInput busy;
        // The grid does not follow the walk; the dataset ends on its first record.
        dataSet->disableControls();
        try {
            dataSet->first();
            written = GridExporter::writeXls(*dataSet, *grid, name, GridExporter::XlsCells::ByFieldType);
        } catch (const std::exception& e) {
            dataSet->enableControls();
            reportFailure(e);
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
    QString name = Msg::saveFileName(SaveCaption, QString(), QStringLiteral("Excel文件(*.xls)"));
    if (name.isEmpty())
        return false;
    if (!name.endsWith(QStringLiteral(".xls")))
        name += QStringLiteral(".xls");
    // The question is asked about the file that will actually be replaced.
    if (QFileInfo::exists(name)
        && !Msg::confirmDestructive(QStringLiteral("该文件已经存在，要覆盖吗？")))
        return false;
    try {
        HeldInput busy;
        // The rows are read in place: the current record stays where it was.
        GridExporter::writeXls(*q, *grid, name, GridExporter::XlsCells::AsText);
    } catch (const std::exception& e) {
        reportFailure(e);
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
    if (auto* pages = dialog->findChild<QPrintPreviewWidget*>())
        QObject::connect(pages, &QPrintPreviewWidget::previewChanged, dialog, [&, dialog] {
            QMetaObject::invokeMethod(dialog, [&] { laying.reset(); }, Qt::QueuedConnection);
        });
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
    QString chosen;
    QString name = Msg::saveFileName(SaveCaption, QString(), filters.join(QStringLiteral(";;")), &chosen);
    if (name.trimmed().isEmpty())
        return;
    const Kind& kind = kinds[qMax(0, int(filters.indexOf(chosen)))];
    const QString& ext = kind.ext;
    if (name.right(3).compare(ext, Qt::CaseInsensitive) != 0)
        name += QLatin1Char('.') + ext;
    if (QFileInfo::exists(name)
        && Msg::box(QStringLiteral("文件名已存在，是否覆盖   "), QStringLiteral("提示"),
                    Msg::Ok | Msg::Cancel | Msg::Destructive, Msg::Information)
            != Msg::Ok)
        return;
    GridExporter::XlsResult written;
    try {
        HeldInput busy;
        if (kind.xls)
            written = GridExporter::writeXls(*q, *grid, name, GridExporter::XlsCells::ByFieldType);
        else
            GridExporter::writeText(*grid, name, kind.text);
    } catch (const std::exception& e) {
        Msg::box(QString::fromUtf8(e.what()), QStringLiteral("错误"), Msg::Ok, Msg::Critical);
        return;
    }
    reportOmitted(written);
    tellWritten(doneText, name, caption, icon);
}
