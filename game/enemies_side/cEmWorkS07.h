#pragma once
// Side-view enemy S07, the growing plant: rooted on a floor, a ceiling or
// a wall in one of three sizes, it turns its head toward a player who comes
// near and spits bursts of three aimed shells. A player right at its stem
// makes it grow a long neck it attacks from further out. A player shot
// coming close makes it duck: untouchable and untargetable while ducked,
// and a grown plant shrinks back. A player who leaves makes it shrink and
// wait again.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkS07 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS07)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS07>;

  static constexpr uint32_t kWorkDef = 7;
  enum Orientation : int32_t { kFloor = 0, kCeiling = 1, kWallRight = 2, kWallLeft = 3 };
  enum Size : int32_t { kSmall = 0, kMiddle = 1, kLarge = 2, kSizes };
  // The tracks of one size, in table order.
  enum TrackKey : int32_t {
    kWait = 0, kAvoidSign, kAvoid, kAvoidBack, kAttack, kAttackBack, kGrowSign, kGrow, kGrowWait, kGrowBack,
    kGrowAvoid, kGrowAvoidBack, kGrowAttack, kGrowAttackBack, kTracksPerSize
  };
  static constexpr uint32_t kDuckSound = 0xA8E8AAF0u, kRiseSound = 0x22362F95u;
  static constexpr float kAttackRest = 30.0f;
  static constexpr int32_t kBurst = 3;
  // How much further out a grown plant's areas reach.
  static constexpr float kGrowth = 80.0f;

  // A rectangle in the plant's own frame: forward along its facing,
  // outward from its root.
  struct cLocalRect {
    float forward0, outward0, forward1, outward1;
  };

  cEmWorkS07() : cEmWorkS07(0, 0, 0, 0, 0) {}
  cEmWorkS07(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS07() override;

  static cEmWorkS07* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV07_01"; }
  bool coMain(QEL_CO_PARAMS) override;

  int32_t orientation() const { return mCreateArgs[0]; }
  int32_t size() const { return mCreateArgs[1]; }
  float height() const;
  uint32_t getTrackHash(int32_t k) const;
  void attachToSurface();
  int32_t getFacingToPlayer();
  bool isPlayerInSearchArea();
  bool isPlayerAtStem();
  bool isPlayerInAttackArea();
  bool isShotInDodgeArea();
  QelVec3 getMuzzlePos();
  // The local point or rectangle in world coordinates.
  QelVec3 toWorld(float forward, float outward) const;
  bool contains(const cLocalRect& r, const QelVec3& point) const;

  bool coUpdateTimer(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionActive(QEL_CO_PARAMS);
  bool coActionGrow(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionAvoid(QEL_CO_PARAMS);
  bool coActionReturnStay(QEL_CO_PARAMS);
  bool coSubActionCheckAvoid(QEL_CO_PARAMS);

  float mAttackWait = 0.0f;
  uint8_t mGrown = 0;

 private:
  void play(int32_t k, bool unlessCurrent);
  // The grown or plain track of a pair.
  int32_t pick(int32_t plain, int32_t grown) const { return mGrown != 0 ? grown : plain; }
  bool isPlayerIn(const cLocalRect& r);
  void faceTo(int32_t facing);
};
