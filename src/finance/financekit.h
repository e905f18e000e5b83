#pragma once
// Pieces the finance windows share: guarded handlers, the date fields with
// their ">>>", the voucher print row and the description list.
#include "finance/data/financerows.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class DbGrid;
class QComboBox;
class Query;
class QLineEdit;
class QPushButton;
class QWidget;

// Runs the handler on a click; an error it raises is shown in the default
// error box and ends the handler there, as any handler's error does.
void OnClick(QPushButton* button, std::function<void()> handler);
// The same guard for a handler run by other means.
void Guarded(const std::function<void()>& handler);

// A ">>>" named `name` beside a date field: hidden but while the field has
// the focus; it shows the date picker and writes the chosen date into the
// field, then moves the focus to `next` (when given) and hides itself. The
// field becomes a date field (InstallDateKeys).
QPushButton* DateButton(QWidget* parent, const char* name, QLineEdit* field, QWidget* next = nullptr);

// A typed amount; text that is no number raises the conversion error.
double AmountOf(const QString& text);
// The same for a field a clerk types into: the message names the field in
// the clerk's words ("本次收款金额“12-3”不是有效的数字").
double AmountOf(const QString& text, const QString& field);
QDate DateOf(const QString& text, const QString& field);
// Sends the clerk back to a field that stopped a save: the focus goes
// into it with its text selected, to be typed over.
void SendBack(QLineEdit* field);
// Shows why a save stops and sends the clerk back to the field.
void Refuse(QLineEdit* field, const QString& message);
// The amount or date typed into a field; text that is none sends the
// clerk back to the field and raises the error naming it. The amount is the
// one the books would write (MoneyToWrite: in cents, and one that comes to
// the bound of the books so, 999999999999.995, is refused the same way).
double AmountIn(QLineEdit* field, const QString& what);
QDate DateIn(QLineEdit* field, const QString& what);
// A period bound typed into a list's date field: none when empty, else
// its date (sending the clerk back to it when it is none).
QVariant PeriodBoundIn(QLineEdit* field, const QString& what);

// Fills a period's two date fields with the last thirty days up to today.
void LastThirtyDays(QLineEdit* from, QLineEdit* to);

// A list query and its total read side by side: every condition and
// parameter goes into both. `from` is the table with its first condition
// ("from t where ..."), `total` the summed expression ("sum(je)").
class ListWithTotal {
public:
    ListWithTotal(Query& list, Query& sum, const QString& total, const QString& from);
    // Adds `fragment` (when not empty) to both and binds `name` to `value`.
    void bind(const QString& fragment, const QString& name, const QVariant& value);
    // Bounds `field` by the dates typed into `from` and `to`; an empty one
    // leaves that side open, text that is no date stops the search there.
    void period(const QString& field, QLineEdit* from, QLineEdit* to);
    // Opens the list in `order` and returns the total.
    double open(const QString& order);

private:
    Query& list_;
    Query& sum_;
};

// The shortest decimal text of a number, "0" for 0.
QString AmountText(double v);

// ---- vouchers
// The two voucher templates: receipts and income, payments and expense.
inline const QString kReceiptVoucher = QStringLiteral("stpt");
inline const QString kPaymentVoucher = QStringLiteral("stptf");

// The one voucher row that the templates read through qkdst2_s.
// The voucher of a stored payment row (the query's current row).
Voucher VoucherOfPayment(Query& payment);
// Writes the voucher and previews it (or prints it through the print
// dialog) on its template; a missing template is named in a message.
// The voucher leaves the printed state of documents as it is.
void PrintVoucher(QWidget* owner, const Voucher& v, const QString& templateName, bool preview);
// Fills a settlement-method box with the lookup list "付款方式" and shows
// "现金".
void FillMethodBox(QComboBox* box);
// Opens a voucher template in the report designer.
void DesignVoucher(QWidget* owner, const QString& templateName);

// ---- the description list x_zyb
// Learning a description: LearnDescription (finance/data/financerows.h).
// Looks the description of `edit` up in x_zyb: its text as a prefix
// (`anywhere` false) or anywhere in a description. No match changes
// nothing, one is taken, several open the picker.
void ChooseDescription(QWidget* owner, QLineEdit* edit, bool anywhere);
