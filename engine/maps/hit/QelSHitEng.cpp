/*
 * Finds overlapping attack and defence rectangles and records each pair with both sets involved.
 * Sets are listed by group as weak handles in the current context; a pair test turns their
 * rectangles into axis-aligned world boxes, compares them in blocks and adds a contact to each
 * side's mResults, which endGroup later hands to the callbacks. Partner marks last from one pass
 * to the next and tell a first contact from a continuing one, so the order of begin, test and end
 * matters.
 */
#include "engine/maps/hit/QelSHitEng.h"

#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/math/QelObjParams.h"

namespace {

// Uses find rather than operator[] so that asking for an unregistered group gives null and adds no
// empty list.
QelHitContext::List* findList(std::map<uint32_t, QelHitContext::List>& lists, uint32_t group) {
  auto it = lists.find(group);
  return it == lists.end() ? nullptr : &it->second;
}

}  // namespace

QelSHitEng::QelSHitEng() = default;
QelSHitEng::~QelSHitEng() = default;

void QelSHitEng::clearGroups() {
  if (mContext == nullptr) return;
  for (auto& [group, list] : mContext->mAttackLists) list.clear();
  for (auto& [group, list] : mContext->mDefenceLists) list.clear();
}

// The group numbers are read here, so changing them later does not move the set. The order of
// registration decides the order of the contacts.
void QelSHitEng::registerHitParams(QelHitParams* params) {
  if (mContext == nullptr || params == nullptr) return;
  mContext->mAttackLists[params->mAttackGroup].emplace_back(params);
  mContext->mDefenceLists[params->mDefenceGroup].emplace_back(params);
}

// Clears the seen marks that addContacts sets again. If group 2 began after a test in which one of
// its sets had attacked, that mark would be lost, endGroup would drop the partner, and the next
// touch would count as a first contact again.
void QelSHitEng::beginGroup(uint32_t group) {
  if (mContext == nullptr) return;
  for (QelHitContext::List* list :
       {findList(mContext->mAttackLists, group), findList(mContext->mDefenceLists, group)}) {
    if (list == nullptr) continue;
    for (const QelHitParams::WPtr& weak : *list) {
      QelHitParams* params = weak.get();
      if (params == nullptr) continue;
      for (auto& [serial, partner] : params->mPartners) partner.mSeen = 0;
    }
  }
}

void QelSHitEng::prepare(QelHitRectSet& set) const {
  if (set.mComputed) return;
  QelMatrix m;
  if (set.mNode != nullptr) set.mNode->concatMatrixUpTo(mContext->mRefNode, m);
  set.mWorldMatrix = m;
  const float* v = m.values();
  // The scale is the length of the transformed axis, so a turned node keeps its size: v[0] = 3,
  // v[1] = 4, v[2] = 0 gives 5.
  set.mScaleX = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  set.mScaleY = std::sqrt(v[4] * v[4] + v[5] * v[5] + v[6] * v[6]);
  set.mComputed = 1;
}

// Needs a prepared set. Rotation moves the centre but does not turn the box: a 10 by 4 rectangle
// under a quarter turn stays 10 wide and 4 high. mParams and mOwner are left unset; checkGroupPair
// fills them for defenders, while the attacker is passed on separately.
QelSHitEng::Box QelSHitEng::boxOf(QelHitRectSet& set, QelHitRect& rect, BoxInfo& info) {
  const float* v = set.mWorldMatrix.values();
  const float x = static_cast<float>(rect.mX);
  const float y = static_cast<float>(rect.mY);
  // The centre as a point (z 0, w 1), projected back by its fourth component.
  const float w = x * v[3] + y * v[7] + v[15];
  info.mX = (x * v[0] + y * v[4] + v[12]) / w;
  info.mY = (x * v[1] + y * v[5] + v[13]) / w;
  info.mWidth = static_cast<float>(rect.mWidth) * set.mScaleX;
  info.mHeight = static_cast<float>(rect.mHeight) * set.mScaleY;
  info.mSet = &set;
  info.mRect = &rect;
  Box box;
  box.mLeft = info.mX - info.mWidth / 2.0f;
  box.mBottom = info.mY - info.mHeight / 2.0f;
  box.mRight = box.mLeft + info.mWidth;
  box.mTop = box.mBottom + info.mHeight;
  return box;
}

