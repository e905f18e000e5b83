#pragma once
#include "platform/db/figuretotal.h"
#include "platform/db/numberformat.h"
#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <functional>

class DbGridFooter;

// One column of a data grid, bound to a field by name.
struct GridColumn {
    QString fieldName;
    QString title;
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    bool checkbox = false;        // a tick column over a yes/no field
    // "0.00", "#,##0.00", "0.000" ...; empty: the format of the field's
    // name (fieldFormat), or the number as stored.
    QString displayFormat{};
    Qt::Alignment alignment = {}; // empty: numbers right, text left
    bool footerSum = false;       // the footer row sums this column
    // The footer adds each row's value times this field of the row (empty:
    // the values as they are), so that values kept in different units add
    // up in one.
    QString footerWeightField{};
    QString footerText{};         // fixed footer text ("合计：")
    bool titleSort = true;        // a click on the title sorts by this column
    // A text the column shows whole, such as the longest value its field
    // can hold: the column is never narrower than this text in the grid's
    // font, whatever `width` says.
    QString wholeText{};
    // The column is as wide as its title, its widest value and its footer
    // need (and never narrower than `width`), measured each time its rows
    // are loaded: values that vary in length, such as operator names, show
    // whole.
    bool wholeValues = false;
};

// What the find dialog looks for.
struct GridFind {
    enum Match { AnyPart, WholeCell, FromStart };
    enum Direction { All, Down, Up };  // All wraps round past the last row
    QString text;
    bool currentColumnOnly = false;
    Match match = AnyPart;
    bool caseSensitive = false;
    Direction direction = All;
};

// What the grid does with a value typed into a stored row's cell or a tick
// clicked there: the window hands it to a data function that writes it,
// then shows the row again (Query::reloadRow). The grid itself writes
// nothing; without one the stored rows take no edit.
using CellChange = std::function<void(int row, const QString& field, const QVariant& value)>;

class DbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DbGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    ~DbGridModel() override;
    // The query shown; it keeps what it shows while it is read again
    // (Query::addViewer).
    void setQuery(Query* q);
    Query* query() const { return q_; }
    std::vector<GridColumn>& columns() { return cols_; }
    const std::vector<GridColumn>& columns() const { return cols_; }
    void setGridReadOnly(bool ro) { readOnly_ = ro; }
    void setCellChange(CellChange f) { change_ = std::move(f); }
    void setShowSerialNo(bool on) { serial_ = on; }
    bool showSerialNo() const { return serial_; }
    void columnsChanged();
    // The font colour of a row (an invalid colour keeps the default).
    void setRowColor(std::function<QColor(Query&, int row)> f) { rowColor_ = std::move(f); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows.
    QString cellText(int row, int col) const;
    // The format a number column shows in: its own, or its field's
    // (fieldFormat); empty for a column over no number field.
    QString numberFormat(int col) const;
    // A column over a decimal number: it shows its figures whole.
    bool isFigureColumn(int col) const;
    // The value a row of the grid shows for a field of the query. While the
    // query adds a row, the grid shows every stored row and, below the last,
    // the new row (newRow()); -1 when nothing is being added.
    QVariant value(int row, int field) const;
    // value(row, field) as a number, without a QVariant for a stored row;
    // false for an empty cell.
    bool number(int row, int field, double& out) const;
    // The stored UTF-8 text a row shows in a field as it is (Query::storedText);
    // false while a row is being added, or where the text shown is another.
    bool storedText(int row, int field, QByteArrayView& out) const;
    int newRow() const { return inserting_ ? rows_ - 1 : -1; }
    int fieldIndexOf(int col) const;
    bool isTickColumn(int col) const;  // a tick box: asked for, or a yes/no field
    // A cell takes an edit: its column is not read-only and it lies in the
    // row being added or, with a CellChange, in a stored row.
    bool isEditable(const QModelIndex& index) const;
    void reset();

private:
    void rebind();
    void onStateChanged();
    void onRowChanged(int r);
    void onRowInserted(int r);
    // Keeps the stored values of the query's current row: while a row is
    // being added the query answers for the current row with the new one.
    void keepCurrentRow();
    QPointer<Query> q_;
    std::vector<GridColumn> cols_;
    std::vector<int> fields_;   // the query's field of each column, -1 when absent
    std::vector<QString> fieldFormats_;  // the format of each column's field by its name
    int rows_ = 0;              // the rows the view knows of, the new row included
    bool inserting_ = false;    // the last row is the query's new row
    std::vector<QVariant> current_;  // the stored values of the current row
    int currentRow_ = -1;            // the row they belong to
    bool readOnly_ = false;
    bool serial_ = false;
    CellChange change_;
    std::function<QColor(Query&, int)> rowColor_;
    QList<QMetaObject::Connection> conns_;
};

