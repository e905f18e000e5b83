#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// The progress box shown while a backup or restore copies the database.
class Ttsfm : public QDialog {
    Q_OBJECT
public:
    explicit Ttsfm(QWidget* parent = nullptr);
    QLabel* Label1() const { return label1_; }

    // Shows the box with text and paints it at once: the copy that follows
    // holds the event loop until it ends.
    void showText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;  // Enter closes the box

private:
    QLabel* label1_;
    QProgressBar* animate1_;
};

extern Ttsfm* tsfm;
