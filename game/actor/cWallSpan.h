#pragma once
// Wall spans: a point stretched into a line from wall to wall of the stage
// scroll, sweeping in 8-pixel steps until each end stands in a solid tile
// (map code 16). A sweep also ends at the map's edge, so a column or row
// open to the edge ends there instead of running on for ever. A point
// already in a solid tile leaves that end where it is; without a stage
// scroll both ends stay on the point.
#include "engine/core/math/QelVec3.h"

struct cWallLine {
  // Horizontal (equal y): A is the left end; vertical: A is the lower end.
  QelVec3 mA;
  QelVec3 mB;
  bool isHorizontal() const { return mA.y == mB.y; }
};

// A goes down and B up.
void extendToWallsVertical(const QelVec3& point, cWallLine& line);
// A goes left and B right.
void extendToWallsHorizontal(const QelVec3& point, cWallLine& line);
