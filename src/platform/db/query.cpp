/*
 * Reads the rows of a select into a RowStore and shows them through view_, a list of store row
 * indexes that a master-detail link filters and sort keys order, with cur_ as the position in that
 * list. Edit and append copy a row into buffer_, setCurrentValue converts each typed value to its
 * column's kind, and post writes the row back to the one table the select reads. The row is found
 * by its key, by a hidden rowid column, or by its values. Statements come as leases from the
 * connection's StatementCache. Writes take a WriteKey, and Field and Statement read cells through
 * the same conversions. The order is setStatement, open, then edit or append, setting values, and
 * post or cancel.
 */
#include "platform/db/query.h"
#include "platform/db/storedvalue.h"
#include "platform/db/writesonly.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/dberror.h"
#include "platform/db/statementcache.h"
#include "platform/db/sqliteerror.h"
#include "platform/text/datetext.h"
#include "platform/text/numbertext.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// Maps a declared column type to a kind by prefix or substring, tested in order. DATETIME and
// TIMESTAMP come before DATE, because "DATETIME" also starts with "DATE". The "INT" test comes
// before the real-number tests. Examples: "DECIMAL(18,2)" and "NUMERIC" give Float, "BIGINT" gives
// Integer and "BOOLEAN" gives Boolean. A column with no declared type, such as an expression,
// gives Text with *known false, so openRows takes its kind from its first value.
FieldKind kindFromDecl(const char* decl, bool* known)
{
    *known = decl != nullptr;
    if (!decl)
        return FieldKind::Text;
    const QString d = QString::fromLatin1(decl).toUpper();
    if (d.startsWith(QLatin1String("BOOL")) || d.startsWith(QLatin1String("YESNO")) || d == QLatin1String("BIT"))
        return FieldKind::Boolean;
    if (d.startsWith(QLatin1String("DATETIME")) || d.startsWith(QLatin1String("TIMESTAMP")))
        return FieldKind::DateTime;
    if (d.startsWith(QLatin1String("DATE")))
        return FieldKind::Date;
    if (d.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB"))
        || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("DEC")) || d.contains(QLatin1String("MONEY")))
        return FieldKind::Float;
    if (d.contains(QLatin1String("BLOB")))
        return FieldKind::Blob;
    return FieldKind::Text;
}

// Converts one column of the current result row by the type SQLite holds for that value, not by
// the declared type. Text and blobs are read by their byte count. A SQL NULL gives an invalid
// QVariant.
QVariant readColumn(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

using StoredValue::dateText;

// Binds a value as the one rule of platform/db/storedvalue.h stores it.
void bindValue(sqlite3_stmt* st, int idx, const QVariant& v)
{
    // An adapter that StoredValue::store calls back with the one storage class it picks for the
    // value. Blob and text use SQLITE_TRANSIENT, so SQLite copies the bytes before the local
    // QByteArray goes away.
    struct Binding {
        sqlite3_stmt* st;
        int idx;
        void null() { sqlite3_bind_null(st, idx); }
        void integer(qint64 i) { sqlite3_bind_int64(st, idx, i); }
        void real(double d) { sqlite3_bind_double(st, idx, d); }
        void blob(const QByteArray& b) { sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT); }
        void text(const QString& t)
        {
            const QByteArray b = t.toUtf8();
            sqlite3_bind_text(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
    };
    StoredValue::store(v, Binding{st, idx});
}

// Finalizes a statement compiled outside the cache (the further statements of execSQL) when it
// leaves scope, including when a step raises. It starts null, which is what a text of blanks or
// comments compiles to.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

using Values = QVarLengthArray<const QVariant*, 40>;

// Binds values to a statement's parameters 1..n; a missing value stays null.
// Text is encoded once into the caller's buffer and bound in place, so
// neither Qt nor SQLite copies it again; the buffer must stay as it is
// until the statement is reset.
void bindAll(sqlite3_stmt* st, const Values& values, std::string& text)
{
    // need is the upper bound of UTF-8 bytes: at most three per UTF-16 unit, and a surrogate pair
    // (two units) encodes to four. The buffer is sized once before any text is written, so it
    // never reallocates while earlier pointers are bound into it.
    size_t need = 0;
    for (const QVariant* v : values)
        if (v && v->typeId() == QMetaType::QString)
            need += size_t(static_cast<const QString*>(v->constData())->size()) * 3;
    // A buffer grown past 64 KiB by one long text is freed when this binding needs less. Otherwise
    // the same capacity is reused call after call.
    if (text.capacity() > 65536 && need <= 65536)
        std::string().swap(text);  // one long text does not stay held
    text.resize(need);
    char* out = text.data();
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant* v = values[i];
        if (!v)
            continue;
        // A null QString goes to bindValue and the store rule, not to the buffer. Text is bound
        // with SQLITE_STATIC, so SQLite keeps a pointer into `text` rather than a copy.
        if (v->typeId() == QMetaType::QString && !v->isNull()) {
            char* end = utf8.appendToBuffer(out, *static_cast<const QString*>(v->constData()));
            sqlite3_bind_text(st, i + 1, out, int(end - out), SQLITE_STATIC);
            out = end;
        } else {
            bindValue(st, i + 1, *v);
        }
    }
}

// A statement's parameters by its index, from the names read once when the
// statement was compiled; values[i] is the value of names[i] or null.
template <class Find>
void bindByNames(sqlite3_stmt* st, const std::vector<QString>& names, Find find, std::string& text)
{
    // names[i] is the name of parameter i+1. A name that find cannot resolve appends nullptr,
    // which bindAll skips, so that parameter stays null.
    Values values;
    for (const QString& n : names)
        values.append(find(n));
    bindAll(st, values, text);
}

std::vector<QString> paramNamesOf(sqlite3_stmt* st)
{
    // pn + 1 drops the prefix character of the name (":" for example), and the name is lower-cased
    // to match the names prepareParams keeps. A positional "?" has no name, and its empty entry
    // matches no kept parameter.
    std::vector<QString> out(size_t(sqlite3_bind_parameter_count(st)));
    for (size_t i = 0; i < out.size(); ++i) {
        const char* pn = sqlite3_bind_parameter_name(st, int(i) + 1);
        if (pn)
            out[i] = QString::fromUtf8(pn + 1).toLower();
    }
    return out;
}

// Runs a statement to its end; the rows it changed. A statement that
// changes no rows (a CREATE, a SELECT) counts none, where SQLite would
// report the count of the last write before it.
int runToEnd(sqlite3* h, sqlite3_stmt* st)
{
    // Compares the connection's total change count before and after. Example: an INSERT of three
    // rows followed by a CREATE reports 0 for the CREATE, not the 3 that sqlite3_changes still
    // holds.
    const int before = sqlite3_total_changes(h);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        RaiseStatementError(h, st);
    return sqlite3_total_changes(h) != before ? sqlite3_changes(h) : 0;
}

// The one table every column with a table comes from, or empty.
QString singleTable(sqlite3_stmt* st)
{
    // Columns with no table, such as expressions, are ignored, and names match without case.
    // "select a.x, b.y from a join b" gives empty, and so does a select of expressions only.
    QString table;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const char* t = sqlite3_column_table_name(st, i);
        if (!t)
            continue;
        const QString name = QString::fromUtf8(t);
        if (table.isEmpty())
            table = name;
        else if (table.compare(name, Qt::CaseInsensitive) != 0)
            return QString();
    }
    return table;
}

