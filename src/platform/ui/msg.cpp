#include "platform/ui/msg.h"
#include "platform/ui/application.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/screenfit.h"
#include "platform/db/dberror.h"
#include "platform/db/sqliteerror.h"
#include "platform/errorreport.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QUrl>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace {
Msg::Handler& handler()
{
    static Msg::Handler h;
    return h;
}
Msg::DialogHook& dialogHook()
{
    static Msg::DialogHook h;
    return h;
}

// A dialog's title bar carries a close box and nothing else; a dialog that
// asks for a minimise or maximise box of its own keeps its buttons. The
// buttons are named outright, since a window manager that is only told to
// leave some out may draw all of them.
void shapeTitleBar(QWidget* dialog)
{
    const Qt::WindowFlags f = dialog->windowFlags();
    if ((f & Qt::WindowType_Mask) != Qt::Dialog || (f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)))
        return;
    const Qt::WindowFlags shaped = (f & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (shaped != f)
        dialog->setWindowFlags(shaped);
}

// The window system cuts a title wider than its window ("沐衡出入库…管理软件"
// on a one-line box): a box is made wide enough for its caption, the title
// bar's icon and buttons.
void widenForTitle(QMessageBox& mb)
{
    QFont bold = mb.font();
    bold.setBold(true);
    const int need = QFontMetrics(bold).horizontalAdvance(mb.windowTitle()) + 120;
    if (auto* grid = qobject_cast<QGridLayout*>(mb.layout()))
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// Runs a modal dialog, then gives the activation back to the window that
// had it: on a desktop without a window manager no window is active when a
// dialog closes, and the keys typed next would reach a window that does
// not know it has them (its focused button would not take Enter).
//
// A dialog that held work shows takes the clerk's input, once what came
// before it is dropped. Input still waiting when the dialog closes (the
// program was busy: a click on the menu queued behind the Esc that closed
// it) is dropped before the window that opened the dialog goes on, so that
// it never lands on the windows behind, which might close that window while
// its handler is still running.
int execReturningActivation(QDialog& dialog)
{
    ScreenFit::fit(&dialog);
    const HeldInput::Lifted lifted;
    std::optional<HeldInput> closing;
    const QMetaObject::Connection finished = QObject::connect(&dialog, &QDialog::finished, [&closing] {
        if (!closing)
            closing.emplace();
    });
    const QPointer<QWidget> before = QApplication::activeWindow();
    const int result = dialog.exec();
    QObject::disconnect(finished);
    closing.reset();
    if (before && before->isVisible() && QApplication::activeWindow() != before)
        before->activateWindow();
    return result;
}

QWidget* parentWidget()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

Msg::Answer askInPerson(const Msg::Request& r)
{
    const HeldInput::Lifted lifted;  // the clerk answers it, not a key pressed while the program was busy
    Msg::Answer a;
    switch (r.kind) {
    case Msg::Request::Box: {
        QMessageBox mb(parentWidget());
        shapeTitleBar(&mb);
        mb.setWindowTitle(r.caption);
        mb.setText(r.text);
        if (!r.details.isEmpty())
            mb.setDetailedText(r.details);
        mb.setIcon(r.icon == Msg::Information ? QMessageBox::Information
                   : r.icon == Msg::Warning   ? QMessageBox::Warning
                   : r.icon == Msg::Critical  ? QMessageBox::Critical
                   : r.icon == Msg::Question  ? QMessageBox::Question
                                              : QMessageBox::NoIcon);
        QList<std::pair<QAbstractButton*, int>> map;
        auto add = [&](int b, QMessageBox::StandardButton sb, const QString& text) {
            if (r.buttons & b) {
                QAbstractButton* btn = mb.addButton(sb);
                btn->setText(text);
                map << std::make_pair(btn, b);
            }
        };
        add(Msg::Yes, QMessageBox::Yes, QStringLiteral("是(&Y)"));
        add(Msg::No, QMessageBox::No, QStringLiteral("否(&N)"));
        add(Msg::Ok, QMessageBox::Ok, QStringLiteral("确定"));
        add(Msg::Cancel, QMessageBox::Cancel, QStringLiteral("取消"));
        for (const auto& [b, text] : {std::pair{int(Msg::CopyPath), "复制路径"}, std::pair{int(Msg::OpenFolder), "打开文件夹"}})
            if (r.buttons & b)
                map << std::make_pair(static_cast<QAbstractButton*>(mb.addButton(QString::fromUtf8(text), QMessageBox::ActionRole)), b);
        if ((r.buttons & (Msg::CopyPath | Msg::OpenFolder)) && (r.buttons & Msg::Ok)) {
            mb.setDefaultButton(QMessageBox::Ok);
            mb.setEscapeButton(QMessageBox::Ok);
        }
        if (r.buttons & Msg::Destructive)
            mb.setDefaultButton((r.buttons & Msg::No) ? QMessageBox::No : QMessageBox::Cancel);
        widenForTitle(mb);  // once the layout is final
        execReturningActivation(mb);
        a.button = (r.buttons & Msg::Cancel) ? Msg::Cancel : (r.buttons & Msg::No) ? Msg::No : Msg::Ok;
        for (auto& [btn, b] : map)
            if (mb.clickedButton() == btn)
                a.button = b;
        return a;
    }
    case Msg::Request::Input: {
        bool ok = false;
        a.text = QInputDialog::getText(parentWidget(), r.caption, r.text, QLineEdit::Normal, r.defaultText, &ok);
        a.accepted = ok;
        return a;
    }
    case Msg::Request::Desktop:
        a.accepted = QDesktopServices::openUrl(QUrl::fromLocalFile(r.text));
        return a;
    case Msg::Request::OpenFile:
    case Msg::Request::SaveFile:
    case Msg::Request::Directory: {
        const FileDialog::Purpose purpose = r.kind == Msg::Request::OpenFile ? FileDialog::OpenFile
                                            : r.kind == Msg::Request::SaveFile ? FileDialog::SaveFile
                                                                               : FileDialog::ChooseFolder;
        FileDialog d(purpose, parentWidget(), r.caption, r.dir, r.filter);
        ScreenFit::fit(&d);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
            a.text = d.selectedFiles().constFirst();
            a.filter = d.selectedNameFilter();
        }
        break;
    }
    }
    a.accepted = !a.text.isEmpty();
    return a;
}

