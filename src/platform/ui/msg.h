#pragma once
#include "platform/filewrite.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Every message box, question, input box, file dialog and modal dialog of
// the program goes through here, so a test can read what was shown and
// answer it without a person.
namespace Msg {

enum Icon { NoIcon, Information, Warning, Critical, Question };
// Destructive marks a question whose 是 (or 确定) deletes or overwrites
// something: its box opens with 否 (or 取消) as the default button, so that
// Enter keeps what is there.
// CopyPath (复制路径) and OpenFolder (打开文件夹) are the buttons of a box
// that names a path (showPath).
enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Destructive = 0x10, CopyPath = 0x20, OpenFolder = 0x40 };

struct Request {
    // Desktop: a path handed to the desktop's opener (the path in text);
    // the answer's `accepted` says whether something took it.
    enum Kind { Box, Input, OpenFile, SaveFile, Directory, Desktop };
    Kind kind = Box;
    QString caption, text;
    Icon icon = NoIcon;
    int buttons = Ok;
    QString dir, filter, defaultText;  // file dialogs and input boxes
    QString details;  // a box's details part: the technical text behind its message
};

struct Answer {
    int button = Ok;   // for boxes
    QString text;      // input text or chosen path; empty path = cancelled
    bool accepted = true;
    QString filter;    // the filter entry chosen in a file dialog (empty: the first)
};

// A plain box with OK, captioned with the program's title.
void show(const QString& text);
// Boxes with a caption and icon; each returns the button pressed.
int box(const QString& text, const QString& caption, int buttons, Icon icon);
void info(const QString& text, const QString& caption = QStringLiteral("提示"));
void warning(const QString& text, const QString& caption = QStringLiteral("警告"));
void error(const QString& text, const QString& caption = QStringLiteral("错误"));
// An error box whose details part, closed at first, holds `details`.
void error(const QString& text, const QString& caption, const QString& details);
// A yes/no question with the question icon; true for yes.
bool question(const QString& text, const QString& caption = QStringLiteral("提示"));
// The same for a question whose 是 deletes or overwrites something (a
// record, a document's lines, a file, the whole database): it opens with
// 否 as the default, so only 是 itself goes on. True for yes.
bool confirmDestructive(const QString& text, const QString& caption = QStringLiteral("询问"));

// Input box; returns false when cancelled.
bool input(const QString& caption, const QString& prompt, QString& value);

// File dialogs; an empty result means cancelled.
QString openFileName(const QString& caption, const QString& dir, const QString& filter);
QString existingDirectory(const QString& caption, const QString& dir);

// The save box of every file the clerk names. The name typed is completed
// (an extension added) before anything is asked, and the question about a
// file already there names the file that will be written: nothing is
// replaced unless the clerk says 是 (or 确定) to it. The box of the file
// dialog itself asks nothing.
struct SaveBox {
    QString caption, dir, filter;  // filter: entries separated by ";;"
    // The name written for the name typed and the filter entry chosen; an
    // empty one stops. Unset: the name as typed.
    std::function<QString(const QString& typed, const QString& filter)> complete;
    // The files a write under that name makes. Unset: that file alone.
    std::function<QStringList(const QString& path)> files;
    // The question when one of them is there; beneath it the files that are.
    QString question = QStringLiteral("该文件已经存在，要覆盖吗？");
    QString questionCaption = QStringLiteral("询问");
    int questionButtons = Yes | No;
    Icon questionIcon = Question;
};
struct SaveTarget {
    QString path;    // empty: nothing to write (cancelled, or the question not answered 是)
    QString filter;  // the filter entry chosen
    // Replace once the clerk agreed to replace what is there; Keep where
    // nothing was (a file made there meanwhile then stays).
    FileWrite::Existing existing = FileWrite::Existing::Keep;
    bool chosen() const { return !path.isEmpty(); }
    // What a write to it that failed says: lead, then why and the file (a
    // FileWrite::Error's reason; another error's own text), and that the
    // file that was there is as it was.
    QString failure(const QString& lead, const std::exception& e) const;
};
SaveTarget saveFile(const SaveBox& box);
// A completion for SaveBox: a name without an extension gets that of the
// filter entry chosen (".png" for "PNG 图片 (*.png)").
QString withFilterExtension(const QString& typed, const QString& filter);

// A box that says text and, beneath it, the full path of the file written
// (or the folder meant), so that the clerk knows where to look whatever the
// desktop has: 确定, 复制路径 (the path to the clipboard) and, given a
// folder, 打开文件夹, which hands the folder to the desktop's opener and
// says so, the path again, when nothing takes it. An empty caption is the
// program's title.
void showPath(const QString& text, const QString& path, const QString& folder = QString(),
              const QString& caption = QString(), Icon icon = NoIcon);
// Hands a file or folder to the desktop's opener; false when nothing took it.
bool openWithDesktop(const QString& path);

// Runs a modal dialog; a test hook receives it once it is shown. It opens
// fitted to the screen it opens on (platform/ui/screenfit.h), as every box
// and file dialog here does. The dialog's title bar gets a close box only,
// unless the dialog asks for a minimise or maximise box.
int exec(QDialog& dialog);

// The application's default error box for an exception that left a handler;
// a database error's own report goes into the box's details part.
void showException(const std::exception& e);

// ---- test hooks
using Handler = std::function<Answer(const Request&)>;
using DialogHook = std::function<void(QDialog*)>;
void setHandler(Handler h);          // null restores the real dialogs
Answer inPerson(const Request& r);   // the real dialog, for a handler that lets one through
void setDialogHook(DialogHook h);    // called for every dialog that exec() shows
bool testMode();

} // namespace Msg
