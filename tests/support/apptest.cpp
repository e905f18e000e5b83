/*
 * Lets a test answer everything the program would ask a person, and provides helpers that act as a
 * clerk. SetUp routes every message request to logged(), which records it in msgs and returns a
 * queued or default answer. It also routes every dialog to answerDialog(), which passes it to the
 * next queued handler. enterOnEveryBox swaps in the program's real boxes for one action and then
 * restores the log. TearDown closes windows, removes both hooks, and fails the test if any dialog
 * arrived with no handler queued. The free functions type, paste, click, pump events and switch
 * file access as needed.
 */
#include "support/apptest.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <sys/fsuid.h>
#include <unistd.h>

QStringList MessageLog::texts() const
{
    QStringList out;
    for (const auto& r : shown)
        out << r.text;
    return out;
}

// An empty log yields an empty string, so callers can test last() without first checking the size.
QString MessageLog::last() const { return shown.empty() ? QString() : shown.back().text; }

bool MessageLog::contains(const QString& text) const { return texts().contains(text); }

void AppTest::SetUp()
{
    logMessages();
    // Both hooks are installed before DbTest::SetUp, so any message raised while the data fixture
    // starts is already logged and answered.
    Msg::setDialogHook([this](QDialog* d) { answerDialog(d); });
    DbTest::SetUp();
}

void AppTest::answerDialog(QDialog* d)
{
    // Nobody acts in a dialog while a box is shown over it.
    if (boxesShown_ > 0) {
        // The dialog is re-offered on a zero timer owned by d, so it waits until the box returns,
        // and the retry is dropped if d is destroyed first.
        QTimer::singleShot(0, d, [this, d] { answerDialog(d); });
        return;
    }
    // With no handler queued, the dialog is rejected so the program goes on, and its class name is
    // kept for TearDown to report.
    if (dialogs_.empty()) {
        unexpectedDialogs << d->metaObject()->className();
        d->reject();
        return;
    }
    // The handler is taken off the queue before it runs, so a dialog opened from inside it gets
    // the next handler rather than this one.
    auto h = std::move(dialogs_.front());
    dialogs_.pop_front();
    h(d);
}

void AppTest::logMessages()
{
    Msg::setHandler([this](const Msg::Request& r) { return logged(r); });
}

// Every request is recorded before it is answered. A Desktop request is answered by desktopOpens
// alone and never takes from the answer queue.
Msg::Answer AppTest::logged(const Msg::Request& r)
{
    msgs.shown.push_back(r);
    if (r.kind == Msg::Request::Desktop) {
        Msg::Answer a;
        a.accepted = msgs.desktopOpens;
        return a;
    }
    if (msgs.boxesRunTheEventLoop && r.kind == Msg::Request::Box) {
        // The counter stays raised while the box's event loop runs, so a dialog posted meanwhile
        // is put off by answerDialog.
        ++boxesShown_;
        QCoreApplication::processEvents();
        --boxesShown_;
    }
    // Queued answers apply to any kind except Desktop, in order: the first queued answer goes to
    // the next request, whether that is a box, an input or a file dialog.
    if (!msgs.answers.empty()) {
        Msg::Answer a = msgs.answers.front();
        msgs.answers.pop_front();
        return a;
    }
    Msg::Answer a;
    // Defaults: a box offering Yes gets Yes (a Yes/No question is confirmed), otherwise Ok; input
    // boxes and file dialogs come back not accepted.
    if (r.kind == Msg::Request::Box)
        a.button = (r.buttons & Msg::Yes) ? Msg::Yes : Msg::Ok;
    else if (r.kind == Msg::Request::Input)
        a.accepted = false;
    else
        a.accepted = false;  // file dialogs: cancelled
    return a;
}

