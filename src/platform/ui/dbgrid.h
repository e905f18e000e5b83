#pragma once
#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

class DbGridFooter;

// One column of a data grid, bound to a field by name.
struct GridColumn {
    QString fieldName;
    QString title;
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    bool checkbox = false;        // a tick column over a yes/no field
    QString displayFormat;        // "0.00", "#,##0.00", "0.000" ...
    Qt::Alignment alignment = {}; // empty: numbers right, text left
    bool footerSum = false;       // the footer row sums this column
    QString footerText;           // fixed footer text ("合计：")
};

class DbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DbGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setQuery(Query* q);
    Query* query() const { return q_; }
    std::vector<GridColumn>& columns() { return cols_; }
    const std::vector<GridColumn>& columns() const { return cols_; }
    void setGridReadOnly(bool ro) { readOnly_ = ro; }
    void setShowSerialNo(bool on) { serial_ = on; }
    void columnsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows.
    QString cellText(int row, int col) const;
    int fieldIndexOf(int col) const;
    void reset();

private:
    QPointer<Query> q_;
    std::vector<GridColumn> cols_;
    bool readOnly_ = false;
    bool serial_ = false;
    QList<QMetaObject::Connection> conns_;
};

// The data-aware grid of nearly every window: a table view over a data
// source whose current row is the query's current row, both ways; title-click
// sorting of the loaded rows, a footer row with sums, record numbers, tick
// columns and in-place editing that posts through the query.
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

    // Options.
    void setGridReadOnly(bool ro);
    bool gridReadOnly() const { return readOnly_; }
    void setRowSelect(bool on);
    void setShowSerialNo(bool on);
    void setTitleSort(bool on) { titleSort_ = on; }
    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    void setWheelAsKeys(bool on) { wheelAsKeys_ = on; }
    void setFooterVisible(bool on);
    bool footerVisible() const { return footerVisible_; }
    // Switching the sums off stops their computation; on computes them anew.
    void setFooterSums(bool on);
    bool footerSums() const { return footerSums_; }
    QString footerValue(int col) const;   // the footer text of a column
    double footerSum(int col) const;

    // Sorting as a title click does (add = the Ctrl key held).
    void sortByColumn(int col, bool add = false);
    QString cellText(int row, int col) const { return model_->cellText(row, col); }
    DbGridModel* gridModel() const { return model_; }

    // Opens the find dialog.
    void showFindDialog();
    // Finds text from the row after the current one; moves there when found.
    bool findNext(const QString& text, int column = -1, bool wholeCell = false, bool caseSensitive = false);

Q_SIGNALS:
    void cellClick(int column);
    void cellExit(int column);
    void cellDoubleClick(int column);
    // Sent before the grid handles a key; set *handled to stop it.
    void keyPress(QKeyEvent* event, bool* handled);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void syncFromQuery();
    void recomputeFooter();
    void placeFooter();
    void onTitleClicked(int section);
    DbGridModel* model_;
    QPointer<DataSource> ds_;
    DbGridFooter* footer_;
    QList<QMetaObject::Connection> conns_;
    std::vector<double> sums_;
    bool readOnly_ = false, titleSort_ = true, enterAsTab_ = false, wheelAsKeys_ = false;
    bool footerVisible_ = false, footerSums_ = true;
    bool syncing_ = false;
    friend class DbGridFooter;
};

// Formats a number by a display format: "0.00", "#,##0.00", "0", "0.###".
QString formatNumber(double v, const QString& format);
