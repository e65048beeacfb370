#pragma once
// The S10 family: growths fixed to a floor, a ceiling or a wall (spawn value
// a, 0 to 3). The base shows the wait track and, for the members that
// attack, plays the sign, releases two projectiles diagonally away from the
// surface, plays the attack and waits 180 frames before the next. Normal
// releases bouncing shots, Item bouncing pick-up items, the Flower nothing.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkS10Base : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS10Base)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS10Base>;

  static constexpr const char* kLabel = "EMV10_01";
  // The surface a member sits on, by mount row.
  enum Mount : int32_t { kFloor = 0, kCeiling = 1, kLeftWall = 2, kRightWall = 3, kMountCount = 4 };

  struct QelCoArgscoActionStay : QelTask::QelCoArgs {
    explicit QelCoArgscoActionStay(float wait = 0.0f) : wait(wait) {}
    float wait;
  };

  cEmWorkS10Base() : cEmWorkS10Base(0, 0, 0, 0, 0) {}
  cEmWorkS10Base(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS10Base() override;

  static cEmWorkS10Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  virtual uint32_t getWaitTrack();
  virtual uint32_t getAttackSignTrack();
  virtual uint32_t getAttackTrack();
  virtual bool isAttacker() { return false; }
  virtual void fire() {}
  virtual float getAttackInterval() { return 0.0f; }

  const char* getHitParamLabel() override { return kLabel; }
  bool coMain(QEL_CO_PARAMS) override;
  bool getStopBlockOption() override { return false; }

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);

  // The mount row of spawn value a; a value outside 0 to 3 reads the floor's.
  int32_t mountRow() const;
  // The sprite's turn of the mount, in radians.
  float mountAngle() const;
  // The enemy's position plus the local offset turned by the mount.
  QelVec3 releasePoint(float along, float out) const;
  // The diagonal code of release i (0 or 1) of the mount.
  int32_t releaseDir(int32_t i) const;

 protected:
  // The members' resource set-up with their own wait track and display-sort
  // rectangles (x, y, w, h by mount row).
  void setupBody(const int32_t (&sortRects)[kMountCount][4]);
};

class cEmWorkS10Normal : public cEmWorkS10Base {
  QEL_DECLARE_DTI(cEmWorkS10Normal)
 public:
  static constexpr uint32_t kWorkDef = 0x10;
  static constexpr uint32_t kFireSound = 0x8a281fbbu;

  cEmWorkS10Normal() : cEmWorkS10Normal(0, 0, 0, 0, 0) {}
  cEmWorkS10Normal(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool isAttacker() override { return true; }
  void fire() override;
  float getAttackInterval() override { return 180.0f; }
};

class cEmWorkS10Item : public cEmWorkS10Base {
  QEL_DECLARE_DTI(cEmWorkS10Item)
 public:
  static constexpr uint32_t kWorkDef = 0x81;
  static constexpr uint32_t kFireSound = 0xe9287003u;

  cEmWorkS10Item() : cEmWorkS10Item(0, 0, 0, 0, 0) {}
  cEmWorkS10Item(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  uint32_t getWaitTrack() override;
  uint32_t getAttackSignTrack() override;
  uint32_t getAttackTrack() override;
  bool isAttacker() override { return true; }
  void fire() override;
  float getAttackInterval() override { return 180.0f; }
};

class cEmWorkS10Flower : public cEmWorkS10Base {
  QEL_DECLARE_DTI(cEmWorkS10Flower)
 public:
  static constexpr uint32_t kWorkDef = 0x82;

  cEmWorkS10Flower() : cEmWorkS10Flower(0, 0, 0, 0, 0) {}
  cEmWorkS10Flower(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  uint32_t getWaitTrack() override;
};
