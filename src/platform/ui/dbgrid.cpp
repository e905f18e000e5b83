#include "platform/ui/dbgrid.h"
#include "platform/db/figuretotal.h"
#include "platform/ui/gridfinddialog.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

// ------------------------------------------------------------ model

DbGridModel::~DbGridModel()
{
    if (q_)
        q_->removeViewer();
}

void DbGridModel::setQuery(Query* q)
{
    beginResetModel();
    for (auto& c : conns_)
        disconnect(c);
    conns_.clear();
    if (q_)
        q_->removeViewer();
    q_ = q;
    if (q) {
        q->addViewer();
        conns_ << connect(q, &Query::layoutReset, this, [this] { reset(); });
        conns_ << connect(q, &Query::currentChanged, this, [this] { keepCurrentRow(); });
        conns_ << connect(q, &Query::stateChanged, this, &DbGridModel::onStateChanged);
        conns_ << connect(q, &Query::rowChanged, this, &DbGridModel::onRowChanged);
        conns_ << connect(q, &Query::rowInserted, this, &DbGridModel::onRowInserted);
        conns_ << connect(q, &Query::rowRemoved, this, [this](int r) {
            if (r < 0 || r >= rows_ - (inserting_ ? 1 : 0))
                return reset();
            beginRemoveRows({}, r, r);
            --rows_;
            endRemoveRows();
            keepCurrentRow();
        });
    }
    rebind();
    endResetModel();
}

void DbGridModel::rebind()
{
    const bool on = q_ && q_->active();
    fields_.assign(cols_.size(), -1);
    fieldFormats_.assign(cols_.size(), QString());
    if (on)
        for (size_t i = 0; i < cols_.size(); ++i) {
            fields_[i] = q_->fieldIndex(cols_[i].fieldName);
            fieldFormats_[i] = fieldFormat(cols_[i].fieldName);
        }
    inserting_ = on && q_->state() == Query::Insert;
    rows_ = on ? q_->recordCount() + (inserting_ ? 1 : 0) : 0;
    keepCurrentRow();
}

void DbGridModel::keepCurrentRow()
{
    if (!q_ || q_->state() != Query::Browse)
        return;  // while editing the query's current row is the edited one
    current_.clear();
    currentRow_ = q_->row();
    if (currentRow_ < 0)
        return;
    for (int f = 0; f < q_->fieldCount(); ++f)
        current_.push_back(q_->value(currentRow_, f));
}

void DbGridModel::onStateChanged()
{
    const bool adding = q_ && q_->active() && q_->state() == Query::Insert;
    if (adding && !inserting_) {
        // The new row goes below the stored rows, which keep their values.
        beginInsertRows({}, rows_, rows_);
        ++rows_;
        inserting_ = true;
        endInsertRows();
    } else if (!adding && inserting_) {
        // Cancelled: the new row goes (a posted one has become a stored row).
        beginRemoveRows({}, rows_ - 1, rows_ - 1);
        --rows_;
        inserting_ = false;
        endRemoveRows();
    }
    keepCurrentRow();
}

void DbGridModel::onRowChanged(int r)
{
    // While a row is added, the query reports the new row's changes under
    // the current row's number.
    if (inserting_ && q_ && r == q_->row())
        r = rows_ - 1;
    if (r >= 0 && r < rows_)
        Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    keepCurrentRow();
}

void DbGridModel::onRowInserted(int r)
{
    if (inserting_ && r == rows_ - 1) {
        // The new row was stored where the grid already shows it.
        inserting_ = false;
        Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
        return;
    }
    // The query has already changed its rows; the count the view knows
    // of changes between begin and end.
    if (r < 0 || r > rows_ - (inserting_ ? 1 : 0))
        return reset();
    beginInsertRows({}, r, r);
    ++rows_;
    endInsertRows();
}

QVariant DbGridModel::value(int row, int field) const
{
    if (!q_)
        return {};
    if (inserting_) {
        if (row == rows_ - 1)
            return q_->currentValue(field);
        if (row == q_->row() && row == currentRow_ && field >= 0 && field < int(current_.size()))
            return current_[size_t(field)];
    }
    return q_->value(row, field);
}

bool DbGridModel::number(int row, int field, double& out) const
{
    if (!q_)
        return false;
    if (inserting_ && (row == rows_ - 1 || (row == q_->row() && row == currentRow_))) {
        const QVariant v = value(row, field);
        if (v.isNull())
            return false;
        out = v.toDouble();
        return true;
    }
    return q_->number(row, field, out);
}

bool DbGridModel::storedText(int row, int field, QByteArrayView& out) const
{
    return q_ && !inserting_ && q_->storedText(row, field, out);
}

void DbGridModel::reset()
{
    beginResetModel();
    rebind();
    endResetModel();
}

