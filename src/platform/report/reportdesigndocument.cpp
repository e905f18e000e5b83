/*
 * Holds the template being designed, the selected element references, the current section and an
 * undo history, and routes every edit through change() or through changeLive() followed by
 * commit(). Before the first unrecorded edit, the selection is saved in pendingBefore_. The edit
 * is then applied to tpl_, and commit() drops references that no longer point at an element.
 * commit() records a history state only when the template differs from the history's current one.
 * The helpers room, within and keptMove compute allowed shift ranges, so moved rectangles stay
 * inside their section's area, which is as wide as the page's content width.
 */
#include "platform/report/reportdesigndocument.h"
#include "platform/report/reportexpr.h"

#include <algorithm>
#include <cmath>

// Example: mm 12.34 with step 0.5 gives round(24.68) = 25, so 12.5. A step of zero or below
// returns mm unchanged.
double snapToGrid(double mm, double step)
{
    if (step <= 0)
        return mm;
    const double v = std::round(mm / step) * step;
    return std::round(v * 1000) / 1000;  // no 2.9999999 in the file
}

// Example with tolerance 1: from (0,0) to (40,1.5) gives dy 1.5, above the tolerance, but 1.5 * 20
// = 30 < 40, so the end becomes (40,0).
QPointF straightened(const QPointF& from, const QPointF& to, double tolerance)
{
    const double dx = std::abs(to.x() - from.x()), dy = std::abs(to.y() - from.y());
    // When dx equals dy, this level branch is tried first, since dy <= dx holds.
    if (dy <= dx && (dy <= tolerance || dy * 20 < dx))
        return {to.x(), from.y()};
    if (dx < dy && (dx <= tolerance || dx * 20 < dy))
        return {from.x(), to.y()};
    return to;
}

ReportDesignDocument::ReportDesignDocument(QObject* parent) : QObject(parent) {}

// sel_ and pendingBefore_ are cleared before history_.reset(state()), so the baseline state
// carries an empty selection and no stale before-selection.
void ReportDesignDocument::setTemplate(const ReportTemplate& t, const QString& path, bool asInFile)
{
    tpl_ = t;
    path_ = path;
    sel_.clear();
    pendingBefore_.reset();
    current_.reset();
    history_.reset(state());
    if (!asInFile)
        history_.markUnsaved();
    Q_EMIT changed();
    Q_EMIT selectionChanged();
    Q_EMIT historyChanged();
}

// ------------------------------------------------------------ selection

void ReportDesignDocument::select(const std::vector<ReportElementRef>& refs)
{
    // Keeps only refs that resolve to an element, dropping later duplicates while keeping
    // first-seen order. The current section then follows the first kept ref.
    std::vector<ReportElementRef> valid;
    for (const auto& r : refs)
        if (element(r) && std::find(valid.begin(), valid.end(), r) == valid.end())
            valid.push_back(r);
    const bool same = valid == sel_;
    sel_ = std::move(valid);
    if (!sel_.empty())
        current_ = sel_.front().section;
    // This runs for every call, changed or not. selectionChanged is emitted only when the filtered
    // list differs from the old one.
    history_.breakMerge();
    if (!same)
        Q_EMIT selectionChanged();
}

// Works on a copy and goes through select(), so a ref toggled on that names no element is filtered
// out there.
void ReportDesignDocument::toggleSelected(const ReportElementRef& r)
{
    std::vector<ReportElementRef> s = sel_;
    auto it = std::find(s.begin(), s.end(), r);
    if (it != s.end())
        s.erase(it);
    else
        s.push_back(r);
    select(s);
}

bool ReportDesignDocument::isSelected(const ReportElementRef& r) const
{
    return std::find(sel_.begin(), sel_.end(), r) != sel_.end();
}

// Example: refs (section 2, index 3) and (section 2, index 5) give "2:3;2:5;". The key follows
// selection order, so the same elements picked in another order give another key.
QString ReportDesignDocument::selectionKey() const
{
    QString k;
    for (const auto& r : sel_)
        k += QStringLiteral("%1:%2;").arg(int(r.section)).arg(r.index);
    return k;
}

void ReportDesignDocument::setCurrentSection(std::optional<ReportSectionKind> k)
{
    // A kind whose section is absent becomes no section. The signal fires only on an actual
    // change.
    if (k && !tpl_.section(*k))
        k.reset();
    if (k == current_)
        return;
    current_ = k;
    Q_EMIT selectionChanged();
}

