#pragma once
#include "masterdata/categorylabels.h"
#include "masterdata/data/masterkind.h"

#include <QDialog>
#include <QVariant>
#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class Query;

// What a master editor needs to know about its table beyond its controls.
struct MasterEditorTable {
    const MasterKind* kind = nullptr;
    Query* refresh = nullptr;          // the grid query reopened after each save
    QString codeEmpty;                 // "客户编号不能为空！"
    QString nameEmpty;                 // "客户名称不能为空！"
    QString sameCodeQuestion;          // asked when the code exists
    std::function<QString()> newCode;  // 自动生成编号
};

// The modal editor of one master row (customer, supplier, goods). Insert or
// update is decided by the code alone: an existing code asks whether to
// update that row. A new row is filed under the chosen category (the four
// labels) with its chain of ancestors; an update never moves a row. After an
// insert the editor empties itself and stays open for the next row of the
// same category, after an update it closes.
//
// Common controls: the code Edit1 with 自动生成编号 SpeedButton1, the
// category caption Label15 + lblNodeCaption and the three hidden category
// labels, the generated code ezdbh (hidden), the hidden reset button ini,
// 保存 BitBtn1 and 返回 BitBtn2. A window adds its own fields with
// addField(), which binds a control to a column.
class TMasterEditor : public QDialog {
    Q_OBJECT
public:
    TMasterEditor(const MasterEditorTable& shape, QWidget* parent = nullptr);

    // The caller's preparations: a new row in the chosen category, or a
    // modification (code read-only, category hidden) filled from a row.
    void prepareNew(const CategoryLabels& chosen);
    void prepareModify();
    // The bound controls from the current row of q (fields read as text).
    virtual void loadRow(Query& q);

    QLineEdit* Edit1;
    QPushButton* SpeedButton1;
    QLabel* Label15;
    CategoryLabels labels;
    QLineEdit* ezdbh;
    QPushButton* ini;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Shows the editor modally; an editor that the program keeps in a
    // variable of its own is held there meanwhile.
    virtual int execModal();

    virtual void iniClick();
    void SpeedButton1Click();
    void BitBtn1Click();

    const MasterEditorTable& shape() const { return shape_; }

protected:
    // A control and the column it edits.
    struct Binding {
        QWidget* control;
        QString column;
        bool number = false;  // bound as a floating-point number
        bool loaded = true;   // filled by loadRow
    };
    Binding& addField(QWidget* control, const QString& column, bool number = false, bool loaded = true);
    // The code Edit1 with its 自动生成编号 button as the field of `row` in
    // the first column pair of a form, behind its label.
    void addCodeField(QGridLayout* form, int row, const QString& label);
    // Lays the editor out at the size of its content: the category caption
    // on top, then `body`, then 保存 and 返回 centred.
    void layOut(QLayout* body);
    const std::vector<Binding>& fields() const { return fields_; }
    QString text(const QWidget* control) const;
    void setText(QWidget* control, const QString& text) const;

    // Before the existence check, after the empty checks (defaults of hidden fields).
    virtual void beforeSave() {}
    // The value a bound column is written with; a number that does not
    // convert stops the save with a message.
    virtual QVariant value(const Binding& b) const;
    // Whether a bound column is written by an insert or by an update.
    virtual bool writes(const Binding& b, bool inserting) const { return true; }
    // After the row is written, inside the save (pictures and the like).
    virtual void afterWrite(bool inserted) {}

private:
    void update();
    void insert();
    // What the save writes: each bound column's value and the initials.
    QVariantMap values(bool inserting) const;
    bool computesInitials() const;

    MasterEditorTable shape_;
    std::vector<Binding> fields_;
    QWidget* nameControl_ = nullptr;
};