// The set is held by a handle, but mRectSet and mRect point straight into its vector and the
// owner's array, so they last only until those are refilled.
void QelSHitEng::fillSide(QelHitContactSide& side, QelHitParams* params, const BoxInfo& info) {
  side.mParams = params;
  side.mRectSet = info.mSet;
  side.mRect = info.mRect;
  side.mX = info.mX;
  side.mY = info.mY;
  side.mWidth = info.mWidth;
  side.mHeight = info.mHeight;
}

void QelSHitEng::checkGroupPair(uint32_t attackGroup, uint32_t defenceGroup) {
  if (mContext == nullptr) return;
  QelHitContext::List* attackers = findList(mContext->mAttackLists, attackGroup);
  QelHitContext::List* defenders = findList(mContext->mDefenceLists, defenceGroup);
  if (attackers == nullptr || defenders == nullptr) return;

  // Every defender's boxes once, flat, in list and array order, so that
  // walking them in index order is the order of the contacts. Nothing runs
  // between here and the end of the loops that could end a set or move its
  // rectangles, so plain pointers are safe.
  for (std::vector<float>& edge : mEdges) edge.clear();
  mInfos.clear();
  for (const QelHitParams::WPtr& weak : *defenders) {
    QelHitParams* d = weak.get();
    if (d == nullptr || !d->mDefendable) continue;
    QelWorkBase* owner = d->getOwner();
    for (QelHitRectSet& set : d->mDefenceRects) {
      prepare(set);
      for (uint32_t r = 0; r < set.mCount; ++r) {
        BoxInfo info;
        const Box box = boxOf(set, set.mRects[r], info);
        info.mParams = d;
        info.mOwner = owner;
        // The edges and mInfos grow together, so one index names the same box in all five arrays.
        mEdges[0].push_back(box.mLeft);
        mEdges[1].push_back(box.mBottom);
        mEdges[2].push_back(box.mRight);
        mEdges[3].push_back(box.mTop);
        mInfos.push_back(info);
      }
    }
  }
  if (mInfos.empty()) return;
  // Pad to whole blocks with boxes that overlap nothing (NaN edges fail
  // every comparison).
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Only the edges are padded: 11 boxes give 16 edges but 11 infos. The NaN entries never set a
  // hit bit, so mInfos is not read past its end.
  while (mEdges[0].size() % kBlock != 0) {
    for (std::vector<float>& edge : mEdges) edge.push_back(nan);
  }

  const uint32_t attackMask = mContext->mAttackMask;
  const uint32_t defenceMask = mContext->mDefenceMask;
  const float* left = mEdges[0].data();
  const float* bottom = mEdges[1].data();
  const float* right = mEdges[2].data();
  const float* top = mEdges[3].data();
  const size_t padded = mEdges[0].size();
  for (const QelHitParams::WPtr& weak : *attackers) {
    QelHitParams* a = weak.get();
    if (a == nullptr || !a->mAttacking) continue;
    QelWorkBase* owner = a->getOwner();
    for (QelHitRectSet& set : a->mAttackRects) {
      prepare(set);
      for (uint32_t r = 0; r < set.mCount; ++r) {
        BoxInfo aInfo;
        const Box aBox = boxOf(set, set.mRects[r], aInfo);
        // This key files the contact in the defender's results; the defender's own key files it in
        // the attacker's.
        const uint32_t aKey = set.mRects[r].mAttr & attackMask;
        for (size_t base = 0; base < padded; base += kBlock) {
          // Touching edges count as overlap. A block is tested without
          // branches; almost every pair misses.
          uint32_t hits = 0;
          for (uint32_t j = 0; j < kBlock; ++j) {
            const size_t k = base + j;
            const bool overlap = (right[k] >= aBox.mLeft) & (aBox.mRight >= left[k]) &
                                 (top[k] >= aBox.mBottom) & (aBox.mTop >= bottom[k]);
            hits |= static_cast<uint32_t>(overlap) << j;
          }
          // Takes the lowest set bit and then clears it, so hits of binary 1010 visit boxes 1 and
          // 3 of the block, in that order.
          for (; hits != 0; hits &= hits - 1) {
            const BoxInfo& dInfo = mInfos[base + static_cast<size_t>(std::countr_zero(hits))];
            // Sets of one work never touch each other, whatever their groups.
            if (dInfo.mOwner == owner) continue;
            addContacts(a, aInfo, aKey, dInfo, dInfo.mRect->mAttr & defenceMask);
          }
        }
      }
    }
  }
}

