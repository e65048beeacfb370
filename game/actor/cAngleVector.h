#pragma once
// The enemies' planar angles: degrees from +y toward +x (0 is straight up,
// 90 is +x, 180 is -y, 270 is -x), so that the vector of angle a is
// (sin a, cos a, 0). Aimed moves and ring patterns of the enemies, the
// mid-bosses and their shots all count this way.
//
// Not to be mixed with makeAngleVectorDeg and the angle move controls, which
// count from +x counter-clockwise: angleToVector(90) is +x where
// makeAngleVectorDeg(90) is +y.
#include "engine/core/math/QelVec3.h"

// The unit vector of the angle, z = 0.
QelVec3 angleToVector(float degrees);
// The angle of the vector's x and y, in [0, 360); 0 when both are 0.
float vectorToAngle(const QelVec3& v);
// The vector turned by the angle (positive from +y toward +x) with its
// length kept (z counts toward it) and z = 0. A vector with no x and y is
// taken as pointing along +y.
QelVec3 rotateVector(const QelVec3& v, float degrees);
// The unit vector of the vector's angle turned by `degrees`: its length
// is dropped, and a vector with no x and y counts as angle 0 (+y).
QelVec3 rotateVectorByAngle(const QelVec3& v, float degrees);
