#pragma once
#include <QDialog>
#include <QStringList>
#include <QList>
#include <QSize>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QShowEvent;

// What tells one line dialog from another: its names and size, the fields
// that follow the quantity, and whether the quantity takes the focus.
struct LineDialogLook {
    const char* objectName;
    const char* title;
    QSize size;
    const char* groupTitle;
    // The fields after the quantity on the second row: {label, objectName}.
    QList<std::pair<const char*, const char*>> rowFields;
    // The quantity takes the focus when the dialog opens and again after a
    // refused 确定.
    bool focusQuantity = false;
};

// The dialog that changes one line of a document being entered: the goods
// shown (code, name, model), the unit and the quantity, the fields the look
// adds, and the line's note, dates and batch carried through unseen.
// 确定 closes it with 6, 取消 with 7.
class TLineEditDialog : public QDialog {
    Q_OBJECT
public:
    TLineEditDialog(QWidget* owner, const LineDialogLook& look);

    QGroupBox* GroupBox1;
    QLineEdit* Edit6;      // goods code
    QLineEdit* Edit7;      // goods name
    QLineEdit* Edit8;      // model
    QComboBox* ComboBox1;  // unit
    QLineEdit* Edit12;     // quantity
    QLineEdit* Edit15;     // carried: the line's note or maker
    QLineEdit* Edit2;      // carried: production date
    QLineEdit* eyxrq;      // carried: expiry date
    QLineEdit* eph;        // carried: batch number
    QLineEdit* Edit1;      // unused
    QPushButton* BitBtn14;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;  // 确定: 6
    QPushButton* BitBtn2;  // 取消: 7

protected:
    // The look's second-row fields, in its order.
    QList<QLineEdit*> rowFields;
    // Closes with 6 when the figures hold what was typed (RefusedFigure)
    // and `read` raises no DbError; else says why and leaves the dialog
    // open with nothing typed lost.
    void closeIfRead(const std::function<void()>& read);
    void showEvent(QShowEvent* e) override;

private:
    bool focusQuantity;
    QStringList rowNames_;  // what the clerk calls the second-row fields
};
