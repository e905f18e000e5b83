#pragma once
#include <QDialog>

class QComboBox;

// The state dialog of the batch windows (变更单据状态提示): a state chosen
// from the lookup list "单据状态" or typed; 确定 ends it with 6, 取消 with 7.
// The caller creates it into Formztts, shows it modally, reads ComboBox1's
// text on 6 and frees it.
class TFormztts : public QDialog {
    Q_OBJECT
public:
    explicit TFormztts(QWidget* parent = nullptr);

    QComboBox* ComboBox1;

    void FormShow();  // fills the list and empties the text

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shown_ = false;
};

extern TFormztts* Formztts;

// Shows the dialog owned by `owner`; true with the text when it was closed
// with 确定 (the text may be empty).
bool AskDocumentState(QWidget* owner, QString& state);
