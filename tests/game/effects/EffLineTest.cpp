// Line effects: straight lines and electrical arcs stretched between two
// points, and their host that updates them and ends them together.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "game/effects/cEffTDorranLine.h"
#include "tests/game/effects/EffectsTestEnv.h"

namespace {

// Checks line effects by stepping frames and reading back the points of each line's strip, its
// track, its alpha and the objects still alive. Most tests make an owner, hang a cEffTDorranLine
// host on it, add straight lines or electrical arcs, and set mStart and mEnd on the returned line,
// which later frames turn into points. An arc that is long enough grows further segments through
// mNext, so one entry of the host can be a whole chain. Ending comes from the owner's death or
// from requestEnd, and the tests count frames until mLines is empty. The after-image line is
// tested without a host.
constexpr int32_t kLayer = 23;
// The z that strip points on this layer must have: 1000 - 64.51613 * 23 is about -483.87. The
// tests leave z at 0 in mStart and mEnd, so the depth comes from the layer.
constexpr float kDepth = 1000.0f - 64.51613f * kLayer;

cLineEffectSetup strip(const char* track = "Thunder", const char* node = "Root") {
  cLineEffectSetup s;
  s.mFile = "Battle.osb";
  s.mDrawLayer = kLayer;
  s.mTrack = hashName(track);
  s.mNode = hashName(node);
  return s;
}

// Indexes mTrail unchecked, so the line needs a strip that already holds its nine points. A line
// whose node is missing has a null strip() and must not be passed here.
QelVec3 point(const cLineEffectBaseData& line, size_t i) {
  const auto& p = line.strip()->mTrail[i].pos;
  return {p[0], p[1], p[2]};
}

// The segments of an arc, first to last.
std::vector<cLineElectricalEffectData*> chain(cLineElectricalEffectData* first) {
  std::vector<cLineElectricalEffectData*> out;
  // The pointers are borrowed from the owning mNext links. Once a frame has shortened the arc, a
  // list taken earlier may point to segments that are gone, so walk the chain again.
  for (cLineElectricalEffectData* s = first; s != nullptr; s = s->mNext.get()) out.push_back(s);
  return out;
}

// How far p lies off the line through a and b.
float offLine(const QelVec3& a, const QelVec3& b, const QelVec3& p) {
  // The cross product of the unit direction and the offset is the perpendicular distance in x and
  // y; z is ignored, so the strip's layer depth does not count. With a (0,0), b (10,0) and p (5,3)
  // it gives 1 * 3 - 0 * 5 = 3.
  const QelVec3 u = (b - a).normalized(), d = p - a;
  return std::fabs(u.x * d.y - u.y * d.x);
}

// How far, in degrees, the direction from a to b turns from that of a to c.
float turn(const QelVec3& a, const QelVec3& b, const QelVec3& c) {
  const QelVec3 u = (b - a).normalized(), v = (c - a).normalized();
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN, hence the clamp.
  const float dot = std::fmax(-1.0f, std::fmin(1.0f, u.x * v.x + u.y * v.y + u.z * v.z));
  return std::acos(dot) * 180.0f / kQelPi;
}

class EffLineTest : public EffectTest {
 protected:
  cEffTDorranLine* host(cWork* owner, uint32_t endTrack = cEffTDorranLine::kFadeOut) {
    cEffTDorranLine* h = cEffTDorranLine::create(owner, endTrack);
    // Holds a reference so a test can still ask the host for isKill() after it has ended. A second
    // call in the same test replaces the first host here.
    mHost = h;
    return h;
  }
  // Frames until the host has no line left (at most `limit`).
  int framesUntilNoLines(cEffTDorranLine* h, int limit = 60) {
    // Counts only the frames stepped here: 0 if the list is already empty, and `limit` if the
    // lines never go. Callers that have already stepped the first ending frame add 1 themselves.
    int n = 0;
    while (!h->mLines.empty() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
  QelTSharedPointer<cEffTDorranLine> mHost;
};

TEST_F(EffLineTest, AStraightLineSpacesItsPointsEvenlyAndTheStripKeepsThemFromFrameToFrame) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner);
  EXPECT_EQ(h->getParent(), group(8));
  EXPECT_EQ(h->mWorkDef, cEffTDorranLine::kWorkDef);
  cLineEffectData* line = h->addLine(strip());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->strip(), nullptr);
  ASSERT_EQ(line->strip()->mTrail.size(), 9u);
  EXPECT_EQ(line->seq()->layer(), kLayer);
  line->mStart = QelVec3(10, 20, 0);
  line->mEnd = QelVec3(90, 100, 0);
  frames(3);
  for (size_t i = 0; i < 9; ++i) {
    // Nine points make eight equal gaps, and (90 - 10) / 8 = 10 on both axes, so point 4 lies at
    // (50, 60).
    const float f = 10.0f * static_cast<float>(i);
    EXPECT_EQ(point(*line, i), QelVec3(10 + f, 20 + f, kDepth)) << "point " << i;
  }
  ASSERT_NE(line->strip()->mSprite->cells(), nullptr) << "the ribbon is drawn";
  // Equal points put every point on the start.
  line->mEnd = line->mStart;
  frames(1);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(point(*line, i), QelVec3(10, 20, kDepth)) << "point " << i;
}

