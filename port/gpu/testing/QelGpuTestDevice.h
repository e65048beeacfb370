#pragma once
// The device a test run draws through: the software device, or with
// QEL_TEST_DEVICE=opengl the OpenGL device (its golden comparisons then
// allow the stated tolerance, see QelPng.h).
#include <string>

#include "port/gpu/QelGpuDevice.h"

bool qelTestWantsOpenGl();
// Empty when the run can go on; otherwise why the OpenGL device it asks for
// cannot be made here, for the test to skip with.
const std::string& qelTestOpenGlMissing();
// Sets the adapter up for the run's device.
void qelTestSetUpAdapter(QelGpuAdapter& adapter);
