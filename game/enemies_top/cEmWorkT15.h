#pragma once
// Top-view enemy T15, the elemental patroller. Burning (mode 1) it leaves a
// trail of fire drops, fires fans of three fire shells and moves half again
// as fast; super-cold (mode 0) it fires ice shells and, on the two maps
// built for it, freezes the map cells it walks over. On those maps the mode
// follows zone rectangles chosen by the Dungeon door the player came in by;
// everywhere else it burns.
//
// Until it finds the player it patrols to and fro about its home along the
// axis it faces; once the player is in the box in front of it, or it is
// hit, it turns toward the player's quarter, runs at the player and attacks
// from the nearer box when its cool-down has run out.
//
// Creation values: the first is the facing (0 Front, toward -y; 1 Right;
// 2 Left; 3 Back), anything above 3 read unsigned giving 3.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class QelDTI;
class QelPaletteAnimePlayer;
class QelScroll;

class cEmWorkT15 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT15)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT15>;

  static constexpr uint32_t kWorkDef = 0x115;
  enum Dir : int32_t { kFront = 0, kRight = 1, kLeft = 2, kBack = 3 };
  enum Mode : int32_t { kSuperCold = 0, kBurning = 1 };
  enum TrackKind : int32_t { kWait = 0, kMove1 = 1, kMove2 = 2, kAttack = 3 };
  enum LabelKind : int32_t { kLabelWait = 0, kLabelDamage = 1, kLabelCritical = 2, kLabelChange = 3 };
  enum Box : int32_t { kSearchBox = 0, kAttackBox = 1 };
  // 0 on the maps with freezable terrain, 2 everywhere else.
  static constexpr int32_t kRuleFreeze = 0, kRuleNone = 2;
  static constexpr uint32_t kFreezeMaps[2] = {0x601000du, 0x601002bu};
  static constexpr uint32_t kTimerPriority = 126;
  static constexpr float kAttackCoolDown = 30.0f;
  static constexpr float kTurnWait = 30.0f;
  static constexpr float kAttackWindup = 30.0f;
  static constexpr float kChangeTime = 30.0f;
  static constexpr float kPatrolReach = 120.0f;
  static constexpr float kDropSpacing = 20.0f;
  static constexpr float kShellFan = 20.0f;
  static constexpr float kBurningFactor = 1.5f;
  // The cell codes the freeze rewrites: layer A's one code, layer B's set
  // (each frozen by adding kFreezeStep).
  static constexpr uint8_t kLayerA = 4, kLayerB = 10;
  static constexpr uint16_t kThawedCode = 0x24, kFrozenCode = 0x23, kFreezeStep = 8;
  static constexpr uint32_t kDropSound = 0xa65bfcfau;
  static constexpr uint32_t kFreezeSound = 0xa65bfea1u;
  static constexpr uint32_t kRunSound = 0xb4158b9au;
  static constexpr uint32_t kChangeSound = 0xecd34782u;
  static constexpr uint32_t kIceSound = 0xc02f4730u;
  static constexpr uint32_t kFireSound = 0xc02f4589u;

  cEmWorkT15() : cEmWorkT15(0, 0, 0, 0, 0) {}
  cEmWorkT15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT15() override;

  static cEmWorkT15* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH15_01"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  int32_t getSpriteSizeClass() override { return 1; }
  // The type record the shells of the mode are made through.
  virtual const QelDTI* getShellType(int32_t mode) const;

  // Movement parameters of the current mode and activity.
  float getStartSpeed() const;
  float getAccel() const;
  float getDecel() const;
  float getTopSpeed() const;
  uint32_t getDirTrackHash(int32_t kind) const;
  void playDirTrack(int32_t kind, bool force);
  static uint32_t getModeLabelHash(int32_t mode, int32_t kind);
  // The box in world coordinates for the current facing: x1, y1, x2, y2.
  void getFacingRect(int32_t box, float out[4]);
  bool isPlayerInSearchBox();
  bool isPlayerInAttackBox();
  bool isMoving() const;
  bool isHorizontalDir() const { return mDir == kRight || mDir == kLeft; }
  static int32_t reverseDir(int32_t dir);
  int32_t getPlayerDir();
  int32_t getZoneMode();
  void setMode(int32_t mode);
  bool mustStopPatrol();
  void startTerrainControl();
  void startHomingRun();
  void fireShells();
  void dropFires(const QelVec3& from);
  void freezeTerrain();
  // Whether a cell code of layer B freezes.
  static bool isFreezableCode(uint16_t code);

  bool coActionPatrol(QEL_CO_PARAMS);
  bool coActionHoming(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionChangeMode(QEL_CO_PARAMS);
  bool coSubActionSearchPlayerForActive(QEL_CO_PARAMS);
  bool coSubActionCheckChangeMode(QEL_CO_PARAMS);
  bool coSubActionControlTerrainBurning(QEL_CO_PARAMS);
  bool coSubActionControlTerrainSuperCold(QEL_CO_PARAMS);
  bool coUpdateTimer(QEL_CO_PARAMS);
  bool coStopMove(QEL_CO_PARAMS);
  struct QelCoArgscoTurn : QelTask::QelCoArgs {
    explicit QelCoArgscoTurn(bool towardPlayer = false) : towardPlayer(towardPlayer) {}
    bool towardPlayer;
  };
  bool coTurn(QEL_CO_PARAMS);

  float mAttackWait = 0.0f;
  int32_t mTerrainRule = kRuleNone;
  int32_t mZoneSet = -1;
  int32_t mDir = kBack;
  int32_t mMode = kBurning;
  bool mActive = false;
  bool mDamaged = false;

 private:
  void readMapInfo();
  // The facing's axis sign: +1 for Right and Back, -1 for Front and Left.
  float dirSign() const { return mDir == kRight || mDir == kBack ? 1.0f : -1.0f; }
  // Freezes the cell of layer `layer` when `rule` says so; true when it changed.
  static bool freezeCell(QelScroll& scroll, uint32_t layer, int32_t column, int32_t row, bool layerA);
};