const ReportElement* ReportDesignDocument::element(const ReportElementRef& r) const
{
    const ReportSection* s = tpl_.section(r.section);
    // Returns null for a missing section or an out-of-range index, so callers use it as the
    // validity test for a ref.
    if (!s || r.index < 0 || r.index >= int(s->elements.size()))
        return nullptr;
    return &s->elements[size_t(r.index)];
}

void ReportDesignDocument::dropStaleSelection()
{
    const auto before = sel_.size();
    // Erases refs past the end of their section's elements or in removed sections. commit() runs
    // this after every edit.
    std::erase_if(sel_, [this](const ReportElementRef& r) { return !element(r); });
    if (current_ && !tpl_.section(*current_))
        current_.reset();
    if (sel_.size() != before)
        Q_EMIT selectionChanged();
}

// ------------------------------------------------------------ where elements lie

QRectF ReportDesignDocument::sectionArea(ReportSectionKind k) const
{
    const ReportSection* s = tpl_.section(k);
    // A missing section yields a zero-height area.
    return QRectF(0, 0, tpl_.page.contentWidth(), s ? s->height : 0);
}

// How far [lo, hi] may move to stay within [min, max]: the range of shifts,
// which is empty (first > second) when it is longer than the room.
static std::pair<double, double> room(double lo, double hi, double min, double max)
{
    // Example: lo 10 and hi 30 inside 0..190 give shifts [-10, 160]. A 200 mm span with lo 0 and
    // hi 200 in 0..190 gives [0, -10], which is empty.
    return {min - lo, max - hi};
}

// `want` within the shifts allowed; where none is, the one to the start.
static double within(double want, std::pair<double, double> r)
{
    // On an empty range, first is returned, which puts the low edge on min, i.e. at the left or
    // top.
    return r.first > r.second ? r.first : std::clamp(want, r.first, r.second);
}

QRectF ReportDesignDocument::keptInside(ReportSectionKind k, const QRectF& rect) const
{
    // The shift comes from the normalized rectangle, so a line with negative width is measured
    // correctly. The original rect is translated, so the line keeps its direction.
    const QRectF a = sectionArea(k), n = rect.normalized();
    return rect.translated(within(0, room(n.left(), n.right(), a.left(), a.right())),
                           within(0, room(n.top(), n.bottom(), a.top(), a.bottom())));
}

QRectF ReportDesignDocument::clippedInside(ReportSectionKind k, const QRectF& rect) const
{
    // Corner by corner, so that a line keeps its direction.
    const QRectF a = sectionArea(k);
    auto clip = [&a](const QPointF& p) {
        // Each corner is clamped separately. A rectangle lying wholly outside collapses onto the
        // area's edge.
        return QPointF(std::clamp(p.x(), a.left(), a.right()), std::clamp(p.y(), a.top(), a.bottom()));
    };
    return QRectF(clip(rect.topLeft()), clip(rect.bottomRight()));
}

QPointF ReportDesignDocument::keptMove(const std::vector<std::pair<ReportElementRef, QRectF>>& items,
                                       const QPointF& delta, bool vertical) const
{
    // Starts from a wide range and intersects each item's allowed shifts, so one delta fits all.
    // Example: x ranges [-5,100] and [-20,3] give [-5,3], and a delta of 10 becomes 3. With no
    // items, the delta passes through unchanged.
    std::pair<double, double> rx{-1e9, 1e9}, ry{-1e9, 1e9};
    for (const auto& [r, rect] : items) {
        const QRectF a = sectionArea(r.section), n = rect.normalized();
        const auto x = room(n.left(), n.right(), a.left(), a.right());
        const auto y = room(n.top(), n.bottom(), a.top(), a.bottom());
        rx = {std::max(rx.first, x.first), std::min(rx.second, x.second)};
        ry = {std::max(ry.first, y.first), std::min(ry.second, y.second)};
    }
    // When vertical is false, delta.y is passed through unclamped.
    return {within(delta.x(), rx), vertical ? within(delta.y(), ry) : delta.y()};
}

