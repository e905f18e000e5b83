/*
 * Sets up the picture run and saves the pictures. SetUp routes each dialog passed to the Msg
 * dialog hook through a queue of handlers, sizes the main window and makes the picture folder. A
 * step queues handlers before it opens the dialogs they serve. shot grabs a window, lists its
 * captions when asked, frames a dialog under a drawn title strip and saves the picture as a PNG.
 */
#include "shots.h"
#include "subsystemwindows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>

void ManualShots::SetUp()
{
    CoreTest::SetUp();
    InstallSubsystemWindows();
    Msg::setDialogHook([this](QDialog* d) {
        if (hooks_.empty()) {
            shot(QStringLiteral("unexpected-") + d->metaObject()->className(), d);
            d->reject();
            return;
        }
        auto handler = std::move(hooks_.front());
        hooks_.pop_front();
        // If the handler destroys the dialog, the QPointer becomes null, so the check below does
        // not touch a freed dialog.
        QPointer<QDialog> guard(d);
        if (!qEnvironmentVariableIsEmpty("MANUALSHOTS_CONTROLS"))
            printf("-- dialog %s [%s]\n", d->metaObject()->className(), qPrintable(d->windowTitle()));
        handler(d);
        // A step that failed half-way leaves its dialog open: the run goes on.
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "a step left " << d->metaObject()->className() << " open";
            guard->reject();
        }
    });
    // A small laptop's screen, less the desktop's panel.
    Formmain->resize(1280, 720);
    QDir().mkpath(pictureDir());
}

QString ManualShots::programFolderIn(const QString& scratch) const
{
    const QString home = qEnvironmentVariable("MANUALSHOTS_HOME");
    return (home.isEmpty() ? scratch + QStringLiteral("/home/店主") : home) + QStringLiteral("/沐衡仓库管理/");
}

QString ManualShots::pictureDir()
{
    const QString env = qEnvironmentVariable("MANUALSHOTS_DIR");
    return (env.isEmpty() ? QStringLiteral(SB_SOURCE_DIR "/操作说明/图") : env) + QLatin1Char('/');
}

void ManualShots::shot(const QString& name, QWidget* w)
{
    if (!w)
        w = Formmain;
    processEvents(20);
    listControls(w, name);
    QPixmap body = w->grab();
    QImage out;
    if (w == Formmain) {
        out = body.toImage();
    } else {
        // The title band is 26 pixels tall and the body is drawn below it. For example, a 400×300
        // dialog gives a 400×326 picture.
        constexpr int strip = 26;
        out = QImage(body.width(), body.height() + strip, QImage::Format_RGB32);
        out.fill(QColor(0x3d, 0x6e, 0xa8));
        QPainter p(&out);
        QFont f = w->font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, out.width(), strip), Qt::AlignCenter, w->windowTitle());
        p.drawPixmap(0, strip, body);
        p.setPen(QColor(0x2b, 0x4f, 0x7a));
        // Shrinking the rectangle by one keeps the frame's right and bottom edges inside the
        // image.
        p.drawRect(out.rect().adjusted(0, 0, -1, -1));
    }
    const QString file = pictureDir() + name + QStringLiteral(".png");
    // EXPECT_TRUE records a failed save as a test failure that names the file, and the run goes
    // on.
    EXPECT_TRUE(out.save(file, "PNG", 9)) << file.toStdString();
}

void ManualShots::listControls(QWidget* w, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("MANUALSHOTS_CONTROLS"))
        return;
    QStringList out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // isVisibleTo drops controls that stay hidden when w is shown, such as those on tabs that
        // are not current.
        if (!c->isVisibleTo(w))
            continue;
        QString t;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            t = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            t = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            t = g->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(c))
            for (int i = 0; i < tabs->count(); ++i)
                t += tabs->tabText(i) + QLatin1Char('|');
        if (!t.isEmpty())
            out << c->objectName() + QLatin1Char('=') + t;
    }
    printf("== %s [%s]\n%s\n", qPrintable(name), qPrintable(w->windowTitle()), qPrintable(out.join(QStringLiteral("; "))));
}

void choose(QWidget* parent, const char* combo, const QString& text)
{
    auto* box = child<QComboBox>(parent, QString::fromLatin1(combo));
    // On failure, ASSERT_NE returns from choose.
    ASSERT_NE(box, nullptr);
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setCurrentText(text);
}
