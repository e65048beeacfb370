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

// What the OpenGL device can prove about a pixel program from its code.
struct QelGpuPixelFacts {
  // With colour 0 at one and colour 1 at zero, the colour it writes is a
  // plain sample of s`plainSampler` at t`plainCoord`.xy, and it discards
  // only pixels whose sampled alpha is below 1/255; -1: not such a program.
  int plainSampler = -1;
  int plainCoord = -1;
  // Every pixel it keeps has an alpha that stores as at least 1 of 255.
  bool keepsAlpha = false;
};
QelGpuPixelFacts qelGpuPixelFacts(const QelGpuProgram& pixelProgram);
// The vertex inputs a vertex program copies unchanged into colour 0 and
// colour 1; -1 where it writes anything else.
void qelGpuVertexColourInputs(const QelGpuProgram& vertexProgram, int& colour0, int& colour1);
// The pixel program that only samples s`sampler` at qT`coord`.xy: no
// clamp, no discard, no arithmetic.
std::string qelGpuPlainSampleGlsl(int sampler, int coord);
