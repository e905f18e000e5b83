#pragma once
#include "documents/lineeditdialog.h"

#include <QString>

// 调拨修改: changes one line of the transfer being entered (unit and
// quantity; the maker, dates and batch carried through unseen). The
// transfer window fills it, shows it and reads it back
// (TFormxzdb::editCurrentLine); 确定 closes it only on a quantity that
// is a number and a unit of the goods.
class TFormdbxg : public TLineEditDialog {
    Q_OBJECT
public:
    explicit TFormdbxg(QWidget* owner = nullptr);

    // Said after a unit that is not the goods' (a transfer counts single
    // pieces): how the window wants it typed.
    QString unitHint;

    void BitBtn1Click();
};

extern TFormdbxg* Formdbxg;
