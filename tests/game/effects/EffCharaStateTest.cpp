// The enemies' status effect: ailment marks over their display rectangles,
// the stun sound, the ice that shatters on the thaw and the hyper-stun burst.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/record/HitParamData.h"
#include "game/effects/cEffCharaState.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cPauseBaseState.h"
#include "tests/game/effects/EffectsTestEnv.h"

namespace {

// An enemy with `rects` display rectangles: one sequence of "Battle.osb"
// each, the i-th at (10 i, 20) from the enemy, its rectangle 16 by 16
// centred 8 above that sequence.
struct MarkedEnemy : cEmWork {
  explicit MarkedEnemy(int rects) : cEmWork(0, 0, 0, 0, 0) {
    mAdjustControl->mNextState = QelAdjustControl::kFree;
    for (int i = 0; i < rects; ++i) {
      QelObjSeq* s = createObjSeq("Battle.osb", nullptr, false);
      s->playTrack(hashName("Guard"));
      s->mParams.mLocalMatrix.setTranslation(anchor(i));
      const int32_t rect[4] = {0, 8, 16, 16};
      setDispSortRect(this, s, rect);
    }
  }
  static QelVec3 anchor(int i) { return {10.0f * i, 20.0f, 0.0f}; }
  void loadHitParam(HitParamData& out) override {
    out = HitParamData();
    out.mHp = 100;
  }
  cHitControlChara& chara() { return *charaHitControl(); }
  cEffCharaState* status() { return cEffCharaState::dtiCast(mStatusEffect.get()); }
};

// A work that counts the frames it ran.
struct Probe : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      ++ran;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  int ran = 0;
};

class EffCharaStateTest : public EffectTest {
 protected:
  MarkedEnemy* enemy(int rects, const QelVec3& at = {100, 60, 0}) {
    MarkedEnemy* e = place(new MarkedEnemy(rects), 6);
    e->setPosition(at.x, at.y, at.z);
    frames(1);
    EXPECT_NE(e->status(), nullptr) << "made by the enemy's battle tasks";
    return e;
  }
  // The live mark sprites of the status effect that play the track.
  static std::vector<QelObjSeq*> marks(cEffCharaState* status, const char* track) {
    std::vector<QelObjSeq*> out;
    if (status == nullptr) return out;
    for (const QelTaskNode::SPtr& child : status->getChildren()) {
      auto* s = dynamic_cast<QelObjSeq*>(child.get());
      if (s != nullptr && !s->endRequested() && s->trackHash() == hashName(track)) out.push_back(s);
    }
    return out;
  }
  static size_t count(cEffCharaState* status, const char* track) { return marks(status, track).size(); }
  // The frames (counted from 1) in which new marks of the track appeared
  // while the test stepped `n` frames, calling `at(frame)` before each.
  std::vector<int> spawnFrames(MarkedEnemy* e, const char* track, int n,
                               const std::function<void(int)>& at = nullptr) {
    std::vector<int> out;
    std::set<QelObjSeq*> seen;
    std::vector<QelTaskNode::SPtr> hold;  // so no address is reused
    for (int f = 1; f <= n; ++f) {
      if (at) at(f);
      frames(1);
      bool fresh = false;
      for (QelObjSeq* s : marks(e->status(), track))
        if (seen.insert(s).second) {
          fresh = true;
          hold.emplace_back(s);
        }
      if (fresh) out.push_back(f);
    }
    return out;
  }
  // Each ice mark is sorted by y next to the enemy's sprite.
  void checkIce(cEffCharaState* status, const std::vector<QelObjSeq*>& ice) {
    cDispSortData* sort = mScene->getDispSortManager()->findSortData(status);
    ASSERT_NE(sort, nullptr);
    for (size_t i = 0; i < ice.size(); ++i) {
      EXPECT_EQ(ice[i]->layer(), cEffCharaState::kIceLayer) << "ice " << i;
      cObjSeqSortData* entry = sort->findObjSeqData(ice[i]);
      ASSERT_NE(entry, nullptr) << "ice " << i;
      EXPECT_EQ(entry->mKind, cObjSeqSortData::kYSort) << "ice " << i;
      // Sort value 0, less the centre's 8, less 1; the enemy does not fall.
      EXPECT_EQ(entry->mSortKey, -9.0f) << "ice " << i;
    }
  }
  static int battleEffects(QelSceneTaskRoot* g, int32_t kind) {
    int n = 0;
    for (const QelTaskNode::SPtr& c : g->getChildren())
      if (auto* b = cEffWork01::dtiCast(c.get()); b != nullptr && b->mCreateArgs[0] == kind && !b->isKill()) ++n;
    return n;
  }
};

