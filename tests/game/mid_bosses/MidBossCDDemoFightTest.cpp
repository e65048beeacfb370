// Mid-boss C01's hall and D02's court, each built from the demo's own map,
// set entries and area script, fought through the boss fight state to the
// end: the pilot steps into the box inside the door and is walked in, the
// script's start demo lets the boss appear, the warning names it and the
// gauge shows its plate and follows its hit points; the player's hits
// (every shown core of the walls, the duellist's body every 40 frames)
// bring it down, its pieces and shots go with it, the script's end demo
// runs, the gauge leaves, the fight is marked won and the player is given
// back the keys and the camera. Coming back into the room finds neither
// the boss nor its box. Mid-boss D01's rematch in the middle area G-1 (a
// side-view arena) and the duellist's second bout in G-3 are fought the
// same way under those areas' scripts, whose end demos bring G-2 and G-4
// out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cEventCamLimitState.h"
#include "game/events/cTaskEvent.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/hud/cHudBossWarning.h"
#include "game/events/cTextSprite.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "game/mid_bosses/cMBsWorkC01.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/mid_bosses/cMBsWorkD02Shots.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tests/game/menus/MenuTestEnv.h"
#include "tools/demo/QelDemoAreaGMid.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoMbsC01.h"
#include "tools/demo/QelDemoMbsD01.h"
#include "tools/demo/QelDemoMbsD02.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/demo/QelDemoOverlays.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"