TEST_F(EffLineTest, WithoutAnEndTrackStraightLinesFadeIn5FramesArcsIn1AndThenTheHostGoes) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner);
  cLineEffectData* straight = h->addLine(strip("Beam"));
  straight->mEnd = QelVec3(50, 0, 0);
  frames(2);
  // Counted from the frame the owner goes, which is the first of the fade.
  owner->setKill(true);
  frames(1);
  ASSERT_TRUE(h->mEnding) << "the owner is gone";
  // One frame takes a fifth off the alpha, in step with the five frames the whole fade lasts.
  EXPECT_FLOAT_EQ(straight->mAlpha, 0.8f);
  EXPECT_EQ(h->addElectricalLine(strip()), nullptr) << "refused once ending";
  EXPECT_EQ(h->addLine(strip()), nullptr);
  EXPECT_EQ(1 + framesUntilNoLines(h), 5);
  frames(1);
  EXPECT_TRUE(h->isKill());

  cActWork* other = actorAt({0, 0, 0});
  cEffTDorranLine* arcs = host(other);
  cLineElectricalEffectData* arc = arcs->addElectricalLine(strip());
  arc->mEnd = QelVec3(20, 0, 0);
  frames(2);
  // A weak pointer, so that watching the sprite does not keep it alive. It is checked a frame
  // after the list empties, since the sprite goes later than its line.
  QelTWeakPointer<QelObjSeq> sprite(arc->seq());
  other->setKill(true);
  frames(1);
  EXPECT_TRUE(arcs->mLines.empty()) << "an arc fades in the one frame";
  frames(1);
  EXPECT_EQ(sprite.get(), nullptr) << "the sprite ends with its line";
}

TEST_F(EffLineTest, AnEndTrackIsPlayedOutOnEveryLineAndSegmentBeforeTheyGo) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner, hashName("Thunder_End"));
  cLineElectricalEffectData* arc = h->addElectricalLine(strip());
  arc->mEnd = QelVec3(300, 0, 0);
  frames(2);
  const std::vector<cLineElectricalEffectData*> segments = chain(arc);
  // Segments are at most 64 long, so four cover no more than 256 of the 300 and a fifth is needed
  // whatever length the first one draws.
  ASSERT_GE(segments.size(), 5u);
  h->requestEnd();
  frames(1);
  for (cLineElectricalEffectData* s : chain(arc))
    EXPECT_EQ(s->seq()->trackHash(), hashName("Thunder_End")) << "every segment changes";
  EXPECT_EQ(chain(arc).size(), segments.size()) << "the arc holds still while it ends";
  // The frame of the change, the end track's ten frames, and the frame its
  // end is seen.
  EXPECT_EQ(1 + framesUntilNoLines(h), 12);
}

