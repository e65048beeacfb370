/*
 * Plays a map's story demos and answers whether a point lies in the area's region. Events pass
 * guardHolds and a row table; the simple talks share coTalk, while the crack demo and the
 * mid-boss's end have sequences of their own. The crack demo is shared between coroutines and the
 * skip handler: mCurrentEvent tells onSkipRequest that it is running, and kCrackBit tells
 * coCrackDemoEnd that the opening has been dealt with. Flag 146, set after the boss's defeat,
 * starts the chain of events 54, 55 and 56.
 */
#include "game/event_scripts/cEvF_Side.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvNearPoint.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/gimmicks/cGmkHitCellVariants.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"

QEL_DEFINE_DTI(cEvF_Side, cTaskEvent)

namespace {

constexpr cEvSkipEntry kSkipTable[] = {{47, 47}, {48, 48}, {49, 49}, {54, 54}, {55, 55}, {56, 56}, {50, 50}, {51, 51}};
constexpr uint32_t kBGMSub = 0x8000, kAreaBGM = 0x7ba45dea, kCrackBGM = 0x0d096eb9, kBossBGM = 0xc65c2206,
                   kRestoreBGM = 0x6928867e;
constexpr uint32_t kTalkSound = 0xf2b63d1c, kOtherTalkSound = 0x3552de90, kItemSound = 0x23288313,
                   kKeySound = 0x37e0ffe5, kCrackItemSound = 0x0916d21e, kGroup = 0x8001;

struct Region {
  float left, top, right, bottom;
};
// Map coordinates with y growing downwards, so top is the smaller number. Neighbours share an
// edge, such as x 2736 between the first two, and some overlap; both are harmless, as one match is
// enough.
constexpr Region kRegions[] = {
    {768, 960, 2736, 2880},   {2736, 960, 3328, 1520},  {3328, 1328, 3728, 1488}, {3728, 1136, 4864, 1504},
    {3936, 1504, 4304, 1712}, {3824, 848, 4864, 1136},  {4144, 832, 4544, 848},   {4864, 960, 6112, 1440},
    {5600, 736, 6624, 1184},  {5456, 1440, 5664, 1568}, {5504, 1568, 5616, 1616},
};

// Each edge from one corner to the next, corners in the order (left,
// bottom), (right, bottom), (right, top), (left, top): the point must not
// lie on the positive side of any.
bool inRegion(const Region& r, float x, float y) {
  const float cx[4] = {r.left, r.right, r.right, r.left};
  const float cy[4] = {r.bottom, r.bottom, r.top, r.top};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // The sign of the cross product tells the side. For the first rectangle the bottom edge runs
    // from (768, 2880) to (2736, 2880), which gives 1968 * (y - 2880): positive only below the
    // edge. A point on the edge gives 0 and counts as inside, so no gap opens between neighbours.
    if ((cx[j] - cx[i]) * (y - cy[i]) - (cy[j] - cy[i]) * (x - cx[i]) > 0.0f) return false;
  }
  return true;
}

}  // namespace

bool isInAreaFRegion(float x, float y) {
  for (int i = static_cast<int>(std::size(kRegions)) - 1; i >= 0; --i)
    if (inRegion(kRegions[i], x, y)) return true;
  return false;
}

cEvF_Side::cEvF_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  // The scene's layer keeps the gimmicks; without one they go at once.
  mSand = QelTSharedPointer<cGmkHitCellS08Sand>(cGmkHitCellS08Sand::create()).get();
  mSnow = QelTSharedPointer<cGmkHitCellS08Snow>(cGmkHitCellS08Snow::create()).get();
  mDimension = QelTSharedPointer<cGmkHitCellDimension>(cGmkHitCellDimension::create()).get();
  mCurrentEvent = kNoEvent;
}

cEvF_Side::~cEvF_Side() {
  mSand.reset();
  mSnow.reset();
  mDimension.reset();
}

uint32_t cEvF_Side::getEventNameHash() { return hashName("Area F Side"); }

bool cEvF_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateNearPointFlag(*this, kNearX, kNearY, kNearBit);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Sends at once, whereas evcmd::workMessage takes its turn in the command queue; the skip paths
// use this one.
void cEvF_Side::sendCrack(int32_t value) {
  EvCmdSeq::sendWorkMessage(getDemo(), hashName(kCrack), kCrackCommand, static_cast<uint32_t>(value), 0);
}

void cEvF_Side::onSkipRequest() {
  if (mCurrentEvent == 48) {
    const EvCmdSeq::cEventSequence* seq = getEventSequence();
    // The talk window's value decides who finishes the crack. At 1 a second coroutine waits for
    // the window to move on, at 2 the final value is sent at once, and in both cases the bit keeps
    // coCrackDemoEnd from opening it again. At any other value, or without a sequence (read as 0),
    // the bit stays as it was and coCrackDemoEnd acts on it.
    switch (seq ? seq->getTalkWindowValue() : 0) {
      case 1:
        setDemoFlag(kCrackBit);
        startCoroutine(&cEvF_Side::coDemoF02Skip, nullptr, 31);
        break;
      case 2:
        sendCrack(kCrackFinal);
        setDemoFlag(kCrackBit);
        break;
      default: break;
    }
  }
  // Comes last, so the value read above belongs to the talk being skipped and not to what the skip
  // leaves behind.
  skipRunningEvent(*this, kSkipTable);
}