std::vector<ReportElementRef> ReportDesignDocument::outsidePage() const
{
    // The slack absorbs rounding error. Only the horizontal extent against the content width is
    // tested, not height.
    constexpr double slack = 1e-6;
    const double width = tpl_.page.contentWidth();
    std::vector<ReportElementRef> out;
    for (const ReportSection& s : tpl_.sections())
        for (int i = 0; i < int(s.elements.size()); ++i) {
            const QRectF n = s.elements[size_t(i)].rect.normalized();
            if (n.left() < -slack || n.right() > width + slack)
                out.push_back({s.kind, i});
        }
    return out;
}

// ------------------------------------------------------------ edits

void ReportDesignDocument::change(const std::function<void(ReportTemplate&)>& edit, const QString& mergeKey)
{
    // Set only when empty, so a changeLive() drag followed by change() keeps the selection from
    // before the drag began.
    if (!pendingBefore_)
        pendingBefore_ = sel_;
    edit(tpl_);
    commit(mergeKey);
}

void ReportDesignDocument::changeLive(const std::function<void(ReportTemplate&)>& edit)
{
    // Same before-selection capture as change(), but nothing is recorded and stale refs are not
    // dropped until commit().
    if (!pendingBefore_)
        pendingBefore_ = sel_;
    edit(tpl_);
    Q_EMIT changed();
}

void ReportDesignDocument::commit(const QString& mergeKey)
{
    dropStaleSelection();
    // state() reads pendingBefore_ as the step's before-selection, so the recording must happen
    // before it is reset below. An edit that leaves the template equal to the history's current
    // state records nothing, but changed is still emitted.
    if (history_.current().tpl != tpl_) {
        history_.record(state(), mergeKey);
        Q_EMIT historyChanged();
    }
    pendingBefore_.reset();
    Q_EMIT changed();
}

void ReportDesignDocument::editSelection(const std::function<void(ReportElement&)>& edit, const QString& mergeKey)
{
    if (sel_.empty())
        return;
    // Indexes into sections directly without checking. This relies on sel_ holding only live refs,
    // which select() and dropStaleSelection() maintain.
    change([&](ReportTemplate& t) {
        for (const auto& r : sel_)
            edit(t.section(r.section)->elements[size_t(r.index)]);
    }, mergeKey);
}

void ReportDesignDocument::moveSelection(double dx, double dy, const QString& mergeKey)
{
    // One shared delta is clamped against every selected rect, so the group moves together and
    // none leaves its section. With an empty selection, editSelection returns without a step.
    std::vector<std::pair<ReportElementRef, QRectF>> items;
    for (const auto& r : sel_)
        items.push_back({r, element(r)->rect});
    const QPointF d = keptMove(items, {dx, dy});
    editSelection([&](ReportElement& e) { e.rect.translate(d); }, mergeKey);
}

void ReportDesignDocument::resizeSelection(double dw, double dh, const QString& mergeKey)
{
    if (sel_.empty())
        return;
    change([&](ReportTemplate& t) {
        for (const auto& r : sel_) {
            ReportElement& e = t.section(r.section)->elements[size_t(r.index)];
            QRectF rect = e.rect;
            // A line may shrink through zero to a negative extent. Other kinds keep at least 1 mm
            // in each direction.
            if (e.kind == ReportElementKind::Line) {
                // A line keeps its direction; only its extent changes.
                rect.setWidth(rect.width() + dw);
                rect.setHeight(rect.height() + dh);
            } else {
                rect.setWidth(std::max(1.0, rect.width() + dw));
                rect.setHeight(std::max(1.0, rect.height() + dh));
            }
            // The moving corner stops at the section's edge (or where it
            // was, when it already lay beyond).
            const QRectF a = sectionArea(r.section);
            // The bound widens to the old position when that already lay outside. Example: area
            // right 190, old right 195, new right 200 gives 195; with old right 185, 200 gives
            // 190.
            auto keep = [](double v, double lo, double hi, double was) {
                return std::clamp(v, std::min(lo, was), std::max(hi, was));
            };
            rect.setRight(keep(rect.right(), a.left(), a.right(), e.rect.right()));
            rect.setBottom(keep(rect.bottom(), a.top(), a.bottom(), e.rect.bottom()));
            e.rect = rect;
        }
    }, mergeKey);
}

