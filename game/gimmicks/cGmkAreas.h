#pragma once
// Area tests the gimmicks' neighbours share.

// Whether the current area is one of the two sand and snow areas (false
// without a game manager).
bool isSandSnowArea();
