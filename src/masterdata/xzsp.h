#pragma once
#include "masterdata/mastereditor.h"

#include <QByteArray>
#include <QImage>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The goods editor (编辑商品). Beside the goods row it keeps one picture per
// goods item, chosen from a file or taken with the camera, stored as JPEG in
// dd_sptpb. Saving also learns the manufacturer and the approval number
// into the lookup lists of dd_fzb. The box, retail, member, tax and
// shelf-life fields are hidden: they keep their values and defaults.
class TFormxzsp : public TMasterEditor {
    Q_OBJECT
public:
    // Saves refresh qspcx, the query of the goods window and the goods picker.
    explicit TFormxzsp(QWidget* parent = nullptr);
    int execModal() override;  // held in its variable

    QLineEdit* Edit2;       // 商品名称
    QLineEdit* Edit3;       // 型号规格
    QComboBox* ComboBox1;   // 单位
    QLineEdit* Edit4;       // 进货价
    QLineEdit* Edit5;       // 销售价
    QPlainTextEdit* Memo1;  // 备注
    QLineEdit* Edit14;      // 拼音助记符
    QGroupBox* GroupBox1;   // 图片
    QLabel* Image1;
    QPushButton* BitBtn8;   // 拍照
    QPushButton* BitBtn4;   // 选择照片
    // Hidden.
    QLineEdit* Edit6;       // 生产日期
    QPushButton* BitBtn3;   // ">>>" beside it
    QComboBox* ComboBox2;   // 保质期
    QComboBox* ComboBox3;   // 保质单位
    QLineEdit* Edit7;       // 每箱数量
    QLineEdit* Edit8;       // 每箱销售批发价
    QLineEdit* Edit9;       // 每箱进货单价
    QLineEdit* Edit10;      // 单个零售销售价
    QLineEdit* Edit11;      // 每箱零售销售价
    QComboBox* cbpzwh;      // 批准文号
    QComboBox* cbcd;        // 生产厂家
    QLineEdit* Edit12;      // 税率 (%)
    QLineEdit* Edit13;      // 会员单价

    void iniClick() override;
    // Every field and the stored picture of the goods row at q's current row.
    void loadRow(Query& q) override;

    void Edit2Change();
    void BitBtn3Click();  // date picker for the production date
    void BitBtn4Click();  // 选择照片
    void BitBtn8Click();  // 拍照

    // The picture shown, and the JPEG that a save stores.
    bool hasPicture() const { return !pictureJpeg_.isEmpty(); }
    const QImage& picture() const { return picture_; }
    const QByteArray& pictureJpeg() const { return pictureJpeg_; }
    // Shows a picture file of any kind (.jpg, .jpeg, .bmp, .png) as the
    // JPEG it will be stored as. Throws ImageError; the picture shown
    // before stays then.
    void loadPictureFile(const QString& path);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void beforeSave() override;
    QVariant value(const Binding& b) const override;
    bool writes(const Binding& b, bool inserting) const override;
    void afterWrite(bool inserted) override;

private:
    void setPicture(const QByteArray& jpeg);  // throws ImageError
    void clearPicture();
    void fillList(QComboBox* box, const QString& kind);

    QImage picture_;
    QByteArray pictureJpeg_;
    // Filled from a stored row: the hidden production date and shelf life
    // hold that row's values and are written back as they are.
    bool loadedFromRow_ = false;
};

extern TFormxzsp* Formxzsp;
