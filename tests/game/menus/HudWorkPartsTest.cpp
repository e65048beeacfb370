// Parts holders on a window sequence: a part follows its node as the
// window's track moves it, attaches once, stays on the window when the
// track lacks the node or the window is gone, and a map of parts is
// released as a whole.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"
#include "game/menus/cHudWorkParts.h"
#include "tests/game/menus/StageSelectTestEnv.h"

namespace {

using stageselecttest::nodeName;

// The host owns the window sequence and passes itself as the owner when loading it on layer 27, so
// the window lives under a work as it would under a screen.
struct WindowHost : cHudWork {
  WindowHost() { window.load("Planet_Select.osb", this, 27); }
  cObjSeq window;
};

class HudWorkParts : public StageSelectTest {
 protected:
  // The host is placed before its track is started. part() needs the loaded window, so it can only
  // be called after this.
  void SetUp() override {
    StageSelectTest::SetUp();
    mHost = new WindowHost;
    place(mHost.get(), kLayer);
    mHost->window.play(hashName("Move"));
  }
  // Returns a part that is playing but not yet attached: until attach or update runs, its parent
  // is the window itself, not the named node.
  cHudWorkPartsObjSeq::SPtr part(const std::string& node) {
    cHudWorkPartsObjSeq::SPtr p(new cHudWorkPartsObjSeq(mHost->window.get(), hashName(node.c_str()), "Item.osb"));
    p->mSeq.play(hashName("Weapon_Base"));
    return p;
  }
  // Element 12 of the matrix is the x translation.
  static float worldX(QelObjParams& params) { return params.getWorldMatrix()[12]; }

  QelTSharedPointer<WindowHost> mHost;
};

TEST_F(HudWorkParts, APartFollowsItsNodeAsTheWindowAnimates) {
  cHudWorkPartsObjSeq::SPtr icon = part(nodeName("I", 0, 1));
  icon->setLayer(31);
  icon->attach();
  EXPECT_TRUE(icon->isAttached());
  EXPECT_EQ(icon->seq()->layer(), 31);
  EXPECT_EQ(icon->seq()->getContextWord(), mHost->window.get()->getContextWord());
  QelObjSeq::QelNode* node = mHost->window.get()->findNode(hashName(nodeName("I", 0, 1).c_str()));
  ASSERT_NE(node, nullptr);
  // Starts below the first expected x, so the strict comparison also holds on frame 0 and then
  // demands movement on every frame.
  float last = -1.0f;
  for (int f = 0; f < 5; ++f) {
    frames(1);
    const float x = worldX(icon->seq()->mParams);
    // Equal world positions mean that the part hangs on the node without an offset of its own.
    EXPECT_FLOAT_EQ(x, worldX(node->mParams)) << "frame " << f;
    EXPECT_GT(x, last) << "frame " << f << ": the node moves right";
    last = x;
  }
}

TEST_F(HudWorkParts, AttachingHappensOnceAndAMissingNodeLeavesThePartOnTheWindow) {
  // Update attaches a part once; a later update changes nothing.
  cHudWorkPartsObjSeq::SPtr icon = part(nodeName("I", 0, 1));
  EXPECT_FALSE(icon->isAttached());
  EXPECT_EQ(icon->seq()->mParams.mParent, &mHost->window.get()->mParams);
  icon->update(1.0f);
  EXPECT_TRUE(icon->isAttached());
  QelObjParams* attachedTo = icon->seq()->mParams.mParent;
  EXPECT_NE(attachedTo, &mHost->window.get()->mParams);
  // The parent is put back to the window by hand. An update that attached again would move it to
  // the node, so an unchanged parent proves that the attached mark stops it.
  icon->seq()->mParams.mParent = &mHost->window.get()->mParams;
  icon->update(1.0f);
  EXPECT_EQ(icon->seq()->mParams.mParent, &mHost->window.get()->mParams) << "update attached again";

  // "Move" has no second group: the part stays on the window, attached.
  cHudWorkPartsObjSeq::SPtr lost = part(nodeName("I", 1, 1));
  lost->update(1.0f);
  EXPECT_TRUE(lost->isAttached());
  EXPECT_EQ(lost->seq()->mParams.mParent, &mHost->window.get()->mParams);

  // The base and a default part know no sequence.
  cHudWorkParts::SPtr base(new cHudWorkParts);
  // The base class ignores the position and reports zero, yet an update still marks it attached.
  base->setPosition(3, 4);
  EXPECT_EQ(base->getPosition(), QelVec3());
  base->update(1.0f);
  EXPECT_TRUE(base->isAttached());
  cHudWorkPartsObjSeq::SPtr none(new cHudWorkPartsObjSeq);
  EXPECT_EQ(none->getPosition(), QelVec3());
  // Releasing and attaching without a sequence have to work in this order too; attach then only
  // sets the mark.
  none->release();
  none->attach();
  EXPECT_TRUE(none->isAttached());

  icon->setPosition(5, 6);
  EXPECT_EQ(icon->getPosition(), QelVec3(5, 6, 0));
}

TEST_F(HudWorkParts, AWindowThatEndedFirstLeavesItsPartsOnlyMarked) {
  cHudWorkPartsObjSeq::SPtr icon = part(nodeName("I", 0, 1));
  // A reference of the test's own, because release clears the one in the part and the sequence is
  // still examined afterwards.
  QelObjSeq::SPtr seq = icon->seq();
  mHost->window.end();
  frames(2);
  // The part's link to the window reads null once the window has ended, so parts do not keep their
  // window alive.
  EXPECT_EQ(icon->mParentSeq.get(), nullptr) << "the window is gone";
  icon->attach();
  EXPECT_TRUE(icon->isAttached());
  icon->release();
  EXPECT_EQ(icon->seq(), nullptr);
  EXPECT_TRUE(seq->endRequested());
}

TEST_F(HudWorkParts, ReleasingAMapEndsEveryPartAndEmptiesIt) {
  HudPartsMap map;
  // Releasing an empty map is allowed and leaves it empty.
  releaseHudPartsMap(map);
  EXPECT_TRUE(map.empty());
  std::vector<QelObjSeq::SPtr> seqs;
  // The keys are neither sorted nor consecutive, so the map functions cannot rely on a dense range
  // from zero.
  for (uint32_t key : {3u, 0u, 7u}) {
    cHudWorkPartsObjSeq::SPtr p = part(nodeName("I", 0, 1));
    seqs.push_back(p->seq());
    // The local holder p ends with each pass; from then on the part is reached through the map.
    map[key] = p.get();
  }
  updateHudPartsMap(map, 1.0f);
  for (const auto& [key, p] : map) EXPECT_TRUE(p->isAttached()) << "key " << key;
  releaseHudPartsMap(map);
  EXPECT_TRUE(map.empty());
  for (const QelObjSeq::SPtr& s : seqs) EXPECT_TRUE(s->endRequested());
  // A release only requests the end. The window drops the children during the next frame, even
  // though seqs still holds them.
  frames(1);
  EXPECT_TRUE(mHost->window.get()->getChildren().empty()) << "the released sequences left the window";
}

}  // namespace
