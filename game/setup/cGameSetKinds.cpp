/*
 * Gives the kinds of the engine's set registry the functions that create their works, and joins
 * game classes that reach one another through pointers. installGameSetKinds does all of this in
 * one call, which the bootstrap makes before the application exists. The table supplies a creator
 * for a kind the registry must already hold; a row here does not bring in a new kind. The cut-in
 * demo, the warp state, the stage scene and the items receive an interface or a function pointer
 * instead, so the concrete classes behind them are chosen here.
 */
#include "game/setup/cGameSetKinds.h"

#include <cstdio>

#include "engine/platform/resource/QelSSetEng.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/bosses/boss05/cBsWork05.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/bosses/boss06/cBsWork06.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/final_boss/cBsWork07.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "game/mid_bosses/cMBsWorkA02.h"
#include "game/mid_bosses/cMBsWorkC01.h"
#include "game/mid_bosses/cMBsWorkB01.h"
#include "game/mid_bosses/cMBsWorkB01Shots.h"
#include "game/mid_bosses/cMBsWorkB02.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "game/mid_bosses/cMBsWorkO01.h"
#include "game/effects/cEffWorkAxelBlastDemo.h"
#include "game/enemies_side/cEmWorkS01.h"
#include "game/enemies_side/cEmWorkS02.h"
#include "game/enemies_side/cEmWorkS03.h"
#include "game/enemies_side/cEmWorkS04.h"
#include "game/enemies_side/cEmWorkS05.h"
#include "game/enemies_side/cEmWorkS06.h"
#include "game/enemies_side/cEmWorkS07.h"
#include "game/enemies_side/cEmWorkS08.h"
#include "game/enemies_side/cEmWorkS09.h"
#include "game/enemies_side/cEmWorkS10.h"
#include "game/enemies_side/cEmWorkS11.h"
#include "game/enemies_side/cEmWorkS12.h"
#include "game/enemies_side/cEmWorkS13.h"
#include "game/enemies_side/cEmWorkS14.h"
#include "game/enemies_side/cEmWorkS15.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "game/enemies_top/cEmWorkT03.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "game/enemies_top/cEmWorkT05.h"
#include "game/enemies_top/cEmWorkT06.h"
#include "game/enemies_top/cEmWorkT06_2.h"
#include "game/enemies_top/cEmWorkT07.h"
#include "game/enemies_top/cEmWorkT08.h"
#include "game/enemies_top/cEmWorkT09.h"
#include "game/enemies_top/cEmWorkT11.h"
#include "game/enemies_top/cEmWorkT13.h"
#include "game/enemies_top/cEmWorkT14.h"
#include "game/enemies_top/cEmWorkT15.h"
#include "game/enemy_shots/cEshWorkEmS10.h"
#include "game/gimmicks/cGmkBreakBlock.h"
#include "game/gimmicks/cGmkDemoTrigger.h"
#include "game/gimmicks/cGmkWork01.h"
#include "game/gimmicks/cGmkWork02.h"
#include "game/gimmicks/cGmkWork03.h"
#include "game/gimmicks/cGmkWork04.h"
#include "game/gimmicks/cGmkWork05.h"
#include "game/gimmicks/cGmkWork06.h"
#include "game/gimmicks/cGmkWork09.h"
#include "game/gimmicks/cGmkWork10.h"
#include "game/gimmicks/cGmkWork11.h"
#include "game/gimmicks/cGmkWork12Line.h"
#include "game/gimmicks/cGmkWork13.h"
#include "game/gimmicks/cGmkWork15.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/gimmicks/cGmkWork18.h"
#include "game/gimmicks/cGmkWork19.h"
#include "game/gimmicks/cGmkWork21.h"
#include "game/gimmicks/cGmkWork22.h"
#include "game/gimmicks/cGmkWork23.h"
#include "game/gimmicks/cGmkWork24.h"
#include "game/gimmicks/cGmkWork25.h"
#include "game/gimmicks/cGmkWork26.h"
#include "game/gimmicks/cGmkWork27.h"
#include "game/gimmicks/cGmkWork29.h"
#include "game/gimmicks/cGmkWork50.h"
#include "game/gimmicks/cGmkWork51.h"
#include "game/gimmicks/cGmkWork33.h"
#include "game/gimmicks/cGmkWork34.h"
#include "game/gimmicks/cGmkWork94_1.h"
#include "game/gimmicks/cGmkWork97.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "game/gimmicks/cGmkWorkMBsD01.h"
#include "game/gimmicks/cGmkWorkMinimap.h"
#include "game/gimmicks/cGmkWorkfa.h"
#include "game/gimmicks/cGmkWorkfc.h"
#include "game/gimmicks/cGmkWorkfe.h"
#include "game/gimmicks/cGmkWorkff.h"
#include "game/gimmicks/cGmkYSortObj.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/gimmicks/cNpcWork00.h"
#include "game/gimmicks/cNpcWork95_1.h"
#include "game/gimmicks/cNpcWorkCutIn.h"
#include "game/gimmicks/cNpcWorkStory.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "game/scenes/cGmkWorkPlanet.h"
#include "game/scenes/cGmkWorkSorrim.h"
#include "game/scenes/cGmkWorkWarpHole.h"
#include "game/scenes/cSceneStage.h"
#include "game/events/cEventWarpState.h"