namespace {

using CDFightFlags = cEventBossRecord::Flags;
constexpr uint32_t kCDWalkInMark = 0x600FE;
constexpr int32_t kCDDecide = 36;
// The court's script plays the rival's talks only while these game flags
// are clear; the test counts the first as heard, so the win's end demo,
// which stands the pilot and the rival where it says, plays.
constexpr int32_t kCDRivalMet = 128, kCDRivalBeaten = 129;
// Area C's top-view script raises demo flag 15 for its mid-boss's fight; its
// end demo plays the hall's talk once, setting game flags 121 and 313.
constexpr int32_t kCDAreaCFight = 15, kCDHallTalkHeard = 121, kCDHallTalkAfter = 313;
// G-3's script: the second bout's start talk counted heard, so the start
// demo shows the appearance only; its end demo's guard, the flag that
// brings G-4 out on the planet map, and the system flag of its skip.
// G-1's script: the ship's second start talk counted heard; the end demo's
// guard and the flag that brings G-2 out.
constexpr int32_t kCDShipMet = 153, kCDShipBeaten = 154, kCDG2Due = 283;
constexpr int32_t kCDSecondMet = 155, kCDSecondBeaten = 156, kCDG4Due = 285, kCDSecondSkip = 61;

// The test's top-view pilot, standing on the floor as a walking pilot
// does, so the talk demos that wait for its footing go on.
struct CDStandingPilot : cTestPlayer {
  explicit CDStandingPilot(int32_t view) : cTestPlayer(kPilot, 1, view) {}
  bool isGrounded() override { return true; }
};

// What one demo room is: its area, map, set entries and arrival point, the
// fight's number, the banner's package and the gauge's plate.
struct CDRoom {
  uint32_t area;
  qelscroll::Map scroll;
  std::vector<qelsetdata::Set> sets;
  float startX, startY, exitY;
  int32_t fight;
  const char* warning;
  const char* plate;
  const char* script;
  // Game flags of talks the room's script counts as heard.
  std::vector<int32_t> heard;
  // A side-view room's fight box, where the pilot steps in; a top-view
  // room's lies 64 past its door.
  bool side = false;
  float boxX = 0.0f, boxY = 0.0f;
  float inBoxX() const { return side ? boxX : startX; }
  float inBoxY() const { return side ? boxY : startY + 64.0f; }
};

CDRoom cdC01Hall() {
  return {qeldemo::kMbsC01Area,   qeldemo::mbsC01ArenaScroll(), qeldemo::mbsC01ArenaSets(),
          qeldemo::kMbsC01StartX, qeldemo::kMbsC01StartY,       qeldemo::kMbsC01ExitY,
          qeldemo::kMbsC01Fight,  "Warning_Mbsc01_01.osb",      "Mbs_C01",
          "Area C Top",           {}};
}

CDRoom cdG3Court() {
  return {qeldemo::kAreaG3Area,   qeldemo::areaG3Scroll(), qeldemo::areaG3Sets(),
          qeldemo::kAreaG3DoorX,  qeldemo::kAreaG3StartY,  qeldemo::kAreaG3ExitY,
          qeldemo::kAreaG3Fight,  "Warning_Mbsd02_01.osb", "Mbs_D02",
          "Area Mid G3",          {kCDSecondMet}};
}

CDRoom cdG1Arena() {
  CDRoom room{qeldemo::kAreaG1Area,       qeldemo::areaG1Scroll(),  qeldemo::areaG1Sets(),
              qeldemo::kAreaG1Start[0],   qeldemo::kAreaG1Start[1], qeldemo::kAreaG1Start[1],
              qeldemo::kAreaG1Fight,      "Warning_Mbsd01_01.osb",  "Mbs_D01",
              "Area Mid G1",              {kCDShipMet}};
  room.side = true;
  room.boxX = qeldemo::kAreaG1ArenaLeft + 48.0f;
  room.boxY = qeldemo::kAreaG1Floor + 24.0f;
  return room;
}

CDRoom cdD02Court() {
  return {qeldemo::kMbsD02Area,   qeldemo::mbsD02ArenaScroll(), qeldemo::mbsD02ArenaSets(),
          qeldemo::kMbsD02StartX, qeldemo::kMbsD02StartY,       qeldemo::kMbsD02ExitY,
          qeldemo::kMbsD02Fight,  "Warning_Mbsd02_01.osb",      "Mbs_D02",
          "Area Mid D2",          {kCDRivalMet}};
}

// Notes a talk's page as the window reveals it: a text that goes on from
// the last one is that page further shown.
void cdReadPage(std::vector<std::string>& pages, const std::string& shown) {
  if (!pages.empty() && shown.rfind(pages.back(), 0) == 0)
    pages.back() = shown;
  else
    pages.push_back(shown);
}

class MidBossCDDemoFightTest : public EventStatesTest {
 protected:
  void SetUp() override {
    EventStatesTest::SetUp();
    addPackage(qeldemo::kMbsC01Package, qeldemo::mbsC01Package());
    addPackage(qeldemo::kMbsD02Package, qeldemo::mbsD02Package());
    addPackage(qeldemo::kMbsD01Package, qeldemo::mbsD01Package());
    addPackage(qeldemo::kMbsD02MarkPackage, qeldemo::mbsD02MarkPackage());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    std::vector<std::pair<std::string, qelosbwriter::Package>> overlays;
    std::string error;
    ASSERT_TRUE(qeldemo::overlayPackages(overlays, &error)) << error;
    for (const auto& [name, package] : overlays) addPackage(name, package);
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    // The scene manager runs, so the deaths' white fades play out.
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    installGameSetKinds();
    // The talk window's font, one glyph enough to lay its text out, and the
    // court's talk table, one page a label.
    qelgfxwriter::Font font;
    font.width = font.height = 16;
    font.page.assign(16 * 16, 0xFF);
    qelgfxwriter::Glyph g;
    g.text = "W";
    g.width = g.height = 9;
    g.advance = 8 * 64;
    g.bearingY = 8 * 64;
    for (const char* code : {"ja", "en"}) font.languages.push_back({code, true, {g}});
    const qelgfxwriter::Bytes bytes = qelgfxwriter::writeFont(font);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    talkFont = new QelResBMPFont("BMPFont12.bfb");
    std::string why;
    ASSERT_TRUE(qelBuildBMPFont(*talkFont, *file, why)) << why;
    const qeltexttable::Bytes image =
        qeltexttable::image(menutest::table({{"D-04", {"<SUB>D-04"}}, {"D-05", {"<SUB>D-05"}}}));
    QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(image.size())));
    std::memcpy(buffer->data(), image.data(), image.size());
    cTextRes* text = new cTextRes;
    ASSERT_TRUE(text->setImage(buffer));
    talkTable = new QelResObject("demo_area_d.tb2", text);
    talkTable->setReady(true);
    const qeltexttable::Bytes areaG = qeltexttable::image(menutest::table(
        {{"G-03-1", {"<SUB>G-03-1"}}, {"G-03-2", {"<SUB>G-03-2"}}, {"G-04-1", {"<SUB>G-04-1"}}, {"G-04-2", {"G-04-2"}},
         {"G-01", {"<SUB>G-01"}}, {"G-02-1", {"<SUB>G-02-1"}}, {"G-02-2", {"G-02-2"}}}));
    QelSharedBuffer::SPtr areaGBuffer(new QelSharedBuffer(static_cast<int32_t>(areaG.size())));
    std::memcpy(areaGBuffer->data(), areaG.data(), areaG.size());
    cTextRes* areaGText = new cTextRes;
    ASSERT_TRUE(areaGText->setImage(areaGBuffer));
    areaGTable = new QelResObject("demo_area_g.tb2", areaGText);
    areaGTable->setReady(true);
  }
  void TearDown() override {
    for (int32_t f : {getBossBeatenFlag(qeldemo::kMbsC01Fight), getBossBeatenFlag(qeldemo::kMbsD02Fight), kCDRivalMet,
                      kCDRivalBeaten, kCDHallTalkHeard, kCDHallTalkAfter, getBossBeatenFlag(qeldemo::kAreaG3Fight),
                      kCDSecondMet, kCDSecondBeaten, kCDG4Due, getBossBeatenFlag(qeldemo::kAreaG1Fight), kCDShipMet,
                      kCDShipBeaten, kCDG2Due})
      game->setGameFlag(f, false);
    attackers.clear();
    talkTable.reset();
    areaGTable.reset();
    talkFont.reset();
    mManager->detach();
    EventStatesTest::TearDown();
  }

  // The room's map and events, the pilot arrived at its door.
  void open(const CDRoom& room) {
    startStageScroll(room.scroll);
    player = place(new CDStandingPilot(room.side ? cActWork::kViewSide : cActWork::kViewTop), 4);
    player->setPosition(room.startX, room.startY, 0);
    game->setPlayer(player);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(player);
    for (int32_t f : room.heard) game->setGameFlag(f, true);
    boot(room.area, {{"Start0", room.startX, room.exitY, 1}, {"Dungeon0", room.startX, room.startY, 1}}, true);
    mManager->startFadeIn(1.0f);
    cTaskEvent* script = demo->findEvent(hashName("main"));
    EXPECT_TRUE(script != nullptr && script->getEventNameHash() == hashName(room.script)) << "the area's own script";
    placeSets(room);
  }
  // Every entry of the room's set made by its kind's create function.
  std::vector<QelTWeakPointer<QelWorkBase>> placeSets(const CDRoom& room) {
    std::vector<QelTWeakPointer<QelWorkBase>> placed;
    for (const qelsetdata::Set& set : room.sets)
      for (const qelsetdata::Entry& e : set.entries) {
        const QelSetKindRecord r = QelSSetEng::findSetKind(e.kind >> 16, e.kind & 0xffff);
        EXPECT_NE(r.create, nullptr) << std::hex << e.kind;
        if (r.create == nullptr) continue;
        QelWorkBase* w = r.create(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0);
        stageScene->context().layerTask(static_cast<int>(r.layer))->addChild(w);
        if (cEmWork* enemy = cEmWork::dtiCast(w)) game->getWorkGroup(cWorkGroup::kEnemies)->add(enemy);
        placed.emplace_back(w);
      }
    return placed;
  }
  // The live works of the class on the scene layer.
  template <class T>
  std::vector<T*> live(int32_t layer) {
    std::vector<T*> out;
    for (const auto& c : stageScene->context().layerTask(layer)->getChildren())
      if (T* t = T::dtiCast(c.get()))
        if (!t->isKill()) out.push_back(t);
    return out;
  }
  cEventBossState* state() const { return control->bossState(); }
  template <class F>
  int until(F&& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  bool at(int32_t step) const { return state()->mStep == step; }

  // The pilot steps into the box; the state walks it in, the start demo
  // lets the boss appear, the warning names it and the gauge fills. The
  // boss the state found.
  cHitWork* begin(const CDRoom& room) {
    frames(10);
    EXPECT_TRUE(at(cEventBossState::kIdle)) << "nothing before the pilot is in the box";
    player->setPosition(room.inBoxX(), room.inBoxY(), 0);
    EXPECT_GT(until([&] { return at(cEventBossState::kStartDemo) && state()->mSubStep == 1; }, 600), 0);
    EXPECT_GT(stageScene->playerKeyLockCount(), 0) << "the walk-in takes the keys";
    // The test's pilot does not walk by itself: it is put on the mark.
    for (const qelsetdata::Entry& e : room.sets[0].entries)
      if (e.kind == kCDWalkInMark) player->setPosition(e.x, e.y, 0);
    EXPECT_GT(until([&] { return at(cEventBossState::kBanner) && state()->mBanner.get() != nullptr; }, 2000), 0);
    if (cHudBossWarning* banner = state()->mBanner.get()) {
      EXPECT_EQ(cHudBossBase::warningPackage(banner->warningIndex(), 0), room.warning);
      EXPECT_NE(banner->seq(cHudBossWarning::kName), nullptr) << "the demo data holds the banner's name";
    }
    EXPECT_GT(until([&] { return at(cEventBossState::kBattle); }, 2000), 0);
    EXPECT_EQ(stageScene->playerKeyLockCount(), 0) << "the battle gives the keys back";
    cEventCamLimitState* limits = control->camLimitState();
    EXPECT_TRUE(limits != nullptr && (limits->mFlags & cEventCamLimitState::kRequested)) << "the camera holds the room";
    cHudBossCockpit* gauge = state()->mGauge.get();
    EXPECT_TRUE(gauge != nullptr && gauge->seq(cHudBossCockpit::kPlate) != nullptr) << "the gauge and its plate";
    if (QelObjSeq* plate = gauge != nullptr ? gauge->seq(cHudBossCockpit::kPlate) : nullptr) {
      EXPECT_EQ(plate->trackHash(), hashName(room.plate));
      EXPECT_TRUE(plate->mParams.mVisible);
    }
    return dynamic_cast<cHitWork*>(state()->mBoss.get());
  }
  // Once the boss is down to half its life, the hits hold off while the
  // gauge's life bar runs down to it.
  void checkGaugeAtHalf(cHitWork* boss) {
    cHudBossCockpit* gauge = state()->mGauge.get();
    ASSERT_NE(gauge, nullptr);
    frames(200);
    const float width = gauge->seq(cHudBossCockpit::kLifeBar)->mParams.mLocalMatrix[0];
    EXPECT_NEAR(width, cHudBossCockpit::kFullWidth * boss->getHpRate(), 1.0f) << boss->getHp();
  }
  // The death played out, the end demo over: the fight is won and the
  // room gives everything back.
  // `talk` sees each frame a talk shows, before Decide reads its page.
  void finish(const CDRoom& room, const std::function<void(const std::string&, int32_t)>& talk = {}) {
    ASSERT_GT(until([&] { return at(cEventBossState::kEndDemo) && state()->mSubStep == 1; }, 3000), 0)
        << state()->mStep;
    EXPECT_GT(stageScene->playerKeyLockCount(), 0) << "the keys stay locked through the death";
    int n = 0;
    ASSERT_GT(until(
                  [&] {
                    const auto [shown, slot] = shownTalk();
                    if (!shown.empty()) {
                      if (talk) talk(shown, slot);
                      if (++n % 10 == 0) tapDecide();
                    }
                    return at(cEventBossState::kIdle);
                  },
                  2000),
              0)
        << state()->mStep;
    frames(30);
    EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(room.fight))) << "fight " << room.fight << " won";
    EXPECT_FALSE(isBossAlive(room.fight));
    EXPECT_FALSE(cHudBossCockpit::getCurrent()) << "the gauge left";
    EXPECT_EQ(stageScene->playerKeyLockCount(), 0);
    cEventCamLimitState* limits = control->camLimitState();
    EXPECT_TRUE(limits == nullptr || !(limits->mFlags & cEventCamLimitState::kRequested)) << "the camera is free";
  }
  // The room's set placed again after the win: the boss and the fight's
  // markers end at once, and the box takes nobody in.
  void comeBack(const CDRoom& room) {
    const std::vector<QelTWeakPointer<QelWorkBase>> placed = placeSets(room);
    size_t fightWorks = 0;
    frames(3);
    for (size_t i = 0; i < placed.size() && i < room.sets[0].entries.size(); ++i) {
      const uint32_t kind = room.sets[0].entries[i].kind;
      // The pad and the platform stream stay; the fight's own works go.
      if (kind == 0x60004 || kind == 0x6001A) continue;
      ++fightWorks;
      const QelWorkBase* work = placed[i].get();
      EXPECT_TRUE(work == nullptr || work->isKill()) << "the beaten boss and its markers stay away";
    }
    EXPECT_EQ(fightWorks, 4u) << "the boss, the box, the walk-in mark and the camera frame";
    player->setPosition(room.inBoxX(), room.inBoxY(), 0);
    frames(30);
    EXPECT_TRUE(at(cEventBossState::kIdle));
    EXPECT_EQ(stageScene->playerKeyLockCount(), 0);
  }
  // The talk window: its text as far as it is shown, and its slot, or
  // empty and -1 without one.
  std::pair<std::string, int32_t> shownTalk() const {
    const HudWorkTalk::cHudWorkTalk* talk = demo->getTalk();
    for (int32_t slot : {0, 1})
      if (cHudTextBase* t = talk ? talk->text(slot) : nullptr)
        if (t->textSprite()->mText.charCount() > 0) return {t->textSprite()->mText.c_str(), slot};
    return {"", -1};
  }
  void tapDecide() {
    const int key = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[kCDDecide][0]);
    mEngine->keyDown(key);
    frames(1);
    mEngine->keyUp(key);
  }
  KindAttacker* attacker(uint32_t type) {
    KindAttacker* a = place(new KindAttacker(type), 5);
    attackers.push_back(a);
    return a;
  }
  void hit(cHitWork* target, uint32_t type, int16_t damage) {
    cHitResultData r;
    r.mDamage = damage;
    target->receiveHit(attacker(type)->contact(), 1, r);
  }
  // A hit of 200 every 40 frames until the boss's hit points are gone: the
  // frames it took, or 0 when 15000 were not enough.
  int wearDown(cHitWork* boss) {
    int n = 0;
    return until(
        [&] {
          if (boss->isHpEmpty()) return true;
          if (++n % 40 == 0) hit(boss, 1, 200);
          return false;
        },
        15000);
  }

  cTestPlayer* player = nullptr;
  std::vector<cWork::SPtr> attackers;
  QelResBMPFont::SPtr talkFont;
  QelResObject::SPtr talkTable, areaGTable;
};

