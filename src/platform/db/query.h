#pragma once
#include "platform/db/rowstore.h"
#include "platform/db/statementcache.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Connection;
class DataSource;
class Query;
// What Query's writing members take: only platform/db/writesonly.h, which
// no file with widgets may open, says what it is and makes one.
class WriteKey;

// What a column holds, from its declared type.
enum class FieldKind { Text, Float, Integer, Boolean, Date, DateTime, Blob };

// The SQL text of a query, kept as lines. Changing it closes the query,
// as changing a dataset's command did.
class SqlText {
public:
    explicit SqlText(std::function<void()> onChange = {}) : onChange_(std::move(onChange)) {}
    void clear() { changed(); lines_.clear(); }
    void add(const QString& line) { changed(); lines_ << line; }
    SqlText& operator<<(const QString& line) { add(line); return *this; }
    void setText(const QString& t) { changed(); lines_ = QStringList{t}; }
    QString text() const
    {
        if (!joined_) {
            // One line is the text itself, shared rather than copied.
            text_ = lines_.size() == 1 ? lines_.first() : lines_.join(QLatin1Char('\n'));
            joined_ = true;
        }
        return text_;
    }
    bool isEmpty() const { return lines_.isEmpty(); }
    // Counts changes, so that a caller can tell cheaply that nothing changed.
    quint64 version() const { return version_; }

private:
    void changed()
    {
        ++version_;
        joined_ = false;
        if (onChange_)
            onChange_();
    }
    QStringList lines_;
    mutable QString text_;   // the lines joined, kept between changes
    mutable bool joined_ = false;
    quint64 version_ = 0;
    std::function<void()> onChange_;
};

// A view of one field of a query's current row (or of the row being edited).
class Field {
public:
    Field(Query* q, int column) : q_(q), col_(column) {}

    QString name() const;
    FieldKind kind() const;
    int index() const { return col_; }

    QVariant value() const;
    bool isNull() const;
    // The text this program shows for a value everywhere (grids, reports,
    // exports): numbers in their shortest general form, yes/no as
    // "True"/"False", a date-time at midnight as the date alone.
    QString asString() const;
    double asFloat() const;     // null and empty text read as 0
    qint64 asInteger() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Assigning needs the query in edit or insert state.
    Field& operator=(const QVariant& v);
    Field& operator=(const Field& other) { return *this = other.value(); }
    void clear() { *this = QVariant(); }

private:
    Query* q_;
    int col_;
};

struct LocateOptions {
    bool caseInsensitive = true;
    bool partialKey = false;
};

struct SortKey {
    QString field;
    bool descending = false;
};

