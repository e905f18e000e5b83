#pragma once
#include "platform/text/gbk.h"

#include <QByteArray>
#include <QString>
#include <cstring>

// The little-endian pieces every .xls record is made of, and a walk over
// the records of a stream: a 16-bit type, a 16-bit body length, the body.
namespace Biff {

inline quint16 word(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }

inline quint32 dword(const char* p) { return quint32(word(p)) | (quint32(word(p + 2)) << 16); }

inline double ieee(const char* p)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | quint8(p[i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The packed number of the RK and MULRK records: a 30-bit integer or the
// top of a double, possibly divided by 100.
inline double rkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// Text stored in the workbook's code page (the byte strings of the formats
// before Excel 97).
inline QString decode(const QByteArray& bytes, int codePage)
{
    if (codePage == 1252 || codePage == 367 || codePage == 437 || codePage == 850)
        return QString::fromLatin1(bytes);
    return Gbk::toUnicode(bytes);  // GBK holds ASCII as it is
}

struct Record {
    quint16 type = 0;
    const char* body = nullptr;
    int len = 0;
};

// Walks the records from an offset; a record that runs past the end of the
// stream ends the walk as a failure.
class Records {
public:
    Records(const QByteArray& stream, qint64 at) : s_(stream), at_(at) {}
    bool next(Record& r)
    {
        if (!peek(r))
            return false;
        at_ += 4 + r.len;
        return true;
    }
    bool peek(Record& r) const
    {
        if (at_ < 0 || at_ + 4 > s_.size())
            return false;
        const char* p = s_.constData() + at_;
        r.type = word(p);
        r.len = word(p + 2);
        if (at_ + 4 + r.len > s_.size())
            return false;
        r.body = p + 4;
        return true;
    }

private:
    const QByteArray& s_;
    qint64 at_;
};

} // namespace Biff
