#pragma once
// The first top-view pilot's sub-weapons. One control holds what the eight
// share: the selected index, the ammunition of each, the live-shot lists,
// the tap charge of the two laid bombs, the comets' shared orbit angle, the
// comet barrier, the counter field and the looped link sound. Grenade,
// flash sphere, flash striker and the comets fire on the press of key B;
// search and torch bombs on a tap (a release within 20 frames); holding
// key B for 30 frames detonates every laid bomb. Index 7 is no shot: it
// switches the counter field, which spends one unit every 60 frames and
// keeps every enemy on screen open to counters.
#include <cstdint>

#include "game/actor/cWorkSoundControl.h"
#include "game/player_shots/cPshWorkTopBase.h"

class cPlTDorran;
class cPshWorkT02CometBarrier;
class cPshWorkT02Torch;
class cPshWorkT02F_Striker;

// The most ammunition a top-view sub weapon holds: 10, 8, 4, 6, 3, 8, 4, 10
// by sub-weapon id; 10 for any other id. The pilot's stocks and the pause
// sub-screen's counts share it.
int32_t getSubWeaponAmmoMax(int32_t id);

class cPshWorkT02Control : public cPshWorkTopControlBase {
  QEL_DECLARE_DTI(cPshWorkT02Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT02Control>;
  enum Index : int32_t {
    kGrenade = 0,
    kSearch = 1,
    kTorch = 2,
    kFlashSphere = 3,
    kFlashStriker = 4,
    kReactiveComet = 5,
    kAbsoluteComet = 6,
    kCounterField = 7,
    kNoIndex = 8,
  };
  // The live-shot lists.
  enum List : int32_t { kSearchList = 0, kTorchList = 1, kSphereList = 2, kStrikerList = 3, kReactiveList = 4,
                        kAbsoluteList = 5, kListCount = 6 };
  static constexpr int32_t kSceneLayer = 5;
  static constexpr int32_t kCometLimit = 4, kSearchLimit = 4;
  static constexpr float kGrenadeWait = 40.0f;
  // Key B: a release within kTapTime is a tap; at kDetonateTime every laid
  // bomb goes.
  static constexpr float kTapTime = 20.0f, kDetonateTime = 30.0f;
  static constexpr float kCometTurn = 10.0f;
  static constexpr float kBarrierTime = 30.0f;
  static constexpr float kFieldTick = 60.0f;
  // The counter window the field holds open on every enemy each frame.
  static constexpr float kFieldWindow = 4.0f;
  static constexpr float kLinkSoundTime = 20.0f;
  static constexpr uint32_t kLinkSound = 0xe3943f24u;
  static constexpr uint32_t kGrenadeSound = 0x3c2d928au, kLaySound = 0x403fcad8u, kFlashSound = 0x5880e2b6u;
  static constexpr uint32_t kReactiveSound = 0x0add3d64u, kAbsoluteSound = 0x02b9a584u;
  static constexpr uint32_t kFieldOnSound = 0x76e4e58cu, kFieldOffSound = 0x7c102762u;
  static constexpr uint32_t kBarrierSound = 0x95284ca8u;
  static constexpr uint32_t kSpreadSounds[2] = {0x71def18au, 0xc567552au};

  cPshWorkT02Control();
  ~cPshWorkT02Control() override;
  static cPshWorkT02Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Shortcut entries 9 to 16 give indexes 0 to 7; anything else none.
  static int32_t getSubWeaponIndex(int32_t entry);

  // While key B is held: acts on the press frame only. Always 0.
  int32_t fire(cWork* pilot);
  // Once a frame: tap fire, charge, timers, comet spacing, field, sound.
  void update(cWork* pilot);
  // The front comet of the reactive list, else the absolute one, is
  // triggered; false without comets.
  bool triggerShot(cWork* pilot);
  // Every comet of the reactive list, else of the absolute list, is sent at
  // the target; false without comets.
  bool shootComets(int32_t unused, cWork* target, const QelVec3& targetPos);
  // Every comet of the reactive list, else of the absolute list, flies
  // outward; false without comets.
  bool spreadComets(cWork* pilot);
  void createCometBarrier(cWork* pilot, bool absolute);
  bool isTorchFireNear(const QelVec3& point);
  // The first detonated flash striker that is not ending; null for none.
  cPshWorkT02F_Striker* findActiveStriker();
  void detonateFlashShots();
  // Whether a barrier stands.
  bool hasBarrier() const;
  // The live shots of a list (dead nodes until the next prune included).
  uint32_t listCount(int32_t list) const;

  int32_t getTypeCount() override { return kNoIndex; }
  int32_t getType(cWork* pilot) override;
  uint32_t getTypeMask(cWork* pilot, int32_t kind) override;

  cPshBulletNumControl mAmmo[8];
  cPshTopCountControl::SPtr mCountControls[kListCount];
  cWorkSoundControl mLinkSound;
  int32_t mLastIndex = 0;
  float mGrenadeWait = 0.0f;
  float mLinkSoundTime = 0.0f;
  float mCharge = 0.0f;
  float mCometAngle = 0.0f;
  float mBarrierTime = 0.0f;
  QelTWeakPointer<cPshWorkT02CometBarrier> mBarrier;
  float mFieldTimer = 0.0f;
  uint8_t mFieldActive = 0;

 private:
  // The sub-weapon index of a shortcut slot, or none above mMaxType.
  int32_t shortcutIndex(int32_t slot) const;
  // After a shot was made: the notice bit, one unit, layer 5.
  void finishShot(cPlTDorran* pilot, int32_t index, cPshWorkTopBase* shot);
  void switchField(cPlTDorran* pilot, bool on);
  void updateField(cPlTDorran* pilot, float dt);
  // The list whose comets the commands move: reactive, else absolute; -1.
  int32_t cometList() const;
};

// The base of every sub-weapon shot: work-definition word 10, the
// sub-weapon package, the class's attack table with the shared all-zero
// second record, sorted by y on draw layer 18 with the class's key.
class cPshWorkT02Base : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshWorkT02Base)
 public:
  static constexpr uint32_t kWorkDef = 10;
  static constexpr const char* kFile = "Pl01_SubWeapon_T.osb";
  static constexpr int32_t kSortLayer = 18;
  static constexpr int32_t kBlastLayer = 23;
  static constexpr uint32_t kBombSound = 0xba53d584u;
  explicit cPshWorkT02Base(const cBootParam& block) : cPshWorkTopBase(kWorkDef, block) {}
  static cPshWorkT02Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The class's own start track and its records (the touch trigger second);
  // no y-sort when `sortKey` is not a number.
  void setupSubWeapon(uint32_t track, const HitAttackData* records, uint32_t count, float sortKey);
  // Plays the track once and waits for its end.
  bool coPlayToEnd(QEL_CO_PARAMS);
  // "Bomb" on layer 23 with the bomb sound, then the kill flag.
  bool coBombEnd(QEL_CO_PARAMS);
  // Whether the sprite's track has ended (or there is none).
  bool isSeqDone();

  // The flash shots' field: slide until 144 pixels from the spawn point or
  // a detonation request, then stand and hit again every 20 frames for 180
  // frames with the looped sound; the sphere then plays its closing track
  // before it ends, the striker ends at once (its end action closes).
  static constexpr float kFlashSlide = 144.0f, kFlashFieldTime = 180.0f, kFlashRehit = 20.0f;
  struct QelCoArgscoFlashField : QelTask::QelCoArgs {
    QelCoArgscoFlashField(uint32_t sound, uint32_t fieldTrack, uint32_t closeTrack, bool marksDetonated)
        : sound(sound), fieldTrack(fieldTrack), closeTrack(closeTrack), marksDetonated(marksDetonated) {}
    uint32_t sound;
    uint32_t fieldTrack;
    // 0: none, the end request goes at once.
    uint32_t closeTrack;
    bool marksDetonated;
  };
  bool coFlashField(QEL_CO_PARAMS);

 protected:
  static const uint32_t kSubRecords[1];
};
