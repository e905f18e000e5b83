#pragma once
#include "platform/ui/dbgrid.h"
#include "support/apptest.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// Opens the in-place editor on the cell of `field` in a grid row, types
// over its text and leaves with Enter, as a clerk corrects a line.
inline void editGridCell(DbGrid* g, int row, const char* field, const QString& text)
{
    const QModelIndex idx = g->model()->index(row, g->columnByField(QLatin1String(field)));
    g->setFocus();
    g->setCurrentIndex(idx);
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(g->isAncestorOf(editor)) << editor->objectName().toStdString();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    processEvents();  // the editor commits once its key is done
}

// Works a document entry window as a person does: opened as its list's
// 新增 opens it, the counterparty and lines typed, 保存 clicked. `global`
// is the variable the program keeps the open window in.
template <class Window>
class EntryDriver {
protected:
    explicit EntryDriver(Window*& global) : global_(global) {}

    void closeWindow()
    {
        if (w) {
            w->close();
            w.reset();
        }
        global_ = nullptr;
    }

    // The window in front and active, so that focus moves as for a person.
    void showWindow()
    {
        global_ = w.get();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // 新增: a new window, ini clicked.
    Window* openNew()
    {
        closeWindow();
        w = std::make_unique<Window>();
        global_ = w.get();
        w->ini->click();
        showWindow();
        return w.get();
    }

    // The counterparty's code and name typed into the header.
    void party(const QString& code, const QString& name)
    {
        typeText(w->Edit21, code);
        typeText(w->Edit3, name);
    }

    // A header for the checks a save makes before it writes anything, and
    // the one message the save then shows.
    struct HeaderCase {
        const char* date;
        const char* code;
        const char* name;
        const char* warehouse;
        const char* message;
    };
    // Types the case's date and counterparty and chooses its warehouse.
    void typeHeader(const HeaderCase& c)
    {
        typeText(w->Edit1, QString::fromUtf8(c.date));
        typeText(w->Edit21, QString::fromUtf8(c.code));
        typeText(w->Edit3, QString::fromUtf8(c.name));
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(c.warehouse)));
    }

    // Types a line into the editors and clicks 输入完一行确定.
    void typeLine(const QString& code, const QString& name, const QString& qty, const QString& price)
    {
        typeText(w->Edit6, code);
        typeText(w->Edit7, name);
        typeText(w->Edit12, qty);
        typeText(w->Edit13, price);
        clickButton(w.get(), QStringLiteral("BitBtn1"));
    }

    // The window's lines grid edited as editGridCell does.
    void editCell(int row, const char* field, const QString& text) { editGridCell(w->DBGrid1, row, field, text); }

    // Saves as the user does; the number the window showed.
    QString save()
    {
        const QString no = w->Edit2->text();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        return no;
    }

    QString panel(int i) const { return w->panelText(i); }

    // The number the `seq`th document of a kind drawn today gets from the
    // operator `userId`: prefix, date, operator, sequence.
    static QString numberOfToday(const QString& prefix, int seq, const QString& userId = QStringLiteral("001"))
    {
        return prefix + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + userId
               + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0'));
    }

    std::unique_ptr<Window> w;

private:
    Window*& global_;
};
