#pragma once
#include <QDialog>

class Query;
class QLineEdit;

// The salesperson editor of TFormywygl. Opened for a new salesperson it
// adds one (asking first when the name is taken, then updating that
// salesperson); opened on a row it changes that row, its name included.
class TFormxzywy : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzywy(QWidget* parent = nullptr);

    // Shows the current row of `list` in the edits; 保存 then changes that
    // row. Without it 保存 saves a new salesperson.
    void editRow(Query& list);

    void iniClick();      // empties the four edits
    void BitBtn1Click();  // 保存
    void BitBtn2Click();  // 返回

private:
    // Whether a salesperson other than row exceptRow carries the name.
    // Runs the list's search again and shows the saved salesperson.
    void reopenList(const QString& name);

    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
    QLineEdit* edit4_;
    qint64 editedRow_ = 0;
};
