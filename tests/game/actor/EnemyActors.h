#pragma once
// Enemies for the enemy tests: a test enemy built from a small package (a
// body whose cell carries a defence rectangle, an "EffPosCounter" node and
// a palette group holding "Wait", "Damage" and "Critical") and a small
// hit-parameter table, attackers from the hit tests, and doubles of what the
// later subsystems give an enemy: effects, shells, stop gimmicks and items.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/kvr/QelRecordTable.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cHitParamTable.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/actor/HitActors.h"
#include "tools/hitparam/QelHitParamTable.h"

namespace enemytest {

constexpr const char* kPackage = "Enemy.osb";
constexpr uint32_t kGroup = hashName("Enemy.osp");
constexpr uint32_t kWait = hashName("Wait");
constexpr uint32_t kDamage = hashName("Damage");
constexpr uint32_t kCritical = hashName("Critical");
// The colour each palette animation shows (palette entry 0).
constexpr uint32_t kWaitColour = 0xff000011u, kDamageColour = 0xff000022u, kCriticalColour = 0xff000033u;
// Where the package puts the sign node, relative to the sequence.
constexpr float kSignNodeX = 3.0f, kSignNodeY = 20.0f;
// The enemy's hit points in the table, and the reaction code of each
// player attack type 25 to 29 (types 30 to 35 have none).
constexpr int16_t kHp = 100;
constexpr uint32_t kTypeHarmless = 25, kTypeHalf = 26, kTypeHalfStun = 27, kTypeStun = 28, kTypeStrong = 29;
constexpr uint32_t kTypePlain = 30;

inline qelosbwriter::Package enemyPackage(bool withSignNode = true) {
  namespace w = qelosbwriter;
  w::Package p = w::whiteQuadPackage(16, true);
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {{kGroup, 0, 0, 1, {kWaitColour, kDamageColour, kCriticalColour},
                      {{kWait, 0, {{0, 1}}}, {kDamage, 0, {{1, 1}}}, {kCritical, 0, {{2, 1}}}}}};
  // Cell 0: one 16-pixel defence rectangle on the body.
  p.cellRects = {{{}, {{0, 0, 16, 16, 0}}}};
  for (const char* track : {"main", "hurt"}) {
    w::Node body;
    body.name = "body";
    body.tracks = {{w::kCell, {{0, w::kStep, 0}, {60, w::kStep, 0}, {61, w::kStep, 0}}}};
    w::Track t{track, 60, {body}};
    if (withSignNode) {
      w::Node sign;
      sign.name = "EffPosCounter";
      sign.tracks = {{w::kPosX, {{0, w::kStep, kSignNodeX}, {60, w::kStep, kSignNodeX}, {61, w::kStep, kSignNodeX}}},
                     {w::kPosY, {{0, w::kStep, kSignNodeY}, {60, w::kStep, kSignNodeY}, {61, w::kStep, kSignNodeY}}}};
      t.nodes.push_back(sign);
    }
    p.tracks.push_back(t);
  }
  return p;
}

inline QelHitParamRow tableRow(const char* id, int16_t hp, int16_t drop, std::vector<uint8_t> reactions,
                               std::vector<uint8_t> elements = {0, 0, 0}) {
  QelHitParamRow r;
  r.name = id;
  r.data.mHp = hp;
  r.data.mDropType = drop;
  for (size_t i = 0; i < reactions.size() && i < 11; ++i) r.data.mHitReactionReaction[i] = reactions[i];
  for (size_t i = 0; i < elements.size() && i < 3; ++i) r.data.mElementReaction[i] = elements[i];
  return r;
}

// "EM_TEST": the reactions above, drop type 3 (items 2 and 3 only);
// "EM_SOLID": the same, immune to every element, 1000 hit points.
inline std::vector<uint8_t> tableImage() {
  QelHitParamTable t;
  const std::vector<uint8_t> reactions = {1, 2, 3, 4, 5};
  t.rows.push_back(tableRow("EM_TEST", kHp, 3, reactions));
  t.rows.push_back(tableRow("EM_SOLID", 1000, 3, reactions, {1, 1, 1}));
  for (size_t i = 0; i < t.rows.size(); ++i) t.rows[i].objectId = static_cast<uint32_t>(i + 1);
  std::string error;
  std::vector<uint8_t> image = qelHitParamImage(t, error);
  EXPECT_FALSE(image.empty()) << error;
  return image;
}

// An attack record of the given type, power, element and kind.
inline HitAttackData typedAttack(uint32_t type, float power = 10.0f, uint32_t element = 0, uint32_t kind = 0) {
  HitAttackData d;
  d.mKind = kind;
  d.mElement = element;
  d.mPower = power;
  d.mAttackType = type;
  return d;
}

}  // namespace enemytest

