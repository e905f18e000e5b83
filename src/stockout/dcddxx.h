#pragma once
#include "documents/sourcepicker.h"

#include <QString>

// 查询订单信息: a sales order an entry window takes over. Orders are found by
// customer text, period and contract number; the lines of the order last
// loaded are shown all ticked, and single lines may be unticked. The
// caller runs the query (BitBtn1) before showing it; the show runs it again
// over the period it displays. On 选择 (6) the caller takes the order whose
// lines are shown (loadedNumber) with its ticked lines, then clears the
// ticks.
class TFormdcddxx : public TSourcePicker {
    Q_OBJECT
public:
    explicit TFormdcddxx(QWidget* owner = nullptr);
};

extern TFormdcddxx* Formdcddxx;