void ReportDesignDocument::setElementRect(const ReportElementRef& r, const QRectF& rect, const QString& mergeKey)
{
    if (!element(r))
        return;
    change([&](ReportTemplate& t) { t.section(r.section)->elements[size_t(r.index)].rect = rect; }, mergeKey);
}

void ReportDesignDocument::transferSelection(ReportSectionKind target, double dx, double dy)
{
    // Refused when nothing is selected, when the target section is absent, when the target is the
    // source, or when the selection spans several sections.
    if (sel_.empty() || !tpl_.section(target))
        return;
    const ReportSectionKind from = sel_.front().section;
    if (from == target || std::any_of(sel_.begin(), sel_.end(), [from](const auto& r) { return r.section != from; }))
        return;
    std::vector<int> indexes;
    for (const auto& r : sel_)
        indexes.push_back(r.index);
    // Sorted indexes make copies land in source order and let removal below run from the highest
    // index down, so lower indexes stay valid.
    std::sort(indexes.begin(), indexes.end());
    std::vector<ReportElementRef> moved;
    // Where they land, moved as one into the target.
    std::vector<std::pair<ReportElementRef, QRectF>> landing;
    for (int i : indexes)
        landing.push_back({{target, i}, tpl_.section(from)->elements[size_t(i)].rect.translated(dx, dy)});
    // keptMove with a zero delta returns the extra shift that brings all landing rects inside the
    // target. Example: a 10 mm tall element landing at y 5 in an 8 mm target gets -5, so it sits
    // at the top.
    const QPointF inside = QPointF(dx, dy) + keptMove(landing, {0, 0});
    change([&](ReportTemplate& t) {
        ReportSection& src = *t.section(from);
        ReportSection& dst = *t.section(target);
        for (int i : indexes) {
            ReportElement e = src.elements[size_t(i)];
            e.rect.translate(inside);
            dst.elements.push_back(e);
            moved.push_back({target, int(dst.elements.size()) - 1});
        }
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
            src.remove(*it);
        // Setting sel_ inside the edit lets commit() record the new selection in this step's
        // state.
        sel_ = moved;  // recorded with the step
    });
    current_ = target;
    Q_EMIT selectionChanged();
}

ReportElementRef ReportDesignDocument::addElement(ReportSectionKind k, const ReportElement& e)
{
    if (!tpl_.section(k))
        return {};
    // Index -1 until the edit runs. A missing section returns a default ref and adds nothing.
    ReportElementRef r{k, -1};
    change([&](ReportTemplate& t) {
        ReportSection& s = *t.section(k);
        s.add(e);
        r.index = int(s.elements.size()) - 1;
        sel_ = {r};
    });
    current_ = k;
    Q_EMIT selectionChanged();
    return r;
}

void ReportDesignDocument::deleteSelection()
{
    if (sel_.empty())
        return;
    std::vector<ReportElementRef> refs = sel_;
    // Later indexes first, so the earlier ones stay valid.
    std::sort(refs.begin(), refs.end(), [](const auto& a, const auto& b) {
        // Sorted by section, then by index descending, so each removal leaves the still-pending
        // indexes of that section in place.
        return a.section != b.section ? a.section < b.section : a.index > b.index;
    });
    change([&](ReportTemplate& t) {
        for (const auto& r : refs)
            t.section(r.section)->remove(r.index);
        sel_.clear();
    });
    Q_EMIT selectionChanged();
}

void ReportDesignDocument::setSectionHeight(ReportSectionKind k, double mm, const QString& mergeKey)
{
    // Negative heights are stored as 0.
    editSection(k, [mm](ReportSection& s) { s.height = std::max(0.0, mm); }, mergeKey);
}

void ReportDesignDocument::editSection(ReportSectionKind k, const std::function<void(ReportSection&)>& edit,
                                       const QString& mergeKey)
{
    if (!tpl_.section(k))
        return;
    change([&](ReportTemplate& t) { edit(*t.section(k)); }, mergeKey);
}

