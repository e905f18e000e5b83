/*
 * Resolves the camera module's entry function on the first call only and returns that same
 * pointer, possibly null, on every later call.
 */
#include "platform/moduleentry.h"

#include <QCoreApplication>
#include <QLibrary>

QFunctionPointer CameraModuleEntry()
{
    static QLibrary* module = nullptr;
    static QFunctionPointer entry = nullptr;
    if (!module) {
        module = new QLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/stockbook_camera"));
        entry = module->resolve("CreateCameraBackend");
    }
    return entry;
}
