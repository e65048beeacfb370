/*
 * Opens a crack down the stage by overwriting map tiles from a fixed command table, either in time
 * with a moving sprite or all at once. Event commands choose between the two through startAction,
 * and coInitialize takes the immediate way by itself when the game flag is already set. Both
 * actions start the same writer coroutine and differ only in whether it honours the table's waits.
 * Tiles are placed from mPlacedPos, which stays fixed while the sprite's controller moves.
 */
#include "game/gimmicks/cGmkWork94_1.h"

#include <array>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

// Registered under its full name.
QEL_DEFINE_DTI(GmkWork94_1::cCrack, cGmkWork)

namespace GmkWork94_1 {

namespace {

constexpr const char* kPackage = "Set94_01.osb";
constexpr const char* kDemoName = "GmkWork94_1";
constexpr int32_t kRows = 16;

// 17 rows from 8 below the placement point, each a left and a right cell,
// written as the sprite passes the row's centre.
const std::array<cCrack::cCellWriteCommand, 2 + kRows * 3 + 3> kCommands = [] {
  using C = cCrack::cCellWriteCommand;
  std::array<C, 2 + kRows * 3 + 3> list{};
  size_t n = 0;
  // Row k is written after 3 + 6k frames of waiting: row 2, at y -40, comes after 15.
  list[n++] = C{C::kWait, 3.0f, 0.0f, 0};
  for (int32_t k = 0; k < kRows; ++k) {
    const float y = -8.0f - 16.0f * float(k);
    list[n++] = C{C::kWrite, -8.0f, y, cCrack::kLeftTile};
    list[n++] = C{C::kWrite, 8.0f, y, cCrack::kRightTile};
    list[n++] = C{C::kWait, 6.0f, 0.0f, 0};
  }
  // The 17th row stands outside the loop because no wait follows it: -8 - 16 * 16 = -264.
  list[n++] = C{C::kWrite, -8.0f, -264.0f, cCrack::kLeftTile};
  list[n++] = C{C::kWrite, 8.0f, -264.0f, cCrack::kRightTile};
  // The writer stops at this entry and not at the array's size, so it must stay last.
  list[n++] = C{C::kEnd, 0.0f, 0.0f, 0};
  return list;
}();

// Fades the crack's sound out when the action's frame goes, however it ends.
struct SoundFade {
  cWork::SoundSPtr sound;
  // The handle is empty if the action goes before its sound was started.
  ~SoundFade() {
    if (sound) sound->stopWithFade(cCrack::kSoundFade);
  }
};

}  // namespace

// The first four values are dropped and only the extra value reaches the base.
cCrack::cCrack(int32_t, int32_t, int32_t, int32_t, int32_t extra) : cGmkWork(0, 0, 0, 0, extra) {
  setWorkDef(kWorkDef);
}

cCrack::~cCrack() = default;

const cCrack::cCellWriteCommand* cCrack::commands() { return kCommands.data(); }

QelWorkBase* cCrack::createFromSet(const QelVec3& pos, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t setName) {
  cCrack* work = new cCrack(0, 0, 0, 0, static_cast<int32_t>(setName));
  work->setControllerPosition(pos);
  work->mLastPos = pos;
  // Kept apart from the controller position, which the tween changes, so that the action can
  // restart from here and the tiles land in the right cells.
  work->mPlacedPos = pos;
  return work;
}

void cCrack::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kCommandAction) {
    startAction(a);
    return;
  }
  cGmkWork::onEventCommand(command, a, b);
}

// Arguments other than 1 and 2 are ignored and leave the current action running.
void cCrack::startAction(uint32_t argument) {
  if (argument == 1) changeAction(&cCrack::coActionMove, "coActionMove", new QelCoArgscoActionMove);
  else if (argument == 2) changeAction(&cCrack::coActionSkip, "coActionSkip", new QelCoArgscoActionSkip);
}

void cCrack::createSeq() {
  QelObjSeq* s = createObjSeq(kPackage, nullptr, false);
  mSeq = s;
  if (s == nullptr) return;
  s->setLayer(kDrawLayer);
  s->playTrack(hashName("Shell"), mTrackName.c_str(), true);
  // The sequence stays hidden until coActionMove shows it.
  s->mParams.mVisible = 0;
}

bool cCrack::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Comes before the flag test, since the action started there looks up the sequence.
  createSeq();
  registerDemoName(kDemoName);
  if (cGameManager* game = getGameManager(); game != nullptr && game->isGameFlag(kGameFlagApplied))
    changeAction(&cCrack::coActionSkip, "coActionSkip", new QelCoArgscoActionSkip);
  QEL_CO_END();
}

bool cCrack::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cCrack::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(SoundFade fade;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionMove);
  if (QelObjSeq* s = seq()) s->mParams.mVisible = 1;
  // Returns the sprite to the top, so a repeated action does not start where the last one ended.
  setControllerPosition(mPlacedPos);
  mLastPos = mPlacedPos;
  playSound(L.fade.sound, kSound, kSoundGroup, 0.0f, kSoundPriority);
  mObjController.tween(QelObjController::kPosY, 0, false, kTravel, kTravelFrames);
  // The writer runs beside the tween and keeps time by its own waits, not by the sprite's
  // position, so the table's timing has to match the travel.
  startCoroutine(&cCrack::coExecuteCellWriteCommand, new QelCoArgscoExecuteCellWriteCommand(true), 128);
  while (mObjController.mMotions.count(QelObjController::kPosY) != 0) QEL_CO_YIELD();
  if (QelObjSeq* s = seq()) s->mParams.mVisible = 0;
  QEL_CO_END();
}

bool cCrack::coActionSkip(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionSkip);
  if (QelObjSeq* s = seq()) s->mParams.mVisible = 0;
  // With false the waits are passed over, so all 34 tiles are written in one go without a yield.
  startCoroutine(&cCrack::coExecuteCellWriteCommand, new QelCoArgscoExecuteCellWriteCommand(false), 128);
  QEL_CO_END();
}

bool cCrack::coExecuteCellWriteCommand(QEL_CO_PARAMS) {
  // The index is kept in the coroutine's locals because it has to survive the waits.
  QEL_CO_LOCALS(size_t next = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoExecuteCellWriteCommand);
  for (L.next = 0; kCommands[L.next].kind != cCellWriteCommand::kEnd; ++L.next) {
    if (kCommands[L.next].kind == cCellWriteCommand::kWrite) {
      const cCellWriteCommand& c = kCommands[L.next];
      // Without a stage scroll the write is dropped and the table still runs on to its end.
      if (QelScroll* scroll = gmkStageScroll()) {
        // 0.0625 is 1/16, and the cast drops the fraction. Placed at x 136, the left cell is 128 /
        // 16 = column 8 and the right one 144 / 16 = column 9.
        const int32_t column = static_cast<int32_t>((mPlacedPos.x + c.a) * 0.0625f);
        const int32_t row = static_cast<int32_t>((mPlacedPos.y + c.b) * 0.0625f);
        scroll->setTile(0, column, row, c.tile);
      }
    } else if (kCommands[L.next].kind == cCellWriteCommand::kWait && A.animated) {
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCommands[L.next].a));
    }
  }
  QEL_CO_END();
}

}  // namespace GmkWork94_1
