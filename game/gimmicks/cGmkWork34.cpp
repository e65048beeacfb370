/*
 * Plays a wormhole scene as two works, the wormhole and the character, each running a chain of
 * actions. createFromSet builds either one, places it and calls start, which loads its sequence
 * and sets the first action. The wormhole makes its character itself and holds it by a weak
 * pointer only. The two keep in step through the character's mStage: the character raises it to 2,
 * the wormhole to 3, the character to 4, and each side polls for the other's step. If the
 * character is gone, hobb() is null and the wormhole goes on alone.
 */
#include "game/gimmicks/cGmkWork34.h"

#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEventNotices.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/menus/cHudMessageWindow.h"

QEL_DEFINE_DTI(cGmkWork34, cGmkWork)
QEL_DEFINE_DTI(cGmkWork34_Wormhole, cGmkWork34)
QEL_DEFINE_DTI(cGmkWork34_Hobb, cGmkWork34)

namespace {

constexpr const char* kHolePackage = "Set28_01.osb";
constexpr const char* kHobbPackage = "Set34_01.osb";

// The handle is dropped on return, so a caller cannot stop or fade the sound afterwards.
void playLoose(cWork& w, uint32_t label) {
  cWork::SoundSPtr sound;
  w.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

void playReset(cObjSeq& seq, const char* track) {
  if (QelObjSeq* s = seq.get()) s->playTrack(hashName(track), "", true);
}

void setVisible(cObjSeq& seq, bool on) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = on ? 1 : 0;
}

cWork* currentPlayer() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

// Counts as not running when there is no game manager or no demo object.
bool isDemoRunning() {
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game != nullptr ? game->getDemo() : nullptr;
  return demo != nullptr && demo->checkFlag(EvCmdSeq::cDemo::kFlagDemoRunning);
}

// Set data naming neither a wormhole nor the character: said once, as every
// such entry would say it again.
void reportInvalidKind(int32_t kind) {
  // One flag serves all bad kinds: after a 5 has been reported, a later 7 stays silent too.
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "cGmkWork34: set data of kind %d is neither the wormhole (0) nor the character (1)\n", kind);
}

}  // namespace

// ---- The base ----

cGmkWork34::cGmkWork34(int32_t a, int32_t b, int32_t c, int32_t d, int32_t extra) : cGmkWork(a, b, c, d, extra) {
  setWorkDef(kWorkDef);
}

// param picks the class; a, b and c become creation values 2 to 4 and setName the extra value.
QelWorkBase* cGmkWork34::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork34* work = nullptr;
  const int32_t extra = static_cast<int32_t>(setName);
  if (param == kWormhole) work = new cGmkWork34_Wormhole(a, b, c, extra);
  else if (param == kHobb) work = new cGmkWork34_Hobb(a, b, c, extra);
  if (work == nullptr) {
    reportInvalidKind(param);
    return nullptr;
  }
  placeAt(work, pos, 0);
  // start is virtual, so it runs here on the finished object: called from the base constructor, it
  // would not reach the derived override that loads the package.
  work->start();
  return work;
}

void cGmkWork34::start() {
  setLinkFlipScale(true);
  // Taking the size without its sign makes a repeated call harmless: 1.5 facing left gives -1.5,
  // and a second call gives -1.5 again.
  const float s = std::fabs(mObjController.mScale.x);
  mObjController.mScale.x = isFacingLeft() ? -s : s;
}

// Only idles, as the work's behaviour runs in the actions set by changeAction.
bool cGmkWork34::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- The summoning wormhole ----

void cGmkWork34_Wormhole::start() {
  cGmkWork34::start();
  mSeq.load(kHolePackage, this, kDrawLayer);
  changeAction(&cGmkWork34_Wormhole::coActHideIdle, "coActHideIdle", new QelCoArgscoActHideIdle);
}

bool cGmkWork34_Wormhole::coActHideIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActHideIdle);
  setVisible(mSeq, false);
  playReset(mSeq, "Wait_M");
  while (!isWormholeFlag2() || cHudMessageWindow::isOpen()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCallDelay));
  // The character comes out beside the pilot: without a player there is
  // nowhere to bring it, so the wormhole waits for one.
  while (getGameManager() == nullptr || isDemoRunning() || currentPlayer() == nullptr) QEL_CO_YIELD();
  {
    QelVec3 at;
    currentPlayer()->getPosition(at);
    // The wormhole's own creation values 2 to 4 are handed on, so the character finds the warp
    // choice in its mCreateArgs[1].
    QelWorkBase* made = createFromSet(at, kSetKind, kHobb, mCreateArgs[1], mCreateArgs[2], mCreateArgs[3], 0);
    mHobb = cGmkWork34::dtiCast(made);
    if (made != nullptr) made->attachToLayer(kHobbGroup, nullptr);
    mStage = 1;
  }
  while (hobb() != nullptr && hobb()->mStage != 2) QEL_CO_YIELD();
  // A character that has removed itself makes hobb() null, which ends the wait above just as stage
  // 2 does, so the wormhole still opens.
  changeAction(&cGmkWork34_Wormhole::coActOpen, "coActOpen", new QelCoArgscoActOpen);
  QEL_CO_END();
}

