/*
 * Turns the camera module's entry point into a new backend, or null when no entry point is given.
 */
#include "platform/image/camerabackend.h"
#include "platform/moduleentry.h"

std::unique_ptr<CameraBackend> LoadCameraBackend()
{
    const auto create = reinterpret_cast<CreateCameraBackendFunction>(CameraModuleEntry());
    return std::unique_ptr<CameraBackend>(create ? create() : nullptr);
}
