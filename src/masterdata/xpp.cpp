/*
 * Runs the camera dialog. The camera backend is created on a program-driven show and answers
 * through four callbacks. A change in the device list refills the combo box. Each frame goes to
 * the live view, with its framed region going to the small preview. Activation draws the portrait
 * frame and starts Timer4, which widens it 1.8 seconds later. A failure while connected
 * disconnects with a message. A snapshot passes through the framed file into the photo file, and
 * the group box shows the photo read back from that file. Button5Click is the single disconnect
 * path: it runs before each connect, on a device change, in done and in the destructor.
 */
#include "masterdata/xpp.h"
#include "windowkit/dialogkit.h"
#include "core/sharedglobals.h"
#include "masterdata/picturefiles.h"
#include "masterdata/tpbj.h"
#include "platform/image/jpeg.h"
#include "platform/image/pictureview.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include "platform/image/camerabackend.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFormxpp* Formxpp = nullptr;

namespace {

// The photo frame: first a portrait in the middle of the live view, then,
// once the picture has settled, nearly the whole view.
const QRect PortraitFrame(QPoint(130, 20), QPoint(360, 320));
// Both frames are built from corners, and select gets left, top, right, bottom; QRect's right and
// bottom are the inclusive corner, e.g. 360 and 320 for the portrait.
const QRect WideFrame(QPoint(20, 5), QPoint(460, 420));

} // namespace

TFormxpp::TFormxpp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formxpp"));
    setWindowTitle(QStringLiteral("拍照"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ImageEnView1 = named(new PictureView(this), "ImageEnView1");
    ImageEnView1->setFixedSize(480, 425);
    ImageEnView1->setAutoFit(true);
    ImageEnView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImageEnView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* hint1 = new QLabel(QStringLiteral("提示：请先点击连接摄像头按钮！"), this);
    auto* hint2 = new QLabel(QStringLiteral("然后再点＂拍照＂按钮！"), this);
    for (QLabel* l : {hint1, hint2})
        l->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    auto* left = new QVBoxLayout;
    left->addWidget(ImageEnView1);
    left->addWidget(hint1);
    left->addWidget(hint2);
    left->addStretch(1);

    ComboBox7 = named(new QComboBox(this), "ComboBox7");
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setFixedHeight(96);
    Button6 = named(new QPushButton(QStringLiteral("连结摄像头"), this), "Button6");
    Button5 = named(new QPushButton(QStringLiteral("断开"), this), "Button5");
    Button1 = named(new QPushButton(QStringLiteral("拍照"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("显示相框"), this), "Button2");

    imgv2 = named(new PictureView(this), "imgv2");
    imgv2->setFixedSize(170, 200);
    imgv2->setAutoFit(true);
    // The preview takes no selection, so only the live view holds a frame.
    imgv2->setSelectable(false);
    imgv2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imgv2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* groupPhoto = named(new QGroupBox(QStringLiteral("相片"), this), "GroupBox1");
    Image2 = named(new QLabel(groupPhoto), "Image2");
    Image2->setFixedSize(170, 200);
    Image2->setAlignment(Qt::AlignCenter);
    auto* photoBox = new QVBoxLayout(groupPhoto);
    photoBox->setContentsMargins(6, 4, 6, 6);
    photoBox->addWidget(Image2);

    lblNoCamera = named(new QLabel(this), "lblNoCamera");
    lblNoCamera->setWordWrap(true);
    lblNoCamera->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // Hidden until fillDevices finds no device.
    lblNoCamera->hide();

    auto* BitBtn3 = named(new QPushButton(QStringLiteral("照片编辑"), this), "BitBtn3");
    auto* BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    auto* BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");

    auto* right = new QVBoxLayout;
    auto* driverRow = new QHBoxLayout;
    driverRow->addWidget(named(new QLabel(QStringLiteral("摄像驱动设置"), this), "Label1"));
    driverRow->addWidget(ComboBox7, 1);
    right->addLayout(driverRow);
    right->addWidget(named(new QLabel(QStringLiteral("分辨率"), this), "Label2"));
    right->addWidget(ListBox1);
    auto* cameraButtons = new QGridLayout;
    cameraButtons->addWidget(Button6, 0, 0);
    cameraButtons->addWidget(Button5, 0, 1);
    cameraButtons->addWidget(Button1, 1, 0);
    cameraButtons->addWidget(Button2, 1, 1);
    right->addLayout(cameraButtons);
    auto* pictures = new QHBoxLayout;
    auto* previewBox = new QVBoxLayout;
    previewBox->addStretch(1);
    previewBox->addWidget(imgv2);
    pictures->addLayout(previewBox);
    pictures->addWidget(groupPhoto);
    right->addLayout(pictures);
    right->addWidget(lblNoCamera);
    right->addStretch(1);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(BitBtn3);
    endRow->addWidget(BitBtn1);
    endRow->addWidget(BitBtn2);
    right->addLayout(endRow);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right);

    Timer4 = named(new QTimer(this), "Timer4");
    // Single shot: each activation starts it once, and a disconnect stops it before it can fire.
    Timer4->setInterval(1800);
    Timer4->setSingleShot(true);

    connect(ComboBox7, &QComboBox::currentIndexChanged, this, &TFormxpp::ComboBox7Change);
    connect(Button6, &QPushButton::clicked, this, &TFormxpp::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &TFormxpp::Button5Click);
    connect(Button1, &QPushButton::clicked, this, &TFormxpp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormxpp::Button2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormxpp::BitBtn3Click);
    // Both end buttons go through the overridden done, so either one disconnects the camera.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(Timer4, &QTimer::timeout, this, &TFormxpp::Timer4Timer);
    NoDefaultButtons(this);
}

// Disconnects when the dialog is destroyed as well as through done.
TFormxpp::~TFormxpp() { Button5Click(); }

bool TFormxpp::cameraConnected() const { return camera_ && camera_->connected(); }

void TFormxpp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only program-driven shows run FormShow; a show coming from the window system, such as
    // restoring the window, reloads nothing.
    if (!e->spontaneous())
        FormShow();
}

