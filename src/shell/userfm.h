#pragma once
#include "windowkit/mdiform.h"

class DbEdit;
class DbGrid;
class QComboBox;
class QPushButton;

// The operator window: the operators who may log in, with their password
// (kept as a hash), id, display name, data scope and branch. The operator
// admin cannot be deleted and its code cannot be changed.
class Tuserfm : public MdiForm {
    Q_OBJECT
public:
    explicit Tuserfm(QWidget* parent = nullptr);
    ~Tuserfm() override;
    bool storedMaximized() const override { return false; }

    // The data scopes an operator can have.
    static QStringList scopes();

    void FormShow() override;
    void spSkinButton1Click();  // 新增
    void BitBtn2Click();        // 修改
    void BitBtn3Click();        // 删除
    void BitBtn6Click();        // 取消
    void BitBtn1Click();        // 保存
    void N1Click();             // 密码修改
    void spSkinButton8Click();  // 修改管理范围
    void spSkinButton9Click();  // 修改所在分店
    void spSkinButton11Click(); // 修改操作员姓名
    void DBGrid1CellClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setEditing(bool editing);
    void setButton(const char* hiddenName, bool enabled);
    void guardCode();
    void reopenUsers();
    // Changes one column of the shown operator's row and reopens the list.
    void updateShownUser(void (*change)(const QString& code, const QString& value), const QString& value);
    bool rowAvailable() const;
    // The scope and branch boxes show the stored row the list has selected
    // (showRowChoices, whenever it changes), or a new row's start.
    void showRowChoices();
    void showNewRowChoices();
    // Whether a grid move must wait: a pending change that was typed into
    // blocks it, an untouched one is dropped first.
    bool pendingChangeBlocksMove();

    DbEdit* dbEdit1_;
    DbEdit* dbEdit2_;
    DbEdit* dbEdit3_;
    QComboBox* comboBox1_;
    QComboBox* comboBox2_;

    DbGrid* grid_;
    bool editing_ = false;
    bool typed_ = false;    // the pending row was typed into
    bool started_ = false;  // a 新增 or 修改 waits for its 保存
    QString storedCode_;    // the code the shown row has in the table
};

extern Tuserfm* userfm;
