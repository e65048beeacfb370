#pragma once
// The base of every body the player controls. Its hit points and SP gauge
// live in the game manager's game record, not in the actor; it places the
// player on the map, clears its action notices every frame, runs the warp
// check, filters damage through events and invincibility, takes floor,
// fall and forced damage, applies recovery items and blinks its palette
// while invincible. The player kinds fill in the hooks.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/actor/cActWork.h"
#include "game/actor/cObjSeq.h"

class QelObjSeq;
class QelPaletteAnimePlayer;
class cDropItemControl;
class cPlShortcut;
class cPlWarpController;

// What a player did this frame: the player kinds set bits and a kind while
// they act; both are cleared at the start of each of the player's frames.
class cPlActionNoticeData : public QelObject {
  QEL_DECLARE_DTI(cPlActionNoticeData)
 public:
  using SPtr = QelTSharedPointer<cPlActionNoticeData>;
  static constexpr uint8_t kNoKind = 255;
  // Set for every shot fired.
  static constexpr uint32_t kNoticeShot = 0x2;

  uint32_t mNoticeFlags = 0;
  uint8_t mNoticeKind = kNoKind;
};

// A record of scripted control handed to a player: walk to a position (1),
// act with a position (3) or without (4).
// The pilots on foot read the type as their steering mode and take the
// walk's kind and facing from the record as well.
struct cPlEventData {
  enum Type : int32_t { kWalkTo = 1, kActionAt = 3, kAction = 4 };
  int32_t mType = 0;
  QelVec3 mPosition;
  float mFacing = 0.0f;
  int32_t mKind = 0;
  // The direction a top-view pilot turns toward (type 3).
  QelVec3 mVector;
};

class cPlWork : public cActWork {
  QEL_DECLARE_DTI(cPlWork)
 public:
  using SPtr = QelTSharedPointer<cPlWork>;
  class cPlDagameBlink;

  // Where and how to put a player down (findLandingPos).
  struct cLandingInfo {
    int32_t kind = 9;  // the character kind; not read by the base
    QelVec3 position;
    uint8_t actorByte = 0;
    float direction = 0.0f;  // negative faces left
    bool searchGround = false;
  };

  // Game-record bytes: hit points of the pilots on foot, of the vehicles,
  // and the SP gauge all player kinds share.
  static constexpr uint32_t kRecordPilotHp = 29;
  static constexpr uint32_t kRecordVehicleHp = 25;
  static constexpr uint32_t kRecordSp = 26;
  // Frames of invincibility after a hit, and what coSubActionInvincible
  // holds the timer at.
  static constexpr float kHitInvincibleTime = 60.0f;
  static constexpr float kHeldInvincibleTime = 6.0f;
  // getMaxHp: this player's own kind.
  static constexpr uint8_t kOwnKind = 255;
  static constexpr uint8_t kDefaultSpMax = 100;
  // Coroutine priorities.
  static constexpr uint32_t kResetFlagPriority = 0;
  static constexpr uint32_t kWarpPriority = 127;
  static constexpr uint32_t kBlinkPriority = 399;
  // The blink sequence's draw layer.
  static constexpr int32_t kBlinkLayer = 20;
  // The logical key that requests a warp.
  static constexpr int32_t kWarpKey = 24;
  // The map-code kind of the floors that report a floor kind.
  static constexpr uint32_t kKindFloorKind = 15;
  // How far down the landing search looks for ground, in tiles.
  static constexpr uint32_t kLandingSearchTiles = 100;

