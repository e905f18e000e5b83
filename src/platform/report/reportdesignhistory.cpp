/*
 * Keeps the designer's whole states in a list with an index to the current one and to the saved
 * one (-1 once that state is gone); a new record drops the redo states, and a run of records under
 * one merge key becomes a single step.
 */
#include "platform/report/reportdesignhistory.h"

void ReportDesignHistory::reset(const ReportDesignState& s)
{
    states_.assign(1, s);
    index_ = 0;
    saved_ = 0;
    lastKey_.clear();
}

void ReportDesignHistory::record(const ReportDesignState& s, const QString& mergeKey)
{
    // Drops every redo state; if the saved state was among them, no state left matches the file.
    states_.resize(size_t(index_) + 1);
    if (saved_ > index_)
        saved_ = -1;
    // The saved state is never overwritten by a merge, so an edit right after saving starts a new
    // step and undoing it gets back to the saved state.
    const bool merge = !mergeKey.isEmpty() && mergeKey == lastKey_ && index_ > 0 && index_ != saved_;
    if (merge) {
        ReportDesignState merged = s;
        // The merged step keeps the selection from before the first edit of its run, so one undo
        // goes back to where the whole run began.
        merged.selectionBefore = states_[size_t(index_)].selectionBefore;
        states_[size_t(index_)] = merged;
    } else {
        states_.push_back(s);
        ++index_;
        // Past maxSteps the oldest state goes. Example: with 501 states, index 500 and saved 0,
        // the list is cut to 500, index becomes 499 and saved becomes -1.
        if (int(states_.size()) > maxSteps) {
            states_.erase(states_.begin());
            --index_;
            saved_ = saved_ > 0 ? saved_ - 1 : -1;
        }
    }
    lastKey_ = mergeKey;
}

ReportDesignState ReportDesignHistory::undo()
{
    lastKey_.clear();
    if (!canUndo())
        return current();
    // The step being undone is read before the index moves: its selectionBefore becomes the
    // selection shown with the previous template.
    const ReportDesignState& undone = states_[size_t(index_)];
    --index_;
    ReportDesignState s = current();
    s.selection = undone.selectionBefore;
    return s;
}

ReportDesignState ReportDesignHistory::redo()
{
    if (canRedo())
        ++index_;
    lastKey_.clear();
    return current();
}
