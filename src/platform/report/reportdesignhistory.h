#pragma once
#include "platform/report/reporttemplate.h"

#include <vector>

// An element of a template by its section and its place in the section.
struct ReportElementRef {
    ReportSectionKind section = ReportSectionKind::Detail;
    int index = -1;
    bool operator==(const ReportElementRef&) const = default;
};

// One state of the designer: the template, what was selected once the step
// that led to it was done, and what was selected before that step (undoing
// the step selects that again).
struct ReportDesignState {
    ReportTemplate tpl;
    std::vector<ReportElementRef> selection;
    std::vector<ReportElementRef> selectionBefore;
};

// The undo history of the designer: whole states (templates are small and
// their pictures are shared), the current one and the one last saved.
class ReportDesignHistory {
public:
    static constexpr int maxSteps = 500;

    // Forgets everything; `s` is the current and the saved state.
    void reset(const ReportDesignState& s);
    // Records a new current state after the present one, dropping the redo
    // states. With a non-empty mergeKey equal to the previous step's, the
    // previous step is replaced instead (unless it is the saved state).
    void record(const ReportDesignState& s, const QString& mergeKey = {});
    // Ends merging, so that the next step stands on its own.
    void breakMerge() { lastKey_.clear(); }

    const ReportDesignState& current() const { return states_[size_t(index_)]; }
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ + 1 < int(states_.size()); }
    // The state to show after stepping back or forth.
    ReportDesignState undo();
    ReportDesignState redo();

    void markSaved() { saved_ = index_; }
    // No state in the history is the saved one (what is open differs from the file).
    void markUnsaved() { saved_ = -1; }
    bool modified() const { return saved_ != index_; }

private:
    std::vector<ReportDesignState> states_{ReportDesignState{}};
    int index_ = 0;
    int saved_ = 0;  // -1 once the saved state is gone
    QString lastKey_;
};
