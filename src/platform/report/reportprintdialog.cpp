/*
 * Builds the print dialog for a report: a printer list that ends in a PDF-file entry, all pages or
 * a from-to range, and a copy count. accept() first calls onConfirmed and then checks the range.
 * When the PDF entry is chosen, it asks for a file. Only when all of this succeeds does it store
 * the choices in settings_ and close.
 */
#include "platform/report/reportprintdialog.h"
#include "platform/report/okcancel.h"
#include "platform/report/printerlist.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// accept compares the combo's text with this, so the entry is recognised by its text.
QString ReportPrintDialog::pdfEntry() { return QStringLiteral("打印到文件 (PDF)"); }

ReportPrintDialog::ReportPrintDialog(int pageCount, const QString& suggestedFile, QWidget* parent)
    : QDialog(parent), suggested_(suggestedFile)
{
    setObjectName(QStringLiteral("ReportPrintDialog"));
    setWindowTitle(QStringLiteral("打印"));
    // At least one page, so the spin boxes keep a valid 1..pages range even for an empty report.
    const int pages = std::max(pageCount, 1);

    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->addItems(Printers::names());
    cbPrinter->addItem(pdfEntry());
    const QString def = Printers::defaultName();
    // With no default printer the PDF entry, the last row, is selected. A default that is not in
    // the list makes findText return -1, which becomes the first row.
    cbPrinter->setCurrentIndex(def.isEmpty() ? cbPrinter->count() - 1 : std::max(0, cbPrinter->findText(def)));

    rbAll = new QRadioButton(QStringLiteral("全部页"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    // Both radio buttons have this dialog as parent, so Qt keeps exactly one of them checked.
    rbAll->setChecked(true);
    rbRange = new QRadioButton(QStringLiteral("页码范围"), this);
    rbRange->setObjectName(QStringLiteral("rbRange"));
    spFrom = new QSpinBox(this);
    spFrom->setObjectName(QStringLiteral("spFrom"));
    spFrom->setRange(1, pages);
    spTo = new QSpinBox(this);
    spTo->setObjectName(QStringLiteral("spTo"));
    spTo->setRange(1, pages);
    spTo->setValue(pages);
    spCopies = new QSpinBox(this);
    spCopies->setObjectName(QStringLiteral("spCopies"));
    spCopies->setRange(1, 99);

    auto* range = new QHBoxLayout;
    range->addWidget(rbRange);
    range->addWidget(new QLabel(QStringLiteral("从"), this));
    range->addWidget(spFrom);
    range->addWidget(new QLabel(QStringLiteral("到"), this));
    range->addWidget(spTo);
    range->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("打印机："), cbPrinter);
    form->addRow(QStringLiteral("打印范围："), rbAll);
    form->addRow(QString(), range);
    form->addRow(QStringLiteral("份数："), spCopies);

    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

void ReportPrintDialog::accept()
{
    // The marking runs before the dialog's own checks, so a confirmed dialog
    // counts as printed even when the file choice is then cancelled.
    if (onConfirmed)
        onConfirmed();

    ReportPrintSettings s;
    s.copies = spCopies->value();
    if (rbRange->isChecked()) {
        // Each box only limits itself to 1..pages, so a reversed range can only be caught here.
        if (spFrom->value() > spTo->value()) {
            Msg::warning(QStringLiteral("页码范围不正确：起始页不能大于结束页。"), QStringLiteral("打印"));
            return;
        }
        // Left at 0 when all pages are chosen, which ReportPrintSettings reads as all pages.
        s.fromPage = spFrom->value();
        s.toPage = spTo->value();
    }
    if (cbPrinter->currentText() == pdfEntry()) {
        Msg::SaveBox box;
        box.caption = QStringLiteral("打印到文件");
        box.dir = suggested_;
        box.filter = QStringLiteral("PDF 文件 (*.pdf)");
        // "bill" becomes "bill.pdf", while "Bill.PDF" is kept as typed.
        box.complete = [](const QString& typed, const QString&) {
            return typed.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? typed : typed + QStringLiteral(".pdf");
        };
        const Msg::SaveTarget target = Msg::saveFile(box);
        // Cancelling the file choice cancels the whole dialog instead of leaving it open.
        if (!target.chosen()) {
            reject();
            return;
        }
        s.outputFile = target.path;
        s.outputExisting = target.existing;
    } else {
        // A non-empty printer name is what makes toFile() false.
        s.printerName = cbPrinter->currentText();
    }
    // settings_ changes only here, after every check has passed.
    settings_ = s;
    QDialog::accept();
}
