#include "windowkit/numkeyfilter.h"
#include "support/apptest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(NumKeyFilter, KeepsOnlyTheKeysOfANumber)
{
    const QString kept = QStringLiteral("0123456789-.") + QChar(8) + QChar(27);
    for (QChar c : kept) {
        QChar k = c;
        NumKeyFilter(k);
        EXPECT_EQ(k, c) << int(c.unicode());
    }
    const QString refused = QStringLiteral("/+e E,a中１") + QChar(13) + QChar(22);
    for (QChar c : refused) {
        QChar k = c;
        NumKeyFilter(k);
        EXPECT_TRUE(k.isNull()) << int(c.unicode());
    }
}

TEST(NumKeyFilter, TypingIntoAnEdit)
{
    QLineEdit edit;
    InstallNumKeyFilter(&edit);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("12a3 .5/-e"));
    EXPECT_EQ(edit.text(), "123.5-");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), "123.95");
    bool entered = false;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { entered = true; });
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_TRUE(entered);  // Enter still reaches the dialog
}

// Digits, signs and points typed in full-width forms through a Chinese
// input method (and its 。 for a point) go in as their ASCII keys; other
// full-width characters are refused like their ASCII ones.
TEST(NumKeyFilter, FullWidthKeysTypeTheirAsciiKeys)
{
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {"１２．５", "12.5"},
        {"－５", "-5"},
        {"１２。５", "12.5"},
        {"３ｅ２", "32"},
        {"７，５", "75"},
        {"1２.５", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit edit;
        InstallNumKeyFilter(&edit);
        edit.show();
        typeKeys(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.result));
    }
}

// Ctrl+V pastes the number the clipboard's text holds as a whole, written
// as typing would write it (full-width digits as a Chinese input method
// writes them included), or nothing when the text is no number; a
// read-only field takes nothing.
TEST(NumKeyFilter, PastingIntoAnEdit)
{
    struct Case {
        const char* clipboard;
        const char* typed;  // in the field before the paste, the cursor at its end
        const char* result;
    };
    const Case cases[] = {
        {"12.50", "", "12.50"},
        {" 12.5 ", "", "12.5"},
        {"１２．５", "", "12.5"},
        {"－３", "", "-3"},
        {"1,234.50", "", "1234.50"},
        {"+5", "", "5"},
        {"1e3", "", "1000"},
        {"1,234.50 元", "", ""},
        {"7x5", "", ""},
        {"1-2", "", ""},
        {"-", "", ""},
        {"1e20", "", ""},
        {"inf", "7", "7"},
        {"0", "12", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        QLineEdit edit;
        InstallNumKeyFilter(&edit);
        edit.show();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.result));
    }
    QLineEdit shown;
    InstallNumKeyFilter(&shown);
    shown.setReadOnly(true);
    shown.show();
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QTest::keyClick(&shown, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.text(), QString());
}
