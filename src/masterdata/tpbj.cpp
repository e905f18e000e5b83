/*
 * Builds the picture editing dialog: a picture view with a progress bar on the left, and on the
 * right the tone, saturation, sharpness and brightness controls, the crop buttons, a zoom slider
 * with an auto-fit box, and the save and return buttons. Each tone operation goes through apply,
 * which runs a PictureOps function on the current picture, reports progress to the bar and puts
 * the result back into the view. Cropping and saving write the working files named by
 * PictureFiles, and PictureEdited tells the caller whether the edited photo was saved.
 */
#include "masterdata/tpbj.h"
#include "windowkit/dialogkit.h"
#include "windowkit/numkeyfilter.h"
#include "core/sharedglobals.h"
#include "masterdata/picturefiles.h"
#include "platform/image/jpeg.h"
#include "platform/image/pictureops.h"
#include "platform/image/pictureview.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

TFormtpbj* Formtpbj = nullptr;

namespace {

// The amount of an edit in hundredths; text that is not a whole number is 0.
double hundredths(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().toInt(&ok);
    // For example, 30 gives 0.3, while 3a or an empty edit gives 0.
    return ok ? v / 100.0 : 0.0;
}

// A push button with the given object name under the given parent.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QPushButton(caption, parent), name);
}

} // namespace