namespace {

// One row of the table below. A kind can't be worked out from a class name. Among the cEmWorkS
// rows the class number is written as if decimal, so cEmWorkS10Normal has 0x10010 and not 0x1000A,
// while among the cGmkWork rows the numbers differ altogether: cGmkWork05 has 0x6000A and
// cGmkWork11 has 0x60013. Take the number for a new row from the registry.
struct SetKindCreate {
  // Several kinds may lead to one creator: 0x6000A, 0x6002C and 0x6002D all make cGmkWork05, and
  // both forms of cBsWork07 go through createBsWork07FromSet. Where a class declares its own
  // kSetKind or form constant, the row uses that, so the number is kept in one place.
  uint32_t kind;
  // A plain function pointer, so a static member, a free function or one instance of a function
  // template fits, but not a member that needs an object. The template rows use this to share
  // code: cGmkWork17Base::createFromSet is written once, and its instances for cGmkWork17_01,
  // cGmkWork17_02 and cGmkWork17_03 are three separate functions under 0x60004, 0x60005 and
  // 0x60006.
  QelSetCreateFunc create;
};

// The kinds are the set registry's, the one table the data and the resource
// rows share. A few class descriptions give other numbers (cGmkWork11
// 0x60019, cGmkWork12LineTate and LineYoko 0x60028 and 0x6000B,
// cGmkWork17_01 to _03 0x60005, 0x60006 and 0x6001E, cMBsWorkF01 0x20241);
// each of those is another class's kind in the registry, so its number holds.
const SetKindCreate kGameSetKinds[] = {
    {0x5000F, &cEffWorkAxelBlastDemo::createFromSet},
    {0x10001, &cEmWorkS01::createFromSet},
    {0x10002, &cEmWorkS02::createFromSet},
    {0x10003, &cEmWorkS03::createFromSet},
    {0x10004, &cEmWorkS04::createFromSet},
    {0x10005, &cEmWorkS05::createFromSet},
    {0x10006, &cEmWorkS06::createFromSet},
    {0x10007, &cEmWorkS07::createFromSet},
    {0x10008, &EmWorkS08::cCoreCell::createFromSet},
    {0x10009, &cEmWorkS09::createFromSet},
    {0x10010, &cEmWorkS10Normal::createFromSet},
    {0x10081, &cEmWorkS10Item::createFromSet},
    {0x10082, &cEmWorkS10Flower::createFromSet},
    {0x10011, &EmWorkS11::cEyelet::createFromSet},
    {0x10080, &EmWorkS11::cBellBomber::createFromSet},
    {0x10012, &cEmWorkS12::createFromSet},
    {0x10013, &EmWorkS13::cHangerBell::createFromSet},
    {0x10014, &cEmWorkS14::createFromSet},
    {0x10015, &cEmWorkS15::createFromSet},
    {0x10101, &cEmWorkT01::createFromSet},
    {0x10102, &cEmWorkT02::createFromSet},
    {0x10103, &cEmWorkT03::createFromSet},
    {0x10104, &cEmWorkT04::createFromSet},
    {0x10105, &cEmWorkT05::createFromSet},
    {0x10106, &cEmWorkT06::createFromSet},
    {0x10107, &cEmWorkT07::createFromSet},
    {0x10108, &cEmWorkT08::createFromSet},
    {0x10109, &cEmWorkT09::createFromSet},
    {0x10111, &cEmWorkT11::createFromSet},
    {0x10113, &cEmWorkT13::createFromSet},
    {0x10114, &cEmWorkT14::createFromSet},
    {0x10115, &cEmWorkT15::createFromSet},
    {0x10201, &cEmBs01::createFromSet},
    {0x10202, &cEmBs01_03::createFromSet},
    {0x10301, &cEmWorkT06_2::createFromSet},
    {0x20001, &cBsWork01::createFromSet},
    {0x20101, &cMBsWorkA01::createFromSet},
    {0x20102, &cMBsWorkA02::createFromSet},
    {cMBsWorkF01::kSetKind, &cMBsWorkF01::createFromSet},
    {0x20131, &cMBsWorkD01::createFromSet},
    {cMBsWorkC01::kSetKind, &cMBsWorkC01::createFromSet},
    {cMBsWorkD02::kSetKind, &cMBsWorkD02::createFromSet},
    {cMBsWorkB01::kSetKind, &cMBsWorkB01::createFromSet},
    {cMBsWorkB02::kSetKind, &cMBsWorkB02::createFromSet},
    {cMBsWorkE01::kSetKind, &cMBsWorkE01::createFromSet},
    {cMBsWorkO01::kSetKind, &MBsWorkO01::cManager::createFromSet},
    {0x20002, &cBsWork02::createFromSet},
    {0x20005, &cBsWork05::createFromSet},
    {0x20003, &cBsWork03_01::createFromSet},
    {0x20505, &cBsWork03_02::createFromSet},
    {0x20006, &cBsWork06::createFromSet},
    {0x20004, &cBsWork04::createFromSet},
    {cBsWork07::kFirstFormKind, &createBsWork07FromSet},
    {cBsWork07::kSecondFormKind, &createBsWork07FromSet},
    {0x60001, &cGmkBreakBlock::createFromSet},
    {0x6001F, &cGmkWork01::createFromSet},
    {0x60002, &cGmkWork02::createFromSet},
    {0x60003, &cGmkWork03::createFromSet},
    {0x60013, &cGmkWork11::createFromSet},
    {0x60500, &cGmkWork15::createFromSet},
    {0x6001E, &cGmkWork18::createFromSet},
    {0x60009, &cGmkWork04::createFromSet},
    {0x6000A, &cGmkWork05::createFromSet},
    {0x6002C, &cGmkWork05::createFromSet},
    {0x6002D, &cGmkWork05::createFromSet},
    {0x6000B, &cGmkWork13::createFromSet},
    {0x60016, &cGmkWork13::createFromSet},
    {0x6001B, &cGmkWork19::createFromSet},
    {0x60012, &cGmkWork21::createFromSet},
    {0x60007, &cGmkWork22::createFromSet},
    {0x60010, &cGmkWork23::createFromSet},
    {0x6000F, &cGmkWork24::createFromSet},
    {0x60022, &cGmkWork25Slime::createFromSet},
    {cGmkWorkMBsB01BushManager::kSetKind, &cGmkWorkMBsB01BushManager::createFromSet},
    {0x60023, &cGmkWork25Wall::createFromSet},
    {0x60021, &cGmkWork26::createFromSet},
    {0x60014, &cGmkWork27::createFromSet},
    {0x6002F, &cGmkWork29::createFromSet},
    {0x60030, &cGmkWork50::createFromSet},
    {0x60031, &cGmkWork51::createFromSet},
    {0x60020, &cGmkWork34::createFromSet},
    {0x6001C, &cGmkWork97::createFromSet},
    {0x6002E, &GmkWork94_1::cCrack::createFromSet},
    {0x60004, &cGmkWork17Base::createFromSet<cGmkWork17_01>},
    {0x60005, &cGmkWork17Base::createFromSet<cGmkWork17_02>},
    {0x60006, &cGmkWork17Base::createFromSet<cGmkWork17_03>},
    {0x6001A, &cGmkWorkMBsD01::cGmkWorkMBsD01Manager::createFromSet},
    {0x6002B, &cGmkWork09::createFromSet},
    {0x60015, &cGmkWork06::createFromSet},
    {0x60011, &cGmkWork10::createFromSet},
    {0x60019, &cGmkWork12LineTate::createFromSet},
    {0x60028, &cGmkWork12LineYoko::createFromSet},
    {0x6001D, &GmkDemoTrigger::cGmkDemoTrigger::createFromSet},
    {0x600D0, &cGmkYSortObjBase::createFromSet<cGmkYSortObjMapA>},
    {0x600D5, &cGmkYSortObjBase::createFromSet<cGmkYSortObjMapF>},
    {0x600E0, &cGmkEndlessPopEmT02::createFromSet},
    {0x600E1, &GmkWorkGnrt::cAreaA::createFromSet},
    {0x600E2, &GmkWorkGnrt::cAreaB::createFromSet},
    {0x600E3, &GmkWorkGnrt::cAreaC::createFromSet},
    {0x600E4, &GmkWorkGnrt::cAreaD::createFromSet},
    {0x600E5, &GmkWorkGnrt::cAreaE::createFromSet},
    {0x600E6, &GmkWorkGnrt::cAreaF::createFromSet},
    {0x600E7, &GmkWorkGnrt::cAreaG::createFromSet},
    {0x600E8, &GmkWorkGnrt::cAreaOmega::createFromSet},
    {0x600E9, &GmkWorkGnrt::cGmkWorkGnrtCommon::createFromSet},
    {0x600FA, &cGmkWorkfa::createFromSet},
    {0x600FB, &cGmkWorkfb::createFromSet},
    {0x600FC, &cGmkWorkfc::createFromSet},
    {0x600FE, &cGmkWorkfe::createFromSet},
    {0x600FF, &cGmkWorkff::createFromSet},
    {0x60024, &cGmkWorkNarrowRoad::createFromSet<cGmkWorkNarrowRoad>},
    {0x60100, &cGmkWorkPlanetBase::createFromSet<cGmkWorkLargePlanet>},
    {0x60101, &cGmkWorkPlanetBase::createFromSet<cGmkWorkMediumPlanet>},
    {0x60102, &cGmkWorkWarpHoleBase::createFromSet<cGmkWorkWarpHoleBase>},
    {0x60103, &cGmkWorkSorrim::createFromSet},
    {0x60200, &cGmkWorkMinimap::createFromSet},
    {0x70000, &cItmWork00::createFromSet},
    {0x70001, &cItmWork00::createGuestFromSet},
    {0xA0000, &cNpcWork00::createFromSet},
    {0xA0001, &createStoryNpcFromSet<cNpcWorkLisme>},
    {0xA0002, &createStoryNpcFromSet<cNpcWorkHobb>},
    {0xA0003, &createStoryNpcFromSet<cNpcWorkPukka>},
    {0xA0004, &createStoryNpcFromSet<cNpcWorkOstrel>},
    {0xA0005, &cNpcWork95_1::createFromSet},
};

// The special-attack cut-in demo's allies.
struct CutInAllies : cHudWorkAxelBlastDemo::Links {
  // The demo asks through its Links interface and gets a plain cWork back, so it needs no
  // knowledge of the ally's class. The enum value turns into the integer that createCutInAlly
  // takes, and a null from there is passed on unchanged.
  cWork* createAlly(cHudWorkAxelBlastDemo::Ally ally, const QelVec3& at) override { return createCutInAlly(ally, at); }
};

// The warp state and the stage scene show the exit wormhole where a
// wormhole warp lands the pilot.
void makeExitWormhole(const QelVec3& position, float openTime) { cGmkWork33_Wormhole::create(position, openTime); }

// Two places need the same maker and store it differently: the warp state in a static pointer, the
// stage scene as one member of a hook record. Both get the same function, so a wormhole looks the
// same whichever of them opens it.
void installWormholeMakers() {
  cEventWarpState::sWormholeMaker = &makeExitWormhole;
  // The hook record is replaced as a whole, so the current one is copied first and a single member
  // changed. Starting from an empty record would wipe the hooks that others had set before this
  // call.
  cSceneStage::Hooks hooks = cSceneStage::hooks();
  hooks.createWormhole = &makeExitWormhole;
  // Until this call the change exists in the local copy alone.
  cSceneStage::setHooks(hooks);
}

}  // namespace

