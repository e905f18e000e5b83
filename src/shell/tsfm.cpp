#include "shell/tsfm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <memory>

Ttsfm* tsfm = nullptr;

namespace {

// Ends a wait once the window watched is exposed, after the expose itself
// has been handled (the window draws itself then).
class ExposeWait : public QObject {
public:
    ExposeWait(QWindow* window, QEventLoop* loop) : loop_(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop* loop_;
};

// How long the box waits to be mapped: a desktop that never maps it does
// not hold the work back longer.
constexpr int kMappingWaitMs = 3000;

} // namespace

Ttsfm::Ttsfm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tsfm"));
    setWindowTitle(QStringLiteral("信息提示框"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint);
    // Above its main window, and the only window that takes input while it
    // is up.
    setWindowModality(Qt::ApplicationModal);
    auto* l = new QVBoxLayout(this);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    animate1_ = new QProgressBar(this);
    animate1_->setObjectName(QStringLiteral("Animate1"));
    animate1_->setRange(0, 0);  // a busy bar in place of the file-search animation
    l->addWidget(label1_);
    l->addWidget(animate1_);
    resize(320, 110);
}

void Ttsfm::showText(const QString& text)
{
    label1_->setText(text);
    // Centred on the screen: at a start its main window is not laid out yet.
    if (QScreen* screen = (parentWidget() ? parentWidget() : this)->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    QWindow* window = windowHandle();
    if (window && !window->isExposed()) {
        QEventLoop loop;
        ExposeWait exposed(window, &loop);
        QTimer::singleShot(kMappingWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    repaint();
    QCoreApplication::processEvents();
}

void Ttsfm::runShown(const QString& text, const std::function<void()>& work)
{
    working_ = true;
    showText(text);
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Input is taken and dropped meanwhile (the box holds the other windows
    // and ignores its own keys), so none is left to run afterwards.
    loop.exec();
    worker->wait();
    working_ = false;
    if (failure)
        std::rethrow_exception(failure);
}

void Ttsfm::keyPressEvent(QKeyEvent* e)
{
    if (working_)
        return;  // Esc and Enter would take the box away from its work
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Ttsfm::closeEvent(QCloseEvent* e)
{
    if (working_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void RunWithProgressBox(const QString& text, const std::function<void()>& work)
{
    if (!tsfm) {
        work();
        return;
    }
    struct Closing {
        ~Closing() { tsfm->close(); }
    } closing;
    tsfm->runShown(text, work);
}