TEST_F(EffLineTest, ShortArcsNeverSplitOrBendAndMiddleOnesMaySplitButStayStraight) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner);
  cLineElectricalEffectData* shortArc = h->addElectricalLine(strip());
  shortArc->mStart = QelVec3(100, 100, 0);
  // 24 is the shortest first segment an arc can draw, so nothing is ever left over for a second
  // one. The arc is vertical, so any bend would show as an x other than 100.
  shortArc->mEnd = QelVec3(100, 124, 0);
  cLineElectricalEffectData* middle = h->addElectricalLine(strip());
  middle->mStart = QelVec3(0, 0, 0);
  middle->mEnd = QelVec3(60, 0, 0);
  // The first length is drawn anew while the arc lives: a draw below 60 leaves a rest and splits
  // the arc, 64 does not. Sixty frames give both outcomes room to turn up.
  bool split = false, whole = false;
  for (int f = 0; f < 60; ++f) {
    frames(1);
    EXPECT_EQ(shortArc->mNext, nullptr) << "frame " << f;
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(point(*shortArc, i).x, 100.0f) << "frame " << f << " point " << i;
    EXPECT_EQ(point(*shortArc, 8), QelVec3(100, 124, kDepth)) << "frame " << f;
    for (cLineElectricalEffectData* s : chain(middle))
      for (size_t i = 0; i < 9; ++i) EXPECT_EQ(point(*s, i).y, 0.0f) << "frame " << f << " point " << i;
    (middle->mNext ? split : whole) = true;
  }
  EXPECT_TRUE(split);
  EXPECT_TRUE(whole) << "a first segment of 64 takes all 60";
}

TEST_F(EffLineTest, ALongArcIsAChainOfBentSegmentsWhoseLastRunsStraightToTheEnd) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner);
  cLineElectricalEffectData* arc = h->addElectricalLine(strip());
  const QelVec3 start(0, 0, 0), end(200, 0, 0);
  arc->mStart = start;
  arc->mEnd = end;
  // The first segment's length is random from 24 to 64: wait for 40, the
  // frame in which its first four points sit on the start.
  int tries = 0;
  for (;;) {
    frames(1);
    int onStart = 0;
    // Four points on the start leave the five gaps between points 3 and 8 for the segment. At 8 a
    // gap, as when 64 fills all eight, that is 40.
    for (size_t i = 0; i < 9; ++i) onStart += point(*arc, i) == QelVec3(0, 0, kDepth);
    // A match breaks out before `tries` is raised, so even a match in the 300th frame leaves 299
    // and passes the assert below.
    if (onStart == 4 || ++tries == 300) break;
  }
  ASSERT_LT(tries, 300);
  const std::vector<cLineElectricalEffectData*> segments = chain(arc);
  // 40 + 64 + 64 = 168 of the 200, which leaves about 32 for a fourth segment.
  ASSERT_EQ(segments.size(), 4u);
  const float lengths[3] = {40, 64, 64};
  for (size_t k = 0; k < 3; ++k) {
    cLineElectricalEffectData* s = segments[k];
    // A segment's length is read from its start to the next one's start, because its own mEnd is
    // the end of the whole arc.
    const QelVec3 step = segments[k + 1]->mStart - s->mStart;
    EXPECT_NEAR(step.length(), lengths[k], 1e-3) << "segment " << k;
    EXPECT_EQ(segments[k + 1]->mEnd, end);
    EXPECT_LE(turn(s->mStart, segments[k + 1]->mStart, end), 10.0f + 1e-3f) << "segment " << k;
    EXPECT_FALSE(segments[k + 1]->mFirst);
  }
  cLineElectricalEffectData* last = segments[3];
  EXPECT_NEAR((end - last->mStart).length(), 32.0f, 8.0f) << "about 32 left after bends of up to 10 degrees";
  EXPECT_EQ(last->mNext, nullptr);
  const QelVec3 tip = point(*last, 8);
  EXPECT_NEAR(tip.x, end.x, 1e-3);
  EXPECT_NEAR(tip.y, end.y, 1e-3);
  // Points piled up on the segment's start pass too, as their distance from the line is 0.
  for (size_t i = 1; i < 8; ++i) EXPECT_LT(offLine(last->mStart, end, point(*last, i)), 1e-3f) << "point " << i;
  EXPECT_EQ(last->seq()->layer(), kLayer);
  EXPECT_EQ(last->seq()->trackHash(), hashName("Thunder"));

  // The end drawn in: the chain drops the segments it no longer needs.
  QelTWeakPointer<QelObjSeq> dropped(segments[3]->seq());
  // 20 is below the shortest draw of 24, so the first segment covers it whatever length comes up.
  arc->mEnd = QelVec3(20, 0, 0);
  frames(1);
  EXPECT_EQ(arc->mNext, nullptr);
  frames(1);
  EXPECT_EQ(dropped.get(), nullptr) << "a dropped segment's sprite ends";
}

