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
qelosbwriter::Package playerPackage();

}  // namespace playertest

class cTestPlayer : public cPlWork {
 public:
  enum Form { kPilot, kVehicle };

  // `kind`: the player kind kept in the low byte of the definition word.
  explicit cTestPlayer(Form form = kPilot, uint8_t kind = 1, int32_t view = kViewSide) : form(form), view(view) {
    mWorkDef = kind;
    setTerrainHitBox(0, 8, 16, 16, 0);
  }

  int32_t getViewType() override;
  uint8_t* getHpRef() override;

  bool main(QEL_CO_PARAMS) override;

  // The body sequence, the blink and the hit points from the record byte.
  void setUp();

  // Palette entry 0 the blink sequence shows now; 0 without an animation.
  uint32_t shownColour();

  Form form;
  int32_t view;
  cObjSeq body;
};

// A top-view player on foot for replays on a fixture, walking 1.5 pixels a
// frame while a direction is held.
struct cTopWalker : cTestPlayer {
  cTopWalker() : cTestPlayer(kPilot, 1, kViewTop) {}
  bool main(QEL_CO_PARAMS) override;
  void walk();
};

// A running scene with the test player's package filed: `player(...)` puts
// a test player last on layer 5, makes it the game manager's player and
// places it with findLandingPos at the position (it runs from the next
// frame).
class PlayerSceneTest : public GameTest {
 protected:
  void SetUp() override;
  cTestPlayer* player(cTestPlayer::Form form = cTestPlayer::kPilot, const QelVec3& at = {}, uint8_t kind = 1,
                      int32_t view = cActWork::kViewSide);
};