QStringList AppTest::enterOnEveryBox(const std::function<void()>& action)
{
    QStringList texts;
    QTimer presser;
    presser.setInterval(0);
    // The timer has interval 0, so it fires on each pass of the event loop, including the loop
    // inside a real modal box.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The property marks a box already pressed, so a box that takes several passes to close is
        // neither pressed twice nor recorded twice.
        if (!box || !box->isVisible() || box->property("enterPressed").toBool())
            return;
        box->setProperty("enterPressed", true);
        texts << box->text();
        // The key goes where the box put the focus, as the keyboard's does.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    // Only boxes are shown for real; every other kind still goes through logged(), so queued
    // answers keep being consumed in order.
    Msg::setHandler([this](const Msg::Request& r) { return r.kind == Msg::Request::Box ? Msg::inPerson(r) : logged(r); });
    presser.start();
    action();
    presser.stop();
    // The log handler is restored only after the action returns, so a box shown after this call is
    // answered by the log again.
    logMessages();
    return texts;
}

void AppTest::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // Events are pumped after closing so close handlers and deferred deletes run while the message
    // handler is still installed.
    processEvents();
    dropData();  // the settings' save: a failure goes to the message log
    processEvents();
    // The hooks are removed only after dropData, so a failure in the settings' save still lands in
    // msgs.
    Msg::setHandler(nullptr);
    Msg::setDialogHook(nullptr);
    forgetProgramDir();
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(QLatin1Char(',')).toStdString();
}

OrdinaryUserFiles::OrdinaryUserFiles(const QString& programDir)
{
    // A process that is not root already meets permission checks, so there is nothing to switch
    // and the guard is active at once.
    if (geteuid() != 0) {
        active_ = true;
        return;
    }
    // Owner rwx and read/execute for group and others let the switched user enter and read the
    // folders but not write to them.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                    | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(programDir, open);
    QFile::setPermissions(programDir + QStringLiteral("dat"), open);
    constexpr uid_t nobody = 65534;
    setfsuid(nobody);
    switched_ = true;
    // Passing -1 changes nothing, and setfsuid returns the previous value, which is the fsuid
    // actually in force; a refused switch leaves active_ false.
    active_ = setfsuid(uid_t(-1)) == int(nobody);  // reads the current value back
}

OrdinaryUserFiles::~OrdinaryUserFiles()
{
    // Only a switch made by the constructor is undone, putting the fsuid back to root.
    if (switched_)
        setfsuid(0);
}

void makeReadOnly(const QString& path)
{
    // Only read bits remain, so owner write and any execute bit are removed too.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

void AppTest::printTo(const QString& pdf)
{
    onDialog([this, pdf](QDialog* d) {
        ASSERT_NE(qobject_cast<ReportPrintDialog*>(d), nullptr);
        child<QComboBox>(d, QStringLiteral("cbPrinter"))->setCurrentText(ReportPrintDialog::pdfEntry());
        // The file name is queued before OK is clicked, so the file request the print dialog
        // raises after OK gets pdf.
        msgs.answerText(pdf);
        clickButton(d, QStringLiteral("btnOk"));
    });
}

void clickButton(QObject* parent, const QString& name)
{
    auto* b = parent->findChild<QAbstractButton*>(name);
    // ASSERT_NE returns only from this helper: the test is marked failed but its remaining lines
    // still run.
    ASSERT_NE(b, nullptr) << "no button " << name.toStdString();
    b->click();
}

void clickGridRow(DbGrid* grid, const QString& field, const QString& value, int col)
{
    ASSERT_NE(grid, nullptr);
    Query* q = grid->query();
    // Rows are searched in the query's records, not in the view, and the first match wins;
    // scrolling first gives the cell a visible rectangle to click.
    ASSERT_TRUE(q && q->active()) << "grid without open query";
    const int f = q->fieldIndex(field);
    ASSERT_GE(f, 0) << "no field " << field.toStdString();
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->text(r, f) == value) {
            const QModelIndex idx = grid->model()->index(r, col);
            grid->scrollTo(idx);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
            return;
        }
    FAIL() << "no row with " << field.toStdString() << " = " << value.toStdString();
}