// Matches the column's origin name in any table, not the name shown in the result. openRows uses
// it to learn whether the table's key is already selected.
bool selectsColumn(sqlite3_stmt* st, const QString& column)
{
    if (column.isEmpty())
        return false;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const char* o = sqlite3_column_origin_name(st, i);
        if (o && column.compare(QString::fromUtf8(o), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    // A Bool counts as a number, so true compares and converts as 1.
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Bool;
}

// A number typed or stored as text; blank text is 0, anything else that is
// no number raises the conversion error.
double textToNumber(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return 0;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        throw DbError(ConversionError::notANumber(s));
    return d;
}

// A value typed into a number field: blank text is no value, anything that
// is no number a user may enter (inf, nan, 1e300 included) raises the
// conversion error.
double typedNumber(const QString& text)
{
    // NumberText::read decides what a typed number is. Anything it refuses gets a message that
    // names the text, or one about the limit when the text is a number too large to keep.
    if (const auto d = NumberText::read(text))
        return *d;
    throw DbError(ConversionError::notANumber(text));
}

// The whole number of a double, raising the conversion error where it has
// none (inf, nan, beyond the range of qint64).
qint64 wholeOf(double d, const QString& shown)
{
    if (const auto i = NumberText::whole(d))
        return *i;
    throw DbError(ConversionError::notAWholeNumber(shown));
}

QDateTime parseDateTime(const QString& s)
{
    // Tried in order: the stored form through DateText, then the listed formats. A blank text
    // gives an invalid QDateTime, and so does a text that none of them reads.
    const QString t = s.trimmed();
    if (t.isEmpty())
        return {};
    QDate day;
    QTime time;
    if (DateText::readStored(t, day, time))
        return QDateTime(day, time);
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyy/M/d"}) {
        QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // A stored value with fractions or a zone: take its first 19 characters.
    QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d;
}

int compareValues(const QVariant& a, const QVariant& b)
{
    // Null and invalid values come first and equal each other. Two numbers compare by value.
    // Anything else compares as text without case, so the number 10 against the text "9" compares
    // "10" with "9" and comes first.
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

QStringList splitFields(const QString& s)
{
    QStringList out;
    // Splits a list of field names at semicolons or commas and trims each one, dropping empty
    // entries: "a;b, c;" gives a, b and c.
    for (const QString& p : s.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

} // namespace

// Only a null QString counts as null: an empty but non-null string is a value. A QDate or
// QDateTime counts as null when it is invalid.
bool isNullValue(const QVariant& v)
{
    // The common kinds first, without the variant's general null test:
    // every bound value and every posted cell passes here.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return true;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return false;
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return v.isNull();
    }
}

QString formatFloatGeneral(double v)
{
    // Zero is tested first, so -0.0 (which equals 0) also prints "0" with no sign.
    if (v == 0)
        return QStringLiteral("0");
    // Up to 15 significant digits, the most a double keeps for any decimal.
    QString s = QString::number(v, 'g', 15);
    // Qt writes exponents such as "1e+05" and "1e-05". The replacements give "1E05" then "1E5",
    // and "1E-5". The last expression strips zeros that lead a positive exponent.
    if (s.contains(QLatin1Char('e'))) {
        // The exponent is shown and exported as E15 / E-5.
        s.replace(QLatin1String("e+"), QLatin1String("E"));
        s.replace(QLatin1String("e-0"), QLatin1String("E-"));
        s.replace(QLatin1String("e-"), QLatin1String("E-"));
        s.replace(QRegularExpression(QStringLiteral("E0+(\\d)")), QStringLiteral("E\\1"));
    }
    return s;
}

// ---------------------------------------------------------------- Field

QString Field::name() const { return q_->fieldName(col_); }
FieldKind Field::kind() const { return q_->fieldKind(col_); }
QVariant Field::value() const { return q_->currentValue(col_); }
// Invalid and null both count as null, as everywhere else in these conversions.
bool Field::isNull() const { QVariant v = value(); return !v.isValid() || v.isNull(); }

// The text of a value for its column kind. Booleans show "True" or "False" by whether the number
// is nonzero. A date-time at midnight shows only its date. A date-time that does not parse shows
// its raw text. A double shows through formatFloatGeneral, so 1e20 shows as "1E20".
QString valueText(FieldKind kind, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (kind) {
    case FieldKind::Boolean:
        return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::DateTime: {
        QDateTime d = parseDateTime(v.toString());
        if (!d.isValid())
            return v.toString();
        if (d.time() == QTime(0, 0))
            return d.date().toString(QStringLiteral("yyyy-MM-dd"));
        return d.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
    }
    case FieldKind::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    if (v.typeId() == QMetaType::Double)
        return formatFloatGeneral(v.toDouble());
    return v.toString();
}

namespace {

// Field's conversions of a value, shared with Statement.
double floatOf(const QVariant& v)
{
    // Null is 0, numbers convert directly, and text is parsed by textToNumber, which raises the
    // conversion error for anything that is not a number.
    if (!v.isValid() || v.isNull())
        return 0;
    if (isNumber(v))
        return v.toDouble();
    return textToNumber(v.toString());
}

qint64 integerOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    // A double must be whole and in range for qint64, or wholeOf raises with the double's shown
    // text.
    if (v.typeId() == QMetaType::Double)
        return wholeOf(v.toDouble(), formatFloatGeneral(v.toDouble()));
    if (isNumber(v))
        return v.toLongLong();
    // Text is parsed as a number first: "12.0" gives 12 and "12.5" raises notAWholeNumber. An
    // infinity passes the floor test and is refused by wholeOf. A NaN differs from its own floor
    // and raises here.
    const double d = textToNumber(v.toString());
    if (d != std::floor(d))
        throw DbError(ConversionError::notAWholeNumber(v.toString()));
    return wholeOf(d, v.toString().trimmed());
}

// "yyyy-MM-dd" exactly, the way dates are stored, read without a format
// string; anything else gives an invalid date and is parsed the long way.
QDate storedDate(const char* p, int n)
{
    auto digit = [p](int i) { return p[i] >= '0' && p[i] <= '9'; };
    // Any other length, or no dash at positions 4 and 7, gives an invalid date. A month of 13 also
    // gives an invalid QDate, so the caller falls back to the long parse.
    if (n != 10 || p[4] != '-' || p[7] != '-')
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(i))
            return {};
    auto num = [p](int i, int len) {
        int v = 0;
        for (int k = i; k < i + len; ++k)
            v = v * 10 + (p[k] - '0');
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

} // namespace

bool Query::storedCell(int col, RowStore::Cell& out) const
{
    // Answers only in Browse with a current row. In Edit or Insert the current values live in
    // buffer_, so callers fall back to value().
    if (state_ != Browse || cur_ < 0 || col < 0 || col >= int(cols_.size()))
        return false;
    out = rows_.cell(view_[size_t(cur_)], col);
    return true;
}

// Reads the raw cell without building a QVariant for the kinds whose text is the stored value.
// Booleans, date-times and blobs show text that differs from what is stored, so they go through
// valueText. A blob cell, reaching the default branch, does the same.
QString Field::asString() const
{
    RowStore::Cell c;
    const FieldKind k = kind();
    // The kinds whose text is the value's own (see valueText).
    if (k != FieldKind::Boolean && k != FieldKind::DateTime && k != FieldKind::Blob && q_->storedCell(col_, c)) {
        switch (c.type) {
        case RowStore::Null:
            return QString();
        case RowStore::Int:
            return QString::number(c.i);
        case RowStore::Real:
            return formatFloatGeneral(c.d);
        case RowStore::Text:
            return QString::fromUtf8(c.data, c.size);
        default:
            break;
        }
    }
    return valueText(k, value());
}

double Field::asFloat() const
{
    RowStore::Cell c;
    // Null and number cells convert directly. A text cell falls back to floatOf, which parses it
    // or raises the conversion error.
    if (q_->storedCell(col_, c) && (c.isNull() || c.isNumber()))
        return c.toDouble();
    return floatOf(value());
}

qint64 Field::asInteger() const
{
    RowStore::Cell c;
    if (q_->storedCell(col_, c)) {
        if (c.type == RowStore::Null)
            return 0;
        if (c.type == RowStore::Int)
            return c.i;
        // A real cell must hold a whole number within qint64, or the conversion error names it as
        // formatFloatGeneral shows it.
        if (c.type == RowStore::Real)
            return wholeOf(c.d, formatFloatGeneral(c.d));
    }
    return integerOf(value());
}

bool Field::asBoolean() const
{
    RowStore::Cell c;
    if (q_->storedCell(col_, c) && (c.isNull() || c.isNumber()))
        return c.toDouble() != 0;
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return false;
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString s = v.toString().trimmed().toLower();
    // Accepts "true", "1", "是" and "yes" after trimming, without case. Any other text reads as
    // false.
    return s == QLatin1String("true") || s == QLatin1String("1") || s == QStringLiteral("是") || s == QLatin1String("yes");
}

QDate Field::asDate() const
{
    RowStore::Cell c;
    if (q_->storedCell(col_, c)) {
        if (c.isNull())
            return {};
        if (c.type == RowStore::Text) {
            // The fast path reads only the exact stored form yyyy-MM-dd. Anything else, a
            // date-time included, goes through asDateTime and keeps its date.
            const QDate d = storedDate(c.data, c.size);
            if (d.isValid())
                return d;
        }
    }
    return asDateTime().date();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    // A date alone becomes the start of that day in local time.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return parseDateTime(v.toString());
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // A value that is not bytes gives the UTF-8 of its text, so a null value gives an empty array.
    return v.toString().toUtf8();
}

Field& Field::operator=(const QVariant& v)
{
    // Writes into the edit buffer through setCurrentValue, which raises unless the query is in
    // Edit or Insert.
    q_->setCurrentValue(col_, v);
    return *this;
}

// ---------------------------------------------------------------- Query

size_t NameHash::operator()(const QString& s) const noexcept
{
    // A 64-bit FNV-1a hash over case-folded characters. ASCII letters are lowered by hand and
    // other characters folded, so names that NameEqual finds equal without case hash alike.
    size_t h = 1469598103934665603ull;
    for (const QChar c : s) {
        char16_t u = c.unicode();
        u = u < 0x80 ? (u >= 'A' && u <= 'Z' ? char16_t(u | 0x20) : u) : QChar::toCaseFolded(u);
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

bool NameEqual::operator()(const QString& a, const QString& b) const noexcept
{
    // Two names are equal only when they have the same length and match ignoring case. The length
    // test answers most mismatches without a compare.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// What open() learns of a select from its compiled statement, kept for the
// next open of the same statement in the same schema (a list queried again
// and again reads its columns once).
struct Query::Plan {
    // The cache serial of the statement compiled from the text as written. openRows keeps the plan
    // while the serial matches.
    quint64 written = 0;   // the statement of the text as written
    qint64 schema = -1;    // the schema's version when the plan was made
    // Rows of one table without its integer key in the result carry their
    // rowid in a hidden last cell, so that a write-back addresses exactly
    // the row read even where another row holds the same values.
    bool hidden = false;
    // The select rewritten by the cache to also carry the rowid. It is empty when the cache cannot
    // rewrite it, and then hidden stays false.
    QString rowidText;     // the text then run
    std::shared_ptr<const TableShape> shape;  // of the one table the columns name
    // Known once the statement run has stepped:
    bool read = false;
    // The serial of the statement actually stepped (the rowid text when hidden). With names and
    // the column count, it tells openRows whether the columns read before still hold.
    quint64 run = 0;
    const char* names = nullptr;  // where the statement keeps its column names: moves when it is compiled again
    std::vector<Column> cols;
    // One entry per column: 1 when the declared type gave the kind, 0 when the first value must
    // decide it.
    std::vector<char> known;      // the kind of a column is known from its declared type
    std::shared_ptr<const NameIndex> index;
    QString table, keyColumn;
    std::shared_ptr<const TableShape> tableShape;
    // The index of the hidden rowid cell. It is set only when the rowid was added and the table's
    // key is not selected; otherwise -1.
    int rowidCol = -1;
};

// What a query shown in a grid showed, taken away by close() and kept until
// the open() after it has read its rows or been refused.
struct Query::Shown {
    // Moved out of the closed query, not copied, so keeping it costs no second copy of the rows.
    RowStore rows;
    std::vector<int> view;
    std::vector<Column> cols;
    std::shared_ptr<const NameIndex> colIndex;
    QString table, keyColumn;
    std::shared_ptr<const TableShape> shape;
    int rowidCol = -1;
    int cur = -1;
    std::vector<SortKey> sort;
};

Query::Query(const QString& name, Connection* conn, QObject* parent)
    : QObject(parent), name_(name), conn_(conn), sql_([this] { if (state_ != Inactive) close(); })
{
    setObjectName(name);
}

Query::~Query() = default;

void Query::prepareParams()
{
    // Nothing to do while the text's version is unchanged. A new version whose text is the same
    // keeps the parameters as they are.
    if (sql_.version() == paramsVersion_)
        return;
    paramsVersion_ = sql_.version();
    const QString text = sql_.text();
    if (text == paramsFor_)
        return;
    // Rebuilt in order of first appearance, one entry per name. A name the old text also had keeps
    // its value. Example: going from "where a = :x" to "where a = :x and b = :y" keeps x and adds
    // y as null.
    std::vector<Param> fresh;
    auto known = [](const std::vector<Param>& in, const QString& n) -> const Param* {
        for (const Param& p : in)
            if (p.name == n)
                return &p;
        return nullptr;
    };
    // Names after a colon outside quotes; "::" and times inside quotes are skipped.
    bool inQuote = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuote) {
            if (c == quote)
                inQuote = false;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            inQuote = true;
            quote = c;
            continue;
        }
        // A name runs over letters, digits (non-ASCII letters included) and underscores, and is
        // kept in lower case. A colon inside quotes is skipped with the quoted text, so a time
        // such as '10:30' inside quotes makes no parameter.
        if (c == QLatin1Char(':') && i + 1 < text.size()
            && (text[i + 1].isLetterOrNumber() || text[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
                ++j;
            const QString n = text.mid(i + 1, j - i - 1).toLower();
            if (!known(fresh, n)) {
                const Param* old = known(params_, n);
                fresh.push_back({n, old ? old->value : QVariant()});
            }
            i = j - 1;
        }
    }
    params_ = std::move(fresh);
    paramsFor_ = text;
    // Tells bindTo that the mapping from compiled parameters to params_ must be built again.
    ++paramsLayout_;
}

// The reference points into params_. It holds until the text changes and prepareParams rebuilds
// the list; a name the text does not have raises.
QVariant& Query::param(const QString& name)
{
    prepareParams();
    // Names are mostly written in lower case already, as they are kept.
    for (Param& p : params_)
        if (p.name == name)
            return p.value;
    for (Param& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    throw DbError(QStringLiteral("%1：没有参数“%2”").arg(name_, name));
}

QStringList Query::paramNames() const
{
    const_cast<Query*>(this)->prepareParams();
    QStringList out;
    for (const Param& p : params_)
        out << p.name;
    return out;
}

void Query::bindTo(const StatementCache::Lease& lease)
{
    const StatementCache::Prepared& prepared = lease.prepared();
    // bindMap_ maps each compiled parameter to its index in params_, or -1. It is rebuilt only
    // when a different statement is leased or the parameter list has changed, so a query opened
    // again and again does not search names each time.
    if (boundFor_ != prepared.serial || boundLayout_ != paramsLayout_) {
        bindMap_.assign(prepared.params.size(), -1);
        for (size_t i = 0; i < prepared.params.size(); ++i)
            for (size_t k = 0; k < params_.size(); ++k)
                if (params_[k].name == prepared.params[i]) {
                    bindMap_[i] = int(k);
                    break;
                }
        boundFor_ = prepared.serial;
        boundLayout_ = paramsLayout_;
    }
    Values values;
    for (int k : bindMap_)
        values.append(k < 0 ? nullptr : &params_[size_t(k)].value);
    // The values are passed as pointers into params_, so nothing may change params_ between
    // binding and stepping.
    bindAll(lease.get(), values, bindText_);
}

std::unique_ptr<Query::Plan> Query::planFor(StatementCache& cache, const QString& text, sqlite3_stmt* written)
{
    auto plan = std::make_unique<Plan>();
    plan->schema = cache.schemaVersion();
    // The rowid is added only when the select reads one table and does not select its key, so rows
    // can still be written back by rowid.
    const QString table = singleTable(written);
    if (!table.isEmpty()) {
        plan->shape = cache.shape(table);
        if (!selectsColumn(written, plan->shape->key)) {
            plan->rowidText = cache.withRowid(text);
            plan->hidden = !plan->rowidText.isEmpty();
        }
    }
    return plan;
}

// The columns of the statement run, read after its first step: a statement
// compiled again after a schema change may have other columns than before.
void Query::readColumns(StatementCache& cache, sqlite3_stmt* st)
{
    // Read after the first step, because SQLite compiles a statement again during a step and the
    // columns may then differ from the plan.
    Plan& plan = *plan_;
    const int all = sqlite3_column_count(st);
    // nc leaves out the hidden rowid cell, which is carried in rows but shown as no field.
    const int nc = plan.hidden ? all - 1 : all;
    plan.cols.assign(static_cast<size_t>(nc), Column());
    plan.known.assign(static_cast<size_t>(nc), 0);
    auto index = std::make_shared<NameIndex>();
    index->reserve(size_t(nc));
    for (int i = 0; i < nc; ++i) {
        Column& c = plan.cols[size_t(i)];
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* t = sqlite3_column_table_name(st, i);
        const char* o = sqlite3_column_origin_name(st, i);
        c.table = t ? QString::fromUtf8(t) : QString();
        c.origin = o ? QString::fromUtf8(o) : QString();
        bool k = false;
        c.kind = kindFromDecl(sqlite3_column_decltype(st, i), &k);
        plan.known[size_t(i)] = k;
        // emplace keeps the first column of a name, so field("x") finds the first of two columns
        // both named x.
        index->emplace(c.name, i);  // the first of a name
    }
    plan.index = std::move(index);

    // Rows can be written back when every column that has a table comes
    // from the same one.
    QString from;
    bool single = true;
    for (const Column& c : plan.cols) {
        if (c.table.isEmpty())
            continue;
        if (from.isEmpty())
            from = c.table;
        else if (from.compare(c.table, Qt::CaseInsensitive) != 0)
            single = false;
    }
    plan.table = single ? from : QString();
    plan.keyColumn.clear();
    plan.tableShape.reset();
    plan.rowidCol = -1;
    if (!plan.table.isEmpty()) {
        // The shape fetched by planFor is reused when it is of the same table; otherwise the cache
        // is asked again.
        plan.tableShape = plan.shape && plan.shape->name.compare(plan.table, Qt::CaseInsensitive) == 0 ? plan.shape
                                                                                                      : cache.shape(plan.table);
        NameIndex firstOf;
        for (int i = 0; i < nc; ++i) {
            Column& c = plan.cols[size_t(i)];
            if (c.origin.isEmpty())
                continue;
            // first is the index of the first result column with the same origin column. post
            // writes each table column once, and storeInserted copies that first value to the
            // repeats.
            c.first = firstOf.emplace(c.origin, i).first->second;
            c.target = plan.tableShape->column(c.origin);
            if (!plan.tableShape->key.isEmpty() && c.origin.compare(plan.tableShape->key, Qt::CaseInsensitive) == 0) {
                plan.keyColumn = plan.tableShape->key;
                c.isKey = true;
            }
        }
        // The hidden rowid is used only when the key is not selected; a selected key addresses the
        // row itself.
        if (plan.hidden && plan.keyColumn.isEmpty())
            plan.rowidCol = nc;
    }
    // Points into SQLite's own memory, which moves when the statement is compiled again. Comparing
    // this pointer reveals a recompile that keeps the same column count.
    plan.names = all > 0 ? sqlite3_column_name(st, 0) : nullptr;
    plan.read = true;
}

void Query::open()
{
    if (state_ != Inactive)
        return;
    // A busy refusal with rows kept by close() shows those rows again and raises rowsKept, whose
    // message says the list was not refreshed. Without kept rows the refusal propagates as it is.
    try {
        openRows();
    } catch (const DbBusyError& e) {
        if (!shown_)
            throw;
        showAgain();
        throw DbBusyError::rowsKept(e);
    }
    shown_.reset();
}

void Query::openRows()
{
    prepareParams();
    StatementCache& cache = StatementsOf(*conn_);
    sqlite3* h = conn_->handle();
    const QString text = sql_.text();
    StatementCache::Lease lease = cache.acquire(text, hint_, StatementCache::Purpose::Reading);
    // Raises before any step for a statement that is not a read. requireReading explains why the
    // compile-time verdict is also checked.
    requireReading(lease);
    // A text that is empty or only comments compiles to no statement.
    if (!lease.get())
        throw DbError(QStringLiteral("%1：没有要执行的 SQL 语句").arg(name_));

    // A plan is kept for the statement it was made for; a change of the
    // schema since is found after the step below (SQLite compiles the
    // statement again then, with new column names).
    if (!plan_ || plan_->written != lease.prepared().serial) {
        plan_ = planFor(cache, text, lease.get());
        plan_->written = lease.prepared().serial;
    }
    // The rowid text is leased under its own hint and run in place of the written text; the
    // written lease is released by this assignment.
    if (plan_->hidden)
        lease = cache.acquire(plan_->rowidText, rowidHint_, StatementCache::Purpose::Reading);
    sqlite3_stmt* st = lease.get();
    bindTo(lease);
    // One step before the columns are compared, because the step is what compiles the statement
    // again after a schema change.
    int rc = sqlite3_step(st);
    // A statement SQLite compiled again by itself gets its column names
    // anew. After a change of the schema the whole plan is made again and
    // the statement run again (whether rows carry a hidden rowid may have
    // changed); otherwise (an expiry) the columns are read again.
    const int count = sqlite3_column_count(st);
    const bool same = plan_->read && plan_->run == lease.prepared().serial
        && int(plan_->cols.size()) + (plan_->hidden ? 1 : 0) == count
        && plan_->names == (count > 0 ? sqlite3_column_name(st, 0) : nullptr);
    if (!same) {
        // After a schema change the plan is dropped and the open runs from the start. The new plan
        // has read false, so this recursion happens at most once. The lease is released first so
        // the statement is free.
        if (plan_->read && plan_->schema != cache.schemaVersion()) {
            lease.release();
            plan_.reset();
            openRows();
            return;
        }
        readColumns(cache, st);
        plan_->run = lease.prepared().serial;
    }
    // The read has begun and holds the file: the rest of it is not refused,
    // so the rows close() kept for a refusal are let go before the new ones
    // come in. A list read again holds its rows once, not the old beside
    // the new.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        shown_.reset();

    const int all = count;
    const int nc = int(plan_->cols.size());
    // Copies, so that kinds taken from the first values hold for this open only. The plan keeps
    // the declared kinds, and the next open infers again from its own rows.
    std::vector<Column> cols = plan_->cols;
    std::vector<char> known = plan_->known;
    RowStore rows;
    // Sized for every column, the hidden rowid cell included.
    rows.reset(all);
    while (rc == SQLITE_ROW) {
        for (int i = 0; i < all; ++i) {
            FieldKind seen;
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                rows.addInt(sqlite3_column_int64(st, i));
                seen = FieldKind::Integer;
                break;
            case SQLITE_FLOAT:
                rows.addReal(sqlite3_column_double(st, i));
                seen = FieldKind::Float;
                break;
            case SQLITE_TEXT: {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                rows.addText(p, sqlite3_column_bytes(st, i));
                seen = FieldKind::Text;
                break;
            }
            case SQLITE_BLOB: {
                const void* p = sqlite3_column_blob(st, i);
                rows.addBlob(p, sqlite3_column_bytes(st, i));
                seen = FieldKind::Blob;
                break;
            }
            default:
                rows.addNull();
                // A null decides no kind: the column waits for its first non-null value. A column
                // that holds only nulls keeps the kind it had.
                continue;
            }
            // i < nc keeps the hidden rowid cell out of the inference.
            if (i < nc && !known[i]) {
                // An expression column takes the kind of its first value.
                known[i] = 1;
                cols[i].kind = seen;
            }
        }
        rows.appendRow();
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE)
        RaiseStatementError(h, st);
    lease.release();

    // Copied to the query only after every row has been read. A read that fails raises before
    // state_ becomes Browse, so the query stays closed.
    table_ = plan_->table;
    keyColumn_ = plan_->keyColumn;
    shape_ = plan_->tableShape;
    rowidCol_ = plan_->rowidCol;
    // The cached insert text is built from the columns, which may differ after this open.
    insertCols_.clear();
    insertSql_.clear();
    cols_ = std::move(cols);
    colIndex_ = plan_->index;
    rows_ = std::move(rows);
    state_ = Browse;
    // Filters by the master's current row, applies sort_, and sets the current row to the first.
    rebuildView(false);
    if (!disabled_) {
        Q_EMIT opened();
        Q_EMIT stateChanged();
        Q_EMIT layoutReset();
        Q_EMIT currentChanged(cur_);
    }
}

void Query::requireReading(const StatementCache::Lease& lease) const
{
    // SQLite's own verdict, whatever the text looks like, given while it
    // compiled the statement, before anything of it ran: an INSERT, UPDATE,
    // DELETE or REPLACE in any spelling, a CREATE or DROP, a transaction or
    // savepoint, an attached file, a pragma that sets something. And once
    // compiled, whether it would write: VACUUM, which rewrites the whole
    // file, asks the authorizer nothing and is refused here alone.
    sqlite3_stmt* st = lease.get();
    // lease.prepared().reads carries the cache's verdict on the text. sqlite3_stmt_readonly
    // refuses the rest, VACUUM among them.
    if (!lease.prepared().reads || (st && !sqlite3_stmt_readonly(st)))
        throw DbError(QStringLiteral("%1：查询只能读取数据，不能执行修改数据库的语句：%2")
                          .arg(name_, sql_.text().simplified().left(60)));
}

// The first statement of the text comes from the cache and binds through bindTo. tail is the byte
// offset where it ends in the UTF-8 text, and more tells whether anything follows.
int Query::execSQL(WriteKey)
{
    prepareParams();
    StatementCache& cache = StatementsOf(*conn_);
    sqlite3* h = conn_->handle();
    const QString text = sql_.text();
    StatementCache::Lease lease = cache.acquire(text, hint_);
    const bool more = lease.prepared().more;
    const int tail = lease.prepared().tail;
    int changed = 0;
    if (lease.get()) {
        bindTo(lease);
        changed += runToEnd(h, lease.get());
    }
    lease.release();
    if (!more)
        return changed;
    // Further statements of the text are compiled one by one, each after
    // the one before has run, as it may create what they use.
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData() + tail;
    const char* end = utf8.constData() + utf8.size();
    while (p < end) {
        Stmt s;
        const char* next = nullptr;
        // A compile error raises at once. The statements before it have already run and their
        // changes stand.
        if (sqlite3_prepare_v2(h, p, int(end - p), &s.st, &next) != SQLITE_OK)
            RaiseSqliteError(h, true);
        p = next;
        if (!s.st)
            continue;  // blanks or a comment
        bindByNames(
            s.st, paramNamesOf(s.st),
            [&](const QString& n) -> const QVariant* {
                for (const Param& p : params_)
                    if (p.name == n)
                        return &p.value;
                return nullptr;
            },
            bindText_);
        changed += runToEnd(h, s.st);
    }
    return changed;
}

Query& Query::setStatement(const QString& sql, const QVariantMap& params)
{
    // Closes first, so the rows of the old text never stay beside the new text. Each map key must
    // be a parameter of the new text, or param raises.
    close();
    sql_.clear();
    sql_.add(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        param(it.key()) = it.value();
    return *this;
}

Query& Query::reopen(const QString& sql, const QVariantMap& params)
{
    setStatement(sql, params).open();
    return *this;
}

int Query::run(WriteKey key, const QString& sql, const QVariantMap& params)
{
    // The query's text becomes this write's text, and any open rows are closed.
    return setStatement(sql, params).execSQL(key);
}

QString StoredColumn(Connection& c, const QString& table, const QString& name)
{
    // Returns the schema's spelling of the column and raises for a name the table lacks. Keys from
    // a caller's map never reach the SQL text.
    const std::shared_ptr<const TableShape> shape = StatementsOf(c).shape(table);
    const TableColumn* column = shape->column(name);
    if (!column)
        throw DbError(QStringLiteral("表%1没有“%2”这一列").arg(table, name));
    return column->name;
}

int Query::insertRow(WriteKey key, const QString& table, const QVariantMap& values)
{
    // Each column by the schema's name, each value by a parameter of its
    // own: nothing of the values' names goes into the statement.
    QStringList columns, names;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Parameters are named v0, v1, and so on. {"Name": "x", "Qty": 2} gives "insert into
        // t(Name,Qty) values(:v0,:v1)", in the map's key order.
        const QString name = QStringLiteral("v%1").arg(params.size());
        columns << StoredColumn(*conn_, table, it.key());
        names << QLatin1Char(':') + name;
        params.insert(name, it.value());
    }
    return run(key, QStringLiteral("insert into %1(%2) values(%3)")
                   .arg(table, columns.join(QLatin1Char(',')), names.join(QLatin1Char(','))),
               params);
}

void Query::keepShown()
{
    auto kept = std::make_unique<Shown>();
    kept->rows = std::move(rows_);
    kept->view = std::move(view_);
    kept->cols = cols_;
    kept->colIndex = colIndex_;
    kept->table = table_;
    kept->keyColumn = keyColumn_;
    kept->shape = shape_;
    kept->rowidCol = rowidCol_;
    kept->cur = cur_;
    kept->sort = sort_;
    shown_ = std::move(kept);
    // Kept for the open() of the same piece of work only.
    if (!letGoDue_) {
        letGoDue_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                letGoDue_ = false;
                shown_.reset();
            },
            Qt::QueuedConnection);
    }
}

void Query::showAgain()
{
    // Precondition: shown_ holds rows, as open() checks. The current row is clamped in case the
    // view had changed, and an empty view has none.
    std::unique_ptr<Shown> kept = std::move(shown_);
    rows_ = std::move(kept->rows);
    view_ = std::move(kept->view);
    cols_ = std::move(kept->cols);
    colIndex_ = std::move(kept->colIndex);
    table_ = kept->table;
    keyColumn_ = kept->keyColumn;
    shape_ = std::move(kept->shape);
    rowidCol_ = kept->rowidCol;
    sort_ = std::move(kept->sort);
    insertCols_.clear();
    insertSql_.clear();
    state_ = Browse;
    cur_ = view_.empty() ? -1 : qBound(0, kept->cur, int(view_.size()) - 1);
    bof_ = true;
    eof_ = view_.empty();
    if (!disabled_) {
        Q_EMIT opened();
        Q_EMIT stateChanged();
        Q_EMIT layoutReset();
        Q_EMIT currentChanged(cur_);
    }
}

void Query::close()
{
    if (state_ == Inactive)
        return;
    state_ = Inactive;
    // Rows are kept for a later open only while something views this query (viewers_ > 0), so a
    // grid can keep showing them if that open is refused.
    if (viewers_ > 0)
        keepShown();
    rows_.reset(0);
    view_.clear();
    // Frees the view's memory, not only its contents: a long list closed and left closed holds
    // nothing.
    view_.shrink_to_fit();
    shape_.reset();
    rowidCol_ = -1;
    buffer_.clear();
    editRow_ = -1;
    cur_ = -1;
    eof_ = bof_ = true;
    sort_.clear();
    if (!disabled_) {
        Q_EMIT closed();
        Q_EMIT stateChanged();
        Q_EMIT layoutReset();
        Q_EMIT currentChanged(-1);
    }
}

void Query::closeAndLetGo()
{
    close();
    shown_.reset();
}

// Keeps the position by index and the sort keys, not the row itself. If the list now has fewer
// rows, the last row becomes current.
void Query::refresh()
{
    const int pos = cur_;
    const auto keys = sort_;
    close();
    open();
    if (!keys.empty())
        sortBy(keys);
    if (pos >= 0 && !view_.empty())
        setRow(qMin(pos, int(view_.size()) - 1));
}

void Query::reloadRow(int row)
{
    if (state_ == Inactive)
        return;
    // Any pending edit is discarded first. Then a position outside the view, a result with no
    // table, or a row that cannot be read again falls back to a full refresh.
    cancel();
    if (row < 0 || row >= int(view_.size())) {
        refresh();
        return;
    }
    const int storeRow = view_[size_t(row)];
    std::vector<QVariant> values = rows_.row(storeRow);
    if (table_.isEmpty() || !rereadStored(storeRow, values)) {
        refresh();
        return;
    }
    rows_.replace(storeRow, values);
    if (!disabled_)
        Q_EMIT rowChanged(row);
}

bool Query::rereadStored(int storeRow, std::vector<QVariant>& row)
{
    // The select itself, narrowed to the row by its key or rowid, so that
    // figures it works out from the row's columns are worked out again.
    QString id;
    QVariant value;
    if (rowidCol_ >= 0) {
        id = QStringLiteral("__rowid");
        value = rows_.value(storeRow, rowidCol_);
    } else {
        for (int i = 0; i < int(cols_.size()) && id.isEmpty(); ++i)
            if (cols_[i].isKey) {
                id = cols_[i].name;
                value = rows_.value(storeRow, i);
            }
    }
    if (id.isEmpty() || !plan_)
        return false;
    const QString text = plan_->hidden ? plan_->rowidText : sql_.text();
    StatementCache::Lease s;
    try {
        s = StatementsOf(*conn_).acquire(
            QStringLiteral("select * from (%1) where \"%2\" = :sb_row ").arg(text, QString(id).replace(QLatin1Char('"'), QStringLiteral("\"\""))),
            StatementCache::Purpose::Reading);
    } catch (const DbError&) {
        return false;  // a text that cannot stand inside another (a trailing ;): read whole
    }
    // The narrowed select must give exactly the columns of the stored row, hidden rowid included,
    // or the row is not replaced.
    if (!s.prepared().reads || !s.get() || sqlite3_column_count(s.get()) != int(row.size()))
        return false;
    bindTo(s);
    bindValue(s.get(), sqlite3_bind_parameter_index(s.get(), ":sb_row"), value);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < int(row.size()); ++i)
            row[size_t(i)] = readColumn(s.get(), i);
        return true;
    }
    // A row no longer found gives false, and reloadRow then refreshes the whole list.
    if (rc != SQLITE_DONE)
        RaiseStatementError(conn_->handle(), s.get());
    return false;
}

void Query::rebuildView(bool keepPosition)
{
    // keepRow is a store index, so the same row can be found again after filtering and sorting
    // have moved it.
    const int keepRow = keepPosition && cur_ >= 0 && cur_ < int(view_.size()) ? view_[cur_] : -1;
    view_.clear();
    if (master_ && !masterFields_.isEmpty()) {
        Query* m = master_->dataSet();
        // Detail rows are those whose link columns equal the master's current values. Example:
        // master id 7 keeps the rows whose orderid is 7. A null link never matches. A missing
        // detail field, or a master that is closed or empty, leaves the view empty.
        if (m && m->active() && !m->isEmpty()) {
            std::vector<int> dcols;
            QVariantList mvals;
            for (int i = 0; i < detailFields_.size(); ++i) {
                dcols.push_back(fieldIndex(detailFields_[i]));
                const int mi = m->fieldIndex(masterFields_.value(i));
                mvals << (mi >= 0 ? m->currentValue(mi) : QVariant());
            }
            for (int r = 0; r < int(rows_.size()); ++r) {
                bool ok = true;
                for (size_t k = 0; k < dcols.size() && ok; ++k) {
                    ok = dcols[k] >= 0;
                    if (ok) {
                        const QVariant v = rows_.value(r, dcols[k]);
                        ok = !v.isNull() && compareValues(v, mvals[int(k)]) == 0;
                    }
                }
                if (ok)
                    view_.push_back(r);
            }
        }
    } else {
        // No master link: every stored row, in the order it was read.
        view_.resize(size_t(rows_.size()));
        for (int r = 0; r < rows_.size(); ++r)
            view_[r] = r;
    }
    applySort();
    int pos = view_.empty() ? -1 : 0;
    if (keepRow >= 0) {
        auto it = std::find(view_.begin(), view_.end(), keepRow);
        if (it != view_.end())
            pos = int(it - view_.begin());
    }
    cur_ = pos;
    bof_ = true;
    eof_ = view_.empty();
}

namespace {
// A sort key read once per row, so that a sort of many rows does not
// convert and case-fold the same values on every comparison. Compares as
// compareValues does: nulls first, numbers by value, text without case.
struct SortValue {
    // The cell's data pointer is cleared, since text is kept as its own folded copy. A number's
    // text is made only when it meets text in a comparison.
    RowStore::Cell cell;  // kept for a number, whose text is made only when it meets text
    bool null = true;
    bool number = false;
    double d = 0;
    QString folded;
    explicit SortValue(const RowStore::Cell& c)
        : cell(c), null(c.isNull()), number(c.isNumber()), d(c.toDouble())
    {
        cell.data = nullptr;
        if (!null && !number)
            folded = c.toString().toCaseFolded();
    }
    QString text() const { return number ? cell.toString().toCaseFolded() : folded; }
    // Nulls first, numbers by value, texts by their case-folded forms. A number against a text
    // compares as text.
    int compare(const SortValue& o) const
    {
        if (null || o.null)
            return null == o.null ? 0 : (null ? -1 : 1);
        if (number && o.number)
            return d < o.d ? -1 : (d > o.d ? 1 : 0);
        if (!number && !o.number)
            return QString::compare(folded, o.folded, Qt::CaseSensitive);
        return QString::compare(text(), o.text(), Qt::CaseSensitive);
    }
};
} // namespace

void Query::applySort()
{
    if (sort_.empty())
        return;
    struct Key {
        bool desc;
        // Indexed by store row, not by position, because view_ holds store indexes.
        std::vector<SortValue> values;  // by rows_ index
    };
    std::vector<Key> keys;
    for (const SortKey& k : sort_) {
        const int c = fieldIndex(k.field);
        // A sort field the result lacks is skipped, not refused.
        if (c < 0)
            continue;
        Key key{k.descending, {}};
        key.values.reserve(size_t(rows_.size()));
        for (int r = 0; r < rows_.size(); ++r)
            key.values.emplace_back(rows_.cell(r, c));
        keys.push_back(std::move(key));
    }
    // stable_sort keeps read order among equal rows. A descending key reverses only its own
    // comparisons, so ties still keep read order.
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            const int r = k.values[size_t(a)].compare(k.values[size_t(b)]);
            if (r != 0)
                return k.desc ? r > 0 : r < 0;
        }
        return false;
    });
}

