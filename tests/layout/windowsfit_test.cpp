// Every window and dialog of the window table fits a 1366×768 screen, as a
// person sees it: nothing pushed past the edge, no control outside the
// window or box it sits in, no caption cut short; and every window shows
// its text in the program's one face.
#include "everywindow.h"
#include "finance/finance.h"
#include "masterdata/masterdata.h"
#include "purchase/purchase.h"
#include "stockcontrol/stockcontrol.h"
#include "stockin/stockin.h"
#include "stockout/stockout.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

// The smallest screen the program is used on, less what the window manager
// takes for the main window's title bar and borders.
const QSize kScreen(1366, 768);
constexpr int kWindowFrame = 30;

QString pathOf(const QWidget* w, const QWidget* window)
{
    QStringList names;
    for (; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QLatin1Char('/'));
}

// Scrolled contents may pass their viewport: the scroll bars reach them.
// Only scroll areas inside the window count: the MDI area that holds a work
// window does not excuse what is inside it.
bool scrolled(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

QString plain(QString text) { return text.remove(QLatin1Char('&')); }

int widestLine(const QWidget* w, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// What a person would see cut off in a window laid out at its present size.
QStringList cutOff(QWidget* window)
{
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || scrolled(w, window))
            continue;
        const QString where = pathOf(w, window);
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 passes its box").arg(where);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->wordWrap() && !label->text().isEmpty() && label->textFormat() != Qt::RichText
                && label->contentsRect().width() < widestLine(label, label->text()))
                faults << QStringLiteral("%1 cuts \"%2\"").arg(where, label->text());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            if (w->width() < w->minimumSizeHint().width())
                faults << QStringLiteral("%1 cuts its caption").arg(where);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int text = widestLine(button, plain(button->text()));
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            if (button->width() < text + icon + 4)
                faults << QStringLiteral("%1 cuts \"%2\"").arg(where, button->text());
        }
    }
    return faults;
}

// Controls of one box that lie over each other, as a filter row hidden
// behind the buttons below it: a person sees only the one on top.
QStringList covered(QWidget* window)
{
    auto isControl = [](const QWidget* w) {
        return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
               || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
               || qobject_cast<const QGroupBox*>(w);
    };
    QList<QWidget*> boxes = window->findChildren<QWidget*>();
    boxes.prepend(window);
    QStringList faults;
    for (QWidget* box : boxes) {
        if (box != window && (box->isWindow() || !box->isVisibleTo(window) || scrolled(box, window)))
            continue;
        QList<QWidget*> controls;
        for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isVisibleTo(window) && isControl(w))
                controls << w;
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    faults << QStringLiteral("%1 lies over %2").arg(pathOf(controls[j], window), pathOf(controls[i], window));
    }
    return faults;
}

// The widgets of a window whose text shows in another face than the
// program's, with the face they show.
QStringList otherFaces(QWidget* window)
{
    const QString face = QFontInfo(QApplication::font()).family();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QStringList faults;
    for (QWidget* w : widgets) {
        if (w != window && (w->isWindow() || !w->isVisibleTo(window)))
            continue;
        const QString shown = QFontInfo(w->font()).family();
        if (shown != face)
            faults << QStringLiteral("%1 in %2").arg(w == window ? QStringLiteral("the window") : pathOf(w, window), shown);
    }
    return faults;
}

class WindowsFit : public EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        Formmain->resize(kScreen.width(), kScreen.height() - kWindowFrame);
        processEvents();
    }
};

TEST_F(WindowsFit, EveryWindowOfTheTableFitsTheSmallestScreen)
{
    const QSize screen(kScreen.width(), kScreen.height() - kWindowFrame);
    QWidget* viewport = Formmain->mdiArea()->viewport();
    // The main window's own panel first: its navigation buttons.
    EXPECT_EQ(cutOff(Formmain), QStringList()) << "main window";
    forEveryWindow([&](QWidget* window, bool dialog) {
        const QString title = window->windowTitle();
        if (dialog) {
            EXPECT_TRUE(screen.expandedTo(window->minimumSizeHint()) == screen)
                << title.toStdString() << " needs " << window->minimumSizeHint().width() << "x"
                << window->minimumSizeHint().height();
            EXPECT_TRUE(screen.expandedTo(window->size()) == screen)
                << title.toStdString() << " is " << window->width() << "x" << window->height();
        } else {
            QMdiSubWindow* sub = qobject_cast<MdiForm*>(window)->subWindow();
            EXPECT_TRUE(viewport->rect().contains(sub->geometry()))
                << title.toStdString() << " is " << sub->width() << "x" << sub->height() << " in an area of "
                << viewport->width() << "x" << viewport->height();
        }
        EXPECT_EQ(cutOff(window), QStringList()) << title.toStdString();
    });
}

