#pragma once
#include "masterdata/categorypicker.h"

// The customer picker (客户资料查询) over qkhcx.
class TFormdckhmlq : public TCategoryPicker {
    Q_OBJECT
public:
    explicit TFormdckhmlq(QWidget* owner = nullptr);

protected:
    TMasterEditor* createEditor() override;
};

extern TFormdckhmlq* Formdckhmlq;