TEST_F(MidBossCDDemoFightTest, TheWallsInTheirHallFallToTheirCoresAndTheHallOpens) {
  const CDRoom room = cdC01Hall();
  open(room);
  cHitWork* found = begin(room);
  ASSERT_TRUE(found != nullptr && cMBsWorkC01::dtiCast(found) != nullptr);
  cMBsWorkC01::SPtr boss(cMBsWorkC01::dtiCast(found));
  EXPECT_TRUE(boss->isMaster());
  bool halfChecked = false;
  const int frames = until(
      [&] {
        if (boss->isHpEmpty()) return true;
        if (!halfChecked && boss->getHpRate() <= 0.5f) {
          checkGaugeAtHalf(boss.get());
          halfChecked = true;
        }
        for (cMBsWorkC01* u : live<cMBsWorkC01>(6))
          if (u->variant() == cMBsWorkC01::kUnit && (u->mStateFlags & cMBsWorkC01::kCoreShown) != 0 && u->getHp() > 0)
            hit(u, 1, static_cast<int16_t>(u->getHp()));
        return false;
      },
      15000);
  ASSERT_GT(frames, 0) << "the cores brought the walls down";
  EXPECT_TRUE(halfChecked);
  cTaskEvent* script = demo->findEvent(hashName("main"));
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->checkDemoFlag(kCDAreaCFight)) << "the area's script holds its fight flag through the battle";
  EXPECT_FALSE(game->isGameFlag(kCDHallTalkHeard));
  finish(room);
  // The script's own end demo, not the default one: the first win plays
  // the hall's talk and counts it heard, and the fight flag is down.
  EXPECT_FALSE(script->checkDemoFlag(kCDAreaCFight));
  EXPECT_TRUE(game->isGameFlag(kCDHallTalkHeard));
  EXPECT_TRUE(game->isGameFlag(kCDHallTalkAfter));
  EXPECT_TRUE(live<cMBsWorkC01>(6).empty()) << "the walls and their cores are gone";
  boss.reset();
  comeBack(room);
}

