#pragma once
#include "platform/report/reportcatalog.h"
#include "platform/report/reportdesigndocument.h"
#include "platform/report/reportexpr.h"

#include <QDialog>
#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class ReportDesignCanvas;
class ReportDesignPanel;

// The report designer: a template on the design view with rulers in mm, the
// tools to add texts, fields, lines, frames and pictures, the properties of
// what is selected, sections, paper, undo and redo, preview, and saving the
// template file.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(const ReportTemplate& t, const QString& path, const ReportCatalog& catalog,
                   QWidget* parent = nullptr);

    ReportDesignDocument& document() { return doc_; }
    ReportDesignCanvas* canvas() const { return canvas_; }
    ReportDesignPanel* panel() const { return panel_; }
    // True once the template was written to its file; what was written last.
    bool saved() const { return saved_; }
    const ReportTemplate& savedTemplate() const { return savedTemplate_; }
    // What the template names that its form's prints cannot find (marked
    // on the design view), one message each.
    QStringList unprintableNames() const;

    QToolBar* toolBar;
    QAction* actSave;
    QAction* actPreview;
    QAction* actUndo;
    QAction* actRedo;
    QAction* actDelete;
    QActionGroup* tools;
    QAction* actSelect;
    QAction* actLabel;
    QAction* actField;
    QAction* actMemo;
    QAction* actLine;
    QAction* actRect;
    QAction* actImage;
    QToolButton* btnAddSection;
    QMenu* mnAddSection;
    QAction* actRemoveSection;
    QAction* actSnap;
    QComboBox* cbZoom;
    QAction* actClose;
    QLabel* lblPos;
    QLabel* lblSel;
    QLabel* lblLayout;
    QLabel* lblMessage;

    void actSaveClick();
    void actPreviewClick();
    void actRemoveSectionClick();
    void addSection(ReportSectionKind k);

public Q_SLOTS:
    // Closing asks whether to save unsaved changes.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QAction* addAction(const char* name, const QString& text, const QIcon& icon, const QString& tip = {});
    void buildToolBar();
    void updateState();
    void updateLayoutInfo();
    void checkNames();
    void showMessage(const QString& text);
    std::optional<ReportElement> makeElement(ReportElementKind k, ReportSectionKind s, const QRectF& mm);
    QString expressionName(const ReportExpr& x) const;

    const ReportCatalog& catalog_;
    ReportDesignDocument doc_;
    ReportDesignCanvas* canvas_ = nullptr;
    ReportDesignPanel* panel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    bool saved_ = false;
    bool zoomFitted_ = false;
    ReportTemplate savedTemplate_;
    std::vector<ReportCatalog::NameFault> nameFaults_;
    ReportCatalog::ColumnCache columns_;
};

// Opens the designer on a template file, modal, with the program's report
// datasets; a file that does not exist yet starts a new template there.
// Returns true when the template was saved (and what was saved in `saved`).
// A damaged file opens with what can be read of it, after a message naming
// the lines left out; a file that is no template is reported and not opened
// (saving over it would lose it).
bool DesignReport(const QString& templatePath, QWidget* parent = nullptr, ReportTemplate* saved = nullptr);
// The same on a template already loaded (the report object's).
bool DesignReport(ReportTemplate& t, const QString& templatePath, QWidget* parent = nullptr);

// Makes the designer the one that report objects open (Report::design):
// what is saved there is what the report prints next.
void installReportDesigner();

// A new template: the print buffer's header as one form per page group,
// its lines below with their column titles, and a footer.
ReportTemplate newReportTemplate();
