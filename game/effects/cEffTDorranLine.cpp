/*
 * Two coroutines share the line host: the main one updates the lines every frame, while the other
 * waits for the end flag or the loss of the owner and then tells the lines once to fade or change
 * track. The host removes itself when it is ending and its list is empty. The second work here
 * copies its owner's position each frame.
 */
#include "game/effects/cEffTDorranLine.h"

#include "engine/core/task/QelCoroutine.h"

QEL_DEFINE_DTI(cEffTDorranLine, cEffWork)
QEL_DEFINE_DTI(cEffTDorranAfterImageLine, cEffWork)

cEffTDorranLine::cEffTDorranLine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context)
    : cEffWork(a, b, c, d, context) {
  setWorkDef(kWorkDef);
}

cEffTDorranLine* cEffTDorranLine::create(cWork* owner, uint32_t endTrack) {
  const int32_t context = owner != nullptr ? static_cast<int32_t>(owner->getContextWord()) : 0;
  cEffTDorranLine* effect = new cEffTDorranLine(0, 0, 0, 0, context);
  effect->mOwner = owner;
  effect->mEndTrack = endTrack;
  effect->setPosition(0.0f, 0.0f, 0.0f);
  effect->attachToLayer(kSceneLayer, nullptr);
  return effect;
}

template <class Line>
Line* cEffTDorranLine::add(const cLineEffectSetup& setup) {
  // The lines are told to end only once, so a line added after that would miss it and could keep
  // the host alive.
  if (mEnding) return nullptr;
  QelTSharedPointer<Line> line(new Line);
  line->setup(this, setup);
  mLines.push_back(line);
  // The list holds the line, so the returned pointer must not be used after updateLines has
  // dropped it.
  return line.get();
}

cLineElectricalEffectData* cEffTDorranLine::addElectricalLine(const cLineEffectSetup& setup) {
  return add<cLineElectricalEffectData>(setup);
}

cLineEffectData* cEffTDorranLine::addLine(const cLineEffectSetup& setup) { return add<cLineEffectData>(setup); }

bool cEffTDorranLine::updateLines() {
  for (auto it = mLines.begin(); it != mLines.end();) {
    if ((*it)->update(this)) {
      ++it;
    } else {
      it = mLines.erase(it);
    }
  }
  // An empty list alone does not end the host; until mEnding is set it waits for new lines.
  return mEnding ? !mLines.empty() : true;
}

void cEffTDorranLine::endLines() {
  for (const cLineEffectBaseData::SPtr& line : mLines) {
    if (mEndTrack == kFadeOut) {
      line->startFadeOut();
    } else {
      line->changeTrack(mEndTrack);
    }
  }
}

bool cEffTDorranLine::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEffTDorranLine::coEndCheck, nullptr, 0, true);
  while (updateLines()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEffTDorranLine::coEndCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mEnding) break;
    // A host created with a null owner also ends here, on the first check.
    if (mOwner.get() == nullptr) {
      mEnding = true;
      break;
    }
    QEL_CO_YIELD();
  }
  endLines();
  QEL_CO_END();
}

cEffTDorranAfterImageLine::cEffTDorranAfterImageLine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context)
    : cEffWork(a, b, c, d, context), mSprite(new QelSOSprite) {
  setWorkDef(kWorkDef);
  mSprite->mParams.mParent = this;
}

bool cEffTDorranAfterImageLine::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEffTDorranAfterImageLine::coMainType00, nullptr, 0, true);
  for (;;) {
    {
      // Owner and position stay inside this block because plain locals do not survive a yield.
      cWork* owner = mOwner.get();
      if (mFinished || owner == nullptr) break;
      const QelVec3 at = owner->mObjController.mPosition;
      // Must be taken before setPosition, or the difference would be zero.
      mMove = at - mObjController.mPosition;
      setPosition(at.x, at.y, at.z);
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEffTDorranAfterImageLine::coMainType00(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float cycle = 0.0f;);
  QEL_CO_BEGIN();
  while (!mFinished && mOwner.get() != nullptr) {
    L.cycle += getDeltaTime();
    if (L.cycle >= 6.0f) L.cycle -= 6.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
