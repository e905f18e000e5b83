#pragma once
// The pieces the stock-control dialogs are built from.
#include "masterdata/masterdata.h"
#include "stockcontrol/stockrows.h"

#include <functional>
#include <initializer_list>

class FlowLayout;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// An edit of a dialog's form, named and wide enough for a name.
QLineEdit* FormEdit(QWidget* dialog, const char* name, bool readOnly);

// The row 保存 (BitBtn1) | 返回 (BitBtn2, which closes the dialog), and the
// hidden ini that the caller clicks before filling the dialog.
QHBoxLayout* SaveReturnRow(QDialog* dialog, QPushButton*& save, QPushButton*& back, QPushButton*& ini);

// The band "查询条件" of the stock-control lists: labelled fields and
// buttons in a row that wraps onto more rows where the window is narrower
// (a label stays with its field).
class SearchBand {
public:
    explicit SearchBand(QWidget* owner);
    QGroupBox* group() const { return group_; }
    QLineEdit* edit(const char* name, const char* label, int width);
    void add(QWidget* field, const char* label);
    QPushButton* button(const char* name, const char* caption);
    void finish();  // nothing more comes into the band

private:
    QGroupBox* group_;
    FlowLayout* row_;
};

// The goods item of the code typed into `code`; when no goods item has it,
// says so, puts the focus back into the edit and gives nothing.
std::optional<GoodsItem> TypedGoods(QLineEdit* code);

// The goods choice of the stock dialogs: the goods picker over the goods
// whose code begins with the text or whose name, initials or model contain
// it, shown also for one match (its ticks cleared first, not looked at);
// `take` gets the goods item chosen. No match opens nothing.
PickOutcome ChooseGoods(QWidget* owner, const QString& text, const std::function<void(const GoodsItem&)>& take,
                        bool hideSalePrice = false);

// Tab goes through the controls in this order, as they stand in the band
// from left to right (a date's ">>>" right after its date, reached while
// it shows).
void TabChain(std::initializer_list<QWidget*> controls);
