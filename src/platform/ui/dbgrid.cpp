#include "platform/ui/dbgrid.h"
#include "platform/db/dberror.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

// ------------------------------------------------------------ formatting

QString formatNumber(double v, const QString& format)
{
    if (format.isEmpty())
        return formatFloatGeneral(v);
    const int dot = format.indexOf(QLatin1Char('.'));
    int minDec = 0, maxDec = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < format.size(); ++i) {
            if (format[i] == QLatin1Char('0')) {
                ++minDec;
                ++maxDec;
            } else if (format[i] == QLatin1Char('#')) {
                ++maxDec;
            } else {
                break;
            }
        }
    }
    QString s = QString::number(std::fabs(v), 'f', maxDec);
    if (maxDec > minDec) {
        // Optional places drop their trailing zeros.
        int keep = s.size();
        int minLen = s.indexOf(QLatin1Char('.')) + 1 + minDec;
        while (keep > minLen && s[keep - 1] == QLatin1Char('0'))
            --keep;
        if (keep > 0 && s[keep - 1] == QLatin1Char('.'))
            --keep;
        s.truncate(keep);
    }
    if (format.contains(QLatin1Char(','))) {
        const int p = s.indexOf(QLatin1Char('.'));
        int intEnd = p < 0 ? s.size() : p;
        for (int i = intEnd - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
    }
    const bool negative = v < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + s : s;
}

// ------------------------------------------------------------ model

void DbGridModel::setQuery(Query* q)
{
    beginResetModel();
    for (auto& c : conns_)
        disconnect(c);
    conns_.clear();
    q_ = q;
    if (q) {
        conns_ << connect(q, &Query::layoutReset, this, [this] { reset(); });
        conns_ << connect(q, &Query::rowChanged, this, [this](int r) {
            if (r >= 0 && r < rowCount())
                Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
        });
        conns_ << connect(q, &Query::rowInserted, this, [this](int) { reset(); });
        conns_ << connect(q, &Query::rowRemoved, this, [this](int) { reset(); });
    }
    endResetModel();
}

void DbGridModel::reset()
{
    beginResetModel();
    endResetModel();
}

void DbGridModel::columnsChanged() { reset(); }

int DbGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !q_ || !q_->active())
        return 0;
    return q_->recordCount();
}

int DbGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cols_.size());
}

int DbGridModel::fieldIndexOf(int col) const
{
    if (!q_ || col < 0 || col >= int(cols_.size()))
        return -1;
    return q_->fieldIndex(cols_[size_t(col)].fieldName);
}

QString DbGridModel::cellText(int row, int col) const
{
    const int f = fieldIndexOf(col);
    if (f < 0)
        return QString();
    const GridColumn& c = cols_[size_t(col)];
    const QVariant v = q_->value(row, f);
    const FieldKind k = q_->fieldKind(f);
    if (!c.displayFormat.isEmpty() && !v.isNull() && (k == FieldKind::Float || k == FieldKind::Integer)) {
        return formatNumber(v.toDouble(), c.displayFormat);
    }
    return valueText(k, v);
}

