#pragma once
#include "platform/filewrite.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the print dialog chose.
struct ReportPrintSettings {
    QString printerName;  // empty: print to a PDF file
    QString outputFile;   // the PDF file
    // What becomes of a file already there: replaced only when the clerk
    // agreed to, or when it is the program's own print file.
    FileWrite::Existing outputExisting = FileWrite::Existing::Keep;
    int copies = 1;
    int fromPage = 0;     // 0: all pages
    int toPage = 0;
    bool toFile() const { return printerName.isEmpty(); }
};

// The print dialog of the report component: printer (or a PDF file when no
// printer is installed), page range and copies. Confirming it first runs
// `onConfirmed` (the print-state marking), then its own checks: printing to
// a file asks for the file (".pdf" added to a name that does not end in it,
// a file already there replaced only after 是; cancelling either cancels
// the dialog), and a page
// range that is out of order keeps the dialog open with a message.
class ReportPrintDialog : public QDialog {
    Q_OBJECT
public:
    ReportPrintDialog(int pageCount, const QString& suggestedFile, QWidget* parent = nullptr);

    std::function<void()> onConfirmed;
    ReportPrintSettings settings() const { return settings_; }

    void accept() override;
    static QString pdfEntry();  // the printer-list entry for a PDF file

    QComboBox* cbPrinter;
    QRadioButton* rbAll;
    QRadioButton* rbRange;
    QSpinBox* spFrom;
    QSpinBox* spTo;
    QSpinBox* spCopies;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    QString suggested_;
    ReportPrintSettings settings_;
};
