#pragma once
// Gimmick 15: a straight barrier of 3, 5 or 8 cells, horizontal or vertical.
// It blocks the way as a solid body and strikes actors pressed against it.
// It takes damage like an enemy: with its hit points out it is cut open and
// grows back with full hit points 120 frames later, once no player stands in
// its place; a hit of a kind-1 rectangle breaks it for good.
//
// Creation values: the orientation (0 horizontal, 1 vertical), the length in
// cells (3, 5 or 8; any other places nothing), two not read.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitRectList.h"

class QelWorkBase;

class cGmkWork15 : public cEmWork {
  QEL_DECLARE_DTI(cGmkWork15)
 public:
  using SPtr = QelTSharedPointer<cGmkWork15>;
  static constexpr uint32_t kWorkDef = 0x500;
  static constexpr int32_t kNoVariant = 255;
  enum State : int32_t { kCut = 0, kOn = 1, kBroken = 2 };
  enum Orientation : int32_t { kHorizontal = 0, kVertical = 1 };
  static constexpr float kReviveWait = 120.0f;
  static constexpr uint32_t kCutSound = 0x27240810, kReviveSound = 0x60D550C3;
  // Set while cut or broken.
  static constexpr uint32_t kStatusOpen = 0x2;

  cGmkWork15() : cGmkWork15(0, 0, 0, 0) {}
  cGmkWork15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static cGmkWork15* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "SET15_01"; }
  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  float getFlameTime() override { return 120.0f; }
  bool acceptsAreaEffect() override { return false; }
  bool isTargetable() override;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionCut(QEL_CO_PARAMS);
  bool coActionBreak(QEL_CO_PARAMS);
  bool coRegistHitRect(QEL_CO_PARAMS);

  int32_t orientation() const { return mCreateArgs[0] == kVertical ? kVertical : kHorizontal; }
  // Body width and height in pixels, centred on the position; 0 by 0 for no
  // valid variant.
  void bodySize(float& width, float& height) const;
  // Whether the point lies in the area a player must leave before the
  // barrier grows back (bounds included).
  bool inStandingArea(const QelVec3& point) const;

  int32_t mVariant = kNoVariant;
  int32_t mState = kOn;
  bool mSolid = false;
  bool mBreakRequest = false;
  cHitRectList mRects;

 private:
  const char* track(int32_t phase) const;
  void setSolid(bool on);
  void createBody();
  // The body and strike rectangles of an intact barrier.
  void buildRects();
};
