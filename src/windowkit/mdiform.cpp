#include "windowkit/mdiform.h"
#include "platform/db/connection.h"
#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace {
QPointer<QMdiArea>& workArea()
{
    static QPointer<QMdiArea> area;
    return area;
}

// Once the event loop runs again after a window is freed (by then its
// query has let go of the rows it kept shown, a let-go queued when the
// window closed), the memory its work left idle goes back to the system:
// the connections' page cache and the heap's free memory. Windows freed
// together (CloseOtherForms) release once.
void releaseMemoryOnceFreed()
{
    static bool due = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (due || !app || QCoreApplication::closingDown())
        return;
    due = true;
    QTimer::singleShot(0, app, [] {
        due = false;
        Connection::releaseIdleMemory();
    });
}
} // namespace

void SetWorkArea(QMdiArea* area) { workArea() = area; }

QMdiArea* WorkArea() { return workArea(); }

MdiForm::MdiForm(QWidget* parent) : QWidget(parent) {}

// A window freed without being closed (its owner goes first) leaves no
// dangling variable behind.
MdiForm::~MdiForm()
{
    if (clearSlot_)
        clearSlot_();
    releaseMemoryOnceFreed();
}

namespace {
// The room of a work window: the work area as it is when the main window
// takes the whole room of its screen, as it opens (maximised, it has);
// less the work window's own frame when it is not maximised.
QSize workRoom(QMdiArea* area, bool maximized)
{
    QSize room = area->viewport()->size();
    if (const QWidget* main = area->window(); main && main != area && !main->isMaximized())
        room += ScreenFit::roomFor(main).size() - main->size();
    if (!maximized) {
        const int border = area->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        room -= QSize(2 * border, area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
    }
    return room;
}
} // namespace

void MdiForm::showInMdi(bool maximized)
{
    if (QMdiArea* area = WorkArea()) {
        ScreenFit::fitInto(this, workRoom(area, maximized));
        beneath_ = area->activeSubWindow();
        beneathMaximized_ = beneath_ && beneath_->isMaximized();
        sub_ = area->addSubWindow(this);
        sub_->setAttribute(Qt::WA_DeleteOnClose);
        sub_->setWindowTitle(windowTitle());
        if (maximized) {
            sub_->showMaximized();
        } else {
            sub_->show();
            sub_->resize(sub_->size().boundedTo(area->viewport()->size()));
        }
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
        ScreenFit::fit(this);
        maximized ? showMaximized() : show();
    }
}

void MdiForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void MdiForm::closeEvent(QCloseEvent* e)
{
    if (clearSlot_) {
        clearSlot_();
        clearSlot_ = nullptr;
    }
    e->accept();
    if (!sub_)
        return;
    // Freed after the current handler returns.
    sub_->deleteLater();
    // The work area shows the window beneath alone once this one is gone:
    // as it was, maximised with its list, not in the small frame the area
    // gave it while this one was maximised over it. One closed meanwhile
    // (the other windows closed together) stays closed.
    if (QMdiSubWindow* under = beneath_; under && beneathMaximized_)
        QTimer::singleShot(0, under, [under] {
            if (under->isVisible() && !under->isMaximized())
                under->showMaximized();
        });
}

void CloseOtherForms()
{
    QMdiArea* area = WorkArea();
    QWidget* main = area ? area->window() : nullptr;
    if (area)
        for (QMdiSubWindow* w : area->subWindowList())
            w->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !w->inherits("QMenu") && !w->property(KeepsOpenBesideWork).toBool())
            w->close();
}
