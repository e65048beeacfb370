#pragma once
// Which drawing device a run asks for; Automatic leaves the choice to the
// start-up (see QelGpuGl.h).
enum class QelGpuDeviceChoice { Automatic, OpenGl, Software };
