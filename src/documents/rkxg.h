#pragma once
#include <QDate>
#include "documents/lineeditdialog.h"
#include <QVariantMap>
#include <functional>
#include <optional>

struct DocumentKind;
class QLineEdit;
class QPushButton;
class Query;

// The values of a line as the dialog hands them back, read and checked.
struct LineEditValues {
    double sl = 0, dj = 0, je = 0;
    double se = 0;  // the tax, where the kind's lines carry one
    QString dw, bzsm, ph;
    QDate scrq, yxrq;  // invalid: empty
};

// 修改信息: changes one line of a document being entered (unit, quantity,
// unit price, amount). The dialog reads and writes no table; its callers
// (the entry windows) load the line into it and write it back.
class TFormrkxg : public TLineEditDialog {
    Q_OBJECT
public:
    explicit TFormrkxg(QWidget* owner = nullptr);

    QLineEdit* Edit13;   // unit price
    QLineEdit* Edit14;   // amount
    QPushButton* comje;

    // Fills the unit list (lookup list "商品单位") and the controls from the
    // current row of a scratch-line query; the unit is the one the line
    // reads in the grid (WholeBox::kShownUnit where the query selects it).
    void loadLine(Query& line);
    // The line as changed passes the add's checks as a line of kind `k`
    // (Entry::checkedLine: its unit, `hint` after a refusal on a line of
    // single pieces; the bound of the books on its figures and tax); with
    // none given only its figures are read.
    void checkAs(const DocumentKind* k, const QString& hint);
    // The controls read back; raises DbError with a message naming the
    // field when a number or date does not convert. The figures follow the
    // line editors' rule (Entry::lineFigures): the line's own amount left
    // as it was stays, an amount filled in from a changed quantity or price
    // is the kept quantity × price in cents, an amount typed over sets the
    // price; one typed on a quantity of 0 raises DbError with its refusal,
    // as does a line the add would refuse (checkAs).
    LineEditValues values() const;

    void comjeClick();
    void BitBtn1Click();  // checks the values, then closes with 6

private:
    const DocumentKind* kind_ = nullptr;
    QString unitHint_;
    bool wholeBox_ = false;  // the line loaded counts whole boxes (sfzx)
    std::optional<double> slz_;  // the line's tax rate, where it keeps one
    bool amountFilled_ = false;  // comje wrote the amount since the line was loaded
};

extern TFormrkxg* Formrkxg;

// What a caller of the dialog adds to the common update of its line.
struct LineEditCall {
    const DocumentKind* kind = nullptr;  // whose scratch line is changed
    // Refuses the values (with its own message) before anything is written:
    // the stock-out's stock check.
    std::function<bool(const LineEditValues&)> accept;
    // Further columns written with the line: the purchase's tax, a return's
    // shelf life.
    std::function<QVariantMap(const LineEditValues&)> extraColumns;
    // How whole boxes are marked in the caller's window, said after a unit
    // refused on a line of single pieces.
    QString unitHint;
};

// Runs the dialog over the current row of `lines` and on 确定 writes the
// line back by its iid: sl, dj, je, bzsm, scrq, dw, yxrq, ph and the
// caller's columns. Nothing happens when `lines` is closed or empty.
// True when the line was written.
bool EditScratchLine(QWidget* owner, Query& lines, const LineEditCall& call);
