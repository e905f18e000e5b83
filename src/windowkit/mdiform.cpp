#include "windowkit/mdiform.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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

void MdiForm::showInMdi(bool maximized)
{
    if (QMdiArea* area = WorkArea()) {
        sub_ = area->addSubWindow(this);
        sub_->setAttribute(Qt::WA_DeleteOnClose);
        sub_->setWindowTitle(windowTitle());
        if (maximized)
            sub_->showMaximized();
        else
            sub_->show();
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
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