// Has to run before a stage places its works, since the creators and links are looked up through
// what is installed here. bootstrapGame meets this by calling it ahead of the application's
// construction.
void installGameSetKinds() {
  // Static because setLinks is given its address: an automatic object would be gone when this
  // function returns, leaving the demo with a dangling pointer. It holds no data of its own, so
  // one object can serve every demo.
  static CutInAllies allies;
  cHudWorkAxelBlastDemo::setLinks(&allies);
  installItemSpawner();
  installWormholeMakers();
  // The items' path move is made by a function of an enemy shot class. Handing it over as a
  // pointer keeps the choice of that class out of the item's own setup.
  cItmWork00::setPathMoveFactory(&cEshWorkEmS10::createItemPathMove);
  // A kind the registry refuses is reported and the loop goes on, so one bad row does not cost the
  // rows after it their creators. The message gives the number in hexadecimal, as the table writes
  // it, with small letters: a refused 0x6001F would be printed as 0x6001f. Look for these lines on
  // the error output after adding a row.
  for (const SetKindCreate& entry : kGameSetKinds)
    if (!qelSetKindInstallCreate(entry.kind, entry.create))
      std::fprintf(stderr, "Set kind 0x%x is not in the set-kind table\n", entry.kind);
}

// Makes a new work at the given position on each matching call; nothing is kept here, so asking
// twice for the same ally does not return the first one again.
cWork* createCutInAlly(int32_t ally, const QelVec3& at) {
  // The parameter is an integer and not the demo's enum, so the compiler can't point out an
  // enumerator left without a case. An ally added to the demo needs its case added here by hand,
  // or the request ends in the default branch.
  switch (ally) {
    case cHudWorkAxelBlastDemo::kPellit:
      return cNpcWorkPellit::create(at);
    case cHudWorkAxelBlastDemo::kOyla:
      return cNpcWorkOyla::create(at);
    case cHudWorkAxelBlastDemo::kZudrel:
      return cNpcWorkZudrel::create(at);
    default:
      // A value outside the three allies creates nothing. The null reaches the demo through
      // createAlly, so it stands for an ally that does not appear.
      return nullptr;
  }
}
