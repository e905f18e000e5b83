#include "core/pinyin.h"

#include "platform/text/gbk.h"

#include <QList>
#include <cstdint>

extern const int kPinyinSyllableCount;
extern const char* const kPinyinSyllables[];
extern const uint16_t kPinyinTable[126 * 191];

namespace {

// Row 0xA2 from trail byte 0xA1: small Roman numerals, numbers with a full
// stop, in brackets, in circles, in bracketed ideographs, capital Roman
// numerals. Empty strings are unassigned positions.
const char* const kNumberedSymbols[94] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",               // A1-AA ⅰ-ⅹ
    "", "", "", "", "", "",                                          // AB-B0
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",               // B1-BA ⒈-⒑
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",      // BB-C4 ⒒-⒛
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",               // C5-CE ⑴-⑽
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",      // CF-D8 ⑾-⒇
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",               // D9-E2 ①-⑩
    "", "",                                                          // E3-E4
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",               // E5-EE ㈠-㈩
    "", "",                                                          // EF-F0
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",   // F1-FC Ⅰ-Ⅻ
    "", "",                                                          // FD-FE
};

// Row 0xA6: the Greek letters Α to Ω (and α to ω 0x20 further on).
const char* const kGreek[24] = {
    "a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m",
    "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o",
};

bool keptAscii(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case '!': case '"': case '#': case '$': case '%': case '&': case '(': case ')':
    case '*': case '+': case '-': case '.': case ':': case '<': case '>': case '?':
    case '[': case ']': case '^': case '@':
        return true;
    default:
        return false;
    }
}

QByteArray doubleByte(unsigned char lead, unsigned char trail)
{
    switch (lead) {
    case 0xA2:
        return trail > 0xA0 && trail < 0xFF ? QByteArray(kNumberedSymbols[trail - 0xA1]) : QByteArray();
    case 0xA3: {  // full-width ASCII
        const unsigned char c = trail - 0x80;
        const bool kept = c == '(' || c == ')' || c == '[' || c == ']' || (c >= '0' && c <= '9')
                          || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return kept ? QByteArray(1, char(c)) : QByteArray();
    }
    case 0xA6:
        if (trail >= 0xA1 && trail <= 0xB8)
            return kGreek[trail - 0xA1];
        if (trail >= 0xC1 && trail <= 0xD8)
            return kGreek[trail - 0xC1];
        return {};
    default:
        break;
    }
    if (lead == 0xFF || trail == 0xFF)  // outside the table
        return {};
    const uint16_t n = kPinyinTable[(lead - 0x81) * 191 + (trail - 0x40)];
    if (n == 0 || n > kPinyinSyllableCount)
        return {};
    return kPinyinSyllables[n - 1];
}

} // namespace

bool IsHanziLeadByte(unsigned char b) { return b >= 0x81; }

QByteArray CharPinyin(const char* bytes, int count)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (count >= 2 && IsHanziLeadByte(b[0]) && b[1] >= 0x40)
        return doubleByte(b[0], b[1]);
    if (count >= 1 && keptAscii(b[0]))
        return QByteArray(1, char(b[0]));
    return {};
}

QByteArray CharPinyinInitial(const char* bytes, int count)
{
    return CharPinyin(bytes, count).left(1);
}

QByteArray PinyinInitialsGbk(const QByteArray& gbk)
{
    QByteArray out;
    const int n = int(gbk.size());
    for (int i = 0; i < n;) {
        const int take = (IsHanziLeadByte(uchar(gbk[i])) && i + 1 < n) ? 2 : 1;
        out += CharPinyinInitial(gbk.constData() + i, take);
        i += take;
    }
    return out;
}

QString PinyinInitials(const QString& text)
{
    // Convert once, then drop what GBK could not hold: such a character
    // comes back as a lone '?' where a double-byte character was expected.
    const QList<uint> ucs = text.toUcs4();
    const QByteArray gbk = Gbk::fromUnicode(text);
    QByteArray kept;
    kept.reserve(gbk.size());
    int pos = 0;
    for (uint u : ucs) {
        if (pos >= gbk.size())
            break;
        const unsigned char b = uchar(gbk[pos]);
        if (u < 0x80) {
            kept += char(b);
            ++pos;
        } else if (IsHanziLeadByte(b) && pos + 1 < gbk.size()) {
            kept += gbk.mid(pos, 2);
            pos += 2;
        } else {
            ++pos;  // unconvertible ('?') or a single byte with no reading
        }
    }
    return QString::fromLatin1(PinyinInitialsGbk(kept));
}
