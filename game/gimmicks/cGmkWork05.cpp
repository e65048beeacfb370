/*
 * Runs a door that blocks the way in a top-view room until enough game flags of the current map
 * are set and the player stands in its approach area. The static functions turn the area code and
 * the warp slot into one of six flag ranges; counting and setting both go through them, so they
 * agree on the set. The constructor shows the closed door and puts up its body. coMain then polls
 * isOpenable, plays the opening and only afterwards turns the body off.
 */
#include "game/gimmicks/cGmkWork05.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cGmkWork05, cGmkWork)

namespace {

struct Wall {
  const char* closed;
  const char* opening;
  float sortKey;
  QelObjAdjust::Box body;
  // The approach area: x0, y0, x1, y1 from the door's position.
  float area[4];
};
// Indexed by direction(), so the rows must stay in the order north, south, west, east.
const Wall kWalls[4] = {
    {"Door_N_wait0", "Door_N_open", 12, {0, 8, 64, 16}, {-32, -16, 32, 32}},
    {"Door_S_wait0", "Door_S_open", -20, {0, -24, 64, 16}, {-32, -40, 32, 8}},
    {"Door_W_wait0", "Door_W_open", 40, {-16, 0, 32, 64}, {-48, -32, 16, 32}},
    {"Door_E_wait0", "Door_E_open", 40, {16, 0, 32, 64}, {-16, -32, 48, 32}},
};
const char* const kPackages[3] = {"Set05_01.osb", "Set05_02.osb", "Set05_03.osb"};

struct CountSet {
  int32_t first, count;
};
// The ranges lie end to end: set 0 holds flags 383 to 388 and set 1 starts at 389, so a larger
// count would run into the next set.
const CountSet kCountSets[cGmkWork05::kSetCount] = {{383, 6}, {389, 3}, {392, 8}, {400, 6}, {406, 1}, {407, 2}};

constexpr int32_t kSpriteLayer = 15, kSortLayer = 18, kOpenLayer = 7;
constexpr uint32_t kBodyCategory = 16;
constexpr float kShakeAmplitude = 4.0f, kShakeFrames = 10.0f;
constexpr uint32_t kTopView = 1;

uint32_t areaCode() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getAreaCode() : 0;
}

}  // namespace

cGmkWork05::cGmkWork05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord, int32_t variant)
    : cGmkWork(a, b, c, d, userWord), mVariant(variant >= 0 && variant < 3 ? variant : 0) {
  setWorkDef(kWorkDef);
  mStatusFlags |= 0x80;
  const Wall& wall = kWalls[direction()];
  mSeq.loadWithHitParams(kPackages[mVariant], this, kSpriteLayer, false);
  mSeq.play(hashName(wall.closed));
  if (::getCurrentScene() != nullptr && mSeq.get() != nullptr) {
    removeSortSprite(mSeq.get());
    addDispSortObjSeqLayer(this, mSeq.get(), wall.sortKey, kSortLayer);
  }
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, wall.body, kBodyCategory, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
}

QelWorkBase* cGmkWork05::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                       int32_t c, uint32_t setName) {
  const int32_t variant = kind == 0x6002C ? 1 : kind == 0x6002D ? 2 : 0;
  cGmkWork05* work = new cGmkWork05(param, a, b, c, static_cast<int32_t>(setName), variant);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWork05::isCountArea() {
  // The code packs group, view and map: 0x0401001E is group 4, view 1, map 30, a counted map.
  const uint32_t code = areaCode();
  if (((code >> 16) & 0xff) != kTopView) return false;
  const uint32_t group = code >> 24, map = code & 0xff;
  if (group == 4) return map == 30;
  if (group == 2) {
    // Slots 1, 2 and 4 count on whatever map of group 2, and maps 22 and 23 count whatever the
    // slot.
    const int32_t slot = getWarpSlot4();
    return slot == 1 || slot == 2 || slot == 4 || map == 22 || map == 23;
  }
  return false;
}

// Index 0 means both the first set and no counted map, so callers test isCountArea first. Maps 22
// and 23 are decided before the warp slot.
uint8_t cGmkWork05::getCountSetIndex() {
  if (!isCountArea()) return 0;
  const uint32_t code = areaCode();
  if ((code >> 24) == 4) return 5;
  const uint32_t map = code & 0xff;
  if (map == 22) return 3;
  if (map == 23) return 4;
  switch (getWarpSlot4()) {
    case 2: return 1;
    case 4: return 2;
    default: return 0;
  }
}

int32_t cGmkWork05::countSetFirstFlag(int32_t index) {
  return index >= 0 && index < kSetCount ? kCountSets[index].first : 0;
}
int32_t cGmkWork05::countSetSize(int32_t index) { return index >= 0 && index < kSetCount ? kCountSets[index].count : 0; }

uint8_t cGmkWork05::getCountNum() {
  cGameManager* game = getGameManager();
  if (game == nullptr || !isCountArea()) return 0;
  const CountSet& set = kCountSets[getCountSetIndex()];
  uint8_t n = 0;
  for (int32_t i = 0; i < set.count; ++i) n += game->isGameFlag(set.first + i) ? 1 : 0;
  return n;
}

void cGmkWork05::setCountFlag(int32_t number) {
  cGameManager* game = getGameManager();
  if (game == nullptr || !isCountArea()) return;
  const int32_t index = getCountSetIndex();
  const CountSet& set = kCountSets[index];
  if (number < 0 || number >= set.count) {
    // Past the set's end lies the next set's first flag.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Counted flag %d of set %d (of %d flags) refused\n", number, index, set.count);
    }
    return;
  }
  game->setGameFlag(set.first + number, true);
}

int32_t cGmkWork05::neededCount() const {
  // Only the low byte counts: 0x100 gives 0 and so 1, while 0xFF is cut to 8.
  const int32_t n = mCreateArgs[1] & 0xff;
  return n == 0 ? 1 : n > 8 ? 8 : n;
}

bool cGmkWork05::isOpenable() {
  // Outside counted maps the count is 0 and the need at least 1, so the door stays shut there.
  if (getCountNum() < neededCount()) return false;
  QelVec3 player;
  getTargetPlayerPos(player, false);
  const QelVec3& at = mObjController.mPosition;
  const float* r = kWalls[direction()].area;
  // Edges are inclusive. A north door at (100, 200) accepts x from 68 to 132 and y from 184 to
  // 232.
  return at.x + r[0] <= player.x && player.x <= at.x + r[2] && at.y + r[1] <= player.y && player.y <= at.y + r[3];
}

bool cGmkWork05::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isOpenable()) QEL_CO_YIELD();
  {
    SoundSPtr sound;
    playSound(sound, kOpenSound, kSoundGroup, 0.0f, kSoundPriority);
    mSeq.play(hashName(kWalls[direction()].opening));
  }
  // A missing sequence or player ends this wait at once, so the door still opens without its
  // animation.
  while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr &&
         !QelObjSeq::QelPlayer::isTimeUp(mSeq.get()->player()))
    QEL_CO_YIELD();
  shakeCamera(kShakeAmplitude, kShakeFrames);
  // The body goes only now, so the way stays blocked while the opening plays.
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  if (QelObjSeq* seq = mSeq.get()) {
    seq->setLayer(kOpenLayer);
    removeSortSprite(seq);
    addDispSortObjSeq(this, seq, 0.0f);
  }
  mOpen = true;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
