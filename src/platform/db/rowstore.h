#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

// The rows of a fetched result, kept compact: each row is one record of
// typed cells (null, integer, real, UTF-8 text, blob) in a shared arena, so
// that a large result costs about what SQLite's own records do. A cell
// becomes a QVariant or QString only when it is read.
class RowStore {
public:
    enum Type : quint8 { Null = 0, Int = 1, Real = 2, Text = 3, Blob = 4 };

    // One cell as stored; data points into the store and lives as long as
    // the row is not replaced and the store not reset.
    struct Cell {
        Type type = Null;
        qint64 i = 0;
        double d = 0;
        const char* data = nullptr;
        int size = 0;

        bool isNull() const { return type == Null; }
        bool isNumber() const { return type == Int || type == Real; }
        double toDouble() const { return type == Int ? double(i) : d; }
        QString toString() const;
        QVariant toVariant() const;
    };

    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    RowStore(RowStore&&) = default;
    RowStore& operator=(RowStore&&) = default;

    // Empties the store and sets how many cells each row holds.
    void reset(int columns);
    int columns() const { return columns_; }
    int size() const { return int(rows_.size()); }

    Cell cell(int row, int col) const;
    QVariant value(int row, int col) const { return cell(row, col).toVariant(); }
    std::vector<QVariant> row(int r) const;

    // A row built cell by cell, in column order, then added or put in
    // place of an existing row.
    void addNull() { begin(Null, 0); }
    void addInt(qint64 v);
    void addReal(double v);
    void addText(const char* p, int n) { addBytes(Text, p, n); }
    void addBlob(const void* p, int n) { addBytes(Blob, p, n); }
    void addValue(const QVariant& v);
    void appendRow() { rows_.push_back(finishRow()); }
    void replaceRow(int r) { rows_[size_t(r)] = finishRow(); }

    void append(const std::vector<QVariant>& values);
    void replace(int r, const std::vector<QVariant>& values);
    void erase(int r) { rows_.erase(rows_.begin() + r); }

private:
    void begin(Type t, size_t bytes);
    void addBytes(Type t, const void* p, int n);
    const char* finishRow();
    char* allocate(size_t n);

    int columns_ = 0;
    std::vector<const char*> rows_;
    // The row being built: each cell's type and where its bytes start.
    std::vector<quint32> pending_;
    std::string payload_;
    // Arena: rows are written one after another into large blocks; a row
    // that is replaced leaves its old bytes until the store is reset.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
};
