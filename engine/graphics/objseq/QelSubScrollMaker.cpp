#include "engine/graphics/objseq/QelSubScrollMaker.h"

namespace {
// Main thread only, like every sequence.
QelSubScrollMaker* gMaker = nullptr;
}  // namespace

QelSubScrollMaker* QelSubScrollMaker::get() { return gMaker; }
void QelSubScrollMaker::set(QelSubScrollMaker* maker) { gMaker = maker; }
