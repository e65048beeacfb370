#include "tests/game/replay/RoadFight.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/hit/QelHitParams.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPshWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudBossCockpit.h"

namespace {

// Faults told per fighter: the first ones say what went wrong, the rest
// would only repeat it.
constexpr int32_t kFaultsTold = 5;
// Frames the gauge's life bar may stand still away from the hit points
// (a pause of the HUD), before it counts as not following.
constexpr int32_t kGaugeStallFrames = 30;

// The watch the hooks report to; one engine runs at a time.
RoadFight* sWatching = nullptr;
// Each hooked hit-parameter set's own callback. The sets outlive a watch
// (the hook stays on them), so the table outlives it too; a set is looked up
// by address only while it lives, and a new set at a dead one's address
// comes with its own callback, which replaces the entry.
std::map<const QelHitParams*, QelHitParams::Callback>& ownCallbacks() {
  static std::map<const QelHitParams*, QelHitParams::Callback> callbacks;
  return callbacks;
}

void hookedResults(QelHitParams* params, QelHitParams::Results& results) {
  auto own = ownCallbacks().find(params);
  if (own == ownCallbacks().end() || own->second == nullptr) return;
  QelWorkBase* owner = params->getOwner();
  cHitWork* work = owner != nullptr ? cHitWork::dtiCast(owner) : nullptr;
  RoadFight* watch = sWatching;
  if (watch != nullptr && work != nullptr) watch->aroundResolution(work, &results, true);
  own->second(params, results);
  if (watch != nullptr && watch == sWatching && work != nullptr) watch->aroundResolution(work, &results, false);
}

void hook(cHitWork* work) {
  QelHitParams* params = work->mHitParams.get();
  if (params == nullptr || params->mCallback == &hookedResults) return;
  ownCallbacks()[params] = params->mCallback;
  params->mCallback = &hookedResults;
}

const char* className(const QelWorkBase* work) { return work != nullptr ? work->getDTI()->getName() : "nothing"; }

// The forced hits only the player's own weapons give: the stinger's link
// and the guest's locked laser in either view.
bool isPlayerForcedKind(uint32_t kind) {
  return kind == cHitForceDamage::kGuestShock || kind == cHitForceDamage::kGuestLaser ||
         kind == cHitForceDamage::kGuestLaser2;
}

std::string place(float x, float y) {
  std::ostringstream out;
  out << "(" << x << ", " << y << ")";
  return out.str();
}

}  // namespace

bool isWorkNamed(QelWorkBase* work, const std::string& className) {
  const QelDTI* named = QelDTI::findByName(className.c_str());
  return work != nullptr && named != nullptr && named->isBaseOf(work->getDTI());
}

RoadFight::RoadFight(std::string log, std::vector<RoadFighter> fighters)
    : mLog(std::move(log)), mFighters(std::move(fighters)), mSeen(mFighters.size()) {
  sWatching = this;
}

RoadFight* RoadFight::watching() { return sWatching; }

RoadFight::~RoadFight() {
  if (sWatching == this) sWatching = nullptr;
}

void RoadFight::fault(size_t fighter, const std::string& what) {
  if (mSeen[fighter].faults++ >= kFaultsTold) return;
  mFaults.push_back(mLog + ": " + mFighters[fighter].name + " " + what);
}

