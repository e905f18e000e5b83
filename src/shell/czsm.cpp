#include "shell/czsm.h"
#include "shell/mainform.h"
#include "windowkit/mdiform.h"
#include "platform/apppaths.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/screenfit.h"
#include "core/global.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>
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
    // A modal window that opens or closes moves the focus: the manual then
    // stays above whatever window is in front.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFormczsm::followFront);

    place();
    Browser1->setSource(QUrl::fromLocalFile(page));
    Browser1->setFocus();
}

namespace {

// The place kept in the settings: its frame's corner, its inside's size.
std::optional<QRect> keptPlace()
{
    if (!Global)
        return std::nullopt;
    const QStringList parts = Global->manualPlace.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

// A control of the work as it shows on the screen, and how much hiding it
// costs: what the clerk types into or clicks most, a label less, a list
// (which scrolls, and whose lower rows wait) least.
struct WorkPart {
    QRect shown;
    int weight;
    bool navigation;  // a navigation button beside the work window
};

int weightOf(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w))
        return 20;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text().isEmpty() ? 0 : 4;
    if (qobject_cast<const QTabBar*>(w))
        return 4;
    if (qobject_cast<const QAbstractScrollArea*>(w))
        return 1;
    return 0;
}

// The work in front: the window the clerk works in (the modal window in
// front, else the work window in front of the main window together with the
// navigation panel beside it, else the main window), each control as far as
// the boxes it lies in show it.
QList<WorkPart> workInSight(const QWidget* manual)
{
    QList<const QWidget*> fronts;
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != manual) {
        fronts << modal;
    } else if (Formmain) {
        const QMdiSubWindow* sub = Formmain->mdiArea()->activeSubWindow();
        if (sub && sub->widget())
            fronts << sub->widget() << Formmain->ExPanel1();
        else
            fronts << Formmain;
    }
    QList<WorkPart> out;
    for (const QWidget* front : fronts) {
        if (!front || !front->isVisible())
            continue;
        for (const QWidget* w : front->findChildren<QWidget*>()) {
            const int weight = weightOf(w);
            if (w->isWindow() || !w->isVisible() || weight == 0)
                continue;
            QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
            for (const QWidget* p = w->parentWidget(); p && shown.isValid() && p != front->window(); p = p->parentWidget())
                shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
            if (shown.isValid())
                out.push_back({shown, weight, Formmain && front == Formmain->ExPanel1()});
        }
    }
    return out;
}

qint64 hidden(const QRect& place, const QList<WorkPart>& work)
{
    qint64 cost = 0;
    for (const WorkPart& part : work) {
        const QRect over = place & part.shown;
        if (over.isValid())
            cost += qint64(over.width()) * over.height() * part.weight;
    }
    return cost;
}

} // namespace

void TFormczsm::place()
{
    if (const std::optional<QRect> kept = keptPlace()) {
        move(kept->topLeft());
        resize(kept->size());
    } else {
        placeBesideWork();
    }
    ScreenFit::fit(this);
}

void TFormczsm::placeBesideWork()
{
    // Wide enough for the pictures where the screen allows while the work
    // beside it stays in sight, at the left or the right of the screen: as
    // high as the screen, or only below the last field or button of the
    // work in front (over its list), where it hides the least of the work;
    // of places that hide as little, the highest, then the right.
    const QRect room = ScreenFit::roomFor(this);
    const QMargins frame = ScreenFit::frameAllowance();
    const int width = std::clamp(room.width() * 2 / 5, std::min(420, room.width()), 1100);
    const QList<WorkPart> work = workInSight(this);
    int lastControl = room.top();
    for (const WorkPart& part : work)
        if (part.weight >= 20 && !part.navigation)
            lastControl = std::max(lastControl, part.shown.bottom() + 1);
    QList<QRect> places;
    for (const int left : {room.right() + 1 - width, room.left()}) {
        places << QRect(left, room.top(), width, room.height());
        if (const int top = lastControl + frame.top() + 8; room.bottom() + 1 - top >= 320)
            places << QRect(left, top, width, room.bottom() + 1 - top);
    }
    QRect best = places.front();
    qint64 least = hidden(best.marginsAdded(frame), work);
    for (const QRect& place : places)
        if (const qint64 cost = hidden(place.marginsAdded(frame), work);
            cost < least || (cost == least && place.height() > best.height()))
            best = place, least = cost;
    setGeometry(best);
}

bool TFormczsm::event(QEvent* e)
{
    // A modal window that opens blocks every other window: this one moves
    // above it, where the block does not reach.
    if (e->type() == QEvent::WindowBlocked)
        followFront();
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::Show) {
        followFront();
        placed_ = true;
        // Shown over a modal window, it opens above it.
        if (QWindow* modal = QGuiApplication::modalWindow(); modal != windowHandle())
            raisedOver_ = modal;
    }
    return done;
}

void TFormczsm::followFront()
{
    QWindow* own = windowHandle();
    if (!own || !isVisible())
        return;
    QWindow* front = QGuiApplication::modalWindow();
    // A box of its own stays above it.
    if (front == own || (front && own->isAncestorOf(front, QWindow::IncludeTransients)))
        return;
    if (!front && parentWidget())
        front = parentWidget()->window()->windowHandle();
    if (front && own->transientParent() != front)
        own->setTransientParent(front);
    // A window manager learns of a new owner only when a window shows: once
    // a modal window that opened over the manual has the focus, the manual
    // is stacked above it, once, so that a click on that window brings it
    // forward again.
    if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal == QGuiApplication::focusWindow()
                                                         && modal != raisedOver_ && modal->isAncestorOf(own, QWindow::IncludeTransients)) {
        raisedOver_ = modal;
        raise();
    }
}

void TFormczsm::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    keepPlace();
}

void TFormczsm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    keepPlace();
}

void TFormczsm::keepPlace()
{
    if (!placed_ || !isVisible() || isMaximized() || isMinimized() || !Global)
        return;
    Global->manualPlace = QStringLiteral("%1,%2,%3,%4").arg(x()).arg(y()).arg(width()).arg(height());
}

TFormczsm::~TFormczsm()
{
    if (Formczsm == this)
        Formczsm = nullptr;
    // Where the clerk left it is where it opens next time, also after a
    // start.
    if (Global && !Global->manualPlace.isEmpty())
        Global->SaveSettings();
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