void TFormxpp::FormShow()
{
    // Each opening starts with no photo, so photo_ stays null until a snapshot.
    showPhoto(QImage());
    if (!camera_) {
        // If no backend is returned, camera_ stays null and the next show tries again.
        camera_ = LoadCameraBackend();
        if (camera_) {
            camera_->devicesChanged = [this] { fillDevices(); };
            camera_->frameArrived = [this](const QImage& frame) { frameArrived(frame); };
            camera_->activated = [this] {
                ImageEnView1->select(PortraitFrame.left(), PortraitFrame.top(), PortraitFrame.right(), PortraitFrame.bottom());
                Timer4->start();
            };
            camera_->failed = [this] { cameraFailed(); };
        }
    }
    fillDevices();
}

void TFormxpp::fillDevices()
{
    // Keeps the chosen device when it is still there (a device plugged in or
    // out while the dialog is open).
    const QByteArray chosen = camera_ ? camera_->deviceId(ComboBox7->currentIndex()) : QByteArray();
    devices_ = camera_ ? camera_->devices() : QStringList();
    {
        // Signals are blocked so that clearing and refilling do not run ComboBox7Change for each
        // intermediate index; it runs at most once, at the end.
        const QSignalBlocker block(ComboBox7);
        ComboBox7->clear();
        ComboBox7->addItems(devices_);
    }
    // Starts at the first device and moves to the old device's new position if its id is still
    // listed; e.g. A, B, C with B chosen and A unplugged: B is found at index 0 and stays chosen.
    int index = devices_.isEmpty() ? -1 : 0;
    for (int i = 0; i < devices_.size(); ++i)
        if (camera_->deviceId(i) == chosen)
            index = i;
    const bool present = !devices_.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox7, ListBox1, Button6, Button5, Button1, Button2})
        w->setEnabled(present);
    lblNoCamera->setVisible(!present);
    lblNoCamera->setText(present ? QString() : QStringLiteral("没有找到摄像头，无法拍照。请接好摄像头后再打开本窗口。"));
    {
        const QSignalBlocker block(ComboBox7);
        ComboBox7->setCurrentIndex(index);
    }
    // ComboBox7Change runs only when no device is left or the chosen one is gone, so plugging in
    // another device keeps the connection and format list as they were.
    if (!present || camera_->deviceId(index) != chosen)
        ComboBox7Change();
}

