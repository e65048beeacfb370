/*
 * Writes the demo's data folder by running the package writers one after another on a single
 * DataHash context, stopping at the first that fails. The order is part of the result, since some
 * late writers replace or copy what earlier ones have put in the folder. The full run also empties
 * the list of word nodes before the packages and files it after them, while the resident run
 * writes its own smaller set and does neither. Errors travel as a false result, with the text left
 * in the caller's string.
 */
#include "tools/demo/QelDemoWriter.h"

#include <filesystem>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoAreaTalks.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoBs01Body.h"
#include "tools/demo/QelDemoBossShots.h"
#include "tools/demo/QelDemoBs02Body.h"
#include "tools/demo/QelDemoBs02Stage.h"
#include "tools/demo/QelDemoBs05Body.h"
#include "tools/demo/QelDemoBs03Stage.h"
#include "tools/demo/QelDemoBs05Stage.h"
#include "tools/demo/QelDemoBs06Body.h"
#include "tools/demo/QelDemoBs07Body.h"
#include "tools/demo/QelDemoBs07Second.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/demo/QelDemoBs06Stage.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoBs04Body.h"
#include "tools/demo/QelDemoBs04Stage.h"
#include "tools/demo/QelDemoBs01Minions.h"
#include "tools/demo/QelDemoMidBossA.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/demo/QelDemoRushRoom.h"
#include "tools/demo/QelDemoCellGimmicks.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"
#include "tools/demo/QelDemoScriptedRoom.h"
#include "tools/demo/QelDemoTopGimmickRoom.h"
#include "tools/demo/QelDemoTopGimmicks.h"
#include "tools/demo/QelDemoSideGimmicks.h"
#include "tools/demo/QelDemoMidStage.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoPlantStage.h"
#include "tools/demo/QelDemoOmelle.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/demo/QelDemoPlaceholders.h"
#include "tools/demo/QelDemoTank.h"
#include "tools/demo/QelDemoCockpits.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoCredits.h"
#include "tools/demo/QelDemoEaters.h"
#include "tools/demo/QelDemoSeqEnemies.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoEvents.h"
#include "tools/demo/QelDemoStoryEnd.h"
#include "tools/demo/QelDemoSideEnemies.h"
#include "tools/demo/QelDemoMbsD01.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoGameMenus.h"
#include "tools/demo/QelDemoSubScreen.h"
#include "tools/demo/QelDemoGimmicks.h"
#include "tools/demo/QelDemoHeavies.h"
#include "tools/demo/QelDemoMbsC01.h"
#include "tools/demo/QelDemoMbsB01.h"
#include "tools/demo/QelDemoMbsB02.h"
#include "tools/demo/QelDemoMbsBArenas.h"
#include "tools/demo/QelDemoMbsD02.h"
#include "tools/demo/QelDemoAreaGMid.h"
#include "tools/demo/QelDemoMbsF01.h"
#include "tools/demo/QelDemoOverlays.h"
#include "tools/demo/QelDemoPlanetSelect.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoSubWeapons.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/demo/QelDemoNpcs.h"
#include "tools/demo/QelDemoStageGimmicks.h"
#include "tools/demo/QelDemoGmk10.h"
#include "tools/demo/QelDemoGuestSets.h"
#include "tools/demo/QelDemoScenes.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/demo/QelDemoWordNodes.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {

// Puts all the samples into the cue's loop part, even for a sound that plays once; only the flag
// tells the two apart. With 1000 samples, loopFrames is 1000 whether loop is true or false.
QelPcmCueSpec rangeCue(uint32_t key, const std::vector<int16_t>& pcm, bool loop, uint32_t width) {
  // The encoder and the cue's codecParam must agree on this block size, so both take it from here.
  constexpr uint32_t kBlock = 128;
  QelPcmCueSpec c;
  c.key = key;
  c.kind = 0;
  c.rate = kSampleRate;
  c.codecParam = kBlock;
  c.flags = loop ? 1 : 0;
  // Set before the encode call below, which reads it as the number of samples to take from pcm.
  c.loopFrames = uint32_t(pcm.size());
  c.loop = qelEncodeRange(pcm.data(), c.loopFrames, 1, kBlock, width);
  return c;
}

namespace {
// Makes dir/DataHash with any missing parents, so "out" gives "out/DataHash"; a folder that
// already exists is no error. The path is stored in root even on failure, so callers must go by
// the result and not by root.
bool makeRoot(const std::string& dir, std::string& root, std::string* error) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::path(dir) / "DataHash";
  // Passing ec makes a failure come back as a code instead of an exception, which lets it take the
  // same bool and string path as the writers' errors.
  std::filesystem::create_directories(path, ec);
  if (ec && error) *error = "cannot create " + path.string() + ": " + ec.message();
  root = path.string();
  return !ec;
}
}  // namespace

bool writeResidentDemoData(const std::string& dir, std::string* error) {
  std::string root;
  // The left side has to run first: it fills root, which folderContext then reads.
  return makeRoot(dir, root, error) && writeResidentPackages(qeldatatool::folderContext(root), error);
}

