#include "core/pinyin.h"
#include "platform/text/gbk.h"

#include <gtest/gtest.h>

TEST(PinyinInitials, MixedText)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"商品", "sp"},
        {"仓库管理", "ckgl"},
        {"ABC-123", "ABC-123"},
        {"A b", "Ab"},
        {"北京ABC商贸有限公司123", "bjABCsmyxgs123"},
        {"3号仓库", "3hck"},
        // fixed readings of characters with several
        {"行长重乐", "hzzl"},
        {"鑫货号理", "xhhl"},
        {"银行", "yh"},
        // full-width and numbered symbols
        {"（１２）", "(12)"},
        {"ＡＢ［ｃ］", "AB[c]"},
        {"＋－，", ""},
        {"③号", "3h"},
        {"⑿", "1"},
        {"ⅹ", "1"},
        {"Ⅻ", "1"},
        {"ΩΦθ", "opt"},
        // punctuation and what ASCII drops
        {"。，、", ""},
        {"a_b,c/d;e=f\\g{h}i|j~k'l`m", "abcdefghijklm"},
        {"!\"#$%&()*+-.:<>?@[]^", "!\"#$%&()*+-.:<>?@[]^"},
        {"\t\n", ""},
        // characters GBK cannot hold are skipped, not turned into '?'
        {"A\U0001F600B", "AB"},
        {"丟", "d"},   // GBK extension rows
        {"", ""},
    };
    for (const auto& [text, initials] : cases)
        EXPECT_EQ(PinyinInitials(text), initials) << text.toStdString();
}

TEST(PinyinInitials, GbkBytes)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {Gbk::fromUnicode("商品"), "sp"},
        {QByteArray("\xC9"), ""},                       // a single trailing lead byte
        {Gbk::fromUnicode("商") + '\xC9', "s"},
        {QByteArray("\xC9" "0A"), "A"},                 // lead byte before a byte below 0x40: both passed over
        {QByteArray("\xFF\xFF" "b"), "b"},              // outside every table
        {QByteArray("\xA1\xA3"), ""},                   // 。
        {QByteArray("\x80" "c"), "c"},
    };
    for (const auto& [bytes, initials] : cases)
        EXPECT_EQ(PinyinInitialsGbk(bytes), initials) << bytes.toHex().toStdString();
}

TEST(PinyinInitials, CharReadings)
{
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {"商", "shang"}, {"品", "pin"}, {"仓", "cang"}, {"库", "ku"}, {"管", "guan"},
        {"理", "li"},    {"号", "hao"}, {"货", "huo"},  {"鑫", "xin"}, {"行", "hang"},
        {"长", "zhang"}, {"重", "zhong"}, {"乐", "le"}, {"绿", "lv"},  {"⒛", "20"},
        {"θ", "th"},     {"Ψ", "ps"},   {"ｚ", "z"},    {"?", "?"},    {" ", ""},
    };
    for (const auto& [ch, reading] : cases) {
        const QByteArray b = Gbk::fromUnicode(ch);
        EXPECT_EQ(CharPinyin(b.constData(), int(b.size())), reading) << ch.toStdString();
    }
    EXPECT_EQ(CharPinyinInitial("\xC9\xCC", 2), "s");
    EXPECT_EQ(CharPinyinInitial("\xC9\xCC", 1), "");  // only the lead byte available
    EXPECT_TRUE(IsHanziLeadByte(0x81));
    EXPECT_FALSE(IsHanziLeadByte(0x80));
}

// Every character of GB 2312 has a reading whose initial is a lowercase letter.
TEST(PinyinInitials, EveryGb2312CharacterHasAnInitial)
{
    int missing = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA)
                continue;  // unassigned
            const char pair[2] = {char(lead), char(trail)};
            const QByteArray i = CharPinyinInitial(pair, 2);
            if (i.size() != 1 || i[0] < 'a' || i[0] > 'z') {
                ++missing;
                ADD_FAILURE() << std::hex << lead << trail;
            }
        }
    }
    EXPECT_EQ(missing, 0);
}
