/*
 * Implements the import dialog. BitBtn1Click asks for an .xls file and reads its rows with
 * ReadImportRows. importRows then feeds them one at a time through a generator into
 * ImportMasterRows for the chosen category. rowOf maps cells to columns by position and adds
 * pinyin initials from the name cell. A read or write failure shows a message and keeps the dialog
 * open; success reopens the refresh query, shows the summary and closes.
 */
#include "masterdata/masterimport.h"
#include "core/dbhouse.h"
#include "core/pinyin.h"
#include "masterdata/data/masterrows.h"
#include "platform/apppaths.h"
#include "platform/errorreport.h"
#include "platform/db/dberror.h"
#include "platform/db/nocase.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/xls/importrows.h"
#include "platform/xls/xlsreader.h"

#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

int TMasterImport::execModal() { return Msg::exec(*this); }

TMasterImport::TMasterImport(const MasterImportMap& shape, QWidget* parent) : QDialog(parent), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    Label15 = named(new QLabel(QStringLiteral("类别名称："), this), "Label15");
    labels.create(this);
    for (QLabel* l : {labels.nodeIndex, labels.parentIndex, labels.parentCaption})
        l->hide();
    Label2 = named(new QLabel(shape.linkCaption, this), "Label2");
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    // This event filter turns the label into a link: a left-button release on it shows the example
    // workbook's path and consumes the event.
    Label2->installEventFilter(this);
    BitBtn1 = named(new QPushButton(shape.buttonCaption, this), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    BitBtn1->setMinimumWidth(160);
    pg1 = named(new QProgressBar(this), "pg1");
    // A range of 0 to 1 at value 0 shows an empty bar until importRows sets the range to the row
    // count.
    pg1->setRange(0, 1);
    pg1->setValue(0);
    pg1->setTextVisible(false);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 8);
    auto* category = new QHBoxLayout;
    category->addWidget(Label15);
    category->addWidget(labels.nodeCaption, 1);
    v->addLayout(category);
    v->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addStretch(1);
    row->addWidget(BitBtn1);
    v->addLayout(row);
    v->addSpacing(8);
    v->addWidget(pg1);
    setMinimumWidth(420);
    setFixedHeight(sizeHint().height());

    connect(BitBtn1, &QPushButton::clicked, this, &TMasterImport::BitBtn1Click);
}

QString TMasterImport::examplesFolder() { return AppPaths::programDir() + QStringLiteral("导入模板"); }

bool TMasterImport::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label2 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TMasterImport::Label2Click()
{
    // The example workbook is named after the link; the clerk is told where
    // it is, and its folder opens at 打开文件夹.
    Msg::showPath(QStringLiteral("%1见这个示例工作簿：").arg(shape_.linkCaption),
                  examplesFolder() + QLatin1Char('/') + shape_.linkCaption + QStringLiteral(".xls"), examplesFolder());
}

void TMasterImport::BitBtn1Click()
{
    const QString file = Msg::openFileName(QStringLiteral("打开"), AppPaths::programDir(),
                                           QStringLiteral("Excel文件(*.xls);;所有文件(*.*)"));
    if (file.isEmpty())
        return;
    std::vector<ImportRow> rows;
    try {
        XlsReader xls;
        xls.open(file);
        // Only XlsError is handled here, and it returns before any row is written.
        rows = ReadImportRows(xls, int(shape_.columns.size()));
    } catch (const XlsError& e) {
        Msg::error(e.message() + QStringLiteral("\n没有导入任何数据。"));
        return;
    }
    const std::optional<QString> outcome = importRows(rows);
    if (!outcome)
        return;
    if (shape_.refresh)
        ReopenQuiet(*shape_.refresh);
    Msg::show(*outcome);
    pg1->setValue(0);
    accept();
}

std::optional<QString> TMasterImport::importRows(const std::vector<ImportRow>& rows)
{
    // qMax keeps the range at least 1, so an empty sheet still gets a range of 0 to 1.
    pg1->setRange(0, qMax(1, int(rows.size())));
    pg1->setValue(0);
    std::vector<int> left;  // rows without a code or a name
    // A code the sheet names again: the later row replaces the earlier.
    std::vector<ReplacedRow> replaced;
    QHash<QString, int> rowOfCode;
    size_t next = 0;
    int sheetRow = 0, written = 0;
    try {
        // Each call of the generator returns at most one row, skipping rows without a code or a
        // name inside its loop; once the rows run out it returns nullopt.
        ImportMasterRows(*shape_.kind, labels.choice(), [&]() -> std::optional<ImportedRow> {
            while (next < rows.size()) {
                const ImportRow& row = rows[next++];
                // sheetRow holds the last row the generator read, zero-based; the failure message
                // adds one.
                sheetRow = row.sheetRow;
                if (row.cells.value(0).isEmpty() || row.cells.value(1).isEmpty()) {
                    left.push_back(row.sheetRow);
                    continue;
                }
                pg1->setValue(pg1->value() + 1);
                ++written;
                // A repeat is found on the NocaseKey of the code and recorded as the pair (this
                // row, earlier row). The map then points at this row, so a third repeat is paired
                // with the second.
                const QString code = NocaseKey(row.cells.value(0));
                if (const auto earlier = rowOfCode.constFind(code); earlier != rowOfCode.cend())
                    replaced.push_back({row.sheetRow, *earlier});
                rowOfCode.insert(code, row.sheetRow);
                return rowOf(row.cells);
            }
            return std::nullopt;
        });
    } catch (const std::exception& e) {
        pg1->setValue(0);
        Msg::error(QStringLiteral("第%1行导入失败：%2\n没有导入任何数据。").arg(sheetRow + 1).arg(ErrorReport::textOf(e)));
        return std::nullopt;
    }
    // written counts every row handed out, repeats included; left lists the sheet rows that were
    // skipped.
    return ImportOutcome(written, left, QStringLiteral("没有编号或名称"), replaced);
}

ImportedRow TMasterImport::rowOf(const QStringList& cells) const
{
    ImportedRow row{cells.value(0), {}};
    // Column 0 becomes the row's key, so the values start at column 1; cells past the row's end
    // read as empty through value().
    for (int c = 1; c < shape_.columns.size(); ++c)
        row.values.insert(shape_.columns[c], cellValue(c, cells.value(c)));
    // The initials always come from column 1, the name cell.
    row.values.insert(QStringLiteral("pyzjh"), PinyinInitials(cells.value(1)));
    return row;
}