bool cGmkWork34_Wormhole::coActOpen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActOpen);
  playLoose(*this, kOpenSound);
  setVisible(mSeq, true);
  playReset(mSeq, "Open_M");
  mStage = 2;
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // This is the character's cue to leave, given once the opening track has played out. The
  // character set 2 before this action began, so its own write cannot overwrite the 3.
  if (cGmkWork34* h = hobb()) h->mStage = 3;
  changeAction(&cGmkWork34_Wormhole::coActShowIdle, "coActShowIdle", new QelCoArgscoActShowIdle);
  QEL_CO_END();
}

bool cGmkWork34_Wormhole::coActShowIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActShowIdle);
  playReset(mSeq, "Wait_M");
  while (hobb() != nullptr && hobb()->mStage != 4) QEL_CO_YIELD();
  setWormholeFlag4();
  // Puts a yield between flag 4 and the first test of the player's position, so flag 8 cannot
  // follow in the same step even if he already stands within reach.
  QEL_CO_YIELD();
  while (!isPlayerNearPoint(mObjController.mPosition, kEntryReach)) QEL_CO_YIELD();
  setWormholeFlag8();
  QEL_CO_YIELD();
  changeAction(&cGmkWork34_Wormhole::coActClose, "coActClose", new QelCoArgscoActClose);
  QEL_CO_END();
}

bool cGmkWork34_Wormhole::coActClose(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActClose);
  QEL_CO_END();
}

// ---- The character ----

void cGmkWork34_Hobb::start() {
  cGmkWork34::start();
  mSeq.load(kHobbPackage, this, kDrawLayer);
  changeAction(&cGmkWork34_Hobb::coActAppear, "coActAppear", new QelCoArgscoActAppear);
}

bool cGmkWork34_Hobb::coActAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActAppear);
  mStage = 1;
  {
    // The wormhole creates the character at the player's position, so this puts it 24 to his
    // right: a player at x 100 gives 124.
    QelVec3 p = mObjController.mPosition;
    p.x += kBeside;
    setControllerPosition(p);
  }
  // Comes before the group test, so the choice is passed on even when the character removes itself
  // without being shown.
  if (mCreateArgs[1] == 1) setWormholeByte26();
  // Integer division puts three consecutive work definitions in a group: 6, 7 and 8 all give 2.
  if (cWork* player = currentPlayer(); player != nullptr && player->mWorkDef / 3 == kHiddenGroup) {
    requestRemove();
    QEL_CO_RETURN();
  }
  if (cWork* player = currentPlayer()) requestPlayerAction3(player, QelVec3(0.0f, -1.0f, 0.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPause));
  setVisible(mSeq, true);
  playReset(mSeq, "Hobb_Appearance");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  changeAction(&cGmkWork34_Hobb::coActCroak, "coActCroak", new QelCoArgscoActCroak);
  QEL_CO_END();
}

bool cGmkWork34_Hobb::coActCroak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActCroak);
  playReset(mSeq, "Hobb_Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPause));
  playReset(mSeq, "Hobb_Croak");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPause));
  changeAction(&cGmkWork34_Hobb::coActIdle, "coActIdle", new QelCoArgscoActIdle);
  QEL_CO_END();
}

bool cGmkWork34_Hobb::coActIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActIdle);
  // Releases the wormhole from coActHideIdle. It must be set before the loop below, which only the
  // wormhole's write of 3 ends.
  mStage = 2;
  playReset(mSeq, "Hobb_Wait");
  while (mStage != 3) QEL_CO_YIELD();
  changeAction(&cGmkWork34_Hobb::coActLeave, "coActLeave", new QelCoArgscoActLeave);
  QEL_CO_END();
}

bool cGmkWork34_Hobb::coActLeave(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActLeave);
  mStage = 3;
  setDirection(kDirLeft);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPause));
  playReset(mSeq, "Hobb_Out");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setVisible(mSeq, false);
  mStage = 4;
  // Stage 4 stays readable for one more step before removal. The wormhole's wait ends either on
  // the 4 or on hobb() turning null.
  QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}
