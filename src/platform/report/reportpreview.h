#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class Report;

// The print preview: one page at a time with zoom and page navigation,
// printing (打印), paper and margins (打印边距设置), and export to PDF and
// to pictures.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Report& report, QWidget* parent = nullptr);

    int currentPage() const { return page_; }  // 0-based
    void showPage(int index);
    double zoomFactor() const;                 // 1.0 = actual size on screen

    QPushButton* btnFirst;
    QPushButton* btnPrior;
    QSpinBox* spPage;
    QLabel* lblPages;
    QPushButton* btnNext;
    QPushButton* btnLast;
    QComboBox* cbZoom;
    QPushButton* btnPrint;
    QPushButton* btnPageSetup;
    QPushButton* btnPdf;
    QPushButton* btnImage;
    QPushButton* btnClose;
    QScrollArea* scroll;
    QLabel* lblPage;

    void btnPrintClick();
    void btnPageSetupClick();
    void btnPdfClick();
    void btnImageClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void refresh();
    double screenDpi() const;
    Report& report_;
    int page_ = 0;
};