QVariant DbGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !q_)
        return {};
    const GridColumn& c = cols_[size_t(index.column())];
    const int f = fieldIndexOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (c.checkbox)
            return {};
        return cellText(index.row(), index.column());
    case Qt::EditRole:
        return f < 0 ? QVariant() : QVariant(valueText(q_->fieldKind(f), q_->value(index.row(), f)));
    case Qt::CheckStateRole:
        if (!c.checkbox || f < 0)
            return {};
        return q_->value(index.row(), f).toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return int(c.alignment | Qt::AlignVCenter);
        const FieldKind k = f < 0 ? FieldKind::Text : q_->fieldKind(f);
        if (k == FieldKind::Float || k == FieldKind::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool DbGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !q_)
        return false;
    const GridColumn& c = cols_[size_t(index.column())];
    const int f = fieldIndexOf(index.column());
    if (f < 0)
        return false;
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    if (c.checkbox && role == Qt::EditRole)
        return false;
    q_->setRow(index.row());
    try {
        q_->edit();
        q_->field(f) = v;
        q_->post();
    } catch (...) {
        q_->cancel();
        throw;
    }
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
    const GridColumn& c = cols_[size_t(index.column())];
    const bool editable = !readOnly_ && !c.readOnly && q_ && !q_->updateTable().isEmpty();
    if (c.checkbox) {
        if (editable)
            f |= Qt::ItemIsUserCheckable;
    } else if (editable) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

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

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new DbGridModel(this)), footer_(new DbGridFooter(this))
{
    setModel(model_);
    footer_->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(24);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    setWordWrap(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::onTitleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        syncFromQuery();
        recomputeFooter();
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { recomputeFooter(); });
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(DataSource* ds)
{
    for (auto& c : conns_)
        disconnect(c);
    conns_.clear();
    ds_ = ds;
    model_->setQuery(ds ? ds->dataSet() : nullptr);
    if (ds) {
        conns_ << connect(ds, &DataSource::dataSetChanged, this, [this] { model_->setQuery(ds_->dataSet()); });
        if (Query* q = ds->dataSet())
            conns_ << connect(q, &Query::currentChanged, this, [this] { syncFromQuery(); });
    }
    columnsChanged();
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
    for (int i = 0; i < int(cols.size()); ++i) {
        setColumnHidden(i, !cols[size_t(i)].visible);
        setColumnWidth(i, cols[size_t(i)].width);
    }
    bool anyFooter = false;
    for (const auto& c : cols)
        anyFooter = anyFooter || c.footerSum || !c.footerText.isEmpty();
    if (anyFooter && !footerVisible_)
        setFooterVisible(true);
    recomputeFooter();
}

void DbGrid::setGridReadOnly(bool ro)
{
    readOnly_ = ro;
    model_->setGridReadOnly(ro);
    model_->reset();
}

void DbGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DbGrid::setShowSerialNo(bool on)
{
    model_->setShowSerialNo(on);
    verticalHeader()->setVisible(true);
    model_->reset();
}

void DbGrid::setFooterVisible(bool on)
{
    footerVisible_ = on;
    footer_->setVisible(on);
    placeFooter();
}

void DbGrid::setFooterSums(bool on)
{
    footerSums_ = on;
    recomputeFooter();
}

double DbGrid::footerSum(int col) const
{
    return col >= 0 && col < int(sums_.size()) ? sums_[size_t(col)] : 0.0;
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
    return c.displayFormat.isEmpty() ? formatFloatGeneral(footerSum(col)) : formatNumber(footerSum(col), c.displayFormat);
}

void DbGrid::recomputeFooter()
{
    sums_.assign(size_t(columnCountDefined()), 0.0);
    Query* q = query();
    if (footerSums_ && q && q->active()) {
        for (int c = 0; c < columnCountDefined(); ++c) {
            if (!column(c).footerSum)
                continue;
            const int f = model_->fieldIndexOf(c);
            if (f < 0)
                continue;
            double s = 0;
            const int n = q->recordCount();
            for (int r = 0; r < n; ++r)
                s += q->value(r, f).toDouble();
            sums_[size_t(c)] = s;
        }
    }
    footer_->update();
}

void DbGrid::placeFooter()
{
    const int h = footerVisible_ ? verticalHeader()->defaultSectionSize() : 0;
    setViewportMargins(0, 0, 0, h);
    if (footerVisible_) {
        const QRect vp = viewport()->geometry();
        const int x = verticalHeader()->isVisible() ? vp.x() - verticalHeader()->width() : vp.x();
        footer_->setGeometry(x, vp.bottom() + 1, vp.right() - x + 1, h);
        footer_->raise();
    }
}

void DbGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placeFooter();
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
    const int r = q->row();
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
    if (previous.isValid() && previous.column() != current.column())
        Q_EMIT cellExit(previous.column());
    if (syncing_)
        return;
    Query* q = query();
    if (q && current.isValid() && current.row() != q->row()) {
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

void DbGrid::onTitleClicked(int section)
{
    if (!titleSort_)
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
    q->sortBy(keys);
}

void DbGrid::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    Q_EMIT keyPress(e, &handled);
    if (handled)
        return;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && enterAsTab_ && state() != QAbstractItemView::EditingState) {
        QModelIndex cur = currentIndex();
        if (!cur.isValid())
            return;
        int c = cur.column() + 1;
        while (c < model_->columnCount() && isColumnHidden(c))
            ++c;
        int r = cur.row();
        if (c >= model_->columnCount()) {
            c = 0;
            while (c < model_->columnCount() && isColumnHidden(c))
                ++c;
            r = qMin(r + 1, model_->rowCount() - 1);
        }
        setCurrentIndex(model_->index(r, c));
        return;
    }
    QTableView::keyPressEvent(e);
}

void DbGrid::wheelEvent(QWheelEvent* e)
{
    if (!wheelAsKeys_) {
        QTableView::wheelEvent(e);
        return;
    }
    // The wheel moves the current row like the up and down keys.
    Query* q = query();
    if (!q || q->isEmpty())
        return;
    const int step = e->angleDelta().y() > 0 ? -1 : (e->angleDelta().y() < 0 ? 1 : 0);
    if (step)
        q->setRow(qBound(0, q->row() + step, q->recordCount() - 1));
    e->accept();
}

void DbGrid::mousePressEvent(QMouseEvent* e)
{
    QTableView::mousePressEvent(e);
}

void DbGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && e->button() == Qt::LeftButton)
        Q_EMIT cellClick(idx.column());
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    if (idx.isValid())
        Q_EMIT cellDoubleClick(idx.column());
}

bool DbGrid::findNext(const QString& text, int col, bool wholeCell, bool caseSensitive)
{
    Query* q = query();
    if (!q || q->isEmpty() || text.isEmpty())
        return false;
    const int n = q->recordCount();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int k = 1; k <= n; ++k) {
        const int r = (q->row() + k) % n;
        for (int c = 0; c < columnCountDefined(); ++c) {
            if ((col >= 0 && c != col) || isColumnHidden(c))
                continue;
            const QString t = cellText(r, c);
            if (wholeCell ? t.compare(text, cs) == 0 : t.contains(text, cs)) {
                q->setRow(r);
                setCurrentIndex(model_->index(r, c));
                return true;
            }
        }
    }
    return false;
}

void DbGrid::showFindDialog()
{
    // The find dialog itself lives with the grid tools.
}
