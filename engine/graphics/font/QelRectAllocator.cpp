/*
 * Packs rectangles into a fixed area with a tree of nodes. allocate() walks the nodes that still
 * have free area, asks candidates() which empty pieces each has, cuts a child out of the first
 * piece that fits and relists the node with what is left. Dropping a returned rectangle runs this
 * backwards: its destructor clears its slot in the parent, and updateNode() folds emptied nodes
 * upwards. Children hold their parents by count, so a node lives while it is listed or has
 * something below it.
 */
#include "engine/graphics/font/QelRectAllocator.h"

namespace {

struct Candidate {
  int32_t x, y;
  uint32_t w, h;
  uint32_t slot;
};

uint64_t area(const Candidate& c) { return uint64_t(c.w) * c.h; }

// Up to two candidate areas of a node, in the order they are tried.
int candidates(const QelRectAllocator::QelRect& r, Candidate out[2]) {
  const QelRectAllocator::QelRect* c0 = r.children[0];
  const QelRectAllocator::QelRect* c1 = r.children[1];
  const QelRectAllocator::QelRect* c2 = r.children[2];
  // Two candidates: the strictly smaller area first, `secondOnTie` first on equal areas.
  auto order = [out](Candidate a, Candidate b, bool secondOnTie) {
    const bool bFirst = area(b) < area(a) || (area(a) == area(b) && secondOnTie);
    out[0] = bFirst ? b : a;
    out[1] = bFirst ? a : b;
    return 2;
  };
  if (!c0 && !c1 && !c2) {
    out[0] = {r.x, r.y, r.width, r.height, 0};
    return 1;
  }
  if (c0 && !c1 && !c2) {
    // With only the corner taken, the rest can be split two ways and the pieces overlap: in a 100
    // x 100 node with a 30 x 20 corner, the right piece is 70 x 100 and the one below 100 x 80, so
    // the right one is tried first.
    Candidate right{r.x + int32_t(c0->width), r.y, r.width - c0->width, r.height, 1};
    Candidate below{r.x, r.y + int32_t(c0->height), r.width, r.height - c0->height, 2};
    return order(right, below, true);
  }
  if (c0 && !c1 && c2) {
    // The piece below took either the full width or only the corner's, which decides how tall the
    // right piece may be.
    out[0] = {r.x + int32_t(c0->width), r.y, r.width - c0->width, c2->width == r.width ? c0->height : r.height, 1};
    return 1;
  }
  if (c0 && c1 && !c2) {
    out[0] = {r.x, r.y + int32_t(c0->height), c1->height == r.height ? c0->width : r.width, r.height - c0->height, 2};
    return 1;
  }
  if (!c0 && c1 && !c2) {
    Candidate corner{r.x, r.y, r.width - c1->width, c1->height, 0};
    Candidate below{r.x, r.y + int32_t(c1->height), r.width, r.height - c1->height, 2};
    return order(corner, below, true);
  }
  if (!c0 && !c1 && c2) {
    Candidate corner{r.x, r.y, c2->width, r.height - c2->height, 0};
    Candidate right{r.x + int32_t(c2->width), r.y, r.width - c2->width, r.height, 1};
    return order(corner, right, true);
  }
  if (!c0 && c1 && c2) {
    out[0] = {r.x, r.y, r.width - c1->width, r.height - c2->height, 0};
    return 1;
  }
  return 0;
}

}  // namespace

QelRectAllocator::QelRect::QelRect(int32_t x_, int32_t y_, uint32_t w, uint32_t h, QelRect* parent_, uint32_t slot_)
    : x(x_), y(y_), width(w), height(h), parent(parent_), slot(slot_) {}

QelRectAllocator::QelRect::~QelRect() {
  if (allocator && parent) {
    // Hold the parent while it collapses: its own slot may be its last holder.
    SPtr keep = parent;
    keep->children[slot] = nullptr;
    allocator->updateNode(keep.get());
  }
}

uint32_t QelRectAllocator::QelRect::freeArea() const {
  uint32_t free = width * height;
  for (const QelRect* c : children)
    if (c) free -= c->width * c->height;
  return free;
}

QelRectAllocator::QelRectAllocator(uint32_t width, uint32_t height) {
  mRoot = new QelRect(0, 0, width, height, nullptr, 0);
  mRoot->freeEntry = mFree.emplace(width * height, QelRect::SPtr(mRoot));
  mRoot->listed = true;
}

QelRectAllocator::~QelRectAllocator() {
  // Returned rectangles hold the packer, so only listed nodes remain here;
  // they hold their parents, so clearing the map frees the whole tree.
  for (auto& e : mFree) e.second->listed = false;
  mFree.clear();
}

QelTSharedPointer<QelRectAllocator::QelRect> QelRectAllocator::allocate(uint32_t w, uint32_t h) {
  for (auto it = mFree.begin(); it != mFree.end(); ++it) {
    QelRect* r = it->second.get();
    Candidate cand[2];
    const int n = candidates(*r, cand);
    for (int i = 0; i < n; ++i) {
      const Candidate& c = cand[i];
      if (w > c.w || h > c.h) continue;
      QelRect::SPtr q(new QelRect(c.x, c.y, c.w, c.h, r, c.slot));
      r->children[c.slot] = q.get();
      QelRect::SPtr a;
      if (w < c.w || h < c.h) {
        // The new node covers the whole piece and the request sits in its corner, so the rest of
        // the piece can be split later.
        q->freeEntry = mFree.emplace(c.w * c.h - w * h, q);
        q->listed = true;
        a = new QelRect(c.x, c.y, w, h, q.get(), 0);
        q->children[0] = a.get();
      } else {
        a = q;
      }
      QelRect::SPtr keep(r);
      // This erases r's map entry, the one the iterator stands on, so the walk cannot go on after
      // it.
      updateNode(r);
      // Only the handed-out rectangle knows the packer; inner nodes leave this null, so their
      // destruction does not call back.
      a->allocator = this;
      return a;
    }
  }
  return nullptr;
}

void QelRectAllocator::updateNode(QelRect* n) {
  // Unlisting can drop the last other count on n.
  QelRect::SPtr keep(n);
  auto unlist = [this](QelRect* node) {
    if (!node->listed) return;
    node->listed = false;
    mFree.erase(node->freeEntry);
  };
  const bool empty = !n->children[0] && !n->children[1] && !n->children[2];
  if (empty && n->parent) {
    QelRect::SPtr parent = n->parent;
    unlist(n);
    parent->children[n->slot] = nullptr;
    updateNode(parent.get());
    return;
  }
  // The map key is the free area, so the old entry goes before the new area is listed. A node with
  // nothing free stays unlisted and lives through its children's counts.
  unlist(n);
  const uint32_t free = n->freeArea();
  if (free == 0) return;
  n->freeEntry = mFree.emplace(free, keep);
  n->listed = true;
}