void RoadFight::look() {
  ++mFrame;
  track();
  for (auto it = mTracked.begin(); it != mTracked.end();) {
    QelTSharedPointer<QelWorkBase> held = it->second.first.lock();
    cHitWork* work = held ? cHitWork::dtiCast(held.get()) : nullptr;
    if (work == nullptr) {
      it = mTracked.erase(it);
      continue;
    }
    Tracked& t = it->second.second;
    const int32_t hp = work->getHp();
    Seen& s = mSeen[t.fighter];
    // A body whose fall is not its hit points' end loses the rest of them
    // to its own death, once its fall has begun.
    const bool dying = t.fell && mFighters[t.fighter].fell;
    if (hp < t.hp && t.body && mFighters[t.fighter].followsParts && s.followed + (t.hp - hp) <= s.partsLost) {
      s.followed += t.hp - hp;
      if (mFighters[t.fighter].gauge) {
        cHudBossCockpit::SPtr gauge = cHudBossCockpit::getCurrent();
        if (!gauge || gauge->boss() != work)
          fault(t.fighter, "lost " + std::to_string(t.hp - hp) + " hit points after its parts before frame " +
                               std::to_string(mFrame) + " with no boss gauge showing it");
        else s.gaugeSeen = true;
      }
    } else if (hp < t.hp && !dying)
      fault(t.fighter, "lost " + std::to_string(t.hp - hp) + " hit points outside any hit, before frame " +
                           std::to_string(mFrame) + " (" + className(work) + ")");
    t.hp = hp;
    if (t.body && hp <= 0 && !t.fell) {
      t.fell = true;
      ++mSeen[t.fighter].fallen;
    }
    const bool nowFalling = t.body && falling(t.fighter, work);
    if (nowFalling && !t.falling)
      fault(t.fighter, "began its fall outside any hit, before frame " + std::to_string(mFrame) + " (" +
                           className(work) + ")");
    t.falling = nowFalling;
    ++it;
  }
  for (size_t f = 0; f < mFighters.size(); ++f)
    if (mFighters[f].gauge) checkGauge(f);
}

void RoadFight::track() {
  cGameManager* game = getGameManager();
  cWorkGroup* works = game != nullptr ? game->getWorkGroup(cWorkGroup::kHitWorks) : nullptr;
  if (works == nullptr) return;
  works->forEach([this](QelWorkBase* base) {
    cHitWork* work = cHitWork::dtiCast(base);
    if (work == nullptr || !work->mHitParams) return;
    hook(work);
    if (mTracked.count(work->hitSerial()) != 0) return;
    for (size_t f = 0; f < mFighters.size(); ++f) {
      const bool body = mFighters[f].body && mFighters[f].body(work);
      if (!body && (!mFighters[f].part || !mFighters[f].part(work))) continue;
      Tracked t;
      t.fighter = f;
      t.body = body;
      t.hp = work->getHp();
      t.falling = body && falling(f, work);
      mTracked[work->hitSerial()] = {QelTWeakPointer<QelWorkBase>(work), t};
      return;
    }
  });
}

RoadFight::Pass RoadFight::readContacts(cHitWork* work, const QelHitParams::Results& results) const {
  // The hits of this resolution: the contacts in which the work was hit, by
  // whom, and whether one of the player's shots met it on the screen.
  Pass pass;
  getCameraViewRect(pass.view);
  const bool shotItself = cPshWork::dtiCast(work) != nullptr;
  pass.byShot = shotItself;
  for (const auto& [key, contacts] : results)
    for (const QelHitContact& c : contacts) {
      const QelHitContactSide& own = c.mOwn;
      const QelHitContactSide& other = c.mOther;
      QelHitParams* otherParams = other.mParams.get();
      QelWorkBase* opponent = otherParams != nullptr ? otherParams->getOwner() : nullptr;
      // A forced hit of one of the player's own weapons (the guest's locked
      // laser, the stinger's link) has no rectangle of its own: it meets
      // the work where the work stands.
      const bool forcedShot = cHitForceDamage::dtiCast(opponent) != nullptr && other.mRect != nullptr &&
                              isPlayerForcedKind(HitRectAttr::index(other.mRect->mAttr));
      bool shot = shotItself || forcedShot || cPshWork::dtiCast(opponent) != nullptr;
      for (const RoadFighter& fighter : mFighters) shot = shot || (fighter.counter && fighter.counter(opponent));
      if (!shotItself && !(c.mFlags & QelHitContact::kDefence)) continue;
      if (!shot) {
        if (pass.others.find(className(opponent)) == std::string::npos)
          pass.others += std::string(" ") + className(opponent);
        continue;
      }
      pass.byShot = true;
      float x = 0, y = 0;
      if (forcedShot) {
        QelVec3 centre;
        work->getCenterPos(centre);
        x = centre.x, y = centre.y;
      } else {
        // Where the two rectangles meet.
        const float left = std::max(own.mX - own.mWidth / 2, other.mX - other.mWidth / 2);
        const float right = std::min(own.mX + own.mWidth / 2, other.mX + other.mWidth / 2);
        const float bottom = std::max(own.mY - own.mHeight / 2, other.mY - other.mHeight / 2);
        const float top = std::min(own.mY + own.mHeight / 2, other.mY + other.mHeight / 2);
        x = (left + right) / 2, y = (bottom + top) / 2;
      }
      if (x >= pass.view[0] && x <= pass.view[2] && y >= pass.view[1] && y <= pass.view[3]) pass.onScreen = true;
      else pass.where = place(x, y);
    }
  return pass;
}

