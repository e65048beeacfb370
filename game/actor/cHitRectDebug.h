#pragma once
// The switch for drawing hit-rectangle outlines over the game. It answers
// true only when one of the two stored name pairs equals the debug pair;
// nothing in the game stores them, so the outlines stay off.

bool isHitRectDebugOn();
