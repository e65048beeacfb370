#pragma once
// String slots: a plain record keeps a string as a 4-byte index into one
// process-wide table of engine strings. Slots are reused last-freed first and
// the table never shrinks; growing it may move every string, so no pointer
// into it may be held across allocStringSlot. Main thread only.
#include <cstdint>

class QelString;

uint32_t allocStringSlot();
void freeStringSlot(uint32_t index);
// The string of a slot; null for an index the table has never handed out.
QelString* stringSlot(uint32_t index);
uint32_t stringSlotTableSize();
