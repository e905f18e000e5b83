#pragma once
#include "documents/sourcepicker.h"

// 入库信息查询: the stock-in document a stock-in return is made against,
// and the lines of it that go back.
class TFormdcrkxx : public TSourcePicker {
    Q_OBJECT
public:
    explicit TFormdcrkxx(QWidget* owner = nullptr);
};

extern TFormdcrkxx* Formdcrkxx;
