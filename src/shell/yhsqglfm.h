#pragma once
#include "shell/data/operators.h"
#include "windowkit/mdiform.h"

class DbListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The rights window: grants and revokes the menu items of an operator,
// chosen from the catalogue of main functions (fcd) and their
// sub-functions (scd); the rights (yhqxb) apply from the next login.
class Tyhsqglfm : public MdiForm {
    Q_OBJECT
public:
    explicit Tyhsqglfm(QWidget* parent = nullptr);
    ~Tyhsqglfm() override;
    bool storedMaximized() const override { return false; }

    void FormShow() override;
    void ComboBox1Change();
    void ComboBox1Exit();
    void Look1Enter();
    void look3Enter();
    void Look2Enter();
    void SB1Click();
    void sb2Click();
    void SB3Click();
    void SB4Click();
    void Look1DblClick();
    void look3DblClick();
    void Look2DblClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Source { Main, Sub };
    QString chosenCode() const;
    bool refuseWithoutCode();
    bool refuseAdmin();
    // Whether a grant can run; a double-click says why not.
    bool canGrant(bool fromDoubleClick, bool needsSubRow);
    void grantMainWithSubs();
    void grantOneSub();
    // The function chosen in the list of main functions or of sub-functions.
    Right chosenRight(Source s) const;
    void reopenRights(const QString& sql, const QString& param, const QString& code);
    void setGrantButtons(bool grant);
    void markList(QLabel* label);

    DbListBox* look1_;
    DbListBox* look3_;
    DbListBox* look2_;
    QLabel* label1_;
    QLabel* label5_;
    QLabel* label2_;
    QComboBox* comboBox1_;
    QLineEdit* edit1_;
    QPushButton* sb1_;
    QPushButton* sb2_;
    QPushButton* sb3_;
    QPushButton* sb4_;
    QLabel* marked_ = nullptr;  // the label of the list used last (red)
};

extern Tyhsqglfm* yhsqglfm;
