#pragma once
// The work that takes part in collisions. It registers its hit-parameter set
// with the hit engine every frame, resolves the contacts the engine hands it
// through a chain of attacker and receiver hooks, keeps its hit points and
// ailment timers in a hit control, counts down its invincibility and takes
// injected (forced) hits through its pending hit entries.
//
// The scene calls four hooks on every member of the hit-work group each
// frame: the pre-hit hook before the works run, and after them the post-hit
// hook, the submission of pending hit entries before the hit pass and their
// clearing after it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/actor/cAdjUtil.h"
#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWork.h"

struct HitParamData;
class QelAdjustControl;
class QelObjAdjust;
class cQelAdjustMoveLimit;
struct QelAdjustControlGetDataResult;
class cWorkGroup;

class cHitWork : public cWork, public cExtraPlayerUtility, public cAdjUtil {
  QEL_DECLARE_DTI(cHitWork)
 public:
  using SPtr = QelTSharedPointer<cHitWork>;
  using Results = QelHitParams::Results;
  // Opponents by their creation serial, so the order of resolution is the
  // order in which the opponents were made, the same in every run.
  using Groups = std::map<uint64_t, cHitContactGroup>;

  enum HitFlags : uint32_t {
    kResolved = 0x01,
    kInvincibleEnded = 0x04,
    kHitEnable = 0x08,
    kAutoHp = 0x10,
    kReportHpLost = 0x20,
    kInvincibleDefendable = 0x40,
  };
  static constexpr uint32_t kInitialHitFlags = 0x70;
  // What every hit work sets on its terrain adjust control.
  static constexpr float kMaxVerticalStep = 8.0f;
  static constexpr float kMaxCorrection = 32.0f;
  static constexpr float kStepHeight = 1.0f;

  // A hit injected without a collision test: the attacker's carrier set and
  // the rectangle its contact reports.
  struct HitEntry {
    cHitParams::SPtr mCarrier;
    QelHitRect mRect;
  };

  // What cHitWork::useCharaHitControlFrom reads.
  struct CharaHitRecord {
    int16_t mHp = 0;
    uint8_t mReactions[cHitControlChara::kReactionCount] = {};
    uint8_t mElements[cHitControlChara::kElementCount] = {};
    int16_t mDropType = 0;
  };