// A dataset that reads: it keeps its SQL text and named parameters and
// opens a select into a client-side row set (every row fetched). It cannot
// write: a statement SQLite says changes the database is refused when it is
// opened, and nothing it offers stores a row. A row can still be typed
// into in memory (edit, append, a field assigned) for a form to show, and
// is dropped by cancel() or a move; storing it is a data function's work.
// Files without widgets that write hold an EditableQuery
// (platform/db/editablequery.h), which adds the statements that change
// rows and the write-back of an edited row: the members it calls here take
// a WriteKey.
class Query : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };

    Query(const QString& name, Connection* conn, QObject* parent = nullptr);
    ~Query() override;

    Connection* connection() const { return conn_; }
    void setConnection(Connection* c) { conn_ = c; }

    SqlText& sql() { return sql_; }
    const SqlText& sql() const { return sql_; }
    // Sets the SQL to the whole text (the fixed command of a dataset).
    void setSql(const QString& text) { sql_.setText(text); }

    // The value of a named parameter (":name" in the text); a name that the
    // text does not carry raises DbError.
    QVariant& param(const QString& name);
    QStringList paramNames() const;

    // Runs the select and fetches its rows; a statement that would change
    // the database raises DbError and runs not at all.
    void open();

    // One statement in one call: closes the query, sets the text and binds
    // every named value (a name the text lacks raises DbError). A caller
    // that binds more by hand calls setStatement and then param().
    Query& setStatement(const QString& sql, const QVariantMap& params = {});
    // setStatement, then open(); returns the query to read.
    Query& reopen(const QString& sql, const QVariantMap& params = {});
    void close();
    // Closes the query and lets go of its rows at once, kept for no refusal:
    // for work about to take much memory, which then takes theirs.
    void closeAndLetGo();
    void refresh();  // runs the same select again, keeping the current row by position
    // Reads visible row `row` again from the one table its select reads
    // (a data function has just changed it), and shows it where it was;
    // a select over no one table, or a row no longer found, is run again
    // whole (refresh).
    void reloadRow(int row);

    // A query shown in a grid keeps what it shows when it is read again
    // and another program holds the file: what close() took away comes
    // back when the open() that follows it is refused as busy, and the
    // refusal (DbBusyError) then says that the rows shown were not read
    // again. What close() took away is let go once the event loop runs
    // (or at the next open), so a list that is not read again holds no
    // memory. Each grid that shows the query counts itself in and out.
    void addViewer() { ++viewers_; }
    void removeViewer() { --viewers_; }
    bool active() const { return state_ != Inactive; }
    State state() const { return state_; }

    // Navigation over the visible rows (after any master link and sort).
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    int recNo() const;  // 1-based, 0 when empty
    void setRecNo(int n);
    int row() const { return cur_; }  // 0-based, -1 when empty
    void setRow(int r);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions opt = {});
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions opt = {})
    {
        return locate(fieldName, QVariantList{value}, opt);
    }

    // Fields.
    int fieldCount() const { return int(cols_.size()); }
    QString fieldName(int i) const;
    FieldKind fieldKind(int i) const;
    int fieldIndex(const QString& name) const;  // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(const QString& name);
    Field field(int i);
    Field fieldByName(const QString& name) { return field(name); }
    QVariant value(int row, int col) const;  // any visible row, no move
    // The field of the current row as read, whatever the edit in hand has
    // put into it; null while a new row is inserted.
    QVariant valueAsRead(const QString& name) const;

    // value(row, col) as a number, read from the row as stored without a
    // QVariant in between (a grid reads every figure of a column to size
    // it); false for an empty cell.
    bool number(int row, int col, double& out) const;
    QString text(int row, int col) const;
    // The UTF-8 bytes of a visible row's stored text, valid while the rows
    // stay as they are, where text(row, col) shows them as they are (a
    // text of a field that is no yes/no, date and time or blob, in a row
    // not being edited); false otherwise. A grid measures every text of a
    // column by them without making a string of each.
    bool storedText(int row, int col, QByteArrayView& out) const;

    // A row typed into in memory: edit() takes the current row, append()
    // a new one shown after the last; fields are then assigned. cancel(),
    // a move to another row, a sort, a new row and the master moving drop
    // it. Nothing of it reaches the database through this class.
    void edit();
    void append();
    void cancel();

    // Master-detail: the rows shown are those whose detail fields equal the
    // master's current row; IndexFieldNames orders them.
    void setMaster(DataSource* master, const QString& masterFields, const QString& detailFields);
    void setIndexFieldNames(const QString& fields);
    void sortBy(const std::vector<SortKey>& keys);
    const std::vector<SortKey>& sortKeys() const { return sort_; }

    // Disables the signals that grids listen to while code walks the rows.
    void disableControls() { ++disabled_; }
    void enableControls();

    // Internal: values of the edit buffer and column metadata.
    QVariant currentValue(int col) const;
    void setCurrentValue(int col, const QVariant& v);
    QString updateTable() const { return table_; }

Q_SIGNALS:
    void opened();
    void closed();
    void layoutReset();           // rows re-read, filtered or sorted
    void currentChanged(int row); // the current row moved
    void rowChanged(int row);     // a row's values changed (post)
    void rowInserted(int row);
    void rowRemoved(int row);
    void stateChanged();

protected:
    // The write path, for EditableQuery (platform/db/editablequery.h):
    // each takes a WriteKey, which a file with widgets cannot make.
    int execSQL(WriteKey);
    int run(WriteKey, const QString& sql, const QVariantMap& params);
    int insertRow(WriteKey, const QString& table, const QVariantMap& values);
    void post(WriteKey);
    void deleteRow(WriteKey);

