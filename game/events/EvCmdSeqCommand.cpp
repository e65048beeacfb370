/*
 * Turns a stored parameter into the form a command reads, switching on its kind; the number kinds
 * convert into each other and the others give zero or null.
 */
#include "game/events/EvCmdSeqCommand.h"

#include "engine/core/math/QelSaturate.h"
#include "engine/core/task/QelWorkBase.h"

namespace EvCmdSeq {

cEvCmdParam::cEvCmdParam(const char* text) : mKind(kText), mText(text ? text : "") {
  // A null text stays null when read back.
  if (!text) mKind = kInt;
}

cEvCmdParam::cEvCmdParam(QelWorkBase* work) : mKind(kWork), mWork(work) {}

int32_t cEvCmdParam::asInt() const {
  switch (mKind) {
    case kInt: return mInt;
    case kFloat: return qelTruncSat(mFloat);
    default: return 0;
  }
}

float cEvCmdParam::asFloat() const {
  switch (mKind) {
    case kInt: return static_cast<float>(mInt);
    case kFloat: return mFloat;
    default: return 0.0f;
  }
}

const char* cEvCmdParam::text() const { return mKind == kText ? mText.c_str() : nullptr; }

// The link is weak and typed as the base object, so the cast finds the work again and an ended one
// reads null.
QelWorkBase* cEvCmdParam::work() const { return mKind == kWork ? dynamic_cast<QelWorkBase*>(mWork.get()) : nullptr; }

}  // namespace EvCmdSeq
