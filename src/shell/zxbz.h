#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The support and about dialog ("在线技术支持").
class TFormzxbz : public QDialog {
    Q_OBJECT
public:
    explicit TFormzxbz(QWidget* parent = nullptr);

    // Handlers.
    void BitBtn6Click();  // 自动升级

private:
    QLabel* Image1;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label2;
    QLabel* Label9;
    QLabel* Label5;
    QLabel* Label17;
    QLineEdit* Edit1;
    QPushButton* BitBtn6;
    QProgressBar* pg1;
    QPushButton* BitBtn3;
    QLabel* Label70;
};

extern TFormzxbz* Formzxbz;

// Opener of the menu item: shows the support dialog.
void OpenSupportDialog();