TEST_F(EffCharaStateTest, ThreeRectanglesGiveThreeStunMarksEvery30FramesWithTheStunSoundKeptGoing) {
  MarkedEnemy* e = enemy(3);
  cEffCharaState* status = e->status();
  EXPECT_EQ(status->getParent(), group(8));
  EXPECT_EQ(status->mWorkDef, cEffCharaState::kWorkDef);
  e->chara().mStun.mTime = 1000.0f;
  std::vector<QelSSoundEng::QelPlayerSPtr> sounds;
  int silentFrames = 0;
  const std::vector<int> spawns = spawnFrames(e, "Stan", 75, [&](int f) {
    if (f == 75) e->chara().mStun.mTime = 0.0f;
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    for (uint32_t slot = 0; slot < kQelSoundSlotCount; ++slot)
      for (const QelSSoundEng::QelPlayerSPtr& p : eng->slotPlayers(slot))
        if (p->cueKey() == efftest::kStunSound &&
            std::find(sounds.begin(), sounds.end(), p) == sounds.end())
          sounds.push_back(p);
    if (f > 1 && playing(efftest::kStunSound) == 0) ++silentFrames;
  });
  EXPECT_EQ(spawns, (std::vector<int>{1, 31, 61}));
  // Each "Stan" plays its 12 frames at a random point of its rectangle,
  // following the rectangle's sequence.
  e->chara().mStun.mTime = 1000.0f;
  frames(1);
  const std::vector<QelObjSeq*> now = marks(status, "Stan");
  ASSERT_EQ(now.size(), 3u) << "the stun ended between spawns: the next one spawns at once";
  for (size_t i = 0; i < 3; ++i) {
    const float* m = now[i]->mParams.mLocalMatrix.values();
    const QelVec3 a = MarkedEnemy::anchor(static_cast<int>(i));
    EXPECT_GE(m[12], a.x - 8) << "mark " << i;
    EXPECT_LT(m[12], a.x + 8) << "mark " << i;
    EXPECT_GE(m[13], a.y) << "mark " << i;
    EXPECT_LT(m[13], a.y + 16) << "mark " << i;
  }
  frames(11);
  EXPECT_EQ(count(status, "Stan"), 3u);
  frames(1);
  EXPECT_EQ(count(status, "Stan"), 0u) << "gone with the end of their track";
  // The 10-frame sound ran out and started again over and over: about once
  // in every 11 frames, silent at most in the frame it ran out.
  EXPECT_GE(sounds.size(), 6u);
  EXPECT_LE(silentFrames, static_cast<int>(sounds.size()));
  e->chara().mStun.mTime = 0.0f;
  frames(1);
  EXPECT_EQ(playing(efftest::kStunSound), 0) << "stopped the first frame after the stun";
}

TEST_F(EffCharaStateTest, SparksAndFlamesShowFor20FramesWithTheirSoundsAndFlamesBurnOut) {
  MarkedEnemy* e = enemy(1);
  cEffCharaState* status = e->status();
  e->chara().mElectrical.mTime = 45.0f;
  frames(1);
  EXPECT_EQ(count(status, "Thunder_M"), 1u);
  EXPECT_EQ(playing(cEffCharaState::kElectricalSound), 1);
  frames(19);
  EXPECT_EQ(count(status, "Thunder_M"), 1u);
  frames(1);
  EXPECT_EQ(count(status, "Thunder_M"), 0u);
  frames(10);
  EXPECT_EQ(count(status, "Thunder_M"), 1u) << "the second round, 30 frames on";
  frames(30);
  e->chara().mFlame.mTime = 500.0f;
  frames(1);
  EXPECT_EQ(count(status, "Frame_M"), 1u);
  EXPECT_EQ(playing(cEffCharaState::kFlameSound), 1);
  frames(20);
  EXPECT_EQ(count(status, "Frame_M"), 0u);
  EXPECT_EQ(count(status, "Frame_M_End"), 1u) << "burning out";
  frames(6);
  EXPECT_EQ(count(status, "Frame_M_End"), 0u);
}

TEST_F(EffCharaStateTest, FreezingHoldsTheOtherMarksAndEveryIceMarkShattersOnTheThaw) {
  MarkedEnemy* e = enemy(3);
  cEffCharaState* status = e->status();
  e->chara().mFlame.mTime = 1000.0f;
  std::vector<QelObjSeq*> ice;
  const std::vector<int> flames = spawnFrames(e, "Frame_M", 100, [&](int f) {
    if (f == 41) e->chara().mFreeze.mTime = 1000.0f;
    if (f == 42) {
      ice = marks(status, "Frozen_M");
      checkIce(status, ice);
    }
    if (f == 71) {
      EXPECT_EQ(count(status, "Frozen_M"), 3u) << "the ice stays while frozen";
      e->chara().mFreeze.mTime = 0.0f;
    }
    if (f == 72) {
      EXPECT_EQ(count(status, "Frozen_M"), 0u);
      EXPECT_EQ(battleEffects(group(8), kBattleEffectFrozen), 3) << "one shatter per rectangle";
      EXPECT_EQ(playing(0xF14A1055, 1), 1) << "the shatter's sound";
    }
  });
  // 30-frame rounds; the freeze from frame 41 to 71 holds the countdown (20
  // left), which runs on from frame 72, the frame after the thaw was seen.
  EXPECT_EQ(flames, (std::vector<int>{1, 31, 91}));
  EXPECT_EQ(ice.size(), 3u);
}