TFormtpbj::TFormtpbj(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formtpbj"));
    setWindowTitle(QStringLiteral("图片编辑及处理"));
    // The title bar shows only the title and a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ImageEnView1 = named(new PictureView(this), "ImageEnView1");
    ImageEnView1->setMinimumSize(600, 520);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(12);

    auto* left = new QVBoxLayout;
    left->addWidget(ImageEnView1, 1);
    left->addWidget(ProgressBar1);

    // 调亮度
    auto* groupTone = named(new QGroupBox(QStringLiteral("调亮度"), this), "GroupBox1");
    auto* Button4 = button(groupTone, "Button4", QStringLiteral("灰暗"));
    auto* Button5 = button(groupTone, "Button5", QStringLiteral("变白"));
    auto* toneRow = new QHBoxLayout(groupTone);
    toneRow->addWidget(Button4);
    toneRow->addWidget(Button5);

    // 饱和度调节
    auto* groupSat = named(new QGroupBox(QStringLiteral("饱和度调节"), this), "GroupBox2");
    // Edit12 holds the saturation and Edit13 the luminance, each entered as 0..100 and used as
    // hundredths.
    Edit12 = named(new QLineEdit(QStringLiteral("10"), groupSat), "Edit12");
    Edit13 = named(new QLineEdit(QStringLiteral("30"), groupSat), "Edit13");
    auto* Button10 = button(groupSat, "Button10", QStringLiteral("开始调节"));
    auto* satGrid = new QGridLayout(groupSat);
    satGrid->addWidget(new QLabel(QStringLiteral("饱和度(0..100)"), groupSat), 0, 0);
    satGrid->addWidget(Edit12, 0, 1);
    satGrid->addWidget(new QLabel(QStringLiteral("亮度(0..100)"), groupSat), 1, 0);
    satGrid->addWidget(Edit13, 1, 1);
    satGrid->addWidget(Button10, 0, 2, 2, 1);

    // 清晰度
    auto* groupSharp = named(new QGroupBox(QStringLiteral("清晰度"), this), "GroupBox3");
    Edit11 = named(new QLineEdit(QStringLiteral("30"), groupSharp), "Edit11");
    auto* Button11 = button(groupSharp, "Button11", QStringLiteral("开始调节"));
    auto* sharpRow = new QGridLayout(groupSharp);
    sharpRow->addWidget(new QLabel(QStringLiteral("范围(0..100)"), groupSharp), 0, 0);
    sharpRow->addWidget(Edit11, 0, 1);
    sharpRow->addWidget(Button11, 0, 2);
    // The three amount edits share one width and the same numeric key filter.
    for (QLineEdit* e : {Edit11, Edit12, Edit13}) {
        e->setFixedWidth(60);
        InstallNumKeyFilter(e, NumberKeys::Plain);
    }

    // 亮度调节
    auto* groupBright = named(new QGroupBox(QStringLiteral("亮度调节"), this), "GroupBox4");
    TrackBar6 = named(new QSlider(Qt::Horizontal, groupBright), "TrackBar6");
    // The brightness offset runs from -255 to 255; a tick every 51 gives five steps on each side
    // of 0.
    TrackBar6->setRange(-255, 255);
    TrackBar6->setValue(0);
    TrackBar6->setTickPosition(QSlider::TicksBelow);
    TrackBar6->setTickInterval(51);
    auto* brightRow = new QHBoxLayout(groupBright);
    brightRow->addWidget(TrackBar6);

    auto* Button2 = button(this, "Button2", QStringLiteral("保存选择区域照片/剪切照片"));
    auto* Button3 = button(this, "Button3", QStringLiteral("取消剪切照片"));

    TrackBar_ImageEn_Zoom = named(new QSlider(Qt::Horizontal, this), "TrackBar_ImageEn_Zoom");
    TrackBar_ImageEn_Zoom->setRange(0, 100);
    // 50 is also the zoom that FormShow restores each time the dialog is opened.
    TrackBar_ImageEn_Zoom->setValue(50);
    TrackBar_ImageEn_Zoom->setToolTip(QStringLiteral("移动滚动条可以调节图像比例"));
    CheckBox_fit = named(new QCheckBox(QStringLiteral("自动比例"), this), "CheckBox_fit");
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(TrackBar_ImageEn_Zoom, 1);
    zoomRow->addWidget(CheckBox_fit);

    auto* hints = new QVBoxLayout;
    hints->setSpacing(2);
    for (const char* text : {"提示:选择区域显示：可以先", "按下鼠标左键拖动鼠标就可以了！", "照片符合要求直接点“完成编辑", "保存”按钮！"}) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
        hints->addWidget(l);
    }

    auto* BitBtn5 = button(this, "BitBtn5", QStringLiteral("完成编辑保存"));
    auto* BitBtn10 = button(this, "BitBtn10", QStringLiteral("返回"));
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(BitBtn5);
    endRow->addWidget(BitBtn10);

    auto* right = new QVBoxLayout;
    right->addWidget(groupTone);
    right->addWidget(groupSat);
    right->addWidget(groupSharp);
    right->addWidget(groupBright);
    right->addWidget(Button2);
    right->addWidget(Button3);
    right->addLayout(zoomRow);
    right->addStretch(1);
    right->addLayout(hints);
    right->addSpacing(8);
    right->addLayout(endRow);

    auto* rightBox = new QWidget(this);
    rightBox->setLayout(right);
    rightBox->setFixedWidth(320);
    // The right column has no margins of its own and a fixed width of 320, so any extra width goes
    // to the picture view.
    right->setContentsMargins(0, 0, 0, 0);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(rightBox);

    connect(Button4, &QPushButton::clicked, this, &TFormtpbj::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormtpbj::Button5Click);
    connect(Button10, &QPushButton::clicked, this, &TFormtpbj::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TFormtpbj::Button11Click);
    connect(TrackBar6, &QSlider::valueChanged, this, &TFormtpbj::TrackBar6Change);
    connect(TrackBar_ImageEn_Zoom, &QSlider::valueChanged, this, &TFormtpbj::TrackBar_ImageEn_ZoomChange);
    connect(CheckBox_fit, &QCheckBox::clicked, this, &TFormtpbj::CheckBox_fitClick);
    connect(Button2, &QPushButton::clicked, this, &TFormtpbj::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormtpbj::Button3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormtpbj::BitBtn5Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TFormtpbj::BitBtn10Click);
    NoDefaultButtons(this);
}

void TFormtpbj::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows that the program requests reset the bar and zoom; a spontaneous show from the
    // window system skips FormShow.
    if (!e->spontaneous())
        FormShow();
}

void TFormtpbj::loadPicture(const QString& path) { ImageEnView1->setPicture(LoadPictureFile(path)); }

void TFormtpbj::FormShow()
{
    ProgressBar1->setValue(0);
    TrackBar_ImageEn_Zoom->setValue(50);
    // Called directly because setValue emits no change when the slider already stands at 50, and
    // the view and caption must still be updated.
    TrackBar_ImageEn_ZoomChange();
}

void TFormtpbj::apply(const std::function<QImage(const QImage&, const std::function<void(int)>&)>& op)
{
    // With no picture loaded, every tone button does nothing.
    if (!ImageEnView1->hasPicture())
        return;
    // The callback moves the bar as the operation reports percentages; the bar goes back to 0 once
    // the operation returns.
    const QImage result = op(ImageEnView1->picture(), [this](int percent) { ProgressBar1->setValue(percent); });
    ProgressBar1->setValue(0);
    // Same size: the selection stays where the user drew it.
    ImageEnView1->setPicture(result);
}

