#include "windowkit/numkeyfilter.h"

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