void QelSHitEng::addContacts(QelHitParams* a, const BoxInfo& aInfo, uint32_t aKey, const BoxInfo& dInfo,
                             uint32_t dKey) {
  QelHitParams* d = dInfo.mParams;
  QelHitContact& own = a->mResults[dKey].emplace_back();
  own.mFlags = QelHitContact::kAttack;
  fillSide(own.mOwn, a, aInfo);
  fillSide(own.mOther, d, dInfo);
  // The owner test has already skipped a set meeting itself, so a and d differ and this insertion
  // cannot move the record that own refers to.
  QelHitContact& other = d->mResults[aKey].emplace_back();
  other.mFlags = QelHitContact::kDefence;
  fillSide(other.mOwn, d, dInfo);
  fillSide(other.mOther, a, aInfo);
  // The contacts are already stored at this point; only the tracking is skipped. With a mMinCount
  // of 2, a defender whose count is 0 or 1 gets no first flags and no seen mark. The default of 0
  // holds no defender back.
  if (d->mNoTracking || d->mNewPartnerCount < a->mMinCount) return;
  // The entry is fresh only for the first touching pair, so further rectangles of the same two
  // sets, or a touch kept up in the next pass, add contacts without the first flags.
  auto [partner, fresh] = a->mPartners.try_emplace(d->serial());
  if (fresh) {
    ++d->mNewPartnerCount;
    own.mFlags |= QelHitContact::kFirstAttack;
    other.mFlags |= QelHitContact::kFirstDefence;
  }
  partner->second.mSeen = 1;
}

void QelSHitEng::endGroup(uint32_t group) {
  if (mContext == nullptr) return;
  // A callback may end works, register sets or clear the groups: the lists
  // are walked by index and each set is held while its callback runs.
  for (bool attack : {true, false}) {
    QelHitContext::List* list = findList(attack ? mContext->mAttackLists : mContext->mDefenceLists, group);
    if (list == nullptr) continue;
    // The size is read again on each turn, so the walk ends if a callback clears the list.
    for (size_t i = 0; i < list->size(); ++i) {
      QelHitParams::SPtr params = (*list)[i].lock();
      if (!params || params->mResults.empty()) continue;
      if (params->mCallback != nullptr) params->mCallback(params.get(), params->mResults);
      // Emptied even without a callback. A set found in both lists has its attack and defence
      // contacts delivered together on the first visit and is skipped on the second.
      params->mResults.clear();
    }
  }
  if (mContext == nullptr) return;
  // Partners are dropped only after the callbacks of this group have run, so a callback still sees
  // those that were not touched again.
  for (bool attack : {true, false}) {
    QelHitContext::List* list = findList(attack ? mContext->mAttackLists : mContext->mDefenceLists, group);
    if (list == nullptr) continue;
    for (const QelHitParams::WPtr& weak : *list) {
      QelHitParams* params = weak.get();
      if (params == nullptr) continue;
      std::erase_if(params->mPartners, [](const auto& entry) { return entry.second.mSeen == 0; });
    }
  }
}
