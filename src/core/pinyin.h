#pragma once
#include <QByteArray>
#include <QString>

// Pinyin initials, the mnemonic code stored beside every name (pyzjh,
// khpyzjh, sppyzjh): one lowercase letter per Chinese character, the
// printable ASCII and full-width ASCII characters kept as they are.
// Everything works on GBK bytes; the QString form converts first and skips
// characters that GBK cannot hold.
QString PinyinInitials(const QString& text);
QByteArray PinyinInitialsGbk(const QByteArray& gbk);

// The reading of the character at `bytes` given `count` bytes available
// (1 or 2): a syllable, a digit text, a Greek transliteration, a single
// ASCII character, or empty.
QByteArray CharPinyin(const char* bytes, int count);
// The first character of CharPinyin, or empty.
QByteArray CharPinyinInitial(const char* bytes, int count);
bool IsHanziLeadByte(unsigned char b);