void Query::sortBy(const std::vector<SortKey>& keys)
{
    // Any pending edit is discarded. Keys set while the query is closed are applied by the next
    // open.
    cancel();
    sort_ = keys;
    if (state_ == Inactive)
        return;
    // The current row is kept by its store index, so it stays current wherever the sort moves it.
    const int keepRow = cur_ >= 0 ? view_[cur_] : -1;
    if (keys.empty()) {
        rebuildView(true);
    } else {
        applySort();
        if (keepRow >= 0)
            cur_ = int(std::find(view_.begin(), view_.end(), keepRow) - view_.begin());
    }
    if (!disabled_) {
        Q_EMIT layoutReset();
        Q_EMIT currentChanged(cur_);
    }
}

void Query::setIndexFieldNames(const QString& fields)
{
    std::vector<SortKey> keys;
    // Each named field sorts ascending: "name;qty" sorts by name, then by qty.
    for (const QString& f : splitFields(fields))
        keys.push_back({f, false});
    sortBy(keys);
}

void Query::setMaster(DataSource* master, const QString& masterFields, const QString& detailFields)
{
    // Stops following the old master before following the new one, so only one master moves this
    // query.
    if (master_)
        disconnect(master_->dataSet(), nullptr, this, nullptr);
    master_ = master;
    masterFields_ = splitFields(masterFields);
    detailFields_ = splitFields(detailFields);
    if (master_ && master_->dataSet()) {
        Query* m = master_->dataSet();
        // The detail view is rebuilt whenever the master moves or shows new rows.
        connect(m, &Query::currentChanged, this, [this] { onMasterMoved(); });
        connect(m, &Query::layoutReset, this, [this] { onMasterMoved(); });
    }
    if (state_ != Inactive)
        onMasterMoved();
}

