#include "shell/czsm.h"
#include "shell/mainform.h"
#include "windowkit/mdiform.h"
#include "platform/apppaths.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

TFormczsm* Formczsm = nullptr;

ManualBrowser::ManualBrowser(QWidget* parent) : QTextBrowser(parent), fit_(new QTimer(this))
{
    // A link is followed here, never handed on: a place in the page is
    // scrolled to, without reading the page again.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &ManualBrowser::follow);
    fit_->setSingleShot(true);
    fit_->setInterval(0);
    connect(fit_, &QTimer::timeout, this, &ManualBrowser::fitPictures);
}

void ManualBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // The manual is read once; a second page is never loaded.
    if (!page_.isEmpty()) {
        follow(name);
        return;
    }
    page_ = name.adjusted(QUrl::RemoveFragment);
    QTextBrowser::doSetSource(name, type);
    fitPictures();
}

void ManualBrowser::follow(const QUrl& link)
{
    const QUrl target = page_.resolved(link);
    if (target.adjusted(QUrl::RemoveFragment) != page_) {
        Msg::info(QStringLiteral("这个链接指向使用说明以外的地方，本窗口只显示使用说明：\n%1")
                      .arg(target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile()) : target.toString()));
        return;
    }
    if (target.hasFragment())
        scrollToAnchor(target.fragment());
    else
        verticalScrollBar()->setValue(0);
}

void ManualBrowser::resizeEvent(QResizeEvent* e)
{
    QTextBrowser::resizeEvent(e);
    fit_->start();
}

void ManualBrowser::fitPictures()
{
    QTextDocument* doc = document();
    const qreal room = viewport()->width() - 2 * doc->documentMargin();
    struct Fit {
        int position, length;
        QTextImageFormat format;
    };
    std::vector<Fit> fits;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const qreal width = std::max<qreal>(
            room - bf.leftMargin() - bf.rightMargin() - bf.indent() * doc->indentWidth() - std::max<qreal>(bf.textIndent(), 0),
            40);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = f.charFormat().toImageFormat();
            QSize natural;
            const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(image.name()));
            if (v.typeId() == QMetaType::QImage)
                natural = v.value<QImage>().size();
            else if (v.typeId() == QMetaType::QByteArray)
                natural = QImage::fromData(v.toByteArray()).size();
            else if (v.canConvert<QImage>())
                natural = v.value<QImage>().size();
            if (natural.isEmpty())
                continue;
            const qreal w = std::min<qreal>(natural.width(), width);
            const qreal h = natural.height() * w / natural.width();
            if (image.width() == w && image.height() == h)
                continue;
            image.setWidth(w);
            image.setHeight(h);
            fits.push_back({f.position(), f.length(), image});
        }
    }
    if (fits.empty())
        return;
    // The reading place stays where it was.
    const int top = verticalScrollBar()->value();
    const qreal share = verticalScrollBar()->maximum() > 0 ? qreal(top) / verticalScrollBar()->maximum() : 0;
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const Fit& f : fits) {
        c.setPosition(f.position);
        c.setPosition(f.position + f.length, QTextCursor::KeepAnchor);
        c.setCharFormat(f.format);
    }
    c.endEditBlock();
    doc->setModified(false);
    if (top > 0)
        verticalScrollBar()->setValue(int(share * verticalScrollBar()->maximum()));
}

TFormczsm::TFormczsm(const QString& page, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formczsm"));
    setWindowTitle(QStringLiteral("软件使用说明"));
    // A dialog of the main window: the window system keeps it above the
    // main window when a function opens there, rather than behind it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(KeepsOpenBesideWork, true);
    Formczsm = this;

    Browser1 = named(new ManualBrowser(this), "Browser1");
    BitBtn1 = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(Browser1, 1);
    v->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    placeBesideWork();
    Browser1->setSource(QUrl::fromLocalFile(page));
    Browser1->setFocus();
}

void TFormczsm::placeBesideWork()
{
    // At the right of the screen, its frame whole on it (the title bar
    // too, whose height the window system decides only once it shows the
    // window), the height of the screen, and wide enough for the pictures
    // where the screen allows while the work beside it stays in sight.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 960);
    const QSize frame(kFrameWidth, kFrameHeight);
    const int width = std::clamp(room.width() * 2 / 5, std::min(480, room.width()), 1100) - frame.width();
    resize(width, room.height() - frame.height());
    move(room.right() + 1 - width - frame.width(), room.top());
}

TFormczsm::~TFormczsm()
{
    if (Formczsm == this)
        Formczsm = nullptr;
}

QString ManualPage() { return AppPaths::programDir() + QStringLiteral("操作说明/使用说明.html"); }

void OpenManual()
{
    const QString page = ManualPage();
    const QFileInfo info(page);
    if (!info.isFile() || !info.isReadable()) {
        Msg::info(QStringLiteral("没有找到软件使用说明，说明文件应在：\n%1\n"
                                 "请把安装包里的“操作说明”文件夹（使用说明.html 和它的“图”文件夹）复制到程序文件夹里。")
                      .arg(QDir::toNativeSeparators(page)));
        return;
    }
    if (!Formczsm)
        new TFormczsm(page, Formmain);
    Formczsm->show();
    Formczsm->raise();
    Formczsm->activateWindow();
}
