#pragma once
#include "windowkit/heldmodal.h"
#include "platform/db/query.h"

#include <functional>

class QWidget;

// How a lookup ended for its caller.
enum class PickOutcome {
    NoRow,      // nothing to choose: the caller focuses an edit of its own, silently
    Picked,     // `take` has read the chosen row (or the ticked rows)
    Cancelled,  // the picker was closed without choosing; nothing changed
    NothingTicked,  // chosen without a tick where ticks choose (the user was told)
};

struct PickOptions {
    // One row of a customer or supplier search is taken without a picker;
    // goods searches always show it.
    bool takeSingleRow = true;
    // The picker opens whatever the query holds, none included (the
    // entry windows' 先添加客户).
    bool alwaysOpen = false;
    // Shows the picker's 新增/修改, hides grid columns ... before it opens.
    std::function<void(QDialog&)> prepare;
};

// The picker protocol. The caller has filled `q` (the shared query the
// picker P shows); this decides whether a picker is needed, shows P
// modally with `owner` as owner while `variable` holds it, and on 6 hands
// the query, on its chosen row, to `take`. The picker is freed and the
// query closed in every case, also when `take` raises an error.
template <class P>
PickOutcome PickFromQuery(QWidget* owner, P*& variable, Query& q, const PickOptions& options,
                          const std::function<void(Query&)>& take)
{
    struct CloseQuery {
        Query& q;
        ~CloseQuery() { q.close(); }
    } closer{q};
    const int rows = q.active() ? q.recordCount() : 0;
    if (!options.alwaysOpen) {
        if (rows == 0)
            return PickOutcome::NoRow;
        if (rows == 1 && options.takeSingleRow) {
            take(q);
            return PickOutcome::Picked;
        }
    }
    P picker(owner);
    if (options.prepare)
        options.prepare(picker);
    if (ExecHeld(variable, picker) != 6)
        return PickOutcome::Cancelled;
    if (!q.active() || q.isEmpty())
        return PickOutcome::NoRow;
    take(q);
    return PickOutcome::Picked;
}