void Query::onMasterMoved()
{
    if (state_ == Inactive)
        return;
    // An unsaved edit or append is discarded when the master moves.
    cancel();
    rebuildView(false);
    if (!disabled_) {
        Q_EMIT layoutReset();
        Q_EMIT currentChanged(cur_);
    }
}

void Query::enableControls()
{
    // Counts nested disables. Only the last enable sends the signals that make viewers read
    // everything again, since no signal went out while disabled.
    if (disabled_ > 0 && --disabled_ == 0) {
        Q_EMIT stateChanged();
        Q_EMIT layoutReset();
        Q_EMIT currentChanged(cur_);
    }
}

// One-based. 0 when there is no current row.
int Query::recNo() const { return cur_ < 0 ? 0 : cur_ + 1; }
void Query::setRecNo(int n) { setRow(n - 1); }

void Query::moveTo(int r, bool notify)
{
    // Moving always discards an unsaved edit. The position is clamped to the view, so setRow(-1)
    // on a list with rows goes to its first row.
    cancel();
    if (view_.empty()) {
        cur_ = -1;
        eof_ = bof_ = true;
    } else {
        cur_ = qBound(0, r, int(view_.size()) - 1);
        eof_ = bof_ = false;
    }
    if (notify && !disabled_)
        Q_EMIT currentChanged(cur_);
}