// Events 47, 48 and 49 are independent and play once each. The others form a chain: 54 wants 146
// and sets 149, which opens 55. Event 55 sets 150, which is not tested here, so it can repeat
// until 295 is set; then 56 takes over and closes itself with 151.
bool cEvF_Side::guardHolds(int32_t number) const {
  auto f = [this](int32_t flag) { return checkGameFlag(flag); };
  switch (number) {
    case 47: return !f(142);
    case 48: return !f(143);
    case 49: return !f(144);
    case 54: return f(146) && !f(149);
    case 55: return f(149) && !f(295);
    case 56: return f(149) && f(295) && !f(151);
    default: return false;
  }
}

int32_t cEvF_Side::startEvent(int32_t, int32_t number) {
  static constexpr cEvStartRow<cEvF_Side> kRows[] = {
      {47, &cEvF_Side::coDemoF01, 32}, {48, &cEvF_Side::coDemoF02, 32}, {49, &cEvF_Side::coDemoF03, 32},
      {54, &cEvF_Side::coDemoF08, 34}, {55, &cEvF_Side::coDemoF09, 33}, {56, &cEvF_Side::coDemoF10, 32}};
  return guardHolds(number) ? startRowEvent(*this, kRows, number) : kNoSuchEvent;
}

void cEvF_Side::startBossStartDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kMidBossId, kMidBossFlag, 50, &cEvF_Side::coBossStartDemoMBSAreaF01}, boss,
                        cEvBossDemoKind::kStart))
    cTaskEvent::startBossStartDemo(boss);
}

void cEvF_Side::startBossEndDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kMidBossId, kMidBossFlag, 51, &cEvF_Side::coBossEndDemoMBSAreaF01}, boss,
                        cEvBossDemoKind::kEnd))
    cTaskEvent::startBossEndDemo(boss);
}

bool cEvF_Side::coTalk(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsTalk);
  beginDemo();
  if (!guardHolds(A.number)) QEL_CO_RETURN();
  setGameFlag(A.gameFlag);
  // Flag 172 stays up from this talk until coDemoF10 clears it.
  if (A.number == 54) setGameFlag(172);
  // The tune commands are only queued here; this method runs no batch itself and leaves them to
  // coCommonTalk.
  if (A.tune) {
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(evcmd::playBGM(kAreaBGM, kBGMSub, 30.0f));
  }
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, A.label, A.gameFlag, A.number));
  QEL_CO_END();
}

bool cEvF_Side::coDemoF01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTalk, new QelCoArgsTalk(47, "F-01", 142, false));
  QEL_CO_END();
}

bool cEvF_Side::coDemoF03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTalk, new QelCoArgsTalk(49, "F-03", 144, false));
  QEL_CO_END();
}

bool cEvF_Side::coDemoF08(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTalk, new QelCoArgsTalk(54, "F-08", 149, true));
  QEL_CO_END();
}

bool cEvF_Side::coDemoF09(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTalk, new QelCoArgsTalk(55, "F-09", 150, true));
  QEL_CO_END();
}

bool cEvF_Side::coDemoF10(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(56)) QEL_CO_RETURN();
  setGameFlag(151);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  // Both flags change before the talk runs, so a skip cannot lose the change.
  setGameFlag(298);
  clearGameFlag(172);
  pushEvCmd(evcmd::stopBGM(30.0f));
  pushEvCmd(evcmd::playBGM(kAreaBGM, kBGMSub, 30.0f));
  pushTalk(*this, kTable, "F-10", 1);
  EV_RUN_CMDS();
  pushItemMessage(*this, kKeySound, "KEY_12");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(56);
  QEL_CO_END();
}

bool cEvF_Side::coDemoF02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(48)) QEL_CO_RETURN();
  setGameFlag(143);
  mCurrentEvent = 48;
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(252);
  // Cleared before the batch is queued, so that the bit can only speak of this playing when
  // coCrackDemoEnd tests it.
  clearDemoFlag(kCrackBit);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kCrackBGM, kBGMSub, 30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureOpen(*this, "Demo23");
    pushTalk(*this, kTable, "F-02-1", 0);
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushTalk(*this, kTable, "F-02-2", 1);
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kBossBGM, kBGMSub, 30.0f));
    pushEvCmd(workMessage(kCrack, kCrackCommand, kCrackStart));
    // Queued right behind the message, so the bit goes up only once the opening has been sent; a
    // skip before this point leaves it clear.
    pushEvCmd(demoFlag(kCrackBit, true));
    pushEvCmd(wait(60.0f));
    pushTalk(*this, kTable, "F-02-3", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coCrackDemoEnd);
  QEL_CO_END();
}

