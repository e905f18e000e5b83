#include "shell/tsfm.h"
#include "platform/ui/heldinput.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <memory>

Ttsfm* tsfm = nullptr;

namespace {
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
    ShowDrawn(this, kMappingWaitMs);
}

void Ttsfm::runShown(const QString& text, const std::function<void()>& work)
{
    working_ = true;
    // Keys and clicks meanwhile are taken and dropped, on the box as on the
    // windows it holds, and so is what is still on its way when the work
    // ends: none is left to run afterwards.
    HeldInput held;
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