TEST_F(EffCharaStateTest, TheStatusEffectEndsTheFrameAfterItsEnemyGoes) {
  MarkedEnemy* e = enemy(1);
  QelTWeakPointer<cEffCharaState> status(e->status());
  QelTWeakPointer<cEmWork> link(e);
  e->chara().mStun.mTime = 100.0f;
  frames(5);
  EXPECT_FALSE(status.get()->isKill());
  e->setKill(true);
  frames(1);
  ASSERT_EQ(link.get(), nullptr);
  EXPECT_TRUE(status.get()->isKill());
  frames(1);
  EXPECT_EQ(status.get(), nullptr);
  EXPECT_EQ(playing(efftest::kStunSound), 0);
}

TEST_F(EffCharaStateTest, AHyperStunHitShowsABurstOnTheHitPointAndHoldsTheAreaFor10Frames) {
  MarkedEnemy* e = enemy(1, {100, 60, 0});
  Probe* probe = place(new Probe, 5);
  cEmWork::cEmDamageCommonInfo::SPtr hit(new cEmWork::cEmDamageCommonInfo);
  hit->mAttackBitsEx = cEmWork::cEmDamageCommonInfo::kStunExtended;
  hit->mContactPos = QelVec3(110, 75, 0);
  e->mDamageInfo = hit;
  const int before = probe->ran;
  frames(1);
  ASSERT_EQ(group(3)->getChildren().size(), 1u) << "one burst for the one frame with the bit";
  QelTWeakPointer<cEffCharaState_HyperStun> burst(
      dynamic_cast<cEffCharaState_HyperStun*>(group(3)->getChildren().back().get()));
  ASSERT_NE(burst.get(), nullptr);
  EXPECT_EQ(burst.get()->mHitPoint, QelVec3(110, 75, 0));
  EXPECT_EQ(burst.get()->mObjController.mPosition, QelVec3(100, 60, 0));
  frames(2);
  EXPECT_EQ(playing(cEffCharaState_HyperStun::kSound), 1);
  QelObjSeq* picture = nullptr;
  for (const QelTaskNode::SPtr& c : burst.get()->getChildren())
    if (auto* s = dynamic_cast<QelObjSeq*>(c.get())) picture = s;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->trackHash(), hashName("HyperStan"));
  EXPECT_EQ(picture->mParams.mLocalMatrix[12], 10.0f);
  EXPECT_EQ(picture->mParams.mLocalMatrix[13], 15.0f);
  frames(30);
  // The burst runs first the frame after the hit; its pause holds from the
  // next frame until its tenth frame has gone.
  EXPECT_EQ(probe->ran, before + 33 - 9) << "the actors' layers stood still for 9 frames";
  EXPECT_TRUE(burst.get()->getChildren().empty()) << "the burst's picture is gone after 30 frames";
  frames(58);
  ASSERT_NE(burst.get(), nullptr);
  EXPECT_TRUE(burst.get()->mDone);
  frames(2);
  EXPECT_EQ(burst.get(), nullptr);
}

TEST_F(EffCharaStateTest, RandomPointsStayInTheirRectangleAndANarrowAxisGivesItsCentre) {
  struct Case {
    int32_t rect[4];
    bool fixedX, fixedY;
  };
  const Case cases[] = {{{10, 20, 6, 4}, false, false}, {{10, 20, 0, 4}, true, false}, {{10, 20, 6, -3}, false, true},
                        {{-7, -9, 1, 1}, false, false}};
  for (const Case& c : cases) {
    cDispRectData rect;
    std::copy(std::begin(c.rect), std::end(c.rect), rect.mRect);
    for (int i = 0; i < 50; ++i) {
      const QelVec3 p = rect.getRandomPosInRect();
      // A fixed axis has a zero-wide range at its centre.
      const int32_t w = c.fixedX ? 1 : c.rect[2], h = c.fixedY ? 1 : c.rect[3];
      const int32_t left = c.fixedX ? c.rect[0] : c.rect[0] - w / 2, top = c.fixedY ? c.rect[1] : c.rect[1] - h / 2;
      EXPECT_TRUE(p.x >= left && p.x < left + w) << p.x;
      EXPECT_TRUE(p.y >= top && p.y < top + h) << p.y;
      EXPECT_EQ(p.z, 0.0f);
    }
  }
  cDispRectData rect;
  rect.mRect[2] = rect.mRect[3] = 10;
  EXPECT_EQ(rect.getAnchorPosition(), QelVec3()) << "no sequence";
  mApp->setCurrentScene(nullptr);
  EXPECT_EQ(rect.getRandomPosInRect(), QelVec3()) << "no scene";
  mApp->setCurrentScene(mScene.get());
}

}  // namespace