void DbGridModel::columnsChanged() { reset(); }

int DbGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DbGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cols_.size());
}

int DbGridModel::fieldIndexOf(int col) const
{
    if (!q_ || col < 0 || col >= int(fields_.size()))
        return -1;
    return fields_[size_t(col)];
}

bool DbGridModel::isTickColumn(int col) const
{
    if (col < 0 || col >= int(cols_.size()))
        return false;
    if (cols_[size_t(col)].checkbox)
        return true;
    const int f = fieldIndexOf(col);
    return f >= 0 && q_->fieldKind(f) == FieldKind::Boolean;
}

bool DbGridModel::isEditable(const QModelIndex& index) const
{
    const int col = index.column();
    if (readOnly_ || col < 0 || col >= int(cols_.size()) || cols_[size_t(col)].readOnly || !q_ || fieldIndexOf(col) < 0)
        return false;
    return index.row() == newRow() ? !q_->updateTable().isEmpty() : bool(change_);
}

QString DbGridModel::cellText(int row, int col) const
{
    const int f = fieldIndexOf(col);
    if (f < 0)
        return QString();
    const QString format = numberFormat(col);
    if (!inserting_ && format.isEmpty())
        return q_->text(row, f);
    const QVariant v = value(row, f);
    if (!format.isEmpty() && !v.isNull())
        return formatNumber(v.toDouble(), format);
    return valueText(q_->fieldKind(f), v);
}

QString DbGridModel::numberFormat(int col) const
{
    const int f = fieldIndexOf(col);
    if (f < 0)
        return {};
    const FieldKind k = q_->fieldKind(f);
    if (k != FieldKind::Float && k != FieldKind::Integer)
        return {};
    const GridColumn& c = cols_[size_t(col)];
    return c.displayFormat.isEmpty() ? fieldFormats_[size_t(col)] : c.displayFormat;
}

bool DbGridModel::isFigureColumn(int col) const
{
    const int f = fieldIndexOf(col);
    return f >= 0 && q_->fieldKind(f) == FieldKind::Float;
}

QVariant DbGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !q_ || index.row() >= rows_)
        return {};
    const GridColumn& c = cols_[size_t(index.column())];
    const int f = fieldIndexOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (isTickColumn(index.column()))
            return {};
        return cellText(index.row(), index.column());
    case Qt::EditRole:
        return f < 0 ? QVariant() : QVariant(valueText(q_->fieldKind(f), value(index.row(), f)));
    case Qt::CheckStateRole:
        if (f < 0 || !isTickColumn(index.column()))
            return {};
        return value(index.row(), f).toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return int(c.alignment | Qt::AlignVCenter);
        const FieldKind k = f < 0 ? FieldKind::Text : q_->fieldKind(f);
        if (k == FieldKind::Float || k == FieldKind::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        if (rowColor_) {
            const QColor color = rowColor_(*q_, index.row());
            if (color.isValid())
                return color;
        }
        return {};
    default:
        return {};
    }
}

bool DbGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !q_ || !isEditable(index))
        return false;
    const int f = fieldIndexOf(index.column());
    const bool tick = isTickColumn(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole && tick)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole || tick)
        return false;
    if (index.row() == newRow()) {
        // The new row takes the value in memory: storing it is the
        // window's save, through a data function.
        q_->field(f) = v;
        return true;
    }
    q_->setRow(index.row());
    change_(index.row(), q_->fieldName(f), v);
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant DbGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return serial_ ? QVariant(section + 1) : QVariant();
        return {};
    }
    if (section < 0 || section >= int(cols_.size()))
        return {};
    if (role == Qt::DisplayRole) {
        QString t = cols_[size_t(section)].title;
        if (q_) {
            // The sort keys show as arrows, numbered when there are several.
            const auto& keys = q_->sortKeys();
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i].field.compare(cols_[size_t(section)].fieldName, Qt::CaseInsensitive) == 0) {
                    t += keys[i].descending ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
                    if (keys.size() > 1)
                        t += QString::number(i + 1);
                }
        }
        return t;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index))
        f |= isTickColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// ------------------------------------------------------------ delegate

namespace {
// Draws tick columns as a centred box. The grid toggles ticks on a click
// itself, so that a click anywhere in the cell counts and a double click
// toggles only once.
class DbGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* m = qobject_cast<const DbGridModel*>(index.model());
        if (!m || !m->isTickColumn(index.column())) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        const QWidget* w = option.widget;
        QStyle* st = w ? w->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        QStyleOptionViewItem box = option;
        const QSize size(st->pixelMetric(QStyle::PM_IndicatorWidth, &option, w),
                         st->pixelMetric(QStyle::PM_IndicatorHeight, &option, w));
        box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
        box.state = (option.state & ~QStyle::State_HasFocus)
            | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            box.state &= ~QStyle::State_Enabled;
        st->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, p, w);
    }

    // A value that does not convert is said here: an exception let through
    // the view's commit would leave it committing for good, and no later
    // edit of the grid would be stored.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        try {
            QStyledItemDelegate::setModelData(editor, model, index);
        } catch (const std::exception& e) {
            Msg::showException(e);
        }
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const auto* m = qobject_cast<const DbGridModel*>(model);
        const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::MouseButtonDblClick;
        if (m && mouse && m->isTickColumn(index.column()))
            return false;
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    }
};
} // namespace

