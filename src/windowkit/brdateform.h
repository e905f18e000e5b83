#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The date picker behind the ">>>" buttons of date fields: a month calendar
// that starts on today; 确定 closes it with 1, 关闭 with Cancel.
class TBrDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrDateForm(QWidget* owner = nullptr);

    QDate GetDate() const;

    void prioryearClick();
    void nextyearClick();
    void PrevMonthBtnClick();
    void NextMonthBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setDate(const QDate& d);
    void showDate();

    QLabel* nf;
    QLabel* yf;
    QLabel* rq;
    QCalendarWidget* Calendar;
    QPushButton* OKBtn;
};

// The picker while it is shown (nullptr otherwise).
extern TBrDateForm* BrDateForm;

// Shows the picker owned by `owner`; on 确定 writes the chosen date into
// `edit` as "yyyy-MM-dd" and returns true. The edit is left alone otherwise.
bool PickDate(QWidget* owner, QLineEdit* edit);