void RoadFight::aroundResolution(cHitWork* work, const void* resultsPointer, bool before) {
  const auto& results = *static_cast<const QelHitParams::Results*>(resultsPointer);
  if (before) {
    // A fighter made in this frame meets its first hits before the watch's
    // look: it is tracked from here.
    if (mTracked.count(work->hitSerial()) == 0) track();
    mBefore.clear();
    for (auto& [serial, entry] : mTracked)
      if (QelTSharedPointer<QelWorkBase> held = entry.first.lock())
        if (cHitWork* w = cHitWork::dtiCast(held.get())) mBefore[serial] = {w->getHp(), entry.second.falling};
    // The contacts are read before the work resolves them: a forced hit's
    // carrier and rectangle go with the resolution.
    mPass = readContacts(work, results);
    return;
  }
  const int32_t frame = mFrame;
  const Pass pass = std::move(mPass);
  mPass = {};
  for (auto& [serial, entry] : mTracked) {
    auto was = mBefore.find(serial);
    QelTSharedPointer<QelWorkBase> held = entry.first.lock();
    cHitWork* w = held ? cHitWork::dtiCast(held.get()) : nullptr;
    if (was == mBefore.end() || w == nullptr) continue;
    Tracked& t = entry.second;
    const size_t f = t.fighter;
    const int32_t hp = w->getHp(), lost = was->second.first - hp;
    const bool nowFalling = t.body && falling(f, w);
    if (nowFalling && !was->second.second) {
      // A fall that is not the hit points' end, begun by this resolution.
      t.falling = true;
      const std::string what = "began its fall in frame " + std::to_string(frame) + " (" + className(w) + " in " +
                               className(work) + "'s hits)";
      if (!pass.byShot)
        fault(f, what + " to" + (pass.others.empty() ? std::string(" no contact") : pass.others) +
                     ", not a player's shot");
      else if (!pass.onScreen)
        fault(f, what + " off the screen: the shot met it at " + pass.where);
      else if (!t.fell) {
        t.fell = true;
        ++mSeen[f].fallen;
        if (mSeen[f].firstHit < 0) mSeen[f].firstHit = frame;
        mSeen[f].lastHit = frame;
      }
    }
    if (lost <= 0) continue;
    const std::string what = "lost " + std::to_string(lost) + " hit points in frame " + std::to_string(frame) +
                             " (" + className(w) + " in " + className(work) + "'s hits)";
    if (!pass.byShot)
      fault(f, what + " to" + (pass.others.empty() ? std::string(" no contact") : pass.others) + ", not a player's shot");
    else if (!pass.onScreen)
      fault(f, what + " off the screen: the shot met it at " + pass.where + ", the view being " +
                   place(pass.view[0], pass.view[1]) + " to " + place(pass.view[2], pass.view[3]));
    mSeen[f].lost += lost;
    if (!t.body) mSeen[f].partsLost += lost;
    if (mSeen[f].firstHit < 0) mSeen[f].firstHit = frame;
    mSeen[f].lastHit = frame;
    if (mFighters[f].gauge && t.body) {
      cHudBossCockpit::SPtr gauge = cHudBossCockpit::getCurrent();
      if (!gauge || gauge->boss() != w) fault(f, what + " with no boss gauge showing it");
      else mSeen[f].gaugeSeen = true;
    }
    t.hp = hp;
    if (t.body && hp <= 0 && !t.fell) {
      t.fell = true;
      ++mSeen[f].fallen;
    }
  }
  mBefore.clear();
}