// ------------------------------------------------------------ footer

class DbGridFooter : public QWidget {
public:
    explicit DbGridFooter(DbGrid* g) : QWidget(g), g_(g) { setObjectName(QStringLiteral("footer")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().windowText().color());
        const int off = g_->verticalHeader()->isVisible() ? g_->verticalHeader()->width() : 0;
        for (int c = 0; c < g_->columnCountDefined(); ++c) {
            if (g_->isColumnHidden(c))
                continue;
            const QString t = g_->footerValue(c);
            if (t.isEmpty())
                continue;
            const QRect r(off + g_->columnViewportPosition(c) + 3, 0, g_->columnWidth(c) - 6, height());
            const bool numeric = g_->column(c).footerSum;
            p.drawText(r, (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t);
        }
    }

private:
    DbGrid* g_;
};

// ------------------------------------------------------------ grid

namespace {
// A header that measures each title once: the library measures every
// section again whenever the rows are read again (its size hint is dropped
// with the rows), though a title, and so its size, changes only with its
// text, the font or the style.
class TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // The measure depends on the text and on whether sort arrows are
        // drawn; the model gives no size, font or icon of its own.
        const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
        const bool arrows = isSortIndicatorShown();
        if (arrows != measuredWithArrows_) {
            sizes_.clear();
            measuredWithArrows_ = arrows;
        }
        if (const auto it = sizes_.constFind(text); it != sizes_.constEnd())
            return *it;
        if (sizes_.size() > 512)
            sizes_.clear();
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        sizes_.insert(text, size);
        return size;
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            sizes_.clear();
        QHeaderView::changeEvent(e);
    }

private:
    mutable QHash<QString, QSize> sizes_;
    mutable bool measuredWithArrows_ = false;
};

// The row numbers beside a grid, as wide as the first and the last row's
// number: the library's header measures every one of the first and last
// hundred rows each time the rows are read again, which costs a list of a
// few hundred rows as much as its query.
class RowNumberHeader : public TitleHeader {
public:
    explicit RowNumberHeader(QWidget* parent) : TitleHeader(Qt::Vertical, parent) {}
    QSize sizeHint() const override
    {
        QSize hint(0, 0);
        const int n = count();
        if (n > 0)
            hint = sectionSizeFromContents(0);
        if (n > 1)
            hint = hint.expandedTo(sectionSizeFromContents(n - 1));
        return hint;
    }
};
} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new DbGridModel(this)), footer_(new DbGridFooter(this))
{
    setHorizontalHeader(new TitleHeader(Qt::Horizontal, this));
    setVerticalHeader(new RowNumberHeader(this));
    setModel(model_);
    setItemDelegate(new DbGridDelegate(this));
    footer_->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(24);
    verticalHeader()->setHighlightSections(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::onTitleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        syncFromQuery();
        // A sort shows the same rows in another order: their sums and widest
        // values stay.
        if (!sorting_) {
            invalidateFooter();
            measureValues();
        }
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, &DbGrid::invalidateFooter);
    // A row changed in place may hold a wider figure or name.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { measureValues(from.row(), to.row()); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DbGrid::invalidateFooter);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DbGrid::invalidateFooter);
    // The view moves its current cell off a removed row by itself (see
    // rowsAboutToBeRemoved); the query has chosen its row already, so the
    // grid follows the query.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        removing_ = false;
        syncFromQuery();
    });
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(DataSource* ds)
{
    for (auto& c : conns_)
        disconnect(c);
    conns_.clear();
    ds_ = ds;
    if (ds)
        conns_ << connect(ds, &DataSource::dataSetChanged, this, &DbGrid::bindQuery);
    bindQuery();
    columnsChanged();
}

void DbGrid::bindQuery()
{
    for (auto& c : queryConns_)
        disconnect(c);
    queryConns_.clear();
    Query* q = ds_ ? ds_->dataSet() : nullptr;
    model_->setQuery(q);
    if (q) {
        queryConns_ << connect(q, &Query::currentChanged, this, [this] { syncFromQuery(); });
        // A row being added is the grid's current row; after it, the query's.
        queryConns_ << connect(q, &Query::stateChanged, this, [this] { syncFromQuery(); });
    }
}

