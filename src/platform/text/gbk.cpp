/*
 * Converts between GBK and Unicode through iconv. convert runs the conversion in 4096-byte chunks
 * and puts a replacement in place of any input it cannot convert. fromUnicode returns pure ASCII
 * text directly and otherwise sends the text as UCS-4, so one bad character is one 4-byte unit.
 * toUnicode converts GBK into UTF-8 and builds the QString from that.
 */
#include "platform/text/gbk.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement, int unit)
{
    iconv_t cd = iconv_open(to, from);
    // If iconv cannot open this pair of encodings, the result is empty.
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.constData());
    size_t left = size_t(in.size());
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        // iconv moves src, left, dst and room forward as it goes, so whatever it wrote is appended
        // even when it stops with an error.
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, int(dst - buf));
        if (r == size_t(-1)) {
            // E2BIG only means the buffer filled up. That chunk is already saved, so the loop goes
            // on with the rest of the input.
            if (errno == E2BIG)
                continue;
            // Unconvertible or cut-off input: replace one unit and go on.
            out.append(replacement);
            // Skipping one unit (4 bytes of UCS-4, 1 byte of GBK) guarantees progress. qMin keeps
            // a cut-off tail from skipping past the end.
            size_t skip = qMin(size_t(unit), left);
            src += skip;
            left -= skip;
        }
    }
    char* dst = buf;
    size_t room = sizeof buf;
    // The call with null input flushes any final output iconv still holds.
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, int(dst - buf));
    iconv_close(cd);
    return out;
}
} // namespace

QByteArray Gbk::fromUnicode(const QString& s)
{
    // ASCII is itself in GBK; most cells of an export are.
    if (std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return s.toLatin1();
    // UCS-4 input lets a bad character be skipped whole.
    QList<uint> ucs = s.toUcs4();
    QByteArray in(reinterpret_cast<const char*>(ucs.constData()), ucs.size() * 4);
    return convert("GBK", "UCS-4LE", in, "?", 4);
}

QString Gbk::toUnicode(const QByteArray& b)
{
    QByteArray u = convert("UTF-8", "GBK", b, "\xEF\xBF\xBD", 1);
    return QString::fromUtf8(u);
}
