// Every window and dialog of the window table fits a 1366×768 screen, as a
// person sees it: nothing pushed past the edge, no control outside the
// window or box it sits in, no caption cut short.
#include "core/coretest.h"
#include "core/windows.h"
#include "masterdata/masterdata.h"
#include "stockcontrol/stocklist.h"
#include "stockin/stockin.h"
#include "stockout/stockout.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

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
bool scrolled(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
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
        if (w->isWindow() || !w->isVisibleTo(window) || scrolled(w))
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

// A dialog as shown fits the screen and cuts nothing off.
void expectFits(QDialog* d)
{
    const QSize screen(kScreen.width(), kScreen.height() - kWindowFrame);
    processEvents();
    const QString title = d->windowTitle();
    EXPECT_TRUE(screen.expandedTo(d->minimumSizeHint()) == screen)
        << title.toStdString() << " needs " << d->minimumSizeHint().width() << "x" << d->minimumSizeHint().height();
    EXPECT_TRUE(screen.expandedTo(d->size()) == screen)
        << title.toStdString() << " is " << d->width() << "x" << d->height();
    EXPECT_EQ(cutOff(d), QStringList()) << title.toStdString();
}

class WindowsFit : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallStockListWindows();
        ASSERT_TRUE(login("admin", "1"));
        Formmain->resize(kScreen.width(), kScreen.height() - kWindowFrame);
        processEvents();
    }
};

TEST_F(WindowsFit, EveryWindowOfTheTableFitsTheSmallestScreen)
{
    const QSize screen(kScreen.width(), kScreen.height() - kWindowFrame);
    QWidget* viewport = Formmain->mdiArea()->viewport();
    QStringList names = RegisteredWindowNames();
    names.sort();
    ASSERT_FALSE(names.isEmpty());
    // The main window's own panel first: its navigation buttons.
    EXPECT_EQ(cutOff(Formmain), QStringList()) << "main window";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        CloseOtherForms();
        processEvents();
        bool dialog = false;
        Msg::setDialogHook([&](QDialog* d) {
            dialog = true;
            expectFits(d);
            d->reject();
        });
        ASSERT_TRUE(OpenRegisteredWindow(name));
        processEvents();
        Msg::setDialogHook(nullptr);
        const QList<QWidget*> open = openWindows();
        if (dialog) {
            EXPECT_TRUE(open.isEmpty());
            continue;
        }
        ASSERT_EQ(open.size(), 1);
        QWidget* window = open.front();
        QMdiSubWindow* sub = qobject_cast<MdiForm*>(window)->subWindow();
        const QString title = window->windowTitle();
        EXPECT_TRUE(viewport->rect().contains(sub->geometry()))
            << title.toStdString() << " is " << sub->width() << "x" << sub->height() << " in an area of "
            << viewport->width() << "x" << viewport->height();
        EXPECT_EQ(cutOff(window), QStringList()) << title.toStdString();
    }
    CloseOtherForms();
    processEvents();
}

// The dialogs of the stock list, and the ones they open, fit as well.
TEST_F(WindowsFit, TheStockListsDialogsFitTheSmallestScreen)
{
    sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是')");
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj) values('A01','圆珠笔','0.5mm','支',2.5)");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('A01','总仓','圆珠笔',3)");
    Global->str_ckmc = QStringLiteral("总仓");
    ASSERT_TRUE(OpenRegisteredWindow(QStringLiteral("N3")));
    processEvents();
    const QList<QWidget*> open = openWindows();
    ASSERT_EQ(open.size(), 1);
    QWidget* list = open.front();
    QStringList seen;
    std::function<void(QDialog*)> check = [&](QDialog* d) {
        seen << d->objectName();
        expectFits(d);
        if (d->objectName() == QStringLiteral("Formckpdgl"))
            d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();  // the count entry
        d->reject();
    };
    Msg::setDialogHook(check);
    for (const char* button : {"BitBtn2", "BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"}) {
        SCOPED_TRACE(button);
        list->findChild<QPushButton*>(QLatin1String(button))->click();
    }
    Msg::setDialogHook(nullptr);
    EXPECT_EQ(seen, QStringList({"Formckpdgl", "Formxzpd", "Formkjxx", "Formsrqcsj", "Formxgkcsl", "Formqckcgl"}));
    CloseOtherForms();
    processEvents();
}

} // namespace