GridColumn& DbGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    GridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.width = width;
    model_->columns().push_back(c);
    columnsChanged();
    return model_->columns().back();
}

int DbGrid::columnByField(const QString& fieldName) const
{
    const auto& cols = model_->columns();
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[size_t(i)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbGrid::clearColumns()
{
    model_->columns().clear();
    columnsChanged();
}

void DbGrid::columnsChanged()
{
    model_->setGridReadOnly(readOnly_);
    model_->columnsChanged();
    const auto& cols = model_->columns();
    for (int i = 0; i < int(cols.size()); ++i)
        setColumnHidden(i, !cols[size_t(i)].visible);
    applyColumnWidths();
    bool anyFooter = false;
    for (const auto& c : cols)
        anyFooter = anyFooter || c.footerSum || !c.footerText.isEmpty();
    if (anyFooter && !footerVisible_)
        setFooterVisible(true);
    invalidateFooter();
}

int DbGrid::cellWidth(const QString& text) const
{
    // Measured as the style measures a cell showing the text, margins
    // included; the grid line takes a pixel from the cell. A text is
    // measured once for the font and style (the rows of a list are read
    // again and again, its titles and widest values seldom change).
    auto it = textWidths_.constFind(text);
    if (it == textWidths_.constEnd()) {
        if (textWidths_.size() > 512)
            textWidths_.clear();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = text;
        it = textWidths_.insert(text, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width());
    }
    const int needed = *it;
    // A few pixels more: a text laid out with fractional advances (the CJK
    // faces) can need more than its rounded measure and would be cut.
    const int slack = 4;
    return needed + slack + (showGrid() ? 1 : 0);
}

int DbGrid::shownWidth(int col) const
{
    const GridColumn& c = column(col);
    int w = c.width;
    if (!c.wholeText.isEmpty())
        w = std::max(w, cellWidth(c.wholeText));
    if (c.wholeValues)
        w = std::max(w, horizontalHeader()->sectionSizeHint(col));
    if (measured(col)) {
        if (col < int(valueWidths_.size()))
            w = std::max(w, valueWidths_[size_t(col)]);
        if (footerVisible_)
            if (const QString sum = footerValue(col); !sum.isEmpty())
                w = std::max(w, cellWidth(sum) + 6);  // the footer draws 3 pixels in from each side
    }
    return w;
}

// Figures are never cut: a column over a decimal number grows to its
// widest figure and sum, whatever its declared width.
bool DbGrid::measured(int col) const { return column(col).wholeValues || model_->isFigureColumn(col); }

void DbGrid::measureValues(int first, int last)
{
    const bool all = last < 0;
    if (all || valueWidths_.size() != size_t(columnCountDefined()))
        valueWidths_.assign(size_t(columnCountDefined()), 0);
    if (all) {
        first = 0;
        last = model_->rowCount() - 1;
    }
    bool any = false;
    for (int col = 0; col < columnCountDefined() && !any; ++col)
        any = measured(col) && model_->fieldIndexOf(col) >= 0;
    if (!any)
        return;
    const QFontMetrics metrics(font());
    // A text's advance taken as the sum of its characters' (the faces of
    // the grid neither kern nor join the characters of names and figures):
    // a hundred thousand rows are read in a moment. The widest text found
    // so is then measured as the style lays out its cell. The advances are
    // kept for the font and style.
    std::array<int, 128> ascii;
    ascii.fill(-1);
    auto advanceOfChar = [&](char16_t c) {
        if (c < ascii.size() && ascii[c] >= 0)
            return ascii[c];
        auto it = advances_.constFind(c);
        if (it == advances_.constEnd())
            it = advances_.insert(c, metrics.horizontalAdvance(QChar(c)));
        if (c < ascii.size())
            ascii[c] = *it;
        return *it;
    };
    auto advanceOf = [&](const QString& text) {
        int sum = 0;
        for (const QChar c : text)
            sum += advanceOfChar(c.unicode());
        return sum;
    };
    // The same read from a stored text's UTF-8 bytes, without a string; -1
    // for a character beyond the first 65,536 or bytes that are no UTF-8,
    // which the string measures.
    auto advanceOfUtf8 = [&](QByteArrayView t) {
        int sum = 0;
        for (qsizetype i = 0; i < t.size();) {
            const uchar b = uchar(t[i]);
            auto next = [&](qsizetype at) { return at < t.size() && (uchar(t[at]) & 0xC0) == 0x80 ? uchar(t[at]) & 0x3F : -1; };
            char32_t c = b;
            if (b >= 0x80) {
                const int b1 = next(i + 1);
                if ((b & 0xE0) == 0xC0 && b1 >= 0) {
                    c = char32_t((b & 0x1F) << 6 | b1);
                    if (c < 0x80)
                        return -1;
                    i += 1;
                } else if (const int b2 = next(i + 2); (b & 0xF0) == 0xE0 && b1 >= 0 && b2 >= 0) {
                    c = char32_t((b & 0x0F) << 12 | b1 << 6 | b2);
                    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                        return -1;
                    i += 2;
                } else {
                    return -1;
                }
            }
            sum += advanceOfChar(char16_t(c));
            ++i;
        }
        return sum;
    };
    // Where the font gives every digit one advance, the widest figure of a
    // column is among the few its FigureSpan keeps: a column of a hundred
    // thousand figures is read, not formatted.
    const int digit = advanceOfChar(u'0');
    bool evenDigits = true;
    for (char16_t c = u'1'; c <= u'9'; ++c)
        evenDigits = evenDigits && advanceOfChar(c) == digit;
    last = std::min(last, model_->rowCount() - 1);
    first = std::max(first, 0);
    bool wider = all;
    for (int col = 0; col < columnCountDefined(); ++col) {
        const int field = model_->fieldIndexOf(col);
        if (!measured(col) || field < 0)
            continue;
        const QString format = evenDigits ? model_->numberFormat(col) : QString();
        QString widest;
        int widestAdvance = -1;
        auto consider = [&](const QString& text) {
            if (const int a = advanceOf(text); a > widestAdvance) {
                widestAdvance = a;
                widest = text;
            }
        };
        if (!format.isEmpty()) {
            if (first <= last)
                consider(QString());  // an empty cell
            FigureSpan span(format);
            double d = 0;
            for (int r = first; r <= last; ++r)
                if (model_->number(r, field, d))
                    span.add(d);
            for (const QString& text : span.texts())
                consider(text);
        } else {
            // A stored text shown as it is is measured from its bytes.
            const bool asStored = model_->numberFormat(col).isEmpty();
            for (int r = first; r <= last; ++r) {
                QByteArrayView bytes;
                if (asStored && model_->storedText(r, field, bytes)) {
                    if (const int a = advanceOfUtf8(bytes); a >= 0) {
                        if (a > widestAdvance) {
                            widestAdvance = a;
                            widest = QString::fromUtf8(bytes);
                        }
                        continue;
                    }
                }
                consider(model_->cellText(r, col));
            }
        }
        if (widestAdvance >= 0) {
            int& width = valueWidths_[size_t(col)];
            const int needed = cellWidth(widest);
            if (all || needed > width) {
                wider = wider || needed > width;
                width = needed;
            }
        }
    }
    if (wider)
        applyColumnWidths();
}

void DbGrid::applyColumnWidths()
{
    std::vector<int> widths(static_cast<size_t>(columnCountDefined()));
    for (int i = 0; i < columnCountDefined(); ++i)
        widths[size_t(i)] = shownWidth(i);
    if (fitWidth_)
        shareWidth(widths);
    for (int i = 0; i < columnCountDefined(); ++i)
        setColumnWidth(i, widths[size_t(i)]);
}

void DbGrid::shareWidth(std::vector<int>& widths) const
{
    Query* q = query();
    int total = 0;
    std::vector<int> floor(widths.size(), -1);  // -1: the column keeps its width
    for (int i = 0; i < columnCountDefined(); ++i) {
        if (isColumnHidden(i))
            continue;
        total += widths[size_t(i)];
        const int f = model_->fieldIndexOf(i);
        const GridColumn& c = column(i);
        if (!c.wholeValues || c.footerSum || f < 0 || !q || q->fieldKind(f) != FieldKind::Text)
            continue;
        floor[size_t(i)] = std::min(widths[size_t(i)], horizontalHeader()->sectionSizeHint(i));
    }
    const int room = viewport()->width();
    if (total <= room)
        return;
    // The widest text columns give up width first, down to one level for
    // all, so that a short code keeps its text while a long name is cut.
    auto totalAt = [&](int level) {
        int t = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            if (!isColumnHidden(int(i)))
                t += floor[i] < 0 ? widths[i] : std::max(floor[i], std::min(widths[i], level));
        return t;
    };
    int low = 0, high = *std::max_element(widths.begin(), widths.end());
    while (low < high) {  // the highest level at which the columns fit
        const int mid = (low + high + 1) / 2;
        if (totalAt(mid) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    for (size_t i = 0; i < widths.size(); ++i)
        if (floor[i] >= 0)
            widths[i] = std::max(floor[i], std::min(widths[i], low));
}

void DbGrid::setFitWidth(bool on)
{
    fitWidth_ = on;
    applyColumnWidths();
}

void DbGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    if (fitWidth_)
        applyColumnWidths();
}

void DbGrid::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        textWidths_.clear();
        advances_.clear();
    }
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        applyColumnWidths();
}

std::vector<int> DbGrid::visibleColumns() const
{
    std::vector<int> out;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (c >= 0 && c < columnCountDefined() && column(c).visible && !isColumnHidden(c))
            out.push_back(c);
    }
    return out;
}