// The test enemy: the package and table above, a view and ailment class of
// its choice, and a counter of the frames its action (key 128) ran.
struct TestEnemy : cEmWork {
  struct Setup {
    int32_t args[4] = {0, 0, 0, 0};
    int32_t userWord = 0;
    int32_t view = kViewSide;
    int32_t ailmentClass = 0;
    bool blowable = false;
    const char* id = "EM_TEST";
    uint32_t workDef = 1;
    int32_t box[4] = {0, -8, 16, 16};
    uint8_t facePlayer = 1;
    uint8_t crushCheck = 0;
    bool load = true;
  };
  TestEnemy(const QelRecordTable* table, const Setup& s)
      : cEmWork(s.args[0], s.args[1], s.args[2], s.args[3], s.userWord),
        table(table),
        view(s.view),
        ailmentClass(s.ailmentClass),
        blowable(s.blowable) {
    setWorkDef(s.workDef);
    cResourceDesc d;
    d.mOsbName = s.load ? enemytest::kPackage : nullptr;
    d.mMainTrack = hashName("main");
    d.mPaletteGroup = static_cast<int32_t>(enemytest::kGroup);
    d.mDamageTrack = static_cast<int32_t>(hashName("hurt"));
    std::copy(std::begin(s.box), std::end(s.box), d.mBox);
    d.mHitParamLabel = s.id;
    d.mCenterOffset = QelVec3(0.0f, 4.0f, 0.0f);
    d.mFacePlayer = s.facePlayer;
    d.mCrushCheck = s.crushCheck;
    if (s.load) setupResource(d);
    startCoroutine(&TestEnemy::coAction, nullptr, kActionPriority);
  }
  int32_t getViewType() override { return view; }
  int32_t getAilmentClass() override { return ailmentClass; }
  bool canBeBlownAway() override { return blowable; }
  uint32_t getDirSeqHash() override { return dirHash; }
  void loadHitParam(HitParamData& out) override { HitParam::loadHitParam(*table, getHitParamLabel(), out); }
  void onFallStart() override { ++fallStarts; }
  void onLand() override { ++landings; }
  void onStopBlockStart() override { ++blockStarts; }
  void playHitEffect(const QelHitContact& contact, const cHitResultData& result) override {
    ++sparks;
    cEmWork::playHitEffect(contact, result);
  }
  bool coAction(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      ++actionFrames;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitControlChara& chara() { return *charaHitControl(); }
  // Palette entry 0 the blink sequence shows now; 0 without an animation.
  uint32_t shownColour() {
    QelObjSeq* sub = mSubSeq.get();
    if (sub == nullptr || sub->paletteAnimes().empty()) return 0;
    const uint8_t* p = sub->paletteAnimes().back()->palette();
    return p != nullptr ? static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24) : 0;
  }
  // The sprite's offset from the matrix chain.
  QelVec3 spriteOffset() {
    const float* m = mSeq.get()->mParams.mLocalMatrix.values();
    return QelVec3(m[12], m[13], m[14]);
  }

  const QelRecordTable* table;
  int32_t view;
  int32_t ailmentClass;
  bool blowable;
  int actionFrames = 0;
  int fallStarts = 0;
  int landings = 0;
  int blockStarts = 0;
  int sparks = 0;
  uint32_t dirHash = 0xffffffffu;
};