bool RoadFight::falling(size_t f, QelWorkBase* work) const {
  return mFighters[f].fell && mFighters[f].fell(work);
}

void RoadFight::checkGauge(size_t f) {
  Seen& s = mSeen[f];
  cHudBossCockpit::SPtr gauge = cHudBossCockpit::getCurrent();
  cHitWork* boss = gauge ? gauge->boss() : nullptr;
  QelObjSeq* bar = gauge ? gauge->seq(cHudBossCockpit::kLifeBar) : nullptr;
  bool shows = false;
  if (boss != nullptr)
    if (auto it = mTracked.find(boss->hitSerial()); it != mTracked.end())
      shows = it->second.second.fighter == f && it->second.second.body;
  if (!shows || bar == nullptr || !bar->mParams.mVisible || !(gauge->mFlags & cHudBossCockpit::kFlagAppeared)) {
    s.gaugeGap = s.gaugeTarget = -1.0f;
    return;
  }
  const float target = boss->getHpRate() * cHudBossCockpit::kFullWidth;
  const float gap = std::fabs(bar->mParams.mLocalMatrix[0] - target);
  // The bar closes on the hit points by a step a frame; a bar that keeps
  // its distance for long does not follow them. A bar within a hit point's
  // width of them shows them: a boss that heals while the screen stands
  // still for a warp may have gained its last point after the bar's step.
  const float point = boss->getHpMax() > 0 ? cHudBossCockpit::kFullWidth / float(boss->getHpMax()) : 0.0f;
  if (target == s.gaugeTarget && gap > point + 0.01f && gap >= s.gaugeGap - 0.5f) {
    if (++s.gaugeStall == kGaugeStallFrames)
      fault(f, "'s gauge stood " + std::to_string(gap) + " pixels from its hit points for " +
                   std::to_string(kGaugeStallFrames) + " frames, at frame " + std::to_string(mFrame));
  } else {
    s.gaugeStall = 0;
  }
  s.gaugeTarget = target;
  s.gaugeGap = gap;
}

void RoadFight::expectWon() const {
  for (const std::string& f : mFaults) ADD_FAILURE() << f;
  for (size_t f = 0; f < mFighters.size(); ++f) {
    EXPECT_GE(mSeen[f].fallen, mFighters[f].falls)
        << mLog << ": " << mFighters[f].name << " did not fall (" << mSeen[f].lost
        << " hit points lost to the player's shots)";
    if (mFighters[f].gauge && mSeen[f].lost > 0) {
      EXPECT_TRUE(mSeen[f].gaugeSeen) << mLog << ": no gauge showed " << mFighters[f].name;
    }
  }
}

std::shared_ptr<QelTSharedPointer<RoadFight>> armFights(GameReplaySetup& setup, const std::string& log,
                                                         std::vector<RoadFighter> fighters) {
  auto watch = std::make_shared<QelTSharedPointer<RoadFight>>();
  setup.started = [watch, log, fighters = std::move(fighters), started = setup.started](QelTestEngine& engine) {
    if (started) started(engine);
    *watch = new RoadFight(log, fighters);
    attachReplayWatch(watch->get());
  };
  setup.finished = [watch, finished = setup.finished](QelTestEngine& engine) {
    if (*watch) (*watch)->detach();
    if (finished) finished(engine);
    if (*watch) (*watch)->expectWon();
  };
  return watch;
}