void Query::setRow(int r)
{
    if (state_ == Inactive)
        return;
    const int old = cur_;
    moveTo(r, false);
    // currentChanged goes out only when the position really moved.
    if (cur_ != old && !disabled_)
        Q_EMIT currentChanged(cur_);
}

void Query::first()
{
    if (state_ == Inactive)
        return;
    setRow(0);
    // Set after setRow, since moveTo clears both flags.
    bof_ = true;
    eof_ = view_.empty();
}

void Query::last()
{
    if (state_ == Inactive)
        return;
    setRow(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void Query::next()
{
    if (state_ == Inactive)
        return;
    // Past the last row the position stays and eof_ is set, ending a loop of while (!eof())
    // next(). Example: three rows with cur_ at 2 stay at 2, now with eof.
    if (cur_ + 1 >= int(view_.size())) {
        cancel();
        eof_ = true;
        bof_ = view_.empty();
        return;
    }
    setRow(cur_ + 1);
}

void Query::prior()
{
    if (state_ == Inactive)
        return;
    if (cur_ <= 0) {
        cancel();
        bof_ = true;
        eof_ = view_.empty();
        return;
    }
    setRow(cur_ - 1);
}

bool Query::locate(const QString& fieldNames, const QVariantList& values, LocateOptions opt)
{
    if (state_ == Inactive)
        return false;
    const QStringList names = splitFields(fieldNames);
    std::vector<int> cols;
    for (const QString& n : names) {
        const int c = fieldIndex(n);
        if (c < 0)
            throw DbError(QStringLiteral("%1：没有字段“%2”").arg(name_, n));
        cols.push_back(c);
    }
    const Qt::CaseSensitivity cs = opt.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < int(view_.size()); ++r) {
        bool ok = true;
        for (size_t k = 0; k < cols.size() && ok; ++k) {
            const QVariant v = rows_.value(view_[r], cols[k]);
            const QVariant want = values.value(int(k));
            // Two numbers compare by value. Anything else compares as text, with options for case
            // and prefix matching. A value missing from the list reads as empty text. The first
            // match in view order becomes current.
            if (isNumber(v) && isNumber(want)) {
                ok = v.toDouble() == want.toDouble();
            } else {
                const QString a = v.isNull() ? QString() : v.toString();
                const QString b = want.isNull() ? QString() : want.toString();
                ok = opt.partialKey ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            }
        }
        if (ok) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

QString Query::fieldName(int i) const { return i >= 0 && i < int(cols_.size()) ? cols_[i].name : QString(); }
FieldKind Query::fieldKind(int i) const { return i >= 0 && i < int(cols_.size()) ? cols_[i].kind : FieldKind::Text; }
int Query::fieldIndex(const QString& name) const
{
    // -1 until the first open. Names match without case through NameHash and NameEqual.
    if (!colIndex_)
        return -1;
    const auto it = colIndex_->find(name);
    return it != colIndex_->end() ? it->second : -1;
}

Field Query::field(const QString& name)
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1：没有字段“%2”").arg(name_, name));
    return Field(this, c);
}

Field Query::field(int i)
{
    if (i < 0 || i >= int(cols_.size()))
        throw DbError(QStringLiteral("%1：字段序号超出范围").arg(name_));
    return Field(this, i);
}

QVariant Query::value(int row, int col) const
{
    if (col < 0 || col >= int(cols_.size()))
        return {};
    // The row being edited or added answers from buffer_, not from the store.
    if ((state_ == Edit || state_ == Insert) && row == cur_)
        return buffer_[col];
    if (row < 0 || row >= int(view_.size()))
        return {};
    return rows_.value(view_[row], col);
}

QVariant Query::valueAsRead(const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0 || state_ == Insert)
        return {};
    // The value stored before the edit began. A row being appended has none.
    if (state_ == Edit)
        return rows_.value(editRow_, col);
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return {};
    return rows_.value(view_[cur_], col);
}

bool Query::storedText(int row, int col, QByteArrayView& out) const
{
    if (state_ != Browse || col < 0 || col >= int(cols_.size()) || row < 0 || row >= int(view_.size()))
        return false;
    const FieldKind kind = cols_[size_t(col)].kind;
    if (kind == FieldKind::Boolean || kind == FieldKind::DateTime || kind == FieldKind::Blob)
        return false;
    const RowStore::Cell cell = rows_.cell(view_[size_t(row)], col);
    if (cell.type != RowStore::Text)
        return false;
    // Points into the row store's own bytes, so it holds only while those rows stay.
    out = QByteArrayView(cell.data, cell.size);
    return true;
}

bool Query::number(int row, int col, double& out) const
{
    // The row being edited or added answers from its edit buffer.
    if (!((state_ == Edit || state_ == Insert) && row == cur_)) {
        if (col >= 0 && col < int(cols_.size()) && row >= 0 && row < int(view_.size())) {
            const RowStore::Cell cell = rows_.cell(view_[size_t(row)], col);
            if (cell.isNumber()) {
                out = cell.toDouble();
                return true;
            }
            if (cell.isNull())
                return false;
        }
    }
    const QVariant v = value(row, col);
    // A null gives false and leaves out as it was.
    if (v.isNull())
        return false;
    out = v.toDouble();
    return true;
}

QString Query::text(int row, int col) const
{
    const FieldKind kind = fieldKind(col);
    // A stored text or null shown as it is, without a value in between (a
    // grid reads every cell of a column to find its widest).
    const bool asStored = kind != FieldKind::Boolean && kind != FieldKind::DateTime && kind != FieldKind::Blob;
    if (asStored && state_ == Browse && col >= 0 && col < int(cols_.size()) && row >= 0 && row < int(view_.size())) {
        const RowStore::Cell cell = rows_.cell(view_[size_t(row)], col);
        if (cell.type == RowStore::Text)
            return QString::fromUtf8(cell.data, cell.size);
        if (cell.type == RowStore::Null)
            return QString();
    }
    return valueText(kind, value(row, col));
}

void Query::requireRow() const
{
    if (state_ == Inactive)
        throw DbError(QStringLiteral("%1：查询没有打开，不能进行这个操作").arg(name_));
}

QVariant Query::currentValue(int col) const
{
    requireRow();
    if (state_ == Edit || state_ == Insert)
        return col < int(buffer_.size()) ? buffer_[col] : QVariant();
    if (cur_ < 0 || col < 0 || col >= int(cols_.size()))
        return QVariant();
    return rows_.value(view_[cur_], col);
}

// Converts a value to what the column's kind stores. Precondition: col is a column of the result.
// A null value stores null, except in yes/no columns.
void Query::setCurrentValue(int col, const QVariant& v)
{
    if (state_ != Edit && state_ != Insert)
        throw DbError(QStringLiteral("%1：记录不在修改或新增状态").arg(name_));
    QVariant out;
    const bool null = isNullValue(v);
    const FieldKind k = cols_[col].kind;
    auto textOf = [&]() { return v.toString().trimmed(); };
    if (!null) {
        switch (k) {
        case FieldKind::Text:
            // Text columns store a double as formatFloatGeneral writes it, a date in stored form,
            // and a bool as "True" or "False".
            if (v.typeId() == QMetaType::Double)
                out = formatFloatGeneral(v.toDouble());
            else if (v.typeId() == QMetaType::QDate)
                out = dateText(v.toDate());
            else if (v.typeId() == QMetaType::Bool)
                out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            else
                out = v.toString();
            break;
        case FieldKind::Float:
        case FieldKind::Integer:
            if (isNumber(v)) {
                if (k == FieldKind::Float)
                    out = v.toDouble();
                else if (v.typeId() == QMetaType::Double)
                    out = qlonglong(wholeOf(v.toDouble(), formatFloatGeneral(v.toDouble())));
                else
                    out = qlonglong(v.toLongLong());
            } else if (!textOf().isEmpty()) {
                // Typed text is parsed by typedNumber. An integer column then rounds it: "12.6"
                // stores 13. A double given as a number must instead be whole, or wholeOf raises.
                const double d = typedNumber(textOf());
                out = k == FieldKind::Float ? QVariant(d) : QVariant(qlonglong(qRound64(d)));
            }
            break;
        case FieldKind::Boolean:
            if (isNumber(v)) {
                out = qlonglong(v.toDouble() != 0 ? 1 : 0);
            } else {
                // Unlike asBoolean, "yes" is not accepted here. Any text other than "true", "1" or
                // "是" stores 0.
                const QString s = textOf().toLower();
                out = qlonglong(s == QLatin1String("true") || s == QLatin1String("1") || s == QStringLiteral("是") ? 1 : 0);
            }
            break;
        case FieldKind::Date:
        case FieldKind::DateTime: {
            // An invalid QDate stores null.
            if (v.typeId() == QMetaType::QDate) {
                // A date alone needs no time zone: a date-time built from it
                // would look up the local zone on every line.
                if (v.toDate().isValid())
                    out = dateText(v.toDate());
                break;
            }
            QDateTime d;
            if (v.typeId() == QMetaType::QDateTime)
                d = v.toDateTime();
            else if (!textOf().isEmpty()) {
                d = parseDateTime(textOf());
                if (!d.isValid())
                    throw DbError(ConversionError::notADate(textOf()));
            }
            // Date-times at midnight are stored as the date alone, so that
            // they compare equal to a date as they did in the old database.
            if (d.isValid())
                out = k == FieldKind::Date || d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                                                      : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            break;
        }
        case FieldKind::Blob:
            out = v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
            break;
        }
    }
    if (k == FieldKind::Boolean && out.isNull())
        out = qlonglong(0);  // yes/no columns hold no null
    // Replaces the whole cell, so a value that failed to convert raised above and left the old
    // value in place.
    buffer_[col] = std::move(out);
    if (!disabled_ && cur_ >= 0)
        Q_EMIT rowChanged(cur_);
}

void Query::requireEditable() const
{
    requireRow();
    if (table_.isEmpty())
        throw DbError(QStringLiteral("%1：这个查询的结果不能修改").arg(name_));
}

void Query::edit()
{
    if (state_ == Edit || state_ == Insert)
        return;
    requireEditable();
    if (cur_ < 0)
        throw DbError(QStringLiteral("%1：没有可以修改的记录").arg(name_));
    // editRow_ is the store index, and buffer_ starts as a copy of the row as stored.
    editRow_ = view_[cur_];
    buffer_ = rows_.row(editRow_);
    state_ = Edit;
    if (!disabled_)
        Q_EMIT stateChanged();
}

void Query::append()
{
    cancel();
    requireEditable();
    // One cell for every stored column, hidden rowid included, all null until set.
    buffer_.assign(size_t(rows_.columns()), QVariant());
    // A detail row takes its link values from the master's current row.
    if (master_ && master_->dataSet() && master_->dataSet()->active() && !master_->dataSet()->isEmpty()) {
        Query* m = master_->dataSet();
        for (int i = 0; i < detailFields_.size(); ++i) {
            const int d = fieldIndex(detailFields_[i]);
            const int mi = m->fieldIndex(masterFields_.value(i));
            // A detail row starts with its link values from the master's current row, so it
            // belongs to that master.
            if (d >= 0 && mi >= 0)
                buffer_[d] = m->currentValue(mi);
        }
    }
    editRow_ = -1;
    state_ = Insert;
    if (!disabled_)
        Q_EMIT stateChanged();
}

QVariantList Query::identityValues(int storeRow, QString* where) const
{
    QVariantList vals;
    // The key, when selected, identifies the row outright.
    if (!keyColumn_.isEmpty()) {
        for (int i = 0; i < int(cols_.size()); ++i)
            if (cols_[i].origin.compare(keyColumn_, Qt::CaseInsensitive) == 0) {
                *where = QStringLiteral("\"%1\" = ?").arg(keyColumn_);
                vals << rows_.value(storeRow, i);
                return vals;
            }
    }
    if (rowidCol_ >= 0) {
        *where = QStringLiteral("rowid = ?");
        vals << rows_.value(storeRow, rowidCol_);
        return vals;
    }
    // A result that cannot carry the rowid (a join that reads one table, a
    // grouping): the first row whose columns hold exactly these values.
    QStringList conds;
    QSet<QString> seen;
    for (int i = 0; i < int(cols_.size()); ++i) {
        if (cols_[i].origin.isEmpty() || seen.contains(cols_[i].origin.toLower()))
            continue;
        seen.insert(cols_[i].origin.toLower());
        conds << QStringLiteral("\"%1\" IS ? COLLATE BINARY").arg(cols_[i].origin);
        vals << rows_.value(storeRow, i);
    }
    *where = QStringLiteral("rowid = (select rowid from \"%1\" where %2 limit 1)").arg(table_, conds.join(QLatin1String(" and ")));
    return vals;
}

// Reads again only the columns that come from the table, by rowid. Expression columns keep what
// they hold. A row no longer there leaves `row` unchanged.
void Query::rereadRow(qint64 rowid, std::vector<QVariant>& row)
{
    sqlite3* h = conn_->handle();
    QStringList names;
    std::vector<int> at;
    for (int i = 0; i < int(cols_.size()); ++i)
        if (!cols_[i].origin.isEmpty()) {
            names << QStringLiteral("\"%1\"").arg(cols_[i].origin);
            at.push_back(i);
        }
    if (names.isEmpty())
        return;
    StatementCache::Lease s = StatementsOf(*conn_).acquire(
        QStringLiteral("select %1 from \"%2\" where rowid = ?").arg(names.join(QLatin1Char(',')), table_));
    sqlite3_bind_int64(s.get(), 1, rowid);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        for (size_t k = 0; k < at.size(); ++k)
            row[at[k]] = readColumn(s.get(), int(k));
    } else if (rc != SQLITE_DONE) {
        RaiseStatementError(h, s.get());
    }
}