// A stop gimmick that counts its own stop time down every frame.
struct FakeStopGimmick : cWork {
  explicit FakeStopGimmick(const cEmStopInfo& info, const QelVec3& at) : info(info), timeLeft(info.mStopTime) {
    setControllerPosition(at);
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      timeLeft -= getDeltaTime();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cEmStopInfo info;
  float timeLeft;
  int releases = 0;
};

// A work standing in for an effect or a shell.
struct FakeEffectWork : cWork {
  uint32_t track = 0;
  bool finished = false;
  cSeqEffectInfo info;
  cEmShellInfo shell;
  int32_t shellType = 0;
};

// Records what enemies ask of effects, shells, gimmicks and items, and
// makes stand-ins for what they create.
struct EnemyDoubles : cActEffects, cEmWorkHooks {
  struct Battle {
    int32_t kind;
    QelVec3 at;
  };
  // Battle effects.
  void createBattleEffect(const QelVec3& position, int32_t, int32_t, cWork*, int32_t kind, float) override {
    battles.push_back({kind, position});
  }
  QelWorkBase* createSeqEffect(const cSeqEffectInfo& info) override {
    FakeEffectWork* e = placeWork(new FakeEffectWork);
    e->info = info;
    e->track = info.mSequence;
    signs.push_back(e);
    return e;
  }
  void finishEffect(QelWorkBase* effect) override {
    static_cast<FakeEffectWork*>(effect)->finished = true;
    effect->setKill(true);
  }
  void detachEffect(QelWorkBase*) override {}
  uint32_t effectTrack(QelWorkBase* effect) override { return static_cast<FakeEffectWork*>(effect)->track; }
  void playEffectTrack(QelWorkBase* effect, uint32_t track) override {
    static_cast<FakeEffectWork*>(effect)->track = track;
    ++trackSwitches;
  }
  // Shells.
  cWork* createEnemyShell(const cEmShellInfo& info, cEmWork*, int32_t type, float) override {
    FakeEffectWork* s = placeWork(new FakeEffectWork);
    s->shell = info;
    s->shellType = type;
    shells.push_back(s);
    return s;
  }
  float shellTrackLength(cWork*) override { return shellLength; }
  cWork* createStatusEffect(cEmWork*) override {
    ++statusEffects;
    return nullptr;
  }
  // Stop gimmicks: made at `gimmickAt`, counting their own time down.
  cWork* createStopBlock(const cEmStopInfo& info) override { return makeGimmick(info); }
  cWork* createClothStop(const cEmStopInfo& info) override { return makeGimmick(info); }
  float stopTimeLeft(cWork* g) override { return static_cast<FakeStopGimmick*>(g)->timeLeft; }
  void releaseClothStop(cWork* g) override {
    static_cast<FakeStopGimmick*>(g)->timeLeft = 0.0f;
    ++static_cast<FakeStopGimmick*>(g)->releases;
  }
  cWork* makeGimmick(const cEmStopInfo& info) {
    FakeStopGimmick* g = placeWork(new FakeStopGimmick(info, gimmickAt));
    gimmicks.push_back(g);
    return g;
  }
  template <class W>
  W* placeWork(W* work) {
    layer->addChild(work);
    work->QelObjParams::mParent = &layer->mParams;
    return work;
  }

  QelSceneTaskRoot* layer = nullptr;
  std::vector<Battle> battles;
  std::vector<FakeEffectWork*> signs;
  std::vector<FakeEffectWork*> shells;
  std::vector<FakeStopGimmick*> gimmicks;
  QelVec3 gimmickAt;
  float shellLength = 0.0f;
  int trackSwitches = 0;
  int statusEffects = 0;
};

// A running scene with the package, the table, the doubles installed and an
// item spawner that records its requests.
class EnemyTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    addPackage(enemytest::kPackage, enemytest::enemyPackage());
    image = enemytest::tableImage();
    table = std::make_unique<QelRecordTable>(image.data(), image.size());
    doubles.layer = mScene->context().layerTask(2);
    setActEffects(&doubles);
    setEmWorkHooks(&doubles);
    sItems = &items;
    previousSpawner = setItemSpawner(&recordItem);
  }
  void TearDown() override {
    setItemSpawner(previousSpawner);
    sItems = nullptr;
    setEmWorkHooks(nullptr);
    setActEffects(nullptr);
    HitTest::TearDown();
  }
  TestEnemy* enemy(const TestEnemy::Setup& s = {}, const QelVec3& at = {}) {
    TestEnemy* e = place(new TestEnemy(table.get(), s), 6);
    e->setPosition(at.x, at.y, at.z);
    return e;
  }
  TestEnemy* topEnemy(TestEnemy::Setup s = {}, const QelVec3& at = {}) {
    s.view = cActWork::kViewTop;
    return enemy(s, at);
  }
  // An attacker of the player's side over the enemy with one rectangle of
  // the record; it ends after the frame in which it hit.
  HitActor* strike(cEmWork* target, const HitAttackData& record, uint32_t rectBits = 0) {
    QelVec3 c;
    target->getCenterPos(c);
    HitActor* a = attacker({record}, "A", c.x, c.y);
    a->attack(0, 0, 8, 0, rectBits);
    return a;
  }
  // One hit of the record, landing in the next frame's collision pass.
  void hit(cEmWork* target, const HitAttackData& record, uint32_t rectBits = 0) {
    HitActor* a = strike(target, record, rectBits);
    frames(1);
    a->setKill(true);
  }

  static cWork* recordItem(const cItmSpawnRequest& request) {
    if (sItems) sItems->push_back(request);
    return nullptr;
  }
  static inline std::vector<cItmSpawnRequest>* sItems = nullptr;

  std::vector<uint8_t> image;
  std::unique_ptr<QelRecordTable> table;
  EnemyDoubles doubles;
  std::vector<cItmSpawnRequest> items;
  cItmSpawnFn previousSpawner = nullptr;
};
