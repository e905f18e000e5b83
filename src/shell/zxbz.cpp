/*
 * Builds the fixed-size support dialog: contact labels, a large read-only line, an upgrade button
 * with a progress bar, and a return button that rejects the dialog. OpenSupportDialog shows the
 * global Formzxbz instance through ShowModalWindow.
 */
#include "shell/zxbz.h"
#include "shell/core.h"
#include "shell/modalwindow.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

TFormzxbz* Formzxbz = nullptr;

TFormzxbz::TFormzxbz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formzxbz"));
    setWindowTitle(QStringLiteral("在线技术支持"));
    // The fixed-size hint and the close-button-only flag give a dialog that cannot be resized and
    // has no help button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    Image1 = named(new QLabel(QString(), this), "Image1");
    // Shows the style's standard information icon at 32 by 32 pixels.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label7 = named(new QLabel(ProgramName, this), "Label7");
    Label8 = named(new QLabel(QStringLiteral("在线客服一：请通过购买渠道获取"), this), "Label8");
    Label2 = named(new QLabel(QStringLiteral("在线客服二：请通过购买渠道获取"), this), "Label2");
    Label9 = named(new QLabel(QStringLiteral("电子邮件：请通过购买渠道获取"), this), "Label9");
    Label5 = named(new QLabel(QStringLiteral("联系电话：见产品包装或购买凭证"), this), "Label5");
    Label17 = named(new QLabel(QStringLiteral("开发商网站"), this), "Label17");
    Label17->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 15pt;"));
    Label17->setCursor(Qt::PointingHandCursor);
    Edit1 = named(new QLineEdit(QStringLiteral("见产品包装或购买凭证"), this), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18pt;"));
    {
        // The line shows whole in its large face.
        QFont large = Edit1->font();
        large.setBold(true);
        large.setPointSize(18);
        // The minimum width is the text's advance in an 18 pt bold copy of the font plus 16
        // pixels, so the frameless line shows its whole text in the size the style sheet sets.
        Edit1->setMinimumWidth(QFontMetrics(large).horizontalAdvance(Edit1->text()) + 16);
    }
    BitBtn6 = named(new QPushButton(QStringLiteral("自动升级"), this), "BitBtn6");
    pg1 = named(new QProgressBar(this), "pg1");
    pg1->setFixedSize(150, 17);
    // The bar starts at 0 on a 0 to 100 scale, and the first click on the upgrade button hides it.
    pg1->setRange(0, 100);
    pg1->setValue(0);
    BitBtn3 = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn3");
    Label70 = named(new QLabel(QStringLiteral("本软件可按贵单位的需要定制开发，欢迎来电洽谈。"), this), "Label70");
    Label70->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    auto* g = new QGridLayout(this);
    g->addWidget(Image1, 0, 0);
    g->addWidget(Label7, 0, 1, 1, 2);
    g->addWidget(Label8, 1, 1, 1, 2);
    g->addWidget(Label2, 2, 1, 1, 2);
    g->addWidget(Label9, 3, 1, 1, 2);
    g->addWidget(Label5, 4, 1, 1, 2);
    g->addWidget(Label17, 5, 1);
    g->addWidget(Edit1, 5, 2);
    g->addWidget(BitBtn6, 6, 1);
    g->addWidget(BitBtn3, 6, 2, Qt::AlignRight);
    g->addWidget(pg1, 7, 1);
    g->addWidget(Label70, 8, 0, 1, 3);

    connect(BitBtn6, &QPushButton::clicked, this, &TFormzxbz::BitBtn6Click);
    // The return button rejects the dialog, so the dialog always ends rejected.
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormzxbz::BitBtn6Click()
{
    // Nothing here can fetch or install a newer version, so say so instead
    // of running a progress bar for show.
    pg1->hide();
    Msg::info(QStringLiteral("本程序不提供自动升级，目前没有可用的升级。如需新版本，请与软件供应商联系。"));
}

void OpenSupportDialog() { ShowModalWindow(Formzxbz); }