// After an insert: what the table now holds for the row, known without
// reading it back where that is certain: the values written as the
// column's type keeps them, the defaults of the columns left out, the key
// from the new rowid. Otherwise the row is read back.
void Query::storeInserted(qint64 rowid, const std::vector<char>& written)
{
    // Decides, column by column, whether the stored values are known without a read. A repeated
    // column copies its first copy, and the key takes the new rowid. A column the table shape
    // lacks, a written value storedValue cannot predict for the column's affinity, or an unknown
    // default means reading the row back.
    bool certain = true;
    for (int i = 0; i < int(cols_.size()) && certain; ++i) {
        const Column& c = cols_[i];
        if (c.origin.isEmpty())
            continue;
        if (c.first != i) {
            buffer_[i] = buffer_[c.first];
        } else if (c.isKey) {
            buffer_[i] = qlonglong(rowid);
        } else if (!c.target) {
            certain = false;
        } else if (written[i]) {
            certain = storedValue(c.target->affinity, buffer_[i]);
        } else if (!c.target->defaultKnown) {
            certain = false;
        } else if (c.target->hasDefault) {
            buffer_[i] = c.target->defaultValue;  // a column left out holds null already
        }
    }
    if (!certain)
        rereadRow(rowid, buffer_);
    if (rowidCol_ >= 0)
        buffer_[rowidCol_] = qlonglong(rowid);
}

