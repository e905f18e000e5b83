#pragma once
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

// Keys as a clerk types them: into whatever control has the focus, Chinese
// as an input method commits it.
struct FocusKeys {
    static void typeKeys(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
            } else {
                QInputMethodEvent e;
                e.setCommitString(QString(c));
                QCoreApplication::sendEvent(QApplication::focusWidget(), &e);
            }
        }
    }
    static void key(Qt::Key k, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), k);
    }
    static QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
};
