#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The capture devices and the camera of the photo window, behind a plain
// interface. The multimedia library that implements it comes with the
// camera module (stockbook_camera beside the executable), loaded the first
// time a photo window opens rather than with the program: it brings a
// score of shared libraries the rest of the program never uses.
class CameraBackend {
public:
    virtual ~CameraBackend() = default;

    // Devices plugged in or out; each new frame while a camera is connected;
    // the camera running; the camera failing (reported after the call that
    // met the failure has returned).
    std::function<void()> devicesChanged;
    std::function<void(const QImage&)> frameArrived;
    std::function<void()> activated;
    std::function<void()> failed;

    // The capture devices now present, by description, and their ids.
    virtual QStringList devices() = 0;
    virtual QByteArray deviceId(int device) const = 0;
    // The picture formats of a device of the last devices(), one line per
    // size ("YUYV 640x480 to 640x480").
    virtual QStringList formats(int device) = 0;
    // Starts the device in one of its formats() (-1: its own choice).
    virtual void connectCamera(int device, int format) = 0;
    virtual void disconnectCamera() = 0;
    virtual bool connected() const = 0;
};

// The module's entry point, CreateCameraBackend (platform/moduleentry.h
// loads it): a new backend.
extern "C" {
using CreateCameraBackendFunction = CameraBackend* (*)();
}

// Loads the camera module from the executable's folder on the first call
// and makes a backend; null when the module cannot be loaded.
std::unique_ptr<CameraBackend> LoadCameraBackend();
