/*
 * Builds a dialog that edits a ReportPage: paper choice, width and height, orientation and four
 * margins, all in millimetres. The constructor fills the widgets from the given page and then
 * calls paperChanged. paperChanged greys out the size boxes and overwrites them unless the paper
 * is custom. page() builds a fresh ReportPage from the widgets, and accept() will not close while
 * the margins leave no printable area. The combo's rows and paperOrder share one order, so a row
 * index is also an index into paperOrder.
 */
#include "platform/report/reportpagesetup.h"
#include "platform/report/okcancel.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Same order as the rows added to cbPaper, so a paper has to be added in both places.
const ReportPaper paperOrder[] = {ReportPaper::Third, ReportPaper::Half, ReportPaper::A4, ReportPaper::Custom};

// A millimetre box with one decimal, from 0 to max.
QDoubleSpinBox* mmBox(QWidget* parent, const char* name, double max)
{
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setRange(0, max);
    b->setDecimals(1);
    b->setSuffix(QStringLiteral(" mm"));
    return b;
}
} // namespace

ReportPageSetupDialog::ReportPageSetupDialog(const ReportPage& page, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportPageSetupDialog"));
    setWindowTitle(QStringLiteral("打印边距设置"));

    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    cbPaper->addItems({QStringLiteral("三分之一 A4（241×93 mm）"), QStringLiteral("二分之一 A4（241×140 mm）"),
                       QStringLiteral("A4（210×297 mm）"), QStringLiteral("自定义")});
    edWidth = mmBox(this, "edWidth", 2000);
    edHeight = mmBox(this, "edHeight", 2000);
    cbOrientation = new QComboBox(this);
    cbOrientation->setObjectName(QStringLiteral("cbOrientation"));
    cbOrientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    edLeft = mmBox(this, "edLeft", 500);
    edTop = mmBox(this, "edTop", 500);
    edRight = mmBox(this, "edRight", 500);
    edBottom = mmBox(this, "edBottom", 500);

    // A paper missing from the table leaves the first row selected.
    for (int i = 0; i < 4; ++i)
        if (paperOrder[i] == page.paper)
            cbPaper->setCurrentIndex(i);
    edWidth->setValue(page.width);
    edHeight->setValue(page.height);
    cbOrientation->setCurrentIndex(page.orientation == ReportOrientation::Landscape ? 1 : 0);
    edLeft->setValue(page.marginLeft);
    edTop->setValue(page.marginTop);
    edRight->setValue(page.marginRight);
    edBottom->setValue(page.marginBottom);
    // Run once before the signal is connected, so the starting state is right: for a fixed paper
    // the stored width and height are replaced by the paper's own size, and the boxes are
    // disabled.
    paperChanged();
    connect(cbPaper, &QComboBox::currentIndexChanged, this, &ReportPageSetupDialog::paperChanged);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("纸张："), cbPaper);
    form->addRow(QStringLiteral("宽度："), edWidth);
    form->addRow(QStringLiteral("高度："), edHeight);
    form->addRow(QStringLiteral("方向："), cbOrientation);
    form->addRow(QStringLiteral("左边距："), edLeft);
    form->addRow(QStringLiteral("上边距："), edTop);
    form->addRow(QStringLiteral("右边距："), edRight);
    form->addRow(QStringLiteral("下边距："), edBottom);

    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

void ReportPageSetupDialog::paperChanged()
{
    // max guards against the -1 index an empty combo would give.
    const ReportPaper p = paperOrder[std::max(0, cbPaper->currentIndex())];
    const bool custom = p == ReportPaper::Custom;
    edWidth->setEnabled(custom);
    edHeight->setEnabled(custom);
    // Fixed papers show their portrait size; orientation is chosen separately and applied later by
    // the page's sheetSize.
    if (!custom) {
        const QSizeF s = ReportPage::paperSize(p);
        edWidth->setValue(s.width());
        edHeight->setValue(s.height());
    }
}

ReportPage ReportPageSetupDialog::page() const
{
    // Starts from a default page, so only paper, size, orientation and margins come from the
    // dialog.
    ReportPage p;
    const ReportPaper paper = paperOrder[std::max(0, cbPaper->currentIndex())];
    if (paper == ReportPaper::Custom)
        p.setCustomSize(edWidth->value(), edHeight->value());
    else
        p.setPaper(paper);
    p.orientation = cbOrientation->currentIndex() == 1 ? ReportOrientation::Landscape : ReportOrientation::Portrait;
    p.marginLeft = edLeft->value();
    p.marginTop = edTop->value();
    p.marginRight = edRight->value();
    p.marginBottom = edBottom->value();
    return p;
}

void ReportPageSetupDialog::accept()
{
    const ReportPage p = page();
    // Checked on the oriented sheet: A4 portrait is 210 mm wide, so left and right margins of 110
    // mm leave -10 mm; the warning shows and the dialog stays open.
    if (p.width <= 0 || p.height <= 0 || p.contentWidth() <= 0 || p.contentHeight() <= 0) {
        Msg::warning(QStringLiteral("页边距超出了纸张，请减小页边距。"), QStringLiteral("打印边距设置"));
        return;
    }
    QDialog::accept();
}
