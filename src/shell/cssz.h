#pragma once
#include <QDialog>

class DbGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TGlobal;

// The settings dialog ("基础参数设置"): the lookup lists of dd_fzb, the own
// company's data of dd_yfgsmcb, and the print and stock-out settings, which
// are saved to the configuration file as soon as they change.
class TFormcssz : public QDialog {
    Q_OBJECT
public:
    explicit TFormcssz(QWidget* parent = nullptr);

    // Handlers.
    void FormShow();
    void BitBtn17Click();   // lookup list: 保存
    void BitBtn18Click();   // lookup list: 删除
    void BitBtn19Click();   // lookup list: 刷新所有
    void ComboBox1Change();
    void BitBtn20Click();   // company data: 保存
    void cbjgClick();
    void cbsavedyClick();
    void cbkcClick();
    void cbwsChange();
    void rrbb1Click();
    void rrbb2Click();
    void rrbb3Click();
    void ccbb1Click();
    void ccbb2Click();

    void done(int r) override;  // closing closes the list query

protected:
    void showEvent(QShowEvent* e) override;

private:
    void writeYesNo(QString TGlobal::*key, bool on, const QString& no);
    void writePaper(const QString& kind, const QString& lines);

    QTabWidget* pg1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QGroupBox* GroupBox5;
    QComboBox* ComboBox1;
    QLineEdit* Edit23;
    QPushButton* BitBtn17;
    QPushButton* BitBtn18;
    QPushButton* BitBtn19;
    QPushButton* BitBtn23;
    DbGrid* DBGrid5;
    QGroupBox* GroupBox8;
    QCheckBox* cbjg;
    QCheckBox* cbsavedy;
    QCheckBox* cbkc;
    QGroupBox* GroupBox10;
    QComboBox* cbws;
    QGroupBox* GroupBox6;
    QLineEdit* companyEdits_[8];  // Edit24 .. Edit31
    QPushButton* BitBtn20;
    QPushButton* BitBtn21;
    QGroupBox* GroupBox7;
    QRadioButton* rrbb1;
    QRadioButton* rrbb2;
    QRadioButton* rrbb3;
    QCheckBox* ccbb1;
    QCheckBox* ccbb2;
    QPushButton* BitBtn22;
    bool shown_ = false;
};

extern TFormcssz* Formcssz;

// Opener of the menu item: shows the settings dialog.
void OpenSettingsDialog();
