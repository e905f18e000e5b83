#include "shell/tsfm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

Ttsfm* tsfm = nullptr;

Ttsfm::Ttsfm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tsfm"));
    setWindowTitle(QStringLiteral("信息提示框"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint);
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
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ttsfm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
