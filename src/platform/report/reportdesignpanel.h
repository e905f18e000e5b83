#pragma once
#include "platform/report/reportdesigndocument.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct ReportCatalog;

// The properties beside the design view: the page (paper, orientation,
// margins), the current section (height, dataset, group column) and the
// selected elements (text, field binding, font, alignment, frame, number
// format, position and size). Every edit is one undo step of the document.
class ReportDesignPanel : public QWidget {
    Q_OBJECT
public:
    ReportDesignPanel(ReportDesignDocument& doc, const ReportCatalog& catalog, QWidget* parent = nullptr);

    // Puts the cursor into the text of the selected element.
    void focusText();

    // Page
    QLineEdit* edTitle;
    QComboBox* cbPaper;
    QDoubleSpinBox* spPaperWidth;
    QDoubleSpinBox* spPaperHeight;
    QComboBox* cbOrientation;
    QDoubleSpinBox* spMarginLeft;
    QDoubleSpinBox* spMarginTop;
    QDoubleSpinBox* spMarginRight;
    QDoubleSpinBox* spMarginBottom;
    // Section
    QGroupBox* gbSection;
    QDoubleSpinBox* spSectionHeight;
    QComboBox* cbSectionDataset;
    QComboBox* cbGroupColumn;
    QCheckBox* chNewPage;
    QCheckBox* chRepeat;
    // Elements
    QGroupBox* gbElement;
    QLabel* lblKind;
    QPlainTextEdit* edText;
    QLabel* lblTextError;
    QComboBox* cbDataset;
    QComboBox* cbField;
    QComboBox* cbSum;
    QToolButton* btnInsert;
    QComboBox* cbFont;
    QDoubleSpinBox* spFontSize;
    QToolButton* btnBold;
    QToolButton* btnItalic;
    QToolButton* btnUnderline;
    QComboBox* cbAlign;
    QComboBox* cbVAlign;
    QCheckBox* chBorderLeft;
    QCheckBox* chBorderTop;
    QCheckBox* chBorderRight;
    QCheckBox* chBorderBottom;
    QDoubleSpinBox* spLineWidth;
    QComboBox* cbFormat;
    QDoubleSpinBox* spX;
    QDoubleSpinBox* spY;
    QDoubleSpinBox* spW;
    QDoubleSpinBox* spH;
    QPushButton* btnPicture;

    // Reads a picture file into PNG bytes (shrunk when very large); empty
    // with a message when it cannot be read. Also used to place pictures.
    static QByteArray pictureFromFile(const QString& path);

Q_SIGNALS:
    void message(const QString& text);  // for the status bar

private:
    void buildPage(QGroupBox* g);
    void buildSection(QGroupBox* g);
    void buildElement(QGroupBox* g);
    void refresh();
    void refreshPage();
    void refreshSection();
    void refreshElement();
    void fillDatasets(QComboBox* box, const QString& current);
    void fillFields(const QString& dataset, const QString& current);
    const ReportElement* first() const;
    bool allOf(const std::function<bool(const ReportElement&)>& f) const;
    void editPage(const std::function<void(ReportPage&)>& f, const QString& key);
    void editElements(const std::function<void(ReportElement&)>& f, const QString& key = {});
    void applyBinding();
    void setBorderSide(int side, bool on);
    void pickPicture();

    ReportDesignDocument& doc_;
    const ReportCatalog& catalog_;
    QGridLayout* elementForm_ = nullptr;
    QGridLayout* sectionForm_ = nullptr;
    QGridLayout* pageForm_ = nullptr;
    bool refreshing_ = false;
};