namespace {
// Nothing here is rolled back: when a writer fails, the files of those before it stay in the
// folder, and the later ones are not run.
bool writeDemoPackages(const std::string& dir, std::string* error) {
  std::string root;
  if (!makeRoot(dir, root, error)) return false;
  // Every writer below gets this same context, so all their files go under the one DataHash root.
  const QelDataPathContext ctx = qeldatatool::folderContext(root);
  // The front end's sounds need no group limits: the bank lists none.
  const qeldatatool::Kind* bank = qeldatatool::findKind("bank");
  // The bank is written with no entries. Its mode, flags and key come from the tool's table of
  // kinds, so the lookup is tested before they are read.
  if (!bank || !qeldatatool::writeDataFile(ctx, "Sounds/TRV2.bisar", bank->mode, qelWriteSoundBank({}), bank->flags,
                                           bank->key, error))
    return false;
  if (!writeGameMenuData(ctx, error)) return false;
  if (!writeMbsD01Data(ctx, error)) return false;
  if (!writeSubScreenData(ctx, error)) return false;
  if (!writeBs01MinionData(ctx, error)) return false;
  if (!writePlaceholderData(ctx, error)) return false;
  if (!writeSubWeaponData(ctx, error)) return false;
  if (!writeStageGimmickData(ctx, error)) return false;
  if (!writeNpcData(ctx, error)) return false;
  if (!writeHeavyData(ctx, error)) return false;
  if (!writeBossShotData(ctx, error)) return false;
  if (!writeGmk10Data(ctx, error)) return false;
  if (!writeMidBossAData(ctx, error)) return false;
  if (!writeMbsF01Data(ctx, error)) return false;
  // In these paired lines the second writer runs only when the first has succeeded, just as if
  // each had a line of its own.
  if (!writeScriptedGimmickData(ctx, error) || !writeScriptedRoomData(ctx, error)) return false;
  if (!writeMbsC01Data(ctx, error) || !writeMbsC01ArenaData(ctx, error)) return false;
  if (!writeMbsD02Data(ctx, error) || !writeMbsD02ArenaData(ctx, error)) return false;
  if (!writeMbsE01ArenaData(ctx, error)) return false;
  // Area G's middle areas G-1 and G-3, where D01 and D02 are met again.
  if (!writeAreaGMidData(ctx, error)) return false;
  if (!writeMbsB01Data(ctx, error)) return false;
  if (!writeMbsO01Data(ctx, error)) return false;
  if (!writeMbsB02Data(ctx, error)) return false;
  if (!writeMbsBArenaData(ctx, error)) return false;
  // The sixth boss's package and rush table; area F's top-view map with the
  // fifth boss's arena, and the middle area G-4 with the sixth boss's floor.
  if (!writeBs06BodyData(ctx, error)) return false;
  // The final boss's first-form package and its arena.
  if (!writeBs07FirstData(ctx, error)) return false;
  if (!writeBs07StageData(ctx, error)) return false;
  // The second form's, its shells' and its blocks' packages.
  if (!writeBs07SecondData(ctx, error)) return false;
  if (!writeBs05StageData(ctx, error) || !writeBs06StageData(ctx, error)) return false;
  // Area F's side view: the crack in the wall and the door to the top view.
  if (!writeAreaFSideData(ctx, error)) return false;
  if (!writeMidBossAData(ctx, error) || !writeMidBossArenaData(ctx, error)) return false;
  if (!writePlantStageData(ctx, error)) return false;
  if (!writeTopGimmickData(ctx, error)) return false;
  // The talks and pictures of middle area G, the final area and the endings.
  if (!writeStoryEndData(ctx, error)) return false;
  if (!writeTopGimmickData(ctx, error) || !writeTopGimmickRoomData(ctx, error)) return false;
  if (!writeSkarleTopData(ctx, error)) return false;
  // The chain runs from left to right and ends at the first false, so the order of the names is
  // the order of writing. Sorting or regrouping them can change the data. A new writer of stage
  // sets belongs before writeGuestSets, or its sets are not there yet when the guest's copies are
  // made.
  return writeFrontEndData(ctx, error) && writeWindowData(ctx, error) && writeCockpitData(ctx, error) &&
         writeOverlayData(ctx, error) && writeSoundData(ctx, error) && writeBattleData(ctx, error) && writeSceneData(ctx, error) &&
         writeTankData(ctx, error) && writeOmelleData(ctx, error) && writeSkarleData(ctx, error) && writePilotData(ctx, error) && writeShotData(ctx, error) &&
         writePlayerEffectData(ctx, error) && writeStageData(ctx, error) && writeGimmickData(ctx, error) &&
         writeCellGimmickData(ctx, error) && writeSideGimmickData(ctx, error) && writeMidStageData(ctx, error) &&
         writeEnemyData(ctx, error) && writeEaterData(ctx, error) && writeSeqEnemyData(ctx, error) && writeSideEnemyData(ctx, error) && writeTopStageData(ctx, error) && writeCreditsData(ctx, error) &&
         writeEventData(ctx, error) && writeBs01BodyData(ctx, error) && writeBs02BodyData(ctx, error) && writeBs04BodyData(ctx, error) && writeBs04StageData(ctx, error) && writeBs05BodyData(ctx, error) && writeRushRoomData(ctx, error) &&
         writePlanetSelectData(ctx, error) &&
         writeAreaTalkData(ctx, error) &&
         // Last: area B's side stage becomes the second boss's arena over
         // the pad stage the planet map's writer leaves there.
         writeBs02StageData(ctx, error) &&
         // Area C's side stage becomes the third boss's arena the same way.
         writeBs03StageData(ctx, error) &&
         // After every stage's set: the guest's copies of them.
         writeGuestSets(ctx, error);
}
}  // namespace

// Fills the folder and then files the word nodes in dir itself, next to DataHash and not inside
// it.
bool writeDemoData(const std::string& dir, std::string* error) {
  // The list lives as long as the process, so without this a second run would file the first run's
  // nodes again along with its own.
  forgetWordNodes();
  // The words are filed only after all the packages have succeeded, since the writers note them as
  // they go. When a package fails, a word list from an earlier run is left untouched on the disk.
  return writeDemoPackages(dir, error) && writeWordNodes(dir, error);
}

}  // namespace qeldemo
