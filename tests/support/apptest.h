#pragma once
#include "platform/db/query.h"
#include "platform/ui/msg.h"
#include "support/data/dbtest.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// What the message service was asked to show, and the answers queued for it.
struct MessageLog {
    std::vector<Msg::Request> shown;
    std::deque<Msg::Answer> answers;  // taken in order; default: Yes/OK, cancel for files
    // Whether a box runs the event loop while it is shown, as a shown box
    // does (timers fire, posted work runs); off, a box answers at once.
    bool boxesRunTheEventLoop = false;
    // Whether the desktop's opener takes what is handed to it (a request of
    // kind Desktop, logged with the rest and answered by this alone): not
    // by default, as on a desktop without a file manager.
    bool desktopOpens = false;
    QStringList texts() const;
    QString last() const;
    bool contains(const QString& text) const;
    void clear() { shown.clear(); }
    void answer(int button) { Msg::Answer a; a.button = button; answers.push_back(a); }
    void answerText(const QString& text, bool accepted = true)
    {
        Msg::Answer a;
        a.text = text;
        a.accepted = accepted;
        answers.push_back(a);
    }
};

// The data fixture (a fresh program folder, the prepared database, the data
// module connected) with every message and dialog answered by the test.
class AppTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    MessageLog msgs;

    // Dialogs shown through Msg::exec are handed to these in order; a dialog
    // with no handler queued is rejected and recorded as unexpected.
    void onDialog(std::function<void(QDialog*)> handler) { dialogs_.push_back(std::move(handler)); }
    // Drops the handlers no dialog took (a window that showed none).
    void forgetDialogHandlers() { dialogs_.clear(); }
    QStringList unexpectedDialogs;
    // Answers the next dialog, which must be the print dialog, as a clerk
    // who prints to a file: 打印到文件(PDF), the file `pdf`, OK.
    void printTo(const QString& pdf);

    // Runs `action` with the program's real message boxes and presses Enter
    // on each box it shows, as a clerk who hits Enter on whatever comes up;
    // returns the texts of the boxes in order. Input boxes and file dialogs
    // are answered by the log meanwhile, and every message after.
    QStringList enterOnEveryBox(const std::function<void()>& action);

private:
    void answerDialog(QDialog* d);
    void logMessages();  // the message log answers every message
    Msg::Answer logged(const Msg::Request& r);  // the log's answer to one
    std::deque<std::function<void(QDialog*)>> dialogs_;
    int boxesShown_ = 0;  // boxes running the event loop (boxesRunTheEventLoop)
};

// Finds a child by its component name; fails the test when missing.
template <class T>
T* child(QObject* parent, const QString& name)
{
    T* c = parent->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << "no child " << name.toStdString();
    return c;
}

// Tests may run as root, to whom file permissions are no obstacle. While one
// of these lives, this thread's file access is checked as an ordinary user,
// so that a file without write permission is read-only to the code under
// test; the folders down to the database are opened to that user. active()
// is false where the system refuses the switch.
class OrdinaryUserFiles {
public:
    explicit OrdinaryUserFiles(const QString& programDir);
    ~OrdinaryUserFiles();
    bool active() const { return active_; }
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;

private:
    bool switched_ = false;
    bool active_ = false;
};
// Takes every write permission from a file.
void makeReadOnly(const QString& path);

void clickButton(QObject* parent, const QString& name);
class DbGrid;
// Clicks, as a person does, the cell in grid column `col` of the first row
// whose field `field` reads `value`; fails the test when no row does.
void clickGridRow(DbGrid* grid, const QString& field, const QString& value, int col = 0);
void typeText(QLineEdit* edit, const QString& text);  // replaces the text by typed keys (Chinese included)
// Types where the field's cursor is, as typeText does (an edit, a box, a note).
void typeInto(QWidget* field, const QString& text);
// Types each character as a key press that carries it, as an input method
// in full-width mode types １２．５ (QTest::keyClicks sends Latin-1 only).
void typeKeys(QWidget* field, const QString& text);
// Replaces the text as the program's own code may (QLineEdit::insert), past
// the keys and the paste rule: text no clerk can type or paste into a number
// field (abc, inf), to see that what reads the field refuses it all the same.
void pasteText(QLineEdit* edit, const QString& text);
// Pastes `clipboard` as a clerk does through the field's right-click menu:
// the menu opened on the field, its 粘贴 clicked. Fails the test when the
// menu or its 粘贴 is missing or disabled.
void pasteByMenu(QLineEdit* edit, const QString& clipboard);
// The ways a clerk pastes: Ctrl+V, Shift+Insert, 粘贴 of the right-click menu.
enum class PasteWay { CtrlV, ShiftInsert, Menu };
inline constexpr PasteWay kPasteWays[] = {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::Menu};
const char* nameOf(PasteWay way);
// Pastes `clipboard` into the field, over what is selected there, the given way.
void pasteBy(PasteWay way, QLineEdit* edit, const QString& clipboard);
// A text pasted and what the field then holds; an empty result: refused,
// the field as it was.
struct PasteCase {
    const char* clipboard;
    const char* result;
};
// Pastes each case's text over `shown`, selected in the field, every way a
// clerk pastes, and checks what the field then holds; a refused paste, and
// only that, says `refusal` (%1: the pasted text, trimmed).
void expectPastes(MessageLog& msgs, QLineEdit* edit, const QString& shown, const std::vector<PasteCase>& cases,
                  const QString& refusal);
// Commits text into the field as an input method does.
void commitText(QWidget* field, const QString& text);
void pressKey(QWidget* w, int key);
// A click on the middle of the widget as the window system hands it on:
// queued until the program takes it, whatever it is doing meanwhile.
void postClick(QWidget* w);
class QScreen;
// The smallest screen of the two the desktop tests run on
// (tests/support/screens.json): 1024×768.
QScreen* smallestTestScreen();
// Lets queued events run (timers, deferred deletes).
void processEvents(int ms = 0);
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 3000);
