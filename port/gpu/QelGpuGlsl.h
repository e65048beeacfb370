#pragma once
// GLSL 3.30 from a decoded vertex or pixel program, for the OpenGL device.
#include <string>

#include "port/gpu/QelGpuInternal.h"

// Vertex programs read inputs at attribute location v#, write qD0, qD1 and
// qT0..qT7 and take `qPixel` (one target pixel in clip units); pixel programs
// read those, sample s#, apply the alpha test `alphaFunc` against the
// reference `qAlphaRef` and write qColor. Each test is a program of its own,
// so a pixel program without one (Always) has no discard of the test to
// honour. Both read `c` with the defs in place. False, with the reason, for
// anything the translation does not cover.
bool qelGpuTranslateGlsl(const QelGpuProgram& program, std::string& out, std::string& why,
                         QelGpuCmp alphaFunc = QelGpuCmp::Always);
