#pragma once
#include "documentcore/entrycore.h"
#include "documents/lineeditdialog.h"

#include <QString>

// 调拨修改: changes one line of the transfer being entered (unit and
// quantity; the maker, dates and batch carried through unseen). The
// transfer window fills it, shows it and reads it back
// (TFormxzdb::editCurrentLine); 确定 closes it only on a line the add
// takes (checkedLine).
class TFormdbxg : public TLineEditDialog {
    Q_OBJECT
public:
    explicit TFormdbxg(QWidget* owner = nullptr);

    // Said after a unit that is not the goods' (a transfer counts single
    // pieces): how the window wants it typed.
    QString unitHint;

    // The line as changed, through the add's checks (Entry::checkedLine: a
    // quantity that is no number or beyond the books, a unit not of the
    // goods, a worth at purchase price the books cannot hold) and its dates
    // read; raises DbError with the refusal.
    Entry::CheckedLine checkedLine() const;

    void BitBtn1Click();
};

extern TFormdbxg* Formdbxg;