void typeInto(QWidget* field, const QString& text)
{
    // Latin text as key presses; Chinese as an input method commits it,
    // which the field reports as typed text too.
    for (const QChar c : text) {
        // Characters below 0x80 go as key clicks; any other character arrives as an input-method
        // commit, since QTest cannot type it as a key.
        if (c.unicode() < 0x80) {
            QTest::keyClicks(field, QString(c));
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString(c));
            QCoreApplication::sendEvent(field, &e);
        }
    }
}

void typeKeys(QWidget* field, const QString& text)
{
    // Each character travels as the text of an unknown key, so full-width characters reach the
    // field as key presses.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void typeText(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // With everything selected, del() removes the old text, so what follows replaces it.
    edit->del();
    typeInto(edit, text);
}

void pasteText(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

void pasteByMenu(QLineEdit* edit, const QString& clipboard)
{
    ASSERT_TRUE(edit && edit->isVisible()) << "no field to paste into";
    QGuiApplication::clipboard()->setText(clipboard);
    const QPoint at = edit->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu on " << edit->objectName().toStdString();
    QAction* paste = nullptr;
    for (QAction* a : menu->actions()) {
        // Captions are compared without mnemonic ampersands and without the shortcut after the
        // tab; if several match, the last one is used.
        const QString caption = a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        if (caption.contains(QStringLiteral("粘贴")) || caption.contains(QLatin1String("Paste")))
            paste = a;
    }
    if (!paste || !paste->isEnabled()) {
        // The menu is closed before failing so the popup does not remain open into later steps.
        menu->close();
        FAIL() << "no 粘贴 to choose in the menu of " << edit->objectName().toStdString();
    }
    QWidget* window = edit->window();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // the menu closed with the choice
    // The window in front again, as a window manager gives it back once the
    // menu is gone (the offscreen platform leaves no window active).
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

const char* nameOf(PasteWay way)
{
    switch (way) {
    case PasteWay::CtrlV:
        return "Ctrl+V";
    case PasteWay::ShiftInsert:
        return "Shift+Insert";
    case PasteWay::Menu:
        return "粘贴 of the menu";
    }
    // Reached only for a value outside the enum.
    return "";
}

void pasteBy(PasteWay way, QLineEdit* edit, const QString& clipboard)
{
    if (way == PasteWay::Menu) {
        pasteByMenu(edit, clipboard);
        return;
    }
    QGuiApplication::clipboard()->setText(clipboard);
    if (way == PasteWay::CtrlV)
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
}

void expectPastes(MessageLog& msgs, QLineEdit* edit, const QString& shown, const std::vector<PasteCase>& cases,
                  const QString& refusal)
{
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.clipboard);
        const QString text = QString::fromUtf8(c.clipboard), result = QString::fromUtf8(c.result);
        for (const PasteWay way : kPasteWays) {
            SCOPED_TRACE(nameOf(way));
            edit->setText(shown);
            edit->setFocus();
            edit->selectAll();
            msgs.clear();
            pasteBy(way, edit, text);
            // An empty expected result means the field keeps `shown` and exactly one message
            // appears. For example, clipboard " abc " with refusal "%1 refused" expects the
            // message "abc refused".
            EXPECT_EQ(edit->text(), result.isEmpty() ? shown : result);
            EXPECT_EQ(msgs.texts(), result.isEmpty() ? QStringList{refusal.arg(text.trimmed())} : QStringList{});
        }
    }
}

void commitText(QWidget* field, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(field, &e);
}

void pressKey(QWidget* w, int key)
{
    QTest::keyClick(w, Qt::Key(key));
}

void postClick(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    // Events are posted rather than sent: Qt takes ownership and delivers them only when the event
    // loop next runs.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

QScreen* smallestTestScreen()
{
    // Matched by exact geometry; null when no screen of that size exists.
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == QSize(1024, 768))
            return s;
    return nullptr;
}

void processEvents(int ms)
{
    // Pending deferred deletes are sent explicitly before and after, so objects queued with
    // deleteLater are gone when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is checked first, so a condition that already holds returns true without
    // processing events; otherwise each round processes events for up to 20 ms and sleeps 5 ms.
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
