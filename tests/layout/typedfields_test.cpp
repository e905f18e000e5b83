// Every date field of every window of the window table (the periods of the
// lists, queries, reports, statements and finance windows) takes a date as
// the entry windows' dates do: the first click selects it, so a typed date
// replaces it; full-width digits and dashes type their ASCII keys; and a
// paste that is no date, by the menu too, leaves it as it was. The dialogs
// the windows open and the figures of the queries do the same.
#include "everywindow.h"
#include "platform/text/datetext.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

namespace {

class TypedFields : public EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        Formmain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Formmain));
    }

    // The fields of a window a clerk types a date into: shown, open to
    // typing, showing a date when the window opens.
    static QList<QLineEdit*> dateFields(QWidget* window)
    {
        QList<QLineEdit*> out;
        for (QLineEdit* e : window->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())
                && DateText::parseDate(e->text()).isValid())
                out << e;
        return out;
    }

    static void clickAtStart(QLineEdit* field) { QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2)); }

    // Works one figure as a clerk does: clicked into from elsewhere and
    // typed over, clicked again where it has the focus, pasted into.
    void typeFigure(QLineEdit* field)
    {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setText(QStringLiteral("12"));
        clickAtStart(field);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "5");
        EXPECT_EQ(field->text(), "5");
        field->selectAll();
        msgs.clear();
        pasteByMenu(field, QStringLiteral("30天"));
        EXPECT_EQ(field->text(), "5");
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("粘贴的“30天”不是数字，没有粘贴。")});
        field->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("３０"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "30");
    }

    // Works one date field as a clerk does.
    void typeDates(QLineEdit* field)
    {
        SCOPED_TRACE(field->objectName().toStdString());
        // Into it from elsewhere by a click, a date typed over it.
        clickAtStart(field);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "2026-11-02");
        EXPECT_EQ(field->text(), "2026-11-02");
        // Back by Tab and a click into the field that has the focus.
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), field);
        clickAtStart(field);
        typeKeys(field, QStringLiteral("２０２６－１１－３０"));
        EXPECT_EQ(field->text(), "2026-11-30");
        // A further click places the cursor.
        clickAtStart(field);
        EXPECT_FALSE(field->hasSelectedText());
        // A paste that is no date changes nothing; one that is goes in.
        field->selectAll();
        msgs.clear();
        pasteByMenu(field, QStringLiteral("2026年12月"));
        EXPECT_EQ(field->text(), "2026-11-30");
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("粘贴的“2026年12月”不是日期，没有粘贴。")});
        field->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("２０２６．１２．０１"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "2026-12-01");
    }
};

} // namespace

TEST_F(TypedFields, EveryDateFieldOfEveryWindowTakesADateAsTyped)
{
    QMap<QString, QStringList> found;  // window: its date fields
    forEveryWindow([&](QWidget* window, bool) {
        // In front, as the clerk who opened it has it.
        window->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
        for (QLineEdit* field : dateFields(window)) {
            found[window->objectName()] << field->objectName();
            typeDates(field);
        }
    });
    // The windows that show dates, each field worked above: none missing,
    // none hidden.
    const QStringList period{QStringLiteral("Edit2"), QStringLiteral("Edit3")};
    const QStringList payments{QStringLiteral("Edit60"), QStringLiteral("Edit61")};
    QMap<QString, QStringList> expected;
    for (const char* w : {"Formbsgl", "Formcgddgl", "Formcggl", "Formckddgl", "Formckdztcx", "Formckgl", "Formckkhhzcx",
                          "Formckmxcx", "Formckqkcx", "Formckqkmxcx", "Formckthgl", "Formckthmxcx", "Formcwskgl",
                          "Formcwskgl_fk", "Formcwszgl", "Formdbgl", "Formdbmxcx", "Formjxcgl", "Formjzddy", "Formkhsphz",
                          "Formrkdztcx", "Formrkgl", "Formrkmxcx", "Formrkqkcx", "Formrkqkmxcx", "Formrkthgl", "Formskfstj",
                          "Formsphzcx", "Formspjxcmx", "Formyfkgl", "Formyskgl", "Formywytj"})
        expected[QLatin1String(w)] = period;
    for (const char* w : {"Formgyshkcx", "Formkhhkmx"})
        expected[QLatin1String(w)] = payments;
    EXPECT_EQ(found, expected);
}

// The dates and figures of dialogs the windows open (a new income, the
// stock counts) and of the expiry query take what is typed, clicked and
// pasted by the same rules.
TEST_F(TypedFields, TheDatesAndFiguresOfDialogsAndQueriesFollowTheSameRules)
{
    enum Kind { Date, Figure };
    const struct {
        const char* window;   // of the window table
        const char* button;   // the button that opens the dialog; none: the window's own fields
        std::vector<std::pair<const char*, Kind>> fields;
    } cases[] = {
        {"N55", "新增收入", {{"Edit3", Date}, {"Edit2", Figure}}},
        {"N3", "仓库盘点", {{"Edit2", Date}, {"Edit3", Date}}},
        {"MSNPopUp", nullptr, {{"Edit41", Figure}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        CloseOtherForms();
        ASSERT_TRUE(OpenRegisteredWindow(QLatin1String(c.window)));
        processEvents();
        ASSERT_EQ(openWindows().size(), 1);
        QWidget* window = openWindows().front();
        window->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
        auto work = [&](QWidget* on) {
            for (const auto& [name, kind] : c.fields) {
                auto* field = child<QLineEdit>(on, QLatin1String(name));
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(field->isVisible()) << name;
                if (kind == Date)
                    typeDates(field);
                else
                    typeFigure(field);
            }
        };
        if (!c.button) {
            work(window);
            continue;
        }
        QPushButton* open = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(c.button) && b->isVisible())
                open = b;
        ASSERT_NE(open, nullptr) << c.button;
        bool shown = false;
        onDialog([&](QDialog* d) {
            shown = true;
            processEvents();
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            work(d);
            d->reject();
        });
        // Opened by its key: a dialog opened within a mouse click's release
        // would take no click of the test until the release is done.
        open->setFocus();
        QTest::keyClick(open, Qt::Key_Space);
        processEvents();
        EXPECT_TRUE(shown);
    }
    CloseOtherForms();
}