private:
    // Refuses a statement that would change the database or the connection.
    void requireReading(const StatementCache::Lease& lease) const;
    struct Column {
        QString name, table, origin;
        FieldKind kind = FieldKind::Text;
        int first = -1;                       // the first column read from the same table column
        const TableColumn* target = nullptr;  // that table column, when known
        bool isKey = false;                   // the table's integer key
    };
    struct Plan;
    // What open() works out from the statement of the text: whether rows
    // carry a hidden rowid, and, once run, the result's columns.
    std::unique_ptr<Plan> planFor(StatementCache& cache, const QString& text, sqlite3_stmt* written);
    void readColumns(StatementCache& cache, sqlite3_stmt* st);
    void prepareParams();
    // Binds the parameters to a statement lent by the cache, by the names
    // it was compiled with; the order is worked out once per statement and
    // text, not looked up by name on every run.
    void bindTo(const StatementCache::Lease& lease);
    // The stored cell of the current row when it is read as fetched (not
    // being edited): Field reads it without going through a QVariant.
    bool storedCell(int col, RowStore::Cell& out) const;
    void rebuildView(bool keepPosition);
    void applySort();
    void moveTo(int r, bool notify = true);
    void requireRow() const;
    void requireEditable() const;
    QVariantList identityValues(int storeRow, QString* where) const;
    void rereadRow(qint64 rowid, std::vector<QVariant>& row);
    // Reads a stored row again by its identity; false when no row has it.
    bool rereadStored(int storeRow, std::vector<QVariant>& row);
    void storeInserted(qint64 rowid, const std::vector<char>& written);
    void onMasterMoved();
    // open() itself; open() shows again what close() kept when it is refused.
    void openRows();
    struct Shown;
    void keepShown();
    void showAgain();
    friend class Field;

    QString name_;
    Connection* conn_;
    SqlText sql_;
    struct Param {
        QString name;                   // lower case, without its colon
        QVariant value;
    };
    std::vector<Param> params_;         // in the order of the text
    QString paramsFor_;                 // the text params_ were built from
    quint64 paramsVersion_ = ~quint64(0);
    quint64 paramsLayout_ = 0;          // moves when params_ is built again
    StatementCache::Hint hint_;         // the statement of the last run
    StatementCache::Hint insertHint_;   // the statement of the last insert by post()
    quint64 boundFor_ = 0;              // the statement's serial bindMap_ was worked out for
    quint64 boundLayout_ = 0;
    std::vector<int> bindMap_;          // statement parameter -> params_, -1 none
    std::vector<Column> cols_;
    std::shared_ptr<const NameIndex> colIndex_;  // name -> column
    std::unique_ptr<Plan> plan_;        // of the last select opened
    StatementCache::Hint rowidHint_;    // its statement with the rowid
    RowStore rows_;                     // every fetched row; cells past cols_ are hidden
    std::vector<int> view_;             // visible rows -> rows_
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    State state_ = Inactive;
    std::vector<QVariant> buffer_;      // row being edited or inserted
    int editRow_ = -1;                  // rows_ index being edited
    QString table_;                     // the one table rows come from
    QString keyColumn_;                 // its integer primary key, when selected
    int rowidCol_ = -1;                 // the hidden cell holding each row's rowid
    std::shared_ptr<const TableShape> shape_;
    std::vector<int> insertCols_;       // the columns of the last insert and its text
    QString insertSql_;
    std::vector<char> postDone_;        // post()'s working lists, kept from row to row
    std::vector<int> postCols_;
    std::string bindText_;              // text values bound to the statement running
    DataSource* master_ = nullptr;
    QStringList masterFields_, detailFields_;
    std::vector<SortKey> sort_;
    int disabled_ = 0;
    int viewers_ = 0;                   // grids that show the query
    std::unique_ptr<Shown> shown_;      // what it showed before close(), while kept
    bool letGoDue_ = false;             // shown_ is let go when the event loop runs
};

// Binds a query to grids and edits; the grid's current row is the query's.
class DataSource : public QObject {
    Q_OBJECT
public:
    DataSource(const QString& name, Query* q, QObject* parent = nullptr)
        : QObject(parent), q_(q) { setObjectName(name); }
    Query* dataSet() const { return q_; }
    void setDataSet(Query* q) { q_ = q; Q_EMIT dataSetChanged(); }

Q_SIGNALS:
    void dataSetChanged();

private:
    Query* q_;
};

// Turns a number into the shortest general text (15 significant digits).
QString formatFloatGeneral(double v);
// A value that is stored as NULL: no value, a null one, or an empty date
// (QDate() and QDateTime() are not null to QVariant).
bool isNullValue(const QVariant& v);
// The column `name` of `table` as the file's schema spells it, compared as
// SQLite compares names; DbError ("表dd_rkmxbls没有“x”这一列") when the table
// has none. A function that writes values by column name puts the schema's
// name into its statement, never the text it was handed.
QString StoredColumn(Connection& c, const QString& table, const QString& name);
// A stored value as text, the way Field::asString shows it.
QString valueText(FieldKind kind, const QVariant& v);
