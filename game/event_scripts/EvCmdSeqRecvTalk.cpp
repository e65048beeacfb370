/*
 * Picks an event number for a receiver call from the state of the game, requests it, and stays
 * alive as a task until the talk has run. The choice goes through three stages: the rules of the
 * area's group, the defaults of the view, and a fixed fallback. It rests on the owner's game flags
 * and the flag bits of its demo; a missing owner or demo reads as false. main kills the task at
 * once when the request fails, and otherwise follows the event sequence from its start to its end.
 */
#include "game/event_scripts/EvCmdSeqRecvTalk.h"

#include <cstdio>
#include <iterator>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActWork.h"
#include "game/event_scripts/cEvF_Side.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cGameManager.h"

namespace EvCmdSeq {

namespace {

// Hint lists of {heard flag, event}; the heard flag is the event + 98.
struct Hint {
  int32_t flag, event;
};
constexpr Hint kSide1[] = {{215, 117}, {216, 118}, {217, 119}};
constexpr Hint kSide2[] = {{218, 120}, {219, 121}, {220, 122}, {221, 123}, {222, 124}, {223, 125}, {224, 126}};
constexpr Hint kTop1[] = {{196, 98}, {197, 99}, {198, 100}, {199, 101}, {200, 102}, {201, 103}, {202, 104}, {203, 105}};
constexpr Hint kTop2[] = {{204, 106}, {205, 107}, {206, 108}, {207, 109},
                          {208, 110}, {209, 111}, {210, 112}, {211, 113}};
constexpr Hint kTop3[] = {{212, 114}, {213, 115}, {214, 116}};
struct List {
  const Hint* entries;
  uint32_t count;
};
// hint() indexes this array with cGameManager's kHint constants, so the rows must stand in the
// order of those constants.
constexpr List kLists[cGameManager::kHintCount] = {
    {kSide1, std::size(kSide1)}, {kSide2, std::size(kSide2)}, {kTop1, std::size(kTop1)},
    {kTop2, std::size(kTop2)},   {kTop3, std::size(kTop3)},
};

QelVec3 playerCentre(cGameManager* game) {
  cActWork* player = game ? cActWork::dtiCast(game->getPlayer()) : nullptr;
  QelVec3 at;
  if (player) player->getTargetPlayerPos(at, false);
  return at;
}

}  // namespace

// The task becomes a child of layer 1 but takes its parameter parent from layer 0. Either step is
// skipped when its layer is missing, and the task is returned all the same.
cRecvTalk::SPtr cRecvTalk::create(cGameManager* owner) {
  SPtr task(new cRecvTalk(owner));
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (QelSceneTaskRoot* layer = context ? context->layerTask(1) : nullptr) layer->addChild(task.get());
  if (QelSceneTaskRoot* layer = context ? context->layerTask(0) : nullptr) task->QelObjParams::mParent = &layer->mParams;
  return task;
}

bool cRecvTalk::flag(int32_t n) const { return mOwner && mOwner->isGameFlag(n); }

bool cRecvTalk::bit(int32_t n) const {
  cDemo* demo = mOwner ? mOwner->getDemo() : nullptr;
  return demo && demo->checkFlagBit(n);
}

// Looks only at the entry the owner's index points to and does not move the index. For kSide1 at
// index 1 it gives event 118 until flag 216 is set, then kNone, even if later entries are unheard.
int32_t cRecvTalk::hint(int32_t list) {
  const List& l = kLists[list];
  const uint8_t index = mOwner ? mOwner->mRecvHintIndex[list] : 0;
  if (index >= l.count) {
    // Taken as heard: the next list or the fallback follows.
    static bool logged[cGameManager::kHintCount] = {};
    if (!logged[list])
      std::fprintf(stderr, "Receiver: hint index %u of list %d lies past its %u entries; the list is skipped\n",
                   index, list, l.count);
    logged[list] = true;
    return kNone;
  }
  return flag(l.entries[index].flag) ? kNone : l.entries[index].event;
}

int32_t cRecvTalk::sideDefault() {
  if (!flag(192)) return 94;
  for (int32_t list : {cGameManager::kHintSide1, cGameManager::kHintSide2})
    if (int32_t e = hint(list); e != kNone) return e;
  return kNone;
}

int32_t cRecvTalk::topDefault() {
  if (!flag(193)) return 95;
  // The third list is asked before the second; this order, not the numbering, decides which hint
  // wins.
  for (int32_t list : {cGameManager::kHintTop1, cGameManager::kHintTop3, cGameManager::kHintTop2})
    if (int32_t e = hint(list); e != kNone) return e;
  return kNone;
}

// The first matching test wins, so reordering tests changes the talk whenever two conditions hold
// together. kNone passes the choice on to the view's defaults in selectEventNo.
int32_t cRecvTalk::selectByGroup(uint32_t group, uint32_t view, uint32_t number) {
  const bool side = view == 0, top = view == 1;
  switch (group) {
    case 1:
      if (number == 2 || number == 3) {
        if (top && bit(16)) return 127;
        if (top && bit(17)) return 128;
        if (!flag(173)) return 75;
        if (!flag(174)) return 76;
      } else if (number == 18) {
        if (side && bit(15)) return 129;
      }
      return kNone;
    case 2:
      if (number != 4 && number != 5) return kNone;
      if (side && bit(15)) return 132;
      if (top && bit(15)) return 130;
      if (top && bit(16)) return 131;
      if (top && bit(17)) return 132;
      if (!flag(175)) return 77;
      if (flag(110) && top && !flag(176)) {
        const QelVec3 p = playerCentre(mOwner);
        // The edges belong to the rectangle: x 1248 still counts, 1247 does not.
        if (p.x >= 1248.0f && p.x <= 1664.0f && p.y >= 6480.0f && p.y <= 6960.0f) return 78;
      }
      return kNone;
    case 3:
      if (number == 6 || number == 7) {
        if (bit(15)) return side ? 135 : 134;
        // While flag 121 is unset the later tests are not reached: the answer is 79, and 97 once
        // flag 177 is set.
        if (!flag(121)) return flag(177) ? 97 : 79;
        if (!flag(122)) return flag(178) ? 97 : 80;
        if (flag(123) && !flag(179)) return 81;
      } else if (number == 27) {
        if (bit(16)) return 128;
      }
      return kNone;
    case 4:
      // Number 44 returns on its own and so never gets event 83. Numbers 29 and 30 do fall through
      // to 83 when their bit is clear.
      if (number == 44) {
        if (bit(15)) return 136;
        if (!flag(180)) return 82;
        return kNone;
      }
      if (number == 29 && bit(18)) return 129;
      if (number == 30 && bit(15)) return 137;
      return flag(181) ? kNone : 83;
    case 5:
      if (number == 10 || number == 11) {
        if (side && bit(16)) return 138;
        if (!flag(182)) return 84;
        if (side && bit(17) && !flag(183)) return 85;
      } else if (number == 35) {
        if (bit(15)) return 140;
      }
      return kNone;
    case 6:
      if (number != 12 && number != 13 && number != 42 && number != 43) return kNone;
      if (side) {
        if (bit(15)) return 141;
        if (bit(16) && flag(143) && !flag(151) && !flag(186)) return 88;
        const QelVec3 p = playerCentre(mOwner);
        // The player's place picks one of two talks, each with its own flag. When that one is
        // heard the other is not tried; the view's defaults follow.
        if (isInAreaFRegion(p.x, p.y)) return flag(184) ? kNone : 86;
        return flag(185) ? kNone : 87;
      }
      if (top && bit(18)) return 142;
      return kNone;
    case 7: {
      struct Pick {
        uint32_t number;
        int32_t bit, event;
      };
      // Searched from the front, so with number 39 and bits 15 and 16 both set the result is 133.
      // With no match, flag 187 decides below.
      static constexpr Pick kPicks[] = {{38, 15, 143}, {39, 15, 133}, {39, 16, 135}, {39, 17, 140}, {40, 15, 128},
                                        {40, 16, 134}, {40, 17, 127}, {40, 18, 144}, {41, 15, 145}};
      for (const Pick& p : kPicks)
        if (p.number == number && bit(p.bit)) return p.event;
      return flag(187) ? kNone : 89;
    }
    case 8: {
      if (bit(19)) {
        // Two talks by turns.
        cDemo* demo = mOwner ? mOwner->getDemo() : nullptr;
        // Choosing has a side effect here: with bit 16 clear the result is 148 and the bit is set,
        // so the next choice gives 149 and clears it. An extra call uses up a turn.
        const bool was = bit(16);
        if (demo) demo->setFlagBit(16, !was);
        return was ? 149 : 148;
      }
      if (bit(18)) return 147;
      if (bit(17)) return 146;
      if (!flag(188)) return 90;
      if (!flag(189)) return 91;
      // This group always yields an event, so the hint lists are not reached from it.
      return flag(164) ? 93 : 92;
    }
    default: return kNone;
  }
}

int32_t cRecvTalk::selectEventNo() {
  const uint32_t area = mOwner ? mOwner->getAreaCode() : 0;
  // Area code 0x02010005 splits into group 2, view 1 and number 5; bits 8 to 15 are ignored.
  // Without an owner the code is 0, which skips the group rules and counts as the side view.
  const uint32_t group = area >> 24, view = (area >> 16) & 0xff, number = area & 0xff;
  if (group >= 1 && group <= 8)
    if (int32_t e = selectByGroup(group, view, number); e != kNone) return e;
  if (view == 0)
    if (int32_t e = sideDefault(); e != kNone) return e;
  if (view == 1)
    if (int32_t e = topDefault(); e != kNone) return e;
  // The last resort does not depend on the area, so a number comes back even when all hints are
  // heard.
  return flag(194) ? 97 : 96;
}

bool cRecvTalk::requestTalk() {
  const int32_t number = selectEventNo();
  if (number == kNone || !mOwner) return false;
  return requestEvent(mOwner->getDemo(), number);
}

bool cRecvTalk::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!requestTalk()) {
    setKill(true);
    QEL_CO_RETURN();
  }
  // Without a sequence there is nothing to wait for: the talk cannot run.
  if (!mOwner || !mOwner->getEventSequence()) {
    std::fprintf(stderr, "Receiver: no event sequence to play the talk on; the call ends\n");
    setKill(true);
    QEL_CO_RETURN();
  }
  // The talk has not begun while the sequence still reads ended...
  for (;;) {
    {
      // Fetched again on each pass inside its own block, so no pointer is carried across a yield.
      // If the sequence disappears, this loop and the next both end and the task is killed.
      const cEventSequence* seq = mOwner->getEventSequence();
      if (!seq) break;
      if (!seq->isEnd()) break;
    }
    QEL_CO_YIELD();
  }
  // ...and has run once it reads ended again.
  for (;;) {
    {
      const cEventSequence* seq = mOwner->getEventSequence();
      if (!seq || seq->isEnd()) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

}  // namespace EvCmdSeq