Msg::Answer askNow(const Msg::Request& r)
{
    return handler() ? handler()(r) : askInPerson(r);
}

// A database another program holds is told of once for each piece of work:
// the box says it, and while it is shown the work that raised it does not
// wait for the file again; what the same work runs into after it, the file
// still held, is not told a second time.
Msg::Answer ask(const Msg::Request& r)
{
    if (r.kind != Msg::Request::Box)
        return askNow(r);
    if (BusyWait::tellsOfBusyFile(r.text) && !BusyWait::firstToTell())
        return Msg::Answer{};
    BusyWait::hold();
    struct Release {
        ~Release() { BusyWait::release(); }
    } release;
    return askNow(r);
}
} // namespace

namespace Msg {

void show(const QString& text)
{
    box(text, Application::title(), Ok, NoIcon);
}

int box(const QString& text, const QString& caption, int buttons, Icon icon)
{
    Request r;
    r.kind = Request::Box;
    r.caption = caption;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    return ask(r).button;
}

void info(const QString& text, const QString& caption) { box(text, caption, Ok, Information); }
void warning(const QString& text, const QString& caption) { box(text, caption, Ok, Warning); }
void error(const QString& text, const QString& caption) { box(text, caption, Ok, Critical); }

void error(const QString& text, const QString& caption, const QString& details)
{
    Request r;
    r.kind = Request::Box;
    r.caption = caption;
    r.text = text;
    r.icon = Critical;
    r.details = details;
    ask(r);
}

bool question(const QString& text, const QString& caption)
{
    return box(text, caption, Yes | No, Question) == Yes;
}

bool confirmDestructive(const QString& text, const QString& caption)
{
    return box(text, caption, Yes | No | Destructive, Question) == Yes;
}

bool input(const QString& caption, const QString& prompt, QString& value)
{
    Request r;
    r.kind = Request::Input;
    r.caption = caption;
    r.text = prompt;
    r.defaultText = value;
    Answer a = ask(r);
    if (a.accepted)
        value = a.text;
    return a.accepted;
}

static QString fileRequest(Request::Kind k, const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter = nullptr)
{
    Request r;
    r.kind = k;
    r.caption = caption;
    r.dir = dir;
    r.filter = filter;
    Answer a = ask(r);
    if (selectedFilter)
        *selectedFilter = a.filter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : a.filter;
    return a.accepted ? a.text : QString();
}

QString openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return fileRequest(Request::OpenFile, caption, dir, filter);
}