void TFormtpbj::Button4Click()
{
    // 灰暗 runs the gray-world white balance, and 变白 below runs the automatic white balance.
    apply([](const QImage& img, const auto& progress) { return PictureOps::whiteBalanceGrayWorld(img, progress); });
}

void TFormtpbj::Button5Click()
{
    apply([](const QImage& img, const auto& progress) { return PictureOps::whiteBalanceAutoWhite(img, progress); });
}

void TFormtpbj::Button10Click()
{
    const double luminance = hundredths(Edit13);
    const double saturation = hundredths(Edit12);
    // The amounts are read when the button is clicked and captured by value into the operation.
    apply([=](const QImage& img, const auto& progress) {
        return PictureOps::adjustLumSat(img, luminance, saturation, progress);
    });
}

void TFormtpbj::Button11Click()
{
    const double amount = hundredths(Edit11);
    // The 清晰度 amount from Edit11, in hundredths, is passed to the contrast operation.
    apply([=](const QImage& img, const auto& progress) { return PictureOps::contrast(img, amount, progress); });
}

void TFormtpbj::TrackBar6Change()
{
    const int v = TrackBar6->value();
    // The slider's single value is passed as all three offsets of the view.
    ImageEnView1->setOffsets(v, v, v);
}

void TFormtpbj::TrackBar_ImageEn_ZoomChange()
{
    const int v = TrackBar_ImageEn_Zoom->value();
    // While fitting, the slider only shows the zoom that the fit chose.
    if (!CheckBox_fit->isChecked())
        ImageEnView1->setZoom(v);
    // The caption always shows the slider value, so 50 gives 自动比例(50%).
    CheckBox_fit->setText(QStringLiteral("自动比例(") + QString::number(v) + QStringLiteral("%)"));
}

void TFormtpbj::CheckBox_fitClick()
{
    if (CheckBox_fit->isChecked()) {
        ImageEnView1->setAutoFit(true);
        // With fit on, the slider takes the fit's zoom rounded to a whole percent and is then
        // disabled.
        TrackBar_ImageEn_Zoom->setValue(int(std::lround(ImageEnView1->zoom())));
        TrackBar_ImageEn_ZoomChange();  // the caption also when the value stays
        TrackBar_ImageEn_Zoom->setEnabled(false);
    } else {
        ImageEnView1->setAutoFit(false);
        TrackBar_ImageEn_Zoom->setEnabled(true);
        // With fit off, the view goes back to the zoom the slider shows.
        zoomToSlider();
    }
}

void TFormtpbj::zoomToSlider() { ImageEnView1->setZoom(TrackBar_ImageEn_Zoom->value()); }

void TFormtpbj::Button2Click()
{
    if (!ImageEnView1->hasSelection()) {
        Msg::show(QStringLiteral("请先按下鼠标左键拖动鼠标选择区域！"));
        return;
    }
    // The selection is written to the cropped working file and reloaded from it, so the view then
    // holds only the cut-out region.
    SavePictureFile(ImageEnView1->selectedRegion(), PictureFiles::cropped());
    loadPicture(PictureFiles::cropped());
    // setChecked does not emit clicked, so CheckBox_fitClick does not run, and its fit-off steps
    // are repeated here.
    CheckBox_fit->setChecked(false);
    ImageEnView1->setAutoFit(false);
    TrackBar_ImageEn_Zoom->setEnabled(true);
    zoomToSlider();
}

// Cancelling the crop reloads the photo file, which holds the last snapshot or the picture last
// saved with 完成编辑保存.
void TFormtpbj::Button3Click() { loadPicture(PictureFiles::photo()); }

void TFormtpbj::BitBtn5Click()
{
    // The picture as the user sees it, brightness offset included, at its
    // own size whatever the zoom.
    SavePictureFile(ImageEnView1->displayed(), PictureFiles::photo());
    // PictureEdited tells the caller the photo file now holds the edited picture; 返回 sets it to
    // false instead.
    PictureEdited = true;
    Msg::show(QStringLiteral("图片保存成功！"));
    close();
}

void TFormtpbj::BitBtn10Click()
{
    PictureEdited = false;
    close();
}