  cPlWork() : cPlWork(0, 0, 0, 0) {}
  cPlWork(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlWork() override;

  static cPlWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Virtual operations, in slot order.
  virtual void setEventData(const cPlEventData& data);
  virtual bool isEventControlled();
  virtual void getFacingVec(QelVec3& out);
  // The facing as a direction number: 4 right, 3 left.
  virtual int32_t getForwardKey();
  virtual bool isSubActionActive();
  virtual void findLandingPos(const cLandingInfo& info);
  virtual bool isKey24Input();
  virtual void leaveSpecialState();
  virtual void getAnchorPos(QelVec3& out);
  virtual void updateSubUnit();
  virtual bool coResetFlagUpdate(QEL_CO_PARAMS);
  virtual bool coSubActionInvincible(QEL_CO_PARAMS);
  virtual float getMoveAxisX();
  // The player's time step: its world time scale times the application's
  // speed, over 60.
  virtual float getMoveSpeed();
  virtual void resetSpecialTimer();
  virtual void checkFloorDamage();
  virtual void takeFloorDamage();
  virtual void takeFallDamage();
  virtual void takeForceDamage2();
  virtual void applyRecovery(uint32_t kind);
  // The knock-up a touch or hit puts the player in; the contact is the one
  // that caused it. Each player kind reacts in its own way.
  virtual void enterSpecialState(const QelHitContact& contact);
  virtual void onHitImpulse(float a, float b) {
    (void)a;
    (void)b;
  }
  // 0 plain floor (not kind 15), 1 kind-15 floor, 2 damaging or watery.
  virtual int32_t getFloorKindAt(const QelVec3& point);
  // The game-record byte of this player's hit points; the player kinds
  // answer it (null in the base and without a game manager).
  virtual uint8_t* getHpRef();
  virtual uint8_t getMaxHp(uint8_t kind);
  // The shared SP byte; null without a game manager.
  virtual uint8_t* getSpRef();
  virtual void addSp(int32_t amount);
  virtual void addSpRate(int32_t percent);
  virtual uint8_t getSpMax();
  virtual QelObjSeq* getSubObjSeq();
  // Whether the cockpit draws the energy bar in its shortage look.
  virtual bool isEnergyShort();
  // Whether the top-view pilot's energy guard, which shields the gun level,
  // exists and has recharged; players without one answer false.
  virtual bool isEnergyGuardReady();

  // Overrides.
  bool main(QEL_CO_PARAMS) override;
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void onPickup(const QelHitContact& contact, uint8_t fresh, cHitWork* item) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onHpLost(cHitResultData& result) override;

  // Hit points: the character control's maximum becomes `maximum` and its
  // hit points `current` clamped into [0, maximum].
  using cHitWork::setHp;
  cHitControlChara* setHp(int32_t current, int32_t maximum);
  // The hit-point byte moves by the amount, clamped to [0, getMaxHp(own)].
  void addGauge(int8_t amount);
  // Loads the package as the hidden sequence whose palette animation
  // drives the player's palette through the blinks.
  void playDamageBlink(const char* fileName);
  void startDamageBlink();
  void startNoticeWarpDungeonInner();
  // The tile codes under the terrain box widened by one pixel, ORed.
  uint32_t getRectCornerAttrs();

  bool WarpUpdate(QEL_CO_PARAMS);
  bool coNoticeWarp_DungeonInner_FadeOutEnd(QEL_CO_PARAMS);
  bool coDamageBlink(QEL_CO_PARAMS);

  // Movement words; the player kinds give them their meaning.
  int32_t mMoveWords[11] = {};
  QelObjSeq* mSubObjSeq = nullptr;
  QelString mTrackName;
  int32_t mSpareWord2 = 0;
  cPlActionNoticeData::SPtr mActionNotice;
  QelTSharedPointer<cPlWarpController> mWarpController;
  QelTSharedPointer<cDropItemControl> mDropItemControl;
  uint32_t mBlinkPaletteGroup = 0xffffffffu;
  QelTSharedPointer<cPlDagameBlink> mDamageBlink;
  QelTSharedPointer<cPlShortcut> mShortcut;
};

// The hidden sequence of the damage blink and the palette animations it
// switches between.
class cPlWork::cPlDagameBlink : public QelObject {
  QEL_DECLARE_DTI(cPlDagameBlink)
 public:
  using SPtr = QelTSharedPointer<cPlDagameBlink>;
  cPlDagameBlink();

  // Ends every palette animation of the overlay's sequence and starts the
  // named one of its palette group; null without a sequence or animation.
  QelPaletteAnimePlayer* playPaletteAnime(uint32_t animeHash);

  cObjSeq mSeq;
  uint32_t mPaletteGroup = 0xffffffffu;
  uint32_t mNormalAnime;
  uint32_t mDamageAnime;
};

// The floor kind the first water gimmick of the game's gimmick group that
// answers gives the point (2 in a damaging pool); 0 when none does. Defined
// with that gimmick (game/gimmicks/cGmkWork19.cpp), so the player base names
// no family.
int32_t getWaterFloorKindAt(const QelVec3& point);