  cHitWork() : cHitWork(0, 0, 0, 0) {}
  cHitWork(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHitWork() override;

  static cHitWork* dtiCast(QelObjectBase* object) { return castFrom(object); }

  const QelKVRTypeInfo* getKVRTypeInfo() const override;
  // The script type "cHitWork", for the types of subclasses to name as parent.
  static const QelKVRTypeInfo& kvrType();
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override;
  // Plays only near the screen; a delayed sound checks again when it plays.
  void playSoundEx(SoundSPtr& out, uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                   int32_t priority) override;
  void getOffsetPos(QelVec3& out) override;
  QelVec3 getCenterOffset() override;
  void getCenterPos(QelVec3& out) override;

  // Terrain state and hit parameters.
  virtual bool isUntargetable();
  virtual bool isGrounded();
  virtual bool isOnFloor();
  virtual void onTerrainResult(uint32_t groundCode);
  virtual void setTerrainHitBox(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t ignoreBits);
  // Rides `other`'s terrain control on the given side; nothing without one.
  virtual void linkTerrainControl(cHitWork* other, int32_t side);
  virtual const char* getHitParamLabel();
  // The actor's record from the table in force; an id without one reads the
  // empty record.
  virtual void loadHitParam(HitParamData& out);
  virtual bool isHpEmpty();
  virtual int32_t addHp(int32_t amount);

  // The scene's per-frame calls.
  virtual void preHitUpdate();
  virtual void postHitUpdate();
  virtual void submitHitEntries();
  virtual void clearHitEntries();
  virtual void spareHook(uint32_t word);
  virtual void onBlockHit(uint32_t word);

  // Hooks of resolution. "This work" is the receiver unless a hook says it
  // is asked of the attacker; the contact is the receiver's record.
  virtual bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact);
  virtual bool canHitTarget(cHitWork* target, const QelHitContact& contact);
  virtual bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group);
  virtual void onHitIgnored(cHitWork* attacker, const cHitContactGroup& group);
  virtual bool allowsHitOn(cHitWork* target, const cHitContactGroup& group);
  virtual bool isTriggerContact(const QelHitContact& contact);
  virtual bool isSensorContact(const QelHitContact& contact);
  virtual bool isPickupContact(const QelHitContact& contact);
  virtual void resolveHits(Results& results);
  virtual void collectHitContacts(Results& results, Groups& groups);
  virtual void resolveHitContacts(Groups& groups);
  virtual bool isGuardEffective(const QelHitContact& guard);
  virtual bool isUnguardableContact(const QelHitContact& contact);
  virtual bool isGuardContact(const QelHitContact& contact);
  virtual void onGuard(const QelHitContact& guard, uint8_t fresh, cHitResultData& result);
  virtual bool isAttackGroupA(uint32_t attackType);
  virtual bool isAttackGroupB(uint32_t attackType);
  virtual bool isAttackGroupC(uint32_t attackType);
  virtual bool isAttackGroupD(uint32_t attackType);
  virtual bool isAttackGroupE(uint32_t attackType);
  virtual bool isAttackGroupF(uint32_t attackType);
  virtual bool isAttackGroupG(uint32_t attackType);
  virtual bool isAttackGroupH(uint32_t attackType);
  virtual int32_t getHitReaction(const QelHitContact& contact, uint8_t fresh, cHitResultData& result);
  virtual int32_t getHitAilment(const QelHitContact& contact, uint8_t fresh, cHitResultData& result);
  virtual void onSensorHit(const QelHitContact& contact, uint8_t fresh);
  virtual void filterTakenDamage(const QelHitContact& contact, cHitResultData& result);
  virtual void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed);
  virtual void onPickup(const QelHitContact& contact, uint8_t fresh, cHitWork* item);
  virtual bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result);
  virtual bool onGuarded(const QelHitContact& contact, uint8_t fresh);
  virtual void onKilled(cHitLastHit& lastHit);
  virtual void onHitResolved(cHitResultData& result);
  virtual void onHpLost(cHitResultData& result);
  virtual void onHitsResolved();
  virtual bool canBePickedUp(const QelHitContact& contact);
  virtual int32_t getContactValue(const QelHitContact& contact);
  virtual float getHitTimeBase();
  virtual void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result);
  virtual bool checkDestroyOnHit(cHitWork* target, uint8_t fresh);
  virtual void onTriggerTouched(const QelHitContact& contact, uint8_t fresh);
  virtual bool onDamageDealt(const QelHitContact& contact, uint8_t fresh);
  virtual bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh);
  virtual void onStrikeDestroy();
  virtual void makeHitResult(const QelHitContact& contact, uint8_t fresh, cHitResultData& result);
  virtual void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result);
  virtual void setLastHit(const QelHitContact& contact, uint8_t side);
  virtual bool isHitCapable();

  // Applies one damaging contact to the result shared by its opponent's hits.
  void receiveHit(const QelHitContact& contact, uint8_t fresh, cHitResultData& result);

  // Hit points; all answer 0 (or null) without a character hit control.
  int32_t getHp();
  int32_t getHpMax();
  float getHpRate();
  cHitControlChara* setHp(int32_t value);
  cHitControlChara* changeHp(int16_t amount);
  void clearAilmentTimes();
  cHitControlChara* charaHitControl();

  // Each releases the previous control and joins the hit-work group.
  void useCharaHitControl(int16_t maximum);
  void useCharaHitControlFrom(const CharaHitRecord& record);
  void useNoHitControl();

  // Terrain and map operations through the work's terrain adjust control.
  // The speed caps switch its own move limit to clamping each axis.
  cQelAdjustMoveLimit* setMoveLimitX(float limit);
  cQelAdjustMoveLimit* setMoveLimitY(float limit);
  // {x offset, top, width, height, ignore bits}: the box centre lies half
  // the height (integer division) below the top.
  void setAdjustBox(const int32_t box[5]);
  QelTSharedPointer<QelObjAdjust> getObjAdjust();
  // Every hit work whose terrain control stands on this work's body.
  void getRiderWorks(std::vector<cHitWork*>& out);
  float queryMapPointEx(const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, bool checkBodies,
                        uint32_t ignoreMask, QelAdjustControlGetDataResult& out);
  // Probes a box for ground and ceiling in columns across it, then for walls
  // to the right and left; true when any probe hit. Each output may be null.
  bool checkRectMapContacts(const QelVec3& centre, const float size[2], uint32_t ignoreMask,
                            QelAdjustControlGetDataResult* ground, QelAdjustControlGetDataResult* ceiling,
                            QelAdjustControlGetDataResult* right, QelAdjustControlGetDataResult* left);

  // Appends a pending hit from `attacker`; the rectangle's attribute word is
  // `attr` with the unguardable bit set.
  void addForcedHitEntry(cHitWork* attacker, uint32_t attr);

  // Script methods.
  void setHitEnable(bool enable);
  void setHitGroup(uint32_t group);
  // A work whose task a pause skips registers nothing: its post-step does
  // not run, so the scene's hit pass cannot see it. An action that must
  // still meet it (a dash under its own special-attack pause) hands this
  // frame the shapes the work kept from its last step. Nothing happens for a
  // running work, one with hits off, or one without shapes.
  void registerHeldShapes();

  // The creation serial of this work's hit-parameter set: the identity by
  // which opponents are ordered and remembered.
  uint64_t hitSerial() const { return mHitParams->serial(); }

  // True for the player-side gimmick: node type 6 with definition word 2048.
  static bool isPlayerSideGimmick(const cWork* work);

  bool postProc(QEL_CO_PARAMS);

  cHitParams::SPtr mHitParams;
  std::vector<HitEntry> mHitEntries;
  uint8_t mVisible = 1;
  QelVec3 mCenterOffset;
  QelVec3 mSecondOffset;
  float mInvincibleTime = 0.0f;
  cHitControl::SPtr mHitControl;
  QelTSharedPointer<QelAdjustControl> mAdjustControl;
  QelVec3 mLastPos;
  uint32_t mHitFlags = kInitialHitFlags;
  cHitLastHit mLastHit;
  // Opponents (by creation serial) whose accepted contacts last frame met
  // neither an ordinary rectangle nor an effective guard; their contacts
  // count as fresh in the next collection.
  std::map<uint64_t, uint8_t> mGuardOnly;

 private:
  // Terrain result flags: standing on the tile map, on a solid body.
  static constexpr uint32_t kTerrainOnMap = 0x100;
  static constexpr uint32_t kTerrainOnBody = 0x200;
  uint32_t terrainFlags();
  static void onHitResults(QelHitParams* params, Results& results);
  void installHitControl(cHitControl* control);

  // Submitted forced hits whose contacts wait in the results for delivery.
  // A contact refers to its carrier and its rectangle, and the receiver may
  // not be registered in the pass that follows the submission; the carriers
  // and copies of the rectangles are held here, at fixed addresses, until
  // the results are delivered or the work ends.
  std::vector<std::pair<cHitParams::SPtr, std::unique_ptr<QelHitRect>>> mSubmitted;
};

