#include "game/gimmicks/cNpcWork00.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "game/mid_bosses/cMBsWorkF01.h"

QEL_DEFINE_DTI(cNpcWork00, cNpcWork)

namespace {

struct Character {
  const char* file;
  // The name the NPC is registered under for event scripts.
  const char* name;
  const char* idleTrack;
  // The mid-boss that may take this character's part on its stage: its
  // class, its event-script name and the game flag that hands the part
  // over. None for the last two.
  const QelDTI* midBoss;
  const char* midBossName;
  int32_t midBossFlag;
};

const Character kCharacters[cNpcWork00::kCharacterCount] = {
    {"Demo_Oyla.osb", "NPC OYLA", "N_Wait", cMBsWorkE01::staticDTI(), "MBS_OYLA", 133},
    {"Demo_Pellit.osb", "NPC PELLIT", "Wait", cMBsWorkF01::staticDTI(), "MBS_PELLIT", 146},
    {"Demo_Tolvek.osb", "NPC ZUDREL", "Wait", nullptr, nullptr, 0},
    {"Addon:1:Npc_Omelle.osb", "NPC OMELLE", "Wait_Stop", nullptr, nullptr, 0},
};

// The command the NPC sends to the mid-boss that takes its part.
constexpr int32_t kMidBossCommand = 5;
constexpr uint32_t kMidBossValue = 0;

// The character's row; null for an index outside 0 to 3, which set data
// can hold: such an NPC shows nothing. Reported once.
const Character* characterAt(int32_t index) {
  if (index >= 0 && index < cNpcWork00::kCharacterCount) return &kCharacters[index];
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "NPC with character index %d (valid 0 to 3): it shows nothing\n", index);
  }
  return nullptr;
}

bool hasEnemyOfClass(cGameManager& game, const QelDTI* type) {
  bool found = false;
  if (cWorkGroup* enemies = game.getWorkGroup(cWorkGroup::kEnemies))
    enemies->forEach([&](QelWorkBase* work) { found = found || qelKindOf(work, type); });
  return found;
}

}  // namespace

QelWorkBase* cNpcWork00::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cNpcWork* work = placeFromSet(new cNpcWork00(param, a, b, c, static_cast<int32_t>(setName)), pos);
  work->setWorkDef(0);
  return work;
}

void cNpcWork00::setupResource() {
  const Character* row = characterAt(characterIndex());
  if (row != nullptr) {
    createMainSeq(row->file, kSpriteLayer);
    if (row->midBoss != nullptr) {
      cGameManager* game = getGameManager();
      if (game != nullptr && game->isGameFlag(row->midBossFlag)) {
        // The mid-boss of the stage takes the character's part.
        if (hasEnemyOfClass(*game, row->midBoss)) {
          if (EvCmdSeq::cDemo* demo = game->getDemo())
            demo->sendWorkMessage(hashName(row->midBossName), kMidBossCommand, kMidBossValue);
        }
      } else {
        mObjSeq->mParams.mVisible = 0;
      }
    }
    registerDemoName(row->name);
  }
  setDirection((mCreateArgs[1] & 0xf) == 1 ? kDirRight : kDirLeft);
  setAction(kActionStay);
}

void cNpcWork00::setAction(int32_t action) {
  if (action != kActionStay) return;
  changeAction(&cNpcWork00::coActionStay, "coActionStay");
}

bool cNpcWork00::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  if (const Character* row = characterAt(characterIndex())) playTrack(hashName(row->idleTrack), 0.0f);
  QEL_CO_END();
}
