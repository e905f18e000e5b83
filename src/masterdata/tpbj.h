#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QImage;
class PictureView;

// The picture editing dialog: colour balance, lightness and saturation,
// contrast, a brightness offset, cutting out a region and zoom, on the
// snapshot file of the camera dialog. 完成编辑保存 writes the picture as
// displayed back into that file and sets PictureEdited.
class TFormtpbj : public QDialog {
    Q_OBJECT
public:
    explicit TFormtpbj(QWidget* parent = nullptr);

    PictureView* view() const { return ImageEnView1; }
    // Loads a picture file into the view; throws ImageError.
    void loadPicture(const QString& path);

    void FormShow();
    void Button4Click();   // 灰暗: grey-world balance
    void Button5Click();   // 变白: white point
    void Button10Click();  // lightness and saturation
    void Button11Click();  // contrast
    void TrackBar6Change();
    void TrackBar_ImageEn_ZoomChange();
    void CheckBox_fitClick();
    void Button2Click();   // cut out the selection
    void Button3Click();   // back to the picture before cutting
    void BitBtn5Click();   // save and close
    void BitBtn10Click();  // close without saving

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Runs one picture operation with the progress bar following it.
    void apply(const std::function<QImage(const QImage&, const std::function<void(int)>&)>& op);
    void zoomToSlider();

    PictureView* ImageEnView1;
    QProgressBar* ProgressBar1;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QSlider* TrackBar6;
    QSlider* TrackBar_ImageEn_Zoom;
    QCheckBox* CheckBox_fit;
};

extern TFormtpbj* Formtpbj;
