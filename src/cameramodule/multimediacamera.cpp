// The camera module: the photo window's capture devices and camera through
// Qt Multimedia, built as a module beside the executable and loaded when a
// photo window first opens.
#include "platform/image/camerabackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

namespace {

QString formatLine(const QCameraFormat& f)
{
    QString name = QVideoFrameFormat::pixelFormatToString(f.pixelFormat());
    if (name.startsWith(QLatin1String("Format_")))
        name = name.mid(7);
    const QSize s = f.resolution();
    // One size per format here: the smallest and largest are the same.
    const QString size = QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height());
    return name + QLatin1Char(' ') + size + QStringLiteral(" to ") + size;
}

class MultimediaCamera : public CameraBackend {
public:
    MultimediaCamera()
    {
        QObject::connect(&mediaDevices_, &QMediaDevices::videoInputsChanged, &mediaDevices_, [this] {
            if (devicesChanged)
                devicesChanged();
        });
    }
    ~MultimediaCamera() override { disconnectCamera(); }

    QStringList devices() override
    {
        devices_ = QMediaDevices::videoInputs();
        QStringList out;
        for (const QCameraDevice& d : devices_)
            out << d.description();
        return out;
    }

    QByteArray deviceId(int device) const override
    {
        return device >= 0 && device < devices_.size() ? devices_[device].id() : QByteArray();
    }

    QStringList formats(int device) override
    {
        formats_.clear();
        QStringList lines;
        if (device < 0 || device >= devices_.size())
            return lines;
        for (const QCameraFormat& f : devices_[device].videoFormats()) {
            const QString line = formatLine(f);
            if (lines.contains(line))
                continue;  // the same size again with another frame rate
            lines << line;
            formats_ << f;
        }
        return lines;
    }

    void connectCamera(int device, int format) override
    {
        disconnectCamera();
        if (device < 0 || device >= devices_.size())
            return;
        if (!session_) {
            // Made on first use: building the capture pipeline costs time
            // and is of no use until a camera is connected.
            session_ = std::make_unique<QMediaCaptureSession>();
            session_->setVideoSink(&sink_);
            QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& f) {
                if (camera_ && frameArrived)
                    frameArrived(f.toImage());
            });
        }
        camera_ = std::make_unique<QCamera>(devices_[device]);
        // Queued, and not to the camera itself: the failure handler drops
        // the camera that reports it.
        QCamera* camera = camera_.get();
        QObject::connect(camera, &QCamera::errorOccurred, &sink_, [this, camera](QCamera::Error error, const QString&) {
            if (error != QCamera::NoError && camera_.get() == camera && failed)
                failed();
        }, Qt::QueuedConnection);
        QObject::connect(camera_.get(), &QCamera::activeChanged, camera_.get(), [this](bool active) {
            if (active && activated)
                activated();
        });
        if (format >= 0 && format < formats_.size())
            camera_->setCameraFormat(formats_[format]);
        session_->setCamera(camera_.get());
        camera_->start();
    }

    void disconnectCamera() override
    {
        if (!camera_)
            return;
        camera_->disconnect();
        camera_->stop();
        if (session_)
            session_->setCamera(nullptr);
        camera_.reset();
    }

    bool connected() const override { return camera_ != nullptr; }

private:
    QMediaDevices mediaDevices_;
    QList<QCameraDevice> devices_;
    QList<QCameraFormat> formats_;  // of the device whose formats were read last
    QVideoSink sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
};

} // namespace

extern "C" Q_DECL_EXPORT CameraBackend* CreateCameraBackend() { return new MultimediaCamera; }
