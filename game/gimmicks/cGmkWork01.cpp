/*
 * Runs a switch and a ladder that are linked only by a game flag. Each one's setup picks its idle
 * from the flag, so a switch already thrown comes back as on and its ladder as built. While the
 * player is near, the switch enters itself in the scene's share parameters; pressSwitch marks the
 * entered switch, whose off idle then sets the flag. A ladder with the same flag number polls it
 * and writes its tiles into the stage map one segment at a time.
 */
#include "game/gimmicks/cGmkWork01.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cGmkWork01, cGmkWork)
QEL_DEFINE_DTI(cGmkWork01_Sw, cGmkWork01)
QEL_DEFINE_DTI(cGmkWork01_Ladder, cGmkWork01)
QEL_DEFINE_DTI(cGmkWork01_ShareParams, cSceneShareParams)

namespace {

constexpr const char* kPackage = "Set01_01.osb";
// The tile kind the ladder's bottom tests above and below it.
constexpr uint32_t kLadderAttr = 0x10;

// Shared by every ladder: the segment sound keeps at most two voices.
cWork::SoundSPtr gSegmentSounds[2];

QelScroll* stageScroll() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  return context != nullptr ? context->mScroll.stageScroll() : nullptr;
}

// Rounds down, not towards zero: -8 gives cell -1, where a plain cast would give 0 and merge the
// cells on both sides of the origin.
int32_t floorDiv16(float v) { return static_cast<int32_t>(std::floor(v / 16.0f)); }

}  // namespace

cGmkWork01::cGmkWork01(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWork01::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                       int32_t c, uint32_t) {
  // Stays null for a param other than 0 or 1, so the caller can get null back.
  cGmkWork01* work = nullptr;
  if (param == 0) work = new cGmkWork01_Sw(0, a, b, c);
  else if (param == 1) work = new cGmkWork01_Ladder(1, a, b, c);
  if (work != nullptr) work->setup(pos, kind);
  return work;
}

bool cGmkWork01::isFlagSet() const {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flagNumber());
}

bool cGmkWork01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cGmkWork01::applyFacing() {
  // Taking the absolute value first lets this run repeatedly without flipping the sprite back.
  const float sx = std::fabs(mObjController.mScale.x);
  mObjController.mScale.x = mDirection == kDirLeft ? -sx : sx;
}

void cGmkWork01::setup(const QelVec3&, uint32_t) { applyFacing(); }

void cGmkWork01::changeActionTo(Coroutine action, const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority, true);
}

// ---- The switch ----

void cGmkWork01_Sw::setup(const QelVec3& position, uint32_t kind) {
  cGmkWork01::setup(position, kind);
  QelVec3 at = position;
  setControllerPosition(at);
  // If ground is found, the controller's corrected position becomes the work's position; otherwise
  // the switch stays where it was placed.
  if (mAdjustControl && mAdjustControl->putOnGround(position)) at = mObjController.mPosition;
  setPosition(at.x, at.y, at.z);
  mSeq.load(kPackage, this, kSpriteLayer);
  if (isFlagSet()) changeAction(&cGmkWork01_Sw::coActOnIdle, "coActOnIdle");
  else changeAction(&cGmkWork01_Sw::coActOffIdle, "coActOffIdle");
}

void cGmkWork01_Sw::updateShareParams() {
  cGmkWork01_ShareParams* share = cGmkWork01_ShareParams::current();
  if (share == nullptr) return;
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  if (!mPressed && player != nullptr) {
    QelVec3 p;
    player->getPosition(p);
    const QelVec3& at = mObjController.mPosition;
    if (std::fabs(p.x - at.x) < kReach && std::fabs(p.y - at.y) < kReach) {
      share->mSwitch = this;
      return;
    }
  }
  // Withdraws only its own entry, so a switch out of reach does not wipe out a neighbour's. With
  // two in reach, the last to run holds the entry.
  if (share->mSwitch.get() == this) share->mSwitch = nullptr;
}

bool cGmkWork01_Sw::coActOffIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Wait_Off"));
  for (;;) {
    if (mPressed) {
      // The flag is set before the Off_On track plays, so a waiting ladder starts to build without
      // waiting for the switch's animation.
      if (cGameManager* game = getGameManager()) game->setGameFlag(flagNumber(), true);
      changeAction(&cGmkWork01_Sw::coActChange, "coActChange");
      QEL_CO_RETURN();
    }
    updateShareParams();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork01_Sw::coActChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kPressSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The wait that follows also ends when the sprite or its player is missing, so a failed load
  // cannot hold the switch in this action.
  mSeq.play(hashName("Off_On"));
  while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr && !mSeq.isEnd()) QEL_CO_YIELD();
  changeAction(&cGmkWork01_Sw::coActOnIdle, "coActOnIdle");
  QEL_CO_END();
}

