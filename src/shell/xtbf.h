#pragma once
#include "windowkit/mdiform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The backup and restore window ("数据备份与恢复"): copies the database into
// a backup folder, lets admin put a backup back, and keeps the folder of the
// automatic backup made at exit.
class TFormxtbf : public MdiForm {
    Q_OBJECT
public:
    explicit TFormxtbf(QWidget* parent = nullptr);

    bool storedMaximized() const override { return false; }

    // Restore is offered to the operator code admin in any letter case.
    static bool restoreAllowed(const QString& loginCode);

    // Handlers.
    void FormShow() override;
    void FormClose();
    void RadioButton1Click();
    void RadioButton2Click();
    void rb3Click();
    void BitBtn4Click();    // "...": the manual backup folder
    void BitBtn5Click();    // "...": the restore source file
    void BitBtn1Click();    // the backup
    void BitBtn2Click();    // the restore
    void spb1Click();
    void spb2Click();
    void spSkinButton3Click();
    void BitBtn151Click();  // 选择备份目录

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* rb3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn4;
    QLineEdit* Edit2;
    QPushButton* BitBtn5;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* spb1;
    QPushButton* spb2;
    QPushButton* spSkinButton3;
    QGroupBox* GroupBox44;
    QLabel* Label237;
    QLineEdit* Edit213;
    QPushButton* BitBtn151;
    bool closed_ = false;
};

extern TFormxtbf* Formxtbf;

// Opener of the menu item: opens the window unless it is open (the menu
// closes the other windows first).
void OpenBackupWindow();