void TFormxpp::ComboBox7Change()
{
    const int d = ComboBox7->currentIndex();
    // Another device: the one connected so far is let go.
    if (cameraConnected() && connectedDevice_ != camera_->deviceId(d))
        Button5Click();
    ListBox1->clear();
    // Without a camera or a valid index the format list stays empty.
    if (!camera_ || d < 0 || d >= devices_.size())
        return;
    ListBox1->addItems(camera_->formats(d));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void TFormxpp::Button6Click()
{
    const int d = ComboBox7->currentIndex();
    if (!camera_ || d < 0 || d >= devices_.size())
        return;
    // Any earlier connection is dropped first; the format row goes as it is, -1 when no row is
    // selected.
    Button5Click();
    connectedDevice_ = camera_->deviceId(d);
    camera_->connectCamera(d, ListBox1->currentRow());
}

void TFormxpp::cameraFailed()
{
    // A failure reported while not connected is ignored, so the message appears only for a live
    // connection.
    if (!cameraConnected())
        return;
    Button5Click();
    Msg::show(QStringLiteral("摄像头选择不对"));
}

void TFormxpp::Button5Click()
{
    // The timer stops first so that the wide frame is not drawn after disconnecting.
    Timer4->stop();
    if (camera_)
        camera_->disconnectCamera();
}

void TFormxpp::Timer4Timer()
{
    ImageEnView1->select(WideFrame.left(), WideFrame.top(), WideFrame.right(), WideFrame.bottom());
}

void TFormxpp::Button2Click()
{
    ImageEnView1->select(PortraitFrame.left(), PortraitFrame.top(), PortraitFrame.right(), PortraitFrame.bottom());
}

QImage TFormxpp::framedRegion() const
{
    // No frame drawn: the whole picture.
    return ImageEnView1->hasSelection() ? ImageEnView1->selectedRegion() : ImageEnView1->picture();
}

void TFormxpp::frameArrived(const QImage& frame)
{
    // Null frames are dropped and the live view keeps the last picture.
    if (frame.isNull())
        return;
    ImageEnView1->setPicture(frame);
    imgv2->setPicture(framedRegion());
}

void TFormxpp::Button1Click()
{
    // The live view has a picture only once at least one frame has arrived.
    if (!ImageEnView1->hasPicture()) {
        Msg::show(QStringLiteral("提示：请先点击连接摄像头按钮！"));
        return;
    }
    // The previous photo is cleared before the new one is written.
    showPhoto(QImage());
    const QImage framed = framedRegion();
    imgv2->setPicture(framed);
    // The region is saved, read back and saved again as the photo file, so the photo shown is what
    // the file round trip gives, not the in-memory image.
    SavePictureFile(framed, PictureFiles::framed());
    const QImage bitmap = LoadPictureFile(PictureFiles::framed());
    SavePictureFile(bitmap, PictureFiles::photo());  // replaces the last photo whole
    showPhoto(LoadPictureFile(PictureFiles::photo()));
}

void TFormxpp::BitBtn3Click()
{
    if (photo_.isNull()) {
        Msg::show(QStringLiteral("请先拍照"));
        return;
    }
    // Reset before and read after the editor, so only a save during this session reloads the
    // photo.
    PictureEdited = false;
    {
        TFormtpbj dlg(this);
        // The global points at the local dialog only while the block runs; Clear resets it on any
        // exit, an exception included, and before dlg itself is destroyed.
        Formtpbj = &dlg;
        struct Clear {
            ~Clear() { Formtpbj = nullptr; }
        } clear;
        dlg.view()->clear();
        try {
            dlg.loadPicture(PictureFiles::photo());
        } catch (const std::exception&) {
            // The editor opens empty; there is nothing it could save.
        }
        Msg::exec(dlg);
    }
    if (PictureEdited)
        showPhoto(LoadPictureFile(PictureFiles::photo()));
}

void TFormxpp::showPhoto(const QImage& picture)
{
    photo_ = picture;
    if (picture.isNull()) {
        Image2->clear();
        return;
    }
    // Scaled to the label keeping the aspect ratio; photo_ keeps the full-size picture.
    Image2->setPixmap(QPixmap::fromImage(picture.scaled(Image2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFormxpp::done(int result)
{
    Button5Click();
    QDialog::done(result);
}