void ReportDesignDocument::addSection(ReportSectionKind k, double height, const QString& groupColumn)
{
    if (tpl_.section(k))
        return;
    // A new master header's dataset is chosen from the template's detail dataset, and a new
    // detail's from its master dataset, compared in lower case. An unmatched name takes the last
    // choice. Other kinds get no dataset here.
    change([&](ReportTemplate& t) {
        ReportSection& s = t.addSection(k, height);
        // New bands read the datasets the template already reads, or the
        // print buffer's.
        if (k == ReportSectionKind::MasterHeader) {
            const QString d = t.detailDataset().toLower();
            s.dataset = d == QLatin1String("qddddb_s") ? QStringLiteral("qkhdbd_s")
                      : d == QLatin1String("qdddzdb_s") ? QStringLiteral("qkhdzdb_s")
                                                        : QStringLiteral("qkhdb_s");
        } else if (k == ReportSectionKind::Detail) {
            const QString m = t.masterDataset().toLower();
            s.dataset = m == QLatin1String("qkhdbd_s") ? QStringLiteral("qddddb_s")
                      : m == QLatin1String("qkhdzdb_s") ? QStringLiteral("qdddzdb_s")
                                                        : QStringLiteral("qdddb_s");
        }
        s.groupColumn = groupColumn;
    });
    current_ = k;
    Q_EMIT selectionChanged();
}

void ReportDesignDocument::removeSection(ReportSectionKind k)
{
    if (!tpl_.section(k))
        return;
    change([&](ReportTemplate& t) {
        t.removeSection(k);
        // Refs into the removed section are erased inside the edit, so the recorded state does not
        // keep them.
        std::erase_if(sel_, [k](const ReportElementRef& r) { return r.section == k; });
    });
    if (current_ == k)
        current_.reset();
    Q_EMIT selectionChanged();
}

bool ReportDesignDocument::setPage(const ReportPage& p, const QString& mergeKey)
{
    // Rejects any non-positive sheet or content dimension without touching the template or
    // history.
    if (p.width <= 0 || p.height <= 0 || p.contentWidth() <= 0 || p.contentHeight() <= 0)
        return false;
    change([&](ReportTemplate& t) { t.page = p; }, mergeKey);
    return true;
}

// ------------------------------------------------------------ history

void ReportDesignDocument::restore(const ReportDesignState& s)
{
    tpl_ = s.tpl;
    sel_ = s.selection;
    // current_ is kept only if its section still exists, then replaced by the first restored
    // selected element's section when there is one.
    if (current_ && !tpl_.section(*current_))
        current_.reset();
    if (!sel_.empty())
        current_ = sel_.front().section;
    Q_EMIT changed();
    Q_EMIT selectionChanged();
    Q_EMIT historyChanged();
}

void ReportDesignDocument::undo()
{
    if (canUndo())
        restore(history_.undo());
}

void ReportDesignDocument::redo()
{
    if (canRedo())
        restore(history_.redo());
}

// ------------------------------------------------------------ saving

QStringList ReportDesignDocument::problems() const
{
    // A group header with a blank column gives one message. Each Field or Memo whose text fails
    // parseReportText gives one message with the section, kind, text and parser message. Other
    // kinds are not checked.
    QStringList out;
    for (const ReportSection& s : tpl_.sections()) {
        if (s.kind == ReportSectionKind::GroupHeader && s.groupColumn.trimmed().isEmpty())
            out << QStringLiteral("“%1”没有设置分组字段。").arg(sectionCaption(s.kind));
        for (size_t i = 0; i < s.elements.size(); ++i) {
            const ReportElement& e = s.elements[i];
            if (e.kind != ReportElementKind::Field && e.kind != ReportElementKind::Memo)
                continue;
            try {
                parseReportText(e.text);
            } catch (const ReportError& err) {
                out << QStringLiteral("“%1”中的%2“%3”：%4")
                           .arg(sectionCaption(s.kind), elementCaption(e.kind), e.text, err.message());
            }
        }
    }
    return out;
}

void ReportDesignDocument::save() { saveAs(path_); }

void ReportDesignDocument::saveAs(const QString& path)
{
    // Throws before writing when problems exist. If saveTemplate throws, path_ and the saved mark
    // stay as they were, because they are set only after it returns.
    const QStringList p = problems();
    if (!p.isEmpty())
        throw ReportError(QStringLiteral("模板有错误，没有保存：\n") + p.join(QLatin1Char('\n')));
    saveTemplate(tpl_, path);
    path_ = path;
    history_.markSaved();
    // Also called after marking saved, so the next keyed edit starts its own step.
    history_.breakMerge();
    Q_EMIT historyChanged();
}
