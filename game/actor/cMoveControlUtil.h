#pragma once
// Terms every move control shares: the frame step a work moves by, the
// contact sides of its last terrain result, and the guard that keeps a
// non-finite velocity out of the position channels (the terrain adjustment
// would otherwise carry it into the work's position).
#include <cstdint>

class cWork;
class cHitWork;

namespace cMoveControlUtil {

// Contact sides of a terrain result, each from a tile flag or a body push.
enum Contact : uint32_t {
  kContactRight = 0x1,    // 0x1 or 0x10
  kContactLeft = 0x2,     // 0x2 or 0x20
  kContactFloor = 0x4,    // 0x4 or 0x40
  kContactCeiling = 0x8,  // 0x8 or 0x80
  kContactWall = kContactRight | kContactLeft,
};

// The work's time scale times the application's frame step.
float frameStep(cWork* work);
// The contact sides of the work's last terrain result; 0 without a control.
uint32_t contacts(cHitWork* work);
// Writes channels 0 and 1 as endless constant velocities and answers true;
// when either component is not finite it removes the position channels 0 to
// 2 instead and answers false.
bool writePlanarVelocity(cWork* work, float vx, float vy);

}  // namespace cMoveControlUtil