void Query::post(WriteKey)
{
    if (state_ != Edit && state_ != Insert)
        return;
    sqlite3* h = conn_->handle();
    StatementCache& cache = StatementsOf(*conn_);
    // One write per table column, however often the result holds it.
    std::vector<char>& done = postDone_;
    done.assign(cols_.size(), 0);
    if (state_ == Edit) {
        const std::vector<QVariant> old = rows_.row(editRow_);
        QStringList sets;
        QVariantList vals;
        for (int i = 0; i < int(cols_.size()); ++i) {
            if (cols_[i].origin.isEmpty() || done[cols_[i].first])
                continue;
            // compareValues ignores case, so the text comparison is also needed: "abc" changed to
            // "ABC" counts as a change. Only changed columns go into the UPDATE.
            const bool same = old[i].isNull() == buffer_[i].isNull()
                && (old[i].isNull() || compareValues(old[i], buffer_[i]) == 0)
                && old[i].toString() == buffer_[i].toString();
            if (same)
                continue;
            done[cols_[i].first] = 1;
            sets << QStringLiteral("\"%1\" = ?").arg(cols_[i].origin);
            vals << buffer_[i];
        }
        if (!sets.isEmpty()) {
            QString where;
            vals << identityValues(editRow_, &where);
            StatementCache::Lease s = cache.acquire(
                QStringLiteral("update \"%1\" set %2 where %3").arg(table_, sets.join(QLatin1Char(',')), where));
            Values values;
            for (const QVariant& v : std::as_const(vals))
                values.append(&v);
            bindAll(s.get(), values, bindText_);
            if (sqlite3_step(s.get()) != SQLITE_DONE)
                RaiseStatementError(h, s.get());
            // No row matched: raised before the store changes, so the query stays in Edit with the
            // typed values, which can be posted again or cancelled.
            if (sqlite3_changes(h) == 0)
                throw DbError(QStringLiteral("要修改的记录已经找不到了，可能刚被别人修改或删除。请重新查询后再改。"));
        }
        rows_.replace(editRow_, buffer_);
        state_ = Browse;
        buffer_.clear();
        editRow_ = -1;
        if (!disabled_) {
            Q_EMIT rowChanged(cur_);
            Q_EMIT stateChanged();
        }
        return;
    }
    // Insert: write the columns that hold a value; the table's defaults fill the rest.
    std::vector<int>& cols = postCols_;
    cols.clear();
    for (int i = 0; i < int(cols_.size()); ++i) {
        // Null and invalid cells are left out, so the table's defaults fill them.
        if (cols_[i].origin.isEmpty() || !buffer_[i].isValid() || buffer_[i].isNull() || done[cols_[i].first])
            continue;
        done[cols_[i].first] = 1;
        cols.push_back(i);
    }
    // A window adds line after line with the same columns: the text is
    // built once for them.
    if (cols != insertCols_ || insertSql_.isEmpty()) {
        QStringList names, marks;
        for (int i : cols) {
            names << QStringLiteral("\"%1\"").arg(cols_[i].origin);
            marks << QStringLiteral("?");
        }
        insertSql_ = names.isEmpty()
            ? QStringLiteral("insert into \"%1\" default values").arg(table_)
            : QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(table_, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        insertCols_ = cols;
    }
    qint64 rowid;
    {
        StatementCache::Lease s = cache.acquire(insertSql_, insertHint_);
        Values values;
        for (int i : cols)
            values.append(&buffer_[i]);
        bindAll(s.get(), values, bindText_);
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            RaiseStatementError(h, s.get());
        rowid = sqlite3_last_insert_rowid(h);
    }
    storeInserted(rowid, done);
    // The new row goes at the end of the view and becomes current, whatever the sort or the master
    // filter would say of it.
    rows_.append(buffer_);
    view_.push_back(rows_.size() - 1);
    state_ = Browse;
    buffer_.clear();
    cur_ = int(view_.size()) - 1;
    eof_ = bof_ = false;
    if (!disabled_) {
        Q_EMIT rowInserted(cur_);
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(cur_);
    }
}

void Query::cancel()
{
    if (state_ != Edit && state_ != Insert)
        return;
    state_ = Browse;
    buffer_.clear();
    editRow_ = -1;
    if (!disabled_) {
        Q_EMIT stateChanged();
        if (cur_ >= 0)
            Q_EMIT rowChanged(cur_);
    }
}

void Query::deleteRow(WriteKey)
{
    // A row being appended is only discarded: nothing of it is stored yet.
    if (state_ == Insert) {
        cancel();
        return;
    }
    if (state_ == Edit)
        cancel();
    requireEditable();
    if (cur_ < 0)
        throw DbError(QStringLiteral("%1：查询没有记录，不能进行这个操作").arg(name_));
    sqlite3* h = conn_->handle();
    const int r = view_[cur_];
    QString where;
    const QVariantList vals = identityValues(r, &where);
    {
        StatementCache::Lease s = StatementsOf(*conn_).acquire(QStringLiteral("delete from \"%1\" where %2").arg(table_, where));
        for (int i = 0; i < vals.size(); ++i)
            bindValue(s.get(), i + 1, vals[i]);
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            RaiseStatementError(h, s.get());
    }
    // Store indexes above the deleted one shift down by one. Example: r = 4 and view [7, 4, 5]
    // with cur_ 1 give [6, 4]. cur_ stays at 1, now on the row that followed.
    rows_.erase(r);
    view_.erase(view_.begin() + cur_);
    for (int& v : view_)
        if (v > r)
            --v;
    const int removed = cur_;
    if (view_.empty()) {
        cur_ = -1;
        eof_ = bof_ = true;
    } else {
        cur_ = qMin(cur_, int(view_.size()) - 1);
    }
    if (!disabled_) {
        Q_EMIT rowRemoved(removed);
        Q_EMIT currentChanged(cur_);
    }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection* c, const QString& sql) : conn_(c)
{
    lease_ = StatementsOf(*c).acquire(sql);
    if (!lease_.get())
        throw DbError(QStringLiteral("没有要执行的 SQL 语句"));
    // One buffer per parameter, kept in the Statement. Text bound with SQLITE_STATIC points into
    // these, so each holds until that parameter is bound again.
    text_.resize(size_t(sqlite3_bind_parameter_count(lease_.get())));
}

void Statement::fail()
{
    // Reset once the error has been read, as the error leaves.
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() { sqlite3_reset(st); }
    } reset{lease_.get()};
    RaiseStatementError(conn_->handle(), lease_.get());
}

