#pragma once
#include "masterdata/categorypicker.h"
#include "masterdata/data/masterrows.h"
#include "masterdata/pickprotocol.h"

#include <optional>

class QTimer;

// The goods picker (商品资料查询) over qspcx, which its caller fills with
// goods rows. Several goods are chosen by ticking them: the ticks live in
// the goods table itself (dd_spmcb.sfxz, the whole-box tick sfzx), so they
// outlast a tree click and the picker, until the next clearing. Its own
// 查询 clears every tick. Beside the grid, 主仓库存数量 shows the stock of
// the row clicked (shown for branch requests only).
//
// Grid columns by index: 0 选择 (sfxz), 1 整箱 (sfzx, hidden), 2 商品编号,
// 3 商品名称, 4 型号规格, 5 单位, 6 单个进货价, 7 单个销售价, 8 备注说明.
// Buttons a caller may show or hide: 新增 BitBtn4 and 修改 BitBtn1 (hidden
// at first), 返回 BitBtn2 (hidden), 选择 BitBtn5 and 取消 BitBtn6.
class TFormdcspmlq : public TCategoryPicker {
    Q_OBJECT
public:
    explicit TFormdcspmlq(QWidget* owner = nullptr);

    QLabel* Label6;
    QLineEdit* Edit2;      // stock figure
    QPushButton* BitBtn2;  // 返回
    QTimer* Timer1;

    // Shows or hides a grid column by its index (see above).
    void setColumnVisible(int index, bool visible);

    void SearchClick() override;  // 查询: clears every tick, then searches
    void dbgrid3MouseDown();  // stock of the goods in its first stock row
    void dbgrid3CellClick();  // 50 ms later: the stock in the main warehouse
    void Timer1Timer();

protected:
    void FormShow() override;
    TMasterEditor* createEditor() override;

private:
    Query* currentGoods();
    // The quantity of the goods' first stock row, in the warehouse when one
    // is named; 0 without a row.
    double storedStock(const QString& spbh, const std::optional<QString>& ckmc = std::nullopt);
    void showStock(double pieces);
};

extern TFormdcspmlq* Formdcspmlq;

// Each goods choice clears the ticks (ClearGoodsTicks, masterrows.h)
// before it loads the picker's rows.

// Fills q (qspcx) with the goods whose code begins with the text or whose
// name, initials or model contain it, by code and name.
void OpenGoodsSearch(Query& q, const QString& text);

struct GoodsPickOptions {
    // The picker opens also when q holds no row (先添加商品).
    bool alwaysOpen = false;
    // Shows 新增/修改, hides columns ... before the picker opens.
    std::function<void(TFormdcspmlq&)> prepare;
};

// The choice of several goods for document lines. The caller has cleared
// the ticks and filled q; the picker opens for one row as for many. On
// 选择 `take` is called once for each ticked goods row of q, on that row,
// with the number of goods ticked in the whole table: one means "fill the
// line editors", more means "add a line". A tick that lies outside the rows
// the picker shows at the end counts but is not walked, unless it is the
// only one: then that goods item is taken. No tick at all says
// "至少要钩先一条记录！". The picker is freed and q closed in every case.
PickOutcome PickTickedGoods(QWidget* owner, Query& q, const GoodsPickOptions& options,
                            const std::function<void(Query& row, int ticked)>& take);