void DbGrid::setGridReadOnly(bool ro)
{
    readOnly_ = ro;
    model_->setGridReadOnly(ro);
    model_->reset();
    followTabRule();
}

void DbGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    followTabRule();
}

void DbGrid::followTabRule()
{
    // A list read by whole rows has no cell to walk to: Tab goes on to the
    // window's next control, as in the rest of the window.
    setTabKeyNavigation(!(readOnly_ && selectionBehavior() == QAbstractItemView::SelectRows));
}

bool DbGrid::atLastCell(bool next) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    const QHeaderView* columns = horizontalHeader();
    int first = -1, last = -1;
    for (int v = 0; v < columns->count(); ++v) {
        if (isColumnHidden(columns->logicalIndex(v)))
            continue;
        if (first < 0)
            first = v;
        last = v;
    }
    const int column = columns->visualIndex(current.column());
    return next ? current.row() == model()->rowCount() - 1 && column == last : current.row() == 0 && column == first;
}

bool DbGrid::focusNextPrevChild(bool next)
{
    // Tab walks the cells but does not go round: from the last cell it goes
    // on to the window's next control and Shift+Tab from the first to the one
    // before, so the keys alone always leave the grid again.
    if (tabKeyNavigation() && state() != QAbstractItemView::EditingState && atLastCell(next))
        return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void DbGrid::setShowSerialNo(bool on)
{
    model_->setShowSerialNo(on);
    verticalHeader()->setVisible(true);
    model_->reset();
}

void DbGrid::setRowColor(std::function<QColor(Query&, int)> f)
{
    model_->setRowColor(std::move(f));
    viewport()->update();
}

void DbGrid::setFooterVisible(bool on)
{
    footerVisible_ = on;
    updateGeometries();
}

void DbGrid::setFooterSums(bool on)
{
    footerSums_ = on;
    invalidateFooter();
    for (int col = 0; col < columnCountDefined(); ++col)
        if (measured(col) && column(col).footerSum) {
            applyColumnWidths();  // the sums shown whole too
            break;
        }
}

double DbGrid::footerSum(int col) const
{
    computeFooter();
    return col >= 0 && col < int(sums_.size()) ? sums_[size_t(col)].value() : 0.0;
}

QString DbGrid::footerValue(int col) const
{
    if (col < 0 || col >= columnCountDefined())
        return {};
    const GridColumn& c = column(col);
    if (!c.footerText.isEmpty())
        return c.footerText;
    if (!c.footerSum || !footerSums_ || !query() || !query()->active())
        return {};
    computeFooter();
    return sums_[size_t(col)].text(model_->numberFormat(col));
}

void DbGrid::invalidateFooter()
{
    sumsValid_ = false;
    footer_->update();
}

// The sums are computed when first shown or read after a change, so that a
// run of changes costs one pass over the rows.
void DbGrid::computeFooter() const
{
    if (sumsValid_)
        return;
    sums_.assign(size_t(columnCountDefined()), FigureTotal(0));
    Query* q = query();
    if (footerSums_ && q && q->active()) {
        const int n = model_->rowCount();
        for (int c = 0; c < columnCountDefined(); ++c) {
            const int f = model_->fieldIndexOf(c);
            if (!column(c).footerSum || f < 0)
                continue;
            // The sum of the figures as the rows show them, added exactly
            // (FigureTotal), so that the total is what the shown figures
            // add up to at any size; a weighted column adds each shown
            // figure times its row's weight.
            const QString format = model_->numberFormat(c);
            const int formatLast = formatPlaces(format);
            const QString& weight = column(c).footerWeightField;
            const int w = weight.isEmpty() ? -1 : q->fieldIndex(weight);
            // The decimals a figure holds: the fewest places, up to `most`,
            // that give it back, counted on from the most found so far in
            // the column (3.50 holds one, 20005901627 none). A column with
            // a format shows its figures at its last place.
            const auto holds = [](double v, int most, int found) {
                if (!std::isfinite(v))
                    return found;
                while (found < most && roundDecimals(v, found) != v)
                    ++found;
                return found;
            };
            auto figure = [&](int r, double& v, double& times) {
                v = 0;
                times = 1;  // an empty cell adds 0
                model_->number(r, f, v);
                if (w >= 0 && !model_->number(r, w, times))
                    times = 0;
            };
            int places = std::max(formatLast, 0), weightPlaces = 0;
            if (formatLast < 0 || w >= 0) {
                for (int r = 0; r < n; ++r) {
                    double v, times;
                    figure(r, v, times);
                    if (formatLast < 0)
                        places = holds(v, 15, places);
                    if (w >= 0)
                        weightPlaces = holds(times, 6, weightPlaces);
                }
            }
            FigureTotal sum(places + weightPlaces);
            for (int r = 0; r < n; ++r) {
                double v, times;
                figure(r, v, times);
                if (w >= 0)
                    sum.addTimes(v, places, times);
                else
                    sum.add(v);
            }
            sums_[size_t(c)] = sum;
        }
    }
    sumsValid_ = true;
}

int DbGrid::footerHeight() const
{
    return footerVisible_ ? verticalHeader()->defaultSectionSize() : 0;
}

// The footer lies over the bottom of the viewport (the table view keeps the
// viewport margins for its headers), so the rows scroll on by its height and
// the last row comes to rest above it.
void DbGrid::updateGeometries()
{
    QScrollBar* sb = verticalScrollBar();
    const int keep = sb->value();  // the table view clamps it to its own range
    QTableView::updateGeometries();
    sb->setSingleStep(qMax(1, verticalHeader()->defaultSectionSize()));
    const int h = footerHeight();
    if (h > 0) {
        const int visible = qMax(1, viewport()->height() - h);
        sb->setRange(0, qMax(0, verticalHeader()->length() - visible));
        sb->setPageStep(visible);
        sb->setValue(keep);
    }
    placeFooter();
}

void DbGrid::placeFooter()
{
    const int h = footerHeight();
    footer_->setVisible(h > 0);
    if (h == 0)
        return;
    const QRect vp = viewport()->geometry();
    const int x = verticalHeader()->isVisible() ? verticalHeader()->geometry().x() : vp.x();
    footer_->setGeometry(x, vp.bottom() + 1 - h, vp.right() - x + 1, h);
    footer_->raise();
}

void DbGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    const int h = footerHeight();
    if (h == 0 || !index.isValid())
        return;
    const int below = visualRect(index).bottom() - (viewport()->height() - h - 1);
    if (below > 0) {
        // The range may not have grown yet for rows just loaded.
        QScrollBar* sb = verticalScrollBar();
        const int want = sb->value() + below;
        sb->setMaximum(qMax(sb->maximum(), want));
        sb->setValue(want);
    }
}

void DbGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx)
        footer_->update();
}

void DbGrid::syncFromQuery()
{
    Query* q = query();
    if (!q || syncing_)
        return;
    syncing_ = true;
    const int r = model_->newRow() >= 0 ? model_->newRow() : q->row();
    if (r >= 0 && r < model_->rowCount()) {
        int c = currentIndex().isValid() ? currentIndex().column() : -1;
        if (c < 0 || isColumnHidden(c)) {
            c = 0;
            while (c < model_->columnCount() && isColumnHidden(c))
                ++c;
        }
        if (c < model_->columnCount()) {
            const QModelIndex idx = model_->index(r, c);
            setCurrentIndex(idx);
            scrollTo(idx);
        }
    }
    syncing_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid() && previous.column() != current.column()) {
        // The handler works on the row being left (it may edit and post
        // it); that must not pull the grid back to that row.
        const bool wasSyncing = syncing_;
        syncing_ = true;
        try {
            Q_EMIT cellExit(previous.column());
        } catch (...) {
            syncing_ = wasSyncing;
            throw;
        }
        syncing_ = wasSyncing;
    }
    if (syncing_ || removing_)
        return;
    Query* q = query();
    // The new row is no stored row to move to: the query stays on it.
    if (q && current.isValid() && current.row() != q->row() && current.row() != model_->newRow()) {
        syncing_ = true;
        try {
            q->setRow(current.row());
        } catch (...) {
            syncing_ = false;
            throw;
        }
        syncing_ = false;
        Q_EMIT currentRowChanged(current.row());
    }
}

void DbGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    removing_ = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void DbGrid::onTitleClicked(int section)
{
    if (!titleSort_ || section < 0 || section >= columnCountDefined() || !column(section).titleSort)
        return;
    sortByColumn(section, QApplication::keyboardModifiers() & Qt::ControlModifier);
}

void DbGrid::sortByColumn(int col, bool add)
{
    Query* q = query();
    if (!q || !q->active() || col < 0 || col >= columnCountDefined())
        return;
    const QString field = column(col).fieldName;
    std::vector<SortKey> keys = q->sortKeys();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const SortKey& k) {
        return k.field.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (add) {
        if (it != keys.end())
            it->descending = !it->descending;
        else
            keys.push_back({field, false});
    } else {
        const bool desc = it != keys.end() && keys.size() == 1 && !it->descending;
        keys = {{field, desc}};
    }
    // The same rows in another order: their widest values stay as measured.
    sorting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{sorting_};
    q->sortBy(keys);
}

void DbGrid::moveToNextCell()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    const std::vector<int> cols = visibleColumns();
    if (cols.empty())
        return;
    auto it = std::find(cols.begin(), cols.end(), cur.column());
    int r = cur.row();
    int c;
    if (it != cols.end() && it + 1 != cols.end()) {
        c = *(it + 1);
    } else if (r + 1 < model_->rowCount()) {
        c = cols.front();
        ++r;
    } else {
        return;  // the last cell stays
    }
    setCurrentIndex(model_->index(r, c));
}