Statement& Statement::bind(int i, const QString& v)
{
    if (i < 1 || i > int(text_.size()))
        throw DbError(QStringLiteral("没有第%1个参数").arg(i));
    std::string& out = text_[size_t(i - 1)];
    // Three bytes per UTF-16 unit is the most UTF-8 needs. The string is then cut to the bytes
    // written. c_str() is never null, so a null QString binds empty text, not SQL null.
    out.resize(size_t(v.size()) * 3);
    QStringEncoder utf8(QStringEncoder::Utf8);
    char* end = utf8.appendToBuffer(out.data(), v);
    out.resize(size_t(end - out.data()));
    // Never a null pointer: a null QString is empty text, as a query binds it.
    if (sqlite3_bind_text(lease_.get(), i, out.c_str(), int(out.size()), SQLITE_STATIC) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int i, double v)
{
    if (sqlite3_bind_double(lease_.get(), i, v) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int i, qint64 v)
{
    if (sqlite3_bind_int64(lease_.get(), i, v) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int i, const QDate& v)
{
    // An invalid date binds null. A valid one binds in the stored text form.
    return v.isValid() ? bind(i, dateText(v)) : bindNull(i);
}

Statement& Statement::bind(int i, const QVariant& v)
{
    // A string goes through the parameter's own buffer. Other values go through bindValue, where
    // SQLite copies what it needs.
    if (v.typeId() == QMetaType::QString)
        return bind(i, *static_cast<const QString*>(v.constData()));
    bindValue(lease_.get(), i, v);
    return *this;
}

Statement& Statement::bindNull(int i)
{
    if (sqlite3_bind_null(lease_.get(), i) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bindUtf8(int i, QByteArrayView v)
{
    // A null view binds SQL null. An empty view that is not null binds empty text.
    if (v.isNull())
        return bindNull(i);
    if (i < 1 || i > int(text_.size()))
        throw DbError(QStringLiteral("Parameter %1 not found").arg(i));
    std::string& out = text_[size_t(i - 1)];
    out.assign(v.data(), size_t(v.size()));
    if (sqlite3_bind_text(lease_.get(), i, out.c_str(), int(out.size()), SQLITE_STATIC) != SQLITE_OK)
        fail();
    return *this;
}

int Statement::exec()
{
    sqlite3* h = conn_->handle();
    // Counts changes as runToEnd does, then resets, so the statement can run again with the same
    // bindings.
    const int before = sqlite3_total_changes(h);
    int rc;
    while ((rc = sqlite3_step(lease_.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    const int changed = sqlite3_total_changes(h) != before ? sqlite3_changes(h) : 0;
    sqlite3_reset(lease_.get());
    return changed;
}

bool Statement::next()
{
    const int rc = sqlite3_step(lease_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    // Resets after the last row, so a loop of next() leaves the statement ready to run again.
    // After true, the row's values hold until the next step.
    sqlite3_reset(lease_.get());
    return false;
}

void Statement::reset() { sqlite3_reset(lease_.get()); }

QVariant Statement::value(int col) const { return readColumn(lease_.get(), col); }
bool Statement::isNull(int col) const { return sqlite3_column_type(lease_.get(), col) == SQLITE_NULL; }

double Statement::asFloat(int col) const
{
    switch (sqlite3_column_type(lease_.get(), col)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(lease_.get(), col);
    default:
        // Text and blobs go through floatOf: text that is not a number raises the conversion
        // error.
        return floatOf(value(col));
    }
}

QDateTime Statement::asDateTime(int col) const
{
    const QVariant v = value(col);
    if (!v.isValid() || v.isNull())
        return {};
    return parseDateTime(v.toString());
}

QByteArrayView Statement::utf8(int col) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(lease_.get(), col));
    // The view points into SQLite's memory for the current row, valid until the next step or
    // reset. A null column gives a null view.
    return text ? QByteArrayView(text, sqlite3_column_bytes(lease_.get(), col)) : QByteArrayView();
}

qint64 Statement::asInteger(int col) const
{
    switch (sqlite3_column_type(lease_.get(), col)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(lease_.get(), col);
    default:
        // A real must be whole and in range, and text must read as a whole number, or integerOf
        // raises.
        return integerOf(value(col));
    }
}
