#include "platform/image/camerabackend.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<CameraBackend> LoadCameraBackend()
{
    // Loaded once and kept for the life of the program.
    static QLibrary* module = nullptr;
    static CreateCameraBackendFunction create = nullptr;
    if (!module) {
        module = new QLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/stockbook_camera"));
        create = reinterpret_cast<CreateCameraBackendFunction>(module->resolve(CreateCameraBackendName));
    }
    return std::unique_ptr<CameraBackend>(create ? create() : nullptr);
}
