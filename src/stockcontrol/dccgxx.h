#pragma once
#include "documents/sourcepicker.h"

// 采购记录查询: the request picker. It lists the purchase documents of the
// kind held in PurchaseDocKind by counterparty text (its ">>>" looks up the
// branches, the warehouses a request is made out to), period and contract
// number (qddhzcx) and the lines of the one last loaded (qddmxcx), every line
// ticked in dd_cgmxb when loaded; 全选 ticks or clears them all. Its opener
// (the transfer window's 直接选择申请单) clicks 查询 before showing it, so
// the first list has no period; the ticks stay in the request's lines.
class TFormdccgxx : public TSourcePicker {
    Q_OBJECT
public:
    explicit TFormdccgxx(QWidget* owner = nullptr);
};

extern TFormdccgxx* Formdccgxx;