QString SaveTarget::failure(const QString& lead, const std::exception& e) const
{
    const auto* f = dynamic_cast<const FileWrite::Error*>(&e);
    QString text = lead + QLatin1Char('\n')
        + (f ? f->message() : QStringLiteral("%1\n文件：%2").arg(ErrorReport::textOf(e), QDir::toNativeSeparators(path)));
    if (existing == FileWrite::Existing::Replace)
        text += QStringLiteral("\n原来的文件没有改动。");
    return text;
}

QString withFilterExtension(const QString& typed, const QString& filter)
{
    if (!QFileInfo(typed).suffix().isEmpty())
        return typed;
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s;)*]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? typed + m.captured(1) : typed;
}

SaveTarget saveFile(const SaveBox& b)
{
    SaveTarget t;
    const QString typed = fileRequest(Request::SaveFile, b.caption, b.dir, b.filter, &t.filter);
    if (typed.isEmpty())
        return {};
    const QString path = b.complete ? b.complete(typed, t.filter) : typed;
    if (path.isEmpty())
        return {};
    QStringList there;
    for (const QString& f : b.files ? b.files(path) : QStringList{path})
        if (QFileInfo::exists(f) || QFileInfo(f).isSymLink())
            there << QDir::toNativeSeparators(f);
    if (!there.isEmpty()) {
        // Many pages written as many pictures: the first few are named.
        constexpr int named = 10;
        QString list = there.mid(0, named).join(QLatin1Char('\n'));
        if (there.size() > named)
            list += QStringLiteral("\n……共%1个文件").arg(there.size());
        const QString question = there.size() == 1 ? b.question : QStringLiteral("这些文件已经存在，要覆盖吗？");
        const int yes = (b.questionButtons & Yes) ? Yes : Ok;
        if (box(question + QLatin1Char('\n') + list, b.questionCaption, b.questionButtons | Destructive, b.questionIcon)
            != yes)
            return {};
        t.existing = FileWrite::Existing::Replace;
    }
    t.path = path;
    return t;
}

QString existingDirectory(const QString& caption, const QString& dir)
{
    return fileRequest(Request::Directory, caption, dir, QString());
}

bool openWithDesktop(const QString& path)
{
    Request r;
    r.kind = Request::Desktop;
    r.text = path;
    return askNow(r).accepted;
}

void showPath(const QString& text, const QString& path, const QString& folder, const QString& caption, Icon icon)
{
    const QString title = caption.isEmpty() ? Application::title() : caption;
    const QString shown = QDir::toNativeSeparators(path);
    const int pressed = box(text + QLatin1Char('\n') + shown, title, Ok | CopyPath | (folder.isEmpty() ? 0 : OpenFolder), icon);
    if (pressed == CopyPath) {
        QGuiApplication::clipboard()->setText(shown);
    } else if (pressed == OpenFolder && !openWithDesktop(folder)) {
        // The opener is a second step: when it does nothing, the folder is
        // said again, to be found by hand.
        const QString where = QDir::toNativeSeparators(folder);
        if (box(QStringLiteral("没有程序打开这个文件夹（这台电脑上可能没有文件管理器），请自己打开这个文件夹：\n") + where,
                title, Ok | CopyPath, Warning)
            == CopyPath)
            QGuiApplication::clipboard()->setText(where);
    }
}

int exec(QDialog& dialog)
{
    shapeTitleBar(&dialog);
    if (dialogHook()) {
        // The hook answers in the clerk's place, as the clerk can: once the
        // dialog takes input (a preview laying out its first pages does not).
        struct Answer {
            static void when(DialogHook hook, QDialog* d)
            {
                QTimer::singleShot(0, d, [hook, d] {
                    if (HeldInput::holding())
                        when(hook, d);
                    else
                        hook(d);
                });
            }
        };
        Answer::when(dialogHook(), &dialog);
    } else if (handler()) {
        // Under a test handler without a dialog hook nobody could answer the
        // dialog: close it at once instead of blocking the run.
        QDialog* d = &dialog;
        QTimer::singleShot(0, d, [d] { d->reject(); });
    }
    return execReturningActivation(dialog);
}

void showException(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        error(db->message(), Application::title(), db->details());
    else
        error(ErrorReport::textOf(e), Application::title());
}

void setHandler(Handler h) { handler() = std::move(h); }
Answer inPerson(const Request& r) { return askInPerson(r); }
void setDialogHook(DialogHook h) { dialogHook() = std::move(h); }
bool testMode() { return bool(handler()); }

} // namespace Msg