TEST_F(MidBossCDDemoFightTest, TheDuellistInItsCourtFallsWithItsShotsAndTheCourtOpens) {
  const CDRoom room = cdD02Court();
  open(room);
  cHitWork* found = begin(room);
  ASSERT_TRUE(found != nullptr && cMBsWorkD02::dtiCast(found) != nullptr);
  cMBsWorkD02::SPtr boss(cMBsWorkD02::dtiCast(found));
  bool halfChecked = false;
  int n = 0;
  const int frames = until(
      [&] {
        if (boss->isHpEmpty()) return true;
        if (!halfChecked && boss->getHpRate() <= 0.5f) {
          checkGaugeAtHalf(boss.get());
          halfChecked = true;
        }
        if (++n % 40 == 0) hit(boss.get(), 1, 200);
        return false;
      },
      15000);
  ASSERT_GT(frames, 0) << "the hits brought the duellist down";
  EXPECT_TRUE(halfChecked);
  EXPECT_FALSE(game->isGameFlag(kCDRivalBeaten));
  std::string said;
  int32_t saidIn = -1;
  bool windowOpen = false;
  finish(room, [&](const std::string& shown, int32_t slot) {
    said = shown;
    saidIn = slot;
    windowOpen = windowOpen || demo->getTalk()->isWindowOpen(slot);
  });
  EXPECT_EQ(said, "D-05") << "the rival's talk, read with Decide";
  EXPECT_EQ(saidIn, 1) << "in the rival's window";
  EXPECT_TRUE(windowOpen) << "the window opened round the text";
  // The first win's end demo stood the pilot and the rival on the court
  // where it says, both inside the arena's camera area, and gave the keys
  // back (above); the rival's talk is counted heard.
  EXPECT_TRUE(game->isGameFlag(kCDRivalBeaten));
  EXPECT_FLOAT_EQ(player->mObjController.mPosition.x, 2704.0f);
  EXPECT_FLOAT_EQ(player->mObjController.mPosition.y, 1072.0f);
  EXPECT_FLOAT_EQ(boss->mObjController.mPosition.x, 2704.0f);
  EXPECT_FLOAT_EQ(boss->mObjController.mPosition.y, 1144.0f);
  // It stands on its death's last frame, its hits off, until the room's
  // script sends it away.
  EXPECT_EQ(live<cMBsWorkD02>(6).size(), 1u);
  EXPECT_EQ(boss->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_NE(boss->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "the set layer places it no more";
  EXPECT_TRUE(live<cEshWorkMBsD02SperionHalo>(7).empty() && live<cEshWorkMBsD02VectorReflector>(7).empty() &&
              live<cEshWorkMBsD02VRShell>(7).empty() && live<cEshWorkMBsD02RemoteRay>(7).empty())
      << "no shot outlives the duellist";
  boss.reset();
  comeBack(room);
}

TEST_F(MidBossCDDemoFightTest, TheDuellistsSecondBoutInG3FallsAndItsEndDemoBringsG4Out) {
  const CDRoom room = cdG3Court();
  open(room);
  cHitWork* found = begin(room);
  ASSERT_TRUE(found != nullptr && cMBsWorkD02::dtiCast(found) != nullptr);
  cMBsWorkD02::SPtr boss(cMBsWorkD02::dtiCast(found));
  EXPECT_EQ(boss->getBossId(), qeldemo::kAreaG3Fight) << "the second bout";
  ASSERT_GT(wearDown(boss.get()), 0)
      << "the hits brought the duellist down";
  EXPECT_FALSE(game->isGameFlag(kCDG4Due));
  std::vector<std::string> said;
  finish(room, [&](const std::string& shown, int32_t) { cdReadPage(said, shown); });
  // The script's end demo: both of its talks, the pilot and the rival stood
  // where it says inside the court, and the flags that bring G-4 out.
  EXPECT_EQ(said, (std::vector<std::string>{"G-04-1", "G-04-2"}));
  EXPECT_TRUE(game->isGameFlag(kCDSecondBeaten));
  EXPECT_TRUE(game->isGameFlag(kCDG4Due));
  EXPECT_TRUE(game->isSystemFlag(kCDSecondSkip));
  EXPECT_FLOAT_EQ(player->mObjController.mPosition.x, 1456.0f);
  EXPECT_FLOAT_EQ(player->mObjController.mPosition.y, 1552.0f);
  EXPECT_FLOAT_EQ(boss->mObjController.mPosition.x, 1456.0f);
  EXPECT_FLOAT_EQ(boss->mObjController.mPosition.y, 1632.0f);
  boss.reset();
  comeBack(room);
}

TEST_F(MidBossCDDemoFightTest, TheShipsSecondFightInG1FallsAndItsEndDemoBringsG2Out) {
  const CDRoom room = cdG1Arena();
  open(room);
  cHitWork* found = begin(room);
  ASSERT_TRUE(found != nullptr && cMBsWorkD01::dtiCast(found) != nullptr);
  cMBsWorkD01::SPtr boss(cMBsWorkD01::dtiCast(found));
  EXPECT_EQ(boss->getBossId(), qeldemo::kAreaG1Fight) << "the rematch";
  ASSERT_GT(wearDown(boss.get()), 0)
      << "the hits brought the ship down";
  EXPECT_FALSE(game->isGameFlag(kCDG2Due));
  std::vector<std::string> said;
  finish(room, [&](const std::string& shown, int32_t) { cdReadPage(said, shown); });
  // The script's end demo: both talks, the pilot and the ship stood where
  // it says inside the arena, and the flag that brings G-2 out.
  EXPECT_EQ(said, (std::vector<std::string>{"G-02-1", "G-02-2"}));
  EXPECT_TRUE(game->isGameFlag(kCDShipBeaten));
  EXPECT_TRUE(game->isGameFlag(kCDG2Due));
  EXPECT_FLOAT_EQ(player->mObjController.mPosition.x, 1390.0f);
  EXPECT_FLOAT_EQ(boss->mObjController.mPosition.x, 1550.0f);
  boss.reset();
  comeBack(room);
}

}  // namespace
