#pragma once
#include "masterdata/reminderlist.h"

// The expiry list: stock rows with a quantity whose expiry date falls
// within a number of days from today, expired rows included.
class TFormdqcx : public ReminderListForm {
    Q_OBJECT
public:
    explicit TFormdqcx(QWidget* parent = nullptr);
    ~TFormdqcx() override;

    void BitBtn38Click() override;  // 查询
    void BitBtn1Click() override;   // 导出Excel

private:
    QLineEdit* edit41_;
};

extern TFormdqcx* Formdqcx;