TEST_F(EffLineTest, AnArcKeepsItsOwnCopyOfThePackageNameForTheSegmentsItGrowsLater) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner);
  std::string name = "Battle.osb";
  cLineEffectSetup setup = strip();
  // The setup only borrows the text of `name`, so this pointer is good for the addElectricalLine
  // call alone; the assign below may overwrite or free what it points to.
  setup.mFile = name.c_str();
  cLineElectricalEffectData* arc = h->addElectricalLine(setup);
  ASSERT_NE(arc, nullptr);
  // The caller's text changes before the chain grows.
  name.assign("Nowhere.osb");
  // The end is set only after the name has changed, so the extra segments are made when just the
  // arc's own copy still says "Battle.osb".
  arc->mEnd = QelVec3(300, 0, 0);
  frames(2);
  const std::vector<cLineElectricalEffectData*> segments = chain(arc);
  ASSERT_GT(segments.size(), 1u);
  for (cLineElectricalEffectData* s : segments) {
    EXPECT_EQ(s->mFile, "Battle.osb");
    EXPECT_NE(s->strip(), nullptr) << "each segment found its strip in the package";
  }
}

TEST_F(EffLineTest, ALineWithoutItsStripNodeDrawsNothingAndLivesOn) {
  cActWork* owner = actorAt({0, 0, 0});
  cEffTDorranLine* h = host(owner);
  // Two different misses: a node that is not in the package gives a null strip(), while "body"
  // exists but is no strip, so strip() is set and its trail stays empty.
  cLineElectricalEffectData* arc = h->addElectricalLine(strip("Thunder", "Nowhere"));
  cLineEffectData* line = h->addLine(strip("Guard", "body"));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->strip(), nullptr);
  arc->mEnd = QelVec3(300, 0, 0);
  line->mEnd = QelVec3(30, 0, 0);
  frames(3);
  EXPECT_EQ(h->mLines.size(), 2u);
  ASSERT_NE(line->strip(), nullptr);
  EXPECT_TRUE(line->strip()->mTrail.empty()) << "a node that is no strip keeps no points";
}

TEST_F(EffLineTest, TheAfterImageLineFollowsItsOwnerAndEndsWhenTheOwnerGoes) {
  cActWork* owner = actorAt({10, 20, 0});
  cEffTDorranAfterImageLine::SPtr follower(new cEffTDorranAfterImageLine);
  // The owner is set before the line is placed, so it is already known in the first frame, which
  // must end on the owner's position.
  follower->mOwner = owner;
  place(follower.get(), 8);
  frames(1);
  EXPECT_EQ(follower->mObjController.mPosition, QelVec3(10, 20, 0));
  owner->setPosition(13, 16, 0);
  frames(1);
  EXPECT_EQ(follower->mObjController.mPosition, QelVec3(13, 16, 0));
  // mMove is the step of the last frame: (13 - 10, 16 - 20) = (3, -4).
  EXPECT_EQ(follower->mMove, QelVec3(3, -4, 0));
  owner->setKill(true);
  frames(2);
  EXPECT_TRUE(follower->isKill());
}

}  // namespace
