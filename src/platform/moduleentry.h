#pragma once
#include <QtGlobal>

// The entry point of the camera module (stockbook_camera beside the
// executable, CreateCameraBackend of platform/image/camerabackend.h),
// loaded on the first call and kept for the life of the program; null when
// the module cannot be loaded. It is the one code the program loads by
// name: a library with widgets loads none itself (the call check refuses
// dlopen, dlsym and QLibrary there), so that what it calls is what its
// objects name.
QFunctionPointer CameraModuleEntry();
