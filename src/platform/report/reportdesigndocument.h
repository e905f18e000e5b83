#pragma once
#include "platform/report/reportdesignhistory.h"

#include <QObject>
#include <functional>
#include <optional>

// What the designer edits: a template, the elements selected in it and the
// undo history. Every change goes through change() (one undo step) or
// changeLive() followed by commit() (a mouse drag: many repaints, one step).
class ReportDesignDocument : public QObject {
    Q_OBJECT
public:
    explicit ReportDesignDocument(QObject* parent = nullptr);

    // Starts over on a template; the history is cleared and it counts as
    // saved, unless it is not what the file holds (a damaged file read in part).
    void setTemplate(const ReportTemplate& t, const QString& path, bool asInFile = true);
    const ReportTemplate& tpl() const { return tpl_; }
    const QString& path() const { return path_; }

    // ---- selection
    const std::vector<ReportElementRef>& selection() const { return sel_; }
    void select(const std::vector<ReportElementRef>& refs);
    void selectOnly(const ReportElementRef& r) { select({r}); }
    void toggleSelected(const ReportElementRef& r);
    void clearSelection() { select({}); }
    bool isSelected(const ReportElementRef& r) const;
    // A text that tells one selection from another (for merging undo steps).
    QString selectionKey() const;
    // The section that section properties and new sections refer to.
    std::optional<ReportSectionKind> currentSection() const { return current_; }
    void setCurrentSection(std::optional<ReportSectionKind> k);

    const ReportElement* element(const ReportElementRef& r) const;
    const ReportSection* section(ReportSectionKind k) const { return tpl_.section(k); }

    // ---- edits
    // Applies `edit` to the template and records one undo step when anything
    // changed. Steps with the same non-empty mergeKey in a row become one
    // (typing a text, pressing an arrow key again and again).
    void change(const std::function<void(ReportTemplate&)>& edit, const QString& mergeKey = {});
    // Applies without recording; commit() records what changed since.
    void changeLive(const std::function<void(ReportTemplate&)>& edit);
    void commit(const QString& mergeKey = {});

    // ---- where elements may lie: inside their section, within the page's
    // margins (the section's rectangle from (0, 0), as wide as the page
    // prints). A line's rectangle may have a negative width or height.
    QRectF sectionArea(ReportSectionKind k) const;
    // The rectangle moved, not resized, into the section (to its top left
    // corner where it is too large to fit).
    QRectF keptInside(ReportSectionKind k, const QRectF& rect) const;
    // The rectangle with the sides that stick out pulled in.
    QRectF clippedInside(ReportSectionKind k, const QRectF& rect) const;
    // `delta` shortened so that elements moved by it together stay inside
    // their sections (horizontally only, unless `vertical`).
    QPointF keptMove(const std::vector<std::pair<ReportElementRef, QRectF>>& items, const QPointF& delta,
                     bool vertical = true) const;
    // The elements that stick out past the printable width of the page.
    std::vector<ReportElementRef> outsidePage() const;

    // Applies `edit` to every selected element.
    void editSelection(const std::function<void(ReportElement&)>& edit, const QString& mergeKey = {});
    // Moving and resizing keep the elements inside their sections.
    void moveSelection(double dx, double dy, const QString& mergeKey = {});
    void resizeSelection(double dw, double dh, const QString& mergeKey = {});
    void setElementRect(const ReportElementRef& r, const QRectF& rect, const QString& mergeKey = {});
    // Moves the selected elements (all from one section) into another
    // section, `dy` mm lower in the target's coordinates, and inside it.
    void transferSelection(ReportSectionKind target, double dx, double dy);
    // Adds an element and selects it.
    ReportElementRef addElement(ReportSectionKind k, const ReportElement& e);
    void deleteSelection();
    void setSectionHeight(ReportSectionKind k, double mm, const QString& mergeKey = {});
    void editSection(ReportSectionKind k, const std::function<void(ReportSection&)>& edit, const QString& mergeKey = {});
    // Adds a section (a detail or master section gets the usual dataset).
    void addSection(ReportSectionKind k, double height, const QString& groupColumn = {});
    void removeSection(ReportSectionKind k);
    // Refuses (false) a page whose margins leave no room to print.
    bool setPage(const ReportPage& p, const QString& mergeKey = {});

    // ---- history
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();
    bool modified() const { return history_.modified(); }

    // What keeps the template from being saved so that it loads again (an
    // expression that does not parse, a group header without its column).
    QStringList problems() const;
    // Writes the template (atomically); raises ReportError.
    void save();
    void saveAs(const QString& path);

Q_SIGNALS:
    void changed();           // the template changed (also live)
    void selectionChanged();  // the selection or the current section changed
    void historyChanged();    // undo/redo or the saved state changed

private:
    ReportDesignState state() const { return {tpl_, sel_, pendingBefore_.value_or(sel_)}; }
    void restore(const ReportDesignState& s);
    void dropStaleSelection();

    ReportTemplate tpl_;
    QString path_;
    std::vector<ReportElementRef> sel_;
    std::optional<ReportSectionKind> current_;
    ReportDesignHistory history_;
    // The selection before the change being made (until it is recorded).
    std::optional<std::vector<ReportElementRef>> pendingBefore_;
};

// Rounds a length to the grid (step in mm; 0 leaves it as it is).
double snapToGrid(double mm, double step);

// The end of a line drawn from `from` to `to`, made level or upright when
// the line was drawn nearly so: it rises or leans by no more than
// `tolerance` mm (a grid step), or by less than one in twenty.
QPointF straightened(const QPointF& from, const QPointF& to, double tolerance);

