#pragma once
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <memory>

class CameraBackend;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class PictureView;

// The camera dialog: live view of a capture device with a photo frame,
// snapshots of the framed region into the photo file (PictureFiles::photo)
// and the picture editing dialog on that file. Ends with 6 (确定: the
// caller loads the photo file) or 7 (取消). On a machine without a capture
// device it says so and keeps only what needs no camera. The devices and
// the camera come from the camera module, loaded when the dialog first
// opens.
class TFormxpp : public QDialog {
    Q_OBJECT
public:
    explicit TFormxpp(QWidget* parent = nullptr);
    ~TFormxpp() override;

    // The photo shown in the group 相片; null before a snapshot.
    const QImage& photo() const { return photo_; }
    bool cameraConnected() const;

    void FormShow();
    void ComboBox7Change();  // the formats of the chosen device
    void Button6Click();     // 连结摄像头
    void Button5Click();     // 断开
    void Button1Click();     // 拍照
    void Button2Click();     // 显示相框
    void BitBtn3Click();     // 照片编辑
    void Timer4Timer();

    // Each new frame of the camera: into the live view, its framed region
    // into the preview.
    void frameArrived(const QImage& frame);

    void done(int result) override;  // disconnects on every way out

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillDevices();
    void showPhoto(const QImage& picture);
    QImage framedRegion() const;
    void cameraFailed();

    QComboBox* ComboBox7;
    QListWidget* ListBox1;
    PictureView* ImageEnView1;
    PictureView* imgv2;
    QLabel* Image2;
    QLabel* lblNoCamera;
    QPushButton* Button6;
    QPushButton* Button5;
    QPushButton* Button1;
    QPushButton* Button2;
    QTimer* Timer4;

    std::unique_ptr<CameraBackend> camera_;  // from the camera module; null before the first show or without it
    QStringList devices_;                    // one per entry of ComboBox7
    QByteArray connectedDevice_;             // the id of the device last connected
    QImage photo_;
};

extern TFormxpp* Formxpp;
