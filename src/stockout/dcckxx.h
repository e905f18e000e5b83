#pragma once
#include "documents/sourcepicker.h"

// 出库信息查询: the stock-out document a stock-out return gives back, and
// the lines of it that come back; single lines may be unticked.
class TFormdcckxx : public TSourcePicker {
    Q_OBJECT
public:
    explicit TFormdcckxx(QWidget* owner = nullptr);
};

extern TFormdcckxx* Formdcckxx;
