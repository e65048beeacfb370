#pragma once
// The scene's calls into the hit engine: pointing it at the running scene's
// hit context, emptying the registrations, and the frame's pass over the
// hit groups 0 to 2 in their fixed pair order.
class cSceneContext;

namespace cSceneHitPass {
void makeCurrent(cSceneContext& context);
// Unpoints the engine when it still points at the context.
void release(cSceneContext& context);
void clearGroups();
// Begin 0-2; pairs (0,1), (1,0), (0,2), (1,2), (2,0), (2,1); end 0-2.
void run();
}  // namespace cSceneHitPass
