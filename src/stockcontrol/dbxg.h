#pragma once
#include "documents/lineeditdialog.h"

// 调拨修改: changes one line of the transfer being entered (unit and
// quantity; the maker, dates and batch carried through unseen). The
// transfer window fills it, shows it and reads it back
// (TFormxzdb::editCurrentLine); 确定 closes it only on a quantity that
// is a number.
class TFormdbxg : public TLineEditDialog {
    Q_OBJECT
public:
    explicit TFormdbxg(QWidget* owner = nullptr);

    void BitBtn1Click();
};

extern TFormdbxg* Formdbxg;
