#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 选择文件: the small dialog through which a document list attaches a file
// to a document (the stock-out list, and the purchase list after it). It
// only collects the file, the name it is stored under and a description;
// the caller reads the file and stores it. The caller sets Label1 and Edit1
// (the document number), empties Edit2 and Memo1, and shows it modally:
// 确定 closes with 6, chosen file or not; 取消 with 7.
class TFormxzddwj : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzddwj(QWidget* owner = nullptr);

    QLabel* Label1;        // "订单号", replaced by the caller
    QLineEdit* Edit1;      // document number, read-only
    QLineEdit* Edit2;      // 文件名: the stored name, without its extension
    QPushButton* BitBtn1;  // 选择文件
    QPlainTextEdit* Memo1; // 文件说明, at most 250 characters
    QPushButton* BitBtn2;  // 确定
    QPushButton* BitBtn3;  // 取消
    QLineEdit* epath;      // hidden: the chosen file's full path

    void BitBtn1Click();

    static constexpr int MaxNoteLength = 250;
};

extern TFormxzddwj* Formxzddwj;

// The extension of a file name from its last dot, the dot included (".doc");
// empty for a name without a dot.
QString FileExtension(const QString& fileName);
