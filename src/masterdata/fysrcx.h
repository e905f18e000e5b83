#pragma once
#include "masterdata/reminderlist.h"

// The birthday list: members found by the start of their code, name or
// phone, in a branch, with a birthday "MM-DD".
class TFormfysrcx : public ReminderListForm {
    Q_OBJECT
public:
    explicit TFormfysrcx(QWidget* parent = nullptr);
    ~TFormfysrcx() override;

    void BitBtn38Click() override;  // 查询
    void BitBtn1Click() override;   // 导出Excel

    // A typed birthday ("9-1", "09-01", "02-29") as "MM-DD"; empty when it
    // is no month and day. February 29 counts, whatever the year.
    static QString birthdayKey(const QString& typed);

private:
    QLineEdit* edit41_;
    QLineEdit* edit1_;
};

extern TFormfysrcx* Formfysrcx;