// Work windows follow the main window: on the smallest screen and in a
// smaller main window their controls still lie side by side, a filter band
// that wraps onto more rows taking the height those rows need.
TEST_F(WindowsFit, WorkWindowsKeepTheirControlsApartInSmallerMainWindows)
{
    const QSize sizes[] = {{kScreen.width(), kScreen.height() - kWindowFrame}, {1024, 600 - kWindowFrame}, {880, 520}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Formmain->resize(size);
        processEvents();
        forEveryWindow([&](QWidget* window, bool dialog) {
            if (dialog)
                return;
            EXPECT_EQ(covered(window), QStringList()) << window->windowTitle().toStdString();
        });
    }
}

// One face on screen: no window of the table, nor a control in it, shows
// its text in a face of its own (printed forms keep theirs).
TEST_F(WindowsFit, EveryWindowOfTheTableShowsOneFace)
{
    EXPECT_EQ(otherFaces(Formmain), QStringList()) << "main window";
    forEveryWindow([&](QWidget* window, bool) {
        EXPECT_EQ(otherFaces(window), QStringList()) << window->windowTitle().toStdString();
    });
}

// The dialogs a window opens (the date picker, the entry windows, the
// source pickers inside the return windows) show the same one face.
TEST_F(WindowsFit, DialogsOpenedFromTheWindowsShowOneFace)
{
    const struct {
        const char* item;
        const char* button;
        const char* dialog;
        const char* inner = nullptr;  // a button of the dialog that opens the next
        const char* innerDialog = nullptr;
    } cases[] = {
        {"N1", "BitBtn2", "BrDateForm"},
        {"N1", "spSkinButton2", "Formxzrk"},
        {"s_ckdgl", "spSkinButton2", "Formxzck"},
        {"N16", "spSkinButton2", "Formxzrkth", "BitBtn14", "Formdcrkxx"},
        {"N17", "spSkinButton2", "Formxzckth", "BitBtn14", "Formdcckxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.button);
        CloseOtherForms();
        processEvents();
        ASSERT_TRUE(OpenRegisteredWindow(QString::fromLatin1(c.item)));
        processEvents();
        const QList<QWidget*> open = openWindows();
        ASSERT_EQ(open.size(), 1);
        QStringList shown;
        Msg::setDialogHook([&](QDialog* d) {
            processEvents();
            shown << d->objectName();
            EXPECT_EQ(otherFaces(d), QStringList()) << d->windowTitle().toStdString();
            if (c.inner && d->objectName() == QLatin1String(c.dialog))
                clickButton(d, c.inner);
            d->reject();
        });
        clickButton(open.front(), c.button);
        processEvents();
        Msg::setDialogHook(nullptr);
        QStringList expected{QString::fromLatin1(c.dialog)};
        if (c.innerDialog)
            expected << QString::fromLatin1(c.innerDialog);
        EXPECT_EQ(shown, expected);
    }
    CloseOtherForms();
    processEvents();
}

// The dialogs of the stock list, and the count entry of its count list,
// fit the smallest screen and show the one face.
TEST_F(WindowsFit, TheStockListsDialogsFitTheSmallestScreen)
{
    const QSize screen(kScreen.width(), kScreen.height() - kWindowFrame);
    sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是')");
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj) values('A01','圆珠笔','0.5mm','支',2.5)");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('A01','总仓','圆珠笔',3)");
    Global->str_ckmc = QStringLiteral("总仓");
    CloseOtherForms();
    processEvents();
    ASSERT_TRUE(OpenRegisteredWindow(QStringLiteral("N3")));
    processEvents();
    const QList<QWidget*> open = openWindows();
    ASSERT_EQ(open.size(), 1);
    QStringList seen;
    Msg::setDialogHook([&](QDialog* d) {
        processEvents();
        seen << d->objectName();
        const QString title = d->windowTitle();
        EXPECT_TRUE(screen.expandedTo(d->minimumSizeHint()) == screen)
            << title.toStdString() << " needs " << d->minimumSizeHint().width() << "x" << d->minimumSizeHint().height();
        EXPECT_TRUE(screen.expandedTo(d->size()) == screen)
            << title.toStdString() << " is " << d->width() << "x" << d->height();
        EXPECT_EQ(cutOff(d), QStringList()) << title.toStdString();
        EXPECT_EQ(otherFaces(d), QStringList()) << title.toStdString();
        if (d->objectName() == QLatin1String("Formckpdgl"))
            clickButton(d, "BitBtn2");  // the count entry
        d->reject();
    });
    for (const char* button : {"BitBtn2", "BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"}) {
        SCOPED_TRACE(button);
        clickButton(open.front(), button);
    }
    Msg::setDialogHook(nullptr);
    EXPECT_EQ(seen, QStringList({"Formckpdgl", "Formxzpd", "Formkjxx", "Formsrqcsj", "Formxgkcsl", "Formqckcgl"}));
    CloseOtherForms();
    processEvents();
}

} // namespace