bool cGmkWork01_Sw::coActOnIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Wait_On"));
  for (;;) {
    // The entry made before a press is still standing here; with mPressed set, this call withdraws
    // it.
    updateShareParams();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- The ladder ----

cGmkWork01_Ladder::~cGmkWork01_Ladder() {
  // The slots belong to all ladders together, so destroying one empties them for the rest;
  // coActChange treats an empty slot as free.
  gSegmentSounds[0] = nullptr;
  gSegmentSounds[1] = nullptr;
}

void cGmkWork01_Ladder::setup(const QelVec3& position, uint32_t kind) {
  cGmkWork01::setup(position, kind);
  setPosition(position.x, position.y, position.z);
  mSeq.load(kPackage, this, kSpriteLayer);
  if (isFlagSet()) changeAction(&cGmkWork01_Ladder::coActOnIdle, "coActOnIdle");
  else changeAction(&cGmkWork01_Ladder::coActOffIdle, "coActOffIdle");
  mObjController.mColor[3] = 0.5f;
}

bool cGmkWork01_Ladder::coActOffIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (::getCurrentScene() != nullptr)
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  mSeq.play(hashName("Hashigo01"));
  while (!isFlagSet()) QEL_CO_YIELD();
  changeAction(&cGmkWork01_Ladder::coActChange, "coActChange");
  QEL_CO_END();
}

bool cGmkWork01_Ladder::coActChange(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t k = 0; float t = 0.0f;);
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  for (;;) {
    L.t += getDeltaTime();
    if (L.t >= kSegmentTime) {
      // Segments alternate between the two slots, and a slot still playing makes its segment
      // silent instead of cutting the sound off.
      SoundSPtr& slot = gSegmentSounds[L.k % 2];
      if (!slot || !slot->isPlaying()) playSound(slot, kSegmentSound, kSoundGroup, 0.0f, kSoundPriority);
      // Time beyond kSegmentTime is dropped, so even a long frame writes no more than one segment.
      L.t = 0.0f;
      writeSegment(L.k);
      ++L.k;
      // Segments run from 0 to mLength inclusive: a length of 3 writes four tiles.
      if (L.k > mLength) {
        changeAction(&cGmkWork01_Ladder::coActOnIdle, "coActOnIdle");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork01_Ladder::coActOnIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Needed when the flag was already set at setup, since coActChange never ran; after a build it
  // writes the same cells again.
  for (int32_t k = 0; k <= mLength; ++k) writeSegment(k);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cGmkWork01_Ladder::writeSegment(int32_t k) {
  QelScroll* scroll = stageScroll();
  if (scroll == nullptr) return;
  const QelVec3& at = mObjController.mPosition;
  const int32_t col = floorDiv16(at.x);
  // Each segment lies one row lower in number: at y 200 the base row is 12, and k 3 writes row 9.
  const int32_t row = floorDiv16(at.y) - k;
  // Both probes are taken from the ladder's own position whatever k is, so for k 1 this one reads
  // the cell about to be written.
  const uint32_t a = scroll->getMapCode(QelVec3(at.x, at.y - 16.0f, 0.0f));
  const uint32_t b = scroll->getMapCode(QelVec3(at.x, at.y + 16.0f, 0.0f));
  uint16_t code = kCodeMiddle;
  // The order of the tests matters for short ladders: length 0 gets a bottom piece and no top, and
  // with length 1 segment 1 is the top, not the second piece. At k 0, a ladder tile at the probe
  // below continues as a middle piece, and the high bit in the other probe leaves the cell
  // unwritten.
  if (k == 0) {
    if ((b & kLadderAttr) != 0) code = kCodeMiddle;
    else if ((a & 0x80000000u) != 0) return;
    else code = kCodeBottomOnFloor;
  } else if (k == mLength) {
    code = kCodeTop;
  } else if (k == 1) {
    code = (b & kLadderAttr) == 0 && (a & kLadderAttr) != 0 ? kCodeSecond : kCodeMiddle;
  }
  scroll->setTile(0, col, row, code);
}

// ---- Share parameters ----

cGmkWork01_ShareParams* cGmkWork01_ShareParams::current() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(staticDTI(), kShareKey)) : nullptr;
}

void cGmkWork01_ShareParams::pressSwitch() {
  // The link is weak, so a switch that is gone is skipped. Only the mark is set here; the switch
  // acts on it when its off idle next runs.
  if (QelTSharedPointer<cGmkWork01_Sw> sw = mSwitch.lock()) sw->mPressed = true;
}
