#pragma once
// A player kind for tests: a pilot on foot (hit points in game-record byte
// 29) or a vehicle (byte 25) with a 16-pixel body sequence from a small
// package whose palette group holds "Wait" and "Damage", the hidden blink
// sequence set up from the same package, a 16 by 16 terrain box, and a
// main coroutine that checks the floor damage every frame as the player
// kinds do. Construct it, place it on a layer of a running scene (it sets
// itself up on its first frame), then call findLandingPos.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/objseq/QelOsbWriter.h"

namespace playertest {

constexpr const char* kPackage = "TestPlayer.osb";
constexpr uint32_t kGroup = hashName("TestPlayer.osp");
constexpr uint32_t kWait = hashName("Wait");
constexpr uint32_t kDamage = hashName("Damage");
// Palette entry 0 under each animation.
constexpr uint32_t kWaitColour = 0xff000011u, kDamageColour = 0xff000022u;

// The package: one 16-pixel body cell with a 16-pixel defence rectangle on
// track "main", and the palette group above.
inline qelosbwriter::Package playerPackage() {
  namespace w = qelosbwriter;
  w::Package p;
  p.longForm = true;
  p.textures.push_back({"diffuse", 4, 4, 0, w::solidPixels(4, 4, 0xffffffffu)});
  p.cells.push_back(w::quadCell(16, 16));
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {{kGroup, 0, 0, 1, {kWaitColour, kDamageColour}, {{kWait, 0, {{0, 1}}}, {kDamage, 0, {{1, 1}}}}}};
  p.cellRects = {{{}, {{0, 0, 16, 16, 0}}}};
  w::Node body;
  body.name = "body";
  body.tracks = {{w::kCell, {{0, w::kStep, 0}, {60, w::kStep, 0}, {61, w::kStep, 0}}}};
  p.tracks.push_back(w::Track{"main", 60, {body}});
  return p;
}

}  // namespace playertest

class cTestPlayer : public cPlWork {
 public:
  enum Form { kPilot, kVehicle };

  // `kind`: the player kind kept in the low byte of the definition word.
  explicit cTestPlayer(Form form = kPilot, uint8_t kind = 1, int32_t view = kViewSide) : form(form), view(view) {
    mWorkDef = kind;
    setTerrainHitBox(0, 8, 16, 16, 0);
  }

  int32_t getViewType() override { return view; }
  uint8_t* getHpRef() override {
    cGameManager* gm = getGameManager();
    return gm != nullptr ? &gm->mGameRecord[form == kVehicle ? kRecordVehicleHp : kRecordPilotHp] : nullptr;
  }

  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      checkFloorDamage();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }

  // The body sequence, the blink and the hit points from the record byte.
  void setUp() {
    body.loadWithHitParams(playertest::kPackage, this, 18, true);
    body.play(hashName("main"));
    if (QelObjSeq* seq = body.get()) seq->clonePalette();
    mSubObjSeq = body.get();
    mBlinkPaletteGroup = playertest::kGroup;
    playDamageBlink(playertest::kPackage);
    const uint8_t* hp = getHpRef();
    setHp(hp != nullptr ? *hp : 8, getMaxHp(kOwnKind));
  }

  // Palette entry 0 the blink sequence shows now; 0 without an animation.
  uint32_t shownColour() {
    QelObjSeq* seq = mDamageBlink ? mDamageBlink->mSeq.get() : nullptr;
    if (seq == nullptr || seq->paletteAnimes().empty()) return 0;
    const uint8_t* p = seq->paletteAnimes().back()->palette();
    return p != nullptr ? static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24) : 0;
  }

  Form form;
  int32_t view;
  cObjSeq body;
};

// A top-view player on foot for replays on a fixture, walking 1.5 pixels a
// frame while a direction is held.
struct cTopWalker : cTestPlayer {
  cTopWalker() : cTestPlayer(kPilot, 1, kViewTop) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      walk();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void walk() {
    QelVec3& p = mObjController.mPosition;
    if (isKeyHold(kKeyMultiRight)) p.x += 1.5f;
    if (isKeyHold(kKeyMultiLeft)) p.x -= 1.5f;
    if (isKeyHold(kKeyMultiUp)) p.y += 1.5f;
    if (isKeyHold(kKeyMultiDown)) p.y -= 1.5f;
  }
};

// A running scene with the test player's package filed: `player(...)` puts
// a test player last on layer 5, makes it the game manager's player and
// places it with findLandingPos at the position (it runs from the next
// frame).
class PlayerSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    startScene();
    frames(1);
  }
  cTestPlayer* player(cTestPlayer::Form form = cTestPlayer::kPilot, const QelVec3& at = {}, uint8_t kind = 1,
                      int32_t view = cActWork::kViewSide) {
    cTestPlayer* p = place(new cTestPlayer(form, kind, view), 5);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(p);
    cPlWork::cLandingInfo info;
    info.position = at;
    p->findLandingPos(info);
    return p;
  }
};
