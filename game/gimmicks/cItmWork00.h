#pragma once
// Pick-up items: capsules, upgrades, keys, maps and quest objects placed in
// a stage or dropped by enemies, bosses and events. An item never moves on
// its own: it shows the track of its (type, kind), waits touchable, and ends
// when the player takes it or its life runs out. What a type means is asked
// of the current item-kind table (cItem00Info).
//
// Creation values: the item type, the kind, one not read, and the mode bits:
// any of 0xF0 a boss's drop, any of 0x0F an event item.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cActWork.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cItem00Info.h"

class QelWorkBase;

// What every dropper fills to drop an item (cItmWork00::spawn).
struct ItemDropRequest {
  // 1: the item moves along a shot path once spawned.
  int32_t mPathMove = 0;
  float mPathSpeed = 0.0f;
  float mPathAngle = 0.0f;
  uint16_t mPathWord = 0;
  int32_t mSpareWord = 0;
  QelVec3 mPosition;
  int32_t mType = 0;
  int32_t mKind = 0;
  // Frames; the droppers put 1200.
  float mLife = 1200.0f;
  // Set: the item gets a life timer of mLife frames.
  uint8_t mTimer = 0;
  // Set: the item is an event item (its fourth creation value is 1).
  uint8_t mEvent = 0;
};

// The base of all items; never created by name.
class cItmWork : public cActWork {
  QEL_DECLARE_DTI(cItmWork)
 public:
  cItmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t spareWord);

  virtual void applyHitParam();
  bool coInitialize(QEL_CO_PARAMS) override;

  int32_t mSpareCreateWord = 0;
};

class cItmWork00 : public cItmWork {
  QEL_DECLARE_DTI(cItmWork00)
 public:
  using SPtr = QelTSharedPointer<cItmWork00>;
  static constexpr uint32_t kWorkDef = 0;
  static constexpr int32_t kSceneLayer = 10;
  static constexpr float kBlinkTime = 120.0f;
  static constexpr float kBlinkToggle = 4.0f;
  static constexpr uint32_t kBossDropBits = 0xF0, kEventBits = 0x0F;

  explicit cItmWork00(int32_t type = 0, int32_t kind = 0, int32_t c = 0, int32_t mode = 0, int32_t spareWord = 0);

  static cItmWork00* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The item of the request, under the scene's task group 10; null for a
  // type of 45 or more, a (type, kind) the table refuses, or no scene.
  static cItmWork00* spawn(const ItemDropRequest& request);
  // The set kinds' create functions (the normal and the guest item).
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  static QelWorkBase* createGuestFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                         int32_t c, uint32_t setName);
  // Appends the items' package of the pilot set to a scene's resources.
  static void addResources(std::vector<std::string>& list, int32_t pilotSet);
  // The package of a pilot set: "Item_Pl03.osb" for 2, else "Item.osb".
  static const char* packageOf(int32_t pilotSet);

  // Places the item, loads its package and plays its kind's track; with the
  // solid test an item inside a solid tile waits until the tile is gone.
  bool setup(const QelVec3& position, bool solidTest);
  // The player's contact: true the first time only, with the take sound;
  // `out` (when given) receives the type and the kind.
  bool take(int32_t* out = nullptr);
  void startTimer(float life);
  void startPathMove(const ItemDropRequest& request);
  // The take sound of a type.
  static uint32_t takeSound(int32_t type);

  virtual int32_t getPilotSet();

  bool coMain(QEL_CO_PARAMS) override;
  bool coBossDropItemBootWait(QEL_CO_PARAMS);
  bool coTerrainWait(QEL_CO_PARAMS);
  bool actionWait(QEL_CO_PARAMS);
  bool actionMessageWindow(QEL_CO_PARAMS);
  bool coTimer(QEL_CO_PARAMS);
  bool coBlink(QEL_CO_PARAMS);
  bool coMoveEnd_EmS10Esh(QEL_CO_PARAMS);

  void onCollected();
  bool needsEventResume() const;

  int32_t itemType() const { return mCreateArgs[0]; }
  int32_t itemKind() const { return mCreateArgs[1]; }
  bool isBossDrop() const { return (mCreateArgs[3] & kBossDropBits) != 0; }
  bool isCollected() const { return mTaken; }
  bool isExpired() const { return mExpired; }
  bool hasTimer() const { return mHasTimer; }
  bool isInSolid() const { return mInSolid; }
  float remainingLife() const { return mLife; }

  // The table the item asks; the current one when it was made.
  cItem00Info::SPtr mInfo;
  // Never null; points into the table's static records.
  const cItemKindRecord* mRecord = nullptr;
  cObjSeq mSeq;

 public:
  // The path move's control, made by the enemy-shot family once it exists;
  // without it an item asked to move stays where it was dropped.
  using PathMoveFactory = cBaseWorkMoveControl* (*)(cItmWork00& item, const ItemDropRequest& request);
  static PathMoveFactory setPathMoveFactory(PathMoveFactory factory);

 private:
  void changeAction(bool (cItmWork00::*action)(QEL_CO_PARAMS), const char* name);
  void end();

  bool mInSolid = false;
  bool mHasTimer = false;
  bool mExpired = false;
  bool mTaken = false;
  bool mBlinking = false;
  float mLife = 0.0f;
};

// The guest pilot set's item: the guest table, definition word 1, pilot set 2.
class cItmWork00_Skarle : public cItmWork00 {
  QEL_DECLARE_DTI(cItmWork00_Skarle)
 public:
  explicit cItmWork00_Skarle(int32_t type = 0, int32_t kind = 0, int32_t c = 0, int32_t mode = 0,
                             int32_t spareWord = 0);
  int32_t getPilotSet() override { return 2; }
};

// Installs cItmWork00::spawn as the drop service of the actors, and the
// item table's choice and the items' package as the stage scene's hooks.
void installItemSpawner();
