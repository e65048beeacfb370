/*
 * Populates the surroundings of the camera from one set: a coroutine first loads the files of the
 * set's kinds, then runs one pass per frame. A pass finds the camera in set coordinates, drops
 * slots out of range, slides an index window over the x-sorted entries and creates works inside
 * that window. The entry index ties the state together: it is the key of mSlots and the position
 * in mMaySpawn. A slot may outlive its work, and such an empty slot keeps the entry from being
 * made again while it is near.
 */
#include "engine/graphics/scene/QelSetLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/app/QelStartConfig.h"

namespace {

// One loader for the whole process. A function-local static is initialised on first use, so a
// loader can be installed even from another unit's static initialisation.
QelSetLayer::ResourceLoader& loaderSlot() {
  static QelSetLayer::ResourceLoader loader = nullptr;
  return loader;
}

// The translation of the inverse of an affine row-vector matrix: the camera
// position in the world. p = t * R^-1 with the 3x3 part R.
void cameraPosition(const QelMatrix& m, float& x, float& y) {
  // The camera is the point the view maps to the origin: p * R + t = 0, hence the minus signs
  // below. With a uniform scale of 2 and t.x = -200, x becomes 100.
  const float* v = m.values();
  const double a = v[0], b = v[1], c = v[2], d = v[4], e = v[5], f = v[6], g = v[8], h = v[9], i = v[10];
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A singular matrix has no inverse; the negated translation is the exact answer for an
  // unrotated, unscaled view and serves as the fallback.
  if (det == 0) {
    x = -v[12];
    y = -v[13];
    return;
  }
  // Columns 0 and 1 of R^-1.
  const double r00 = (e * i - f * h) / det, r10 = -(d * i - f * g) / det, r20 = (d * h - e * g) / det;
  const double r01 = -(b * i - c * h) / det, r11 = (a * i - c * g) / det, r21 = -(a * h - b * g) / det;
  // tz counts although just x and y are wanted: in a tilted view the depth offset shifts both.
  const double tx = v[12], ty = v[13], tz = v[14];
  x = static_cast<float>(-(tx * r00 + ty * r10 + tz * r20));
  y = static_cast<float>(-(tx * r01 + ty * r11 + tz * r21));
}

// Cuts a list at the separator and skips empty pieces: "a||b" with "|" gives "a" and "b", a null
// list gives nothing. An empty separator is replaced, because find would match it on the spot and
// the scan would not advance.
std::vector<std::string> splitList(const char* list, const std::string& separator) {
  std::vector<std::string> out;
  if (list == nullptr) return out;
  const std::string text = list;
  const std::string sep = separator.empty() ? "|" : separator;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(sep, at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + sep.size();
  }
  return out;
}

// Takes the text after the last dot, so "a.b.osb" gives "osb"; a name without a dot comes back
// whole and is compared as if it were an extension.
std::string extensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

void QelSetLayer::setResourceLoader(ResourceLoader loader) { loaderSlot() = loader; }

// Returns an unowned new layer, so the caller must put it in a shared pointer, as addSetLayer does
// at once.
QelSetLayer* QelSetLayer::create(QelResSetData* data, float screenWidth, float screenHeight, const char* setName,
                                 float spawnMargin, float despawnMargin, QelObjParams* view) {
  if (data == nullptr || data->setCount() == 0) return nullptr;
  const int32_t index = data->findSet(hashName(setName));
  if (index < 0) return nullptr;
  QelSetLayer* layer = new QelSetLayer();
  layer->mData = data;
  layer->mSetIndex = index;
  layer->mSet = data->set(index);
  layer->mWidth = screenWidth;
  layer->mHeight = screenHeight;
  layer->mSpawnMargin = spawnMargin;
  layer->mDespawnMargin = despawnMargin;
  layer->mView = view;
  // One flag per entry, private to this layer. Respawn rule 1 clears it, while rule 2 acts on the
  // shared data instead.
  layer->mMaySpawn.assign(layer->mSet.entryCount, true);
  return layer;
}

// The works were added to scene layers, not to this task, so they are ended here one by one. A
// work without a parent has already left the tree and gets no second removal notice.
QelSetLayer::~QelSetLayer() {
  for (auto& [index, slot] : mSlots) {
    QelWorkBase* w = slot.work.get();
    if (w == nullptr || w->getParent() == nullptr) continue;
    for (const QelWorkBase::QelHandler::SPtr& h : w->handlers()) h->onWorkRemove(w);
    w->setKill(true);
  }
  mSlots.clear();
  mObjectResources.clear();
  mSpriteKitResources.clear();
}

// Null means unknown kind or no registry, and callers must check it. spawnInRange asks every
// frame, so the insert result limits the message to one per kind and layer.
const QelSetKindRecord* QelSetLayer::lookUp(uint32_t kind) {
  QelSSetEng* eng = QelSSetEng::getInstance();
  const QelSetKindRecord* record = eng != nullptr ? eng->find(kind) : nullptr;
  if (record == nullptr && mUnknownKinds.insert(kind).second)
    std::fprintf(stderr, "Set kind 0x%x has no registry record: the set places none of it\n", kind);
  return record;
}

bool QelSetLayer::load(QEL_CO_PARAMS) {
  // Values needed after a yield live in L, since ordinary locals do not survive one. The inner
  // braces end the other locals before the yield.
  QEL_CO_LOCALS(uint32_t kind = 0; std::vector<std::string> names; size_t name = 0; QelRes::SPtr res;
                ResourceKind resKind = ResourceKind::kObjectSequence;);
  QEL_CO_BEGIN();
  for (L.kind = 0; L.kind < mSet.kindCount; ++L.kind) {
    {
      const QelSetKindRecord* record = lookUp(mData->setKind(mSet, L.kind));
      L.names = record != nullptr ? splitList(record->resources, qelStartConfig().listSeparator)
                                  : std::vector<std::string>();
    }
    for (L.name = 0; L.name < L.names.size(); ++L.name) {
      {
        const std::string ext = extensionOf(L.names[L.name]);
        // L outlasts the loop pass: without this reset an unknown extension would push the
        // previous file's resource again.
        L.res = nullptr;
        L.resKind = strcasecmp(ext.c_str(), "osb") == 0 ? ResourceKind::kObjectSequence : ResourceKind::kSpriteKit;
        const bool known = strcasecmp(ext.c_str(), "osb") == 0 || strcasecmp(ext.c_str(), "ssbpi") == 0;
        if (known && loaderSlot() != nullptr) L.res = loaderSlot()(L.names[L.name], L.resKind);
      }
      // One file at a time.
      while (L.res && !L.res->isReady()) QEL_CO_YIELD();
      if (L.res) (L.resKind == ResourceKind::kObjectSequence ? mObjectResources : mSpriteKitResources).push_back(L.res);
    }
  }
  QEL_CO_END();
}

bool QelSetLayer::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Loading runs to its end before the first pass, so no work is created while the files are still
  // coming in.
  QEL_CO_CALL(load);
  mReady = true;
  mFirst = 0;
  mLast = 0;
  for (;;) {
    runFrame();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Without a hook the answer is true, so drops and creations go ahead.
bool QelSetLayer::event(int32_t e, QelWorkBase* work, int32_t index, const QelSetEntry& entry) {
  return mHook == nullptr || mHook(e, mHookUser, work, this, index, entry);
}

void QelSetLayer::runFrame() {
  float camX = 0, camY = 0;
  if (mView != nullptr) cameraPosition(mView->getWorldMatrix(), camX, camY);
  // Ranges are half extents around the camera: a width of 1280 and a spawn margin of 200 give sx =
  // 840.
  const float hw = mWidth / 2, hh = mHeight / 2;
  const float sx = mSpawnMargin + hw, sy = mSpawnMargin + hh;
  const float dx = mDespawnMargin + hw, dy = mDespawnMargin + hh;
  dropOutOfRange(camX, camY, sx, sy, dx, dy);
  // An empty table must stop here: the window would still be 0 to 0 and the spawn loop would read
  // entry 0.
  if (mSet.entryCount == 0) return;
  moveWindow(camX, sx);
  spawnInRange(camX, camY, sx, sy, hw, hh);
}

// A slot is kept within the kind's margin plus the despawn range, but never
// within less than the range its entry spawns in: a negative despawn margin
// (the stages give their first layers -4000) would otherwise end every work
// the frame after it was made and make it again the frame after that.
void QelSetLayer::dropOutOfRange(float camX, float camY, float sx, float sy, float dx, float dy) {
  const float hw = mWidth / 2, hh = mHeight / 2;
  for (auto it = mSlots.begin(); it != mSlots.end();) {
    const int32_t i = it->first;
    Slot& slot = it->second;
    const QelSetEntry entry = mData->entry(mSet, static_cast<uint32_t>(i));
    const float m = slot.record != nullptr ? slot.record->margin : 0.0f;
    // With hw 640, a kind margin of 100 and sx 840, a despawn margin of 400 gives kx = 1140; one
    // of -4000 gives max(-3260, 740) = 740, exactly the reach of spawnInRange.
    const float kx = std::max(m + dx, std::min(sx, m + hw)), ky = std::max(m + dy, std::min(sy, m + hh));
    auto within = [&](float x, float y) { return std::fabs(x - camX) <= kx && std::fabs(y - camY) <= ky; };
    // The respawn rule is applied on death, not on leaving the range. Values other than 1 and 2
    // let the entry return.
    if (slot.work && (slot.work->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0) {
      if (entry.respawn == 1) mMaySpawn[i] = false;
      // Later layers over the same data no longer place it either.
      if (entry.respawn == 2) mData->disableEntry(mSet, static_cast<uint32_t>(i));
      slot.work = nullptr;
    }
    if (slot.work && slot.work->getParent() == nullptr) slot.work = nullptr;
    if (!slot.work) {
      // The empty slot stays while its place is in range, and spawnInRange refuses an index that
      // has a slot, so a dead work does not reappear in view.
      if (within(entry.x, entry.y)) {
        event(kEventStays, nullptr, i, entry);
        ++it;
      } else if (!event(kEventDrop, nullptr, i, entry)) {
        ++it;
      } else {
        it = mSlots.erase(it);
      }
      continue;
    }
    QelWorkBase* w = slot.work.get();
    // The work's own place in its layer: layers hang from the camera, so its
    // world matrix is in view space while the range is in set coordinates.
    const float* t = w->mLocalMatrix.values();
    // The entry's own place counts too: if a work that wandered off were dropped while its entry
    // is near, spawnInRange could make a second one in the same frame.
    if (within(t[12], t[13]) || within(entry.x, entry.y)) {
      event(kEventStays, w, i, entry);
      ++it;
      continue;
    }
    if (!w->canDespawn() || !event(kEventDrop, w, i, entry)) {
      ++it;
      continue;
    }
    // Erasing the slot along with the kill keeps the death rule above from seeing this work, so
    // the entry can spawn again when the camera returns.
    for (const QelWorkBase::QelHandler::SPtr& h : w->handlers()) h->onWorkRemove(w);
    w->setKill(true);
    it = mSlots.erase(it);
  }
}

// The window [first, last] follows the camera over the x-sorted table. The
// walks stop at the table's ends, so a table without its outer sentinels
// cannot be read past.
void QelSetLayer::moveWindow(float camX, float sx) {
  // Each end first overshoots by one, then steps back. For x = 0, 500, 1000, 2000 with camX 900
  // and sx 600 the window becomes 1 to 2.
  const int32_t end = static_cast<int32_t>(mSet.entryCount) - 1;
  auto x = [&](int32_t i) { return mData->entry(mSet, static_cast<uint32_t>(i)).x; };
  while (mFirst > 0 && x(mFirst) >= camX - sx) --mFirst;
  while (mFirst < end && x(mFirst) < camX - sx) ++mFirst;
  while (mLast < end && x(mLast) < camX + sx) ++mLast;
  while (mLast > 0 && x(mLast) >= camX + sx) --mLast;
}

void QelSetLayer::spawnInRange(float camX, float camY, float sx, float sy, float hw, float hh) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSSetEng* sets = QelSSetEng::getInstance();
  // A pause stops new works alone: drops and the window move have already happened this frame.
  if (const QelSetState* paused = sets != nullptr ? sets->currentSetState() : nullptr; paused && paused->mPause != 0)
    return;
  for (int32_t i = mFirst; i <= mLast; ++i) {
    const QelSetEntry e = mData->entry(mSet, static_cast<uint32_t>(i));
    if (e.kind == kQelSetKindNone) continue;
    if (std::fabs(e.x - camX) > sx || std::fabs(e.y - camY) > sy) continue;
    const QelSetKindRecord* record = lookUp(e.kind);
    if (record == nullptr || record->create == nullptr) continue;
    // Both the layer's range and the kind's must hold, so the smaller one decides.
    if (std::fabs(e.x - camX) > record->margin + hw || std::fabs(e.y - camY) > record->margin + hh) continue;
    if (!mMaySpawn[i] || mSlots.count(i) != 0) continue;
    // The hook is asked last, for entries that passed every other test; after a refusal it is
    // asked again next frame.
    if (!event(kEventCreate, nullptr, i, e)) continue;
    mCurrentIndex = i;
    QelWorkBase::SPtr work(record->create(QelVec3{e.x, e.y, 0.0f}, e.kind, e.param, e.a, e.b, e.c, mSet.nameHash));
    if (!work) continue;
    work->applySetParams(QelSetPlacement{e.kind, e.respawn, e.param, e.a, e.b, e.c, e.extra, e.x, e.y, mSet.nameHash});
    if (scenes != nullptr) {
      scenes->addToLayer(work.get(), static_cast<int>(record->layer));
      work->QelObjParams::mParent = scenes->getLayerParams(static_cast<int>(record->layer));
    }
    mSlots[i] = Slot{work, record};
    QelSetState* state = sets != nullptr ? sets->currentSetState() : nullptr;
    if (state != nullptr && state->mStartAtOnce != 0 && work->getParent() != nullptr) {
      // One pass of the tree over the new work alone: it acts in its first frame.
      QelTaskNode* parent = work->getParent();
      // Detached, the work is the whole tree that updateTree walks, and the local handle keeps it
      // alive meanwhile. If it ends in this pass it stays out, and the next drop pass empties its
      // slot.
      work->detach(false);
      QelTaskNode::updateTree(work.get());
      if (!work->isEnded()) parent->addChild(work.get());
    }
    event(kEventCreated, work.get(), i, e);
  }
}

QelSetLayer* QelSSceneContext::addSetLayer(float spawnMargin, float despawnMargin, const char* name) {
  if (mCurrent == nullptr) return nullptr;
  QelSetLayer* layer = QelSetLayer::create(mCurrent->mAreaHolder.get(), mCurrent->mViewWidth, mCurrent->mViewHeight,
                                           name, spawnMargin, despawnMargin, mCurrent->mViewParams);
  if (layer == nullptr) return nullptr;
  QelTaskNode::SPtr hold(layer);
  // The map shares ownership, so adding a set under the same name releases the map's hold on the
  // earlier layer.
  mCurrent->mNamedSets[hashName(name)] = hold;
  if (QelSceneTaskRoot* top = mCurrent->layerTask(QelSceneContext::kLayerCount - 1)) top->addChild(layer);
  return layer;
}
