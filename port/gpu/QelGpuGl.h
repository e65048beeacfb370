#pragma once
// The OpenGL 3.3 device: a backend of QelGpuDevice that keeps every resource
// in OpenGL objects and draws with shaders translated from the byte code,
// with the software device's conventions (pixel centres on integer
// coordinates, depth 0 to 1, rows stored top first). Only start-up code,
// tests and benchmarks include this header.
#include <string>

#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuDeviceChoice.h"

// Parses "opengl", "gl", "software" or "auto"; anything else is Automatic
// with `known` false.
QelGpuDeviceChoice qelGpuParseDeviceChoice(const char* text, bool* known = nullptr);

// A start-up option's choice; it wins over the QEL_GPU_DEVICE environment
// variable. Automatic leaves the choice to the variable, then to whether a
// context can be made.
void qelGpuSetDeviceOption(QelGpuDeviceChoice choice);

// Sets up `adapter` for the chosen device and logs the choice and its reason:
// unless the option or the variable asks, the OpenGL device where its
// renderer is not a software rasteriser, otherwise the software device, as
// in a headless run (the reference for every frame). Devices fall back to
// software (logged) when no OpenGL 3.3 core context can be made.
void qelGpuChooseDevice(QelGpuAdapter& adapter, bool headless);

// Whether an OpenGL renderer string names a rasteriser that runs on the
// processor (Mesa's llvmpipe, softpipe, swrast and the like).
bool qelGpuIsSoftwareRasteriser(const std::string& renderer);

// The backend factory for QelGpuAdapter::setBackendFactory.
std::unique_ptr<QelGpuBackend> qelGpuMakeOpenGlBackend(const QelGpuPresentParams& params, std::string& why);

// Whether an OpenGL 3.3 core context can be made here (tests skip without);
// `why` says why not.
bool qelGpuOpenGlAvailable(std::string& why);