// The data-aware grid of nearly every window: a table view over a data
// source whose current row is the query's current row, both ways; title-click
// sorting of the loaded rows, a footer row with sums, record numbers, tick
// columns and in-place editing that the window's CellChange stores.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const { return ds_; }
    Query* query() const { return model_->query(); }

    // Columns.
    GridColumn& addColumn(const QString& fieldName, const QString& title, int width = 80);
    GridColumn& column(int i) { return model_->columns()[size_t(i)]; }
    const GridColumn& column(int i) const { return model_->columns()[size_t(i)]; }
    int columnCountDefined() const { return int(model_->columns().size()); }
    int columnByField(const QString& fieldName) const;  // -1 when absent
    void clearColumns();
    // Applies changed column settings (visibility, width, formats).
    void columnsChanged();
    // The width a column is shown at: its width, or wider to show its
    // wholeText, or its title, values and footer where it shows them whole,
    // in the grid's font.
    int shownWidth(int col) const;

    // Options.
    void setGridReadOnly(bool ro);
    // Where a cell typed into or a tick clicked goes (see CellChange).
    void setCellChange(CellChange f) { model_->setCellChange(std::move(f)); }
    bool gridReadOnly() const { return readOnly_; }
    void setRowSelect(bool on);
    void setShowSerialNo(bool on);
    bool showSerialNo() const { return model_->showSerialNo(); }
    void setTitleSort(bool on) { titleSort_ = on; }
    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    void setWheelAsKeys(bool on) { wheelAsKeys_ = on; }
    // Ctrl+F opens the find dialog, F3 finds the next match.
    void setFindDialog(bool on) { findDialog_ = on; }
    // The font colour of each row, decided by the window (stock states,
    // subtotal lines); an invalid colour keeps the default.
    void setRowColor(std::function<QColor(Query&, int row)> f);
    void setFooterVisible(bool on);
    // The columns fit the grid's width where they can: when they are wider
    // together, the text columns that show their values whole give up the
    // excess, the widest first, each down to its title; figures stay whole.
    void setFitWidth(bool on);
    bool footerVisible() const { return footerVisible_; }
    // Switching the sums off stops their computation; on computes them anew.
    void setFooterSums(bool on);
    bool footerSums() const { return footerSums_; }
    QString footerValue(int col) const;   // the footer text of a column
    double footerSum(int col) const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Sorting as a title click does (add = the Ctrl key held).
    void sortByColumn(int col, bool add = false);
    QString cellText(int row, int col) const { return model_->cellText(row, col); }
    DbGridModel* gridModel() const { return model_; }

    // The visible columns in display order.
    std::vector<int> visibleColumns() const;

    // Opens the find dialog (modal, through Msg::exec).
    void showFindDialog();
    // Searches from the cell after the current one, wrapping round; moves
    // there when found.
    bool find(const GridFind& what);
    bool findNext();  // the last search again, from the current cell
    const GridFind& lastFind() const { return lastFind_; }

Q_SIGNALS:
    void cellClick(int column);
    void cellExit(int column);
    // A double click in the data area; column -1 when below the last row.
    void cellDoubleClick(int column);
    // Sent before the grid handles a key; set *handled to stop it.
    void keyPress(QKeyEvent* event, bool* handled);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void followTabRule();
    void scrollContentsBy(int dx, int dy) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // Whether the current cell is the last (next) or the first shown cell.
    bool atLastCell(bool next) const;
    void bindQuery();
    void applyColumnWidths();
    // The width a cell needs to show the text, margins included.
    int cellWidth(const QString& text) const;
    // Finds the widest value of each column that shows its values whole
    // (and of every figure column), and sets the columns' widths; only rows
    // first..last (all when last < 0) are read, widening what was found.
    void measureValues(int first = 0, int last = -1);
    bool measured(int col) const;
    // Narrows the text columns shown whole until `widths` fit the viewport.
    void shareWidth(std::vector<int>& widths) const;
    void syncFromQuery();
    void invalidateFooter();
    void computeFooter() const;
    void placeFooter();
    int footerHeight() const;
    void onTitleClicked(int section);
    void moveToNextCell();
    DbGridModel* model_;
    QPointer<DataSource> ds_;
    DbGridFooter* footer_;
    QList<QMetaObject::Connection> conns_, queryConns_;
    mutable std::vector<FigureTotal> sums_;
    mutable QHash<QString, int> textWidths_;  // cellWidth's measures in the current font and style
    QHash<char16_t, int> advances_;           // measureValues' advances of characters, the same
    std::vector<int> valueWidths_;  // per column: its widest value's cell, 0 when not measured
    mutable bool sumsValid_ = false;
    bool readOnly_ = false, titleSort_ = true, enterAsTab_ = false, wheelAsKeys_ = false, findDialog_ = false;
    bool footerVisible_ = false, footerSums_ = true, fitWidth_ = false;
    bool syncing_ = false;
    bool sorting_ = false;    // a title click sorts the rows
    bool removing_ = false;   // the model is taking rows away
    QModelIndex pressed_;     // where the left button went down, for tick clicks
    bool pressWasDouble_ = false;
    GridFind lastFind_;
    friend class DbGridFooter;
};

// A grid named `name` that lists rows to be read and found: read only, whole
// rows, record numbers, sorting by a click on a title, Enter as Tab and the
// find dialog.
DbGrid* ListGrid(QWidget* parent, const char* name);
