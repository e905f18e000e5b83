#pragma once
// What the picture run stands on: the program's main window over a fresh
// program folder (as the tests lay it out), every window installed, admin
// logged in through the real login dialog, and helpers that grab a window
// into the manual's picture folder.
#include "shell/coretest.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// One line of a document: what is typed to find the goods, the goods'
// code, quantity and price (empty: the price the program fills in).
struct Line {
    const char *search, *code, *qty, *price;
};

class ManualShots : public CoreTest {
protected:
    void SetUp() override;

    // The program folder is named as a shop's: 沐衡仓库管理 in
    // $MANUALSHOTS_HOME (a new or empty folder, left there after the run),
    // else under home/店主 inside the run's temporary folder.
    QString programFolderIn(const QString& scratch) const override;

    // The folder the pictures go to: $MANUALSHOTS_DIR, else 操作说明/图 of
    // the source tree.
    static QString pictureDir();

    // Saves a picture of the main window (with its open work window) as
    // `name`.png; a dialog is pictured alone under a title strip that
    // carries its caption, as the desktop's frame would.
    void shot(const QString& name, QWidget* w = nullptr);

    // The next dialogs the program runs are handed to these in order; a
    // dialog with none queued is pictured as "unexpected-…" and rejected,
    // so a changed window shows up in the picture folder.
    void onNextDialog(std::function<void(QDialog*)> handler) { hooks_.push_back(std::move(handler)); }
    void forgetDialogs() { hooks_.clear(); }

    // With $MANUALSHOTS_CONTROLS set, every picture's visible captions are
    // listed on standard output: the texts the manual quotes.
    static void listControls(QWidget* w, const QString& name);

    void fileLike(const char* table, const char* key, const char* model);
    void newRecord(QWidget* window, const char* category, std::initializer_list<std::pair<const char*, const char*>> fields,
                   const QString& picture = QString());
    void pickGoods(QDialog* d, const Line& l, const QString& picture);
    void sellLines(QDialog* d, std::initializer_list<Line> lines, const QString& picture = QString());
    void changeLine(QDialog* d, const char* code, const char* qty);

private:
    std::deque<std::function<void(QDialog*)>> hooks_;
};

// Chooses the entry of a drop-down by its text.
void choose(QWidget* parent, const char* combo, const QString& text);
