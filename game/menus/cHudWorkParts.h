#pragma once
// Parts holders: the small pieces a screen lays over one window sequence
// (an icon per slot, a bracket over a group of slots). A part owns a
// sequence that runs and draws as a child task of the window's and, once
// attached, hangs from one named node of the window, so it follows that
// node's animation, colour and visibility. Screens keep their parts in maps
// keyed by slot number and update and release each map as a whole.
#include <cstdint>
#include <map>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "game/actor/cObjSeq.h"

class cHudWorkParts : public QelObject {
  QEL_DECLARE_DTI(cHudWorkParts)
 public:
  using SPtr = QelTSharedPointer<cHudWorkParts>;
  // The one bit of mFlags in use; nothing clears it again.
  static constexpr uint32_t kAttached = 0x1;

  cHudWorkParts() = default;

  // Marks the part attached.
  virtual void attach();
  // Attaches a part that is not attached yet; the step is not used.
  virtual void update(float step);
  virtual void setPosition(float x, float y);
  virtual QelVec3 getPosition() const;
  virtual void setColor(float r, float g, float b, float a);
  virtual void setVisible(bool visible);
  virtual void release();
  virtual void setLayer(int32_t layer);

  bool isAttached() const { return (mFlags & kAttached) != 0; }

  uint32_t mFlags = 0;
  // Weak: a window that ends before its parts leaves them nothing to follow;
  // attaching then only marks the part attached.
  QelTWeakPointer<QelObjSeq> mParentSeq;
  uint32_t mNodeHash = 0;
};

class cHudWorkPartsObjSeq : public cHudWorkParts {
  QEL_DECLARE_DTI(cHudWorkPartsObjSeq)
 public:
  using SPtr = QelTSharedPointer<cHudWorkPartsObjSeq>;

  // No sequence, window or node: what the type registry makes.
  cHudWorkPartsObjSeq() = default;
  // A sequence of the package under the window's task and transform, with
  // the window's context word, on draw layer 28; not attached yet. The
  // window must not be null (without one the part has no sequence). The
  // last word is not used.
  cHudWorkPartsObjSeq(QelObjSeq* window, uint32_t nodeHash, const char* package, uint32_t unused = 0);

  // Marks the part attached; when the window is alive and its current track
  // uses the node, the sequence hangs from the node from now on, else it
  // stays on the window's transform.
  void attach() override;
  void setPosition(float x, float y) override;
  QelVec3 getPosition() const override;
  void setColor(float r, float g, float b, float a) override;
  void setVisible(bool visible) override;
  // Ends the sequence (it leaves the task tree at its next update) and
  // drops it.
  void release() override;
  void setLayer(int32_t layer) override;

  QelObjSeq* seq() const { return mSeq.get(); }

  cObjSeq mSeq;
};

// A screen's parts by slot or running number; the map's handles keep them.
using HudPartsMap = std::map<uint32_t, cHudWorkParts::SPtr>;
// Each part's update, in ascending key order.
void updateHudPartsMap(HudPartsMap& map, float step);
// Each part's release in ascending key order, then the map is emptied.
void releaseHudPartsMap(HudPartsMap& map);