bool cEvF_Side::coCrackDemoEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Stopped before the crack was opened and not handled by the skip: open
  // it fully now, in the batch of the key's message.
  if (!checkDemoFlag(kCrackBit)) {
    // After one second the screen goes black, the crack takes its final value unseen, and the map
    // fades back in, all ahead of the key's message.
    QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(60.0f));
    pushEvCmd(evcmd::fade(36, 30.0f));
    pushEvCmd(evcmd::waitFade());
    pushEvCmd(evcmd::workMessage(kCrack, kCrackCommand, kCrackFinal));
    pushEvCmd(evcmd::fade(37, 30.0f));
    pushEvCmd(evcmd::waitFade());
  }
  pushItemMessage(*this, kCrackItemSound, "KEY_05");
  // Cannot be skipped, so the key's message appears whether or not the talk was cut short.
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(48);
  QEL_CO_END();
}

// Runs beside the demo instead of within it, so it can go on watching the window after the demo's
// own batch was skipped.
bool cEvF_Side::coDemoF02Skip(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // Read anew on each pass; the block closes before the yield, so neither local has to outlast
      // it.
      const EvCmdSeq::cEventSequence* seq = getEventSequence();
      const int32_t value = seq ? seq->getTalkWindowValue() : 0;
      // A talk that ends without closing its window (value 0) must not
      // leave the crack half-open either.
      if (value == 3 || value == 0) {
        if (value == 0) {
          // Static, so the line is printed once per run of the program, however often the case
          // comes up.
          static bool logged = false;
          if (!logged) std::fprintf(stderr, "Area F Side: the talk ended before its window closed; the crack opens now\n");
          logged = true;
        }
        sendCrack(kCrackFinal);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEvF_Side::coBossStartDemoMBSAreaF01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(145);
  QEL_CO_CALL_ARGS(coCommonTalkBossStart,
                   new QelCoArgscoCommonTalkBossStart(kTable, "F-04", 145, 50, static_cast<int32_t>(kBossBGM),
                                                      static_cast<int32_t>(kBGMSub), true));
  QEL_CO_END();
}

bool cEvF_Side::coBossEndOpening(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsBossEndOpening);
  // The share parameters may not exist, hence the test.
  if (cGmkWork17_01ShareParams* pads = cGmkWork17_01ShareParams::get()) pads->mSummoned = 0;
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  // The true goes to whoever stands on the left: here the boss at x 3048, with the player 152 to
  // the right.
  pushFaceOff(*this, {"PlWork", 3200.0f, 752.0f, false}, {"MBS_PELLIT", 3048.0f, 752.0f, true});
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(40.0f));
  setRestoreBGM(static_cast<int32_t>(kRestoreBGM), static_cast<int32_t>(kBGMSub));
  // Tested only after the face-off and the choice of the tune, so a repeated win still gets both.
  // The talk demo was begun above and must be ended here, because the caller returns at once on
  // false.
  if (checkGameFlag(146)) {
    QEL_CO_CALL(coEndTalkDemo);
    QEL_CO_RETURN_RESULT(false);
  }
  // Opens the guard of event 54.
  setGameFlag(146);
  mCurrentEvent = 51;
  // With the 40 before the test this makes 60, one second between the face-off and the first talk.
  QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(20.0f));
  setGameFlag(311);
  QEL_CO_RETURN_RESULT(true);
  QEL_CO_END();
}

bool cEvF_Side::coBossEndDemoMBSAreaF01(QEL_CO_PARAMS) {
  // Lives in the coroutine's frame because the opening yields before it delivers its answer.
  QEL_CO_LOCALS(bool goOn = false;);
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_CALL_RESULT(coBossEndOpening, QelCoArgsBossEndOpening, L.goOn);
  if (!L.goOn) QEL_CO_RETURN();
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kBossEndBGM, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "F-05-1", 1);
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // One second of black separates the two talks.
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kAreaBGM, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "F-05-2", 1);
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // The picture opens after the map has gone black and closes before fade 37, so the map does
    // not show in between.
    pushPictureOpen(*this, "Demo24");
    pushTalk(*this, kTable, "F-05-3", 1);
    pushEvCmd(playSE(kOtherTalkSound, kGroup));
    pushEvCmd(wait(60.0f));
    pushTalk(*this, kTable, "F-05-4", 1);
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "F-05-5", 1);
  }
  EV_RUN_CMDS();
  pushItemMessage(*this, kItemSound, "FA-BLAST");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(51);
  // Reached on the first win only, since a repeated one has already returned on goOn; it starts
  // after the talk demo has ended.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kMidBossId));
  QEL_CO_END();
}
