#include "platform/db/query.h"
#include "platform/db/rowstore.h"
#include "platform/db/storedvalue.h"
#include "platform/db/dberror.h"

#include <QStringEncoder>
#include <cstring>

// A row record: a 32-bit head (payload size, top bit set when the cell
// entries are 16-bit), one entry per cell (type in the top 3 bits, the start
// of its bytes in the payload below), then the payload. A cell's bytes end
// where the next cell's start, so no lengths are stored. Integers take 1, 2,
// 4 or 8 bytes, as few as hold them; most rows fit 16-bit entries.
namespace {
constexpr quint32 NarrowFlag = 0x80000000u;
constexpr quint32 NarrowLimit = 1u << 13;  // payload bytes a 16-bit entry can address
constexpr quint32 WideLimit = 1u << 29;
constexpr size_t BlockSize = 256 * 1024;
} // namespace

QString RowStore::Cell::toString() const
{
    switch (type) {
    case Int:
        return QString::number(i);
    case Real:
        return QVariant(d).toString();
    case Text:
    case Blob:
        return QString::fromUtf8(data, size);
    default:
        return QString();
    }
}

QVariant RowStore::Cell::toVariant() const
{
    switch (type) {
    case Int:
        return QVariant(qlonglong(i));
    case Real:
        return QVariant(d);
    case Text:
        return QVariant(QString::fromUtf8(data, size));
    case Blob:
        return QVariant(QByteArray(data, size));
    default:
        return QVariant();
    }
}

void RowStore::reset(int columns)
{
    columns_ = columns;
    rows_.clear();
    rows_.shrink_to_fit();
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
    pending_.clear();
    payload_.clear();
}

RowStore::Cell RowStore::cell(int row, int col) const
{
    Cell c;
    const char* p = rows_[size_t(row)];
    quint32 head;
    std::memcpy(&head, p, 4);
    const quint32 bytes = head & ~NarrowFlag;
    quint32 start, end, type;
    const char* payload;
    if (head & NarrowFlag) {
        quint16 e[2] = {0, 0};
        std::memcpy(e, p + 4 + 2 * col, col + 1 < columns_ ? 4 : 2);
        type = e[0] >> 13;
        start = e[0] & (NarrowLimit - 1);
        end = col + 1 < columns_ ? (e[1] & (NarrowLimit - 1)) : bytes;
        payload = p + 4 + 2 * columns_;
    } else {
        quint32 e[2] = {0, 0};
        std::memcpy(e, p + 4 + 4 * col, col + 1 < columns_ ? 8 : 4);
        type = e[0] >> 29;
        start = e[0] & (WideLimit - 1);
        end = col + 1 < columns_ ? (e[1] & (WideLimit - 1)) : bytes;
        payload = p + 4 + 4 * columns_;
    }
    c.type = Type(type);
    const char* at = payload + start;
    const int n = int(end - start);
    switch (c.type) {
    case Int:
        if (n == 1) {
            c.i = qint8(*at);
        } else if (n == 2) {
            qint16 v;
            std::memcpy(&v, at, 2);
            c.i = v;
        } else if (n == 4) {
            qint32 v;
            std::memcpy(&v, at, 4);
            c.i = v;
        } else {
            std::memcpy(&c.i, at, 8);
        }
        break;
    case Real:
        std::memcpy(&c.d, at, 8);
        break;
    case Text:
    case Blob:
        c.data = at;
        c.size = n;
        break;
    default:
        break;
    }
    return c;
}

std::vector<QVariant> RowStore::row(int r) const
{
    std::vector<QVariant> out(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c)
        out[size_t(c)] = value(r, c);
    return out;
}

void RowStore::begin(Type t, size_t bytes)
{
    if (payload_.size() + bytes >= WideLimit) {
        pending_.clear();
        payload_.clear();
        throw DbError(QStringLiteral("一行的数据太大"));
    }
    pending_.push_back(quint32(payload_.size()) | (quint32(t) << 29));
}