void DbGrid::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    Q_EMIT keyPress(e, &handled);
    if (handled)
        return;
    if (findDialog_ && e->matches(QKeySequence::Find)) {
        showFindDialog();
        return;
    }
    if (findDialog_ && e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        findNext();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && enterAsTab_ && state() != QAbstractItemView::EditingState) {
        moveToNextCell();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in a cell editor has written the value; as Tab it then moves on.
    const bool next = enterAsTab_ && hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, next ? QAbstractItemDelegate::NoHint : hint);
    if (next)
        moveToNextCell();
}

void DbGrid::wheelEvent(QWheelEvent* e)
{
    const int dy = e->angleDelta().y();
    if (!wheelAsKeys_ || dy == 0) {
        QTableView::wheelEvent(e);
        return;
    }
    // The wheel acts as the up and down keys on the grid.
    QKeyEvent key(QEvent::KeyPress, dy > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    keyPressEvent(&key);
    e->accept();
}

void DbGrid::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton ? indexAt(e->position().toPoint()) : QModelIndex();
    QTableView::mousePressEvent(e);
}

void DbGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    const QModelIndex idx = indexAt(e->position().toPoint());
    const bool click = e->button() == Qt::LeftButton && idx.isValid() && idx == pressed_;
    const bool afterDouble = pressWasDouble_;
    pressed_ = QModelIndex();
    pressWasDouble_ = false;
    if (!click)
        return;
    // A click on a tick cell toggles it (the second click of a double click does not).
    if (!afterDouble && model_->isTickColumn(idx.column()) && (model_->flags(idx) & Qt::ItemIsUserCheckable)) {
        const bool on = model_->data(idx, Qt::CheckStateRole).toInt() == Qt::Checked;
        model_->setData(idx, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    Q_EMIT cellClick(idx.column());
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    pressWasDouble_ = true;
    pressed_ = e->button() == Qt::LeftButton ? idx : QModelIndex();
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        Q_EMIT cellDoubleClick(idx.isValid() ? idx.column() : -1);
}

// ------------------------------------------------------------ find

namespace {
bool cellMatches(const QString& cell, const GridFind& w)
{
    const Qt::CaseSensitivity cs = w.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (w.match) {
    case GridFind::WholeCell:
        return cell.compare(w.text, cs) == 0;
    case GridFind::FromStart:
        return cell.startsWith(w.text, cs);
    case GridFind::AnyPart:
        break;
    }
    return cell.contains(w.text, cs);
}
} // namespace

bool DbGrid::find(const GridFind& what)
{
    lastFind_ = what;
    Query* q = query();
    if (!q || !q->active() || q->isEmpty() || what.text.isEmpty())
        return false;
    std::vector<int> cols = visibleColumns();
    if (what.currentColumnOnly && currentIndex().isValid())
        cols = {currentIndex().column()};
    if (cols.empty())
        return false;
    // Cells in reading order: position = row * columns + visible column.
    const qint64 m = qint64(cols.size());
    const qint64 total = qint64(model_->rowCount()) * m;
    const auto at = std::find(cols.begin(), cols.end(), currentIndex().column());
    const qint64 start = qint64(qMax(0, q->row())) * m + (at == cols.end() ? -1 : qint64(at - cols.begin()));
    const int step = what.direction == GridFind::Up ? -1 : 1;
    for (qint64 k = 1; k <= total; ++k) {
        qint64 p = start + step * k;
        if (what.direction == GridFind::All)
            p = ((p % total) + total) % total;
        else if (p < 0 || p >= total)
            break;
        const int r = int(p / m);
        const int c = cols[size_t(p % m)];
        if (cellMatches(cellText(r, c), what)) {
            if (r != model_->newRow())
                q->setRow(r);
            const QModelIndex idx = model_->index(r, c);
            setCurrentIndex(idx);
            scrollTo(idx);
            return true;
        }
    }
    return false;
}

bool DbGrid::findNext()
{
    return !lastFind_.text.isEmpty() && find(lastFind_);
}

void DbGrid::showFindDialog()
{
    GridFindDialog d(this);
    Msg::exec(d);
}

DbGrid* ListGrid(QWidget* parent, const char* name)
{
    auto* grid = new DbGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setGridReadOnly(true);
    grid->setRowSelect(true);
    grid->setShowSerialNo(true);
    grid->setTitleSort(true);
    grid->setEnterAsTab(true);
    grid->setFindDialog(true);
    return grid;
}