// Ground below / ceiling above the point through the work's terrain control,
// tiles only and nothing ignored; the contact y, and whether a probe hit.
float queryMapPoint(cHitWork& work, const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, uint8_t* hit);
float queryMapRect(cHitWork& work, const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, uint8_t* hit);
float probeGroundWith(QelAdjustControl* control, QelAdjustControlGetDataResult& out, const QelVec3& point,
                      uint8_t* hit);
// The first hit work of the group whose terrain control rides the carrier.
cHitWork* findHitWorkRidingOn(cWorkGroup* group, cWork* carrier);
// Whether a player rides the carrier.
bool gameHasHitWork(cWork* carrier);

// Contact queries, seen from the contact's own side.
cHitWork* getContactOwnWork(const QelHitContact& contact);
// The same contact seen from the other side. A trigger's owner is told of
// a touch with the touched work's contact: its own rectangle is the other.
QelHitContact reverseContact(const QelHitContact& contact);
cHitWork* getContactOpponentWork(const QelHitContact& contact);
// The other rectangle's attack record; null when its owner is gone or the
// index byte has no record.
const HitAttackData* getContactOpponentRect(const QelHitContact& contact);
// The attack type of that record; 0 when there is none.
uint32_t getContactRectAttr(const QelHitContact& contact);
bool isContactRectKind2(const QelHitContact& contact);
void getContactCenter(const QelHitContact& contact, QelVec3& out);
// The hit-parameter set of the work that owns the side, or null.
cHitParams* getContactParams(const QelHitContactSide& side);
// The attack record the other side's rectangle names; the all-zero record
// when the set is gone, is not the game's or the index has no record.
const HitAttackData& contactAttackRecord(const QelHitContact& contact);