void RowStore::addInt(qint64 v)
{
    if (v >= -128 && v <= 127) {
        begin(Int, 1);
        payload_.push_back(char(qint8(v)));
    } else if (v >= -32768 && v <= 32767) {
        begin(Int, 2);
        const qint16 s = qint16(v);
        payload_.append(reinterpret_cast<const char*>(&s), 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        begin(Int, 4);
        const qint32 s = qint32(v);
        payload_.append(reinterpret_cast<const char*>(&s), 4);
    } else {
        begin(Int, 8);
        payload_.append(reinterpret_cast<const char*>(&v), 8);
    }
}

void RowStore::addReal(double v)
{
    begin(Real, 8);
    payload_.append(reinterpret_cast<const char*>(&v), 8);
}

void RowStore::addBytes(Type t, const void* p, int n)
{
    begin(t, size_t(n));
    if (n > 0)
        payload_.append(static_cast<const char*>(p), size_t(n));
}

void RowStore::addValue(const QVariant& v)
{
    // As the value is stored (platform/db/storedvalue.h): a row typed into
    // a dataset holds what the database would give back.
    struct Cell {
        RowStore& store;
        void null() { store.addNull(); }
        void integer(qint64 i) { store.addInt(i); }
        void real(double d) { store.addReal(d); }
        void blob(const QByteArray& b) { store.addBlob(b.constData(), int(b.size())); }
        void text(const QString& t)
        {
            // Encoded straight into the row being built.
            const size_t at = store.payload_.size();
            store.begin(Text, size_t(t.size()) * 3);
            store.payload_.resize(at + size_t(t.size()) * 3);
            QStringEncoder utf8(QStringEncoder::Utf8);
            char* end = utf8.appendToBuffer(store.payload_.data() + at, t);
            store.payload_.resize(size_t(end - store.payload_.data()));
        }
    };
    StoredValue::store(v, Cell{*this});
}

const char* RowStore::finishRow()
{
    if (int(pending_.size()) != columns_)
        throw DbError(QStringLiteral("行的列数不对"));
    const quint32 bytes = quint32(payload_.size());
    const bool narrow = bytes < NarrowLimit;
    const size_t entry = narrow ? 2 : 4;
    const size_t total = 4 + entry * size_t(columns_) + bytes;
    char* p = allocate(total);
    const quint32 head = bytes | (narrow ? NarrowFlag : 0);
    std::memcpy(p, &head, 4);
    char* e = p + 4;
    for (quint32 v : pending_) {
        if (narrow) {
            // Same type bits, moved from the top of 32 to the top of 16.
            const quint16 s = quint16(((v >> 29) << 13) | (v & (NarrowLimit - 1)));
            std::memcpy(e, &s, 2);
        } else {
            std::memcpy(e, &v, 4);
        }
        e += entry;
    }
    if (bytes)
        std::memcpy(e, payload_.data(), bytes);
    pending_.clear();
    payload_.clear();
    return p;
}

char* RowStore::allocate(size_t n)
{
    if (n > BlockSize / 4) {
        // A large row gets a block of its own, so the current one is kept.
        blocks_.emplace_back(new char[n]);
        return blocks_.back().get();
    }
    if (n > left_) {
        blocks_.emplace_back(new char[BlockSize]);
        free_ = blocks_.back().get();
        left_ = BlockSize;
    }
    char* p = free_;
    free_ += n;
    left_ -= n;
    return p;
}

void RowStore::append(const std::vector<QVariant>& values)
{
    for (int c = 0; c < columns_; ++c)
        addValue(values[size_t(c)]);
    appendRow();
}

void RowStore::replace(int r, const std::vector<QVariant>& values)
{
    for (int c = 0; c < columns_; ++c)
        addValue(values[size_t(c)]);
    replaceRow(r);
}
