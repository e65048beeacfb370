#include "game/actor/cActEffects.h"

namespace {

// Spawns nothing: what the actors get while no effects library is installed.
class cNoEffects final : public cActEffects {
 public:
  void createBattleEffect(const QelVec3&, int32_t, int32_t, cWork*, int32_t, float) override {}
  QelWorkBase* createSeqEffect(const cSeqEffectInfo&) override { return nullptr; }
  void finishEffect(QelWorkBase*) override {}
  void detachEffect(QelWorkBase*) override {}
};

cNoEffects gNoEffects;
cActEffects* gEffects = &gNoEffects;

}  // namespace

cActEffects& actEffects() { return *gEffects; }
void setActEffects(cActEffects* effects) { gEffects = effects != nullptr ? effects : &gNoEffects; }
