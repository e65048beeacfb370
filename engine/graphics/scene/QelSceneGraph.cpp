/*
 * Keeps scene objects in circular linked lists, one per layer, and draws them through the
 * renderers held by the engine singleton. Each ring has a head object that is never drawn, so
 * linking and unlinking need no empty-list case. Rings hold plain pointers, so an object unlinks
 * itself when destroyed. drawPass picks each object's shader entry by the context's pass key and
 * stores it in the context before the renderer runs.
 */
#include "engine/graphics/scene/QelSceneGraph.h"

#include <cstring>

#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/graphics/scene/QelShaderSet.h"

// --- Scene objects ---------------------------------------------------------------

QelSceneGraph::QelSO::QelSO(int32_t kind) : mNext(this), mPrev(this), mKind(kind) {}

QelSceneGraph::QelSO::~QelSO() {
  unlink();
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  // Without the engine its heap is gone, and the blocks with it.
  if (eng != nullptr)
    for (auto& [hash, block] : mUniforms) eng->releaseUniformBlock(block);
  mUniforms.clear();
  mShaderSet.reset();
}

// Harmless on a lone object, whose links all point to itself, so it may be called repeatedly.
void QelSceneGraph::QelSO::unlink() {
  mNext->mPrev = mPrev;
  mPrev->mNext = mNext;
  mNext = mPrev = this;
}

void QelSceneGraph::QelSO::setShaderSet(QelShaderSet* set) { mShaderSet = set; }

void QelSceneGraph::QelSO::setUniformData(uint32_t nameHash, const uint32_t* words, uint32_t count) {
  auto it = mUniforms.find(nameHash);
  if (it != mUniforms.end() && it->second[1] == count) {
    if (count > 0) std::memcpy(it->second + 2, words, count * 4u);
    return;
  }
  // A different word count needs a new block, since the size is fixed at allocation. The old block
  // is released only after the new one is in the map, so a failed allocation leaves the earlier
  // value intact.
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  if (eng == nullptr) return;
  uint32_t* block = eng->newUniformBlock(count);
  if (block == nullptr) return;
  QelSSceneGraphEng::retainUniformBlock(block);
  if (it != mUniforms.end()) {
    uint32_t* old = it->second;
    it->second = block;
    eng->releaseUniformBlock(old);
  } else {
    mUniforms.emplace(nameHash, block);
  }
  if (count > 0) std::memcpy(block + 2, words, count * 4u);
}

const uint32_t* QelSceneGraph::QelSO::uniformWords(uint32_t nameHash, uint32_t& count) const {
  auto it = mUniforms.find(nameHash);
  if (it == mUniforms.end()) {
    count = 0;
    return nullptr;
  }
  count = it->second[1];
  // The pointer leads into the block itself and goes stale when the value is replaced by one of
  // another length or the object is destroyed.
  return it->second + 2;
}

// --- Graph -------------------------------------------------------------------------

QelSceneGraph::QelSceneGraph() {
  for (auto& head : mLayers) head = new QelSO(QelSO::kLayerHead);
}

QelSceneGraph::~QelSceneGraph() {
  // Objects still linked outlive the graph as lone objects.
  for (auto& head : mLayers) {
    while (head->mNext != head.get()) head->mNext->unlink();
    head.reset();
  }
}

void QelSceneGraph::linkToPassList(QelSO* object, int layer) {
  if (object == nullptr || layer < 0 || layer >= kLayerCount) return;
  // Leaving the old ring first joins its neighbours, which also makes relinking within the same
  // layer move the object to the newest place.
  object->unlink();
  QelSO* head = mLayers[layer].get();
  object->mNext = head->mNext;
  object->mPrev = head;
  // The old first object must be reached through head->mNext before that link is overwritten.
  // Linking A and then B gives head, B, A, so walking mPrev from the head meets A first.
  head->mNext->mPrev = object;
  head->mNext = object;
}

void QelSceneGraph::unlinkFromPassList(QelSO* object) {
  if (object != nullptr) object->unlink();
}

namespace {
// Shared by all graphs, not kept per graph.
QelSceneGraph::DrawWatch sDrawWatch = nullptr;
void* sDrawWatchUser = nullptr;
}  // namespace

void QelSceneGraph::setDrawWatch(DrawWatch watch, void* user) {
  sDrawWatch = watch;
  sDrawWatchUser = user;
}

void QelSceneGraph::drawPass(QelSceneGraph* graph, QelPassContext* context) {
  if (graph == nullptr || context == nullptr) return;
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  if (eng == nullptr) return;
  // No object with a renderer has this kind, so the first visible object always looks its renderer
  // up. The value is not reset between layers, so a run of one kind may span several layers.
  int32_t currentKind = QelSO::kKindCount;
  QelSORenderer* current = nullptr;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    QelSO* head = graph->mLayers[layer].get();
    // Newest objects sit right after the head, so walking back from the head
    // meets them oldest first.
    for (QelSO* o = head->mPrev; o != head;) {
      // A renderer may relink the object it draws; take the next one first.
      QelSO* following = o->mPrev;
      if (o->mParams.isWorldVisible()) {
        // Hidden objects do not break a run, as they are skipped before this test. A kind without
        // a renderer is remembered too, leaving current null until the kind changes.
        if (o->kind() != currentKind) {
          if (current != nullptr) current->end(context);
          current = eng->renderer(o->kind());
          if (current != nullptr) current->begin(context);
          currentKind = o->kind();
        }
        QelShaderSet* set = o->shaderSet() != nullptr ? o->shaderSet() : eng->defaultShaderSet();
        const QelShaderSet::Entry* entry = set != nullptr ? set->find(context->mPassKey) : nullptr;
        if (entry != nullptr && current != nullptr) {
          // The entry is copied into the context, where the renderer can read it during draw.
          context->mShaderEntry = *entry;
          current->draw(context, o);
          if (sDrawWatch != nullptr) sDrawWatch(o, context, layer, sDrawWatchUser);
        }
      }
      o = following;
    }
  }
  // Closes the last run, which no change of kind has ended.
  if (currentKind != QelSO::kKindCount && current != nullptr) current->end(context);
}

uint32_t QelSceneGraph::parseBlendMode(const char* name) {
  // The position in the table is the mode number, so the order must not change: "Add" gives 3 and
  // "Keep" gives 10. The comparison is case-sensitive.
  static const char* const kNames[] = {"Normal",     "Alpha",     "AlphaNoZWrite", "Add",    "Sub", "Modulate",
                                       "ModulateAlpha", "Lighten", "Exclusion",     "Invert", "Keep"};
  if (name == nullptr) return 0;
  for (uint32_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
    if (std::strcmp(name, kNames[i]) == 0) return i;
  return 0;
}
