#include "game/flow/cTaskCamera.h"

#include "game/flow/cApplication.h"

cTaskCamera::cTaskCamera(cApplication* owner) : mOwner(owner) {}
