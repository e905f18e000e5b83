#include "windowkit/numkeyfilter.h"
#include "support/apptest.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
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
    EXPECT_EQ(edit.text(), "123.5-e");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), "123.95");
    bool entered = false;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { entered = true; });
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_TRUE(entered);  // Enter still reaches the dialog
}

// Digits, signs, points and exponent marks typed in full-width forms through
// a Chinese input method (and its 。 for a point) go in as their ASCII keys,
// whether it sends them as keys or commits them; other characters are
// refused like their ASCII ones, a committed text that holds one as a
// whole. A figure keeps its exponent mark, so 1e3 never reads 13; a plain
// number (an id, a password) takes NumKeyFilter's keys alone.
TEST(NumKeyFilter, FullWidthKeysTypeTheirAsciiKeys)
{
    const struct {
        const char* typed;
        const char* byKeys;
        const char* committed;
        NumberKeys keys = NumberKeys::Figure;
    } cases[] = {
        {"１２．５", "12.5", "12.5"},
        {"－５", "-5", "-5"},
        {"１２。５", "12.5", "12.5"},
        {"１ｅ３", "1e3", "1e3"},
        {"1e3", "1e3", "1e3"},
        {"３Ｅ２", "3E2", "3E2"},
        {"７，５", "75", ""},
        {"1２.５", "12.5", "12.5"},
        {"１ｅ３", "13", "", NumberKeys::Plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool committed : {false, true}) {
            SCOPED_TRACE(committed ? "committed" : "by keys");
            QLineEdit edit;
            InstallNumKeyFilter(&edit, c.keys);
            edit.show();
            if (committed)
                commitText(&edit, QString::fromUtf8(c.typed));
            else
                typeKeys(&edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit.text(), QString::fromUtf8(committed ? c.committed : c.byKeys));
        }
    }
}

using NumberPaste = AppTest;

// Every paste follows one rule, by keys or by the right-click menu: the
// number the clipboard's text holds as a whole, written as typing would
// write it (full-width digits as a Chinese input method writes them
// included), replaces the selection; a text that is no number leaves the
// field as it was and says so. A read-only field takes nothing.
TEST_F(NumberPaste, EveryPasteTakesANumberAsAWholeOrNothing)
{
    QLineEdit edit;
    InstallNumKeyFilter(&edit);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    expectPastes(msgs, &edit, QStringLiteral("3"),
                 {
                     {"12.50", "12.50"},
                     {" 12.5 ", "12.5"},
                     {"１２．５", "12.5"},
                     {"－３", "-3"},
                     {"1,234.50", "1234.50"},
                     {"+5", "5"},
                     {"1e3", "1000"},
                     {"１ｅ３", "1000"},
                     {"12元", ""},
                     {"7x5", ""},
                     {"NaN", ""},
                     {"1.000,5", ""},
                     {"1-2", ""},
                     {"-", ""},
                     {"1e20", ""},
                     {"inf", ""},
                 },
                 QStringLiteral("粘贴的“%1”不是数字，没有粘贴。"));
    // Without a selection the number goes in where the cursor stands.
    edit.setText(QStringLiteral("12"));
    edit.end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("０"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("120"));
    edit.setReadOnly(true);
    edit.setText(QStringLiteral("3"));
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
}

// Text dropped on a figure follows the same rule: a number goes in as
// typing writes it, anything else is not taken.
TEST_F(NumberPaste, TextDroppedOnTheFieldFollowsTheRule)
{
    const struct {
        const char* dropped;
        const char* result;
        bool taken;
    } cases[] = {{"１２", "12", true}, {"7x5", "", false}, {"12元", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        QLineEdit edit;
        InstallNumKeyFilter(&edit);
        edit.show();
        QMimeData data;
        data.setText(QString::fromUtf8(c.dropped));
        const QPoint at = edit.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &drop);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.result));
        EXPECT_EQ(drop.isAccepted(), c.taken);
        EXPECT_TRUE(msgs.shown.empty());
    }
}
